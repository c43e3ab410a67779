/*
 * Renames damaged archive files and leftover repaired copies aside under time-stamped names, never
 * deleting them, and finds the newest damaged file set aside. nomeLibero keeps a name from
 * clashing: it tries the base, then the base with "-2", "-3" and so on until a name is free.
 */
#include "archive/CopieAccantonate.h"

#include "platform/DataOra.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace archivio {

namespace {

QString nomeLibero(const QString &base)
{
    QString nome = base;
    // Example: with base and base-2 taken, the loop stops at base-3.
    for (int n = 2; QFileInfo::exists(nome); ++n)
        nome = base + QStringLiteral("-%1").arg(n);
    return nome;
}

}  // namespace

QString MarcaTempo() { return dataora::Adesso().toString(QStringLiteral("yyyyMMdd-HHmmss")); }

QString Accantona(const PercorsiArchivio &p, EsitoArchivi &esito, const QString &motivo)
{
    // The stamp has a resolution of one second, so two files set aside within the same second rely
    // on nomeLibero's suffix.
    const QString destinazione = nomeLibero(p.percorso + QStringLiteral(".danneggiato-") + MarcaTempo());
    // When the rename fails nothing has moved: esito is marked failed and the empty path tells the
    // caller.
    if (!QFile::rename(p.percorso, destinazione)) {
        esito.ok = false;
        esito.Errori << QStringLiteral("%1 è danneggiato (%2) e non è stato possibile metterlo da parte.")
                            .arg(p.nome, motivo);
        return {};
    }
    // A journal left beside a damaged file belongs to it, not to the new one.
    for (const char *suffisso : {"-journal", "-wal", "-shm"}) {
        const QString j = p.percorso + QLatin1String(suffisso);
        if (QFileInfo::exists(j))
            QFile::rename(j, destinazione + QLatin1String(suffisso));
    }
    return destinazione;
}

bool AccantonaRiparazione(const PercorsiArchivio &p, const QString &perche, EsitoArchivi &esito)
{
    const QString destinazione = nomeLibero(p.riparazione + QLatin1Char('-') + MarcaTempo());
    if (!QFile::rename(p.riparazione, destinazione)) {
        esito.ok = false;
        esito.Errori << QStringLiteral("%1: la riparazione interrotta non può essere ripresa: %2 non può essere "
                                       "messo da parte.")
                            .arg(p.nome, QFileInfo(p.riparazione).fileName());
        return false;
    }
    // The notice spoke of this copy, which is no longer used, so it is dropped with it.
    QFile::remove(p.avviso);
    esito.Riparazioni << QStringLiteral("%1: la copia riparata lasciata da una riparazione interrotta %2; "
                                        "è conservata come %3.")
                             .arg(p.nome, perche, QFileInfo(destinazione).fileName());
    return true;
}

QString UltimoAccantonato(const PercorsiArchivio &p)
{
    const QFileInfo info(p.percorso);
    QString ultimo;
    // Sorted by name, and the stamp is year first, so the last name kept is the newest; journals
    // moved with a damaged file are skipped.
    for (const QString &f : info.dir().entryList({info.fileName() + QStringLiteral(".danneggiato-*")}, QDir::Files,
                                                 QDir::Name))
        if (!f.endsWith(QLatin1String("-journal")) && !f.endsWith(QLatin1String("-wal")) &&
            !f.endsWith(QLatin1String("-shm")))
            ultimo = f;
    return ultimo;
}

}  // namespace archivio
