/*
 * Keeps a repair notice as a UTF-8 file of two parts, the set-aside name, a newline, then the
 * ending of the account. It reads the notice back and puts its text first among the repairs.
 * testoRiparazione picks one of four wordings by which of the two parts are empty.
 */
#include "archive/AvvisoRiparazione.h"

#include "archive/CopieAccantonate.h"
#include "platform/FileDurevole.h"

#include <QFile>
#include <QFileInfo>

namespace archivio {

namespace {

// The trader's account of a repair.
QString testoRiparazione(const QString &nomeFile, const QString &accantonato, const QString &esito)
{
    // Neither part known: only that the interrupted repair was finished.
    if (esito.isEmpty() && accantonato.isEmpty())
        return QStringLiteral("La riparazione di %1, interrotta, è stata completata.").arg(nomeFile);
    if (esito.isEmpty())
        return QStringLiteral("La riparazione di %1, interrotta, è stata completata; "
                              "il file danneggiato è conservato come %2.")
            .arg(nomeFile, accantonato);
    if (accantonato.isEmpty())
        return QStringLiteral("%1 era danneggiato ed è stato ricreato").arg(nomeFile) + esito;
    return QStringLiteral("%1 era danneggiato: è stato messo da parte come %2 e ricreato").arg(nomeFile, accantonato) +
           esito;
}

}  // namespace

bool ScriviAvviso(const PercorsiArchivio &p, const AvvisoRiparazione &avviso)
{
    // False when the durable write fails.
    return file_durevole::Scrivi(p.avviso, (avviso.accantonato + QLatin1Char('\n') + avviso.esito).toUtf8()).ok;
}

std::optional<AvvisoRiparazione> LeggiAvviso(const PercorsiArchivio &p)
{
    QFile f(p.avviso);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString testo = QString::fromUtf8(f.readAll());
    const qsizetype capo = testo.indexOf(QLatin1Char('\n'));
    // Text without a newline gives a notice with both parts empty.
    if (capo < 0)
        return AvvisoRiparazione{};
    return AvvisoRiparazione{testo.left(capo), testo.mid(capo + 1)};
}

void RaccontaAvviso(const PercorsiArchivio &p, const AvvisoRiparazione &avviso, EsitoArchivi &esito)
{
    // A notice written before the file was set aside has no name; the newest damaged file beside
    // the archive is named instead.
    const QString accantonato = avviso.accantonato.isEmpty() ? UltimoAccantonato(p) : avviso.accantonato;
    esito.Riparazioni.prepend(testoRiparazione(p.nome, accantonato, avviso.esito));
    // Only a notice still on the disk is queued, for removal once it has been shown.
    if (QFileInfo::exists(p.avviso))
        esito.Da_Confermare << p.avviso;
}

}  // namespace archivio
