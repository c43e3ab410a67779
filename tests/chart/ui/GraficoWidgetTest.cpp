/*
 * Drives a real GraficoWidget through its public calls and checks the painted QImage pixel by
 * pixel, along with the layout it reports through disposizione() and the captions that
 * render_grafico::Etichette places. Each test builds its own widget, fills it with the helpers
 * prepara and linea, then paints with mostra, which rebuilds the chart before taking its picture.
 * Pixel positions come from render_grafico::InPixel, so the checks follow the layout instead of
 * fixed coordinates. The counters dipinture_complete and bordi().Quanti() show whether a repaint
 * rebuilt the whole chart or only painted over the cached one.
 */
#include "../GraficoProva.h"
#include "Confronto.h"

#include "chart/RenderGrafico.h"
#include "chart/ui/GraficoWidget.h"
#include "platform/Schermo.h"

#include <QImage>
#include <QtTest>

using namespace prova;

// The chart widget painted for real: background, series, degenerate ranges,
// labels in sight, mouse and key events in chart units, picture export.
class GraficoWidgetTest : public QObject {
    Q_OBJECT

    static QColor pixel(const QImage &img, QPointF p) { return img.pixelColor(p.toPoint()); }
    // Repaints first so that the picture taken holds every call made before it.
    static QImage mostra(GraficoWidget &w)
    {
        w.Ridisegna_Grafico();
        return w.Immagine();
    }

private slots:
    void sfondoELineaDelPrezzo()
    {
        GraficoWidget w;
        w.resize(400, 300);
        prepara(w, 100, 200);
        linea(w, 2, 0, 150, 100, 150, Verde);
        const QImage img = mostra(w);
        const auto &d = w.disposizione();
        // Twenty pixels in from the plot's top-left corner nothing is drawn, so the background
        // must show as pure black.
        QCOMPARE(pixel(img, d.piano.topLeft() + QPointF(20, 20)), QColor(Qt::black));
        // With prepara given 100 and 200, a line at 150 is halfway, so InPixel must map it to the
        // plot's vertical centre; six rows below, the pixel must be background again, so the line
        // is thinner than that.
        const QPointF centro = render_grafico::InPixel(d, 1, 2, QPointF(50, 150));
        QCOMPARE_FUZZY(centro.y(), d.piano.center().y());
        QCOMPARE(pixel(img, centro), QColor(Qt::green));
        QCOMPARE(pixel(img, centro + QPointF(0, 6)), QColor(Qt::black));
    }

    // Each row picks a Y axis, fixes its scale to minimo..massimo and says whether a line drawn at
    // minimo should show: only the flat range on axis 2 is painted, while a flat range on axis 3,
    // a reversed one (1e7 down to -1.5e7) or one with an infinite end paints nothing.
    void intervalliDegeneri_data()
    {
        QTest::addColumn<int>("asse");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("massimo");
        QTest::addColumn<bool>("visibile");
        QTest::newRow("prezzo piatto al centro") << 2 << 150.0 << 150.0 << true;
        QTest::newRow("riquadro piatto") << 3 << 0.0 << 0.0 << false;
        QTest::newRow("riquadro rovesciato") << 4 << 1e7 << -1.5e7 << false;
        QTest::newRow("non finito") << 5 << 0.0 << qInf() << false;
    }
    void intervalliDegeneri()
    {
        QFETCH(int, asse);
        QFETCH(double, minimo);
        QFETCH(double, massimo);
        QFETCH(bool, visibile);
        GraficoWidget w;
        w.resize(400, 300);
        prepara(w, 150, 150);
        // Adds five Y axes, one per pass, so that the axes the rows select (up to 5) exist.
        for (int n = 3; n <= 7; ++n)
            w.Aggiungi_Asse_Y();
        w.Seleziona_Asse_Y(asse);
        w.Scala_Fissa_Asse(1);
        w.Minimo_Asse(minimo);
        w.Massimo_Asse(massimo);
        // The red line runs along minimo, the only value a flat range has.
        linea(w, asse, 0, minimo, 100, minimo, Rosso);
        // Read-back gives what was set, whatever the painting makes of it.
        QCOMPARE(w.Massimo_Asse(), massimo);
        const QImage img = mostra(w);
        const QRectF &r = w.disposizione().piano;
        // Scans the plot's centre column, skipping its top and bottom edge rows, and counts pure
        // red pixels; a single one means the line was painted.
        int rossi = 0;
        for (int y = int(r.top()) + 1; y < int(r.bottom()); ++y)
            rossi += pixel(img, QPointF(r.center().x(), y)) == QColor(Qt::red);
        QCOMPARE(rossi > 0, visibile);
        // A flat range puts its one value in the middle of the plot, so the red line must cross
        // the exact centre.
        if (visibile)
            QCOMPARE(pixel(img, r.center()), QColor(Qt::red));
    }

    // Of the five points, the NaN x and the infinite y are dropped and counted in puntiScartati;
    // 1e300,-1e300 is finite and kept, giving 3 points, and painting a segment toward it must
    // still yield a picture.
    void puntiNonFinitiScartati()
    {
        GraficoWidget w;
        w.resize(300, 200);
        prepara(w, 0, 10);
        w.Seleziona_Asse_Y(2);
        w.Nuova_Serie(QString());
        w.Stile_Serie(Rosso, 1, 1);
        w.Aggiungi_Punto(10, 5);
        w.Aggiungi_Punto(qQNaN(), 5);
        w.Aggiungi_Punto(20, qInf());
        w.Aggiungi_Punto(1e300, -1e300);  // finite but far away: clipped by hand
        w.Aggiungi_Punto(90, 5);
        QCOMPARE(w.serie().back().puntiScartati, 2);
        QCOMPARE(int(w.serie().back().punti.size()), 3);
        const QImage img = mostra(w);
        QVERIFY(!img.isNull());
    }

    // A two-line caption at x 50, y 95 must land wholly in the upper half of the plot: more than
    // 20 strongly red pixels above the centre line and none below it.
    void testoInPercentoInAltoAlCentro()
    {
        GraficoWidget w;
        w.resize(400, 300);
        prepara(w, 0, 10);
        w.Aggiungi_Testo(QStringLiteral("WWWW\r\nWWWW"), 50, 95, 1, QStringLiteral("Font=arial|14|bold|"), Rosso, 0, 1);
        const QImage img = mostra(w);
        const QRectF &r = w.disposizione().piano;
        int sopra = 0, sotto = 0;
        // Only pixels with red above 200 and green below 60 count, so faint edges blended into the
        // black background are mostly left out.
        for (int y = int(r.top()); y < int(r.bottom()); ++y)
            for (int x = int(r.left()); x < int(r.right()); ++x)
                if (img.pixelColor(x, y).red() > 200 && img.pixelColor(x, y).green() < 60)
                    (y < r.center().y() ? sopra : sotto) += 1;
        QVERIFY(sopra > 20);
        QCOMPARE(sotto, 0);
    }

    // Edges hidden or covered by other controls: the plot and every label keep
    // clear of them; the title takes the top strip when it fits there.
    void etichetteNellaParteInVista_data()
    {
        QTest::addColumn<QMarginsF>("coperta");
        QTest::addColumn<QMarginsF>("testata");
        QTest::addColumn<bool>("titoloInTestata");
        QTest::newRow("tutto in vista") << QMarginsF() << QMarginsF() << false;
        // The header strip runs from x 135 to 51 px short of the right edge, and from y 2 down to
        // the covered top at 29, leaving 27 px of height for the title.
        QTest::newRow("bordi coperti, titolo in testata") << QMarginsF(2, 29, 55, 41) << QMarginsF(135, 2, 51, 0) << true;
        // A right margin of 300 on a 460 px widget leaves only 25 px of strip after the left 135,
        // too narrow for the title.
        QTest::newRow("testata troppo stretta") << QMarginsF(2, 29, 55, 41) << QMarginsF(135, 2, 300, 0) << false;
        // A covered top of 8 leaves a strip only 6 px tall below y 2, too low for the title.
        QTest::newRow("testata troppo bassa") << QMarginsF(2, 8, 55, 41) << QMarginsF(135, 2, 51, 0) << false;
    }
    void etichetteNellaParteInVista()
    {
        QFETCH(QMarginsF, coperta);
        QFETCH(QMarginsF, testata);
        QFETCH(bool, titoloInTestata);
        GraficoWidget w;
        w.resize(460, 300);
        prepara(w, 18000, 23500);
        w.Titolo_Grafico(QStringLiteral("Dax  Kalvo +2  Future 15m"), QStringLiteral("Font=Arial|9|bold|"), Verde, -7, 1, 1);
        w.Seleziona_Asse_Y(2);
        w.Font_Asse(QStringLiteral("Font=Arial|8|bold|"));
        w.Aggiungi_Asse_X(2);
        // The first and last fields are two-line dates and the 98 commas between them leave 97
        // empty fields, so only two X-axis captions are expected.
        w.Etichette_Asse_X(0, 100, 99, 0, 2, QStringLiteral("01/12/25\r\n10:00 PM") + QString(98, QLatin1Char(','))
                                                 + QStringLiteral("05/12/25\r\n10:00 PM"));
        w.Seleziona_Asse_X(1);
        w.Seleziona_Asse_Y(1);
        // Captions at the two ends of the X range, left-aligned at 0 and right-aligned at 100,
        // must still fall inside the visible area.
        w.Aggiungi_Testo(QStringLiteral(" Data Inizio Ciclo: 12/08/26 10:00 AM"), 0, 28, 0, QString(), Rosso, 0, 0);
        w.Aggiungi_Testo(QStringLiteral("Termine al Ciclo: -7g 1h 45m"), 100, 26.5, 2, QString(), Rosso, 0, 0);
        w.Imposta_Vista({coperta, testata});
        mostra(w);
        const auto &d = w.disposizione();
        // The visible area is the widget's rectangle less the covered margins; the layout must
        // report exactly that.
        const QRectF inVista = QRectF(w.rect()).marginsRemoved(coperta);
        QCOMPARE(d.visibile, inVista);
        QVERIFY(inVista.contains(d.piano));
        QMap<render_grafico::Etichetta::Tipo, int> quante;
        for (const render_grafico::Etichetta &e : render_grafico::Etichette(w, d)) {
            ++quante[e.tipo];
            if (e.tipo != render_grafico::Etichetta::Tipo::Titolo)
                QVERIFY2(inVista.contains(e.rettangolo), qPrintable(e.testo()));
            else if (titoloInTestata)
                QVERIFY(e.rettangolo.bottom() <= inVista.top() && e.rettangolo.left() >= testata.left()
                        && e.rettangolo.right() <= w.width() - testata.right() && e.rettangolo.top() >= testata.top());
            else
                QVERIFY(inVista.contains(e.rettangolo) && e.rettangolo.bottom() <= d.piano.top());
        }
        // One title, the two non-empty X labels, both captions, and at least three price labels
        // over 18000..23500.
        QCOMPARE(quante[render_grafico::Etichetta::Tipo::Titolo], 1);
        QCOMPARE(quante[render_grafico::Etichetta::Tipo::AsseX], 2);
        QCOMPARE(quante[render_grafico::Etichetta::Tipo::Testo], 2);
        QVERIFY(quante[render_grafico::Etichetta::Tipo::Prezzo] >= 3);
        // Nothing but the background where the controls cover the chart.
        const QImage img = w.Immagine();
        // The top and bottom image rows must be pure background in every row of data, the fully
        // visible one included.
        for (int x = 0; x < img.width(); ++x)
            for (int y : {0, img.height() - 1})
                QCOMPARE(img.pixelColor(x, y), QColor(Qt::black));
    }

    // Mouse moves are reported in axis units through MouseMove; the tolerances allow for the
    // target point being rounded to a whole pixel.
    void mouseInUnitaDegliAssi1()
    {
        GraficoWidget w;
        w.resize(400, 300);
        prepara(w, 0, 10);
        double ux = -1, uy = -1;
        int mosse = 0;
        connect(&w, &GraficoWidget::MouseMove, this, [&](double x, double y) {
            ux = x;
            uy = y;
            ++mosse;
        });
        // The widget is shown and exposed so that QTest's mouse moves reach it; Ridisegna_Subito
        // then paints so that disposizione holds the real layout.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Ridisegna_Subito();
        const auto &d = w.disposizione();
        QTest::mouseMove(&w, render_grafico::InPixel(d, 1, 1, QPointF(25, 7)).toPoint());
        QVERIFY(mosse > 0);
        QVERIFY(std::fabs(ux - 25) < 0.6);
        QVERIFY(std::fabs(uy - 7) < 0.2);
        // Left of and below the plot the values run on past the ends.
        QTest::mouseMove(&w, QPoint(1, w.height() - 1));
        QVERIFY(ux < 0);
        QVERIFY(uy < 0);
        // Pointer mode paints over the cached chart without rebuilding it.
        w.Modo_Puntatore(1);
        const int complete = w.dipinture_complete();
        QTest::mouseMove(&w, d.piano.center().toPoint());
        QTest::mouseMove(&w, d.piano.center().toPoint() + QPoint(10, 5));
        // Flushing queued events before counting lets a deferred full painting show up in the
        // count.
        QCoreApplication::processEvents();
        QCOMPARE(w.dipinture_complete(), complete);
        // The cross-hair runs through the mouse over the whole plot, and goes with the mode.
        const QPoint mouse = d.piano.center().toPoint() + QPoint(10, 5);
        // Grabs what is on screen and samples every fifth pixel along the mouse's row across the
        // plot, 2 px in from each side; lightness above 20 counts as line over the black
        // background.
        auto croce = [&] {
            const QImage schermo = w.grab().toImage();
            int chiari = 0;
            for (int x = int(d.piano.left()) + 2; x < int(d.piano.right()) - 2; x += 5)
                chiari += schermo.pixelColor(x, mouse.y()).lightness() > 20;
            return chiari;
        };
        // Allows up to 4 missed samples: a 300 px wide plot needs more than 56, i.e. at least 57
        // lit.
        QVERIFY(croce() > int(d.piano.width() / 5) - 4);
        w.Modo_Puntatore(0);
        // With the mode off, every sample in that row must be dark again.
        QCOMPARE(croce(), 0);
    }

    // Keys go to the receiver with their codes; with none they reach the parent.
    void tastiConICodiciAttesi_data()
    {
        QTest::addColumn<bool>("ricevente");
        QTest::newRow("ricevente") << true;
        QTest::newRow("senza ricevente") << false;
    }
    void tastiConICodiciAttesi()
    {
        QFETCH(bool, ricevente);
        // Counts every key press that reaches the parent; the chart widget is its child, so Qt
        // frees it along with the parent.
        struct Genitore : QWidget {
            int tasti = 0;
            void keyPressEvent(QKeyEvent *) override { ++tasti; }
        } genitore;
        auto *w = new GraficoWidget(&genitore);
        w->resize(200, 150);
        QList<int> codici;
        if (ricevente)
            connect(w, &GraficoWidget::KeyDown, this, [&](int codice, double, double) { codici << codice; });
        // Escape and Backspace must arrive as codes 27 and 8; with no slot connected, both presses
        // go on to the parent instead.
        QTest::keyClick(w, Qt::Key_Escape);
        QTest::keyClick(w, Qt::Key_Backspace);
        QCOMPARE(codici, ricevente ? (QList<int>{27, 8}) : QList<int>());
        QCOMPARE(genitore.tasti, ricevente ? 0 : 2);
    }

    // After one full painting, a new line and caption are added, and Ridisegna_Grafico must paint
    // them over the cached chart without raising the full-painting count.
    void aggiuntaDipintaSenzaRifare()
    {
        GraficoWidget w;
        w.resize(400, 300);
        prepara(w, 0, 10);
        linea(w, 2, 0, 2, 100, 2, Verde);
        const QString font = QStringLiteral("Font=Arial|9||");
        QVERIFY(w.Aggiungi_Testo(QStringLiteral("12 barre"), 50, 10, 0, font, Rosso, 0, 2));
        mostra(w);
        const int complete = w.dipinture_complete();
        linea(w, 1, 0, 21, 100, 21, Rosso);
        QVERIFY(w.Aggiungi_Testo(QStringLiteral("13 barre"), 50, 20, 0, font, Rosso, 0, 2));
        w.Ridisegna_Grafico();
        QCOMPARE(w.dipinture_complete(), complete);
        // The captions' rims, of the whole painting and of the one added, kept for the next.
        QCOMPARE(w.bordi().Quanti(), 2);
        // The cached picture now holds both, exactly as a full painting would.
        QImage cache(w.size(), QImage::Format_RGB32);
        // render draws what the widget holds in its cache, while Immagine paints the picture
        // again; both must show the added red line at 50,21 on axes 1,1.
        w.render(&cache);
        const QImage completa = w.Immagine();
        const QPointF p = render_grafico::InPixel(w.disposizione(), 1, 1, QPointF(50, 21));
        QCOMPARE(pixel(cache, p), QColor(Qt::red));
        QCOMPARE(pixel(completa, p), QColor(Qt::red));
    }

    // The rims a chart keeps after many bar updates, each a whole painting with the time since
    // the cycle began one bar on: those of the captions it shows, whatever the session's length.
    void bordiDopoMoltiAggiornamenti_data()
    {
        // tenuti is fisse plus one for the changing caption, plus one more when a caption is added
        // without rebuilding (1+1+1 = 3 in the last row); rims never pile up per bar, so 300
        // updates with one fixed caption still keep 2.
        QTest::addColumn<int>("aggiornamenti");
        QTest::addColumn<int>("fisse");    // captions the same at every update
        QTest::addColumn<bool>("aggiunta");  // the last caption painted over the last update
        QTest::addColumn<int>("tenuti");
        QTest::newRow("una pittura") << 1 << 0 << false << 1;
        QTest::newRow("40 barre, una didascalia") << 40 << 0 << false << 1;
        QTest::newRow("40 barre, tre fisse e una che cambia") << 40 << 3 << false << 4;
        QTest::newRow("300 barre, una fissa e una che cambia") << 300 << 1 << false << 2;
        QTest::newRow("40 barre, l'ultima aggiunta senza rifare") << 40 << 1 << true << 3;
    }
    void bordiDopoMoltiAggiornamenti()
    {
        QFETCH(int, aggiornamenti);
        QFETCH(int, fisse);
        QFETCH(bool, aggiunta);
        QFETCH(int, tenuti);
        GraficoWidget w;
        w.resize(400, 300);
        const QString font = QStringLiteral("Font=Arial|9||");
        // Each pass starts over with prepara and repaints in full, with the bar caption's text
        // different every time.
        for (int barra = 1; barra <= aggiornamenti; ++barra) {
            prepara(w, 0, 10);
            linea(w, 2, 0, 2, 100, 2, Verde);
            for (int f = 0; f < fisse; ++f)
                QVERIFY(w.Aggiungi_Testo(QStringLiteral("fissa %1").arg(f), 20, 10 + 5 * f, 0, font, Rosso, 0, 2));
            QVERIFY(w.Aggiungi_Testo(QStringLiteral("%1 barre").arg(barra), 70, 10, 0, font, Rosso, 0, 2));
            mostra(w);
        }
        const int complete = w.dipinture_complete();
        // The extra caption goes over the cached chart without a full painting, and its rim is
        // kept beside the others.
        if (aggiunta) {
            QVERIFY(w.Aggiungi_Testo(QStringLiteral("aggiunta"), 70, 20, 0, font, Rosso, 0, 2));
            mostra(w);
            QCOMPARE(w.dipinture_complete(), complete);
        }
        QCOMPARE(w.bordi().Quanti(), tenuti);
    }

    // The saved picture is laid out over the whole size, ignoring the covered margins set through
    // Imposta_Vista: the decoded BMP equals Immagine with an empty Vista and differs from the
    // covered picture.
    void salvaBmp()
    {
        GraficoWidget w;
        w.resize(320, 200);
        prepara(w, 0, 10);
        linea(w, 2, 0, 5, 100, 5, Verde);
        w.Imposta_Vista({QMarginsF(2, 29, 55, 41), QMarginsF()});
        w.Ridisegna_Grafico();
        const QByteArray bmp = ModelloGrafico::Bmp(w.Immagine_Da_Salvare());
        // BMP files begin with the two bytes BM.
        QVERIFY(bmp.startsWith("BM"));
        const QImage letta = QImage::fromData(bmp, "BMP");
        QCOMPARE(letta.size(), QSize(320, 200));
        // Nothing covers the file: the chart is laid out over all of it.
        QCOMPARE(letta.convertToFormat(QImage::Format_RGB32), w.Immagine(render_grafico::Vista{}));
        QVERIFY(letta.convertToFormat(QImage::Format_RGB32) != w.Immagine());
        // A control without a size has no picture to give.
        ModelloGrafico senzaMisura;
        // An empty QSize yields a null picture, and Bmp of a null picture is empty.
        senzaMisura.impostaDimensione(QSize());
        QVERIFY(senzaMisura.Immagine_Da_Salvare().isNull());
        QVERIFY(ModelloGrafico::Bmp(senzaMisura.Immagine_Da_Salvare()).isEmpty());

        // Salva_Immagine hands the picture, made now, and the name as given to its destination.
        struct : DestinazioneImmagini {
            QStringList file;
            QList<QImage> immagini;
            void Salva(const QString &f, const QImage &i) override
            {
                file << f;
                immagini << i;
            }
        } destinazione;
        // Saving fails with no destination; the model without a size fails even with one, and
        // never reaches Salva, since only one file name ends up recorded.
        QVERIFY(!w.Salva_Immagine(QStringLiteral("senza destinazione.bmp")));
        w.Destinazione_Immagini(&destinazione);
        senzaMisura.Destinazione_Immagini(&destinazione);
        QVERIFY(!senzaMisura.Salva_Immagine(QStringLiteral("senza misura.bmp")));
        QVERIFY(w.Salva_Immagine(QStringLiteral("/x/grafico.png")));
        QCOMPARE(destinazione.file, QStringList{QStringLiteral("/x/grafico.png")});
        // The destination gets the name exactly as passed and the full-size picture made at the
        // moment of saving.
        QCOMPARE(destinazione.immagini.value(0), w.Immagine(render_grafico::Vista{}));
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(GraficoWidgetTest)
#include "GraficoWidgetTest.moc"
