/*
 * Paints chart models onto off-screen images and checks the pixels, or checks the layout the chart
 * computes before painting. Each test fills a ModelloGrafico through prepara and the model's own
 * calls, then lets render_grafico::Calcola or Disegna fill a Disposizione. Its piano rectangle and
 * InPixel turn chart units into logical pixels, and the tests multiply those by the device pixel
 * ratio to reach image pixels. Font text parsing, the BordiTesti cache of caption rims, caption
 * placement on one line and the price labels are checked apart from painting.
 */
#include "GraficoProva.h"

#include "chart/BordiTesti.h"
#include "chart/GeometriaSerie.h"
#include "chart/ModelloGrafico.h"
#include "chart/RenderGrafico.h"
#include "chart/RiduzioneColonne.h"
#include "chart/TracciaSerie.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QtTest>
#include <algorithm>
#include <cmath>

using namespace prova;

// The chart painted onto an image without a window: dense and vertical lines,
// the two ways a line reaches the pixels, fonts named as the drawing names them.
class RenderGraficoTest : public QObject {
    Q_OBJECT

private slots:
    // Far more points than columns: written column by column, every point's
    // pixel is still set and nothing strays from the line.
    void serieDensaSenzaBuchi_data()
    {
        // rapporto is the device pixel ratio, so the 300x200 logical image holds 600x400 real
        // pixels at 2x; spessore is the pen width given to Stile_Serie.
        QTest::addColumn<qreal>("rapporto");
        QTest::addColumn<int>("spessore");
        QTest::newRow("1x sottile") << qreal(1) << 1;
        QTest::newRow("1x spessa") << qreal(1) << 3;
        QTest::newRow("2x sottile") << qreal(2) << 1;
    }

    // 3001 points, at x = i/30 from 0 to 100, go into a plot only about 300 pixels wide, so many
    // points share each column. Every seventh point is looked up in the image afterwards.
    void serieDensaSenzaBuchi()
    {
        QFETCH(qreal, rapporto);
        QFETCH(int, spessore);
        ModelloGrafico m;
        prepara(m, -1.2, 1.2);
        m.Seleziona_Asse_Y(2);
        m.Nuova_Serie(QString());
        m.Stile_Serie(Rosso, spessore, 1);
        for (int i = 0; i <= 3000; ++i)
            m.Aggiungi_Punto(i / 30.0, std::sin(i / 90.0));
        // The image is sized in real pixels and told its ratio, so the painter keeps drawing in
        // the same 300x200 logical coordinates at either ratio.
        QImage img(QSize(300, 200) * rapporto, QImage::Format_RGB32);
        img.setDevicePixelRatio(rapporto);
        render_grafico::Disposizione d;
        {
            QPainter p(&img);
            render_grafico::Disegna(m, p, QRectF(0, 0, 300, 200), &d);
        }
        // d.piano is in logical units; scaling both corners and taking the aligned rectangle gives
        // the real pixels it covers, e.g. a corner at (40.5, 10) becomes pixel (81, 20) at 2x.
        const QRect piano = QRectF(d.piano.topLeft() * rapporto, d.piano.bottomRight() * rapporto).toAlignedRect();
        for (int i = 0; i <= 3000; i += 7) {
            // InPixel gives the point's logical position on axis 2; scaling and flooring give the
            // real pixel that contains it.
            const QPointF q = render_grafico::InPixel(d, 1, 2, QPointF(i / 30.0, std::sin(i / 90.0))) * rapporto;
            const QPoint px(int(std::floor(q.x())), int(std::floor(q.y())));
            // Points within one pixel of the plot's edge are skipped, so the 3x3 look-around below
            // stays inside the plot.
            if (!piano.adjusted(1, 1, -1, -1).contains(px))
                continue;
            // A point counts as drawn if any of the nine pixels around it is pure red, which
            // absorbs the painter's rounding.
            bool vicino = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    vicino = vicino || img.pixelColor(px + QPoint(dx, dy)) == QColor(Qt::red);
            QVERIFY2(vicino, qPrintable(QStringLiteral("point %1").arg(i)));
        }
        // Every column of the plot holds the line, and only near the curve.
        for (int x = piano.left() + 1; x < piano.right() - 1; ++x) {
            // The curve's extent over the column, from its two edges.
            auto riga = [&](double colonna) {
                // Turns a real column back into the curve's value: the column's share of the plot
                // width times 100 is x, and point i = 30x has value sin(i/90) = sin(x*30/90).
                const double valore =
                    std::sin((colonna / rapporto - d.piano.left()) / d.piano.width() * 100.0 * 30.0 / 90.0);
                // Only the y of the mapping is used, so x is left at 0.
                return render_grafico::InPixel(d, 1, 2, QPointF(0, valore)).y() * rapporto;
            };
            // A thick line also covers the curve of the columns beside it.
            const double largo = spessore * rapporto > 1 ? spessore * rapporto : 0;
            // alto and basso start beyond any pixel, so the first sample sets both. With spessore
            // 3 at 1x, largo is 3 and the curve is sampled from x-3 to x+4 in quarter columns; a
            // thin pen at 1x samples only x to x+1.
            double alto = 1e9, basso = -1e9;
            for (double c = x - largo; c <= x + 1 + largo; c += 0.25) {
                alto = std::min(alto, riga(c));
                basso = std::max(basso, riga(c));
            }
            int rossi = 0;
            for (int y = piano.top(); y <= piano.bottom(); ++y)
                if (img.pixelColor(x, y) == QColor(Qt::red)) {
                    ++rossi;
                    // Every red pixel must lie within the curve's extent, widened by two pixels
                    // plus the pen width on each side.
                    QVERIFY2(y >= alto - 2 - spessore * rapporto && y <= basso + 2 + spessore * rapporto,
                             qPrintable(QStringLiteral("column %1 row %2 expected %3..%4)").arg(x).arg(y).arg(alto).arg(basso)));
                }
            // A column with no red at all would be a gap in the dense line.
            QVERIFY2(rossi > 0, qPrintable(QStringLiteral("column %1 empty").arg(x)));
        }
    }

    // Style values go straight to Stile_Serie; the check below expects 1 to leave no row empty and
    // 2 to leave some rows empty.
    void lineeVerticali_data()
    {
        QTest::addColumn<int>("stile");
        QTest::addColumn<qreal>("rapporto");
        QTest::newRow("continua") << 1 << qreal(1);
        QTest::newRow("tratteggiata") << 2 << qreal(1);
        QTest::newRow("tratteggiata 2x") << 2 << qreal(2);
    }

    void lineeVerticali()
    {
        QFETCH(int, stile);
        QFETCH(qreal, rapporto);
        ModelloGrafico m;
        prepara(m, 0, 10);
        m.Seleziona_Asse_Y(1);
        m.Nuova_Serie(QString());
        m.Stile_Serie(Rosso, 1, stile);
        // Two points at the same x make a vertical line, which the test expects to span the plot's
        // whole height.
        m.Aggiungi_Punto(40, 0);
        m.Aggiungi_Punto(40, 28);
        QImage img(QSize(300, 200) * rapporto, QImage::Format_RGB32);
        img.setDevicePixelRatio(rapporto);
        render_grafico::Disposizione d;
        {
            QPainter p(&img);
            render_grafico::Disegna(m, p, QRectF(0, 0, 300, 200), &d);
        }
        // The line's real column, from the logical x that InPixel gives for x = 40.
        const int x = int(std::floor(render_grafico::InPixel(d, 1, 1, QPointF(40, 0)).x() * rapporto));
        int rossi = 0, righe = 0;
        // Rows two pixels in from each edge of the plot are counted, righe counting every row
        // looked at and rossi the red ones.
        for (int y = int(d.piano.top() * rapporto) + 2; y < int(d.piano.bottom() * rapporto) - 2; ++y, ++righe)
            rossi += img.pixelColor(x, y) == QColor(Qt::red);
        if (stile == 1)
            QCOMPARE(rossi, righe);
        else
            QVERIFY(rossi > righe / 2 && rossi < righe * 5 / 6);
        // Nothing beside the line.
        QVERIFY(img.pixelColor(x + int(3 * rapporto), int(d.piano.center().y() * rapporto)) != QColor(Qt::red));
    }

    // Text is read as "Font=family|points|weight|". The rows expect 8 points when the size is
    // missing or not a number, bold wherever "bold" is the weight or the whole text, and Arial in
    // any case mapped to the family named here.
    void font_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<double>("punti");
        QTest::addColumn<bool>("grassetto");
        // Arial is the program's own face, with its metrics.
        QTest::newRow("completo") << "Font=Arial|9|bold|" << "liberation sans" << 9.0 << true;
        QTest::newRow("minuscolo") << "Font=arial|14|bold|" << "liberation sans" << 14.0 << true;
        QTest::newRow("senza peso") << "Font=Arial|8||" << "liberation sans" << 8.0 << false;
        QTest::newRow("solo peso") << "bold" << "liberation sans" << 8.0 << true;
        QTest::newRow("vuoto") << "" << "liberation sans" << 8.0 << false;
        QTest::newRow("dimensione assurda") << "Font=Arial|x|bold|" << "liberation sans" << 8.0 << true;
        QTest::newRow("altra famiglia") << "Font=Verdana|10||" << "verdana" << 10.0 << false;
    }

    void font()
    {
        QFETCH(QString, testo);
        QFETCH(QString, famiglia);
        QFETCH(double, punti);
        QFETCH(bool, grassetto);
        // The family is compared in lower case, since the text may write it either way.
        const QFont f = render_grafico::FontDaTesto(testo);
        QCOMPARE(f.family().toLower(), famiglia);
        QCOMPARE(f.pointSizeF(), punti);
        QCOMPARE(f.bold(), grassetto);
    }

    // The captions' rims kept by the chart that paints: at most 32, a new one taking the
    // place of the one used longest ago. An item is a text, with "#nero" painted on black
    // rather than white, "#grassetto" in bold, "#2x" on a device of pixel ratio 2.
    void bordiTenuti_data()
    {
        // Each item names a caption; a "#" suffix changes its background, weight or scale, as the
        // comment above says.
        QTest::addColumn<QStringList>("usati");   // in the order painted
        QTest::addColumn<QStringList>("tenuti");  // every one kept afterwards
        QTest::addColumn<QStringList>("andati");
        // testi(da, a) lists t<da> up to t<a-1>, e.g. testi(0, 3) gives t0, t1, t2.
        const auto testi = [](int da, int a) {
            QStringList l;
            for (int i = da; i < a; ++i)
                l << QStringLiteral("t%1").arg(i);
            return l;
        };
        // indietro runs from t31 down to t0.
        QStringList indietro = testi(0, 32);
        std::reverse(indietro.begin(), indietro.end());
        QTest::newRow("32 tutti tenuti") << testi(0, 32) << testi(0, 32) << QStringList();
        QTest::newRow("il 33esimo toglie il primo") << testi(0, 33) << testi(1, 33) << QStringList{"t0"};
        // t0 is painted again after t0..t31 fill the cache, so t1 becomes the oldest and t32
        // pushes it out.
        QTest::newRow("il primo ripreso resta, va il secondo")
            << testi(0, 32) + QStringList{"t0", "t32"} << QStringList{"t0"} + testi(2, 33) << QStringList{"t1"};
        // Forty captions into 32 places push out the first eight painted, t0..t7.
        QTest::newRow("40: vanno gli 8 usati per primi") << testi(0, 40) << testi(8, 40) << testi(0, 8);
        // After t0..t31 and then t31 back down to t0, t31 is the oldest use and t30 the next, so
        // t32 and t33 push those two out.
        QTest::newRow("ripresi all'indietro: vanno gli ultimi")
            << testi(0, 32) + indietro + testi(32, 34) << testi(0, 30) + testi(32, 34) << QStringList{"t31", "t30"};
        // "b" is never painted, so it must not be found either.
        QTest::newRow("un altro sfondo, un altro bordo") << QStringList{"a", "a#nero"} << QStringList{"a", "a#nero"}
                                                          << QStringList{"b"};
        QTest::newRow("un altro carattere, un altro bordo")
            << QStringList{"a", "a#grassetto"} << QStringList{"a", "a#grassetto"} << QStringList();
        QTest::newRow("un'altra scala, un altro bordo") << QStringList{"a", "a#2x"} << QStringList{"a", "a#2x"}
                                                         << QStringList();
    }

    void bordiTenuti()
    {
        QFETCH(QStringList, usati);
        QFETCH(QStringList, tenuti);
        QFETCH(QStringList, andati);
        struct Voce {
            QFont font;
            QString testo;
            QColor sfondo;
            qreal scala;
        };
        // The part before "#" is the text and the part after picks the mode; every item starts
        // from Arial 9 and changes only what its mode says.
        const auto voce = [](const QString &v) {
            const QString modo = v.section(QLatin1Char('#'), 1);
            QFont f = render_grafico::FontDaTesto(QStringLiteral("Font=Arial|9||"));
            f.setBold(modo == QLatin1String("grassetto"));
            return Voce{f, v.section(QLatin1Char('#'), 0, 0),
                        modo == QLatin1String("nero") ? QColor(Qt::black) : QColor(Qt::white),
                        modo == QLatin1String("2x") ? 2.0 : 1.0};
        };
        BordiTesti bordi;
        for (const QString &u : usati) {
            const Voce v = voce(u);
            // Disegna takes no scale argument, so the ratio set on this image is all that tells
            // the "#2x" item from the plain one.
            QImage img(QSize(120, 30) * v.scala, QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(v.scala);
            // Each item gets its own image and painter, ended at the close of the loop.
            QPainter p(&img);
            bordi.Disegna(p, v.font, v.testo, v.sfondo, QPointF(10, 20));
        }
        for (const QString &t : tenuti) {
            const Voce v = voce(t);
            QVERIFY2(bordi.Tenuto(v.font, v.testo, v.sfondo, v.scala), qPrintable(t));
        }
        for (const QString &a : andati) {
            const Voce v = voce(a);
            QVERIFY2(!bordi.Tenuto(v.font, v.testo, v.sfondo, v.scala), qPrintable(a));
        }
        // The count must match the kept list exactly, so nothing outside it is held.
        QCOMPARE(bordi.Quanti(), tenuti.size());
    }

    // A line written straight into the image and the same line painted by the
    // painter light the same columns of the plot.
    // Two captions on one line: a blank apart at least, or the second drops below the first
    // rather than reading as one with it (the cycle's start and end on a narrow chart).
    void testiDistintiSullaRiga_data()
    {
        // blank is measured in widths of a space in the caption font; negative values mean the
        // captions overlap.
        QTest::addColumn<double>("blank");  // blanks between them, as their anchors put them
        QTest::addColumn<bool>("sotto");
        QTest::newRow("sovrapposti") << -3.0 << true;
        QTest::newRow("si toccano") << 0.0 << true;
        QTest::newRow("quasi un blank") << 0.95 << true;
        QTest::newRow("un blank") << 1.05 << false;
        QTest::newRow("lontani") << 10.0 << false;
    }
    void testiDistintiSullaRiga()
    {
        QFETCH(double, blank);
        QFETCH(bool, sotto);
        ModelloGrafico m;
        prepara(m, 100, 200);
        const QString font = QStringLiteral("Font=Arial|8|bold|");
        const QFontMetricsF fm(render_grafico::FontDaTesto(font));
        const QString inizio = QStringLiteral(" Data Inizio Ciclo: 12/11/26 7:45 PM");
        const QString fine = QStringLiteral("Data Fine Ciclo: 01/26/27 7:30 PM");
        const QRectF area(0, 0, 640, 300);
        // The layout is computed before any caption is added, only to convert between pixels and
        // chart units.
        const render_grafico::Disposizione d = render_grafico::Calcola(m, area);
        // destra is where the end caption's right edge must fall: the start caption's anchor, plus
        // its width, plus blank spaces, plus the end caption's width. At 1.05 the gap is just over
        // one space.
        const double destra = render_grafico::InPixel(d, 1, 1, QPointF(1, 28)).x() + fm.horizontalAdvance(inizio) +
                              blank * fm.horizontalAdvance(QLatin1Char(' ')) + fm.horizontalAdvance(fine);
        // The start caption is given 0 where the end caption is given 2; the end caption is
        // expected below to keep its right edge on destra.
        m.Aggiungi_Testo(inizio, 1, 28, 0, font, Rosso, 0, 2);
        // InUnita maps the pixel x back into chart units, so the caption's anchor lands at destra.
        m.Aggiungi_Testo(fine, render_grafico::InUnita(d, QPointF(destra, 0)).x(), 28, 2, font, Rosso, 0, 2);
        // The layout is computed again because the model now holds both captions.
        const auto posti = render_grafico::DisponiTesti(m, render_grafico::Calcola(m, area));
        QCOMPARE(int(posti.size()), 2);
        // Exactly one of the two must hold: the second caption starts below the first one's
        // bottom, or it shares its top.
        QCOMPARE(posti[1].rettangolo.top() >= posti[0].rettangolo.bottom(), sotto);
        QCOMPARE(posti[1].rettangolo.top() == posti[0].rettangolo.top(), !sotto);
        QVERIFY(std::fabs(posti[1].rettangolo.right() - destra) < 0.01);  // the end text keeps its anchor
    }

    // An axis font taller than the chart: the price labels stay at its top
    // rather than being clamped between reversed bounds.
    void etichettePrezzoConFontEnorme()
    {
        // A 200-point axis font in an area 60 pixels high leaves no room between the bounds a
        // label could be kept in.
        ModelloGrafico m;
        prepara(m, 100, 200);
        m.Font_Asse(QStringLiteral("Font=Arial|200|bold|"));
        const render_grafico::Disposizione d = render_grafico::Calcola(m, QRectF(0, 0, 160, 60));
        for (const render_grafico::Etichetta &e : render_grafico::Etichette(m, d))
            QVERIFY(e.rettangolo.top() >= d.visibile.top());
    }

    // Every price label says the value of the level it stands at, in the axis'
    // format and the chart's decimal sign: each market's range and format, narrow
    // and wide, at several heights. Where no step the format writes fits, fewer
    // labels or none.
    void etichettePrezzoSulProprioValore_data()
    {
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("massimo");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<int>("altezza");
        QTest::addColumn<QChar>("separatore");
        QTest::addColumn<int>("almeno");  // labels at least; 0: none at all
        // almeno applies from 260 pixels up and is capped at 1 below that. "Bund stretto" expects
        // none because its format writes whole numbers and no whole number lies between 127.1 and
        // 127.9.
        const struct {
            const char *nome;
            double minimo, massimo;
            int almeno;  // from 260 pixels up; one below
        } casi[] = {{"FtseMib", 21853, 22417, 2},        {"FtseMib ampio", 0, 41250, 2},
                    {"Dax", 15381.5, 15612.5, 2},        {"Eurostoxx", 4183, 4236, 2},
                    {"Bund", 116.3, 129.6, 2},           {"Bund stretto", 127.1, 127.9, 0},
                    {"Mini S&P", 4490.25, 4531.75, 2},   {"Mini Nasdaq", 14952.5, 15090.25, 2},
                    {"Euro FX", 0.8912, 0.9563, 2},      {"Euro FX stretto", 0.8551, 0.8559, 0},
                    {"Euro FX ampio", 0.2, 2.15, 2},     {"Euro FX quasi piatto", 0.8551, 0.8562, 1}};
        // Twelve cases at four heights with two separators give 96 rows. Ranges whose top is under
        // 3 use three decimals, e.g. "Euro FX quasi piatto" holds only 0.856 between 0.8551 and
        // 0.8562, hence one label.
        for (const auto &c : casi)
            for (int altezza : {120, 260, 430, 700})
                for (char separatore : {'.', ','})
                    QTest::addRow("%s %d %c", c.nome, altezza, separatore)
                        << c.minimo << c.massimo << QString::fromLatin1(c.massimo < 3 ? "0.000" : "0") << altezza
                        << QChar::fromLatin1(separatore) << (altezza < 260 ? std::min(c.almeno, 1) : c.almeno);
    }
    void etichettePrezzoSulProprioValore()
    {
        QFETCH(double, minimo);
        QFETCH(double, massimo);
        QFETCH(QString, formato);
        QFETCH(int, altezza);
        QFETCH(QChar, separatore);
        QFETCH(int, almeno);
        ModelloGrafico m;
        prepara(m, minimo, massimo);
        m.Formato_Asse(formato);
        m.Font_Asse(QStringLiteral("Font=Arial|8|bold|"));
        m.Separatore_Decimale(separatore);
        const render_grafico::Disposizione d = render_grafico::Calcola(m, QRectF(0, 0, 420, altezza));
        // Counts the digits after the sign: 3 for "0.000", 0 for "0" or for text without the sign.
        const auto decimali = [](const QString &t, QChar segno) {
            return t.contains(segno) ? t.size() - t.indexOf(segno) - 1 : 0;
        };
        std::vector<double> valori;
        QRectF precedente;
        // Only price labels are checked; the layout's other labels are skipped.
        for (const render_grafico::Etichetta &e : d.etichette) {
            if (e.tipo != render_grafico::Etichetta::Tipo::Prezzo)
                continue;
            // Each label readable: none written over the one before.
            QVERIFY2(!e.rettangolo.intersects(precedente), qPrintable(e.testo()));
            precedente = e.rettangolo;
            const QString testo = e.testo();
            QCOMPARE(decimali(testo, separatore), decimali(formato, QLatin1Char('.')));
            const double valore = QString(testo).replace(separatore, QLatin1Char('.')).toDouble();
            // Centred on its level; pushed in at an edge of the visible part, still across it.
            const double y = render_grafico::InPixel(d, 1, 2, QPointF(0, valore)).y();
            // The label's level must lie within its rectangle, and it must be centred within half
            // a pixel unless the label touches an edge of the visible part.
            QVERIFY2(e.rettangolo.top() <= y && y <= e.rettangolo.bottom(), qPrintable(testo));
            if (e.rettangolo.top() > d.visibile.top() && e.rettangolo.bottom() < d.visibile.bottom())
                QVERIFY2(std::fabs(e.rettangolo.center().y() - y) < 0.5, qPrintable(testo));
            valori.push_back(valore);
        }
        // adjacent_find compares only neighbouring labels, which are read from the layout in
        // order.
        QVERIFY(std::adjacent_find(valori.begin(), valori.end()) == valori.end());  // no level named twice
        QVERIFY2(almeno > 0 ? int(valori.size()) >= almeno : valori.empty(),
                 qPrintable(QString::number(valori.size())));
    }

    void direttaComeIlPittore_data()
    {
        // punti are given in chart units on axis 1; rapporto is the device pixel ratio.
        QTest::addColumn<QPolygonF>("punti");
        QTest::addColumn<qreal>("rapporto");
        QPolygonF piatta, ripida, buchi, fitta;
        for (int i = 0; i <= 10; ++i)
            piatta << QPointF(5 + i * 9, 14);
        // ripida jumps almost straight up and down between x = 40 and 41.2, several times within
        // about one pixel.
        ripida << QPointF(10, 1) << QPointF(40, 2) << QPointF(40.2, 27) << QPointF(41, 3) << QPointF(41.1, 26)
               << QPointF(70, 20);
        // buchi leaves out i from 30 to 40, a stretch with no points at all. At i = 20 and 21 it
        // adds a point with a NaN y and one with an infinite x, giving 48 finite points and 4
        // others.
        for (int i = 0; i <= 60; ++i) {
            const double x = 3 + i * 1.5;
            if (i == 20 || i == 21)
                buchi << QPointF(x, qQNaN()) << QPointF(qInf(), 5);
            else if (i < 30 || i > 40)  // nothing at all in between
                buchi << QPointF(x, 14 + 10 * std::sin(i / 4.0));
        }
        // 3001 points with a fast wobble on top of the slow curve, far more than the plot has
        // columns.
        for (int i = 0; i <= 3000; ++i)
            fitta << QPointF(i / 30.0, 14 + 12 * std::sin(i / 90.0) + 1.5 * std::sin(i * 1.7));
        QTest::newRow("piatta") << piatta << qreal(1);
        QTest::newRow("ripida") << ripida << qreal(1);
        QTest::newRow("buchi e punti non finiti") << buchi << qreal(1);
        QTest::newRow("piu punti che pixel") << fitta << qreal(1);
        QTest::newRow("piu punti che pixel 2x") << fitta << qreal(2);
    }
    void direttaComeIlPittore()
    {
        QFETCH(QPolygonF, punti);
        QFETCH(qreal, rapporto);
        ModelloGrafico m;
        prepara(m, 0, 10);
        m.Seleziona_Asse_Y(1);
        m.Nuova_Serie(QString());
        m.Stile_Serie(Rosso, 1, 1);
        for (const QPointF &q : punti)
            m.Aggiungi_Punto(q.x(), q.y());
        const SerieGrafico &s = m.serie().back();
        const QSize dimensione(300, 200);
        const render_grafico::Disposizione d = render_grafico::Calcola(m, QRectF(QPointF(0, 0), QSizeF(dimensione)));
        std::vector<QPointF> v;
        // The column-by-column path is taken only when the points are dense for this width and
        // ratio, and Monotona also holds for them.
        const bool perColonna = render_grafico::Densa(s.punti.size(), d.piano.width(), rapporto)
                                && render_grafico::Monotona(s.punti);
        // MappaPunti fills v with the mapped points for the path just chosen.
        render_grafico::MappaPunti(s.punti, render_grafico::Mappa(d, 1, 1), rapporto, perColonna, v);
        // Only fitta has more than 1000 points; the other sets, at most 61 points, must take the
        // polyline path.
        QCOMPARE(perColonna, punti.size() > 1000);

        const QRect piano =
            QRectF(d.piano.topLeft() * rapporto, d.piano.bottomRight() * rapporto).toAlignedRect();
        // Paints v by the given path onto black, clipped to the plot, and returns each real column
        // holding any red pixel, from left to right.
        auto colonne = [&](render_grafico::Percorso percorso) {
            QImage img(dimensione * rapporto, QImage::Format_RGB32);
            img.setDevicePixelRatio(rapporto);
            img.fill(Qt::black);
            {
                QPainter p(&img);
                p.setClipRect(d.piano);
                // Width 0 is Qt's cosmetic one-pixel pen; at 2x a width of 1 logical unit is used
                // instead.
                QPen penna(QColor(Qt::red), rapporto > 1 ? 1 : 0);
                penna.setCapStyle(Qt::FlatCap);
                render_grafico::Traccia(p, percorso, v, penna, 1, d.piano);
            }
            QList<int> accese;
            for (int x = piano.left(); x <= piano.right(); ++x)
                for (int y = piano.top(); y <= piano.bottom(); ++y)
                    if (img.pixelColor(x, y) == QColor(Qt::red)) {
                        accese << x;
                        break;
                    }
            return accese;
        };
        const QList<int> diretta = colonne(render_grafico::Percorso::ColonneDirette);
        QVERIFY(diretta.size() > 1);
        // The painter lights a column once the line passes its centre, the direct
        // writer once the line enters it: the end columns may differ, nothing else.
        QList<int> attese = colonne(render_grafico::Percorso::Polilinea);
        // The direct writer may light the columns holding the first and last points even where the
        // painter does not, so they are added to the expected list when they fall inside the plot.
        for (const QPointF &estremo : {v.front(), v.back()}) {
            const int x = render_grafico::ColonnaDi(estremo.x() * rapporto);
            if (x >= piano.left() && x <= piano.right() && !attese.contains(x))
                attese << x;
        }
        // The columns added at the end are sorted back in, because the direct writer's list is in
        // ascending order.
        std::sort(attese.begin(), attese.end());
        QCOMPARE(diretta, attese);
    }
};

QTEST_MAIN(RenderGraficoTest)
#include "RenderGraficoTest.moc"
