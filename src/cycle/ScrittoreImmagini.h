#pragma once

// The writer of the chart pictures (platform/Scrittore.h), on a thread of its own: a picture
// goes to a folder of the trader's choosing, often a stick or a network share whose syncs
// take seconds, and the window goes on meanwhile. Each picture is written for good
// (file_durevole::Scrivi: the earlier picture at that name stays whole until the new one is).
// A picture that fails is told with its cause and not tried again: the trader chose that
// name at that moment, a name taken by a folder or a stick taken out does not mend itself,
// and a picture written minutes later could land over a file made meanwhile. Saving again
// is the trader's, once the cause is mended.

#include "chart/GraficoControllo.h"
#include "platform/FileDurevole.h"
#include "platform/Scrittore.h"

#include <QImage>
#include <QString>
#include <memory>
#include <mutex>

// One picture a write.
struct PoliticaImmagini {
    struct Voce {
        QString percorso;  // the file, ".bmp" at its end
        QImage immagine;
    };
    static constexpr bool Riprova = false;
    static bool Stessa_Chiave(const Voce &a, const Voce &b) { return a.percorso == b.percorso; }
    // The whole path, as the trader chose it: the folder is part of what they must find.
    static QString Nome(const Voce &v);
    static bool Insieme(const Voce &, const Voce &) { return false; }
    std::vector<EsitoVoce> Scrivi(const std::vector<Voce> &lotto);

    file_durevole::DiscoCondiviso disco;
    file_durevole::InPosto inPosto;
};

class ScrittoreImmagini : public Scrittore<PoliticaImmagini>, public DestinazioneImmagini {
public:
    using Scrittore::Scrittore;

    // `immagine` queued to be written as a BMP picture at `percorso`.
    void Salva(const QString &percorso, const QImage &immagine) override;

    // How the pictures reach the disk, from the next one on; null puts back the default.
    void Imposta_Disco(std::shared_ptr<file_durevole::Disco> disco) { Politica_Scrittura().disco.Imposta(std::move(disco)); }

    // "Impossibile salvare l'immagine del grafico in <file>: <cause>."
    QString Testo_Avviso(int richiedente, const QString &nome, const QString &causa) const override;
};
