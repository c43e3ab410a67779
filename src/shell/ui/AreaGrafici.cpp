/*
 * Builds the chart area's widgets and lays them out in the four-panel reduced arrangement. The
 * constructor creates four RiquadroGrafico panels and re-emits each panel's plus and minus clicks
 * as signals carrying its slot number. It also makes the tool frame, the zoom and compression
 * sliders and the coordinate box, all hidden until the one-chart layout places them.
 * Imposta_Layout_Ridotto gets rectangles in twips from layout::Layout_Ridotto, stores the panel
 * grid in the shell state and applies each rectangle to its widget in pixels. The slot accessors
 * return nullptr for slots outside 0..3.
 */
#include "shell/ui/AreaGrafici.h"

#include "Stato.h"
#include "chart/ui/GraficoWidget.h"
#include "drawing/Coordinate.h"
#include "platform/Schermo.h"
#include "shell/LayoutGrafici.h"
#include "shell/ui/PannelloAvvio.h"
#include "shell/ui/RiquadroGrafico.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

namespace {

// Takes a rectangle in twips; finestra::Piazza gets its four values in Left, Top, Width, Height
// order.
void Piazza(QWidget *w, const Rettangolo &r)
{
    finestra::Piazza(w, r.Left, r.Top, r.Width, r.Height);
}

// Moves the widget without resizing it, converting the position from twips to pixels.
void Muovi(QWidget *w, double left, double top)
{
    w->move(schermo::TwipsInPixel(left), schermo::TwipsInPixel(top));
}

}  // namespace

AreaGrafici::AreaGrafici(Stato &stato, QWidget *parent) : QWidget(parent), m_stato(stato)
{
    setObjectName(QStringLiteral("AreaGrafici"));
    for (int s = 0; s < 4; ++s) {
        Frm_Graf[size_t(s)] = new RiquadroGrafico(s, this);
        // s is captured by value, so each lambda reports its own slot rather than the loop's last
        // value.
        connect(Frm_Graf[size_t(s)]->Cmd_GRaf_P, &QPushButton::clicked, this, [this, s] { emit Cmd_GRaf_P_Cliccato(s); });
        connect(Frm_Graf[size_t(s)]->Cmd_GRaf_M, &QPushButton::clicked, this, [this, s] { emit Cmd_GRaf_M_Cliccato(s); });
    }
    Frm_Strumenti = new QFrame(this);
    Frm_Strumenti->setObjectName(QStringLiteral("Frm_Strumenti"));
    Frm_Strumenti->hide();
    Text_Time_Frame = new QLineEdit(Frm_Strumenti);
    Text_Time_Frame->setObjectName(QStringLiteral("Text_Time_Frame"));
    Text_Time_Frame->setReadOnly(true);
    Text_Time_Frame->setFocusPolicy(Qt::NoFocus);
    // The sliders belong to the area, not to Frm_Strumenti, and stay hidden until the one-chart
    // layout places and shows them; both take values 0..10.
    Sld_Zoom = new QSlider(Qt::Horizontal, this);
    Sld_Zoom->setObjectName(QStringLiteral("Sld_Zoom"));
    Sld_Zoom->setRange(0, 10);
    Sld_Zoom->hide();
    Sld_Compr = new QSlider(Qt::Horizontal, this);
    Sld_Compr->setObjectName(QStringLiteral("Sld_Compr"));
    Sld_Compr->setRange(0, 10);
    Sld_Compr->hide();
    Text_Coord_Graf = new QLineEdit(this);
    Text_Coord_Graf->setObjectName(QStringLiteral("Text_Coord_Graf"));
    Text_Coord_Graf->setReadOnly(true);
    Text_Coord_Graf->hide();
}

// A slot outside 0..3 gives nullptr, which callers must check before use.
GraficoControllo *AreaGrafici::Graf_Battleplan(int slot)
{
    return slot >= 0 && slot < 4 ? Frm_Graf[size_t(slot)]->Graf_Battleplan : nullptr;
}

BarraScorrimento *AreaGrafici::Hsc_Graf(int slot)
{
    return slot >= 0 && slot < 4 ? &Frm_Graf[size_t(slot)]->Barra_X() : nullptr;
}

BarraScorrimento *AreaGrafici::Hsc_Graf_Y(int slot)
{
    return slot >= 0 && slot < 4 ? &Frm_Graf[size_t(slot)]->Barra_Y() : nullptr;
}

// Only the horizontal bar and four of the five buttons change; Cmd_Foto, the vertical bar and the
// LED keep their visibility.
void AreaGrafici::Mostra_Comandi_Slot(int slot, bool visibili)
{
    if (slot < 0 || slot > 3)
        return;
    RiquadroGrafico *r = Frm_Graf[size_t(slot)];
    for (QWidget *w : {static_cast<QWidget *>(r->Hsc_Graf), static_cast<QWidget *>(r->Cmd_GRaf_M),
                       static_cast<QWidget *>(r->Cmd_GRaf_P), static_cast<QWidget *>(r->Cmd_Sposta),
                       static_cast<QWidget *>(r->Cmd_Coord)})
        w->setVisible(visibili);
}

int AreaGrafici::Sld_Zoom_Max() const { return Sld_Zoom->maximum(); }


void AreaGrafici::Imposta_Layout_Ridotto()
{
    StatoShell &sh = m_stato.shell;
    sh.Layout_Grafico = QStringLiteral("RIDOTTO");
    Text_Coord_Graf->hide();
    // The panels stay hidden while they are moved and resized, and the last loop shows them again.
    for (RiquadroGrafico *r : Frm_Graf)
        r->hide();
    Frm_Strumenti->hide();
    Sld_Zoom->hide();
    Sld_Compr->hide();

    // The area's pixel size is converted to twips for the layout; Piazza and Muovi convert the
    // results back.
    const layout::MisureRiquadro misure = RiquadroGrafico::Misure(disegno::Larghezza_Text_Coord_Graf(m_stato.shell));
    const layout::LayoutRidotto l = layout::Layout_Ridotto(schermo::PixelInTwips(height()),
                                                           schermo::PixelInTwips(width()),
                                                           m_stato.cicli.Conf_Grafici, misure);
    // The panel grid is kept in the shell state so that code running after this layout can read
    // it.
    sh.Altezza_Riquadro = l.Altezza_Riquadro;
    sh.Larghezza_Riquadro = l.Larghezza_Riquadro;
    sh.Top_Riquadri = l.Top_Riquadri;
    sh.Left_Riquadri = l.Left_Riquadri;

    const auto &colori = m_stato.cicli.Colori;
    for (size_t s = 0; s < 4; ++s) {
        const layout::LayoutPannello &p = l.Pannelli[s];
        RiquadroGrafico *r = Frm_Graf[s];
        Piazza(r, p.Frm_Graf);
        Muovi(r->Lbl_In_Caricamento, p.Lbl_In_Caricamento.Left, p.Lbl_In_Caricamento.Top);
        r->Lbl_In_Caricamento->raise();
        QPushButton *pulsanti[5] = {r->Cmd_Foto, r->Cmd_Sposta, r->Cmd_GRaf_P, r->Cmd_GRaf_M, r->Cmd_Coord};
        // Each button is raised above its siblings so the picture and chart placed after it do not
        // cover it.
        for (size_t b = 0; b < 5; ++b) {
            Muovi(pulsanti[b], p.Pulsanti[b].Left, p.Pulsanti[b].Top);
            pulsanti[b]->raise();
        }
        // Buttons, LED and bars show only in a slot in use; Cmd_GRaf_M is disabled here while the
        // other buttons are enabled.
        for (QPushButton *b : pulsanti)
            b->setVisible(p.in_uso);
        r->Cmd_Foto->setEnabled(true);
        r->Cmd_Sposta->setEnabled(true);
        r->Cmd_GRaf_P->setEnabled(true);
        r->Cmd_GRaf_M->setEnabled(false);
        r->Cmd_Coord->setEnabled(true);

        r->Colore_Led(colori[20]);
        Muovi(r->Led_Agg_Storico_RT, p.Led_Agg_Storico_RT.Left, p.Led_Agg_Storico_RT.Top);
        r->Led_Agg_Storico_RT->raise();
        r->Led_Agg_Storico_RT->setVisible(p.in_uso);

        Piazza(r->Hsc_Graf, p.Hsc_Graf);
        r->Hsc_Graf->raise();
        r->Hsc_Graf->setVisible(p.in_uso);
        Piazza(r->Hsc_Graf_Y, p.Hsc_Graf_Y);
        r->Hsc_Graf_Y->raise();
        r->Hsc_Graf_Y->setVisible(p.in_uso);

        Piazza(r->Pic_Graf, p.Pic_Graf);
        r->Colore_Sfondo(colori[0]);
        r->Pic_Graf->show();
        Piazza(r->Graf_Battleplan, p.Graf_Battleplan);
        r->Imposta_Vista(p.Vista);
    }
    // No chart is redrawn while Blocco_Grafici is raised, and the exit raises it; slots not in use
    // are never redrawn.
    if (!sh.Blocco_Grafici)
        for (size_t s = 0; s < 4; ++s)
            if (l.Pannelli[s].in_uso)
                Frm_Graf[s]->Graf_Battleplan->Ridisegna_Grafico();
    for (RiquadroGrafico *r : Frm_Graf)
        r->show();
}

// Sets the same colour on the LED of every panel, whether in use or not.
void AreaGrafici::Colora_Led(std::uint32_t coloreWin)
{
    for (RiquadroGrafico *r : Frm_Graf)
        r->Colore_Led(coloreWin);
}

// Hides the loading label in all four panels, whatever the layout.
void AreaGrafici::Nascondi_Etichette_Caricamento()
{
    for (RiquadroGrafico *r : Frm_Graf)
        r->Lbl_In_Caricamento->hide();
}
