/*
 * Tests for the start-up settings kept in row 1 of the TABAVV table of the Sistema3 archive. Most
 * cases make a fresh archive in their own temporary folder, write raw text into a column with
 * scrivi, then run a loader or saver and check the state or the stored text. The rows pin how odd
 * stored values are read back, that a missing archive leaves defaults or reports an error, how the
 * archive path is built from WAVELORE_HOME, and how the underlying table is filled. Each case sets
 * up its own folder, so no case relies on the order the others run in.
 */
#include "CartellaTemporanea.h"
#include "VariabileTemporanea.h"
#include "archive/Archivio.h"
#include "archive/CreaArchivi.h"
#include "archive/ImpostazioniAvvio.h"
#include "archive/TabSottostanti.h"

#include <QtTest>

using namespace archivio;

namespace {

// Puts text straight into one column of TABAVV row 1 through its own connection, so the code under
// test reads exactly this string, whatever a saver would have written.
void scrivi(const char *colonna, const QString &valore)
{
    Connessione c(FileArchivio::Sistema3);
    QVERIFY(c.Aggiorna(QStringLiteral("TABAVV"), QLatin1String(colonna), 1, valore));
}

// Reads back the stored text of one column of row 1, to check what a saver actually wrote.
QString leggi(const char *colonna)
{
    Connessione c(FileArchivio::Sistema3);
    return c.LeggiTabella(QStringLiteral("TABAVV")).at(1).at(QLatin1String(colonna));
}

}  // namespace

class ImpostazioniAvvioTest : public QObject {
    Q_OBJECT
private slots:
    // C5 holds the remembered id and C7 the remember switch. The switch counts as on for text that
    // reads as 1 ("1", "1.0"); "0", "2" and empty turn it off. "@" or an empty id keeps
    // remembering on but gives no id to set, and an apostrophe comes back unchanged.
    void caricaLogin_data()
    {
        QTest::addColumn<QString>("c5");
        QTest::addColumn<QString>("c7");
        QTest::addColumn<bool>("ricordami");
        QTest::addColumn<bool>("impostaId");
        QTest::addColumn<QString>("id");
        QTest::newRow("remembered") << "Mario" << "1" << true << true << "Mario";
        QTest::newRow("apostrophe") << "d'Amico" << "1" << true << true << "d'Amico";
        QTest::newRow("at sign means none") << "@" << "1" << true << false << "";
        QTest::newRow("empty id") << "" << "1" << true << false << "";
        QTest::newRow("switch off") << "Mario" << "0" << false << false << "";
        QTest::newRow("switch 2") << "Mario" << "2" << false << false << "";
        QTest::newRow("switch empty") << "Mario" << "" << false << false << "";
        QTest::newRow("switch as 1.0") << "Mario" << "1.0" << true << true << "Mario";
    }
    // Besides the returned login, the password-clearing flag must follow the remember switch, and
    // the archive state keeps the switch as the number 1 or 0.
    void caricaLogin()
    {
        QFETCH(QString, c5);
        QFETCH(QString, c7);
        QFETCH(bool, ricordami);
        QFETCH(bool, impostaId);
        QFETCH(QString, id);
        CartellaTemporanea dir;
        QVERIFY(Crea_Archivi().ok);
        scrivi("C5", c5);
        scrivi("C7", c7);
        StatoArchivio s;
        const LoginRicordato l = Carica_Impostazioni_Avvio(s);
        QCOMPARE(l.Ricordami, ricordami);
        QCOMPARE(l.ImpostaUserId, impostaId);
        QCOMPARE(l.UserId, id);
        QCOMPARE(l.SvuotaPassword, ricordami);
        QCOMPARE(s.Ricordami, ricordami ? 1 : 0);
    }

    // C8 and C9 read as switches: "0" and "1" are kept, while "2", "-1", words and empty text all
    // fall back to 0.
    void caricaSchemaERealTime_data()
    {
        QTest::addColumn<QString>("valore");
        QTest::addColumn<int>("atteso");
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("2 falls back") << "2" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("text") << "chiaro" << 0;
        QTest::newRow("-1") << "-1" << 0;
    }
    void caricaSchemaERealTime()
    {
        QFETCH(QString, valore);
        QFETCH(int, atteso);
        CartellaTemporanea dir;
        QVERIFY(Crea_Archivi().ok);
        scrivi("C8", valore);
        scrivi("C9", valore);
        StatoArchivio s;
        // Presetting 7 makes an expected 0 prove the loader wrote the field rather than left it
        // alone.
        s.Aspetto = 7;
        s.Grafico_RT = 7;
        Carica_Impostazioni_Avvio(s);
        QCOMPARE(s.Aspetto, atteso);
        QCOMPARE(s.Grafico_RT, atteso);
    }

    // C1 names the current underlying in 1..7. A decimal keeps only its integer part with either
    // separator ("4.9" gives 4, "5,5" gives 5), while 0, empty, 9, -3 or text give 2.
    void sottostanteCorrente_data()
    {
        QTest::addColumn<QString>("c1");
        QTest::addColumn<int>("atteso");
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("7") << "7" << 7;
        QTest::newRow("0 gives 2") << "0" << 2;
        QTest::newRow("empty gives 2") << "" << 2;
        QTest::newRow("integer part") << "4.9" << 4;
        QTest::newRow("comma decimal") << "5,5" << 5;
        QTest::newRow("above 7") << "9" << 2;
        QTest::newRow("negative") << "-3" << 2;
        QTest::newRow("text") << "Dax" << 2;
    }
    void sottostanteCorrente()
    {
        QFETCH(QString, c1);
        QFETCH(int, atteso);
        CartellaTemporanea dir;
        QVERIFY(Crea_Archivi().ok);
        scrivi("C1", c1);
        StatoArchivio s;
        // With 6 preset, a result of 2 can only come from the loader's fallback.
        s.Sottostante_Corrente = 6;
        QVERIFY(Carica_Sottostante_Corrente(s));
        QCOMPARE(s.Sottostante_Corrente, atteso);
    }

    // The start window comes up on the defaults; a loading never takes the Dax for an
    // underlying it could not read.
    void archivioIlleggibile()
    {
        // No Crea_Archivi call here, so the folder holds no archive file.
        CartellaTemporanea dir;  // no archive at all
        StatoArchivio s;
        // Aspetto starts at 1 to show that a load that cannot read the archive still resets it to
        // 0.
        s.Aspetto = 1;
        const LoginRicordato l = Carica_Impostazioni_Avvio(s);
        QVERIFY(!l.Ricordami);
        QCOMPARE(s.Aspetto, 0);
        // Unlike the settings load, a failed read of the underlying returns false and leaves the
        // old 5 in place, with the reason in the error text.
        s.Sottostante_Corrente = 5;
        QString errore;
        QVERIFY(!Carica_Sottostante_Corrente(s, &errore));
        QCOMPARE(s.Sottostante_Corrente, 5);
        QVERIFY2(errore.startsWith(QStringLiteral("il file non esiste")), qPrintable(errore));
    }

    // With remember on, the id goes to C5 and "1" to C7, and an empty id leaves the earlier
    // "vecchio" in C5. With remember off, C5 becomes "@" and C7 "0".
    void salvaLogin_data()
    {
        QTest::addColumn<int>("ricordami");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("c5");
        QTest::addColumn<QString>("c7");
        QTest::newRow("on") << 1 << "Mario" << "Mario" << "1";
        QTest::newRow("on, apostrophe") << 1 << "l'utente" << "l'utente" << "1";
        QTest::newRow("on, empty id keeps the old one") << 1 << "" << "vecchio" << "1";
        QTest::newRow("off erases") << 0 << "Mario" << "@" << "0";
    }
    void salvaLogin()
    {
        QFETCH(int, ricordami);
        QFETCH(QString, id);
        QFETCH(QString, c5);
        QFETCH(QString, c7);
        CartellaTemporanea dir;
        QVERIFY(Crea_Archivi().ok);
        scrivi("C5", QStringLiteral("vecchio"));
        // The password carries an apostrophe, yet in every row C6 reads "@" afterwards, so the
        // password is not stored.
        QVERIFY(Salva_Dati_Login(ricordami, id, QStringLiteral("pa'ss")));
        QCOMPARE(leggi("C7"), c7);
        QCOMPARE(leggi("C5"), c5);
        QCOMPARE(leggi("C6"), QStringLiteral("@"));
    }

    // A round trip: each saver writes "1" to its column, and the loader reads both back into a
    // fresh state.
    void salvaSchemaERealTime()
    {
        CartellaTemporanea dir;
        QVERIFY(Crea_Archivi().ok);
        StatoArchivio s;
        s.Aspetto = 1;
        s.Grafico_RT = 1;
        QVERIFY(Salva_Aspetto(s));
        QVERIFY(Salva_Grafico_RT(s));
        QCOMPARE(leggi("C8"), QStringLiteral("1"));
        QCOMPARE(leggi("C9"), QStringLiteral("1"));
        StatoArchivio letto;
        Carica_Impostazioni_Avvio(letto);
        QCOMPARE(letto.Aspetto, 1);
        QCOMPARE(letto.Grafico_RT, 1);
    }

    void salvataggioSenzaArchivioFallisceSenzaDanni()
    {
        CartellaTemporanea dir;
        StatoArchivio s;
        // Both the file and the table are missing, and the saver reports that with false.
        QVERIFY(!Salva_Aspetto(s));  // no file, no table: reported, not crashed
    }

    // The path is the given folder plus "/Sistema/Sistema3.dat": a trailing slash adds no second
    // separator, and the root folder gives "/Sistema/Sistema3.dat".
    void percorsoArchivio_data()
    {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QString>("atteso");
        const QString base = QDir::tempPath() + QStringLiteral("/wavelore-percorso");
        QTest::newRow("cartella") << base << base + QStringLiteral("/Sistema/Sistema3.dat");
        QTest::newRow("con separatore finale") << base + QStringLiteral("/") << base + QStringLiteral("/Sistema/Sistema3.dat");
        QTest::newRow("radice") << "/" << "/Sistema/Sistema3.dat";
    }
    void percorsoArchivio()
    {
        QFETCH(QString, cartella);
        QFETCH(QString, atteso);
        // The folders are made on the way: leave none behind that was not there.
        const QString sistema = QDir(cartella).filePath(QStringLiteral("Sistema"));
        // Existence is recorded before the call, so the cleanup below removes only folders the
        // call added.
        const bool cartellaEsisteva = QFileInfo::exists(cartella);
        const bool sistemaEsisteva = QFileInfo::exists(sistema);
        QString percorso;
        {
            // The inner block sets WAVELORE_HOME for this one call only.
            const VariabileTemporanea home("WAVELORE_HOME", cartella.toLocal8Bit());
            percorso = PercorsoArchivio(FileArchivio::Sistema3);
        }
        // Sistema goes first, because its parent cannot be removed while it still holds it.
        if (!sistemaEsisteva)
            QDir().rmdir(sistema);
        if (!cartellaEsisteva)
            QDir().rmdir(cartella);
        QCOMPARE(percorso, atteso);
    }

    // Row 1 is FtseMib, with a 9:00–20:30 session: 11h30m gives 46 fifteen-minute bars and 11
    // whole hours. Rows 2–7 run 8:00–22:00: 14 hours gives 56 and 14.
    void tabSottostanti()
    {
        StatoArchivio s;
        // A stale name in row 3 must be overwritten, as the lookup of "Eurostoxx" at row 3 shows
        // below.
        s.Tab_Sottostanti[3].Nome = QStringLiteral("vecchio");
        Inizializza_Tab_Sottostanti(s);
        const auto &t = s.Tab_Sottostanti;
        QCOMPARE(t[1].Nome, QStringLiteral("FtseMib"));
        QCOMPARE(t[1].Barre_15M_Giorno, 46);
        QCOMPARE(t[1].Barre_1H_Giorno, 11);
        QCOMPARE(t[1].Inizio_Sessione, QTime(9, 0));
        QCOMPARE(t[1].Fine_Sessione, QTime(20, 30));
        QCOMPARE(t[1].Durata_Sessione, QStringLiteral("11h30m"));
        QCOMPARE(t[5].Nome, QStringLiteral("Mini S&P"));
        QCOMPARE(t[7].Formato_Prezzo, QStringLiteral("0.0000"));
        QCOMPARE(t[2].Formato_Prezzo, QStringLiteral("0.0"));
        for (int u = 2; u <= 7; ++u) {
            QCOMPARE(t[u].Inizio_Sessione, QTime(8, 0));
            QCOMPARE(t[u].Fine_Sessione, QTime(22, 0));
            QCOMPARE(t[u].Barre_15M_Giorno, 56);
            QCOMPARE(t[u].Barre_1H_Giorno, 14);
            QCOMPARE(t[u].Fattore_Durata, 15);
        }
        // Riga_Sottostante returns the row holding a name, or 0 when no row does.
        QCOMPARE(Riga_Sottostante(s, QStringLiteral("Eurostoxx")), 3);
        QCOMPARE(Riga_Sottostante(s, QStringLiteral("Nessuno")), 0);
        // Running the initialization a second time must leave the same names in rows 1..7.
        const auto prima = s.Tab_Sottostanti;
        Inizializza_Tab_Sottostanti(s);
        for (int u = 1; u <= 7; ++u)
            QCOMPARE(s.Tab_Sottostanti[u].Nome, prima[u].Nome);
    }
};

QTEST_GUILESS_MAIN(ImpostazioniAvvioTest)
#include "ImpostazioniAvvioTest.moc"
