/*
 * Tests how indicator settings map to the columns of Sistema2.dat and how they are loaded and
 * saved. A key stands for an indicator item, and a column is derived from that key. Loading turns
 * each stored cell into "0", "1" or a period, and rows that are missing or out of range keep their
 * defaults. A save writes exactly one cell. Each test works in its own temporary folder on a
 * freshly created Sistema2.dat, and the helpers open a new connection on each call.
 */
#include "CartellaTemporanea.h"
#include "Stato.h"
#include "archive/Archivio.h"
#include "archive/ArchivioIndicatori.h"
#include "archive/CreaArchivi.h"
#include "indicators/ImpostazioniIndicatori.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

QString Leggi(int grado, int colonna, int id)
{
    archivio::Connessione c(archivio::FileArchivio::Sistema2);
    QSqlQuery q(c.Database());
    q.exec(QStringLiteral("SELECT C%1 FROM TAB%2 WHERE ID = %3").arg(colonna).arg(grado).arg(id));
    return q.next() ? (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString()) : QStringLiteral("<none>");
}

void Scrivi(int grado, int colonna, int id, const QVariant &valore)
{
    archivio::Connessione c(archivio::FileArchivio::Sistema2);
    QSqlQuery q(c.Database());
    // The value is bound, not pasted into the SQL, so the tests can store NULL and arbitrary text.
    q.prepare(QStringLiteral("UPDATE TAB%1 SET C%2 = ? WHERE ID = ?").arg(grado).arg(colonna));
    q.addBindValue(valore);
    q.addBindValue(id);
    // QVERIFY in this void helper only leaves the helper when it fails; the calling test keeps
    // running.
    QVERIFY(q.exec());
}

}  // namespace

class ArchivioIndicatoriTest : public QObject {
    Q_OBJECT

private slots:
    // Keys equal items up to 7. From item 8 the key is one higher, because key 8 is the adaptive
    // mode. Columns are key+1 for keys 0–5 and key+3 for keys 6, 7 and 9–19: item 18 gives key 19
    // and column 22. Item 19, the volume, gives key 22 and column 23. Item 20 is not stored at
    // all: key −1, column 0.
    void chiavi_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("chiave");
        QTest::addColumn<int>("colonna");
        QTest::newRow("item 0") << 0 << 0 << 1;
        QTest::newRow("item 5") << 5 << 5 << 6;
        QTest::newRow("item 6") << 6 << 6 << 9;
        QTest::newRow("item 7") << 7 << 7 << 10;
        QTest::newRow("item 8") << 8 << 9 << 12;
        QTest::newRow("item 18") << 18 << 19 << 22;
        QTest::newRow("item 19, volume") << 19 << 22 << 23;
        QTest::newRow("item 20 not stored") << 20 << -1 << 0;
    }
    void chiavi()
    {
        QFETCH(int, item);
        QFETCH(int, chiave);
        QCOMPARE(archivio::Chiave_Indicatore(item), chiave);
        QTEST(archivio::Colonna_Chiave(chiave), "colonna");
    }

    // The keys that do not follow the rule: adaptive mode 8 is column 11, the two periods 20 and
    // 21 are columns 7 and 8, and 23 and −1 have no column.
    void colonne_speciali()
    {
        QCOMPARE(archivio::Colonna_Chiave(8), 11);
        QCOMPARE(archivio::Colonna_Chiave(20), 7);
        QCOMPARE(archivio::Colonna_Chiave(21), 8);
        QCOMPARE(archivio::Colonna_Chiave(23), 0);
        QCOMPARE(archivio::Colonna_Chiave(-1), 0);
    }

    // As the rows show, a switch or mode cell reads "1" only when its number is at least 1.
    // Fractions read with either separator, NULL and text all read "0". A period cell keeps a
    // whole non-negative number; one too long, negative, fractional, empty, NULL or non-numeric
    // reads "0".
    void carica_regole_data()
    {
        QTest::addColumn<int>("colonna");
        QTest::addColumn<QVariant>("valore");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("switch 2") << 1 << QVariant("2") << "1";
        QTest::newRow("switch 1") << 12 << QVariant("1") << "1";
        QTest::newRow("switch 0.5") << 12 << QVariant("0.5") << "0";
        QTest::newRow("switch 0,9 comma") << 12 << QVariant("0,9") << "0";
        QTest::newRow("switch null") << 23 << QVariant() << "0";
        QTest::newRow("switch text") << 23 << QVariant("abc") << "0";
        QTest::newRow("mode 1") << 11 << QVariant("1") << "1";
        QTest::newRow("period 15") << 7 << QVariant("15") << "15";
        QTest::newRow("period 0 text") << 8 << QVariant("0") << "0";
        QTest::newRow("period empty") << 7 << QVariant("") << "0";
        QTest::newRow("period null") << 7 << QVariant() << "0";
        QTest::newRow("period negative") << 7 << QVariant("-5") << "0";
        QTest::newRow("period too long") << 8 << QVariant("99999") << "0";
        QTest::newRow("period not a number") << 8 << QVariant("abc") << "0";
        QTest::newRow("period fraction") << 8 << QVariant("2.5") << "0";
    }
    void carica_regole()
    {
        QFETCH(int, colonna);
        QFETCH(QVariant, valore);
        CartellaTemporanea cartella;
        QVERIFY(archivio::Crea_Archivio(archivio::FileArchivio::Sistema2).ok);
        // Writes row 2 of TAB6. In memory the table is indexed by row id, then column minus 1,
        // then table number plus 1, so TAB6 row 2 column 12 lands in [2][11][7].
        Scrivi(6, colonna, 2, valore);
        StatoArchivio a;
        QVERIFY(archivio::Carica_Indicatori(a));
        QTEST(a.Tab_Indicatori[2][size_t(colonna - 1)][7], "atteso");
        // Other rows and degrees keep the defaults.
        QCOMPARE(a.Tab_Indicatori[3][size_t(colonna - 1)][7], QStringLiteral("0"));
        QCOMPARE(a.Tab_Indicatori[2][size_t(colonna - 1)][6], QStringLiteral("0"));
    }

    void righe_mancanti_o_fuori_intervallo()
    {
        CartellaTemporanea cartella;
        QVERIFY(archivio::Crea_Archivio(archivio::FileArchivio::Sistema2).ok);
        {
            archivio::Connessione c(archivio::FileArchivio::Sistema2);
            QSqlQuery q(c.Database());
            // Row 4 is deleted, row 5 is renumbered to 99 with a switch on, and row 7 gets a
            // switch on; TAB0 lands at degree index 1.
            QVERIFY(q.exec(QStringLiteral("DELETE FROM TAB0 WHERE ID = 4")));
            QVERIFY(q.exec(QStringLiteral("UPDATE TAB0 SET ID = 99, C1 = '1' WHERE ID = 5")));
            QVERIFY(q.exec(QStringLiteral("UPDATE TAB0 SET C1 = '1' WHERE ID = 7")));
        }
        StatoArchivio a;
        QVERIFY(archivio::Carica_Indicatori(a));
        // A deleted row keeps its default, and a row renumbered out of range is read into no slot,
        // neither its old one nor any other.
        QCOMPARE(a.Tab_Indicatori[4][0][1], QStringLiteral("0"));
        QCOMPARE(a.Tab_Indicatori[5][0][1], QStringLiteral("0"));
        QCOMPARE(a.Tab_Indicatori[7][0][1], QStringLiteral("1"));  // the last underlying read
    }

    void file_senza_tabelle()
    {
        CartellaTemporanea cartella;
        StatoArchivio a;
        a.Tab_Indicatori[1][0][1] = QStringLiteral("1");
        QString errore;
        // With no archive created the load fails with a message, and it still resets the table: a
        // "1" set before comes back "0".
        QVERIFY(!archivio::Carica_Indicatori(a, &errore));
        QVERIFY(!errore.isEmpty());
        QCOMPARE(a.Tab_Indicatori[1][0][1], QStringLiteral("0"));
    }

    void salva_solo_la_sua_colonna()
    {
        CartellaTemporanea cartella;
        QVERIFY(archivio::Crea_Archivio(archivio::FileArchivio::Sistema2).ok);
        Stato s;
        s.archivio.Sottostante_Corrente = 3;
        s.indicatori.Ind_Attivo[4][8] = 1;
        // Item 8 maps to key 9 and column 12, so only that cell of TAB4, row 3 (the current
        // underlying), may change.
        QVERIFY(indicatori::Salva_Indicatore(s.archivio, s.indicatori, 4, archivio::Chiave_Indicatore(8), nullptr));
        QCOMPARE(Leggi(4, 12, 3), QStringLiteral("1"));
        for (int id = 1; id <= 7; ++id)
            if (id != 3)
                QCOMPARE(Leggi(4, 12, id), QStringLiteral("0"));
        QCOMPARE(Leggi(5, 12, 3), QStringLiteral("0"));
        QCOMPARE(Leggi(4, 11, 3), QStringLiteral("0"));

        // The table in memory keeps the old image until the next load.
        QCOMPARE(s.archivio.Tab_Indicatori[3][11][5], QString());
        QVERIFY(archivio::Carica_Indicatori(s.archivio));
        QCOMPARE(s.archivio.Tab_Indicatori[3][11][5], QStringLiteral("1"));
    }

    // Each key saves from a different field of the state: Modo_Adattivo for key 8, Ind_Attivo for
    // item keys, and the two user periods for keys 20 and 21. An empty period is saved as "0".
    void salva_chiavi_data()
    {
        QTest::addColumn<int>("chiave");
        QTest::addColumn<int>("colonna");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("adaptive") << 8 << 11 << "1";
        QTest::newRow("volume") << 22 << 23 << "1";
        QTest::newRow("period 1") << 20 << 7 << "20";
        QTest::newRow("period 2 empty") << 21 << 8 << "0";
        QTest::newRow("item 7") << 7 << 10 << "1";
    }
    void salva_chiavi()
    {
        QFETCH(int, chiave);
        QFETCH(int, colonna);
        CartellaTemporanea cartella;
        QVERIFY(archivio::Crea_Archivio(archivio::FileArchivio::Sistema2).ok);
        Stato s;
        s.archivio.Sottostante_Corrente = 2;
        s.indicatori.Modo_Adattivo[6] = 1;
        s.indicatori.Ind_Attivo[6][19] = 1;
        s.indicatori.Ind_Attivo[6][7] = 1;
        s.indicatori.Periodo_Utente_1[6] = QStringLiteral("20");
        s.indicatori.Periodo_Utente_2[6] = QString();
        QVERIFY(indicatori::Salva_Indicatore(s.archivio, s.indicatori, 6, chiave));
        QTEST(Leggi(6, colonna, 2), "atteso");
    }

    void salva_fuori_intervallo_non_scrive()
    {
        CartellaTemporanea cartella;
        QVERIFY(archivio::Crea_Archivio(archivio::FileArchivio::Sistema2).ok);
        Stato s;
        // Every item is switched on, so any cell written by mistake would read "1" below.
        s.indicatori.Ind_Attivo[0].fill(1);
        // Key 23, key −1 and degree 13 are each refused with false, and no column of TAB0 for the
        // current row changes.
        QVERIFY(!indicatori::Salva_Indicatore(s.archivio, s.indicatori, 0, 23));
        QVERIFY(!indicatori::Salva_Indicatore(s.archivio, s.indicatori, 0, -1));
        QVERIFY(!indicatori::Salva_Indicatore(s.archivio, s.indicatori, 13, 0));
        for (int c = 1; c <= 23; ++c)
            QCOMPARE(Leggi(0, c, s.archivio.Sottostante_Corrente), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(ArchivioIndicatoriTest)
#include "ArchivioIndicatoriTest.moc"
