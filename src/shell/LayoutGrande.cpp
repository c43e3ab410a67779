/*
 * Computes, as plain rectangles in twips, where the controls of the one-chart layout go and what
 * the tool frame shows, without touching any widget. Layout_Grande places the tool frame, the
 * enlarged panel beside it and that panel's buttons, LED and scroll bars, and sizes every slot's
 * picture and vertical bar; the slots not chosen keep the rectangles passed in.
 * Contenuto_Strumenti reads the cycle and indicator state for one degree and turns it into control
 * values, taking two of its texts from Testo_Time_Frame and Testo_Prop_Battl. Disposizione_Durata
 * gives the duration controls' vertical positions for a degree.
 */
#include "shell/LayoutGrande.h"

#include "Stato.h"
#include "cycle/DurataTesto.h"
#include "indicators/TabellaIndicatori.h"
#include "platform/VbRuntime.h"

#include <QMetaType>
#include <algorithm>
#include <limits>

namespace layout {

namespace {

// Clamps a derived size at zero, so a frame smaller than the margins gives an empty rectangle
// rather than a negative one.
double NonNegativo(double x) { return std::max(0.0, x); }

// Degrees index the per-degree arrays of the cycle and indicator state; anything outside
// 0..Max_Grado would read past them.
bool GradoValido(int grado) { return grado >= 0 && grado <= costanti::Max_Grado; }

// A stored period is a number or a text; numbers read as the runtime writes them.
QString TestoVariante(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return vb::CStr(v.toDouble());
    default:
        return v.toString();
    }
}

}  // namespace

// When grafico is outside 0..3 the result comes back with valido false and nothing else filled in,
// so callers must check valido first.
LayoutGrande Layout_Grande(int grafico, double frameH, double frameW, const Rettangolo &strumenti,
                           const std::array<Rettangolo, 4> &pannelli,
                           const std::array<SlotGrafico, 4> &confGrafici, const MisureRiquadro &misure)
{
    LayoutGrande l;
    if (grafico < 0 || grafico > 3)
        return l;
    l.valido = true;
    l.grafico = grafico;
    // Rettangolo is Left, Top, Width, Height: the tool frame sits at left 100, top 200, and only
    // its size comes from the argument.
    l.Frm_Strumenti = {100, 200, NonNegativo(strumenti.Width), NonNegativo(strumenti.Height)};

    Rettangolo &p = l.Frm_Graf;
    // The panel starts 100 below the tool frame's top and 100 to its right, is 400 shorter than
    // the frame and stops 100 short of its right edge. Example: tool width 3000 gives Left 3200,
    // and a frame 12000 wide leaves Width 8700.
    p.Top = l.Frm_Strumenti.Top + 100;
    p.Left = l.Frm_Strumenti.Left + l.Frm_Strumenti.Width + 100;
    p.Height = NonNegativo(frameH - 400);
    p.Width = NonNegativo(frameW - 100 - p.Left);

    // Buttons are 400 apart along the top, each a square of Lato_Pulsante, in the order
    // AreaGrafici lists them: Cmd_Foto, Cmd_Sposta, Cmd_GRaf_P, Cmd_GRaf_M, Cmd_Coord.
    static constexpr std::array<double, 5> leftPulsanti{600, 1000, 1400, 1800, 2200};
    for (size_t b = 0; b < 5; ++b)
        l.Pulsanti[b] = {leftPulsanti[b], 100, misure.Lato_Pulsante, misure.Lato_Pulsante};
    // Moving or enlarging the panel again makes no sense while it is the only one.
    l.Pulsanti_Abilitati = {true, false, false, true, true};

    // The LED and the horizontal bar use the enlarged panel's own coordinates: the LED ends 100
    // from its right edge, the bar 100 above its bottom and 100 in from each side.
    l.Led_Agg_Storico_RT = {p.Width - 100 - misure.Larghezza_Led, 100, misure.Larghezza_Led, misure.Larghezza_Led};
    l.Hsc_Graf = {100, p.Height - 100 - misure.Altezza_Hsc, NonNegativo(p.Width - 200), misure.Altezza_Hsc};

    // Every slot gets a vertical bar and a picture sized to its panel: the chosen slot uses the
    // new rectangle p, the others their current rectangle.
    for (size_t s = 0; s < 4; ++s) {
        const Rettangolo &pannello = int(s) == grafico ? p : pannelli[s];
        l.Hsc_Graf_Y[s] = {pannello.Width - 100 - misure.Larghezza_Hsc_Y, 500, misure.Larghezza_Hsc_Y,
                           NonNegativo(pannello.Height - 900)};
        // The vertical bar shows only where the slot's configuration holds exactly 1 in in_uso.
        l.Hsc_Graf_Y_Visibile[s] = confGrafici[s].in_uso == 1;
        l.Pic_Graf[s] = {0, 0, NonNegativo(pannello.Width), NonNegativo(pannello.Height)};
    }
    const Rettangolo &pic = l.Pic_Graf[size_t(grafico)];
    // The chart overhangs the picture by 30 at top and left and is 500 wider and 280 taller than
    // it.
    l.Graf_Battleplan = {-30, -30, pic.Width + 500, pic.Height + 280};
    // The view comes last because it needs every rectangle above in its final place.
    l.Vista = Vista_Grafico(pic, l.Graf_Battleplan, l.Pulsanti, l.Led_Agg_Storico_RT, l.Hsc_Graf,
                            l.Hsc_Graf_Y[size_t(grafico)], Posto_Lettura(misure, false, p.Width));
    return l;
}

// Only degrees 6..9 and 10..12 change the default-constructed result; any other degree returns it
// untouched.
DisposizioneDurata Disposizione_Durata(int grado, double topP1, double topM1)
{
    DisposizioneDurata d;
    if (grado >= 6 && grado <= 9) {
        d.invariata = false;
        d.terzi_visibili = true;
        // Degrees 6..9 show the third row: the second controls move 155 above the first and the
        // third go 170 below. Example: topP1 1000 gives Top_P2 845 and Top_P3 1170.
        d.Top_P2 = topP1 - 155;
        d.Top_M2 = topM1 - 155;
        d.Top_P3 = topP1 + 170;
        d.Top_M3 = topM1 + 170;
    } else if (grado >= 10 && grado <= 12) {
        d.invariata = false;
        d.terzi_visibili = false;
        // Degrees 10..12 hide the third row and put the second controls at the first ones' tops.
        d.Top_P2 = topP1;
        d.Top_M2 = topM1;
    }
    return d;
}

// Each band of degrees has one label; degrees outside 0..12 get an empty string.
QString Testo_Time_Frame(int grado)
{
    if (grado >= 0 && grado <= 3)
        return QStringLiteral("1 Giorno");
    if (grado >= 4 && grado <= 5)
        return QStringLiteral("1 ora");
    if (grado >= 6 && grado <= 9)
        return QStringLiteral("15 min.");
    if (grado >= 10 && grado <= 12)
        return QStringLiteral("5 min.");
    return {};
}

QString Testo_Prop_Battl(double proporzione, const QString &formatoLocale)
{
    // Exactly 1.0 is named rather than formatted. Any other ratio gets one decimal, with a comma
    // only for the UE format: 1.5 shows as "1,5" there and as "1.5" otherwise.
    if (proporzione == 1.0)
        return QStringLiteral("Standard");
    const bool ue = formatoLocale == QLatin1String("UE");
    return vb::Format(proporzione, QStringLiteral("0.0"), ue ? QLatin1Char(',') : QLatin1Char('.'));
}

// An out-of-range degree returns valido false before any array is indexed with it.
ContenutoStrumenti Contenuto_Strumenti(const Stato &stato, int grado)
{
    ContenutoStrumenti c;
    if (!GradoValido(grado))
        return c;
    c.valido = true;
    const size_t d = size_t(grado);
    const StatoCicli &cicli = stato.cicli;
    const StatoIndicatori &ind = stato.indicatori;

    // The stored zoom is rounded to a long, then clamped to int so that a huge value cannot
    // overflow the narrowing; QSlider then limits it to its own range.
    const long long zoom = vb::CLng(cicli.Zoom[d]);
    c.Sld_Zoom = int(std::clamp<long long>(zoom, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    c.Sld_Compr = cicli.Compressione[d];
    c.Text_Prop_Battl = Testo_Prop_Battl(cicli.Prop_Battleplan[d], stato.shell.Formato_Locale);
    c.Text_Time_Frame = Testo_Time_Frame(grado);
    // Any value but 1 counts as off, for the adaptive mode and for each indicator's active flag
    // alike.
    c.Opt_Val_Indicatori = ind.Modo_Adattivo[d] == 1 ? 1 : 0;
    // The volume indicator has no data on the daily degrees of underlying 5.
    c.Chk_Ind_19_Visibile = !(stato.archivio.Sottostante_Corrente == 5 && grado <= 3);
    for (size_t k = 0; k < c.Chk_Ind_Adattivi.size(); ++k)
        c.Chk_Ind_Adattivi[k] = ind.Ind_Attivo[d][k] == 1 ? 1 : 0;
    c.Text_Val_Ind = {TestoVariante(ind.Periodo_Utente_1[d]), TestoVariante(ind.Periodo_Utente_2[d])};
    // The stored duration is rounded to int before it is turned into text for this degree.
    c.Text_Dur = ciclo::Converti_Durata_Testo(cicli, stato.archivio, grado, vb::CInt(cicli.Durata[d]));
    c.Cmb_Sottocicli = QString::number(cicli.Sottocicli[d]);
    c.Cmb_Tempi = QString::number(cicli.Tempi[d]);
    c.Text_Tend = vb::CStr(cicli.Tendenza[d]);

    // Each swatch in the colour its item is drawn in.
    for (int k = 0; k < indicatori::Num_Item; ++k)
        c.Lbl_Color_ind[size_t(k)] = cicli.Colori[size_t(indicatori::Colore_Item(k))];
    return c;
}

}  // namespace layout
