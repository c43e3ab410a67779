/*
 * Tests the local history files: a bar becomes the plain line "DDMMYY;HHMM;close;volume", is
 * scrambled with the key table and is written with CRLF after every line, and the files are read
 * back, checked and loaded for offline use. Each test works inside its own CartellaTemporanea,
 * whose sistema() directory holds the files named by PercorsoFileStorico and NomeFileStorico.
 * initTestCase builds the key table and one generated set, and scriviSet writes that set for an
 * underlying. Tests that move the clock restore the test clock through a scope guard, because the
 * two-digit year window follows it.
 */
#include "OrologioProva.h"
#include "CartellaTemporanea.h"

#include "archive/TabSottostanti.h"
#include "simulatore/GeneratoreStorico.h"
#include "market/ScrittoreStorico.h"
#include "market/StoricoLocale.h"

#include <QFile>
#include <QtTest>
#include <limits>

using namespace storico;

namespace {

// Builds a bar from a calendar date, minutes since midnight, close and volume; 9 * 60 + 5 is
// written as "0905".
BarraStorico barra(int a, int m, int g, int minuti, double chiusura, double volume)
{
    return {QDate(a, m, g), minuti, chiusura, volume};
}

// An unreadable or missing file gives an empty array, so a missing file compares equal to an empty
// one.
QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// If the open fails, QVERIFY records the failure and returns from this helper without writing.
void scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dati);
}

// What the offline load told the window.
struct AzioniRegistrate : AzioniOffline {
    QList<int> passi;
    QStringList danni;
    QStringList nessuno;  // the message's title and text
    // Stays -1 until Nessuno_Storico is called, then holds how many damage reports came before
    // that message.
    qsizetype danniPrimaDelMessaggio = -1;

    void Mostra_Avanzamento(int passo) override { passi << passo; }
    void Nessuno_Storico(const QString &titolo, const QString &testo) override
    {
        // Taken before the message is stored, so it counts only the reports that preceded it.
        danniPrimaDelMessaggio = danni.size();
        nessuno = {titolo, testo};
    }
    void Storico_Danneggiato(const QString &testo) override { danni << testo; }
};

}  // namespace

class StoricoLocaleTest : public QObject {
    Q_OBJECT

    StatoMercato m_chiave;
    // Generated once in initTestCase and reused by every test that needs a valid set on disk.
    SetStorico m_set;

    // Writes the files of m_set for the given underlying through the generator's own writer, and
    // puts its error text on a failure.
    void scriviSet(int sottostante)
    {
        const Esito e = generatore::ScriviFileLocali(m_set, sottostante);
        QVERIFY2(e.ok, qPrintable(e.errore));
    }

    // Uses a fixed seed of 11 and entry 2 of the archive's underlying table, so only the last day
    // varies between calls.
    static SetStorico genera(const QDate &ultimoGiorno)
    {
        StatoArchivio a;
        archivio::Inizializza_Tab_Sottostanti(a);
        generatore::Parametri p;
        p.sottostante = a.Tab_Sottostanti[2];
        p.seme = 11;
        p.ultimoGiorno = ultimoGiorno;
        return generatore::Genera(p);
    }

    // Cutting 7 bytes removes the final CRLF and part of the last line's text, which leaves a file
    // that reads as truncated.
    void troncaGiornaliero(int sottostante)
    {
        const QString percorso = PercorsoFileStorico(sottostante, QStringLiteral("1D"));
        QByteArray dati = leggi(percorso);
        dati.chop(7);
        scrivi(percorso, dati);
    }

private slots:
    void initTestCase()
    {
        // Only the key table of this StatoMercato is used, as the key for scrambling and reading
        // in the tests.
        Inizializza_Tabella_Chiave(m_chiave);
        m_set = genera(QDate(2026, 12, 4));
    }

    // Files written with the key must stay readable: the values are frozen, and no
    // character a line can hold may turn into a separator, quote, blank or line end.
    void chiaveCongelata()
    {
        // These entries are pinned because files already written must still decode.
        const int attese[] = {109, 138, 103, 132, 97, 126, 91, 120};
        for (int k = 1; k <= 8; ++k)
            QCOMPARE(m_chiave.Tabella_Chiave[size_t(k)], attese[k - 1]);
        QCOMPARE(m_chiave.Tabella_Chiave[56], 104);
        QCOMPARE(m_chiave.Tabella_Chiave[0], 0);
        const QByteArray possibili("0123456789;.-+E");
        // The check treats scrambling as adding the key entry for the character's 1-based position
        // to its byte. The sum must stay one nonzero byte and must never be a comma, quote, blank,
        // CR or LF, so a scrambled line never contains its own terminator.
        for (int k = 1; k <= Lunghezza_Max_Riga; ++k) {
            for (char c : possibili) {
                const int codice = c + m_chiave.Tabella_Chiave[size_t(k)];
                QVERIFY(codice >= 1 && codice <= 255);
                QVERIFY(!QByteArray(",\" \r\n").contains(char(codice)));
            }
        }
    }

    void rigaCostruitaAMano()
    {
        CartellaTemporanea cartella;
        const BarraStorico b = barra(2012, 3, 5, 9 * 60 + 5, 20150.5, 1234);
        const QByteArray chiaro = RigaInChiaro(b);
        // The date is DDMMYY, the minutes are HHMM, the close has no trailing zeros and the volume
        // is a whole number.
        QCOMPARE(chiaro, QByteArray("050312;0905;20150.5;1234"));
        const QByteArray atteso = QByteArray::fromHex("9dbf97b792b096a88ea2c4a7bb96b495ad88ac8fa2c09ebc");
        QCOMPARE(Scrambla(chiaro, m_chiave.Tabella_Chiave), atteso);
        QCOMPARE(Decifra(atteso, m_chiave.Tabella_Chiave), chiaro);
        // A line of 57 characters is longer than any line allowed, so Scrambla returns nothing
        // instead of a partial result.
        QCOMPARE(Scrambla(QByteArray(57, '1'), m_chiave.Tabella_Chiave), QByteArray());

        StatoMercato m;
        Inizializza_Tabella_Chiave(m);
        // Every bar is the same, so every line in the file must equal the scrambled one.
        for (BarraStorico &x : m.Storico_5M.barre())
            x = b;
        const Esito e = Salva_Storico(m, 2, QStringLiteral("5M"));
        QVERIFY2(e.ok, qPrintable(e.errore));
        const QByteArray file = leggi(cartella.sistema() + QStringLiteral("/S5M_2.dat"));
        // The file has no header: its size is the bar count times the scrambled length plus 2
        // bytes for CRLF.
        QCOMPARE(file.size(), qsizetype(costanti::Barre_Storico_5M) * (atteso.size() + 2));
        QCOMPARE(file.left(atteso.size() + 2), atteso + "\r\n");

        const auto serie = LeggiFileStorico(PercorsoFileStorico(2, QStringLiteral("5M")), QStringLiteral("5M"),
                                            m.Tabella_Chiave);
        QVERIFY(serie);
        // Bars are numbered from 1, so these are the first and the last of the series.
        QCOMPARE(serie->barra(1), b);
        QCOMPARE(serie->barra(costanti::Barre_Storico_5M), b);
    }

    // Written on a day of year `oggi`; an empty line is a bar no file can hold.
    void righeInChiaro_data()
    {
        // The year passed as oggi fixes the two-digit window: in 2026 only 1947 to 2046 can be
        // written, because "47" would read back as 1947 and not as 2047.
        QTest::addColumn<BarraStorico>("b");
        QTest::addColumn<int>("oggi");
        QTest::addColumn<QByteArray>("attesa");
        const double infinito = std::numeric_limits<double>::infinity();
        QTest::newRow("frazione con punto") << barra(2026, 12, 4, 0, 1.085, 12) << 2026 << QByteArray("041226;0000;1.085;12");
        // 1/3 is written with 15 significant digits, the precision that reads back as the same
        // value here.
        QTest::newRow("quindici cifre") << barra(2000, 1, 1, 1439, 1.0 / 3, 0) << 2026 << QByteArray("010100;2359;0.333333333333333;0");
        // A fractional volume is rounded when written, so 12.5 becomes 13, matching std::round in
        // the round trip below.
        QTest::newRow("volume arrotondato") << barra(2029, 12, 31, 600, 131.5, 12.5) << 2026 << QByteArray("311229;1000;131.5;13");
        QTest::newRow("negativo") << barra(2010, 6, 30, 60, -3.25, 1) << 2026 << QByteArray("300610;0100;-3.25;1");
        // Very small closes use the exponent form, as in "1E-06".
        QTest::newRow("piccolo") << barra(2010, 6, 30, 60, 0.000001, 1) << 2026 << QByteArray("300610;0100;1E-06;1");
        // 9e15 is the largest volume shown to be accepted; 1e16 of either sign is rejected below.
        QTest::newRow("volume al limite") << barra(2010, 6, 30, 60, 1, 9e15) << 2026 << QByteArray("300610;0100;1;9000000000000000");
        QTest::newRow("anno 2030") << barra(2030, 1, 1, 0, 1, 1) << 2026 << QByteArray("010130;0000;1;1");
        QTest::newRow("anno 2046") << barra(2046, 1, 1, 0, 1, 1) << 2026 << QByteArray("010146;0000;1;1");
        QTest::newRow("anno 1947") << barra(1947, 1, 2, 5, 0, 7) << 2026 << QByteArray("020147;0005;0;7");
        // With 2000 as the year the window is 1921 to 2020, so 1930 can be written.
        QTest::newRow("anno 1930 nel 2000") << barra(1930, 1, 2, 5, 0, 7) << 2000 << QByteArray("020130;0005;0;7");
        QTest::newRow("anno 2047") << barra(2047, 1, 1, 0, 1, 1) << 2026 << QByteArray();
        QTest::newRow("anno 1946") << barra(1946, 12, 31, 0, 1, 1) << 2026 << QByteArray();
        QTest::newRow("senza data") << BarraStorico{} << 2026 << QByteArray();
        QTest::newRow("minuti fuori giornata") << barra(2020, 1, 1, 1440, 1, 1) << 2026 << QByteArray();
        QTest::newRow("chiusura non finita") << barra(2020, 1, 1, 0, std::nan(""), 1) << 2026 << QByteArray();
        QTest::newRow("chiusura infinita") << barra(2020, 1, 1, 0, -infinito, 1) << 2026 << QByteArray();
        QTest::newRow("volume infinito") << barra(2020, 1, 1, 0, 1, infinito) << 2026 << QByteArray();
        QTest::newRow("volume oltre il file") << barra(2020, 1, 1, 0, 1, 1e16) << 2026 << QByteArray();
        QTest::newRow("volume negativo oltre il file") << barra(2020, 1, 1, 0, 1, -1e16) << 2026 << QByteArray();
    }

    void righeInChiaro()
    {
        QFETCH(BarraStorico, b);
        QFETCH(int, oggi);
        QFETCH(QByteArray, attesa);
        // An empty line means the bar is rejected, and Barra_Registrabile must give the same
        // verdict for it.
        QCOMPARE(RigaInChiaro(b, oggi), attesa);
        // The one rule the download and the merges ask: what it accepts, the writer writes.
        QCOMPARE(Barra_Registrabile(b, oggi), !attesa.isEmpty());
        if (!attesa.isEmpty()) {
            // Round trip under the same year: every field comes back, with the volume as its
            // rounded value.
            const auto letta = LeggiRiga(attesa, oggi);
            QVERIFY(letta);
            QCOMPARE(letta->data, b.data);
            QCOMPARE(letta->minuti, b.minuti);
            QCOMPARE(letta->chiusura, b.chiusura);
            QCOMPARE(letta->volume, std::round(b.volume));
        }
    }

    void testiDellaSerie_data()
    {
        QTest::addColumn<QString>("formatoData");
        QTest::addColumn<QString>("formatoOra");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("ora");
        QTest::newRow("UE") << "DD/MM/YY" << "h:mm" << "05/03/12" << "9:05";
        QTest::newRow("US") << "MM/DD/YY" << "h:mm AM/PM" << "03/05/12" << "9:05 AM";
    }

    // Dates and times are values in the series; their texts come from the active patterns.
    void testiDellaSerie()
    {
        QFETCH(QString, formatoData);
        QFETCH(QString, formatoOra);
        QFETCH(QString, data);
        QFETCH(QString, ora);
        // A three-bar series in which only bar 1 is set: bar 2 has no date and index 4 is past the
        // end, and both give empty texts.
        SerieStorico s(3);
        s.barra(1) = barra(2012, 3, 5, 9 * 60 + 5, 1, 1);
        QCOMPARE(s.TestoData(1, formatoData), data);
        QCOMPARE(s.TestoOra(1, formatoOra), ora);
        QCOMPARE(s.TestoData(2, formatoData), QString());
        QCOMPARE(s.TestoOra(2, formatoOra), QString());
        QCOMPARE(s.TestoData(4, formatoData), QString());
    }

    void righeIllegibili_data()
    {
        QTest::addColumn<QByteArray>("riga");
        // Each row breaks one rule of the plain line: exactly four ';' fields, a valid six-digit
        // date, a valid HHMM, a number with at most one '.' and no blanks or commas, a length
        // within the maximum, and a volume within the limit.
        QTest::newRow("vuota") << QByteArray();
        QTest::newRow("tre campi") << QByteArray("050312;0905;20150.5");
        QTest::newRow("cinque campi") << QByteArray("050312;0905;1;2;3");
        QTest::newRow("giorno 32") << QByteArray("320312;0905;1;2");
        // 2023 is not a leap year, so 29/02/23 is not a date.
        QTest::newRow("29 febbraio non bisestile") << QByteArray("290223;0905;1;2");
        QTest::newRow("ora 24") << QByteArray("050312;2400;1;2");
        QTest::newRow("data corta") << QByteArray("05032;0905;1;2");
        QTest::newRow("chiusura vuota") << QByteArray("050312;0905;;2");
        QTest::newRow("chiusura due punti") << QByteArray("050312;0905;1.2.3;2");
        QTest::newRow("virgola") << QByteArray("050312;0905;1,5;2");
        QTest::newRow("spazio") << QByteArray("050312;0905; 1;2");
        // 14 characters of fields plus 43 digits make 57, one past the maximum line length.
        QTest::newRow("troppo lunga") << QByteArray("050312;0905;1;") + QByteArray(43, '1');
        QTest::newRow("volume oltre il file") << QByteArray("050312;0905;1;10000000000000000");
    }

    void righeIllegibili()
    {
        QFETCH(QByteArray, riga);
        QVERIFY(!LeggiRiga(riga));
    }

    void serieRiletteUguali_data()
    {
        QTest::addColumn<QDate>("ultimoGiorno");
        // The 2035 set holds dates after 2029, which the 2026 window still places in this century.
        QTest::newRow("fino al 2026") << QDate(2026, 12, 4);
        QTest::newRow("fino al 2035") << QDate(2035, 6, 15);
    }

    // Written and read back in 2026, quotes from 2030 on included.
    void serieRiletteUguali()
    {
        QFETCH(QDate, ultimoGiorno);
        CartellaTemporanea cartella;
        const SetStorico set = genera(ultimoGiorno);
        StatoMercato m;
        Inizializza_Tabella_Chiave(m);
        CopiaSetStorico(m, set);
        for (const QString &tf : Timeframes()) {
            // Passing 2026 to the writer and the reader fixes the window, whatever the clock says.
            const Esito e = Salva_Storico(m, 3, tf, 2026);
            QVERIFY2(e.ok, qPrintable(e.errore));
        }
        QString errore;
        const auto letto = LeggiSetStorico(3, m.Tabella_Chiave, &errore, 2026);
        QVERIFY2(letto, qPrintable(errore));
        // Every timeframe must come back bar for bar, not just a sample of it.
        QVERIFY(letto->s5M.barre() == set.s5M.barre());
        QVERIFY(letto->s15M.barre() == set.s15M.barre());
        QVERIFY(letto->s1H.barre() == set.s1H.barre());
        QVERIFY(letto->s1D.barre() == set.s1D.barre());
        // Bar 1 of the daily series holds the set's last day, so series run from newest to oldest.
        QCOMPARE(letto->s1D.barra(1).data, ultimoGiorno);
    }

    // A series that cannot be written whole leaves the previous file as it was.
    void scritturaRifiutataTieneIlFile()
    {
        CartellaTemporanea cartella;
        scriviSet(1);
        const QString percorso = PercorsoFileStorico(1, QStringLiteral("1H"));
        const QByteArray prima = leggi(percorso);
        StatoMercato m;
        Inizializza_Tabella_Chiave(m);
        m.Storico_1H = m_set.s1H;
        // One bar with no date makes the whole series unwritable, and the file already on disk
        // must stay byte for byte.
        m.Storico_1H.barra(4000) = BarraStorico{};
        const Esito e = Salva_Storico(m, 1, QStringLiteral("1H"));
        QVERIFY(!e.ok);
        QVERIFY(!e.errore.isEmpty());
        QCOMPARE(leggi(percorso), prima);

        // An unknown timeframe and underlyings outside 1 to 7 are refused, and no file is created
        // for them.
        QVERIFY(!Salva_Storico(m, 1, QStringLiteral("2H")).ok);
        QVERIFY(!Salva_Storico(m, 8, QStringLiteral("1D")).ok);
        QVERIFY(!Salva_Storico(m, 0, QStringLiteral("1D")).ok);
        QVERIFY(!QFile::exists(cartella.sistema() + QStringLiteral("/S2H_1.dat")));
        QVERIFY(!QFile::exists(cartella.sistema() + QStringLiteral("/S1D_8.dat")));
    }

    void tempoDiScrittura_data()
    {
        QTest::addColumn<bool>("scrittore");
        QTest::newRow("dal programma") << true;
        QTest::newRow("da uno strumento") << false;
    }

    // Rewritten under a clock far behind, the files still tell their century: the time of
    // writing they had stays, while an older one moves on to the write's own.
    void tempoDiScrittura()
    {
        QFETCH(bool, scrittore);
        // The guard restores the test clock even when a check fails part way.
        const auto fine = qScopeGuard([] { dataora::Imposta_Orologio(prova::Adesso_Prova()); });
        CartellaTemporanea cartella;
        scriviSet(1);
        const QDateTime futuro(QDate(2040, 3, 1), QTime(12, 0), Qt::UTC);
        const QDateTime passato(QDate(2001, 3, 1), QTime(12, 0), Qt::UTC);
        for (const QString &tf : Timeframes()) {
            QFile f(PercorsoFileStorico(1, tf));
            QVERIFY(f.open(QIODevice::ReadWrite));
            // The 5M file is dated in 2001 and the others in 2040, so both rules are exercised in
            // a single pass.
            QVERIFY(f.setFileTime(tf == QLatin1String("5M") ? passato : futuro, QFileDevice::FileModificationTime));
        }
        StatoMercato m;
        Inizializza_Tabella_Chiave(m);
        CopiaSetStorico(m, m_set);
        ScrittoreStorico w;
        for (const QString &tf : Timeframes()) {
            // Both write paths, the ScrittoreStorico object and Salva_Storico directly, must keep
            // a later file time and replace an earlier one.
            const Esito e = scrittore ? w.Salva(m, 1, tf, ScrittoreStorico::Tempo_Reale) : Salva_Storico(m, 1, tf);
            QVERIFY2(e.ok, qPrintable(e.errore));
        }
        // File times are checked only after Attendi returns.
        w.Attendi();
        for (const QString &tf : Timeframes()) {
            const QDateTime t = QFileInfo(PercorsoFileStorico(1, tf)).lastModified();
            // 5M had the older time, so it now carries the time of this write; the others keep
            // 2040.
            if (tf == QLatin1String("5M"))
                QVERIFY(t > passato);
            else
                QCOMPARE(t, futuro);
        }
        // With the clock in 2005, Annota_Anno_Storici takes the year from the file times, so the
        // current year becomes 2040, the latest of them.
        dataora::Imposta_Orologio(QDateTime(QDate(2005, 6, 15), QTime(9, 0)));
        Annota_Anno_Storici();
        QCOMPARE(dataora::AnnoCorrente(), 2040);
    }

    void fileDifettosi_data()
    {
        QTest::addColumn<QString>("timeframe");
        QTest::addColumn<int>("caso");
        // Twelve kinds of damage, applied to 15M in even cases and to 1D in odd cases, so both
        // file sizes are covered.
        const char *nomi[] = {"troncato a meta riga", "una riga in meno", "carattere estraneo", "riga troppo lunga",
                              "data non valida", "solo LF", "vuoto", "riga vuota", "riga in chiaro",
                              "una riga in piu", "fine riga in piu", "un byte in piu"};
        for (int caso = 0; caso < 12; ++caso)
            QTest::newRow(nomi[caso]) << (caso % 2 ? QStringLiteral("1D") : QStringLiteral("15M")) << caso;
    }

    // Whatever is wrong with one file, the underlying is not offered and the series
    // of the current session stay as they were.
    void fileDifettosi()
    {
        QFETCH(QString, timeframe);
        QFETCH(int, caso);
        CartellaTemporanea cartella;
        scriviSet(2);
        const QString percorso = PercorsoFileStorico(2, timeframe);
        QByteArray dati = leggi(percorso);
        // End of the first line, where cases 3, 4, 7, 8 and 9 make their change.
        const qsizetype fineRiga1 = dati.indexOf("\r\n");
        switch (caso) {
        case 0: dati.chop(7); break;
        // Searching back from size - 3 skips the final CRLF and finds the one that ends the
        // second-to-last line, so the file keeps every line but the last and stays well formed.
        case 1: dati.truncate(dati.lastIndexOf("\r\n", dati.size() - 3) + 2); break;
        // A blank is one of the bytes no scrambled character can produce.
        case 2: dati[5] = ' '; break;
        case 3: dati.insert(fineRiga1, QByteArray(40, char(0x90))); break;
        case 4: {
            // A correctly scrambled line that holds 31 February, so only the date check can reject
            // it.
            const QByteArray riga = Scrambla("310226;0000;1;1", m_chiave.Tabella_Chiave);
            dati.replace(0, fineRiga1, riga);
            break;
        }
        case 5: dati.replace("\r\n", "\n"); break;
        case 6: dati.clear(); break;
        case 7: dati.insert(fineRiga1 + 2, "\r\n"); break;
        // A plain line where a scrambled one is expected.
        case 8: dati.replace(0, fineRiga1, "041226;0000;1;1"); break;
        // The first line is copied onto the end, which gives one line more than the series holds.
        case 9: dati.append(dati.left(fineRiga1 + 2)); break;
        case 10: dati.append("\r\n"); break;
        case 11: dati.append(dati.at(0)); break;
        }
        scrivi(percorso, dati);
        QString errore;
        // The error starts with the file name and ": ", followed by the reason.
        QVERIFY(!LeggiFileStorico(percorso, timeframe, m_chiave.Tabella_Chiave, &errore));
        QVERIFY(errore.startsWith(NomeFileStorico(2, timeframe) + QStringLiteral(": ")));
        const QString motivo = errore.mid(NomeFileStorico(2, timeframe).size() + 2);

        StatoMercato m;
        Inizializza_Tabella_Chiave(m);
        // A marker bar in the session's series, used to check that a failed load leaves the
        // session's series unchanged.
        m.Storico_5M.barra(1) = barra(2020, 1, 1, 600, 42, 1);
        int sottostante = 2;
        AzioniRegistrate azioni;
        // Only underlying 2 has files, and one of them is damaged, so no set is available: the
        // damage is reported and then the "no history" message follows.
        const EsitoOffline esito = Carica_Storico_Offline(m, sottostante, QStringLiteral("UE"), azioni);
        QVERIFY(!esito.caricato);
        QCOMPARE(azioni.nessuno.size(), 2);
        QCOMPARE(azioni.danniPrimaDelMessaggio, 1);  // which file and why come first
        const QStringList &danni = azioni.danni;
        QCOMPARE(danni.size(), 1);
        // The report names the file by its native path and gives the same reason the reader gave.
        QVERIFY2(danni[0].contains(QDir::toNativeSeparators(percorso)) && danni[0].contains(motivo),
                 qPrintable(danni[0]));
        QVERIFY(esito.etichette[2].isEmpty());
        QVERIFY(!m.Storico_Offline_Disponibile[2]);
        QCOMPARE(m.Storico_5M.barra(1).chiusura, 42.0);
    }

    // Only a damaged set of the current underlying is reported; a missing file is not damage.
    void sceltaOffline_data()
    {
        // completi have every file, senzaGiornaliero lose their 1D file and danneggiati get a
        // truncated 1D file. atteso is the underlying chosen when the search starts from corrente.
        QTest::addColumn<QList<int>>("completi");
        QTest::addColumn<QList<int>>("senzaGiornaliero");
        QTest::addColumn<QList<int>>("danneggiati");
        QTest::addColumn<int>("corrente");
        QTest::addColumn<int>("atteso");
        QTest::addColumn<QString>("avviso");
        QTest::newRow("corrente disponibile") << QList<int>{3, 5} << QList<int>{} << QList<int>{} << 3 << 3 << "";
        QTest::newRow("3 e 4 senza file") << QList<int>{5} << QList<int>{} << QList<int>{} << 3 << 5 << "";
        // From 6 the search goes on to 7 and then wraps around to 1.
        QTest::newRow("giro 6, 7, 1") << QList<int>{1} << QList<int>{} << QList<int>{} << 6 << 1 << "";
        QTest::newRow("manca S1D") << QList<int>{4} << QList<int>{2} << QList<int>{} << 2 << 4 << "";
        QTest::newRow("corrente fuori intervallo") << QList<int>{2} << QList<int>{} << QList<int>{} << 9 << 2 << "";
        QTest::newRow("corrente danneggiato") << QList<int>{5} << QList<int>{} << QList<int>{3} << 3 << 5 << "S1D_3.dat";
        // Damage to an underlying other than the current one is not reported.
        QTest::newRow("danneggiato un altro") << QList<int>{3} << QList<int>{} << QList<int>{5} << 3 << 3 << "";
    }

    void sceltaOffline()
    {
        QFETCH(QList<int>, completi);
        QFETCH(QList<int>, senzaGiornaliero);
        QFETCH(QList<int>, danneggiati);
        QFETCH(int, corrente);
        QFETCH(int, atteso);
        QFETCH(QString, avviso);
        CartellaTemporanea cartella;
        for (int u : completi + senzaGiornaliero + danneggiati)
            scriviSet(u);
        for (int u : senzaGiornaliero)
            QVERIFY(QFile::remove(PercorsoFileStorico(u, QStringLiteral("1D"))));
        for (int u : danneggiati)
            troncaGiornaliero(u);

        StatoMercato m;
        Inizializza_Tabella_Chiave(m);
        AzioniRegistrate azioni;
        // corrente is passed by reference and is replaced by the underlying whose set was loaded.
        const EsitoOffline esito = Carica_Storico_Offline(m, corrente, QStringLiteral("UE"), azioni);
        QVERIFY(esito.caricato);
        QVERIFY(azioni.nessuno.isEmpty());
        const QStringList &danni = azioni.danni;
        QCOMPARE(corrente, atteso);
        QCOMPARE(danni.size(), avviso.isEmpty() ? 0 : 1);
        if (!avviso.isEmpty())
            QVERIFY2(danni[0].contains(avviso) && danni[0].contains(QStringLiteral("troncato")), qPrintable(danni[0]));
        // In every row the progress goes through the steps 4 to 7, in that order.
        QCOMPARE(azioni.passi, (QList<int>{4, 5, 6, 7}));
        for (int u = 1; u <= 7; ++u) {
            // Each complete underlying is labelled with its last daily date in the UE pattern;
            // every other one gets an empty label and is marked unavailable.
            QCOMPARE(esito.etichette[size_t(u)], completi.contains(u) ? QStringLiteral("04/12/26") : QString());
            QCOMPARE(m.Storico_Offline_Disponibile[size_t(u)], completi.contains(u));
        }
        // The session's series now equal those of the chosen set, which were all written from
        // m_set.
        QVERIFY(m.Storico_1D.barre() == m_set.s1D.barre());
        QVERIFY(m.Storico_5M.barre() == m_set.s5M.barre());
    }

    void etichettaUS()
    {
        CartellaTemporanea cartella;
        scriviSet(7);
        StatoMercato m;
        Inizializza_Tabella_Chiave(m);
        int corrente = 7;
        // This overload takes no actions; the US pattern turns the same last day into MM/DD/YY.
        const EsitoOffline esito = Carica_Storico_Offline(m, corrente, QStringLiteral("US"));
        QVERIFY(esito.caricato);
        QCOMPARE(esito.etichette[7], QStringLiteral("12/04/26"));
    }

    void nessunoStorico()
    {
        CartellaTemporanea cartella;
        StatoMercato m;
        Inizializza_Tabella_Chiave(m);
        int corrente = 4;
        AzioniRegistrate azioni;
        const EsitoOffline esito = Carica_Storico_Offline(m, corrente, QStringLiteral("UE"), azioni);
        QVERIFY(!esito.caricato);
        // With no file at all, the current underlying is left as it was and no progress is
        // reported.
        QCOMPARE(corrente, 4);
        QCOMPARE(azioni.nessuno.size(), 2);
        const QString titolo = azioni.nessuno[0], testo = azioni.nessuno[1];
        QVERIFY(azioni.danni.isEmpty() && azioni.passi.isEmpty());
        QCOMPARE(titolo, QStringLiteral("Wavelore \u00AE"));
        QCOMPARE(testo, QStringLiteral("Non esiste nessun file Storico per connettersi Offline.\r\n"
                                       "Per creare Storici Offline connettersi prima Online al\r\n"
                                       "Sottostante desiderato."));
    }

    // What an interrupted save leaves beside the history files goes; nothing else does.
    void temporaneiRimossi_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("rimosso");
        // Only a history file name followed by a dot and a six-character suffix, for an underlying
        // from 1 to 7, counts as left over from a save.
        QTest::newRow("temporaneo 5M") << "S5M_1.dat.AbCdEf" << true;
        QTest::newRow("temporaneo 1D") << "S1D_7.dat.qwerty" << true;
        QTest::newRow("storico") << "S15M_3.dat" << false;
        QTest::newRow("archivio messo da parte") << "Sistema1.dat.danneggiato-20260101-101010" << false;
        QTest::newRow("suffisso corto") << "S1H_2.dat.AbCdE" << false;
        QTest::newRow("sottostante 8") << "S1H_8.dat.AbCdEf" << false;
        QTest::newRow("altro file") << "appunti.txt" << false;
    }

    void temporaneiRimossi()
    {
        QFETCH(QString, nome);
        QFETCH(bool, rimosso);
        CartellaTemporanea cartella;
        const QString percorso = cartella.sistema() + QLatin1Char('/') + nome;
        scrivi(percorso, "x");
        // The return value is the number of files removed.
        QCOMPARE(Rimuovi_Temporanei_Storico(), rimosso ? 1 : 0);
        QCOMPARE(QFile::exists(percorso), !rimosso);
    }

    void verificaFile()
    {
        CartellaTemporanea cartella;
        // A missing name and a directory with that name both fail; a regular file passes even when
        // its content is not a history.
        QVERIFY(!Verifica_File_Storico(QStringLiteral("S5M_1.dat")));
        QDir().mkpath(cartella.sistema() + QStringLiteral("/S5M_1.dat"));
        QVERIFY(!Verifica_File_Storico(QStringLiteral("S5M_1.dat")));
        scrivi(cartella.sistema() + QStringLiteral("/S1H_1.dat"), "x");
        QVERIFY(Verifica_File_Storico(QStringLiteral("S1H_1.dat")));
        // Names follow the pattern "S" + timeframe + "_" + underlying + ".dat".
        QCOMPARE(NomeFileStorico(3, QStringLiteral("15M")), QStringLiteral("S15M_3.dat"));
    }
};

QTEST_GUILESS_MAIN(StoricoLocaleTest)
#include "StoricoLocaleTest.moc"
