/*
 * Checks StrumentiGrafici's drawing tools for lines, texts and distances, driven by tool buttons
 * and by mouse moves, clicks and keys on the chart slots. The tools change the StatoDisegno inside
 * a Stato built by prova::NuovoStato, call chart controls recorded by ControlliMemoria, and ask
 * the window for messages, bands, timers and saves through AmbienteFinto, which records each
 * request. init builds all four afresh for every test, with axes that make price equal 100 + y.
 * Some tests point AmbienteFinto at a real Sistema1 archive, then save, reload and check that
 * objects come back on the same bars. Others call disegno's free functions directly.
 */
#include "ArchivioProva.h"
#include "CartellaTemporanea.h"
#include "InterfacceVuote.h"
#include "SlotGraficoProva.h"
#include "StatoProva.h"
#include "archive/CreaArchivi.h"
#include "cycle/DurataTesto.h"
#include "drawing/DateOggetti.h"
#include "drawing/GraficoOggetti.h"
#include "drawing/StrumentiGrafici.h"

#include <QtTest>

// What the tools ask of the window, recorded. Salva_Linea goes to the real store
// when `archivio` is set.
class AmbienteFinto : public AmbienteStrumentiVuoto {
public:
    // When set, line and distance saves are written to the real archive through this state;
    // otherwise salvaOk decides their result.
    const Stato *archivio = nullptr;
    // The result of every save not sent to the archive; false also fills the error with "disco
    // pieno".
    bool salvaOk = true;
    // Message codes in the order the tools showed them.
    QList<int> messaggi;
    int timer = 0;
    // Degree and slot of each line save, recorded before the save is tried, so failed saves are
    // listed too.
    QList<QPair<int, int>> salvataggi;
    QList<int> parametri;
    QStringList errori;
    int puntatore = -1;
    // Number of times a rubber band was shown; bandeNascoste lists the slot of each hide.
    int bandeMostrate = 0;
    QList<int> bandeNascoste;
    // The last band shown, kept so tests can check its pen and end points.
    BandaElastica ultimaBanda;

    void Mostra_Messaggio(int tipo) override { messaggi << tipo; }
    QStringList testi;
    void Mostra_Testo_Messaggio(const QString &testo) override { testi << testo; }
    void Avvia_Timer_Disegno() override { ++timer; }
    bool Salva_Linea(int grado, int slot, QString &errore) override
    {
        salvataggi << qMakePair(grado, slot);
        if (archivio)
            return prova::Salva_Linea(*archivio, grado, slot, &errore);
        if (!salvaOk)
            errore = QStringLiteral("disco pieno");
        return salvaOk;
    }
    QList<QPair<int, int>> distanzeSalvate;
    bool Salva_Distanza(int grado, int slot, QString &errore) override
    {
        distanzeSalvate << qMakePair(grado, slot);
        if (archivio)
            return prova::Salva_Distanza(*archivio, grado, slot, &errore);
        if (!salvaOk)
            errore = QStringLiteral("disco pieno");
        return salvaOk;
    }
    // Parameter saves never reach the archive; only the degree and the code's letter are recorded.
    bool Salva_Parametro(archivio::Codice_Modifica codice, int grado, QString &errore) override
    {
        parametri << grado;
        codici << archivio::Lettera(codice);
        if (!salvaOk)
            errore = QStringLiteral("disco pieno");
        return salvaOk;
    }
    QList<QChar> codici;
    void Mostra_Errore(const QString &testo) override { errori << testo; }
    // Only the pointer number is kept; the slot argument is dropped.
    void Imposta_Puntatore(int, int numero) override { puntatore = numero; }
    void Mostra_Banda(int, const BandaElastica &banda) override
    {
        ++bandeMostrate;
        ultimaBanda = banda;
    }
    void Nascondi_Banda(int slot) override { bandeNascoste << slot; }
};

// Most clicks go to chart slot 2. The tests rely on NuovoStato starting with slot 2 current and
// showing degree 7, slot 3 showing degree 8 and slot 1 showing degree 6.
class StrumentiLineeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Stato> stato;
    std::unique_ptr<ControlliMemoria> controlli;
    std::unique_ptr<AmbienteFinto> ambiente;
    // Built from parts of stato, controlli and ambiente, which init creates before it.
    std::unique_ptr<StrumentiGrafici> strumenti;

    // Drawing tables are indexed by degree, then slot; the tests use slots 1 to 15.
    Linea &slot(int g, int s) { return stato->disegno.Linee[size_t(g)][size_t(s)]; }
    StatoDisegno &d() { return stato->disegno; }
    // Y axis 1 runs 0..28 and Y axis 2 100..128 on the test charts: price = 100 + y.
    // X axis 1 runs 0..160.
    static void impostaAssi(GraficoRegistratore &g)
    {
        g.Seleziona_Asse_X(1);
        g.Minimo_Asse(0);
        g.Massimo_Asse(160);
        g.Seleziona_Asse_Y(1);
        g.Minimo_Asse(0);
        g.Massimo_Asse(28);
        // Axis 2 carries the price scale, 100 above axis 1; axis 1 is then selected again so the
        // tools start from it.
        g.Aggiungi_Asse_Y(2);
        g.Seleziona_Asse_Y(2);
        g.Minimo_Asse(100);
        g.Massimo_Asse(128);
        g.Seleziona_Asse_Y(1);
        // Clearing the log leaves only the calls the tools make, which modoPuntatore parses.
        g.chiamate.clear();
    }
    // The pointer mode the tools set last on slot `s`'s chart; -1 when never set.
    int modoPuntatore(int s) const
    {
        const QStringList modi = controlli->grafici[size_t(s)].chiamateDi(QStringLiteral("Modo_Puntatore("));
        // Takes the text between the first '(' and the closing ')' of the last such call;
        // "Modo_Puntatore(1)" gives 1.
        return modi.isEmpty() ? -1 : modi.last().section(QLatin1Char('('), 1).chopped(1).toInt();
    }
    void clic(int grafico, double x, double y)
    {
        // The click carries no point of its own, so the move must come first to give the tools the
        // pointer's x and y.
        strumenti->Graf_Battleplan_MouseMove(grafico, x, y);
        strumenti->Graf_Battleplan_Click(grafico);
    }

private slots:
    void init()
    {
        // Every test and data row starts from fresh state, controls, environment and tools, so
        // nothing recorded leaks between them.
        stato = prova::NuovoStato();
        controlli = std::make_unique<ControlliMemoria>();
        for (GraficoRegistratore &g : controlli->grafici)
            impostaAssi(g);
        ambiente = std::make_unique<AmbienteFinto>();
        strumenti = std::make_unique<StrumentiGrafici>(stato->shell, stato->archivio, stato->mercato, stato->cicli,
                                                       stato->disegno, *controlli, *ambiente);
    }

    // Pointer numbers run 1 to 4 for the line colours, 5 for erasing a line, 6 to 9 for texts, 10
    // for erasing a text, 11 to 14 for distances and 15 for erasing a distance. The mode string
    // appends the colour of index 0 to 3 (30, 34, 32, 33) to the tool's name, and an index outside
    // 0..3 leaves pointer 0 and no mode.
    void pulsantiStrumenti_data()
    {
        QTest::addColumn<int>("pulsante");
        QTest::addColumn<int>("indice");
        QTest::addColumn<int>("puntatore");
        QTest::addColumn<QString>("modo");
        QTest::newRow("linea rossa") << 0 << 0 << 1 << "LINEA30";
        QTest::newRow("linea ciano") << 0 << 1 << 2 << "LINEA34";
        QTest::newRow("linea verde") << 0 << 2 << 3 << "LINEA32";
        QTest::newRow("linea gialla") << 0 << 3 << 4 << "LINEA33";
        QTest::newRow("linea indice 4") << 0 << 4 << 0 << "";
        QTest::newRow("cancella linea") << 1 << 0 << 5 << "CAN_L";
        QTest::newRow("testo rosso") << 2 << 0 << 6 << "TESTO30";
        QTest::newRow("testo giallo") << 2 << 3 << 9 << "TESTO33";
        QTest::newRow("testo indice -1") << 2 << -1 << 0 << "";
        QTest::newRow("cancella testo") << 3 << 0 << 10 << "CAN_T";
        QTest::newRow("distanza rossa") << 4 << 0 << 11 << "DISTA30";
        QTest::newRow("distanza verde") << 4 << 2 << 13 << "DISTA32";
        QTest::newRow("cancella distanza") << 5 << 0 << 15 << "CAN_D";
    }
    void pulsantiStrumenti()
    {
        QFETCH(int, pulsante);
        QFETCH(int, indice);
        QFETCH(int, puntatore);
        QFETCH(QString, modo);
        switch (pulsante) {
        case 0: strumenti->Cmd_Line_Click(indice); break;
        case 1: strumenti->Cmd_Cancella_Linea_Click(); break;
        case 2: strumenti->Cmd_Testo_Click(indice); break;
        case 3: strumenti->Cmd_Cancella_Testo_Click(); break;
        case 4: strumenti->Cmd_Distanza_Click(indice); break;
        default: strumenti->Cmd_Cancella_Distanza_Click(); break;
        }
        QCOMPARE(d().Numero_Puntatore, puntatore);
        QCOMPARE(d().Modo_Disegno, modo);
        // A tool switches the chart's own pointer off on the current slot; a bad index touches nothing.
        QCOMPARE(modoPuntatore(2), puntatore ? 0 : -1);
    }

    // The first click stores a point without taking a slot, and the move shows a band in the
    // line's pen. The second click fills the first free slot of degree 7, saves it and ends the
    // tool.
    void lineaConDueClic()
    {
        strumenti->Cmd_Line_Click(1);
        clic(2, 10.7, 5.0);
        QVERIFY(d().Primo_Punto_Attivo);
        QVERIFY(!slot(7, 1).in_uso);

        strumenti->Graf_Battleplan_MouseMove(2, 18.0, 7.0);
        QCOMPARE(ambiente->bandeMostrate, 1);
        QCOMPARE(ambiente->ultimaBanda.colore, stato->cicli.Colori[34]);
        QCOMPARE(ambiente->ultimaBanda.spessore, 2);
        QCOMPARE(ambiente->ultimaBanda.stile, 1);
        QCOMPARE(ambiente->ultimaBanda.x1, 10.7);
        QCOMPARE(ambiente->ultimaBanda.x2, 18.0);

        clic(2, 25.2, 9.0);
        const Linea &l = slot(7, 1);
        QVERIFY(l.in_uso && l.trovata);
        // Bars are the clicked x cut to whole numbers, 10.7 to 10 and 25.2 to 25, and prices are
        // 100 + y, so 105 and 109.
        QCOMPARE(l.barra_inizio, 10);
        QCOMPARE(l.barra_fine, 25);
        QCOMPARE(l.prezzo_inizio, 105.0);
        QCOMPARE(l.prezzo_fine, 109.0);
        QCOMPARE(l.colore, 34);
        QCOMPARE(ambiente->salvataggi, (QList<QPair<int, int>>{{7, 1}}));
        QCOMPARE(ambiente->timer, 1);
        // Ending the line hides the band on slot 2, where the first point was taken.
        QCOMPARE(ambiente->bandeNascoste, QList<int>{2});
        QCOMPARE(d().Modo_Disegno, QString());
        QCOMPARE(d().Numero_Puntatore, 0);
        QVERIFY(!d().Primo_Punto_Attivo);
        QCOMPARE(d().Punto_X[1], 0.0);
        QCOMPARE(modoPuntatore(2), 1);  // degree 7's own setting restored
    }

    // Prices are 100 + y on the test charts.
    void distanzaConDueClic_data()
    {
        QTest::addColumn<int>("grado");
        QTest::addColumn<double>("xa");
        QTest::addColumn<double>("xb");
        QTest::addColumn<double>("ya");
        QTest::addColumn<double>("yb");
        QTest::addColumn<int>("etichetta");  // 0: under 2 bars, not placed
        QTest::addColumn<double>("prezzoEtichetta");
        QTest::addColumn<QString>("durata");
        // Bars 100 and 120 put the label on the middle bar 110 at the mean price 102.5, whichever
        // end is clicked first; the daily degree 2 shows the 20 bars as "20g ".
        QTest::newRow("esempio, giornaliero") << 2 << 100.4 << 120.7 << 2.0 << 3.0 << 110 << 102.5 << "20g ";
        QTest::newRow("da destra a sinistra") << 2 << 120.7 << 100.4 << 3.0 << 2.0 << 110 << 102.5 << "20g ";
        // 100.9 and 102.1 give bars 100 and 102, two apart, with the label on 101; 100.1 and 101.9
        // give bars 100 and 101, under two, so nothing is placed.
        QTest::newRow("due barre") << 2 << 100.9 << 102.1 << 4.0 << 4.0 << 101 << 104.0 << "2g ";
        QTest::newRow("una barra") << 2 << 100.1 << 101.9 << 4.0 << 5.0 << 0 << 0.0 << "";
        // An empty durata means the expected text comes from Converti_Durata_Testo for 20 bars,
        // from 10 to 30.
        QTest::newRow("15 minuti") << 7 << 10.0 << 30.0 << 1.0 << 5.0 << 20 << 103.0 << "";
    }
    void distanzaConDueClic()
    {
        QFETCH(int, grado);
        QFETCH(double, xa);
        QFETCH(double, xb);
        QFETCH(double, ya);
        QFETCH(double, yb);
        QFETCH(int, etichetta);
        QFETCH(double, prezzoEtichetta);
        QFETCH(QString, durata);
        // Chart slot 2 is made to show the row's degree, and that degree is made current.
        stato->cicli.Conf_Grafici[2].grado = grado;
        stato->cicli.Grado_Corrente = grado;
        strumenti->Cmd_Distanza_Click(3);
        QCOMPARE(d().Modo_Disegno, QStringLiteral("DISTA33"));
        clic(2, xa, ya);
        strumenti->Graf_Battleplan_MouseMove(2, 50.0, 7.0);
        // Style 2 is the distance pen, unlike the line pen's style 1.
        QCOMPARE(ambiente->ultimaBanda.stile, 2);
        clic(2, xb, yb);
        const Distanza &di = stato->disegno.Distanze[size_t(grado)][1];
        if (etichetta == 0) {
            QVERIFY(!di.in_uso);
            QVERIFY(ambiente->distanzeSalvate.isEmpty());
            QVERIFY(d().Primo_Punto_Attivo);  // the next click is a second click again
            QCOMPARE(d().Modo_Disegno, QStringLiteral("DISTA33"));
            return;
        }
        QVERIFY(di.in_uso && di.trovata);
        QCOMPARE(di.barra_inizio, int(xa));
        QCOMPARE(di.barra_fine, int(xb));
        QCOMPARE(di.prezzo_inizio, 100.0 + ya);
        QCOMPARE(di.prezzo_fine, 100.0 + yb);
        QCOMPARE(di.barra_etichetta, etichetta);
        QCOMPARE(di.prezzo_etichetta, prezzoEtichetta);
        QCOMPARE(di.colore, 33);
        QCOMPARE(di.durata,
                 durata.isEmpty() ? ciclo::Converti_Durata_Testo(stato->cicli, stato->archivio, grado, 20) : durata);
        QCOMPARE(ambiente->distanzeSalvate, (QList<QPair<int, int>>{{grado, 1}}));
        QCOMPARE(ambiente->timer, 1);
        QVERIFY(!d().Primo_Punto_Attivo);
        QCOMPARE(d().Modo_Disegno, QString());

        // Deleted with the distance tool: a click near the segment's line.
        strumenti->Cmd_Cancella_Distanza_Click();
        clic(2, 5.0, 0.5);  // nowhere near
        QVERIFY(di.in_uso);
        QCOMPARE(d().Modo_Disegno, QStringLiteral("CAN_D"));
        // Aims at the segment's middle plus half a bar. For bars 100 to 120 and prices 102 to 103,
        // xm is 110.5 and pm is 102 + 1 × 10.5 / 20 = 102.525, clicked at y = pm − 100.
        const double xm = (di.barra_inizio + di.barra_fine) / 2.0 + 0.5;
        const double pm = di.prezzo_inizio + (di.prezzo_fine - di.prezzo_inizio) * (xm - di.barra_inizio)
                                                 / (di.barra_fine - di.barra_inizio);
        clic(2, xm, pm - 100.0);
        QVERIFY(!di.in_uso);
        // The deletion is saved as well, so there are two saves in all.
        QCOMPARE(ambiente->distanzeSalvate.size(), 2);
        QCOMPARE(d().Modo_Disegno, QString());
    }

    // All 15 distance slots of degree 7 are taken, so the click is refused with message 3 and
    // leaves no first point. Distanza's fields here are: in use, placed, start bar and price, end
    // bar and price, colour, label bar and price, duration text.
    void distanzeTabellaPiena()
    {
        for (int s = 1; s <= 15; ++s)
            stato->disegno.Distanze[7][size_t(s)] = Distanza{true, true, s, 100, s + 3, 101, 30, s + 1, 100.5, "x"};
        strumenti->Cmd_Distanza_Click(0);
        clic(2, 10, 5);
        QCOMPARE(ambiente->messaggi, QList<int>{3});
        QVERIFY(!d().Primo_Punto_Attivo);
        // A slot held by a distance waiting for its bars is no room; the waiting lines
        // of the degree are not counted.
        stato->disegno.Distanze[7][6] = Distanza{};
        stato->disegno.Distanze_In_Attesa[7][6] = {{QStringLiteral("C0"), QStringLiteral("1")}};
        stato->disegno.Linee_In_Attesa[7][2] = {{QStringLiteral("C0"), QStringLiteral("1")}};
        clic(2, 10, 5);
        // The limit text takes the tool's code and two counts: distances that may still be placed
        // (one) and those that never will (none).
        QCOMPARE(ambiente->testi, (QStringList{disegno::Testo_Limite_In_Attesa(3, {1, 0})}));
        QVERIFY(ambiente->testi[0].contains(QStringLiteral("Distanze inseribili")) &&
                ambiente->testi[0].contains(QStringLiteral("una attende")));
        stato->disegno.Distanze_In_Attesa[7][6].clear();
        // With the waiting entry gone, slot 6 is free, and the two clicks save the distance there.
        clic(2, 10, 5);
        clic(2, 30, 6);
        QCOMPARE(ambiente->distanzeSalvate, (QList<QPair<int, int>>{{7, 6}}));
    }

    // The rows probe the band's borders: x must lie strictly between 1 and 160, and y strictly
    // inside Y axis 1's span of 0 to 28.
    void bandaSoloNellAreaDelCiclo_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("disegnata");
        // Durata + Scostamento_Ciclo = 160; Y axis 1 spans 0..28.
        QTest::newRow("dentro") << 50.0 << 14.0 << true;
        QTest::newRow("x = 1") << 1.0 << 14.0 << false;
        QTest::newRow("appena oltre 1") << 1.01 << 14.0 << true;
        QTest::newRow("fine del grafico") << 160.0 << 14.0 << false;
        QTest::newRow("y sul minimo") << 50.0 << 0.0 << false;
        QTest::newRow("y sul massimo") << 50.0 << 28.0 << false;
    }
    void bandaSoloNellAreaDelCiclo()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(bool, disegnata);
        // A line's first point, then the distance tool: the band takes the distance pen.
        strumenti->Cmd_Line_Click(0);
        // The line tool's pending point survives the switch to the distance tool, and the band
        // then uses the distance pen, width 1 and style 2.
        clic(2, 20, 10);
        strumenti->Cmd_Distanza_Click(0);
        strumenti->Graf_Battleplan_MouseMove(2, x, y);
        QCOMPARE(ambiente->bandeMostrate, disegnata ? 1 : 0);
        // Punto_X[2] holds the moving point's x only when the band is drawn.
        QCOMPARE(d().Punto_X[2], disegnata ? x : 0.0);
        if (disegnata) {
            QCOMPARE(ambiente->ultimaBanda.spessore, 1);
            QCOMPARE(ambiente->ultimaBanda.stile, 2);
        }
    }

    // Every line slot of degree 7 is taken. Each click is refused with message 1 and leaves no
    // first point, so the second click is refused as a first click again; the tool stays chosen
    // while the pointer number drops to 0.
    void tabellaPiena()
    {
        for (int s = 1; s <= 15; ++s)
            slot(7, s) = Linea{true, true, s, 100, s + 1, 101, 30};
        strumenti->Cmd_Line_Click(0);
        clic(2, 10, 5);
        clic(2, 20, 6);
        QCOMPARE(ambiente->messaggi, (QList<int>{1, 1}));
        QVERIFY(ambiente->salvataggi.isEmpty());
        QVERIFY(!d().Primo_Punto_Attivo);
        QCOMPARE(d().Punto_X[1], 0.0);
        QCOMPARE(d().Modo_Disegno, QStringLiteral("LINEA30"));
        QCOMPARE(d().Numero_Puntatore, 0);

        // One slot freed: the next line goes there, whatever its number.
        slot(7, 9) = Linea{};
        clic(2, 10, 5);
        clic(2, 20, 6);
        QCOMPARE(ambiente->salvataggi, (QList<QPair<int, int>>{{7, 9}}));
        QCOMPARE(slot(7, 9).barra_fine, 20);
    }

    // Lines whose bars have left the history, lie on a holiday inside it, or lie beyond
    // the future axis, keep their slots and rows: with the others in use there is no
    // room, and the limit message says how many wait of each sort.
    void limiteConLineeFuoriPortata_data()
    {
        QTest::addColumn<QList<int>>("fuoriPortata");  // older than the history
        QTest::addColumn<QList<int>>("oltre");         // beyond the future axis
        QTest::addColumn<QList<int>>("festive");       // starting on a holiday of the history
        QList<int> tutte;
        for (int s = 1; s <= 15; ++s)
            tutte << s;
        const QList<int> nessuna;
        QTest::newRow("15 in attesa") << tutte << nessuna << nessuna;
        QTest::newRow("solo la nona in attesa") << QList<int>{9} << nessuna << nessuna;
        QTest::newRow("tutte collocate") << nessuna << nessuna << nessuna;
        QTest::newRow("15 oltre il grafico") << nessuna << tutte << nessuna;
        QTest::newRow("una di ogni sorta") << QList<int>{9} << QList<int>{3} << QList<int>{5};
        QTest::newRow("due vecchie, una oltre") << QList<int>{2, 9} << QList<int>{3} << nessuna;
        QTest::newRow("15 in un giorno festivo") << nessuna << nessuna << tutte;
        QTest::newRow("una festiva, una oltre") << nessuna << QList<int>{3} << QList<int>{4};
    }
    // Fills degree 7's 15 line rows in the Sistema1 archive with the three sorts, loads them, then
    // tries to draw a line while no slot is free.
    void limiteConLineeFuoriPortata()
    {
        QFETCH(QList<int>, fuoriPortata);
        QFETCH(QList<int>, oltre);
        QFETCH(QList<int>, festive);
        // 7 March had no session: its bars are not in the history, though the
        // future axis, which skips weekends only, once offered them.
        const QDate festivo(2024, 3, 7);
        // TogliGiorno removes the holiday's bars from the 15-minute series and must find some.
        QVERIFY(prova::TogliGiorno(stato->mercato.Storico_15M, festivo) > 0);
        CartellaTemporanea cartella;
        QVERIFY(archivio::Crea_Archivio(archivio::FileArchivio::Sistema1).ok);
        ambiente->archivio = stato.get();
        const QString tabella = QStringLiteral("Dati_Linee_S3");
        const auto valoriSlot = [&](int s) {
            // The start is row 5000 + s for a line older than the history and 10 + s otherwise, or
            // for a holiday line a time on the removed day, 10:00 plus 15 × (s mod 4) minutes. The
            // end is a future entry past the test axis, or row 1.
            const int k = fuoriPortata.contains(s) ? 5000 + s : 10 + s;
            const QDateTime inizio = festive.contains(s) ? QDateTime(festivo, QTime(10, 15 * (s % 4)), Qt::UTC)
                                                         : prova::TempoBarra(7, k);
            return prova::ValoriLinea(7, inizio,
                                      oltre.contains(s) ? prova::TempoFuturoProva(7, prova::Futuri_Prova + s)
                                                        : prova::TempoBarra(7, 1),
                                      QStringLiteral("100"), QStringLiteral("101"), QStringLiteral("33"));
        };
        {
            archivio::Connessione c(archivio::FileArchivio::Sistema1);
            for (int s = 1; s <= 15; ++s)
                QVERIFY(c.AggiornaRiga(tabella, 7 * 15 + s, valoriSlot(s)));
        }
        const archivio::EsitoCaricaOggetti esito = prova::Carica_Linee(*stato);
        QVERIFY(esito.ok);
        const QSet<int> maiPiu = QSet<int>(fuoriPortata.begin(), fuoriPortata.end()) +
                                 QSet<int>(festive.begin(), festive.end());
        // Every unplaced line is counted, but only the old and holiday ones can never return;
        // lines beyond the axis may come back when it grows.
        QCOMPARE(esito.non_collocati, (maiPiu + QSet<int>(oltre.begin(), oltre.end())).size());
        QCOMPARE(disegno::Oggetti_In_Attesa(stato->mercato, stato->disegno, 1, 7).non_torneranno, maiPiu.size());

        strumenti->Cmd_Line_Click(0);
        clic(2, 10, 5);
        clic(2, 20, 6);
        // The refused attempt leaves every stored row as it was.
        for (int s = 1; s <= 15; ++s)
            for (const auto &[colonna, valore] : valoriSlot(s))
                QCOMPARE(ValoreArchivio(archivio::FileArchivio::Sistema1, tabella, colonna, 7 * 15 + s), valore);
        QVERIFY(ambiente->salvataggi.isEmpty());
        const int attesa = int(esito.non_collocati);
        // The limit text splits the waiting lines into those that may return and those that won't.
        // With none waiting, plain message 1 appears at each click instead.
        const QString testo = disegno::Testo_Limite_In_Attesa(1, {attesa - int(maiPiu.size()), int(maiPiu.size())});
        QCOMPARE(ambiente->messaggi, (attesa == 0 ? QList<int>{1, 1} : QList<int>{}));
        QCOMPARE(ambiente->testi, (attesa == 0 ? QStringList{} : QStringList{testo, testo}));
        // The phrase about freeing a slot appears only when some line will never return.
        QCOMPARE(testo.contains(QStringLiteral("se ne liber")), !maiPiu.isEmpty());
    }

    // Hits on a line from bar 10, price 100, to bar 30, price 120. A click must lie after the
    // start bar and no further past the end than 30.3, and near the line in price; drawn right to
    // left, the window reaches back to 9.9. The last two rows move the end price to exactly 3%
    // above the start, which misses, and just under it, which hits.
    void colpita_data()
    {
        QTest::addColumn<int>("sx");
        QTest::addColumn<double>("sp");
        QTest::addColumn<int>("ex");
        QTest::addColumn<double>("ep");
        QTest::addColumn<double>("cx");
        QTest::addColumn<double>("cp");
        QTest::addColumn<bool>("colpita");
        QTest::newRow("sulla linea") << 10 << 100.0 << 30 << 120.0 << 20.0 << 110.0 << true;
        QTest::newRow("vicino alla linea") << 10 << 100.0 << 30 << 120.0 << 20.0 << 111.0 << true;
        QTest::newRow("sulla barra iniziale") << 10 << 100.0 << 30 << 120.0 << 10.0 << 100.0 << false;
        QTest::newRow("sul bordo della finestra") << 10 << 100.0 << 30 << 120.0 << 30.3 << 120.0 << true;
        QTest::newRow("oltre la finestra") << 10 << 100.0 << 30 << 120.0 << 30.4 << 120.0 << false;
        QTest::newRow("prima della finestra") << 10 << 100.0 << 30 << 120.0 << 9.8 << 100.0 << false;
        QTest::newRow("lontano in prezzo") << 10 << 100.0 << 30 << 120.0 << 20.0 << 101.0 << false;
        QTest::newRow("da destra a sinistra") << 30 << 120.0 << 10 << 100.0 << 20.0 << 110.0 << true;
        QTest::newRow("da destra, finestra allargata") << 30 << 120.0 << 10 << 100.0 << 9.9 << 100.0 << true;
        QTest::newRow("fine sul bordo del 3%") << 10 << 100.0 << 30 << 1.03 * 100.0 << 20.0 << 100.0 << false;
        QTest::newRow("fine dentro il 3%") << 10 << 100.0 << 30 << 102.9 << 20.0 << 100.0 << true;
    }
    void colpita()
    {
        QFETCH(int, sx);
        QFETCH(double, sp);
        QFETCH(int, ex);
        QFETCH(double, ep);
        QFETCH(double, cx);
        QFETCH(double, cp);
        QFETCH(bool, colpita);
        QCOMPARE(disegno::LineaColpita(Linea{true, true, sx, sp, ex, ep, 30}, cx, cp), colpita);
    }

    // Only the first hit slot of the chart's degree 7 is cleared: slot 5 lies on the same line but
    // stays, and degree 6's line is not on this chart.
    void cancellaLaPrimaColpita()
    {
        slot(7, 3) = Linea{true, true, 10, 100, 30, 120, 30};
        slot(7, 5) = Linea{true, true, 10, 100, 30, 120, 32};
        slot(6, 1) = Linea{true, true, 10, 100, 30, 120, 32};
        strumenti->Cmd_Cancella_Linea_Click();
        clic(2, 20, 10);
        QVERIFY(!slot(7, 3).in_uso);
        QVERIFY(slot(7, 5).in_uso);
        QVERIFY(slot(6, 1).in_uso);
        QCOMPARE(ambiente->salvataggi, (QList<QPair<int, int>>{{7, 3}}));
        QCOMPARE(ambiente->timer, 1);
        QCOMPARE(d().Modo_Disegno, QString());
    }

    void cancellaNelVuoto()
    {
        // Neither click hits: the first is far off, and the second is on the start bar, which the
        // hit test excludes, so the tool stays chosen.
        slot(7, 3) = Linea{true, true, 10, 100, 30, 120, 30};
        strumenti->Cmd_Cancella_Linea_Click();
        clic(2, 80, 20);
        clic(2, 10, 0);  // exactly on the start bar
        QVERIFY(slot(7, 3).in_uso);
        QVERIFY(ambiente->salvataggi.isEmpty());
        QCOMPARE(ambiente->timer, 0);
        QCOMPARE(d().Modo_Disegno, QStringLiteral("CAN_L"));
    }

    // A failed save leaves the slot free and shows one error that carries the environment's text;
    // a failed save after a deletion keeps the line in use.
    void salvataggioFallito()
    {
        ambiente->salvaOk = false;
        strumenti->Cmd_Line_Click(0);
        clic(2, 10, 5);
        clic(2, 20, 6);
        QVERIFY(!slot(7, 1).in_uso);
        QCOMPARE(ambiente->errori.size(), 1);
        QVERIFY(ambiente->errori.first().contains(QStringLiteral("disco pieno")));

        slot(7, 2) = Linea{true, true, 10, 100, 30, 120, 30};
        strumenti->Cmd_Cancella_Linea_Click();
        clic(2, 20, 10);
        QVERIFY(slot(7, 2).in_uso);
        QCOMPARE(ambiente->errori.size(), 2);
    }

    // Key codes 27 and 8 cancel the tool and its pending point; any other key leaves both.
    void tastiAnnullano_data()
    {
        QTest::addColumn<int>("tasto");
        QTest::addColumn<bool>("annulla");
        QTest::newRow("Esc") << 27 << true;
        QTest::newRow("Backspace") << 8 << true;
        QTest::newRow("A") << 65 << false;
        QTest::newRow("Invio") << 13 << false;
    }
    void tastiAnnullano()
    {
        QFETCH(int, tasto);
        QFETCH(bool, annulla);
        strumenti->Cmd_Line_Click(2);
        clic(2, 10, 5);
        strumenti->Graf_Battleplan_KeyDown(2, tasto);
        QCOMPARE(d().Modo_Disegno, annulla ? QString() : QStringLiteral("LINEA32"));
        QCOMPARE(d().Numero_Puntatore, annulla ? 0 : 3);
        QCOMPARE(d().Primo_Punto_Attivo, !annulla);
        QCOMPARE(d().Punto_X[1], annulla ? 0.0 : 10.0);
        QCOMPARE(ambiente->bandeNascoste, annulla ? QList<int>{2} : QList<int>{});
        QCOMPARE(modoPuntatore(2), annulla ? 1 : 0);
        QVERIFY(ambiente->salvataggi.isEmpty());
    }

    void clicSenzaStrumento()
    {
        // With no tool chosen, clicks neither take points nor fill slots.
        clic(2, 10, 5);
        clic(2, 20, 5);
        QVERIFY(!slot(7, 1).in_uso);
        QVERIFY(!d().Primo_Punto_Attivo);
        QVERIFY(ambiente->salvataggi.isEmpty());
    }

    // With charts locked, a move on another slot only asks the window for the tool's pointer,
    // number 1. It neither records the mouse x nor makes slot 1 current.
    void bloccoGrafici()
    {
        stato->shell.Blocco_Grafici = true;
        strumenti->Cmd_Line_Click(0);
        strumenti->Graf_Battleplan_MouseMove(1, 42, 7);
        QCOMPARE(ambiente->puntatore, 1);
        QCOMPARE(d().Mouse_X_Graf, 0.0);
        QCOMPARE(stato->cicli.Grafico_Corrente, 2);
    }

    void secondoClicSuUnAltroGrafico()
    {
        // The pending point belongs to slot 2 (degree 7): a click on slot 3 starts a new line there.
        strumenti->Cmd_Line_Click(0);
        clic(2, 10, 5);
        clic(3, 20, 6);
        QCOMPARE(stato->cicli.Grafico_Corrente, 3);
        QCOMPARE(stato->cicli.Grado_Corrente, 8);
        QVERIFY(!slot(7, 1).in_uso);
        QVERIFY(!slot(8, 1).in_uso);
        QCOMPARE(ambiente->bandeNascoste, QList<int>{2});
        QVERIFY(d().Primo_Punto_Attivo);
        QCOMPARE(d().Grafico_Primo_Punto, 3);
        clic(3, 30, 7);
        QCOMPARE(slot(8, 1).barra_inizio, 20);
        QCOMPARE(slot(8, 1).barra_fine, 30);
    }

    void altroStrumentoEPuntoInAttesa()
    {
        strumenti->Cmd_Line_Click(0);
        clic(2, 10, 5);
        strumenti->Cmd_Distanza_Click(1);  // the same kind of two-point tool keeps the point
        QVERIFY(d().Primo_Punto_Attivo);
        strumenti->Cmd_Testo_Click(0);     // any other tool drops it
        QVERIFY(!d().Primo_Punto_Attivo);
        QCOMPARE(d().Punto_X[1], 0.0);
        // Dropping the pending point also hides its band on slot 2.
        QCOMPARE(ambiente->bandeNascoste, QList<int>{2});
    }

    // Each press flips degree 7's Modo_Mouse_Grado between 0 and 1, applies it to slot 2's chart
    // and saves it with code letter L.
    void puntatoreDelGrafico()
    {
        strumenti->Cmd_Punt_Graf_Click();
        QCOMPARE(stato->cicli.Modo_Mouse_Grado[7], 0);
        QCOMPARE(modoPuntatore(2), 0);
        strumenti->Cmd_Punt_Graf_Click();
        QCOMPARE(stato->cicli.Modo_Mouse_Grado[7], 1);
        QCOMPARE(modoPuntatore(2), 1);
        QCOMPARE(ambiente->parametri, (QList<int>{7, 7}));
        QCOMPARE(ambiente->codici, (QList<QChar>{QLatin1Char('L'), QLatin1Char('L')}));
    }

    void ripristinoSuOgniGrafico()
    {
        // Tool chosen on slot 2, finished on slot 1: both get their degree's setting back.
        stato->cicli.Modo_Mouse_Grado[6] = 1;
        strumenti->Cmd_Line_Click(0);
        QCOMPARE(modoPuntatore(2), 0);
        strumenti->Graf_Battleplan_MouseMove(1, 10, 5);
        strumenti->Graf_Battleplan_KeyDown(1, 27);
        QCOMPARE(modoPuntatore(1), 1);
        QCOMPARE(modoPuntatore(2), 1);
    }

    void spostamento_data()
    {
        QTest::addColumn<int>("delta");
        QTest::newRow("nessuno") << 0;
        QTest::newRow("10 barre indietro") << 10;
        QTest::newRow("10 barre avanti") << -10;
    }
    // Moving slot 2's scroll bar to Barre_Ciclo_Prova + delta must shift every placed object of
    // degree 7 by delta bars, leaving prices and label prices alone. Objects without a position
    // and degree 6's line stay put, and nothing is saved.
    void spostamento()
    {
        QFETCH(int, delta);
        const int b = prova::Barre_Ciclo_Prova;
        slot(7, 4) = Linea{true, true, 5, 100, 20, 110, 30};
        slot(7, 6) = Linea{true, false, 0, 100, 0, 110, 30};  // in use without a position
        slot(6, 1) = Linea{true, true, 5, 100, 20, 110, 30};
        d().Testi[7][1] = Testo{true, true, 0, 100, 30, QStringLiteral("a")};
        d().Testi[7][2] = Testo{true, true, 3, 100, 30, QStringLiteral("b")};
        d().Testi[7][3] = Testo{false, false, 0, 0, 0, QStringLiteral("@")};
        d().Distanze[7][1] = Distanza{true, true, 4, 100, 14, 110, 32, 9, 105, QStringLiteral("2h 30m")};
        controlli->hsc[2].Imposta_Valore(b + delta);

        strumenti->Sposta_Disegni_AsseX();
        QCOMPARE(slot(7, 4).barra_inizio, 5 + delta);
        QCOMPARE(slot(7, 4).barra_fine, 20 + delta);
        QCOMPARE(slot(7, 4).prezzo_inizio, 100.0);
        QCOMPARE(slot(7, 6).barra_inizio, 0);
        QCOMPARE(slot(6, 1).barra_inizio, 5);
        QCOMPARE(d().Testi[7][1].barra, 0 + delta);
        QCOMPARE(d().Testi[7][2].barra, 3 + delta);
        QCOMPARE(d().Testi[7][3].barra, 0);
        QCOMPARE(d().Distanze[7][1].barra_inizio, 4 + delta);
        QCOMPARE(d().Distanze[7][1].barra_fine, 14 + delta);
        QCOMPARE(d().Distanze[7][1].barra_etichetta, 9 + delta);
        QCOMPARE(d().Distanze[7][1].prezzo_etichetta, 105.0);
        QCOMPARE(ambiente->salvataggi.size(), 0);

        // With charts locked, a further scroll shifts nothing.
        stato->shell.Blocco_Grafici = true;
        controlli->hsc[2].Imposta_Valore(b + delta + 50);
        strumenti->Sposta_Disegni_AsseX();
        QCOMPARE(slot(7, 4).barra_inizio, 5 + delta);
    }

    // Only lines and distances that are both in use and placed are drawn, one series each: lines
    // in width 2 and style 1, distances in width 1 and style 2, with colours taken from Colori.
    void lineeSulGrafico()
    {
        slot(7, 15) = Linea{true, true, 1, 101, 40, 102.5, 33};
        slot(7, 2) = Linea{true, false, 0, 100, 0, 110, 30};  // without a position: not drawn
        slot(7, 3) = Linea{false, false, 5, 100, 6, 110, 30};
        d().Distanze[7][4] = Distanza{true, true, 4, 100, 14, 110, 32, 9, 105, QStringLiteral("x")};
        GraficoRegistratore ctl;
        ContestoGrafico c{stato->shell, stato->archivio, stato->mercato, stato->cicli, ctl, 2, 7};
        disegno::Disegna_Linee_Utente(c, stato->disegno);
        const auto punti = [&](int i) {
            const std::vector<QPointF> &v = ctl.serie()[size_t(i)].punti;
            return QList<QPointF>(v.begin(), v.end());
        };
        QCOMPARE(ctl.serie().size(), size_t(2));
        QCOMPARE(ctl.serie()[0].colore, std::optional<ColoreWin>(stato->cicli.Colori[33]));
        QCOMPARE(ctl.serie()[0].spessore, 2);
        QCOMPARE(ctl.serie()[0].stile, 1);
        // The point type must be set two calls after the series is opened.
        QCOMPARE(ctl.indice(QStringLiteral("Tipo_Punto_Serie(0)")), ctl.indice(QStringLiteral("Nuova_Serie")) + 2);
        QCOMPARE(punti(0), (QList<QPointF>{{1, 101}, {40, 102.5}}));
        QCOMPARE(ctl.serie()[1].colore, std::optional<ColoreWin>(stato->cicli.Colori[32]));
        QCOMPARE(ctl.serie()[1].spessore, 1);
        QCOMPARE(ctl.serie()[1].stile, 2);
        QCOMPARE(punti(1), (QList<QPointF>{{4, 100}, {14, 110}}));
    }

    // Every kind dates a point with the bar it is drawn on (one mapping): history row
    // B + 1 - x, future entry x - B; daily degrees show no time but for a text's future point.
    void dateOggetti_data()
    {
        QTest::addColumn<int>("grado");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("riga");    // history row, 0 when on the future axis
        QTest::addColumn<int>("futuro");  // future entry, 0 when in the history
        const int b = prova::Barre_Ciclo_Prova;
        // With B = Barre_Ciclo_Prova, x = B is row 1, B + 1 the first future entry, x = 1 row B,
        // and x = −3 row B + 4; −9000 lies outside the history, so no date is valid.
        for (int grado : {7, 2}) {
            const QByteArray g = grado == 7 ? "15 minuti" : "giornaliero";
            QTest::addRow("%s, barra piu' recente", g.constData()) << grado << b << 1 << 0;
            QTest::addRow("%s, primo futuro", g.constData()) << grado << b + 1 << 0 << 1;
            QTest::addRow("%s, futuro 6", g.constData()) << grado << b + 6 << 0 << 6;
            QTest::addRow("%s, inizio ciclo", g.constData()) << grado << 1 << b << 0;
            QTest::addRow("%s, prima dell'inizio", g.constData()) << grado << -3 << b + 4 << 0;
            QTest::addRow("%s, oltre lo storico", g.constData()) << grado << -9000 << 0 << 0;
        }
    }
    void dateOggetti()
    {
        QFETCH(int, grado);
        QFETCH(int, x);
        QFETCH(int, riga);
        QFETCH(int, futuro);
        const bool giornaliero = grado <= 3;
        const QDateTime atteso = riga ? prova::TempoBarra(grado, riga)
                                      : futuro ? prova::TempoFuturoProva(grado, futuro) : QDateTime();
        d().Linee[size_t(grado)][2] = Linea{true, true, x, 100, x, 101, 30};
        d().Testi[size_t(grado)][3] = Testo{true, true, x, 100, 30, QStringLiteral("t")};
        d().Distanze[size_t(grado)][4] = Distanza{true, true, x, 100, x, 101, 30, x, 100, QStringLiteral("d")};
        const disegno::DateOggetto dl = disegno::Calcola_Date_Linea(stato->mercato, stato->cicli, d(), grado, 2);
        const disegno::DateOggetto dt = disegno::Calcola_Date_Testo(stato->mercato, stato->cicli, d(), grado, 3);
        const disegno::DateOggetto dd = disegno::Calcola_Date_Distanza(stato->mercato, stato->cicli, d(), grado, 4);
        for (const disegno::DataPunto &p : {dl.inizio, dl.fine, dt.inizio, dd.inizio, dd.fine}) {
            QCOMPARE(p.valida, atteso.isValid());
            if (!p.valida)
                continue;
            QCOMPARE(p.data, atteso.date());
            if (p.con_ora)
                QCOMPARE(p.minuti, atteso.time().hour() * 60 + atteso.time().minute());
        }
        QCOMPARE(dl.inizio.con_ora, atteso.isValid() && !giornaliero);
        QCOMPARE(dd.fine.con_ora, atteso.isValid() && !giornaliero);
        // On a daily degree only a text's future point carries a time.
        QCOMPARE(dt.inizio.con_ora, atteso.isValid() && (!giornaliero || futuro > 0));
    }

    // With the real store: what is in memory after a shift or a new bar is what a
    // reload finds, so the objects stay on their bars.
    void restaSulleSueBarre_data()
    {
        QTest::addColumn<int>("barreDopo");
        QTest::addColumn<int>("nuoveBarre");
        // A load with a one-bar future axis (the cycle start at the far end): the
        // objects on later future bars wait, and come back once the axis is longer.
        QTest::addColumn<bool>("futuroCorto");
        const int b = prova::Barre_Ciclo_Prova;
        for (bool corto : {false, true}) {
            const char *asse = corto ? ", futuro corto al caricamento" : "";
            QTest::addRow("inizio ciclo 10 barre indietro%s", asse) << b + 10 << 0 << corto;
            QTest::addRow("inizio ciclo 30 barre avanti%s", asse) << b - 30 << 0 << corto;
            QTest::addRow("nuova barra%s", asse) << b + 1 << 1 << corto;
            QTest::addRow("nuova barra a posizione bloccata%s", asse) << b << 1 << corto;
            QTest::addRow("posizione riportata a 10%s", asse) << 10 << 0 << corto;
        }
    }
    // Draws a line from the cycle-start bar into the future axis and saves it with a text and a
    // distance. It then moves the bars with a shift or a new bar, realigns, reloads everything
    // from disk and expects each object on the bar it held in memory.
    void restaSulleSueBarre()
    {
        QFETCH(int, barreDopo);
        QFETCH(int, nuoveBarre);
        QFETCH(bool, futuroCorto);
        CartellaTemporanea cartella;
        QVERIFY(archivio::Crea_Archivio(archivio::FileArchivio::Sistema1).ok);
        ambiente->archivio = stato.get();

        // A line from the cycle-start bar into the future axis.
        strumenti->Cmd_Line_Click(3);
        // x 1.4 lands on bar 1, the cycle start; B + 12.5 lands on future entry 12.
        clic(2, 1.4, 5);
        clic(2, prova::Barre_Ciclo_Prova + 12.5, 6);
        QVERIFY(ambiente->errori.isEmpty());
        QCOMPARE(slot(7, 1).barra_inizio, 1);
        // A text and a distance on the same degree, saved beside it.
        d().Testi[7][2] = Testo{true, true, 40, 104, 33, QStringLiteral("t")};
        d().Distanze[7][3] = Distanza{true, true, 30, 101, 110, 103, 32, 70, 102, QStringLiteral("2h")};
        d().Testi[7][5] = Testo{true, true, prova::Barre_Ciclo_Prova + 5, 104, 32, QStringLiteral("futuro")};
        QVERIFY(prova::Salva_Testo(*stato, 7, 2));
        QVERIFY(prova::Salva_Distanza(*stato, 7, 3));
        QVERIFY(prova::Salva_Testo(*stato, 7, 5));

        // Rows are told apart by their tag: the shift rows move the scroll bar and shift the
        // drawings.
        if (QByteArray(QTest::currentDataTag()).startsWith("inizio ciclo")) {
            controlli->hsc[2].Imposta_Valore(barreDopo);
            strumenti->Sposta_Disegni_AsseX();
        } else if (nuoveBarre > 0) {
            // The series gains a bar on top; the future axis starts one bar later.
            SerieStorico &serie = stato->mercato.Storico_15M;
            auto &barre = serie.barre();
            // The new bar goes in front as row 1 and the oldest is dropped, so the length stays
            // the same; the first future time is now a real bar, so it leaves the future axis.
            barre.insert(barre.begin(), BarraStorico{prova::Ultima_Barra.date(), 17 * 60 + 15, 1, 1});
            barre.pop_back();
            auto &futuri = stato->cicli.Tempi_Futuri[7];
            futuri.erase(futuri.begin());
        }
        stato->cicli.Barre_Ciclo[7] = barreDopo;
        std::array<int, costanti::Num_Gradi> nuove{};
        nuove[7] = nuoveBarre;
        // Riallinea_Disegni is told how many bars each degree gained; only degree 7 gains any.
        disegno::Riallinea_Disegni(stato->cicli, stato->disegno, nuove);
        const Linea inMemoria = slot(7, 1);
        const Testo testo = d().Testi[7][2];
        const Distanza distanza = d().Distanze[7][3];
        const Testo testoFuturo = d().Testi[7][5];

        // Lines are emptied so the line reload must refill slot 1 from disk; the copies taken
        // above are what it must match.
        stato->disegno.Linee = {};
        const std::vector<TempoFuturo> futuri = stato->cicli.Tempi_Futuri[7];
        if (futuroCorto)
            stato->cicli.Tempi_Futuri[7].resize(1);
        QVERIFY(prova::Carica_Linee(*stato).ok);
        QVERIFY(prova::Carica_Testi(*stato).ok);
        QVERIFY(prova::Carica_Distanze(*stato).ok);
        // With one future entry, the line, the future text and the distance all load unplaced.
        // Once the full axis is back, placing the waiting objects finds exactly those 3, and a
        // second pass finds none.
        if (futuroCorto) {
            QVERIFY(!slot(7, 1).in_uso && !d().Testi[7][5].in_uso && !d().Distanze[7][3].in_uso);
            QCOMPARE(disegno::Colloca_Oggetti_In_Attesa(stato->mercato, stato->cicli, stato->disegno, 7), 0);
            // A shift, a duration change or a scroll computes the longer axis again.
            stato->cicli.Tempi_Futuri[7] = futuri;
            QCOMPARE(disegno::Colloca_Oggetti_In_Attesa(stato->mercato, stato->cicli, stato->disegno, 7), 3);
            QCOMPARE(disegno::Colloca_Oggetti_In_Attesa(stato->mercato, stato->cicli, stato->disegno, 7), 0);
        }
        QVERIFY(d().Testi[7][5].trovata);
        QCOMPARE(d().Testi[7][5].barra, testoFuturo.barra);
        QCOMPARE(d().Testi[7][5].testo, QStringLiteral("futuro"));
        QVERIFY(d().Testi[7][2].trovata && d().Distanze[7][3].trovata);
        QCOMPARE(d().Testi[7][2].barra, testo.barra);
        QCOMPARE(d().Distanze[7][3].barra_inizio, distanza.barra_inizio);
        QCOMPARE(d().Distanze[7][3].barra_fine, distanza.barra_fine);
        QCOMPARE(d().Distanze[7][3].barra_etichetta, distanza.barra_etichetta);
        QVERIFY(slot(7, 1).trovata);
        QCOMPARE(slot(7, 1).barra_inizio, inMemoria.barra_inizio);
        QCOMPARE(slot(7, 1).barra_fine, inMemoria.barra_fine);
        // 106 is 100 plus the second click's y of 6.
        QCOMPARE(slot(7, 1).prezzo_fine, 106.0);
        QCOMPARE(slot(7, 1).colore, 33);
    }
};

QTEST_GUILESS_MAIN(StrumentiLineeTest)
#include "StrumentiLineeTest.moc"
