/*
 * Turns a chart model and a device rectangle into a layout without painting. Calcola first settles
 * the visible rectangle and title strip, then the range of every X and Y axis, taken from fixed
 * limits or from the series' points. Next it sizes the title, X-label and price-label bands around
 * the plot, and only then places the labels, because their positions depend on the finished plot
 * rectangle. Mappa is the one pixel mapping that the labels, InPixel and DisponiTesto all use, and
 * InUnita reads it backwards for axis pair 1/1. Free texts are placed on request from a finished
 * layout, with modo 2 texts stacked to clear one another.
 */
#include "chart/DisposizioneGrafico.h"

#include "chart/ModelloGrafico.h"
#include "platform/Schermo.h"
#include "platform/VbRuntime.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace render_grafico {

namespace {

bool finito(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// Takes the min and max of the points of every series on axis `numero`. With `includiX1Liberi`,
// series on other X axes without a usable fixed range count too, because those axes share X axis
// 1's range. No points gives an invalid range and a single value is widened by 1 each side. A Y
// range gets 5% more at each end, so 100..120 becomes 99..121.
Intervallo daDati(const ModelloGrafico &m, bool suX, int numero, bool includiX1Liberi)
{
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const SerieGrafico &s : m.serie()) {
        const int asse = suX ? s.asseX : s.asseY;
        bool conta = asse == numero;
        if (!conta && suX && includiX1Liberi && asse != 1) {
            const AsseGrafico &a = m.asseX(asse);
            conta = !(a.fissa && finito(a.minimo, a.massimo) && a.massimo > a.minimo);
        }
        if (!conta)
            continue;
        for (const QPointF &p : s.punti) {
            const double v = suX ? p.x() : p.y();
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    // X labels span positions 1 .. fine, so the range reaches every label even when the series'
    // points cover less.
    if (suX && m.etichette().asseX != 0 && std::isfinite(m.etichette().fine) && m.etichette().fine >= 1) {
        lo = std::min(lo, 1.0);
        hi = std::max(hi, m.etichette().fine);
    }
    Intervallo r;
    if (!finito(lo, hi))
        return r;
    // A flat range would make Mappa divide by zero.
    if (hi == lo) {
        lo -= 1;
        hi += 1;
    } else if (!suX) {
        const double margine = (hi - lo) * 0.05;
        lo -= margine;
        hi += margine;
    }
    r = {lo, hi, true};
    return r;
}

// A fixed, finite range is used as set, widened by 1 when flat; a reversed or unfixed one falls
// through. Any axis but 1 then takes X axis 1's range, and axis 1 takes its points, or 0..1 when
// there are none.
Intervallo intervalloX(const ModelloGrafico &m, int numero)
{
    const AsseGrafico &a = m.asseX(numero);
    if (a.esiste && a.fissa && finito(a.minimo, a.massimo)) {
        if (a.massimo > a.minimo)
            return {a.minimo, a.massimo, true};
        if (a.massimo == a.minimo)
            return {a.minimo - 1, a.massimo + 1, true};
    }
    if (numero != 1)
        return intervalloX(m, 1);
    Intervallo r = daDati(m, true, 1, true);
    if (!r.valido)
        r = {0.0, 1.0, true};
    return r;
}

// A Y axis that was never added has no range, and neither does a fixed one that is reversed or not
// finite, so nothing maps onto it. An unfixed axis takes its points with the 5% margin.
Intervallo intervalloY(const ModelloGrafico &m, int numero)
{
    const AsseGrafico &a = m.asseY(numero);
    if (!a.esiste)
        return {};
    if (a.fissa) {
        if (!finito(a.minimo, a.massimo) || a.massimo < a.minimo)
            return {};
        if (a.massimo > a.minimo)
            return {a.minimo, a.massimo, true};
        // A flat price still shows its line in the middle; a flat pane shows nothing.
        if (numero <= 2)
            return {a.minimo - 1, a.massimo + 1, true};
        return {};
    }
    return daDati(m, false, numero, false);
}

// Counts the digits after the point of a format: "0.000" gives 3 and "0" gives 0.
int decimali(const QString &formato)
{
    const int punto = formato.indexOf(QLatin1Char('.'));
    return punto < 0 ? 0 : int(formato.size()) - punto - 1;
}

// A price label in the axis' format, with the chart's decimal sign.
QString testoPrezzo(double valore, const QString &formato, QChar decimale)
{
    // The thousands sign is whichever of "," and "." the decimal sign is not.
    const QChar migliaia = decimale == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    return vb::Format(valore, formato.isEmpty() ? QStringLiteral("0") : formato, decimale, migliaia);
}

// CR LF and a lone CR both count as one line break. A text with no break gives one line, and an
// empty text gives one empty line.
QStringList righe(const QString &testo)
{
    QString t = testo;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// Labels of the price axis: a round step giving a label every 40 pixels or so,
// among those the format writes whole: with `decimali` decimals a step of 2.5
// units of the last place would label every other line with a rounded value.
// A range narrower than the smallest such step gets fewer labels, or none.
std::vector<double> tacche(const Intervallo &i, double altezza, int decimali)
{
    std::vector<double> r;
    if (!i.valido || altezza < 20)
        return r;
    // The raw step is the range over the wanted label count. For example, a range of 99..121 in
    // 400 pixels wants 10 labels, so the raw step is 2.2.
    const double grezzo = (i.massimo - i.minimo) / std::max(2.0, altezza / 40.0);
    if (!(grezzo > 0) || !std::isfinite(grezzo))
        return r;
    const double unita = std::pow(10.0, -decimali);
    // The power of ten at or below the raw step, never finer than the format's last digit.
    const double potenza = std::max(std::pow(10.0, std::floor(std::log10(grezzo))), unita);
    // Used when 5 times the power is still under the raw step: a raw step of 7 gives 10.
    double passo = 10 * potenza;
    for (double f : {1.0, 2.0, 2.5, 5.0}) {
        const double inUnita = f * potenza / unita;
        // Trace with 2 decimals: the unit is 0.01 and the power is 1. The factors 1 and 2 fall
        // under 2.2, and 2.5 is 250 whole units, so the step is 2.5. With 0 decimals, 2.5 is not
        // whole and the step becomes 5.
        if (f * potenza >= grezzo && std::fabs(inUnita - std::round(inUnita)) < 1e-6) {
            passo = f * potenza;
            break;
        }
    }
    // The first multiple of the step at or above the minimum: ceil(99 / 2.5) = 40 gives labels
    // 100, 102.5 ... 120. The small tolerance keeps a label that lands exactly on the maximum, and
    // at most 200 labels are made.
    const double primo = std::ceil(i.minimo / passo);
    for (double k = primo; k * passo <= i.massimo + passo * 1e-9 && r.size() < 200; ++k)
        r.push_back(k * passo);
    return r;
}

// Lines laid out from `alto` down, each centred on `centro` and the block kept
// inside [sinistra, destra]; a line wider than that is shortened.
Etichetta centrata(Etichetta::Tipo tipo, const QStringList &testi, const QFontMetricsF &fm, double centro,
                   double alto, double sinistra, double destra)
{
    Etichetta e;
    e.tipo = tipo;
    const double spazio = std::max(0.0, destra - sinistra);
    std::vector<double> larghezze;
    double larghezza = 0;
    QStringList r;
    for (const QString &riga : testi) {
        QString t = riga;
        double w = fm.horizontalAdvance(t);
        if (w > spazio) {
            t = fm.elidedText(t, Qt::ElideRight, spazio);
            w = fm.horizontalAdvance(t);
        }
        r << t;
        larghezze.push_back(w);
        larghezza = std::max(larghezza, w);
    }
    // Centres the block on `centro`, then moves it in so it ends by `destra` and starts at or
    // after `sinistra`. A block wider than the space starts at `sinistra`.
    const double x0 = std::clamp(centro - larghezza / 2, sinistra, std::max(sinistra, destra - larghezza));
    double y = alto;
    for (qsizetype i = 0; i < r.size(); ++i) {
        // Each line is centred within the width of the block's widest line.
        e.righe.push_back({r[i], QPointF(x0 + (larghezza - larghezze[size_t(i)]) / 2, y)});
        y += fm.lineSpacing();
    }
    // The last line counts its full height and the others their line spacing.
    const double altezza = r.isEmpty() ? 0 : fm.lineSpacing() * double(r.size() - 1) + fm.height();
    e.rettangolo = QRectF(x0, alto, larghezza, altezza);
    return e;
}

// Price labels belong to Y axis 2, read against X axis 1, in the strip that Calcola left to the
// right of the plot.
void etichettePrezzo(const ModelloGrafico &m, Disposizione &d)
{
    if (!d.y[1].valido)
        return;
    const AsseGrafico &a = m.asseY(2);
    const QFontMetricsF fm(FontDaTesto(a.font));
    const Trasformazione t = Mappa(d, 1, 2);
    if (!t.valida)
        return;
    const QRectF &v = d.visibile;
    // The plot height here matches the height Calcola sized the strip for, unless the plot fell
    // back to the one-pixel inset.
    for (double valore : tacche(d.y[1], d.piano.height(), decimali(a.formato))) {
        Etichetta e;
        e.tipo = Etichetta::Tipo::Prezzo;
        const QString testo = testoPrezzo(valore, a.formato, m.separatoreDecimale());
        const double w = fm.horizontalAdvance(testo);
        // Centred on its value, but never out of sight at the plot's ends.
        // A font taller than the visible part keeps the label at its top.
        const double alto = std::clamp(t(0, valore).y() - fm.height() / 2, v.top(),
                                       std::max(v.top(), v.bottom() - fm.height()));
        e.rettangolo = QRectF(d.piano.right() + 4, alto, w, fm.height());
        // A label whose right end passes the visible part is dropped rather than clipped.
        if (e.rettangolo.right() > v.right())
            continue;
        e.righe.push_back({testo, e.rettangolo.topLeft()});
        d.etichette.push_back(std::move(e));
    }
}

// Text labels under the plot, dropped where they would run into the previous one.
void etichetteAsseX(const ModelloGrafico &m, Disposizione &d)
{
    if (m.etichette().asseX == 0)
        return;
    const AsseGrafico &a = m.asseX(m.etichette().asseX);
    const QFontMetricsF fm(FontDaTesto(a.font));
    // X labels map through the labelled X axis and Y axis 1; only the x of the result is used.
    const Trasformazione t = Mappa(d, m.etichette().asseX, 1);
    if (!t.valida)
        return;
    const QRectF &v = d.visibile;
    double fineUltima = -std::numeric_limits<double>::infinity();
    for (const EtichettaAsse &voce : m.etichette().voci) {
        const double x = t(voce.x, 0).x();
        // A label whose position is more than a pixel outside the plot is left out.
        if (x < d.piano.left() - 1 || x > d.piano.right() + 1)
            continue;
        Etichetta e = centrata(Etichetta::Tipo::AsseX, righe(voce.testo), fm, x, d.piano.bottom() + 3, v.left(),
                               v.right());
        // A label is kept only when it starts at least 4 pixels right of the last kept label's end
        // and its lines stay above the visible bottom. A dropped label does not move fineUltima,
        // so the next one is tested against the same kept label.
        if (e.rettangolo.left() < fineUltima + 4 || e.rettangolo.bottom() > v.bottom())
            continue;
        fineUltima = e.rettangolo.right();
        d.etichette.push_back(std::move(e));
    }
}

}  // namespace

QString Etichetta::testo() const
{
    QStringList r;
    for (const RigaEtichetta &riga : righe)
        r << riga.testo;
    return r.join(QLatin1Char('\n'));
}

QFont FontDaTesto(const QString &testo)
{
    // Starts from the program's 8-point face, which every field left out keeps.
    QFont f = schermo::Carattere(8);
    QString t = testo.trimmed();
    if (t.startsWith(QLatin1String("font="), Qt::CaseInsensitive))
        t = t.mid(5);
    // For example, "Font=Arial|8|bold|" splits into "Arial", "8", "bold" and an empty field,
    // giving the default face at 8 points in bold.
    const QStringList parti = t.split(QLatin1Char('|'));
    if (parti.size() == 1) {
        // A bare weight keeps the default face and size.
        f.setBold(parti[0].compare(QLatin1String("bold"), Qt::CaseInsensitive) == 0);
        return f;
    }
    // The drawing code names Arial: the program's own face has its metrics.
    const QString famiglia = parti[0].trimmed();
    if (!famiglia.isEmpty() && famiglia.compare(QLatin1String("Arial"), Qt::CaseInsensitive) != 0)
        f.setFamily(famiglia);
    bool ok = false;
    const double dimensione = parti.value(1).trimmed().toDouble(&ok);
    // A size that is not a number, or falls outside 1..200, leaves the default 8 points.
    if (ok && dimensione >= 1 && dimensione <= 200)
        f.setPointSizeF(dimensione);
    f.setBold(parti.value(2).trimmed().compare(QLatin1String("bold"), Qt::CaseInsensitive) == 0);
    return f;
}

Disposizione Calcola(const ModelloGrafico &m, const QRectF &area, const Vista &vista)
{
    Disposizione d;
    d.area = area;
    d.visibile = area.marginsRemoved(vista.coperta).intersected(area);
    // When the visible part is too small, testata stays empty, so the title takes a band above the
    // plot.
    if (d.visibile.width() < 80 || d.visibile.height() < 60)
        d.visibile = area;
    else
        d.testata = QRectF(QPointF(area.left() + vista.testata.left(), area.top() + vista.testata.top()),
                           QPointF(area.right() - vista.testata.right(), d.visibile.top()))
                        .intersected(area);
    const QRectF &v = d.visibile;
    // Ranges come first because the price labels' widths, and so the right band, depend on Y axis
    // 2's range.
    for (int n = 1; n <= 3; ++n)
        d.x[size_t(n - 1)] = intervalloX(m, n);
    for (int n = 1; n <= 7; ++n)
        d.y[size_t(n - 1)] = intervalloY(m, n);

    // Title on top, X labels below, price labels on the right: each band as
    // deep or as wide as what it holds.
    double alto = 4, basso = 6, destra = 6;
    const double sinistra = 6;
    const QStringList titolo = m.titolo().testo.isEmpty() ? QStringList() : righe(m.titolo().testo);
    const QFontMetricsF fmTitolo(FontDaTesto(m.titolo().font));
    bool titoloInTestata = false;
    if (!titolo.isEmpty()) {
        double larghezza = 0;
        for (const QString &riga : titolo)
            larghezza = std::max(larghezza, fmTitolo.horizontalAdvance(riga));
        const double altezza = fmTitolo.lineSpacing() * double(titolo.size() - 1) + fmTitolo.height();
        // The title goes in the strip only when the widest line plus 4 pixels, and the whole
        // block's height, fit there. Otherwise the band above the plot holds its lines plus 6
        // pixels.
        titoloInTestata = d.testata.width() >= larghezza + 4 && d.testata.height() >= altezza;
        if (!titoloInTestata)
            alto = 4 + fmTitolo.lineSpacing() * double(titolo.size()) + 2;
    }
    if (m.etichette().asseX != 0) {
        const QFontMetricsF fm(FontDaTesto(m.asseX(m.etichette().asseX).font));
        // One line is reserved even when no label text has any lines.
        qsizetype massimo = 1;
        for (const EtichettaAsse &e : m.etichette().voci)
            massimo = std::max(massimo, righe(e.testo).size());
        basso = 4 + fm.lineSpacing() * double(massimo) + 2;
    }
    if (d.y[1].valido) {
        const AsseGrafico &a = m.asseY(2);
        const QFontMetricsF fm(FontDaTesto(a.font));
        double w = 0;
        // The plot's height is not known yet, so ticks are counted for the height left once the
        // top and bottom bands are taken.
        for (double valore : tacche(d.y[1], v.height() - alto - basso, decimali(a.formato)))
            w = std::max(w, fm.horizontalAdvance(testoPrezzo(valore, a.formato, m.separatoreDecimale())));
        // The band is capped at a quarter of the visible width so that long labels cannot squeeze
        // out the plot. Labels that then do not fit are dropped in etichettePrezzo.
        destra = 8 + std::min(w, v.width() / 4);
    }
    d.piano = v.adjusted(sinistra, alto, -destra, -basso);
    // If the bands leave less than 10 pixels either way, the plot takes nearly the whole visible
    // part.
    if (d.piano.width() < 10 || d.piano.height() < 10)
        d.piano = v.adjusted(1, 1, -1, -1);

    // Labels are placed only after the plot is fixed, since each one is positioned from it.
    etichettePrezzo(m, d);
    etichetteAsseX(m, d);
    if (titoloInTestata) {
        const double altezza = fmTitolo.lineSpacing() * double(titolo.size() - 1) + fmTitolo.height();
        // The title is centred on the plot rather than the control, and centred vertically within
        // the strip.
        d.etichette.push_back(centrata(Etichetta::Tipo::Titolo, titolo, fmTitolo, d.piano.center().x(),
                                       d.testata.top() + (d.testata.height() - altezza) / 2, d.testata.left() + 2,
                                       d.testata.right() - 2));
    } else if (!titolo.isEmpty()) {
        d.etichette.push_back(centrata(Etichetta::Tipo::Titolo, titolo, fmTitolo, d.piano.center().x(), v.top() + 3,
                                       v.left() + 2, v.right() - 2));
    }
    return d;
}

Trasformazione Mappa(const Disposizione &d, int asseX, int asseY)
{
    Trasformazione t;
    if (asseX < 1 || asseX > 3 || asseY < 1 || asseY > 7)
        return t;
    const Intervallo &ix = d.x[size_t(asseX - 1)];
    const Intervallo &iy = d.y[size_t(asseY - 1)];
    // A range that is invalid or empty would give an infinite or zero scale.
    if (!ix.valido || !iy.valido || !(ix.massimo > ix.minimo) || !(iy.massimo > iy.minimo))
        return t;
    // For example, a plot starting at x 10 and 200 wide, with X 0..100, gives sx 2 and ox 10, so x
    // 50 lands at 110.
    t.sx = d.piano.width() / (ix.massimo - ix.minimo);
    t.ox = d.piano.left() - ix.minimo * t.sx;
    // Y grows upward. A plot whose bottom is at 300, 200 high, with Y 0..50, gives sy -4 and oy
    // 300, so y 25 lands at 200.
    t.sy = -d.piano.height() / (iy.massimo - iy.minimo);
    t.oy = d.piano.bottom() - iy.minimo * t.sy;
    t.valida = std::isfinite(t.sx) && std::isfinite(t.sy) && std::isfinite(t.ox) && std::isfinite(t.oy);
    return t;
}

QPointF InUnita(const Disposizione &d, QPointF pixel)
{
    const Intervallo &ix = d.x[0];
    const Intervallo &iy = d.y[0];
    // An unusable layout gives the point (0, 0).
    if (!ix.valido || !iy.valido || d.piano.width() <= 0 || d.piano.height() <= 0)
        return {};
    // The same linear map as Mappa read backwards, so a pixel left of the plot gives an X below
    // the range.
    return {ix.minimo + (pixel.x() - d.piano.left()) / d.piano.width() * (ix.massimo - ix.minimo),
            iy.minimo + (d.piano.bottom() - pixel.y()) / d.piano.height() * (iy.massimo - iy.minimo)};
}

QPointF InPixel(const Disposizione &d, int asseX, int asseY, QPointF valore)
{
    const Trasformazione t = Mappa(d, asseX, asseY);
    // Gives a NaN point when the axes cannot be mapped.
    return t.valida ? t(valore.x(), valore.y()) : QPointF(qQNaN(), qQNaN());
}

Etichetta DisponiTesto(const Disposizione &d, const TestoGrafico &t, const QFont &font)
{
    Etichetta e;
    e.tipo = Etichetta::Tipo::Testo;
    if (t.testo.isEmpty())
        return e;
    QPointF ancora;
    // Modo 1 measures y up from the plot's bottom, so 0,0 is the bottom left corner and 100,100
    // the top right.
    if (t.modo == 1) {
        ancora = QPointF(d.piano.left() + t.x / 100.0 * d.piano.width(),
                         d.piano.bottom() - t.y / 100.0 * d.piano.height());
    } else {
        const Trasformazione tr = Mappa(d, t.asseX, t.asseY);
        if (!tr.valida)
            return e;
        ancora = tr(t.x, t.y);
    }
    // An anchor that is not finite, or lies beyond Limite_Sicuro, gives a label with no lines, so
    // nothing is painted there.
    if (!finito(ancora.x(), ancora.y()) || std::fabs(ancora.x()) > Limite_Sicuro
        || std::fabs(ancora.y()) > Limite_Sicuro)
        return e;

    // The block hangs down from its anchor, each line aligned on its own.
    const QFontMetricsF fm(font);
    double y = ancora.y();
    for (const QString &riga : righe(t.testo)) {
        const double larghezza = fm.horizontalAdvance(riga);
        double x = ancora.x();
        if (t.allineamento == 1)
            x -= larghezza / 2;
        else if (t.allineamento == 2)
            x -= larghezza;
        e.righe.push_back({riga, QPointF(x, y)});
        // The first line's box replaces the empty rectangle, because a union with a null QRectF
        // yields the other rectangle.
        e.rettangolo |= QRectF(x, y, larghezza, fm.height());
        y += fm.lineSpacing();
    }
    return e;
}

std::vector<Etichetta> DisponiTesti(const ModelloGrafico &m, const Disposizione &d)
{
    std::vector<Etichetta> r;
    r.reserve(m.testi().size());
    std::vector<QRectF> distinti;
    for (const TestoGrafico &t : m.testi()) {
        const QFont font = FontDaTesto(t.font);
        Etichetta e = DisponiTesto(d, t, font);
        if (t.modo == 2 && !e.righe.empty()) {
            // A modo 2 text whose left end lies left of the plot is moved right by the difference.
            // Texts of other modes stay where DisponiTesto put them.
            QPointF spinta(std::max(0.0, d.piano.left() - e.rettangolo.left()), 0.0);
            // Beside another on its line, a blank apart at least: two texts that touch read as one.
            const double blank = QFontMetricsF(font).horizontalAdvance(QLatin1Char(' '));
            // Each step clears one rectangle; as many steps as rectangles clear them all.
            for (size_t passo = 0; passo <= distinti.size(); ++passo) {
                // Only the new text is widened by a blank, and the placed ones are not, so texts
                // on one line end up at least one blank apart.
                const QRectF qui = e.rettangolo.translated(spinta).adjusted(-blank, 0, blank, 0);
                const auto urtato = std::find_if(distinti.begin(), distinti.end(),
                                                 [&](const QRectF &altro) { return altro.intersects(qui); });
                if (urtato == distinti.end())
                    break;
                // Moves the text down until its top meets the bottom of the first rectangle it
                // hits. Rectangles that only touch do not intersect, so it no longer hits that
                // one.
                spinta.ry() += urtato->bottom() - qui.top();
            }
            e.rettangolo.translate(spinta);
            for (RigaEtichetta &riga : e.righe)
                riga.origine += spinta;
            // Only modo 2 texts with lines are recorded, without the blank, for the later texts to
            // clear.
            distinti.push_back(e.rettangolo);
        }
        r.push_back(std::move(e));
    }
    return r;
}

std::vector<Etichetta> Etichette(const ModelloGrafico &m, const Disposizione &d)
{
    // Layout labels come first, then the texts in model order, leaving out texts with no lines.
    std::vector<Etichetta> r = d.etichette;
    for (Etichetta &e : DisponiTesti(m, d))
        if (!e.righe.empty())
            r.push_back(std::move(e));
    return r;
}

}  // namespace render_grafico
