#pragma once

// Merging server bars into the four history series: the server's last two bars
// at an online start, and each real-time bar update. Both work on values (date
// and minutes), so intraday bars are told apart by date and time together.

#include "market/SerieStorico.h"
#include "market/StatoMercato.h"
#include "platform/DataOra.h"

#include <QDateTime>
#include <QTime>
#include <array>

namespace fusione {

// Timeframe k = 1..4 is 5M, 15M, 1H, 1D.
SerieStorico &Serie(StatoMercato &m, int k);
// Timeframe of degree d: 0-3 daily (4), 4-5 hourly (3), 6-9 15-minute (2), 10-12 5-minute (1).
int TimeframeGrado(int d);

enum class Azione { Nessuna, Aggiorna, Sposta1, Sposta2, Inserisci1 };

// What the start merge did to each timeframe (index 1..4).
struct EsitoUltimeBarre {
    std::array<Azione, 5> Azioni{};
    bool Eseguita = false;
};

// Aggiorna_Ultime_Barre_Storico: runs once per setting of Aggiorna_Storico and
// clears it. A timeframe whose server bars do not read as dates/times, or could
// not be written to the history file (storico::Barra_Registrabile), is left alone.
EsitoUltimeBarre Aggiorna_Ultime_Barre_Storico(StatoMercato &m, int annoOggi = dataora::AnnoCorrente());

// The server's numbers use "." for thousands and "," for decimals. nullopt if not a number.
std::optional<double> NumeroServer(const QString &testo);
// A date and time as the server writes them, "dd/mm/yyyy hh:mm:ss" (day first, seconds
// optional), as a reading of the wall clock: held as UTC, so that no zone's skipped or
// repeated hour bends it. nullopt when either part does not read.
std::optional<QDateTime> DataOraServer(const QString &testo);
// The year of a server date ("11/12/2026", "11/12/2026 21:45") written with four digits;
// 0 for a two-digit year or a text that is no date.
int AnnoServer(const QString &testo);

// What one real-time bar update did (index 1..4).
struct EsitoFusioneRT {
    std::array<bool, 5> Nuova{};       // a bar was added at the front
    std::array<bool, 5> Aggiornata{};  // row 1 rewritten or added
    bool Eseguita = false;             // false: no valid quote time, nothing done
};

// The series part of Aggiorna_Storico_Da_RT: for each timeframe due at the quote's
// 5-minute slot, rewrites the newest bar when it is the same bar (date and time)
// or pushes the series down and puts the new bar in front. An update older than
// the newest stored bar, or one the history file could not hold, changes nothing.
// An intraday bar keeps the date of its own field ("11/12/2026 21:45": Friday's last
// bars reach Monday's first update); one whose date does not read changes nothing.
// A field with no date is dated by its quote: a bar no later in the day than its quote takes
// the quote's day; one later in the day ended before the quote's day began (the 23:45 bar
// merged at 00:02, Friday's 21:45 at Monday's open or repeated after Monday's first bars), so
// it takes the newest stored day before the quote's, a day with trading, never one the market
// was shut nor the quote's own: no bar lies after its quote. The daily bar takes the quote's date.
EsitoFusioneRT Fondi_Barre_RT(StatoMercato &m, const QDateTime &quotazione, const QTime &fineSessione,
                              int annoOggi = dataora::AnnoCorrente());

}  // namespace fusione
