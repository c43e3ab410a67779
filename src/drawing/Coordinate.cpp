/*
 * Builds the coordinate readout for a mouse position and sizes and places its fixed box.
 * Leggi_Coordinate clamps the mouse bar between the cycle-start bar and the span's last bar, maps
 * it through posizione::DaX to a history or a future bar, and joins date, time where it applies
 * and the price from TestoPrezzo. A reading it cannot complete leaves the text nullopt but still
 * sets the colours.
 */
#include "drawing/Coordinate.h"

#include "cycle/PosizioneBarra.h"
#include "platform/DataOra.h"
#include "platform/StatoProgramma.h"
#include "platform/VbRuntime.h"

#include <cmath>

namespace disegno {

QString TestoPrezzo(const StatoProgramma &programma, const StatoMercato &mercato, double prezzo)
{
    // "UE" gives a comma as the decimal separator and a dot for grouping; any other setting the
    // reverse. An empty pattern falls back to "0.00".
    const bool ue = programma.Formato_Locale == QLatin1String("UE");
    const QString formato = mercato.Formato_Prezzo.isEmpty() ? QStringLiteral("0.00") : mercato.Formato_Prezzo;
    return vb::Format(prezzo, formato, ue ? QLatin1Char(',') : QLatin1Char('.'),
                      ue ? QLatin1Char('.') : QLatin1Char(','));
}

Lettura Leggi_Coordinate(const StatoProgramma &programma, const StatoMercato &mercato, const StatoCicli &cicli,
                         int grado, double x, std::optional<double> prezzo)
{
    Lettura l;
    if (grado < 0 || grado > costanti::Max_Grado)
        return l;
    const auto &colori = cicli.Colori;
    const int barre = cicli.Barre_Ciclo[size_t(grado)];
    const double posizione = std::floor(x);
    // A non-finite x, or one beyond ±1e6, gives an empty reading before the int conversion.
    if (!std::isfinite(posizione) || std::fabs(posizione) > 1e6)
        return l;
    int px = int(posizione);
    // The span ends at the cycle's duration plus its offset, counted in bars like Barre_Ciclo.
    const double estensione = cicli.Durata[size_t(grado)] + cicli.Scostamento_Ciclo[size_t(grado)];
    const bool futuro = px > barre;
    // colori[13] only right of the cycle start on a span that reaches past it; the moving box then
    // takes colori[10], otherwise the fixed box's colour.
    l.colore = futuro && estensione > barre ? colori[13] : colori[12];
    l.colore_mobile = l.colore == colori[13] ? colori[10] : l.colore;
    if (!futuro) {
        // e.g. px 0 or -5 becomes bar 1.
        px = std::max(px, 1);  // left of the cycle start: the cycle-start bar
    } else if (px > estensione) {
        if (!(estensione > barre))
            return l;
        // With barre 100, estensione 120.4 and px 130: 100 + CLng(20.4) = 120.
        px = barre + int(vb::CLng(estensione - barre));  // right of the span: its last bar
    }

    const posizione::Barra b = posizione::DaX(cicli, mercato, grado, px);
    QDate data;
    int minuti = 0;
    if (b.dove == posizione::Dove::Storico) {
        const BarraStorico &s = posizione::SerieDelGrado(mercato, grado).barra(b.indice);
        data = s.data;
        minuti = s.minuti;
    } else if (b.dove == posizione::Dove::Futuro) {
        // Future bars are counted from 1, the array from 0.
        const TempoFuturo &f = cicli.Tempi_Futuri[size_t(grado)][size_t(b.indice - 1)];
        data = f.data;
        minuti = f.minuti;
    }
    // No date (the bar is neither history nor future) or no finite price: text stays nullopt and
    // the old one is kept.
    if (!data.isValid() || !prezzo || !std::isfinite(*prezzo))
        return l;
    QString testo = dataora::ScriviData(data, programma.Formato_Data);
    // The time is added for future bars and for every degree that is not daily.
    if (b.dove == posizione::Dove::Futuro || !posizione::GradoGiornaliero(grado))
        testo += QLatin1Char(' ') + dataora::ScriviOra(minuti, programma.Formato_Ora);
    // Negative prices read as 0.
    l.testo = testo + QStringLiteral("  ") + TestoPrezzo(programma, mercato, std::max(0.0, *prezzo));
    return l;
}

// Wide enough for the widest reading of any market: a future bar's date and two-digit
// hour ("10:05 PM" in US) with five digits and two decimals ("20940,68").
double Larghezza_Text_Coord_Graf(const StatoProgramma &programma)
{
    return programma.Formato_Locale == QLatin1String("UE") ? 2000 : 2300;
}

double Larghezza_Txt_Cord_Mob(const StatoProgramma &programma)
{
    return programma.Formato_Locale == QLatin1String("UE") ? 2000 : 2300;
}

PostoLettura Posto_Text_Coord_Graf(double larghezza, bool ridotto, double larghezzaPannello)
{
    // The buttons' top; the strip ends at 400, below the 300 of a button.
    return {larghezzaPannello - larghezza - (ridotto ? 350 : 420), 100, larghezza, 285};
}

}  // namespace disegno
