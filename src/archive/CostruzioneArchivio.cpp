#include "archive/CostruzioneArchivio.h"

#include "archive/CopieAccantonate.h"
#include "archive/DescrizioneArchivio.h"
#include "archive/RecuperoArchivio.h"
#include "platform/PuntiProva.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace archivio {

namespace {

class Costruttore {
public:
    Costruttore(Connessione &c, EsitoArchivi &esito, FileArchivio file, Recupero *recupero = nullptr)
        : m_c(c), m_esito(esito), m_archivio(file), m_file(NomeArchivio(file)), m_recupero(recupero) {}

    // Another program held the file: what failed says nothing of the file.
    bool Occupato() const { return m_occupato; }

    bool tabella(const DefinizioneTabella &t)
    {
        const QStringList esistenti = colonneEsistenti(t.nome);
        // No columns read counts as no table, and a new table is made.
        bool nuova = esistenti.isEmpty();
        if (!nuova && !esistenti.contains(QStringLiteral("ID"), Qt::CaseInsensitive)) {
            if (!accantonaTabella(t))
                return false;
            nuova = true;
        }
        if (nuova ? !creaTabella(t) : !completaColonne(t, esistenti))
            return false;
        // Existing rows are looked up only for an old table or one a recovery filled; a fresh
        // table left empty gets every row without a query.
        return righe(t, nuova, !nuova || m_recupero);
    }

    bool esegui(const QString &sql)
    {
        QSqlQuery q(m_c.Database());
        // fallita always returns false, so this yields the statement's outcome while recording any
        // error.
        return q.exec(sql) || fallita(q.lastError());
    }

    bool eseguiPreparata(QSqlQuery &q) { return q.exec() || fallita(q.lastError()); }

    bool fallita(const QSqlError &errore)
    {
        // Once one error shows the file held, the flag stays set for the rest of the build.
        m_occupato = m_occupato || archivio::Occupato(errore);
        m_esito.Errori << QStringLiteral("%1: %2").arg(m_file, Motivo(errore));
        return false;
    }

private:
    // A table without a row key is renamed aside in the file, and made again.
    bool accantonaTabella(const DefinizioneTabella &t)
    {
        // Only the stamp's digits are used, since a hyphen is not allowed in an unquoted SQL
        // identifier.
        const QString accantonata = t.nome + QStringLiteral("_danneggiata_") + MarcaTempo().remove(QLatin1Char('-'));
        if (!esegui(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(t.nome, accantonata)))
            return false;
        m_esito.Riparazioni << QStringLiteral("%1: dati danneggiati messi da parte nel file; "
                                              "tornano ai valori iniziali: %2.")
                                   .arg(m_file, descrivi(t.nome, t.righe));
        return true;
    }

    bool creaTabella(const DefinizioneTabella &t)
    {
        // ID is the integer row key; every schema column is TEXT.
        QStringList definizione{QStringLiteral("ID INTEGER PRIMARY KEY")};
        for (const QString &col : t.colonne)
            definizione << col + QStringLiteral(" TEXT");
        if (!esegui(QStringLiteral("CREATE TABLE %1 (%2)").arg(t.nome, definizione.join(QStringLiteral(", ")))))
            return false;
        // What the damaged file still holds goes in first; the defaults fill the rest.
        return !m_recupero || m_recupero->Copia(t, m_c, m_esito.Errori, m_file);
    }

    // The columns an older table lacks, with their defaults; the rows that were there are told.
    bool completaColonne(const DefinizioneTabella &t, const QStringList &esistenti)
    {
        bool aggiunte = false;
        for (int i = 0; i < t.colonne.size(); ++i) {
            if (esistenti.contains(t.colonne[i], Qt::CaseInsensitive))
                continue;
            if (!aggiungiColonna(t, i))
                return false;
            aggiunte = true;
        }
        // A table already complete is not told about.
        if (!aggiunte)
            return true;
        // Of the rows there: those missing are told apart, once created.
        std::vector<int> presenti;
        QSqlQuery q(m_c.Database());
        // A failing SELECT here only leaves the list empty; the columns are already added.
        if (q.exec(QStringLiteral("SELECT ID FROM %1").arg(t.nome)))
            while (q.next())
                presenti.push_back(q.value(0).toInt());
        // Runs before righe adds the missing rows, so only the rows already there are named.
        m_esito.Riparazioni << QStringLiteral("%1: completati con i valori iniziali: %2.")
                                   .arg(m_file, descrivi(t.nome, presenti));
        return true;
    }

    // Id may be any container of ints, such as a vector or a QSet.
    template <typename Id>
    QString descrivi(const QString &tabella, const Id &righe) const
    {
        DatiArchivio dati(m_archivio);
        for (int id : righe)
            dati.Aggiungi(tabella, id);
        return dati.Testo();
    }

    QStringList colonneEsistenti(const QString &tabella)
    {
        QStringList r;
        QSqlQuery q(m_c.Database());
        // A failure gives an empty list, read by tabella as a missing table; only the busy state
        // is noted.
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tabella))) {
            m_occupato = m_occupato || archivio::Occupato(q.lastError());
            return r;
        }
        while (q.next())
            r << q.value(1).toString();
        return r;
    }

    bool aggiungiColonna(const DefinizioneTabella &t, int indice)
    {
        const QString col = t.colonne[indice];
        if (!esegui(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT").arg(t.nome, col)))
            return false;
        QSqlQuery q(m_c.Database());
        // Prepared once and bound again for each row; rows whose default is absent keep NULL in
        // the new column.
        q.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(t.nome, col));
        for (int id : t.righe) {
            const auto valore = ValorePredefinito(t, id, indice);
            if (!valore)
                continue;
            q.addBindValue(*valore);
            q.addBindValue(id);
            if (!eseguiPreparata(q))
                return false;
        }
        return true;
    }

    bool righe(const DefinizioneTabella &t, bool nuova, bool cercaPresenti)
    {
        // Left empty when not searched, so every schema row is inserted.
        QSet<int> presenti;
        if (cercaPresenti) {
            QSqlQuery q(m_c.Database());
            if (!q.exec(QStringLiteral("SELECT ID FROM %1").arg(t.nome)))
                return fallita(q.lastError());
            while (q.next())
                presenti.insert(q.value(0).toInt());
        }
        // One placeholder for ID plus one per column: 23 columns give 24.
        QStringList segnaposto(t.colonne.size() + 1, QStringLiteral("?"));
        QSqlQuery ins(m_c.Database());
        ins.prepare(QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (%3)")
                        .arg(t.nome, t.colonne.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", "))));
        std::vector<int> aggiunte;
        for (int id : t.righe) {
            if (presenti.contains(id))
                continue;
            ins.addBindValue(id);
            for (int i = 0; i < t.colonne.size(); ++i) {
                const auto valore = ValorePredefinito(t, id, i);
                // A missing default is bound as a null string, so the column holds NULL.
                ins.addBindValue(valore ? QVariant(*valore) : QVariant(QMetaType(QMetaType::QString)));
            }
            if (!eseguiPreparata(ins))
                return false;
            aggiunte.push_back(id);
        }
        // Rows added to a new table are not told; only rows recreated in an existing one are.
        if (!nuova && !aggiunte.empty())
            m_esito.Riparazioni << QStringLiteral("%1: ricreati con i valori iniziali: %2.")
                                       .arg(m_file, descrivi(t.nome, aggiunte));
        return true;
    }

    Connessione &m_c;
    EsitoArchivi &m_esito;
    FileArchivio m_archivio;
    QString m_file;
    Recupero *m_recupero;
    bool m_occupato = false;
};

}  // namespace

bool Costruisci(FileArchivio file, Connessione &c, EsitoArchivi &esito, Recupero *recupero, bool &occupato)
{
    Costruttore costruttore(c, esito, file, recupero);
    // Every table and the TABAVV update share this transaction, so a failure leaves the file as it
    // was.
    c.IniziaTransazione();
    bool ok = true;
    for (const DefinizioneTabella &t : SchemaArchivio(file)) {
        ok = costruttore.tabella(t);
        if (!ok)
            break;
        // A test checkpoint after each table copied during a repair.
        if (recupero)
            punti_prova::Passo_Riparazione(PassoRiparazione::Copia);
    }
    if (ok && file == FileArchivio::Sistema3) {
        // The password is never kept, whatever an older archive held.
        ok = costruttore.esegui(QStringLiteral("UPDATE TABAVV SET C6 = '@' WHERE C6 IS NULL OR C6 <> '@'"));
    }
    // A failed commit takes its error and busy state from the connection, not from the statements.
    if (ok && !c.ConfermaTransazione()) {
        esito.Errori << QStringLiteral("%1: %2").arg(NomeArchivio(file), c.Errore());
        occupato = c.Occupata();
        ok = false;
    }
    // Adds the busy state seen by any failed statement to that of the commit.
    occupato = occupato || costruttore.Occupato();
    if (!ok) {
        // Rolled back on any failure, the commit's included.
        c.AnnullaTransazione();
        esito.ok = false;
    }
    return ok;
}

}  // namespace archivio
