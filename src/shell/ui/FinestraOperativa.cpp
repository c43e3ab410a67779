/*
 * Builds the working window on top of FormS1 and wires its parts together: the indicator engine,
 * the chart area and side panels, the chart tools, and the controllers for loading, real time,
 * redrawing, layout, appearance, the underlying and degrees. Widgets are parented to the form's
 * frames and controllers to this object, so Qt owns them, and Parti keeps only raw pointers to
 * them beside the few objects it holds itself. Each part is made after those it takes by
 * reference. Collegamenti, which passes one controller's requests to the others, gets its
 * controller pointers only once all of them exist. The accessors hand these parts to the rest of
 * the program, and the form's exit signal stops the timer and any loading here.
 */
#include "shell/ui/FinestraOperativa.h"

#include "Stato.h"
#include "chart/ui/GraficoWidget.h"
#include "drawing/ui/PannelloOggetti.h"
#include "drawing/ui/PulsantiStrumenti.h"
#include "drawing/ui/StrumentiFinestra.h"
#include "indicators/MotoreIndicatori.h"
#include "indicators/ui/PannelloIndicatori.h"
#include "market/SessioneQuotazioni.h"
#include "platform/Schermo.h"
#include "shell/ComandiGrafico.h"
#include "shell/LayoutGrande.h"
#include "shell/ui/AreaGrafici.h"
#include "shell/ui/Avvisi.h"
#include "shell/ui/ControlliCiclo.h"
#include "shell/ui/ControlloreAspetto.h"
#include "shell/ui/ControlloreCaricamento.h"
#include "shell/ui/ControlloreGradi.h"
#include "shell/ui/ControlloreLayout.h"
#include "shell/ui/ControlloreRidisegno.h"
#include "shell/ui/ControlloreSottostante.h"
#include "shell/ui/ControlloreTempoReale.h"
#include "shell/ui/DialoghiFinestra.h"
#include "shell/ui/FormS1.h"
#include "shell/ui/NavigazioneFinestra.h"
#include "shell/ui/PannelliFinestra.h"
#include "shell/ui/PannelloCicli.h"
#include "shell/ui/PannelloQuotazioni.h"
#include "shell/ui/PannelloStorico.h"
#include "shell/ui/RiquadroGrafico.h"
#include "shell/ui/ServiziFinestra.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// What one controller asks of the others, passed on by the window.
class Collegamenti : public RichiesteCambio, public RichiesteGradi {
public:
    Collegamenti(BloccoFinestra &blocco, ControlloreCaricamento &caricamento) : m_blocco(blocco), m_caricamento(caricamento) {}
    // Filled by the window's constructor after every controller is built; the requests below that
    // use them dereference them directly, so they rely on being set first.
    ControlloreTempoReale *tempoReale = nullptr;
    ControlloreRidisegno *ridisegno = nullptr;
    ControlloreLayout *layout = nullptr;

    // The loader's sequence decides whether a loading is under way; it is the same sequence the
    // exit cancels.
    bool Caricamento_In_Corso() const override { return m_caricamento.Sequenza().In_Corso(); }
    void Disabilita_Finestra() override { m_blocco.Disabilita_Finestra(); }
    void Abilita_Finestra() override { m_blocco.Abilita_Finestra(); }
    void Ferma_Dati_RT() override
    {
        // With no session linked, nothing is stopped; otherwise the watchdog is stopped before the
        // server's real-time data is blocked.
        if (SessioneQuotazioni *sessione = m_caricamento.Sessione()) {
            sessione->Ferma_Watchdog();
            sessione->Blocca_Dati_RT_Dal_Server();
        }
    }
    void Cancella_Grafici() override { tempoReale->Cancella_Grafici(); }
    void Chiudi_Storico() override { layout->Chiudi_Storico(); }
    void Mostra_Pannello_Cambio() override { m_caricamento.Mostra_Pannello_Cambio(); }
    void Carica_Sottostante() override { m_caricamento.Carica_Sottostante(); }
    void Imposta_Layout_Ridotto() override { layout->Imposta_Layout_Ridotto(); }
    void Imposta_Opzione_Grafici() override { ridisegno->Imposta_Opzione_Grafici(); }

private:
    BloccoFinestra &m_blocco;
    ControlloreCaricamento &m_caricamento;
};

// The indicator panel's beep and refused saves, told as the rest of the window tells them.
class AvvisiPannelloIndicatori : public AvvisiIndicatori {
public:
    void Segnale_Acustico() override { QApplication::beep(); }
    // Goes through the same modal notice with one OK button that the rest of the window uses,
    // under the program's title and with the attention icon.
    void Errore_Salvataggio(const QString &errore) override
    {
        finestra::Mostra_Avviso(Avviso::Attenzione, QStringLiteral("Wavelore \u00AE"), errore);
    }
};

}  // namespace

// What the window builds: the adapters, the engine, the panels and the controllers
// (QObject children of the window).
struct FinestraOperativa::Parti {
    // The dialogs start as DialoghiUtente on the form, held inside DialoghiInoltrati;
    // Imposta_Dialoghi later changes what that same object holds, and that object is the one the
    // controllers are given.
    explicit Parti(FormS1 &form) : dialoghi(std::make_unique<DialoghiUtente>(form)), blocco(form) {}
    DialoghiInoltrati dialoghi;
    // Disables and re-enables the whole form; Collegamenti and the exit handler both go through
    // it.
    BloccoFinestra blocco;
    std::unique_ptr<ServiziFinestra> servizi;
    std::unique_ptr<IndicatoriFinestra> ambienteIndicatori;
    std::unique_ptr<MotoreIndicatori> motore;
    std::unique_ptr<Collegamenti> collegamenti;
    // Owned by their Qt parents, not by Parti; each stays null only until the constructor reaches
    // it.
    AreaGrafici *area = nullptr;
    PannelloStorico *storico = nullptr;
    PannelloQuotazioni *quotazioni = nullptr;
    PannelloCicli *cicli = nullptr;
    StrumentiFinestra *strumenti = nullptr;
    ControlliCiclo *controlliCiclo = nullptr;
    ControlloreTempoReale *tempoReale = nullptr;
    ControlloreRidisegno *ridisegno = nullptr;
    ControlloreSottostante *sottostante = nullptr;
    ControlloreCaricamento *caricamento = nullptr;
    ControlloreLayout *layout = nullptr;
    ControlloreAspetto *aspetto = nullptr;
};

FinestraOperativa::FinestraOperativa(FormS1 &form)
    : QObject(&form), m_form(form), m_parti(std::make_unique<Parti>(form))
{
    setObjectName(QStringLiteral("FinestraOperativa"));
    // p is the Parti owned by m_parti and lives as long as this object; the lambdas below capture
    // it by reference and are connected with this as context, so they stop being called once this
    // object is destroyed.
    Parti &p = *m_parti;
    Stato &stato = form.S();
    p.servizi = std::make_unique<ServiziFinestra>(*this, p.dialoghi);
    p.ambienteIndicatori = std::make_unique<IndicatoriFinestra>(*this);
    // The engine comes first: the redraw controller and the indicator panel both take it by
    // reference.
    p.motore = std::make_unique<MotoreIndicatori>(stato.shell, stato.archivio, stato.mercato, stato.cicli,
                                                  stato.indicatori, p.ambienteIndicatori.get());

    p.area = new AreaGrafici(stato, form.Frm_Battleplan);
    p.storico = new PannelloStorico(stato, form.Frm_Storico);
    p.quotazioni = new PannelloQuotazioni(stato, form.Frm_Dati_Sot, &form);
    p.cicli = new PannelloCicli(stato, form.Frm_Tipo_Ciclo);
    // Needs both the area and the engine, so it is built after them.
    p.ridisegno = new ControlloreRidisegno(stato, *p.area, *p.motore, this);
    {
        // The chart tools: the four charts' mouse and key events, the tool buttons in Frm_Strumenti.
        std::array<GraficoWidget *, 4> grafici{};
        // The four chart frames, indices 0 to 3, each give their chart widget to the tools.
        for (int s = 0; s < 4; ++s)
            grafici[size_t(s)] = p.area->Frm_Graf[size_t(s)]->Graf_Battleplan;
        auto *strumenti = new StrumentiFinestra(
            StatoStrumenti{stato.shell, stato.archivio, stato.mercato, stato.cicli, stato.disegno}, *p.area, grafici,
            this);
        strumenti->setObjectName(QStringLiteral("StrumentiFinestra"));
        strumenti->Imposta_Servizi(std::make_unique<ServiziStrumentiFinestra>(*this));
        strumenti->Prepara_Finestra(&form);
        PulsantiStrumenti *pulsanti = strumenti->Crea_Pulsanti(p.area->Frm_Strumenti);
        pulsanti->adjustSize();
        // The grid and price-line buttons switch a setting of the current degree.
        const auto esito = [](const comandi::EsitoComando &e) {
            // An empty error means the command succeeded; anything else becomes an attention
            // notice.
            if (!e.errore.isEmpty())
                finestra::Mostra_Avviso(Avviso::Attenzione, QStringLiteral("Wavelore \u00AE"), e.errore);
        };
        for (int i = 0; i < 2; ++i)
            connect(pulsanti->Cmd_Griglia_Graf[size_t(i)], &QToolButton::clicked, this, [this, i, esito, &p] {
                esito(comandi::Cmd_Griglia_Graf_Click(m_form.S(), *p.area, i));
            });
        connect(pulsanti->Cmd_Linea_Stor, &QToolButton::clicked, this,
                [this, esito, &p] { esito(comandi::Cmd_Linea_Stor_Click(m_form.S(), *p.area)); });
        strumenti->Text_Coord_Graf = p.area->Text_Coord_Graf;
        connect(strumenti, &StrumentiFinestra::Casella_Testo_Aperta, this, [this, &p](bool aperta) {
            // The current chart is clamped into the four frames: for example -1 gives chart 0 and
            // 7 gives chart 3. While the text box is open, that chart's buttons and the frames
            // around it are disabled, and they come back once it closes.
            const int s = std::clamp(m_form.S().cicli.Grafico_Corrente, 0, 3);
            RiquadroGrafico *r = p.area->Frm_Graf[size_t(s)];
            for (QWidget *w : {static_cast<QWidget *>(r->Cmd_Foto), static_cast<QWidget *>(r->Cmd_GRaf_M),
                               static_cast<QWidget *>(m_form.Frm_Battleplan),
                               static_cast<QWidget *>(p.area->Frm_Strumenti), static_cast<QWidget *>(r),
                               static_cast<QWidget *>(m_form.Frm_Dati_Sot),
                               static_cast<QWidget *>(m_form.Frm_Tipo_Ciclo)})
                w->setEnabled(!aperta);
        });
        connect(strumenti->Frm_Ogg_Graf, &PannelloOggetti::Aperto, this, [this](bool aperto) {
            // While the objects panel is open, the underlying data, the cycle type and the chat
            // cannot be used.
            for (QWidget *w : {static_cast<QWidget *>(m_form.Frm_Dati_Sot),
                               static_cast<QWidget *>(m_form.Frm_Tipo_Ciclo), static_cast<QWidget *>(m_form.Text_Chat)})
                w->setEnabled(!aperto);
        });
        for (int s = 0; s < 4; ++s)
            connect(p.area->Frm_Graf[size_t(s)]->Cmd_Coord, &QPushButton::clicked, this,
                    [strumenti, s] { strumenti->Strumenti().Cmd_Coord_Click(s); });
        p.strumenti = strumenti;
    }
    {
        // The indicator panel must fit in the band the layout keeps for indicators; otherwise the
        // build fails here.
        static_assert(PannelloIndicatori::Altezza <= layout::Altezza_Indicatori);
        auto *pi = new PannelloIndicatori(stato.shell, stato.archivio, stato.cicli, stato.indicatori, *p.motore,
                                          *p.ambienteIndicatori, p.area->Frm_Strumenti);
        // Placed at the left edge of the tool frame, at Top_Indicatori, with both values converted
        // from twips to pixels.
        pi->move(schermo::TwipsInPixel(0), schermo::TwipsInPixel(layout::Top_Indicatori));
        pi->Imposta_Avvisi(std::make_unique<AvvisiPannelloIndicatori>());
        p.area->Pannello_Indicatori = pi;
    }
    // The panels' scroll bars and the two sliders, and the cycle controls of the tool frame.
    auto *navigazione = new NavigazioneFinestra(stato, *p.area, *p.ridisegno, *p.motore, this);
    // The cycle controls take the navigation that NavigazioneFinestra built, so they come after
    // it.
    p.controlliCiclo = new ControlliCiclo(stato, *p.area, *p.ridisegno, *p.cicli, navigazione->Navigazione(),
                                          p.area->Frm_Strumenti);
    // The form is its parent and owns it; no pointer to it is kept.
    new PannelliFinestra(stato, *p.area, &form, form.Scrittore_Immagini());  // the panels' picture and move buttons
    form.Frm_Battleplan->setFrameShape(QFrame::StyledPanel);
    form.Frm_Storico->setFrameShape(QFrame::StyledPanel);
    // The frames' captions sit in the band their layouts keep free at the top.
    for (QFrame *cornice : {form.Frm_Battleplan, form.Frm_Storico}) {
        // For example, Frm_Battleplan gets " Grafici Battleplan " in a label named
        // "Frm_Battleplan_Caption", set 100 twips from the left at the top; raise keeps it above
        // the frame's other children.
        auto *titolo = new QLabel(cornice == form.Frm_Battleplan ? QStringLiteral(" Grafici Battleplan ")
                                                                  : QStringLiteral(" Dati Storico "),
                                  cornice);
        titolo->setObjectName(cornice->objectName() + QStringLiteral("_Caption"));
        titolo->setTextFormat(Qt::PlainText);
        titolo->move(schermo::TwipsInPixel(100), 0);
        titolo->adjustSize();
        titolo->raise();
    }


    // The loader is built before Collegamenti, which holds a reference to it.
    p.caricamento = new ControlloreCaricamento(form, *p.quotazioni, *p.servizi, p.dialoghi, this);
    p.collegamenti = std::make_unique<Collegamenti>(p.blocco, *p.caricamento);
    p.tempoReale = new ControlloreTempoReale(stato, *p.area, *p.quotazioni, p.dialoghi, this);
    p.layout = new ControlloreLayout(stato, form, *p.area, *p.storico, *p.quotazioni, *p.controlliCiclo,
                                     *p.strumenti, this);
    p.aspetto = new ControlloreAspetto(stato, form, *p.area, *p.quotazioni, *p.storico, *p.cicli, this);
    // The underlying controller and the degree controller send their requests to the other
    // controllers through Collegamenti.
    p.sottostante = new ControlloreSottostante(stato, form, *p.area, *p.quotazioni, *p.collegamenti, this);
    new ControlloreGradi(stato, *p.cicli, *p.area, *p.motore, *p.collegamenti, this);
    new ControlloreLink(form, p.dialoghi, this);
    // Set last, once the real-time, redraw and layout controllers all exist.
    p.collegamenti->tempoReale = p.tempoReale;
    p.collegamenti->ridisegno = p.ridisegno;
    p.collegamenti->layout = p.layout;

    // A finished loading is passed on to the underlying controller, and new colours go to the
    // real-time controller.
    connect(p.caricamento, &ControlloreCaricamento::Caricamento_Concluso, p.sottostante,
            &ControlloreSottostante::Caricamento_Concluso);
    connect(p.aspetto, &ControlloreAspetto::Colori_Impostati, p.tempoReale, &ControlloreTempoReale::Nuovi_Colori);
    // The exit has begun: no timer's work and no loading goes on in its waits, and the
    // window stays held whatever else lets go of it.
    connect(&form, &FormS1::Uscita_Iniziata, this, [&p] {
        // The timer is stopped and the loading cancelled before the form is disabled, so nothing
        // of either runs while the exit waits.
        p.servizi->Ferma_Timer();
        p.caricamento->Sequenza().Annulla();
        p.blocco.Disabilita_Finestra();
    });
}

// Defined here, where Parti is a complete type, so m_parti can destroy it.
FinestraOperativa::~FinestraOperativa() = default;

FinestraOperativa *finestra::Prepara_Finestra_Operativa(FormS1 &form)
{
    // The form is the new object's Qt parent and deletes it with itself.
    return new FinestraOperativa(form);
}

MotoreIndicatori &FinestraOperativa::Motore() { return *m_parti->motore; }
// The loading sequence belongs to the loader; the window only passes it on.
Caricamento &FinestraOperativa::Sequenza() { return m_parti->caricamento->Sequenza(); }
BloccoFinestra &FinestraOperativa::Blocco() { return m_parti->blocco; }
AreaGrafici *FinestraOperativa::Area() const { return m_parti->area; }
PannelloStorico *FinestraOperativa::Storico() const { return m_parti->storico; }
PannelloQuotazioni *FinestraOperativa::Quotazioni() const { return m_parti->quotazioni; }
PannelloCicli *FinestraOperativa::Cicli() const { return m_parti->cicli; }
StrumentiFinestra *FinestraOperativa::Strumenti() const { return m_parti->strumenti; }
ControlliCiclo *FinestraOperativa::Controlli_Ciclo() const { return m_parti->controlliCiclo; }
ControlloreTempoReale &FinestraOperativa::Tempo_Reale() { return *m_parti->tempoReale; }
ControlloreRidisegno &FinestraOperativa::Ridisegno() { return *m_parti->ridisegno; }
ControlloreSottostante &FinestraOperativa::Sottostante() { return *m_parti->sottostante; }
ControlloreCaricamento &FinestraOperativa::Caricamento_Avvio() { return *m_parti->caricamento; }
ControlloreLayout &FinestraOperativa::Layout() { return *m_parti->layout; }
ControlloreAspetto &FinestraOperativa::Aspetto() { return *m_parti->aspetto; }

void FinestraOperativa::Collega_Sessione(SessioneQuotazioni *sessione) { m_parti->caricamento->Collega_Sessione(sessione); }

// The loader keeps the session; this returns null when none is linked, which is the case
// Ferma_Dati_RT checks for.
SessioneQuotazioni *FinestraOperativa::Sessione() const { return m_parti->caricamento->Sessione(); }

void FinestraOperativa::Imposta_Dialoghi(std::unique_ptr<DialoghiFinestra> dialoghi)
{
    // A null set of dialogs is ignored, and the current ones stay in place.
    if (dialoghi)
        m_parti->dialoghi.Imposta(std::move(dialoghi));
}
