#pragma once

#include "platform/Costanti.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <array>

// One underlying market's built-in properties (a row of Tab_Sottostanti).
struct RigaSottostante {
    QString Nome;              // position 1
    int Barre_15M_Giorno = 0;  // position 2
    int Fattore_Durata = 0;    // position 3
    QTime Inizio_Sessione;     // position 5
    QTime Fine_Sessione;       // position 6
    QString Durata_Sessione;   // position 13
    QString Formato_Prezzo;    // position 14
    int Barre_1H_Giorno = 0;   // position 15
};

// A degree's cycle start as Sistema3.dat keeps it (C12 and C13 of TAB<d>), read once into
// values where it leaves the file.
struct InizioCiclo {
    QDate data;
    int minuti = 0;  // since midnight
};

// The positions of TabellaCicli, named for the archive's loader that fills them and the cycle
// model that reads them. The numbers are what the stored settings were always kept under;
// 4 and 6..9 hold nothing.
enum class PosizioneCiclo : int {
    Sottocicli = 1,
    Durata = 2,
    Tendenza = 3,
    Compressione = 5,
    Zoom = 10,
    Tempi = 11,
    Slot_In_Uso = 12,  // these three by slot + 1, not by degree
    Grado_Slot = 13,
    Posizione_Slot = 14,
    Prop_Battleplan = 15,
    Posizione_Asse_Y = 16,
    Data_Inizio_Ciclo = 17,  // the cycle start: kept in StatoArchivio::Inizio_Ciclo instead
    Ora_Inizio_Ciclo = 18,
    Modo_Mouse_Grado = 19,
    Griglia_1 = 20,
    Griglia_2 = 21,
    Modo_Linea_Storico = 22,
    Mostra_Coordinate = 23,
};

// One underlying's stored cycle settings, as read and checked: [position 1..23][degree position 1..13].
using TabellaCicli = std::array<std::array<QString, 14>, size_t(PosizioneCiclo::Mostra_Coordinate) + 1>;

struct StatoArchivio {
    int Sottostante_Corrente = 1;  // 1..7
    int Aspetto = 0;               // 0 dark, 1 light
    int Grafico_RT = 0;            // 1 when intraday charts follow real-time prices
    int Ricordami = 0;             // remember-me switch as stored
    QString UserId_Ricordato;      // "@" stored means nothing remembered

    // Rows 1..7; index 0 unused so that underlying numbers index directly.
    std::array<RigaSottostante, costanti::Num_Sottostanti + 1> Tab_Sottostanti{};

    // Copies of the stored rows made at every loading, values as read and checked.
    // Tab_Cicli[underlying 1..7]; positions 17 and 18, the cycle start, are Inizio_Ciclo.
    std::array<TabellaCicli, costanti::Num_Sottostanti + 1> Tab_Cicli{};
    // [underlying 1..7][degree position 1..13]: the stored cycle start, in the pattern it was
    // written with, or the default where Inizio_Predefinito says so.
    std::array<std::array<InizioCiclo, 14>, costanti::Num_Sottostanti + 1> Inizio_Ciclo{};
    // True where the stored cycle start (its date or its time) was missing or did not read,
    // and Inizio_Ciclo holds the default instead.
    std::array<std::array<bool, 14>, costanti::Num_Sottostanti + 1> Inizio_Predefinito{};
    // Tab_Indicatori[underlying 1..7][column 0..22][degree position 1..13]
    std::array<std::array<std::array<QString, 14>, 23>, costanti::Num_Sottostanti + 1> Tab_Indicatori{};
};
