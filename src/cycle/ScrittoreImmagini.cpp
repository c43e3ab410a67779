/*
 * Writes the queued chart pictures one batch at a time: each entry is encoded as a BMP and written
 * durably to its path, giving one result per entry in queue order. Salva queues a single entry,
 * and Testo_Avviso builds the warning for a failed one from its name and cause.
 */
#include "cycle/ScrittoreImmagini.h"

#include "chart/ModelloGrafico.h"
#include "platform/ErroriFile.h"

#include <QDir>

QString PoliticaImmagini::Nome(const Voce &v) { return QDir::toNativeSeparators(v.percorso); }

std::vector<EsitoVoce> PoliticaImmagini::Scrivi(const std::vector<Voce> &lotto)
{
    // The disk is taken once for the whole batch, so a disk set through Imposta_Disco applies from
    // the next batch.
    const std::shared_ptr<file_durevole::Disco> d = disco.Prendi();
    std::vector<EsitoVoce> esiti;
    for (const Voce &v : lotto) {
        // Made here, off the window: a picture of a large chart is megabytes.
        const QByteArray bmp = ModelloGrafico::Bmp(v.immagine);
        // A picture that encodes to nothing is recorded as failed with an unknown cause, and no
        // file is touched.
        if (bmp.isEmpty()) {
            esiti.push_back({false, errori_file::Causa_Sconosciuta()});
            continue;
        }
        file_durevole::DiscoCheSegna segnato(*d, inPosto, Nome(v));
        const file_durevole::Esito e = file_durevole::Scrivi(v.percorso, bmp, segnato);
        esiti.push_back({e.ok, e.causa});
    }
    return esiti;
}

void ScrittoreImmagini::Salva(const QString &percorso, const QImage &immagine)
{
    Accoda({{percorso, immagine}}, 0);
}

QString ScrittoreImmagini::Testo_Avviso(int, const QString &nome, const QString &causa) const
{
    return QStringLiteral("Impossibile salvare l'immagine del grafico in %1: %2.").arg(nome, causa);
}
