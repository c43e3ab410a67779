#pragma once

// The per-degree cycle settings and the chart slots in Sistema3.dat: each setting's
// column, check and default, where each letter code is written, and the loader that
// checks every stored value into Tab_Cicli and reads the cycle starts into Inizio_Ciclo.
// The writer is ciclo::Salva_Parametro.

#include "archive/StatoArchivio.h"
#include "platform/DataOra.h"

#include <QDate>
#include <QString>
#include <iterator>
#include <optional>

namespace archivio {

// How the loader checks a stored setting. Intervallo keeps any number within the bounds;
// Scelta only the whole ones (a choice among options, where 1.5 means none of them);
// Positivo any number above zero. Inizio is the cycle start's date or time, read apart
// (into Inizio_Ciclo, in the pattern it was written with).
enum class Controllo { Intervallo, Scelta, Positivo, Inizio };

// A column of TAB0..TAB12 (one row per underlying): the position of Tab_Cicli the loader
// checks it into, and the default a first start writes and the loader puts in place of a
// value that fails the check.
struct ImpostazioneCiclo {
    int colonna;  // C<n>
    PosizioneCiclo posizione;
    Controllo controllo;
    double minimo, massimo;
    std::optional<int> predefinito;  // none: left NULL, the loader works the default out
};

// Every column, from C1 on, in order: the archive's schema creates them as listed and the
// loader reads them. The cycle start's default, yesterday at 10:00, moves with the day and
// so is never written at a first start.
inline constexpr ImpostazioneCiclo Impostazioni_Cicli[] = {
    {1, PosizioneCiclo::Sottocicli, Controllo::Intervallo, 1, 6, 2},
    {2, PosizioneCiclo::Durata, Controllo::Positivo, 0, 0, 100},
    {3, PosizioneCiclo::Tendenza, Controllo::Intervallo, -10, 10, 0},
    {4, PosizioneCiclo::Tempi, Controllo::Intervallo, 1, 20, 2},
    {5, PosizioneCiclo::Compressione, Controllo::Intervallo, 0, 10, 0},
    {6, PosizioneCiclo::Zoom, Controllo::Intervallo, 0, 10, 5},
    {7, PosizioneCiclo::Prop_Battleplan, Controllo::Intervallo, 1, 2, 1},
    {8, PosizioneCiclo::Posizione_Asse_Y, Controllo::Intervallo, 1, 100, 50},
    {9, PosizioneCiclo::Modo_Mouse_Grado, Controllo::Scelta, 0, 1, 1},
    {10, PosizioneCiclo::Griglia_1, Controllo::Scelta, 0, 1, 1},
    {11, PosizioneCiclo::Griglia_2, Controllo::Scelta, 0, 1, 0},
    {12, PosizioneCiclo::Data_Inizio_Ciclo, Controllo::Inizio, 0, 0, std::nullopt},
    {13, PosizioneCiclo::Ora_Inizio_Ciclo, Controllo::Inizio, 0, 0, std::nullopt},
    {14, PosizioneCiclo::Modo_Linea_Storico, Controllo::Scelta, 0, 2, 0},
    {15, PosizioneCiclo::Mostra_Coordinate, Controllo::Scelta, 0, 1, 0},
};
inline constexpr int Colonne_Cicli = int(std::size(Impostazioni_Cicli));

// The column of TAB<d> that holds a position's setting, found as the program is built: a
// position no column fills (the chart slots') does not build.
consteval int Colonna(PosizioneCiclo posizione)
{
    for (const ImpostazioneCiclo &i : Impostazioni_Cicli)
        if (i.posizione == posizione)
            return i.colonna;
    throw "no column of TAB<d> holds this position";
}

// The setting to save, named by its letter code.
enum class Codice_Modifica : char {
    Sottostante_Corrente = 'S',
    Sottocicli = 'C',
    Durata = 'D',
    Tendenza = 'T',
    Tempi = 'K',
    Compressione = 'B',
    Zoom = 'Z',
    Prop_Battleplan = 'H',
    Posizione_Asse_Y = 'A',
    Modo_Mouse_Grado = 'L',
    Griglia_1 = 'M',
    Griglia_2 = 'N',
    Inizio_Ciclo = 'P',  // Data_Inizio_Ciclo and Ora_Inizio_Ciclo
    Modo_Linea_Storico = 'F',
    Slot_In_Uso = 'O',        // Conf_Grafici(s, 0)
    Grado_Slot = 'E',         // Conf_Grafici(s, 1)
    Posizioni_Slot = 'G',     // Conf_Grafici(0..3, 2)
    Mostra_Coordinate = 'I',
};
inline QChar Lettera(Codice_Modifica codice) { return QLatin1Char(char(codice)); }

// Where a letter code is written.
struct DestinazioneCodice {
    QString tabella;  // "TAB4", "TABGRAF", "TABAVV"; empty for an unknown letter
    QString colonna;  // "C4"; for "P" and "G" the first of the columns written
};
DestinazioneCodice Destinazione(Codice_Modifica codice, int indice);

// Reads TAB0..TAB12 and TABGRAF of Sistema3.dat into Tab_Cicli for every
// underlying, each value checked against its range; a missing row, an empty column
// or a value out of range gets the setting's default. The cycle starts go into
// Inizio_Ciclo as dates and minutes: a stored date reads in the pattern it was written
// with, which the time beside it tells ("AM"/"PM" only month first), so a start survives
// a change of the regional settings; a time that does not read leaves `formatoData`.
// A start whose date or time does not read is yesterday (relative to `oggi`) at 10:00,
// marked in Inizio_Predefinito.
// False, with the reason in `errore`, when the file cannot be opened or a table of it
// read: the caller stops the loading, never going on with the defaults.
[[nodiscard]] bool Carica_Parametri(StatoArchivio &archivio, const QString &formatoData,
                                    const QDate &oggi = dataora::Oggi(), QString *errore = nullptr);

}  // namespace archivio
