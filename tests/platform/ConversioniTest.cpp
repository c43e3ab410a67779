/*
 * Checks the number conversions in vb, the date and time text in dataora with its two-digit year
 * window, and the round trip of codec1252. The vb cases pin the rounding rules: halves go to even
 * in CInt, Int rounds down, and Format rounds halves away from zero. The window tests pass the
 * year in directly, or else set the clock and restore the test clock with a guard or a scoped
 * AdessoTemporaneo, because AnnoCorrente and the window read the shared clock state.
 */
#include "Confronto.h"
#include "OrologioProva.h"
#include "platform/Codec1252.h"
#include "platform/DataOra.h"
#include "platform/VbRuntime.h"

#include <QtTest>

class ConversioniTest : public QObject {
    Q_OBJECT
private slots:
    void cint_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("atteso");
        // CInt sends halves to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 and 0.5
        // gives 0.
        QTest::newRow("2.5 to even") << 2.5 << 2;
        QTest::newRow("3.5 to even") << 3.5 << 4;
        QTest::newRow("-2.5 to even") << -2.5 << -2;
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.4999") << 2.4999 << 2;
        QTest::newRow("-0.6") << -0.6 << -1;
    }
    void cint()
    {
        QFETCH(double, x);
        QFETCH(int, atteso);
        QCOMPARE(vb::CInt(x), atteso);
        // For an in-range value the checked form returns the same result as CInt.
        QCOMPARE(*vb::CIntChecked(x), atteso);
    }
    void cintFuoriIntervallo()
    {
        // The checked form returns nothing when the value is out of range or NaN, while CInt
        // clamps 3e9 to the int maximum and turns NaN into 0.
        QVERIFY(!vb::CIntChecked(3e9));
        QVERIFY(!vb::CIntChecked(std::nan("")));
        QCOMPARE(vb::CInt(3e9), std::numeric_limits<int>::max());
        QCOMPARE(vb::CInt(std::nan("")), 0);
    }
    void intFloors()
    {
        QCOMPARE(vb::Int(2.7), 2.0);
        // Int rounds toward minus infinity, so -2.1 becomes -3.
        QCOMPARE(vb::Int(-2.1), -3.0);
    }

    void leggiNumero_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("numero");
        QTest::addColumn<double>("valore");
        // When both separators appear, the last one is the decimal one and the other is grouping;
        // several points with no comma are grouping, as in "1.234.567".
        QTest::newRow("comma decimal") << "1,5" << true << 1.5;
        QTest::newRow("point decimal") << "1.5" << true << 1.5;
        QTest::newRow("eu thousands") << "1.234,5" << true << 1234.5;
        QTest::newRow("us thousands") << "1,234.5" << true << 1234.5;
        QTest::newRow("many points") << "1.234.567" << true << 1234567.0;
        QTest::newRow("blanks and sign") << "  -12,25 " << true << -12.25;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
        QTest::newRow("only sep") << "," << false << 0.0;
    }
    void leggiNumero()
    {
        QFETCH(QString, testo);
        QFETCH(bool, numero);
        QFETCH(double, valore);
        QCOMPARE(vb::IsNumeric(testo), numero);
        if (numero)
            QCOMPARE_FUZZY(*vb::LeggiNumero(testo), valore);
    }

    void val()
    {
        // Val drops blanks between digits and stops at the first character it cannot use: " 12
        // 34abc" gives 1234, and "3.5,2" stops at the comma, giving 3.5.
        QCOMPARE(vb::Val(" 12 34abc"), 1234.0);
        QCOMPARE(vb::Val("3.5,2"), 3.5);
        QCOMPARE(vb::Val("abc"), 0.0);
        QCOMPARE(vb::Val("-7.25"), -7.25);
    }

    void cstr_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("punto");
        QTest::addColumn<QString>("virgola");
        // CStr writes the shortest form with up to 15 significant digits; the optional character
        // replaces the decimal point.
        QTest::newRow("half") << 0.5 << "0.5" << "0,5";
        QTest::newRow("integer") << 25000.0 << "25000" << "25000";
        QTest::newRow("tenth") << 0.1 << "0.1" << "0,1";
        QTest::newRow("negative") << -12.75 << "-12.75" << "-12,75";
        QTest::newRow("15 digits") << 1.0 / 3.0 << "0.333333333333333" << "0,333333333333333";
    }
    void cstr()
    {
        QFETCH(double, x);
        QFETCH(QString, punto);
        QFETCH(QString, virgola);
        QCOMPARE(vb::CStr(x), punto);
        QCOMPARE(vb::CStr(x, QLatin1Char(',')), virgola);
    }

    void format_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("0.00") << 3.14159 << "0.00" << "3.14";
        // 2.675 is stored just below 2.675, yet it still formats as 2.68, so the rounding is on
        // the decimal value.
        QTest::newRow("0.00 half up") << 2.675 << "0.00" << "2.68";
        QTest::newRow("0 half away") << 2.5 << "0" << "3";
        QTest::newRow("0 negative") << -2.5 << "0" << "-3";
        QTest::newRow("0.0000") << 1.08 << "0.0000" << "1.0800";
        QTest::newRow("grouping") << 1234567.891 << "#,##0.00" << "1,234,567.89";
        QTest::newRow("0.0 small") << 0.04 << "0.0" << "0.0";
        // A negative that rounds to zero is written without a minus sign.
        QTest::newRow("negative to zero") << -0.004 << "0.00" << "0.00";
    }
    void format()
    {
        QFETCH(double, x);
        QFETCH(QString, pattern);
        QFETCH(QString, atteso);
        QCOMPARE(vb::Format(x, pattern), atteso);
    }

    // The window slides with the calendar year passed in as today's.
    void anni_data()
    {
        // The window runs from oggi - 79 to oggi + 20: in 2026, 46 gives 2046 and 47 gives 1947,
        // and in 2080, 00 gives 2100.
        QTest::addColumn<int>("oggi");
        QTest::addColumn<int>("yy");
        QTest::addColumn<int>("anno");
        QTest::newRow("2026: 00") << 2026 << 0 << 2000;
        QTest::newRow("2026: 29") << 2026 << 29 << 2029;
        QTest::newRow("2026: 30") << 2026 << 30 << 2030;
        QTest::newRow("2026: 46") << 2026 << 46 << 2046;
        QTest::newRow("2026: 47") << 2026 << 47 << 1947;
        QTest::newRow("2026: 99") << 2026 << 99 << 1999;
        QTest::newRow("2000: 20") << 2000 << 20 << 2020;
        QTest::newRow("2000: 21") << 2000 << 21 << 1921;
        QTest::newRow("2079: 99") << 2079 << 99 << 2099;
        QTest::newRow("2080: 00") << 2080 << 0 << 2100;
    }
    void anni()
    {
        QFETCH(int, oggi);
        QFETCH(int, yy);
        QFETCH(int, anno);
        QCOMPARE(dataora::AnnoDaDueCifre(yy, oggi), anno);
        // AnnoInDueCifre is true for a year inside the window and false for the same two digits a
        // century either side.
        QVERIFY(dataora::AnnoInDueCifre(anno, oggi));
        QVERIFY(!dataora::AnnoInDueCifre(anno - 100, oggi));
        QVERIFY(!dataora::AnnoInDueCifre(anno + 100, oggi));
        // A compact date is DDMMYY; for example, "010329" in 2026 reads as 1 March 2029.
        QCOMPARE(dataora::LeggiDataCompatta(QStringLiteral("0103%1").arg(yy, 2, 10, QLatin1Char('0')), oggi),
                 QDate(anno, 3, 1));
    }

    // The window's year is the clock's, or the greatest year the data told when the clock
    // is behind it; a clock set anew forgets what the data told.
    void anno_dei_dati_data()
    {
        // The current year is the greater of the clock's year and the largest year noted; noting
        // 2005 after 2026 still leaves 2026.
        QTest::addColumn<int>("orologio");
        QTest::addColumn<QList<int>>("detti");
        QTest::addColumn<int>("anno");
        QTest::newRow("nessun dato") << 2026 << QList<int>{} << 2026;
        QTest::newRow("orologio indietro") << 2005 << QList<int>{2026} << 2026;
        QTest::newRow("orologio avanti") << 2030 << QList<int>{2026} << 2030;
        QTest::newRow("un anno piu vecchio dopo") << 2005 << QList<int>{2026, 2005} << 2026;
    }
    void anno_dei_dati()
    {
        QFETCH(int, orologio);
        QFETCH(QList<int>, detti);
        QFETCH(int, anno);
        const auto fine = qScopeGuard([] { dataora::Imposta_Orologio(prova::Adesso_Prova()); });
        dataora::Imposta_Orologio(QDateTime(QDate(orologio, 6, 15), QTime(10, 0)));
        for (int a : detti)
            dataora::Annota_Anno_Dei_Dati(a);
        QCOMPARE(dataora::AnnoCorrente(), anno);
        QCOMPARE(dataora::AnnoDaDueCifre(26, dataora::AnnoCorrente()), 2026);
        // Setting the clock again, even to the same instant, clears the noted years.
        dataora::Imposta_Orologio(QDateTime(QDate(orologio, 6, 15), QTime(10, 0)));
        QCOMPARE(dataora::AnnoCorrente(), orologio);
    }

    // Years 1947-2029, all a file could hold until now that the window still covers, read as before.
    void anniGiaScritti()
    {
        // For 2026, the years 00 to 29 read as 20xx and 47 to 99 as 19xx; 30 to 46 are left out of
        // this check.
        for (int yy = 0; yy <= 99; ++yy) {
            if (yy >= 30 && yy <= 46)
                continue;
            QCOMPARE(dataora::AnnoDaDueCifre(yy, 2026), yy < 30 ? 2000 + yy : 1900 + yy);
        }
    }

    // "Now" is the instant set, running on from it: across New Year's midnight today and
    // the two-digit years' window move with it.
    void orologioImpostato()
    {
        const QDateTime sera(QDate(2026, 12, 31), QTime(23, 0));
        // The clock starts from the given instant and keeps running from it while the object
        // lives.
        prova::AdessoTemporaneo adesso(sera);
        QVERIFY(dataora::Adesso() >= sera && dataora::Adesso() < sera.addSecs(60));
        QCOMPARE(dataora::Oggi(), QDate(2026, 12, 31));
        QCOMPARE(dataora::AnnoDaDueCifre(47), 1947);
        // 100 ms before midnight, so the day turns within the 5 s that QTRY waits; the window then
        // shifts and 47 reads as 2047.
        prova::AdessoTemporaneo mezzanotte(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 900)));
        QTRY_COMPARE_WITH_TIMEOUT(dataora::Oggi(), QDate(2027, 1, 1), 5000);
        QCOMPARE(dataora::AnnoCorrente(), 2027);
        QCOMPARE(dataora::AnnoDaDueCifre(47), 2047);
        QCOMPARE(*dataora::LeggiData("03/04/47", "DD/MM/YY"), QDate(2047, 4, 3));
    }

    void date()
    {
        QCOMPARE(*dataora::LeggiData("03/04/29", "DD/MM/YY"), QDate(2029, 4, 3));
        // With the year passed in, the MM/DD/YY pattern swaps day and month, and 47 falls in 1947.
        QCOMPARE(*dataora::LeggiData("03/04/30", "MM/DD/YY", 2026), QDate(2030, 3, 4));
        QCOMPARE(*dataora::LeggiData("03/04/47", "MM/DD/YY", 2026), QDate(1947, 3, 4));
        QVERIFY(!dataora::LeggiData("31/02/24", "DD/MM/YY"));
        QVERIFY(!dataora::LeggiData("garbage", "DD/MM/YY"));
        QCOMPARE(dataora::ScriviData(QDate(2026, 12, 8), "DD/MM/YY"), QString("08/12/26"));
        QCOMPARE(dataora::ScriviData(QDate(2026, 12, 8), "MM/DD/YY"), QString("12/08/26"));
    }

    void ore()
    {
        QCOMPARE(dataora::ScriviOra(9 * 60 + 5, "h:mm"), QString("9:05"));
        // Midnight is written as 12:00 AM; the third argument adds the seconds.
        QCOMPARE(dataora::ScriviOra(0, "h:mm AM/PM"), QString("12:00 AM"));
        QCOMPARE(dataora::ScriviOra(13 * 60 + 30, "h:mm AM/PM"), QString("1:30 PM"));
        QCOMPARE(dataora::ScriviOra(13 * 60 + 30, "h:mm:ss", 7), QString("13:30:07"));
        QCOMPARE(*dataora::LeggiOra("1:30 PM"), 13 * 60 + 30);
        // 12:15 AM is 15 minutes after midnight, "20.30" is read with a point between hour and
        // minute, and hour 25 is rejected.
        QCOMPARE(*dataora::LeggiOra("12:15 AM"), 15);
        QCOMPARE(*dataora::LeggiOra("20.30"), 20 * 60 + 30);
        QVERIFY(!dataora::LeggiOra("25:00"));
    }

    void codecTuttiIByte()
    {
        QByteArray tutti;
        for (int i = 0; i < 256; ++i)
            tutti.append(char(i));
        // Each of the 256 bytes decodes to one character, 0x80 becomes the euro sign, and encoding
        // the text again gives back the same bytes.
        const QString testo = codec1252::Decodifica(tutti);
        QCOMPARE(testo.size(), 256);
        QCOMPARE(testo.at(0x80), QChar(0x20AC));
        QCOMPARE(testo.at(0xD8), QChar(0x00D8));
        bool ok = false;
        QCOMPARE(codec1252::Codifica(testo, &ok), tutti);
        QVERIFY(ok);
    }
    void codecNonCodificabile()
    {
        bool ok = true;
        // A character the code page cannot hold becomes '?' and sets ok to false, while accented
        // letters and the euro sign can be encoded.
        QCOMPARE(codec1252::Codifica(QString::fromUtf8("a\u4e2db"), &ok), QByteArray("a?b"));
        QVERIFY(!ok);
        QVERIFY(codec1252::Codificabile(QString::fromUtf8("perché €")));
    }
};

QTEST_GUILESS_MAIN(ConversioniTest)
#include "ConversioniTest.moc"
