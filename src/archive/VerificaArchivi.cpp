#include "archive/VerificaArchivi.h"

#include "archive/AvvisoRiparazione.h"
#include "archive/CopieAccantonate.h"
#include "archive/CostruzioneArchivio.h"
#include "archive/RecuperoArchivio.h"
#include "platform/FileDurevole.h"
#include "platform/PuntiProva.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace archivio {

void InUso(EsitoArchivi &esito, const QString &nomeFile)
{
    esito.ok = false;
    esito.In_Uso << nomeFile;
}

namespace {

// A database file removed, with the journal an interrupted write left beside it.
bool rimuovi(const QString &percorso)
{
    bool ok = true;
    for (const char *suffisso : {"", "-journal"}) {
        const QString f = percorso + QLatin1String(suffisso);
        ok = (!QFileInfo::exists(f) || QFile::remove(f)) && ok;
    }
    return ok;
}

// What tells whether a file changed since it was looked at, and its header as it was then.
struct Impronta {
    qint64 dimensione = -1;
    qint64 modificato = 0;
    QByteArray testa;  // the first 100 bytes
    bool operator==(const Impronta &) const = default;
};

Impronta impronta(const QString &percorso)
{
    QFile f(percorso);
    const QFileInfo info(percorso);
    return {info.exists() ? info.size() : -1, info.lastModified().toMSecsSinceEpoch(),
            f.open(QIODevice::ReadOnly) ? f.read(100) : QByteArray()};
}

// A file cut short, or grown behind SQLite's back, reads as whole: SQLite counts the
// pages its header gives and fills a short last page with zeroes. Empty when the size is right.
QString dimensioneErrata(const QString &percorso, const std::optional<Intestazione> &t)
{
    if (!t || t->wal)
        return {};
    const qint64 dimensione = QFileInfo(percorso).size();
    if (t->pagine && dimensione != *t->pagine * t->pagina)
        return QStringLiteral("%1 byte invece dei %2 indicati nell'intestazione")
            .arg(dimensione)
            .arg(*t->pagine * t->pagina);
    if (!t->pagine && dimensione % t->pagina != 0)
        return QStringLiteral("%1 byte, non un numero intero di pagine").arg(dimensione);
    return {};
}

enum class StatoFile { Sano, Danneggiato, In_Uso };

// A file is usable when SQLite can read it, its own check finds nothing wrong and its
// size is the one its header (read once, with the file's print) gives. It is in use when
// another program holds it locked beyond the wait: that says nothing of its state. An empty
// file opens as an empty database: it is a file cut short, not a new one.
StatoFile esamina(const QString &percorso, const std::optional<Intestazione> &intestazione, QString &motivo,
                  int attesaMs)
{
    if (QFileInfo(percorso).size() == 0) {
        motivo = QStringLiteral("file vuoto");
        return StatoFile::Danneggiato;
    }
    Connessione c(percorso, attesaMs);
    if (!c.Aperta()) {
        motivo = c.Errore();
        return c.Occupata() ? StatoFile::In_Uso : StatoFile::Danneggiato;
    }
    // One read lock from the check to the size: no other program's commit changes the file
    // between them. Taking it also rolls back what an interrupted write left in a journal.
    QSqlDatabase db = c.Database();
    db.transaction();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next()) {
        motivo = Motivo(q.lastError());
        return Occupato(q.lastError()) ? StatoFile::In_Uso : StatoFile::Danneggiato;
    }
    const QString esito = q.value(0).toString();
    motivo = esito.compare(QStringLiteral("ok"), Qt::CaseInsensitive) != 0 ? esito
                                                                           : dimensioneErrata(percorso, intestazione);
    q.finish();
    db.rollback();
    return motivo.isEmpty() ? StatoFile::Sano : StatoFile::Danneggiato;
}

enum class Contenuto { Nessuno, Parziale, Completo, In_Uso };

// How much of the program's tables and rows a file holds. A file that cannot be read at
// all holds something nobody can tell: Parziale.
Contenuto contenuto(FileArchivio file, const QString &percorso, int attesaMs)
{
    if (QFileInfo(percorso).size() == 0)
        return Contenuto::Nessuno;
    Connessione c(percorso, attesaMs);
    QSqlQuery q(c.Database());
    // The first read also rolls back what an interrupted build left in its journal.
    if (!c.Aperta() || !q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return c.Occupata() || Occupato(q.lastError()) ? Contenuto::In_Uso : Contenuto::Parziale;
    QSet<QString> tabelle;
    while (q.next())
        tabelle.insert(q.value(0).toString().toUpper());
    int trovate = 0;
    bool complete = true;
    for (const DefinizioneTabella &t : SchemaArchivio(file)) {
        if (!tabelle.contains(t.nome.toUpper())) {
            complete = false;
            continue;
        }
        ++trovate;
        QSqlQuery righe(c.Database());
        const bool lette = righe.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID BETWEEN %2 AND %3")
                                          .arg(t.nome)
                                          .arg(t.righe.front())
                                          .arg(t.righe.back())) &&
                           righe.next();
        if (!lette && Occupato(righe.lastError()))
            return Contenuto::In_Uso;
        complete = complete && lette && righe.value(0).toInt() == int(t.righe.size());
    }
    return trovate == 0 ? Contenuto::Nessuno : complete ? Contenuto::Completo : Contenuto::Parziale;
}

// Set aside under its own write lock, and only as it was read: a program writing it
// meanwhile keeps it in use. (A file without a database's header has no writer, and the
// lock would start a database in it.)
bool fermo(Connessione &blocco, const QString &percorso, const Impronta &letto, bool database)
{
    QSqlQuery q(blocco.Database());
    if (database && !q.exec(QStringLiteral("BEGIN EXCLUSIVE")) && Occupato(q.lastError()))
        return false;
    return impronta(percorso) == letto;
}

// The complete repaired file takes the archive's place, the archive (when there is one, held
// in `blocco`) set aside first, and the notice kept beside them names what it became.
bool mettiInPosto(const PercorsiArchivio &p, const QString &motivo, AvvisoRiparazione avviso, EsitoArchivi &esito)
{
    if (QFileInfo::exists(p.percorso)) {
        const QString accantonato = Accantona(p, esito, motivo);
        if (accantonato.isEmpty())
            return false;
        avviso.accantonato = QFileInfo(accantonato).fileName();
        ScriviAvviso(p, avviso);  // else the name is found again in the folder
    }
    punti_prova::Passo_Riparazione(PassoRiparazione::Accantonato);
    if (!QFile::rename(p.riparazione, p.percorso)) {
        esito.ok = false;
        esito.Errori << QStringLiteral("%1: il file riparato non può prendere il suo posto; è %2.")
                            .arg(p.nome, QFileInfo(p.riparazione).fileName());
        return false;
    }
    file_durevole::Sincronizza_Percorso(QFileInfo(p.percorso).absolutePath());
    punti_prova::Passo_Riparazione(PassoRiparazione::In_Posto);
    RaccontaAvviso(p, avviso, esito);
    return true;
}

// A complete repaired file is preferred to an archive that fails its check or holds none of
// the program's tables; beside an archive in order it is set aside, for the archive may be
// newer (put back by the trader, a restore or a sync).
bool preferisciRiparazione(const PercorsiArchivio &p, const AvvisoRiparazione &avviso, EsitoArchivi &esito)
{
    if (!QFileInfo::exists(p.percorso))
        return mettiInPosto(p, {}, avviso, esito);
    const Impronta letto = impronta(p.percorso);
    const auto intestazione = LeggiIntestazione(letto.testa);
    QString motivo;
    const StatoFile stato = esamina(p.percorso, intestazione, motivo, p.attesaMs);
    const Contenuto presente = stato == StatoFile::Sano ? contenuto(p.file, p.percorso, p.attesaMs) : Contenuto::Nessuno;
    if (stato == StatoFile::In_Uso || presente == Contenuto::In_Uso) {
        InUso(esito, p.nome);
        return false;
    }
    if (presente != Contenuto::Nessuno)
        return AccantonaRiparazione(p, QStringLiteral("non è stata usata: il file è integro"), esito);
    Connessione blocco(p.percorso, p.attesaMs);
    if (!fermo(blocco, p.percorso, letto, intestazione.has_value())) {
        InUso(esito, p.nome);
        return false;
    }
    return mettiInPosto(p, motivo.isEmpty() ? QStringLiteral("nessun dato") : motivo, avviso, esito);
}

// Builds the repaired file beside the damaged one, synced with its notice, then sets the
// damaged one aside and moves the new one into its place: at every moment one of the two
// names holds all that could be read, and the next start finds it (FinisciRiparazione).
bool ripara(const PercorsiArchivio &p, const QString &motivo, const Impronta &letto,
            const std::optional<Intestazione> &intestazione, EsitoArchivi &esito)
{
    const QString &nomeFile = p.nome;
    const QString &nuovo = p.riparazione;
    Recupero recupero(p.percorso, p.file, intestazione, p.attesaMs);
    bool costruito = false, occupato = false;
    if (!rimuovi(nuovo)) {
        esito.Errori << QStringLiteral("%1: %2 non può essere rimosso.").arg(nomeFile, QFileInfo(nuovo).fileName());
    } else if (Connessione c(nuovo, p.attesaMs); c.Aperta()) {
        costruito = Costruisci(p.file, c, esito, &recupero, occupato);
    } else {
        esito.Errori << QStringLiteral("%1: %2").arg(QFileInfo(nuovo).fileName(), c.Errore());
    }
    recupero.Chiudi();
    const auto annulla = [&](bool occupato_) {
        rimuovi(nuovo);
        QFile::remove(p.avviso);
        if (occupato_)
            InUso(esito, nomeFile);
        esito.ok = false;
        return false;
    };
    if (recupero.Occupato() || occupato)
        return annulla(true);
    const AvvisoRiparazione avviso{{}, recupero.Esito()};
    if (!costruito || !file_durevole::Sincronizza_Percorso(nuovo) || !ScriviAvviso(p, avviso)) {
        if (costruito)
            esito.Errori << QStringLiteral("%1: la copia riparata non può essere scritta sul disco.").arg(nomeFile);
        return annulla(false);
    }
    punti_prova::Passo_Riparazione(PassoRiparazione::Completa);
    Connessione blocco(p.percorso, p.attesaMs);
    if (!fermo(blocco, p.percorso, letto, intestazione.has_value()))
        return annulla(true);
    return mettiInPosto(p, motivo, avviso, esito);
}

}  // namespace

// What a crash left beside the file: the repair's notice not yet shown, the repaired file
// (complete: preferisciRiparazione; its build barely begun: dropped, and the repair starts
// again from the archive; anything else: set aside).
bool FinisciRiparazione(const PercorsiArchivio &p, EsitoArchivi &esito)
{
    const QFileInfo info(p.percorso);
    // The copies of a cut file's whole pages a repair was reading.
    for (const QString &copia : info.dir().entryList({info.fileName() + QStringLiteral(".recupero-*")}, QDir::Files))
        QFile::remove(info.dir().filePath(copia));
    const auto avviso = LeggiAvviso(p);
    if (!QFileInfo::exists(p.riparazione)) {
        if (avviso)  // in place, but never told
            RaccontaAvviso(p, *avviso, esito);
        return true;
    }
    const Contenuto costruito = contenuto(p.file, p.riparazione, p.attesaMs);
    QString motivo;
    if (costruito == Contenuto::In_Uso) {
        InUso(esito, p.nome);
        return false;
    }
    if (costruito == Contenuto::Nessuno && rimuovi(p.riparazione)) {
        QFile::remove(p.avviso);
    } else if (costruito == Contenuto::Completo &&
               esamina(p.riparazione, LeggiIntestazione(impronta(p.riparazione).testa), motivo, p.attesaMs) == StatoFile::Sano) {
        // Its notice goes with it, whatever stops the start before it is shown.
        if (!avviso)
            ScriviAvviso(p, {});
        return preferisciRiparazione(p, avviso.value_or(AvvisoRiparazione{}), esito);
    } else if (!AccantonaRiparazione(p, QStringLiteral("non era completa"), esito)) {
        return false;
    }
    if (!QFileInfo::exists(p.percorso))
        esito.Riparazioni << QStringLiteral("%1 mancava ed è stato ricreato con i valori iniziali.").arg(p.nome);
    return true;
}

bool Verifica(const PercorsiArchivio &p, EsitoArchivi &esito)
{
    const Impronta letto = impronta(p.percorso);
    // Its header is read once, with the print that tells whether it changes meanwhile.
    const auto intestazione = LeggiIntestazione(letto.testa);
    QString motivo;
    switch (esamina(p.percorso, intestazione, motivo, p.attesaMs)) {
    case StatoFile::Sano: return true;
    case StatoFile::In_Uso: InUso(esito, p.nome); return false;
    case StatoFile::Danneggiato: break;
    }
    return ripara(p, motivo, letto, intestazione, esito);
}

}  // namespace archivio
