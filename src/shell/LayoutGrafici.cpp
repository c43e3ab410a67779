/*
 * Pure geometry in twips, computed from window and frame sizes without touching any widget.
 * Layout_Storico places the history panel at the right edge, and Layout_Con_Storico then fits the
 * chart frame up to that panel's Left; otherwise Layout_Senza_Storico gives the frame the width up
 * to the right margin. Layout_Ridotto splits the frame into a 2x2 grid and, for each panel, passes
 * the rectangles it computes to Posto_Lettura and Vista_Grafico to find what part of the chart
 * stays visible. Azione_Resize decides whether any layout should run.
 */
#include "shell/LayoutGrafici.h"

#include "drawing/Coordinate.h"
#include "platform/VbRuntime.h"

#include <algorithm>

namespace layout {

namespace {

double NonNegativo(double x) { return std::max(0.0, x); }

bool Ue(const QString &formatoLocale) { return formatoLocale == QLatin1String("UE"); }

}  // namespace

Rettangolo Layout_Senza_Storico(double W, double H, const Rettangolo &frmDatiSot)
{
    Rettangolo r;
    r.Top = 100;
    // The frame starts 80 to the right of the data panel: with Left 100 and Width 900 it starts at
    // 1080.
    r.Left = frmDatiSot.Left + 80 + frmDatiSot.Width;
    // 750 is reserved below the frame; for H under 750 the height is 0 rather than negative.
    r.Height = NonNegativo(H - 750);
    r.Width = NonNegativo(W - 350 - r.Left);
    return r;
}

Rettangolo Layout_Con_Storico(double H, const Rettangolo &frmDatiSot, const Rettangolo &frmStorico)
{
    Rettangolo r;
    r.Top = 100;
    r.Left = frmDatiSot.Left + 80 + frmDatiSot.Width;
    r.Height = NonNegativo(H - 750);
    // This leaves a gap of 100 before the history panel.
    r.Width = NonNegativo(frmStorico.Left - r.Left - 100);
    return r;
}

LayoutStorico Layout_Storico(double W, double H, double topBattleplan, const QString &formatoLocale, int tab)
{
    const bool ue = Ue(formatoLocale);
    LayoutStorico l;
    l.Frm_Storico.Height = NonNegativo(H - 750);
    l.Frm_Storico.Width = ue ? 2800 : 2850;
    l.Frm_Storico.Top = topBattleplan;
    // The panel ends 250 from the right edge: with W 18100 in the UE format, Left is 18100 - 250 -
    // 2800 = 15050.
    l.Frm_Storico.Left = W - 250 - l.Frm_Storico.Width;
    // For a tab outside 0..3 only the frame is set, and tab_valida stays false.
    if (tab < 0 || tab > 3)
        return l;
    l.tab_valida = true;
    l.TabPage.Top = 300;
    l.TabPage.Left = ue ? 100 : 200;
    l.TabPage.Height = NonNegativo(l.Frm_Storico.Height - 200 - l.TabPage.Top);
    l.TabPage.Width = ue ? 2570 : 2650;
    l.Griglia.Top = 350;
    l.Griglia.Left = 10;
    l.Griglia.Height = NonNegativo(l.TabPage.Height - 350);
    l.Griglia.Width = NonNegativo(l.TabPage.Width - 10);
    l.Colonne = ue ? std::array<double, 3>{830, 630, 830} : std::array<double, 3>{800, 800, 800};
    return l;
}

std::array<int, 3> Colonne_Storico_Nello_Spazio(std::array<int, 3> larghezze, const std::array<int, 3> &testi,
                                                int spazio)
{
    // The excess is what the columns need beyond the space: widths 100, 80 and 120 in a space of
    // 250 give 50.
    int eccesso = larghezze[0] + larghezze[1] + larghezze[2] - spazio;
    // Times and dates have fixed forms; the close keeps its room for the widest prices.
    for (size_t c : {size_t(1), size_t(0), size_t(2)}) {
        // Each column gives up at most its slack over its text. With texts of 90, 60 and 100,
        // column 1 gives 20, column 0 gives 10 and column 2 gives 20, for 90, 60, 100. A column
        // narrower than its text, or a negative excess, gives up nothing.
        const int tolto = std::clamp(larghezze[c] - testi[c], 0, std::max(0, eccesso));
        larghezze[c] -= tolto;
        eccesso -= tolto;
    }
    return larghezze;
}

LayoutRidotto Layout_Ridotto(double frameH, double frameW, const std::array<SlotGrafico, 4> &confGrafici,
                             const MisureRiquadro &misure)
{
    LayoutRidotto l;
    // This subtracts a top of 250, a gap of 100 and a bottom margin of 100, then halves for two
    // rows: frameH 5450 gives 2500.
    const int H = std::max(0, vb::CInt((frameH - 250 - 100 - 100) / 2));
    const int W = std::max(0, vb::CInt((frameW - 100 - 100 - 100) / 2));
    l.Altezza_Riquadro = H;
    l.Larghezza_Riquadro = W;
    // The second row starts one gap of 100 below the first.
    l.Top_Riquadri = {250, 250, 350 + H, 350 + H};
    l.Left_Riquadri = {100, 200 + W, 100, 200 + W};

    static constexpr std::array<double, 5> leftPulsanti{300, 650, 1000, 1350, 1700};
    for (size_t s = 0; s < 4; ++s) {
        LayoutPannello &p = l.Pannelli[s];
        const SlotGrafico &slot = confGrafici[s];
        p.in_uso = slot.in_uso == 1;
        // The position picks the grid cell, so a slot may be drawn in another slot's cell; two
        // slots with the same position get the same rectangle.
        const int pos = slot.posizione >= 0 && slot.posizione <= 3 ? slot.posizione : int(s);
        p.Frm_Graf = {double(l.Left_Riquadri[size_t(pos)]), double(l.Top_Riquadri[size_t(pos)]), double(W), double(H)};

        p.Lbl_In_Caricamento = {(W - misure.Larghezza_Etichetta) / 2, (H - misure.Altezza_Etichetta) / 2,
                                misure.Larghezza_Etichetta, misure.Altezza_Etichetta};
        for (size_t b = 0; b < 5; ++b)
            p.Pulsanti[b] = {leftPulsanti[b], 100, misure.Lato_Pulsante, misure.Lato_Pulsante};
        p.Led_Agg_Storico_RT = {W - 100 - misure.Larghezza_Led, 100, misure.Larghezza_Led, misure.Larghezza_Led};
        p.Hsc_Graf = {100, (H - 100) - misure.Altezza_Hsc, NonNegativo(W - 200), misure.Altezza_Hsc};
        p.Hsc_Graf_Y = {W - 100 - misure.Larghezza_Hsc_Y, 500, misure.Larghezza_Hsc_Y, NonNegativo(H - 900.0)};
        p.Pic_Graf = {0, 0, double(W), double(H)};
        // The chart starts 30 left of and above the picture box and runs past its right and
        // bottom; Vista_Grafico measures what stays hidden.
        p.Graf_Battleplan = {-30, -30, p.Pic_Graf.Width + 500, p.Pic_Graf.Height + 280};
        p.Vista = Vista_Grafico(p.Pic_Graf, p.Graf_Battleplan, p.Pulsanti, p.Led_Agg_Storico_RT, p.Hsc_Graf,
                                p.Hsc_Graf_Y, Posto_Lettura(misure, true, W));
    }
    return l;
}

Rettangolo Posto_Lettura(const MisureRiquadro &misure, bool ridotto, double larghezzaPannello)
{
    // Written as a negation so that NaN, zero or a negative width also yields the empty rectangle,
    // which Vista_Grafico treats as no readout.
    if (!(misure.Larghezza_Text_Coord_Graf > 0))
        return {};
    const disegno::PostoLettura p =
        disegno::Posto_Text_Coord_Graf(misure.Larghezza_Text_Coord_Graf, ridotto, larghezzaPannello);
    return {p.Left, p.Top, p.Width, p.Height};
}

VistaGrafico Vista_Grafico(const Rettangolo &pic, const Rettangolo &graf, const std::array<Rettangolo, 5> &pulsanti,
                           const Rettangolo &led, const Rettangolo &hsc, const Rettangolo &hscY,
                           const Rettangolo &lettura)
{
    // The chart and what the picture box shows of it, in the panel's coordinates.
    const double left = pic.Left + graf.Left, top = pic.Top + graf.Top;
    const double right = left + graf.Width, bottom = top + graf.Height;
    // The visible part is where the chart and the picture box overlap.
    const double leftVista = std::max(left, pic.Left), topVista = std::max(top, pic.Top);
    const double rightVista = std::min(right, pic.Left + pic.Width);
    const double bottomVista = std::min(bottom, pic.Top + pic.Height);

    double fondoStriscia = led.Top + led.Height, fineTasti = 0, fineTitolo = led.Left;
    for (const Rettangolo &b : pulsanti) {
        fondoStriscia = std::max(fondoStriscia, b.Top + b.Height);
        fineTasti = std::max(fineTasti, b.Left + b.Width);
    }
    if (lettura.Width > 0) {
        fondoStriscia = std::max(fondoStriscia, lettura.Top + lettura.Height);
        fineTitolo = std::min(fineTitolo, lettura.Left);
    }
    VistaGrafico v;
    // The top inset reaches down to whichever is lower, the picture top or the strip bottom. For a
    // Layout_Ridotto panel the chart top is -30 and the buttons end at 400, so Top is 430 and Left
    // is 30.
    v.Coperta = {NonNegativo(leftVista - left), NonNegativo(std::max(topVista, fondoStriscia) - top),
                 NonNegativo(right - std::min(rightVista, hscY.Left)), NonNegativo(bottom - std::min(bottomVista, hsc.Top))};
    v.Testata = {NonNegativo(std::max(leftVista, fineTasti) - left), NonNegativo(topVista - top),
                 NonNegativo(right - std::min(rightVista, fineTitolo)), 0};
    return v;
}

AzioneResize Azione_Resize(bool bloccoGrafici, bool minimizzata, double W, double H)
{
    // A blocked or minimized window is never corrected, whatever its size.
    if (bloccoGrafici || minimizzata)
        return AzioneResize::Nessuna;
    if (W < Larghezza_Minima || H < Altezza_Minima)
        return AzioneResize::Correggi;
    return AzioneResize::Ridisponi;
}

}  // namespace layout
