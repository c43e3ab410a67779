#include "cycle/ModelloCiclo.h"

#include "archive/StatoArchivio.h"
#include "cycle/PosizioneBarra.h"
#include "cycle/SalvaParametro.h"
#include "platform/StatoProgramma.h"
#include "platform/VbRuntime.h"

#include <cmath>

namespace ciclo {

namespace {

constexpr double Nominale[] = {2048, 1024, 512, 256, 128, 64, 32, 16, 8, 4, 2, 1, 0.5};
constexpr double Minima[] = {1024, 512, 256, 128, 64, 32, 16, 8, 4, 2, 1, 0.5, 0.3};
constexpr double Massima[] = {2600, 2048, 1024, 512, 256, 128, 64, 32, 16, 8, 4, 2, 1};
constexpr double Fattore_Compressione[] = {30, 90, 90, 90, 100, 50, 100, 50, 25, 25, 70, 70, 35};

double numero(const QString &testo) { return vb::CDbl(testo, 0.0); }
int intero(const QString &testo) { return vb::CInt(numero(testo)); }

// Bars of `giorni` trading days for the degree, in the order of operations the
// stored bounds were always computed with.
double barreDiGiorni(const StatoArchivio &archivio, const StatoCicli &cicli, int grado, double giorni)
{
    const double b15 = cicli.Barre_15M_Giorno;
    if (grado <= 3)
        return b15 * giorni / b15;
    if (grado <= 5)
        return giorni * archivio.Tab_Sottostanti[size_t(archivio.Sottostante_Corrente)].Barre_1H_Giorno;
    if (grado <= 9)
        return b15 * giorni;
    return b15 * giorni * 3;
}

// Where the loading's corrections go: into the batch when there is one; else saved at
// once, the first refusal kept.
struct Correzioni {
    const StatoProgramma &programma;
    const StatoArchivio &stato;
    archivio::Lotto *lotto;
    QString errore;

    void salva(const StatoCicli &cicli, archivio::Codice_Modifica codice, int grado)
    {
        if (lotto) {
            if (auto voce = Voce_Parametro(programma, stato, cicli, codice, grado))
                lotto->push_back(std::move(*voce));
            return;
        }
        QString e;
        if (!Salva_Parametro(programma, stato, cicli, codice, grado, &e) && errore.isEmpty())
            errore = e;
    }
};

// A stored value of degree position `d` (0-based).
const QString &campo(const TabellaCicli &tab, PosizioneCiclo posizione, size_t d)
{
    return tab[size_t(posizione)][d + 1];
}

// The underlying's own row: its name, bars a day, session and price format.
void copiaSottostante(const RigaSottostante &riga, StatoMercato &mercato, StatoCicli &c)
{
    c.Sottostante = riga.Nome;
    c.Barre_15M_Giorno = riga.Barre_15M_Giorno;
    c.Fattore_Durata = riga.Fattore_Durata;
    c.Inizio_Sessione = riga.Inizio_Sessione;
    mercato.Fine_Sessione = riga.Fine_Sessione;
    c.Durata_Sessione = riga.Durata_Sessione;
    mercato.Formato_Prezzo = riga.Formato_Prezzo;
}

// Zoom, the duration's bounds in bars of each degree, compression.
void limitiGradi(const StatoArchivio &a, const TabellaCicli &tab, StatoCicli &c)
{
    for (size_t d = 0; d < size_t(costanti::Num_Gradi); ++d) {
        const int g = int(d);
        c.Zoom[d] = numero(campo(tab, PosizioneCiclo::Zoom, d));
        c.Durata_Minima[d] = vb::Int(barreDiGiorni(a, c, g, c.Durata_Min_Grado[d]));
        c.Barre_Calcolo[d] = vb::Int(barreDiGiorni(a, c, g, c.Durata_Max_Grado[d]));
        c.Durata_Standard[d] = vb::Int(barreDiGiorni(a, c, g, c.Durata_Nominale_Grado[d]));
        c.Compressione[d] = intero(campo(tab, PosizioneCiclo::Compressione, d));
        c.Scostamento_Ciclo[d] = c.Compressione[d] * c.Compressione_Grado[d];
    }
}

// The tuning settings and the duration: one outside its bounds gives way to the degree's
// standard, saved.
void regolazioni(const TabellaCicli &tab, StatoCicli &c, Correzioni &correzioni)
{
    for (size_t d = 0; d < size_t(costanti::Num_Gradi); ++d) {
        c.Sottocicli[d] = intero(campo(tab, PosizioneCiclo::Sottocicli, d));
        c.Tempi[d] = intero(campo(tab, PosizioneCiclo::Tempi, d));
        c.Tendenza[d] = numero(campo(tab, PosizioneCiclo::Tendenza, d));
        c.Posizione_Asse_Y[d] = intero(campo(tab, PosizioneCiclo::Posizione_Asse_Y, d));
        const double prop = numero(campo(tab, PosizioneCiclo::Prop_Battleplan, d));
        c.Prop_Battleplan[d] = prop < 1.1 ? 1.0 : prop;
        const double durata = numero(campo(tab, PosizioneCiclo::Durata, d));
        const bool fuori = durata < c.Durata_Minima[d] || durata > c.Barre_Calcolo[d];
        c.Durata[d] = fuori ? c.Durata_Standard[d] : durata;
        if (fuori)
            correzioni.salva(c, archivio::Codice_Modifica::Durata, int(d));
    }
}

// The position of the bar a stored start names, none (0) when no bar does: a daily
// degree's by its date, an intraday one's by its date and time. The zero date names no
// bar, nor does 00:00 an intraday one.
int barraDellInizio(const SerieStorico &serie, bool giornaliero, const InizioCiclo &inizio)
{
    if (!inizio.data.isValid() || inizio.data == DataZero() || (!giornaliero && inizio.minuti == 0))
        return 0;
    for (int i = 1; i <= serie.capacita(); ++i) {
        const BarraStorico &b = serie.barra(i);
        if (b.data == inizio.data && (giornaliero || b.minuti == inizio.minuti))
            return i;
    }
    return 0;
}

// Each degree's cycle on the bar of its stored start, else on bar 10, no further back than
// its duration; a start moved is saved, and so is one worked out from the default even
// where it matched: tomorrow's default is another day, and the start would leave its bar.
void collocaInizi(const StatoArchivio &a, int u, const StatoMercato &mercato, StatoCicli &c,
                  Correzioni &correzioni)
{
    for (size_t d = 0; d < size_t(costanti::Num_Gradi); ++d) {
        const int g = int(d);
        const InizioCiclo &inizio = a.Inizio_Ciclo[size_t(u)][d + 1];
        const int barra = barraDellInizio(posizione::SerieDelGrado(mercato, g), posizione::GradoGiornaliero(g), inizio);
        c.Barre_Ciclo[d] = barra > 0 ? barra : 10;
        if (c.Durata[d] + c.Scostamento_Ciclo[d] < c.Barre_Ciclo[d])
            c.Barre_Ciclo[d] = vb::CInt(c.Durata[d]);
        Calcola_Data_Inizio_Ciclo(c, mercato, g);
        if (a.Inizio_Predefinito[size_t(u)][d + 1] || inizio.data != c.Data_Inizio_Ciclo[d]
            || inizio.minuti != c.Ora_Inizio_Ciclo[d])
            correzioni.salva(c, archivio::Codice_Modifica::Inizio_Ciclo, g);
    }
}

// Slots in use that show the same degree, each of them: a free slot keeping an old degree
// conflicts with nothing.
std::array<bool, costanti::Num_Slot> gradiDoppi(const std::array<SlotGrafico, costanti::Num_Slot> &slot)
{
    std::array<bool, costanti::Num_Slot> doppio{};
    for (size_t s = 0; s < slot.size(); ++s)
        for (size_t t = 0; t < slot.size(); ++t)
            if (t != s && slot[s].in_uso == 1 && slot[t].in_uso == 1 && slot[t].grado == slot[s].grado)
                doppio[s] = true;
    return doppio;
}

// Whether every slot has a grid position of its own.
bool posizioniValide(const std::array<SlotGrafico, costanti::Num_Slot> &slot)
{
    std::array<bool, costanti::Num_Slot> usata{};
    for (const SlotGrafico &s : slot) {
        if (s.posizione < 0 || s.posizione >= costanti::Num_Slot || usata[size_t(s.posizione)])
            return false;
        usata[size_t(s.posizione)] = true;
    }
    return true;
}

// The chart slots. A degree shown by two slots in use switches both off, a degree out of
// range gives way to 5, and positions that are not one each to the slots' own order.
void slotGrafici(const TabellaCicli &tab, StatoCicli &c)
{
    for (size_t s = 0; s < size_t(costanti::Num_Slot); ++s) {
        c.Conf_Grafici[s].in_uso = intero(tab[size_t(PosizioneCiclo::Slot_In_Uso)][s + 1]);
        c.Conf_Grafici[s].grado = intero(tab[size_t(PosizioneCiclo::Grado_Slot)][s + 1]);
        c.Conf_Grafici[s].posizione = intero(tab[size_t(PosizioneCiclo::Posizione_Slot)][s + 1]);
    }
    const auto spento = gradiDoppi(c.Conf_Grafici);
    const bool ordinate = posizioniValide(c.Conf_Grafici);
    for (size_t s = 0; s < size_t(costanti::Num_Slot); ++s) {
        SlotGrafico &slot = c.Conf_Grafici[s];
        if (spento[s])
            slot.in_uso = 0;
        if (slot.grado < 0 || slot.grado > costanti::Max_Grado)
            slot.grado = 5;
        if (!ordinate)
            slot.posizione = int(s);
    }
}

// The display switches.
void interruttori(const TabellaCicli &tab, StatoCicli &c)
{
    for (size_t d = 0; d < size_t(costanti::Num_Gradi); ++d) {
        c.Modo_Mouse_Grado[d] = intero(campo(tab, PosizioneCiclo::Modo_Mouse_Grado, d));
        c.Griglia_1[d] = intero(campo(tab, PosizioneCiclo::Griglia_1, d));
        c.Griglia_2[d] = intero(campo(tab, PosizioneCiclo::Griglia_2, d));
        c.Modo_Linea_Storico[d] = intero(campo(tab, PosizioneCiclo::Modo_Linea_Storico, d));
        c.Mostra_Coordinate[d] = intero(campo(tab, PosizioneCiclo::Mostra_Coordinate, d));
    }
}

}  // namespace

void Inizializza_Tabelle_Cicli(StatoCicli &cicli)
{
    for (size_t d = 0; d < size_t(costanti::Num_Gradi); ++d) {
        cicli.Durata_Nominale_Grado[d] = Nominale[d];
        cicli.Durata_Min_Grado[d] = Minima[d];
        cicli.Durata_Max_Grado[d] = Massima[d];
        cicli.Compressione_Grado[d] = Fattore_Compressione[d];
    }
    cicli.Fase_Battleplan = -1.5708;
}

double BarrePerGiorno(const StatoArchivio &archivio, const StatoCicli &cicli, int grado)
{
    return barreDiGiorni(archivio, cicli, grado, 1.0);
}

void Calcola_Data_Inizio_Ciclo(StatoCicli &cicli, const StatoMercato &mercato, int grado)
{
    if (grado < 0 || grado > costanti::Max_Grado)
        return;
    const auto d = size_t(grado);
    const SerieStorico &serie = posizione::SerieDelGrado(mercato, grado);
    const bool intraday = !posizione::GradoGiornaliero(grado);
    const int p = cicli.Barre_Ciclo[d];
    if (p < 1)
        return;  // no bar there; callers keep the position at 1 or more
    if (p >= serie.capacita() || !serie.barra(p).data.isValid()) {
        cicli.Data_Inizio_Ciclo[d] = DataZero();
        if (intraday)
            cicli.Ora_Inizio_Ciclo[d] = 0;
        return;
    }
    cicli.Data_Inizio_Ciclo[d] = serie.barra(p).data;
    if (intraday)
        cicli.Ora_Inizio_Ciclo[d] = serie.barra(p).minuti;
}

QString Carica_Impostazioni_Sottostante(const StatoProgramma &programma, StatoArchivio &a, StatoMercato &mercato,
                                        StatoCicli &c, archivio::Lotto *salvataggi)
{
    int u = a.Sottostante_Corrente;
    if (u < 1 || u > costanti::Num_Sottostanti)
        u = a.Sottostante_Corrente = 1;
    const TabellaCicli &tab = a.Tab_Cicli[size_t(u)];
    Correzioni correzioni{programma, a, salvataggi, {}};
    copiaSottostante(a.Tab_Sottostanti[size_t(u)], mercato, c);
    limitiGradi(a, tab, c);
    regolazioni(tab, c, correzioni);
    collocaInizi(a, u, mercato, c, correzioni);
    slotGrafici(tab, c);
    interruttori(tab, c);
    return correzioni.errore;
}

void Avanza_Barre_Ciclo(StatoCicli &c, const fusione::EsitoFusioneRT &esito)
{
    for (int d = 0; d <= costanti::Max_Grado; ++d) {
        if (!esito.Nuova[size_t(fusione::TimeframeGrado(d))])
            continue;
        if (double(c.Barre_Ciclo[size_t(d)]) < c.Durata[size_t(d)] + c.Scostamento_Ciclo[size_t(d)])
            ++c.Barre_Ciclo[size_t(d)];
    }
}

}  // namespace ciclo
