// The one-chart layout of the chart frame: one panel beside the tool frame.

#include "Stato.h"
#include "chart/ui/GraficoWidget.h"
#include "drawing/Coordinate.h"
#include "indicators/ui/PannelloIndicatori.h"
#include "platform/Schermo.h"
#include "shell/LayoutGrande.h"
#include "shell/ui/AreaGrafici.h"
#include "shell/ui/PannelloAvvio.h"
#include "shell/ui/RiquadroGrafico.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>

namespace {

void Piazza(QWidget *w, const Rettangolo &r) { finestra::Piazza(w, r.Left, r.Top, r.Width, r.Height); }

void Muovi(QWidget *w, const Rettangolo &r)
{
    w->move(schermo::TwipsInPixel(r.Left), schermo::TwipsInPixel(r.Top));
}

// Turns a widget's pixel geometry into twips so the panels' current places can go to
// Layout_Grande.
Rettangolo InTwips(const QRect &r)
{
    return {schermo::PixelInTwips(r.x()), schermo::PixelInTwips(r.y()), schermo::PixelInTwips(r.width()),
            schermo::PixelInTwips(r.height())};
}

// Values written from code must not look like the user's changes to the
// controls' change handlers.
void Valore_Senza_Eventi(QSlider *s, int valore)
{
    // The blocker re-enables the slider's signals when it leaves scope, after setValue.
    const QSignalBlocker blocco(s);
    s->setValue(valore);
}

}  // namespace

// Enlarges one slot beside the tool frame; the other three panels stay hidden, but their pictures
// and vertical bars are resized to their current geometries.
void AreaGrafici::Imposta_Layout_Grande(int grafico)
{
    Stato &stato = m_stato;
    // Each panel's geometry is read before anything moves, so the hidden slots are sized from
    // where they last were.
    std::array<Rettangolo, 4> pannelli;
    for (size_t s = 0; s < 4; ++s)
        pannelli[s] = InTwips(Frm_Graf[s]->geometry());
    const layout::MisureRiquadro misure = RiquadroGrafico::Misure(disegno::Larghezza_Text_Coord_Graf(stato.shell));
    const layout::LayoutGrande l = layout::Layout_Grande(
        grafico, schermo::PixelInTwips(height()), schermo::PixelInTwips(width()),
        Rettangolo{0, 0, layout::Larghezza_Strumenti, layout::Altezza_Strumenti}, pannelli,
        stato.cicli.Conf_Grafici, misure);
    // A slot outside 0..3 leaves the area as it was, layout name included.
    if (!l.valido)
        return;

    stato.shell.Layout_Grafico = QStringLiteral("GRANDE");
    Text_Coord_Graf->hide();
    for (RiquadroGrafico *r : Frm_Graf)
        r->hide();

    Piazza(Frm_Strumenti, l.Frm_Strumenti);
    Frm_Strumenti->setFrameShape(QFrame::StyledPanel);
    // In the tool frame's own coordinates: 100 in from each side, 300 tall, ending 100 above its
    // bottom.
    Piazza(Text_Time_Frame, Rettangolo{100, layout::Altezza_Strumenti - 400, layout::Larghezza_Strumenti - 200, 300});

    const auto &colori = stato.cicli.Colori;
    RiquadroGrafico *r = Frm_Graf[size_t(l.grafico)];
    Piazza(r, l.Frm_Graf);
    QPushButton *pulsanti[5] = {r->Cmd_Foto, r->Cmd_Sposta, r->Cmd_GRaf_P, r->Cmd_GRaf_M, r->Cmd_Coord};
    for (size_t b = 0; b < 5; ++b) {
        Muovi(pulsanti[b], l.Pulsanti[b]);
        pulsanti[b]->raise();
    }
    // Enabling follows the layout's flags, which leave Cmd_Sposta and Cmd_GRaf_P off.
    for (size_t b = 0; b < 5; ++b)
        pulsanti[b]->setEnabled(l.Pulsanti_Abilitati[b]);

    r->Colore_Led(colori[20]);
    Muovi(r->Led_Agg_Storico_RT, l.Led_Agg_Storico_RT);
    r->Led_Agg_Storico_RT->raise();
    Piazza(r->Hsc_Graf, l.Hsc_Graf);
    r->Hsc_Graf->raise();
    // Vertical bars are placed in all four slots, each shown according to its slot's
    // configuration, even where the panel stays hidden.
    for (size_t s = 0; s < 4; ++s) {
        QScrollBar *y = Frm_Graf[s]->Hsc_Graf_Y;
        Piazza(y, l.Hsc_Graf_Y[s]);
        y->raise();
        y->setVisible(l.Hsc_Graf_Y_Visibile[s]);
    }
    for (size_t s = 0; s < 4; ++s) {
        Piazza(Frm_Graf[s]->Pic_Graf, l.Pic_Graf[s]);
        Frm_Graf[s]->Colore_Sfondo(colori[0]);
    }
    Piazza(r->Graf_Battleplan, l.Graf_Battleplan);
    r->Imposta_Vista(l.Vista);

    // The tool controls show the current degree; if that degree is invalid they keep their
    // previous values, and the frame is still shown.
    const layout::ContenutoStrumenti c = layout::Contenuto_Strumenti(stato, stato.cicli.Grado_Corrente);
    if (c.valido) {
        Valore_Senza_Eventi(Sld_Zoom, c.Sld_Zoom);
        Valore_Senza_Eventi(Sld_Compr, c.Sld_Compr);
        Text_Time_Frame->setText(c.Text_Time_Frame);
        // With no indicator panel, only the sliders and the time-frame text are filled.
        if (Pannello_Indicatori)
            Pannello_Indicatori->Riempi(c.Opt_Val_Indicatori, c.Chk_Ind_19_Visibile, c.Chk_Ind_Adattivi,
                                        c.Text_Val_Ind, c.Lbl_Color_ind);
    }

    Frm_Strumenti->show();
    Frm_Strumenti->raise();
    Piazza(Sld_Zoom, layout::Sld_Zoom_Grande);
    Piazza(Sld_Compr, layout::Sld_Compr_Grande);
    Sld_Zoom->show();
    Sld_Compr->show();
    // The enlarged panel is redrawn and shown last, once its controls and the tool frame are in
    // place.
    r->Graf_Battleplan->Ridisegna_Grafico();
    r->show();
}
