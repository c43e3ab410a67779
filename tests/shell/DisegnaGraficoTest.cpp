/*
 * Checks finestra::Disegna_Grafico, which draws one cycle chart slot, by reading the call log of
 * the GraficoRegistratore controls held in ControlliMemoria. Before each test, init builds a fresh
 * Stato and fills it with PreparaStatoGrafico for slot 1 and grade 8, the pair most tests draw.
 * Tests adjust cycle, drawing or market fields, call RicalcolaCiclo where the curve must follow,
 * redraw through disegna and inspect the call order, series, vertical lines, texts, axes and X
 * labels. Two helpers pick palette colours and the full-height vertical line series. One test
 * drives ciclo::Componi_Etichette_Asse_X and ModelloGrafico directly to check the label text round
 * trip.
 */
#include "Confronto.h"
#include "SlotGraficoProva.h"

#include "Stato.h"
#include "cycle/EtichetteAsseX.h"
#include "cycle/PosizioneBarra.h"
#include "platform/DataOra.h"
#include "platform/Schermo.h"
#include "shell/DisegnaGrafico.h"

#include <QtTest>
#include <memory>

// The frame of the chart drawing and the cycle sections, checked against the
// recording chart control.
class DisegnaGraficoTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Stato> stato;
    // Memory-backed controls: four chart recorders, per-slot visibility flags for the commands and
    // the vertical scrollbars hscY.
    ControlliMemoria controlli;

    // The slot is clamped only to choose which recorder to return. The drawing gets the raw slot,
    // so disegna(7, 8) returns recorder 3 while Disegna_Grafico sees 7.
    GraficoRegistratore &disegna(int slot, int grado)
    {
        GraficoRegistratore &g = controlli.grafici[size_t(std::clamp(slot, 0, 3))];
        // Clearing the log first keeps each test's checks to a single drawing, even after an
        // earlier draw in the same test.
        g.chiamate.clear();
        finestra::Disegna_Grafico(*stato, controlli, slot, grado);
        return g;
    }
    // Palette entry k of the cycle colours. Tests compare every chart colour against indices of
    // this table.
    ColoreWin colore(int k) const { return stato->cicli.Colori[size_t(k)]; }
    // Unnamed two-point series whose points both stand at one x: vertical lines.
    static std::vector<const SerieGrafico *> verticali(const GraficoRegistratore &g)
    {
        std::vector<const SerieGrafico *> r;
        for (const SerieGrafico *s : g.serieDi(QString()))
            if (s->punti.size() == 2 && s->punti[0].x() == s->punti[1].x() && s->punti[0].y() == 0
                && s->punti[1].y() == 28)
                r.push_back(s);
        return r;
    }

private slots:
    // Runs before every test function and row, so no state or call log leaks between them.
    void init()
    {
        stato = std::make_unique<Stato>();
        controlli = ControlliMemoria();
        PreparaStatoGrafico(*stato, 1, 8);
    }

    // A slot not in use is hidden with a single call and nothing else. Only slot 1's commands are
    // hidden, and slot 0's stay visible.
    void slotNonInUsoNascondeSoltanto()
    {
        stato->cicli.Conf_Grafici[1].in_uso = 0;
        GraficoRegistratore &g = disegna(1, 8);
        QCOMPARE(g.chiamate, QStringList{QStringLiteral("Visibile(0)")});
        QVERIFY(!controlli.comandiVisibili[1]);
        QVERIFY(controlli.comandiVisibili[0]);
    }

    // The frame is always hide, clear, prepare, then Y axis 2 and X axis 3 before any content, one
    // redraw, and showing the chart as the very last call.
    void ordineDelDisegno()
    {
        GraficoRegistratore &g = disegna(1, 8);
        QCOMPARE(g.chiamate.value(0), QStringLiteral("Visibile(0)"));
        QCOMPARE(g.chiamate.value(1), QStringLiteral("Svuota_Grafico()"));
        QCOMPARE(g.chiamate.value(2), QStringLiteral("Prepara_Grafico()"));
        QCOMPARE(g.chiamate.value(3), QStringLiteral("Aggiungi_Asse_Y(2)"));
        QCOMPARE(g.chiamate.value(4), QStringLiteral("Aggiungi_Asse_X(3)"));
        QCOMPARE(g.chiamate.value(g.chiamate.size() - 2), QStringLiteral("Ridisegna_Grafico()"));
        QCOMPARE(g.chiamate.last(), QStringLiteral("Visibile(1)"));
        QCOMPARE(g.conta(QStringLiteral("Ridisegna_Grafico")), 1);

        // Watermark, curve, price line, title, price range, cycle texts in this order.
        const int filigrana = g.indice(QStringLiteral("Aggiungi_Testo(Wavelore"));
        // The curve is found by its style call, with palette colour 70 written as six zero-padded
        // hex digits.
        const int curva = g.indice(QStringLiteral("Stile_Serie(0x%1,2,1)").arg(colore(70), 6, 16, QLatin1Char('0')));
        const int prezzo = g.indice(QStringLiteral("Nuova_Serie(Sottostante)"));
        const int titolo = g.indice(QStringLiteral("Titolo_Grafico"));
        const int testi = g.indice(QStringLiteral("Aggiungi_Testo( Data Inizio Ciclo"));
        QVERIFY(filigrana > 4);
        QVERIFY(curva > filigrana);
        QVERIFY(prezzo > curva);
        QVERIFY(titolo > prezzo);
        QVERIFY(testi > titolo);
        // The price line sits on X axis 2, added after the cycle lines.
        QCOMPARE(g.serieDi(QStringLiteral("Sottostante")).at(0)->asseX, 2);
        QCOMPARE(g.serieDi(QStringLiteral("Sottostante")).at(0)->asseY, 2);
    }

    // The rows show the title offset as 8 minus the grade, e.g. grade 12 gives -4, with no offset
    // written at grade 8. The timeframe changes with the grade: 0 gives Index 1d, 12 gives Future
    // 5m.
    void didascalia_data()
    {
        QTest::addColumn<int>("grado");
        QTest::addColumn<QString>("titolo");
        QTest::newRow("0") << 0 << "Dax  Kalvo +8  Index 1d";
        QTest::newRow("4") << 4 << "Dax  Kalvo +4  Future 1h";
        QTest::newRow("6") << 6 << "Dax  Kalvo +2  Future 15m";
        QTest::newRow("8 senza zero") << 8 << "Dax  Kalvo  Future 15m";
        QTest::newRow("12") << 12 << "Dax  Kalvo -4  Future 5m";
    }
    // A stale stored title must be replaced both in the state and on the chart.
    void didascalia()
    {
        QFETCH(int, grado);
        QFETCH(QString, titolo);
        PreparaStatoGrafico(*stato, 2, grado);
        stato->cicli.Titoli_Grafici[2] = QStringLiteral("vecchio");
        GraficoRegistratore &g = disegna(2, grado);
        QCOMPARE(stato->cicli.Titoli_Grafici[2], titolo);
        QCOMPARE(g.titolo().testo, titolo);
    }

    // The watermark is the first text, placed in mode 1 at 50 across and 95 up, in palette colour
    // 87.
    void filigranaInPercento()
    {
        GraficoRegistratore &g = disegna(1, 8);
        const TestoGrafico &t = g.testi().front();
        QCOMPARE(t.testo, QStringLiteral("Wavelore\u00AE\r\n") + QLatin1String(costanti::Indirizzo_Web));
        QCOMPARE(t.modo, 1);
        QCOMPARE(t.x, 50.0);
        QCOMPARE(t.y, 95.0);
        QCOMPARE(t.colore, colore(87));
    }

    // The point count is Durata plus Scostamento_Ciclo rounded half to even: 100.5 gives 100,
    // 101.5 gives 102, and 200 + 50 gives 250.
    void curvaPerEstensione_data()
    {
        QTest::addColumn<double>("durata");
        QTest::addColumn<double>("scostamento");
        QTest::addColumn<int>("punti");
        QTest::newRow("intera") << 100.0 << 0.0 << 100;
        QTest::newRow("100.5 pari in basso") << 100.5 << 0.0 << 100;
        QTest::newRow("101.5 pari in alto") << 100.0 << 1.5 << 102;
        QTest::newRow("con scostamento") << 200.0 << 50.0 << 250;
    }
    // The curve is series 1 because the watermark adds an empty series first. It starts at x 1
    // with the Battleplan value of row 1.
    void curvaPerEstensione()
    {
        QFETCH(double, durata);
        QFETCH(double, scostamento);
        QFETCH(int, punti);
        stato->cicli.Durata[8] = durata;
        stato->cicli.Scostamento_Ciclo[8] = scostamento;
        stato->cicli.Barre_Ciclo[8] = 50;
        RicalcolaCiclo(*stato, 8);
        GraficoRegistratore &g = disegna(1, 8);
        const SerieGrafico &curva = g.serie().at(1);  // after the watermark's empty series
        QCOMPARE(curva.colore.value(), colore(70));
        QCOMPARE(int(curva.punti.size()), punti);
        QCOMPARE(curva.punti.front().x(), 1.0);
        QCOMPARE(curva.punti.front().y(), stato->cicli.Battleplan[8][1]);
    }

    // Without RicalcolaCiclo the curve keeps its old length even though the extent grew.
    void curvaNonRicalcolataSiFermaAllaSuaFine()
    {
        stato->cicli.Scostamento_Ciclo[8] = 80;  // extent 280, curve still 250 long
        GraficoRegistratore &g = disegna(1, 8);
        QCOMPARE(int(g.serie().at(1).punti.size()), 250);
    }

    // With Durata 100, grid lines fall every 25 bars up to the extent, which stays below 150 when
    // the offset is 50. The line at 100, index 3, marks the cycle end and is drawn differently.
    void suddivisioni_data()
    {
        QTest::addColumn<double>("scostamento");
        QTest::addColumn<int>("griglia");
        QTest::addColumn<QList<double>>("posizioni");
        QTest::addColumn<int>("fineCiclo");  // index of the cycle-end line, -1 none
        QTest::newRow("senza estensione") << 0.0 << 1 << QList<double>{25, 50, 75} << -1;
        QTest::newRow("con estensione") << 50.0 << 1 << QList<double>{25, 50, 75, 100, 125} << 3;
        QTest::newRow("griglia spenta") << 50.0 << 0 << QList<double>{} << -1;
    }
    // Griglia_2 is set to 0 so only the Griglia_1 lines remain among the vertical series.
    void suddivisioni()
    {
        QFETCH(double, scostamento);
        QFETCH(int, griglia);
        QFETCH(QList<double>, posizioni);
        QFETCH(int, fineCiclo);
        stato->cicli.Durata[8] = 100;
        stato->cicli.Scostamento_Ciclo[8] = scostamento;
        stato->cicli.Barre_Ciclo[8] = 60;
        stato->cicli.Griglia_1[8] = griglia;
        stato->cicli.Griglia_2[8] = 0;
        RicalcolaCiclo(*stato, 8);
        const auto linee = verticali(disegna(1, 8));
        QCOMPARE(int(linee.size()), int(posizioni.size()));
        for (int i = 0; i < posizioni.size(); ++i) {
            QCOMPARE(linee[size_t(i)]->punti[0].x(), posizioni[i]);
            const bool fine = i == fineCiclo;
            // The cycle-end line uses colour 70 and style 2. Every other grid line uses colour 86
            // and style 1.
            QCOMPARE(linee[size_t(i)]->colore.value(), colore(fine ? 70 : 86));
            QCOMPARE(linee[size_t(i)]->stile, fine ? 2 : 1);
        }
    }

    // A zero duration gives no grid lines at all, rather than a division by zero.
    void suddivisioniSenzaDurata()
    {
        stato->cicli.Durata[8] = 0;
        stato->cicli.Griglia_2[8] = 0;
        QVERIFY(verticali(disegna(1, 8)).empty());
    }

    // With Griglia_1 off, every vertical line is a day separator in a fixed dashed colour. Each
    // one must sit on a bar stamped 8:15, 495 minutes. x up to Barre_Ciclo counts as history, and
    // beyond it as future bars.
    void separatoriSulPrimaBarraDiOgniGiorno()
    {
        stato->cicli.Griglia_1[8] = 0;
        const GraficoRegistratore &g = disegna(1, 8);
        const auto linee = verticali(g);
        QVERIFY(!linee.empty());
        const int barre = stato->cicli.Barre_Ciclo[8];
        int storiche = 0, future = 0;
        for (const SerieGrafico *s : linee) {
            QCOMPARE(s->colore.value(), schermo::Rgb(63, 40, 147));
            QCOMPARE(s->stile, 2);
            const int x = int(s->punti[0].x());
            QDate data;
            int minuti = -1;
            QVERIFY(posizione::TempoDaX(stato->cicli, stato->mercato, 8, x, data, minuti));
            QCOMPARE(minuti, 8 * 60 + 15);
            (x <= barre ? storiche : future) += 1;
        }
        // 150 history bars span three days, 100 future bars two more day starts.
        QCOMPARE(storiche, 2);
        QVERIFY(future >= 1);
        // Every history bar stamped 8:15 got its line.
        int attese = 0;
        // Counts the history rows at 8:15 independently, so no separator can be missing or extra.
        for (int riga = 1; riga <= barre; ++riga)
            attese += stato->mercato.Storico_15M.barra(riga).minuti == 8 * 60 + 15;
        QCOMPARE(storiche, attese);
    }

    // With grade 2 prepared and Griglia_1 off, no vertical lines are drawn at all.
    void separatoriGiornalieriSenzaFuturo()
    {
        PreparaStatoGrafico(*stato, 1, 2);
        stato->cicli.Griglia_1[2] = 0;
        QVERIFY(verticali(disegna(1, 2)).empty());
    }

    // Mode 0 draws markers of type 3, mode 1 a dashed line, and mode 2 a solid line of thickness 3
    // with point type 0.
    void seriePrezzo_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("spessore");
        QTest::addColumn<int>("stile");
        QTest::addColumn<int>("marcatore");
        QTest::addColumn<int>("tipoPunto");
        QTest::newRow("0 punti") << 0 << 1 << 1 << 3 << 3;
        QTest::newRow("1 tratteggio") << 1 << 1 << 2 << 0 << 3;
        QTest::newRow("2 spessa") << 2 << 3 << 1 << 0 << 0;
    }
    // Rows count back from the newest bar: x 1 holds row Barre_Ciclo, the oldest, and x
    // Barre_Ciclo holds row 1.
    void seriePrezzo()
    {
        QFETCH(int, modo);
        QFETCH(int, spessore);
        QFETCH(int, stile);
        QFETCH(int, marcatore);
        QFETCH(int, tipoPunto);
        stato->cicli.Modo_Linea_Storico[8] = modo;
        const GraficoRegistratore &g = disegna(1, 8);
        const SerieGrafico &s = *g.serieDi(QStringLiteral("Sottostante")).at(0);
        QCOMPARE(s.colore.value(), colore(83));
        QCOMPARE(s.spessore, spessore);
        QCOMPARE(s.stile, stile);
        QCOMPARE(s.tipoMarcatore, marcatore);
        QCOMPARE(s.tipoPunto, tipoPunto);
        const int barre = stato->cicli.Barre_Ciclo[8];
        QCOMPARE(int(s.punti.size()), barre);
        QCOMPARE(s.punti.front(), QPointF(1, stato->mercato.Storico_15M.barra(barre).chiusura));
        QCOMPARE(s.punti.back(), QPointF(barre, stato->mercato.Storico_15M.barra(1).chiusura));
    }

    // The arguments follow extent minus bars: 250 - 150 = 100 as the start, 250 as the end, 249,
    // then X axis 2.
    void etichetteDelPrezzo()
    {
        const GraficoRegistratore &g = disegna(1, 8);
        QCOMPARE(g.chiamateDi(QStringLiteral("Etichette_Asse_X")),
                 QStringList{QStringLiteral("Etichette_Asse_X(100,250,249,0,2)")});
        // Step 50, cycle 150: only the newest bar carries a label, with its time.
        const auto &voci = g.etichette().voci;
        QCOMPARE(int(voci.size()), 1);
        QCOMPARE(voci[0].x, 150.0);
        const BarraStorico &ultima = stato->mercato.Storico_15M.barra(1);
        QCOMPARE(voci[0].testo, dataora::ScriviData(ultima.data, stato->shell.Formato_Data) + QStringLiteral("\r\n")
                                    + dataora::ScriviOra(ultima.minuti, stato->shell.Formato_Ora));
    }

    // Intraday labels carry date and time. This daily grade carries only dates. 147 mod 50 = 47
    // sets the first label, and x 97 shows row 147 + 1 - 97 = 51.
    void etichetteGiornaliereSoloData()
    {
        PreparaStatoGrafico(*stato, 1, 1);
        stato->cicli.Barre_Ciclo[1] = 147;
        const GraficoRegistratore &g = disegna(1, 1);
        // Step 50, offset 47: labels at 47, 97 and the newest bar 147, dates only.
        const auto &voci = g.etichette().voci;
        QCOMPARE(int(voci.size()), 3);
        QCOMPARE(voci[0].x, 47.0);
        QCOMPARE(voci[1].x, 97.0);
        QCOMPARE(voci[2].x, 147.0);
        QCOMPARE(voci[2].testo, dataora::ScriviData(DataUltimaBarra(), stato->shell.Formato_Data));
        QCOMPARE(voci[1].testo, dataora::ScriviData(stato->mercato.Storico_1D.barra(51).data, stato->shell.Formato_Data));
    }

    // With extent 100, labels fall every 20 bars counted back from the newest, so 47 bars give 7,
    // 27 and 47, and 40 bars give only 40. Zero bars give no labels.
    void testoEtichette_data()
    {
        QTest::addColumn<double>("estensione");
        QTest::addColumn<int>("barre");
        QTest::addColumn<QList<double>>("posizioni");
        QTest::addColumn<int>("virgole");
        QTest::newRow("resto 7") << 100.0 << 47 << QList<double>{7, 27, 47} << 44;
        QTest::newRow("multiplo del passo") << 100.0 << 40 << QList<double>{40} << 39;
        QTest::newRow("ciclo sotto il passo") << 100.0 << 13 << QList<double>{13} << 12;
        QTest::newRow("resto 1") << 100.5 << 21 << QList<double>{1, 21} << 19;
        QTest::newRow("estensione sotto 5") << 4.0 << 3 << QList<double>{3} << 2;
        QTest::newRow("nessuna barra") << 100.0 << 0 << QList<double>{} << 0;
    }
    // The label at x must name row barre + 1 - x, e.g. 47 bars at x 7 name r41.
    void testoEtichette()
    {
        QFETCH(double, estensione);
        QFETCH(int, barre);
        QFETCH(QList<double>, posizioni);
        QFETCH(int, virgole);
        // Each label names its own row, so the round trip shows where it stands.
        const auto etichetta = [](int riga) { return QStringLiteral("r%1").arg(riga); };
        const QString testo = ciclo::Componi_Etichette_Asse_X(estensione, barre, etichetta);
        QCOMPARE(int(testo.count(QLatin1Char(','))), virgole);
        ModelloGrafico m;
        m.Aggiungi_Asse_X(2);
        m.Etichette_Asse_X(estensione - barre, estensione, estensione - 1, 0, 2, testo);
        QCOMPARE(int(m.etichette().voci.size()), int(posizioni.size()));
        for (int i = 0; i < posizioni.size(); ++i) {
            QCOMPARE(m.etichette().voci[size_t(i)].x, posizioni[i]);
            QCOMPARE(m.etichette().voci[size_t(i)].testo, QStringLiteral("r%1").arg(barre + 1 - int(posizioni[i])));
        }
    }

    // quota places the text as a fraction of the price range. Semicolons, pipes, quotes and
    // accented letters must pass through unchanged, while "@" or an empty text is not written.
    void testiUtente_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<double>("quota");  // 0 the bottom of the price axis, 1 its top
        QTest::addColumn<bool>("scritto");
        QTest::newRow("al minimo") << "l'oro;|\"" << 0.0 << true;
        QTest::newRow("al massimo") << "è già" << 1.0 << true;
        QTest::newRow("a meta'") << "x" << 0.5 << true;
        QTest::newRow("testo @") << "@" << 0.5 << false;
        QTest::newRow("testo vuoto") << "" << 0.5 << false;
    }
    // The first draw only supplies the price axis range. The text then drawn at lo + quota(hi -
    // lo) must land at 28 times quota on the 0..28 scale, e.g. 0.5 gives 14.
    void testiUtente()
    {
        QFETCH(QString, testo);
        QFETCH(double, quota);
        QFETCH(bool, scritto);
        const GraficoRegistratore &prima = disegna(1, 8);
        const double lo = prima.asseY(2).minimo, hi = prima.asseY(2).massimo;
        QVERIFY(hi > lo);
        stato->disegno.Testi[8][3] = Testo{true, true, 40, lo + quota * (hi - lo), 32, testo};
        stato->disegno.Testi[8][4] = Testo{false, false, 41, lo, 32, QStringLiteral("libero")};
        stato->disegno.Distanze[8][15] = Distanza{true, true, 10, lo, 30, hi, 33, 20, hi, QStringLiteral("2 gg.")};
        const GraficoRegistratore &g = disegna(1, 8);
        std::vector<TestoGrafico> utente;
        for (const TestoGrafico &t : g.testi())
            if (t.font == QLatin1String("Font=Arial|8|bold|") && (t.x == 40.0 || t.x == 20.0))
                utente.push_back(t);
        QCOMPARE(int(utente.size()), scritto ? 2 : 1);
        if (scritto) {
            QCOMPARE(utente[0].testo, testo);
            QCOMPARE(utente[0].x, 40.0);
            QCOMPARE_FUZZY(utente[0].y, 28.0 * quota);
            QCOMPARE(utente[0].colore, colore(32));
        }
        QCOMPARE(utente.back().testo, QStringLiteral("2 gg."));
        QCOMPARE(utente.back().x, 20.0);
        QCOMPARE_FUZZY(utente.back().y, 28.0);
        QCOMPARE(utente.back().colore, colore(33));
        // The labels are part of the one final redraw.
        QVERIFY(g.indice(QStringLiteral("Aggiungi_Testo(2 gg.")) < g.indice(QStringLiteral("Ridisegna_Grafico")));
    }

    // Tempi 20 times Sottocicli 6 gives the 120 subdivisions expected on X axis 1, which runs over
    // the extent from 1 to 250.
    void titoloEAssi()
    {
        stato->cicli.Tempi[8] = 20;
        stato->cicli.Sottocicli[8] = 6;
        GraficoRegistratore &g = disegna(1, 8);
        QCOMPARE(g.asseX(1).minimo, 1.0);
        QCOMPARE(g.asseX(1).massimo, 250.0);
        QCOMPARE(g.asseX(1).suddivisioni, 120);
        QCOMPARE(g.asseY(1).minimo, 0.0);
        QCOMPARE(g.asseY(1).massimo, 28.0);
        QCOMPARE(g.asseY(1).formato, QStringLiteral("0.0"));
        QCOMPARE(g.asseY(2).formato, QStringLiteral("0"));
        QCOMPARE(g.coloreSfondo().value(), colore(80));
        QCOMPARE(g.titolo().colore, colore(81));
        QCOMPARE(g.separatoreDecimale(), QLatin1Char(','));  // "UE", as the rest of the window
        QVERIFY(g.asseX(2).esiste);
        QVERIFY(g.asseX(3).esiste);
        // The decimal separator follows Formato_Locale on each draw.
        stato->shell.Formato_Locale = QStringLiteral("US");
        QCOMPARE(disegna(1, 8).separatoreDecimale(), QLatin1Char('.'));

        // Underlying 7 switches the price axis format to three decimals.
        stato->archivio.Sottostante_Corrente = 7;
        QCOMPARE(disegna(1, 8).asseY(2).formato, QStringLiteral("0.000"));
    }

    // The scrollbar runs from 100 down to 1 and sits at 60. The expected price scale is fixed,
    // from lo minus 10 to hi minus 20 hundredths of the close range.
    void scalaPrezzoDellaBarraVerticale()
    {
        stato->cicli.Posizione_Asse_Y[8] = 60;
        controlli.hscY[1].Imposta_Min(100);
        controlli.hscY[1].Imposta_Max(1);
        controlli.hscY[1].Imposta_Valore(60);
        const GraficoRegistratore &g = disegna(1, 8);
        double lo = 1e300, hi = -1e300;
        for (int r = 1; r <= 250; ++r) {
            lo = std::min(lo, stato->mercato.Storico_15M.barra(r).chiusura);
            hi = std::max(hi, stato->mercato.Storico_15M.barra(r).chiusura);
        }
        const double s2 = (hi - lo) / 100;
        QCOMPARE_FUZZY(g.asseY(2).minimo, lo - 10 * s2);
        QCOMPARE_FUZZY(g.asseY(2).massimo, hi - 20 * s2);
        QVERIFY(g.asseY(2).fissa);
    }

    // Grade 13 leaves the chart untouched.
    void gradoNonValidoLasciaIlGrafico()
    {
        GraficoRegistratore &g = disegna(1, 13);
        QVERIFY(g.chiamate.isEmpty());
        disegna(7, 8);  // a slot outside 0..3 draws nothing and does not crash
    }

    // A call the chart does not carry out is skipped: the rest of the drawing and the final redraw still run.
    void sezioneCheFallisceNonFermaIlDisegno()
    {
        // The empty override neither logs nor sets a title, so it acts as a chart refusing that
        // call.
        struct GraficoGuasto : GraficoRegistratore {
            void Titolo_Grafico(const QString &, const QString &, ColoreWin, int, int, int) noexcept override {}
        };
        struct Controlli : ControlliMemoria {
            GraficoGuasto guasto;
            // Every slot maps to the faulty recorder, so the draw of slot 1 lands on it.
            GraficoControllo *Graf_Battleplan(int) override { return &guasto; }
        } c;
        finestra::Disegna_Grafico(*stato, c, 1, 8);
        const GraficoRegistratore &g = c.guasto;
        QCOMPARE(g.chiamate.last(), QStringLiteral("Visibile(1)"));
        QCOMPARE(g.conta(QStringLiteral("Ridisegna_Grafico")), 1);
        QCOMPARE(g.conta(QStringLiteral("Aggiungi_Testo(Termine al Ciclo")), 1);
        // Only the refused call is lost: the axes set up after it are there.
        QVERIFY(g.titolo().testo.isEmpty());
        // The axes set up after the refused title keep the prepared state's values.
        QCOMPARE(g.asseX(1).suddivisioni, 4);
        QCOMPARE(g.asseY(1).massimo, 28.0);
        QVERIFY(g.asseY(2).fissa);
    }

    // An empty history of capacity 5000 and no future times must still yield a complete drawing
    // with an empty price series.
    void storicoVuotoDisegnaComunque()
    {
        stato->mercato.Storico_15M = SerieStorico(5000);
        stato->cicli.Tempi_Futuri[8].clear();
        GraficoRegistratore &g = disegna(1, 8);
        QCOMPARE(g.chiamate.last(), QStringLiteral("Visibile(1)"));
        QVERIFY(g.serieDi(QStringLiteral("Sottostante")).at(0)->punti.empty());
        // No end text without a bar to take it from; the other four are there.
        QCOMPARE(g.conta(QStringLiteral("Aggiungi_Testo(Data Fine Ciclo")), 0);
        QCOMPARE(g.conta(QStringLiteral("Aggiungi_Testo(Termine al Ciclo")), 1);
    }
};

QTEST_GUILESS_MAIN(DisegnaGraficoTest)
#include "DisegnaGraficoTest.moc"
