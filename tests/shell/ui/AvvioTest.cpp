/*
 * Tests the shell's start-up helpers, each through a QtTest data function that fills rows and a
 * test function of the same name that fetches each row. The helpers covered are
 * Imposta_Formati_Locali, which turns a QLocale into format codes in a StatoShell, and
 * Inizializza_Variabili, which resets a whole Stato. They also cover Prepara_Messaggio, which
 * builds a message's text and look from its type, and Azione_Bottone, which maps a pressed button
 * to an action. The last test drives Accoda and Estrai on a 30-slot message queue.
 */
#include "Stato.h"
#include "shell/FormatiLocali.h"
#include "shell/Messaggi.h"
#include "shell/Variabili.h"
#include "platform/Schermo.h"

#include <QtTest>

using messaggi::Azione;
using messaggi::Bottone;

// Registering both enums lets QTest columns and QFETCH carry them as row values.
Q_DECLARE_METATYPE(messaggi::Azione)
Q_DECLARE_METATYPE(messaggi::Bottone)

class AvvioTest : public QObject {
    Q_OBJECT
private slots:
    void formatiLocali_data()
    {
        // Every row expects a whole set of codes, so a locale only ever picks one of two
        // conventions.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("ora");
        QTest::addColumn<QString>("oraSecondi");
        QTest::newRow("it comma") << QLocale(QLocale::Italian, QLocale::Italy) << "UE" << "DD/MM/YY" << "h:mm" << "h:mm:ss";
        // Under UE the expected date pattern stays DD/MM/YY, whatever the German locale's own date
        // order.
        QTest::newRow("de comma, year-month-day dates") << QLocale(QLocale::German, QLocale::Germany) << "UE" << "DD/MM/YY" << "h:mm" << "h:mm:ss";
        QTest::newRow("us point") << QLocale(QLocale::English, QLocale::UnitedStates) << "US" << "MM/DD/YY"
                                  << "h:mm AM/PM" << "h:mm:ss AM/PM";
        QTest::newRow("uk point, day first") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "US" << "MM/DD/YY"
                                             << "h:mm AM/PM" << "h:mm:ss AM/PM";
        // The C locale, the Arabic one and the UK one all fall back to the US codes.
        QTest::newRow("C") << QLocale::c() << "US" << "MM/DD/YY" << "h:mm AM/PM" << "h:mm:ss AM/PM";
        QTest::newRow("other separator") << QLocale(QLocale::Arabic, QLocale::Egypt) << "US" << "MM/DD/YY"
                                         << "h:mm AM/PM" << "h:mm:ss AM/PM";
        // What a test program reads as the machine's, whatever the machine's are (run on Italian ones).
        QTest::newRow("the tests' own") << QLocale() << "US" << "MM/DD/YY" << "h:mm AM/PM" << "h:mm:ss AM/PM";
    }
    void formatiLocali()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, codice);
        QFETCH(QString, data);
        QFETCH(QString, ora);
        QFETCH(QString, oraSecondi);
        // Each row starts from a fresh StatoShell, so no code is left over from an earlier row.
        StatoShell s;
        finestra::Imposta_Formati_Locali(s, locale);
        QCOMPARE(s.Formato_Locale, codice);
        QCOMPARE(s.Formato_Data, data);
        QCOMPARE(s.Formato_Ora, ora);
        QCOMPARE(s.Formato_Ora_Secondi, oraSecondi);
    }

    // Puts values that differ from the start state into the shell, indicator and cycle parts, then
    // checks that one call clears them all.
    void variabiliRipartonoDaZero()
    {
        auto s = std::make_unique<Stato>();
        s->shell.Blocco_Grafici = false;
        s->indicatori.Ind_Attivo[12][20] = 1;
        s->indicatori.Ind_Media_C2(0, 0) = 3.5;
        // The high index (12, 5000) checks that the reset reaches the far end of the indicator
        // table, not just its first cells.
        s->indicatori.Ind_Osc_C8_C2(12, 5000) = -1.0;
        s->indicatori.Ind_Velocita_Centrata_Media(6, 1) = 2.0;
        // A resized Tempi_Futuri entry must come back empty, so the reset empties the inner
        // vectors rather than only zeroing numbers.
        s->cicli.Tempi_Futuri[4].resize(10);
        finestra::Inizializza_Variabili(*s);
        // After a reset the charts are blocked: Blocco_Grafici is set to true, not cleared.
        QVERIFY(s->shell.Blocco_Grafici);
        for (const auto &riga : s->indicatori.Ind_Attivo)
            for (int v : riga)
                QCOMPARE(v, 0);
        QCOMPARE(s->indicatori.Ind_Media_C2(0, 0), 0.0);
        QCOMPARE(s->indicatori.Ind_Osc_C8_C2(12, 5000), 0.0);
        QCOMPARE(s->indicatori.Ind_Velocita_Centrata_Media(6, 1), 0.0);
        QVERIFY(s->cicli.Tempi_Futuri[4].empty());
    }

    void testiDeiMessaggi_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("atteso");
        // Expected texts join their lines with CRLF; types 1–3 ignore the text passed in, as row
        // 1's "x" shows.
        const QString cr = QStringLiteral("\r\n");
        QTest::newRow("1") << 1 << "x" << QStringLiteral("E' stato raggiunto il limite massimo di Linee inseribili.") + cr + cr
                                                + QStringLiteral("Per inserire una nuova Linea bisogna prima cancellarne almeno una.");
        QTest::newRow("2") << 2 << "" << QStringLiteral("E' stato raggiunto il limite massimo di Testi inseribili.") + cr + cr
                                               + QStringLiteral("Per inserire un nuovo Testoa bisogna prima cancellarne almeno uno.");
        QTest::newRow("3") << 3 << "" << QStringLiteral("E' stato raggiunto il limite massimo di Distanze inseribili.") + cr + cr
                                               + QStringLiteral("Per inserire una nuova Distanza bisogna prima cancellarne almeno una.");
        QTest::newRow("4") << 4 << "" << cr + QStringLiteral("Confermi la chiusura di Wavelore ®") + cr + cr
                                               + QStringLiteral("Premere SI per chiudere, NO per annullare.");
        // Type 5 returns the given text untouched, leading and trailing spaces and markup
        // included.
        QTest::newRow("5 as given") << 5 << "  <b>Ciao</b> " << "  <b>Ciao</b> ";
        // Type 6 splits on the upper-case separator and shows the fourth field: here the fields
        // are COMM19, 1, 0 and then the shown text.
        QTest::newRow("6 fourth field") << 6 << QStringLiteral("COMM19Ø1Ø0ØSessione chiusaØ") << "Sessione chiusa";
        // Fields after the fourth are dropped: with COMM19, 1, a, b, c the result is "b".
        QTest::newRow("6 extra fields") << 6 << QStringLiteral("COMM19Ø1ØaØbØcØ") << "b";
        // Three fields give an empty text rather than a failure.
        QTest::newRow("6 too short") << 6 << QStringLiteral("COMM19Ø1Ø") << "";
        QTest::newRow("6 lower-case separator is text") << 6 << QStringLiteral("COMM19ø1ø0øtesto") << "";
        // A type with no rule of its own is shown as plain text.
        QTest::newRow("unknown type as text") << 9 << "testo" << "testo";
    }
    void testiDeiMessaggi()
    {
        QFETCH(int, tipo);
        QFETCH(QString, testo);
        QFETCH(QString, atteso);
        QCOMPARE(messaggi::Prepara_Messaggio(tipo, testo).testo, atteso);
    }

    void aspettoDeiMessaggi_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("tipoMessaggio");
        QTest::addColumn<bool>("domanda");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("siNo");
        QTest::addColumn<quint32>("colore");
        // All rows but type 4 expect this colour; type 4 is the only question.
        const quint32 oro = schermo::Rgb(255, 215, 0);
        QTest::newRow("1") << 1 << "1" << false << true << false << oro;
        QTest::newRow("3") << 3 << "3" << false << true << false << oro;
        QTest::newRow("4") << 4 << "4" << true << false << true << quint32(schermo::Rgb(0, 191, 255));
        QTest::newRow("5") << 5 << "5" << false << true << false << oro;
        // Type 6 shows Sì and No without being a question and without an OK button.
        QTest::newRow("6") << 6 << "6" << false << false << true << oro;
        // Type 0 takes type 5's look, so a message always has at least one button.
        QTest::newRow("0 never without buttons") << 0 << "5" << false << true << false << oro;
    }
    void aspettoDeiMessaggi()
    {
        QFETCH(int, tipo);
        QFETCH(QString, tipoMessaggio);
        QFETCH(bool, domanda);
        QFETCH(bool, ok);
        QFETCH(bool, siNo);
        QFETCH(quint32, colore);
        // One well-formed type 6 text serves every row, because only the look is compared here.
        const auto p = messaggi::Prepara_Messaggio(tipo, QStringLiteral("COMM19Ø1Ø0ØtØ"));
        QCOMPARE(p.Tipo_Messaggio, tipoMessaggio);
        QCOMPARE(p.domanda, domanda);
        QCOMPARE(p.ok, ok);
        QCOMPARE(p.si, siNo);
        QCOMPARE(p.no, siNo);
        QCOMPARE(quint32(p.colore), colore);
    }

    void bottoni_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<Bottone>("bottone");
        QTest::addColumn<Azione>("azione");
        // OK closes the box for every type that shows it.
        for (int t : {1, 2, 3, 5})
            QTest::addRow("OK on %d", t) << t << Bottone::Ok << Azione::Chiudi;
        // Types 4 and 6 show no OK button, so OK does nothing there.
        QTest::newRow("OK on 4") << 4 << Bottone::Ok << Azione::Nessuna;
        QTest::newRow("OK on 6") << 6 << Bottone::Ok << Azione::Nessuna;
        QTest::newRow("SI on 4 ends") << 4 << Bottone::Si << Azione::Chiudi_Programma;
        QTest::newRow("NO on 4 cancels") << 4 << Bottone::No << Azione::Chiudi;
        QTest::newRow("SI on 6 ends") << 6 << Bottone::Si << Azione::Chiudi_Programma;
        // On type 6 either answer ends the program.
        QTest::newRow("NO on 6 ends") << 6 << Bottone::No << Azione::Chiudi_Programma;
        // A button the type does not show maps to Nessuna.
        QTest::newRow("SI on 1") << 1 << Bottone::Si << Azione::Nessuna;
        QTest::newRow("NO on 5") << 5 << Bottone::No << Azione::Nessuna;
    }
    void bottoni()
    {
        QFETCH(int, tipo);
        QFETCH(Bottone, bottone);
        QFETCH(Azione, azione);
        QCOMPARE(messaggi::Azione_Bottone(tipo, bottone), azione);
    }

    // The queue hands out texts by slot number, not by arrival order: Accoda fills the lowest free
    // slot, and Estrai takes the lowest filled one.
    void codaTrentaInOrdine()
    {
        QStringList coda;
        for (int i = 1; i <= 30; ++i)
            QVERIFY(messaggi::Accoda(coda, QStringLiteral("t%1").arg(i)));
        // A 31st text is refused and the size stays 30.
        QVERIFY(!messaggi::Accoda(coda, QStringLiteral("t31")));
        QCOMPARE(coda.size(), 30);
        QCOMPARE(*messaggi::Estrai(coda), QStringLiteral("t1"));
        // The freed slot 1 takes the new text, which comes out before slot 2.
        QVERIFY(messaggi::Accoda(coda, QStringLiteral("nuovo")));
        QVERIFY(!messaggi::Accoda(coda, QStringLiteral("perso")));
        QCOMPARE(*messaggi::Estrai(coda), QStringLiteral("nuovo"));
        QCOMPARE(*messaggi::Estrai(coda), QStringLiteral("t2"));
        QCOMPARE(*messaggi::Estrai(coda), QStringLiteral("t3"));
        // Two free slots below the taken ones: the lower is filled first.
        QVERIFY(messaggi::Accoda(coda, QStringLiteral("a")));
        QVERIFY(messaggi::Accoda(coda, QStringLiteral("b")));
        QCOMPARE(*messaggi::Estrai(coda), QStringLiteral("a"));
        QCOMPARE(*messaggi::Estrai(coda), QStringLiteral("b"));
        for (int i = 4; i <= 30; ++i)
            QCOMPARE(*messaggi::Estrai(coda), QStringLiteral("t%1").arg(i));
        // An empty queue gives an empty result rather than a text.
        QVERIFY(!messaggi::Estrai(coda));
        QVERIFY(coda.isEmpty());
    }
};

// Runs the tests without a GUI application, since none of them opens a window.
QTEST_GUILESS_MAIN(AvvioTest)
#include "AvvioTest.moc"
