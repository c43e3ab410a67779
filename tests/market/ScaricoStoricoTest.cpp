/*
 * Tests the download of an underlying's history over ODBC and its copy into the market series.
 * Most slots write a fixture database into the shared temporary folder, download it into a
 * scarico::TabelleScaricate whose Righe are indexed by table from 1 to 4, then load it with
 * Carica_Storico_Da_Server into a Stato's series. Other slots check the connection string, the
 * year read from the daily table, the pauses and progress steps around each table, and a missing
 * database. Any copy that fails must leave every series as it was.
 */
#include "Stato.h"
#include "market/ScaricoStorico.h"

#include "CartellaTemporanea.h"
#include "DatabaseProva.h"

#include <QtTest>

namespace {

// Newest bar of every fixture written from it: scarico_e_copia_completi expects barra(1) of the
// 5-minute series on this date, at 17*60+25 = 1045 minutes.
const QDateTime Ultimo(QDate(2025, 12, 5), QTime(17, 25), Qt::UTC);  // a wall-clock reading, as the server's stamps

using Ritocco = std::function<void(int, int, QString &, QString &, QString &, QString &)>;

}  // namespace

class ScaricoStoricoTest : public QObject {
    Q_OBJECT

    CartellaTemporanea cartella;

    // Database of underlying 2 rewritten, then downloaded over ODBC.
    scarico::TabelleScaricate Scarica(std::array<int, 4> mancanti = {}, const Ritocco &ritocco = {})
    {
        const QString percorso = cartella.percorso() + QStringLiteral("/WaveloreDax.db");
        // An empty ritocco selects the overload without the per-cell rewrite.
        const bool ok = ritocco ? prova::ScriviDatabase(percorso, Ultimo, mancanti, ritocco)
                                : prova::ScriviDatabase(percorso, Ultimo, mancanti);
        // A failed write only warns, so the test still goes on to the download.
        if (!ok)
            qWarning("fixture not written");
        // The ODBC template names its database "{db}", so it is replaced with the fixture's name
        // before downloading.
        return scarico::Scarica_Storico_Dal_Server(
            QString(prova::StringaOdbc(cartella.percorso())).replace(QStringLiteral("{db}"), QStringLiteral("WaveloreDax")));
    }

private slots:
    void stringa_di_connessione()
    {
        // Unset so that the built-in FreeTDS string is built from host and underlying rather than
        // from the environment.
        qunsetenv("WAVELORE_HISTORY_ODBC");
        QCOMPARE(scarico::NomeDatabase(5), QStringLiteral("WaveloreEMIniSP500"));
        // Underlying 8 has no database name here, and the test expects an empty string for it.
        QCOMPARE(scarico::NomeDatabase(8), QString());
        const QString s = scarico::StringaConnessione(QStringLiteral("10.0.0.9"), 5);
        QVERIFY(s.contains(QStringLiteral("DRIVER={FreeTDS};SERVER=10.0.0.9;PORT=49156;DATABASE=WaveloreEMIniSP500;")));
        QVERIFY(s.contains(QStringLiteral("UID=WaveloreClient;PWD=73159246;")));
        // With the variable set, its template is used as is, with "{db}" replaced by the
        // underlying's database name.
        qputenv("WAVELORE_HISTORY_ODBC", "DRIVER={SQLite3};Database=/x/{db}.db;");
        QCOMPARE(scarico::StringaConnessione(QStringLiteral("h"), 7), QStringLiteral("DRIVER={SQLite3};Database=/x/WaveloreEuroFX.db;"));
        // Unset again so that no later slot reads the override.
        qunsetenv("WAVELORE_HISTORY_ODBC");
    }

    void scarico_e_copia_completi()
    {
        int passi = 0;
        const auto t = Scarica();
        QVERIFY2(t.Errore.isEmpty(), qPrintable(t.Errore));
        // Tables 1 to 4 are compared with BarreProva[0] to BarreProva[3], since the prova arrays
        // start at 0.
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(int(t.Righe[size_t(k)].size()), prova::BarreProva[size_t(k - 1)]);
        Stato s;
        QString problema;
        QVERIFY2(scarico::Carica_Storico_Da_Server(s.mercato, t, &problema), qPrintable(problema));
        QCOMPARE(s.mercato.Storico_5M.barra(1).data, QDate(2025, 12, 5));
        QCOMPARE(s.mercato.Storico_5M.barra(1).minuti, 17 * 60 + 25);
        QCOMPARE(s.mercato.Storico_5M.barra(2).minuti, 17 * 60 + 20);
        QCOMPARE(s.mercato.Storico_1H.barra(3).minuti, 15 * 60 + 25);
        // Barra(1) is the newest, so the 3000th daily bar lies 2999 days before 5 December 2025.
        QCOMPARE(s.mercato.Storico_1D.barra(3000).data, QDate(2025, 12, 5).addDays(-2999));
        QCOMPARE(s.mercato.Storico_15M.barra(1).chiusura, 1100.25);
        // The year its daily table runs up to, whatever the clock around which "25" would read 1925.
        QCOMPARE(scarico::Anno_Dello_Scarico(t), 2025);
        // A clock year of 2000 still yields 2025, the year of the newest daily row.
        QCOMPARE(scarico::Anno_Dello_Scarico(t, 2000), 2025);
        Q_UNUSED(passi);
    }

    // The year the daily table runs up to, read in the download's own years whatever the clock
    // says from 1970 on, and as before around a clock that is right.
    void anno_dello_scarico_data()
    {
        QTest::addColumn<int>("orologio");  // the clock's year, or the data's told so far
        QTest::addColumn<QDate>("ultimo");  // the newest daily bar; 3000 daily rows
        QTest::addColumn<int>("anno");
        const QDate dicembre2026(2026, 12, 11);
        QTest::newRow("orologio giusto") << 2026 << dicembre2026 << 2026;
        QTest::newRow("orologio nel 2005") << 2005 << dicembre2026 << 2026;
        QTest::newRow("orologio nel 1999") << 1999 << dicembre2026 << 2026;
        // The oldest row's "18" read around the clock alone would be 1918, the newest 1926.
        QTest::newRow("orologio nel 1990") << 1990 << dicembre2026 << 2026;
        QTest::newRow("orologio nel 1970") << 1970 << dicembre2026 << 2026;
        QTest::newRow("storico fino al 2068, orologio nel 1970") << 1970 << QDate(2068, 3, 1) << 2068;
        QTest::newRow("storico del 1999, orologio nel 2001") << 2001 << QDate(1999, 12, 31) << 1999;
        QTest::newRow("storico del 2090, orologio nel 2090") << 2090 << QDate(2090, 5, 4) << 2090;
        QTest::newRow("orologio avanti") << 2090 << dicembre2026 << 2026;
    }
    void anno_dello_scarico()
    {
        QFETCH(int, orologio);
        QFETCH(QDate, ultimo);
        QFETCH(int, anno);
        scarico::TabelleScaricate t;
        // One row per calendar day going back from ultimo, dated as ddMMyy. From 11 December 2026,
        // row 2999 falls in early 2018 and is written with "18".
        for (int r = 0; r < 3000; ++r)
            t.Righe[4].push_back({ultimo.addDays(-r).toString(QStringLiteral("ddMMyy")), QStringLiteral("0000"),
                                  QStringLiteral("1"), QStringLiteral("1")});
        // Only the DATA of table 4 varies; the ORA, CHIUSURA and VOLUME cells are fixed
        // placeholders.
        QCOMPARE(scarico::Anno_Dello_Scarico(t, orologio), anno);
    }

    // Before each table: a short pause, then its loading step, in table order;
    // while reconnecting, a database that will not open is tried again after a wait.
    void pause_e_passi_per_tabella_data()
    {
        QTest::addColumn<bool>("presente");
        QTest::addColumn<bool>("riprova");
        QTest::addColumn<QStringList>("prima");  // before the four tables' pauses and steps
        QTest::newRow("database") << true << false << QStringList();
        QTest::newRow("database in riconnessione") << true << true << QStringList();
        QTest::newRow("database mancante") << false << false << QStringList();
        // Only a missing database while reconnecting adds a 3-second pause before the table steps.
        QTest::newRow("database mancante in riconnessione") << false << true << QStringList{QStringLiteral("pausa 3")};
    }
    void pause_e_passi_per_tabella()
    {
        QFETCH(bool, presente);
        QFETCH(bool, riprova);
        QFETCH(QStringList, prima);
        QVERIFY(prova::ScriviDatabase(cartella.percorso() + QStringLiteral("/WaveloreDax.db"), Ultimo));
        struct : scarico::AmbienteScarico {
            QStringList eventi;
            // The pause is formatted with %1, so 0.2 seconds reads "pausa 0.2".
            void Pausa(double s) override { eventi << QStringLiteral("pausa %1").arg(s); }
            void Avanzamento(int passo) override { eventi << QStringLiteral("passo %1").arg(passo); }
        } ambiente;
        const auto t = scarico::Scarica_Storico_Dal_Server(
            QString(prova::StringaOdbc(cartella.percorso()))
                .replace(QStringLiteral("{db}"), presente ? QStringLiteral("WaveloreDax") : QStringLiteral("manca/nulla")),
            ambiente, riprova);
        QCOMPARE(t.Errore.isEmpty(), presente);
        // Each of the four tables is preceded by a 0.2-second pause and reports progress steps 4
        // to 7, in order.
        for (int passo = 4; passo <= 7; ++passo)
            prima << QStringLiteral("pausa 0.2") << QStringLiteral("passo %1").arg(passo);
        QCOMPARE(ambiente.eventi, prima);
    }

    // Any table short by one row: nothing is copied.
    void tabella_con_una_riga_in_meno_data()
    {
        QTest::addColumn<int>("tabella");
        QTest::newRow("TF5M") << 0;
        QTest::newRow("TF1H") << 2;
        QTest::newRow("TF1D") << 3;
    }
    void tabella_con_una_riga_in_meno()
    {
        QFETCH(int, tabella);
        std::array<int, 4> mancanti{};
        // mancanti is indexed from 0 by table, so 0 is TF5M and 3 is TF1D, as the row names show.
        mancanti[size_t(tabella)] = 1;
        const auto t = Scarica(mancanti);
        Stato s;
        // A marker close lets the comparison below show that the failed copy left the series
        // untouched.
        s.mercato.Storico_5M.barra(1).chiusura = 42.0;
        const SerieStorico prima = s.mercato.Storico_5M;
        QString problema;
        QVERIFY(!scarico::Carica_Storico_Da_Server(s.mercato, t, &problema));
        QVERIFY2(problema.contains(QLatin1String(prova::TabelleProva[size_t(tabella)])), qPrintable(problema));
        QVERIFY(s.mercato.Storico_5M.barre() == prima.barre());
    }

    void celle_vuote_e_formati()
    {
        // k is the table from 1 to 4 and r the row from 1, newest first.
        const auto t = Scarica({}, [](int k, int r, QString &data, QString &ora, QString &chiusura, QString &volume) {
            if (k == 1 && r == 2)
                chiusura.clear();
            if (k == 1 && r == 3) {
                // An empty date and time take those of the row above it.
                data.clear();
                ora.clear();
            }
            if (k == 1 && r == 4)
                volume = QStringLiteral("12,7");
            if (k == 1 && r == 101)  // 9:05 that day, written without its leading zero
                ora = QStringLiteral("905");
            if (k == 1 && r == 6)
                chiusura = QStringLiteral("98,5");
        });
        Stato s;
        QString problema;
        QVERIFY2(scarico::Carica_Storico_Da_Server(s.mercato, t, &problema), qPrintable(problema));
        const SerieStorico &h = s.mercato.Storico_5M;
        QCOMPARE(h.barra(2).chiusura, h.barra(1).chiusura);
        QCOMPARE(h.barra(3).data, h.barra(2).data);
        QCOMPARE(h.barra(3).minuti, h.barra(2).minuti);
        QCOMPARE(h.barra(4).volume, 12.0);
        QCOMPARE(h.barra(101).minuti, 9 * 60 + 5);
        QCOMPARE(h.barra(6).chiusura, 98.5);
    }

    // A row that does not convert, or that the local history files could not hold,
    // ends the copy; the series stay as they were.
    void righe_non_valide_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("motivo");
        // An empty close in row 1 has no row above it to copy, so the copy stops there.
        QTest::newRow("prima riga vuota") << 1 << "CHIUSURA" << "" << "CHIUSURA";
        QTest::newRow("ora impossibile") << 9 << "ORA" << "2561" << "ORA";
        QTest::newRow("data impossibile") << 9 << "DATA" << "310225" << "DATA";
        QTest::newRow("chiusura non numerica") << 9 << "CHIUSURA" << "n/d" << "CHIUSURA";
        QTest::newRow("chiusura infinita") << 9 << "CHIUSURA" << "inf" << "CHIUSURA";
        QTest::newRow("volume non numerico") << 9 << "VOLUME" << "1x" << "VOLUME";
        // "010129" is dated after the rows above it, so row 9 breaks the newest-first order.
        QTest::newRow("riga fuori ordine") << 9 << "DATA" << "010129" << "ordine";
        // Volumes of ±1e16 convert as numbers but exceed what the local history files can record.
        QTest::newRow("volume oltre il file") << 9 << "VOLUME" << "10000000000000000" << "registrabili";
        QTest::newRow("volume negativo oltre il file") << 9 << "VOLUME" << "-1e16" << "registrabili";
    }
    void righe_non_valide()
    {
        QFETCH(int, riga);
        QFETCH(QString, campo);
        QFETCH(QString, valore);
        QFETCH(QString, motivo);
        const auto t = Scarica({}, [&](int k, int r, QString &data, QString &ora, QString &chiusura, QString &volume) {
            // Only row riga of table 3, the one the error calls TF1H, is rewritten.
            if (k != 3 || r != riga)
                return;
            if (campo == QLatin1String("DATA"))
                data = valore;
            else if (campo == QLatin1String("ORA"))
                ora = valore;
            else if (campo == QLatin1String("CHIUSURA"))
                chiusura = valore;
            else
                volume = valore;
        });
        Stato s;
        QString problema;
        QVERIFY(!scarico::Carica_Storico_Da_Server(s.mercato, t, &problema));
        QVERIFY2(problema.contains(QStringLiteral("TF1H riga %1").arg(riga)) && problema.contains(motivo),
                 qPrintable(problema));
        // Both TF1H and TF5M are still empty, so an error in one table copies none of the others
        // either.
        QVERIFY(!s.mercato.Storico_1H.barra(1).data.isValid());
        QVERIFY(!s.mercato.Storico_5M.barra(1).data.isValid());
    }

    void database_mancante()
    {
        const auto t = scarico::Scarica_Storico_Dal_Server(
            QStringLiteral("DRIVER={SQLite3};Database=%1/manca/nulla.db;").arg(cartella.percorso()));
        Stato s;
        // A download that failed, and an empty TabelleScaricate, are both refused.
        QVERIFY(!scarico::Carica_Storico_Da_Server(s.mercato, t));
        QVERIFY(!scarico::Carica_Storico_Da_Server(s.mercato, scarico::TabelleScaricate{}));
        // With no daily rows the year read is 0.
        QCOMPARE(scarico::Anno_Dello_Scarico(t), 0);
    }
};

QTEST_GUILESS_MAIN(ScaricoStoricoTest)
#include "ScaricoStoricoTest.moc"
