#include "archive/ParametriCicli.h"

#include "archive/Archivio.h"
#include "archive/ScrittoreArchivio.h"
#include "archive/StatoArchivio.h"
#include "platform/DataOra.h"
#include "platform/VbRuntime.h"

#include <cmath>
#include <optional>

namespace archivio {

namespace {

QString col(int n) { return QStringLiteral("C%1").arg(n); }
QString intero(int v) { return QString::number(v); }

// The checks of one stored column (the cycle start's two, C12 and C13, are read apart:
// caricaInizio). Intervallo keeps any number within the bounds; Scelta only the whole
// ones (a choice among options, where 1.5 means none of them).
enum class Controllo { Intervallo, Scelta, Positivo };
struct RegolaColonna {
    int colonna;    // C<n> of TAB<d>
    int posizione;  // in Tab_Cicli
    Controllo controllo;
    double minimo, massimo;
    int predefinito;
};
constexpr RegolaColonna Regole[] = {
    {1, 1, Controllo::Intervallo, 1, 6, 2},
    {2, 2, Controllo::Positivo, 0, 0, 100},
    {3, 3, Controllo::Intervallo, -10, 10, 0},
    {4, 11, Controllo::Intervallo, 1, 20, 2},
    {5, 5, Controllo::Intervallo, 0, 10, 0},
    {6, 10, Controllo::Intervallo, 0, 10, 5},
    {7, 15, Controllo::Intervallo, 1, 2, 1},
    {8, 16, Controllo::Intervallo, 1, 100, 50},
    {9, 19, Controllo::Scelta, 0, 1, 1},
    {10, 20, Controllo::Scelta, 0, 1, 1},
    {11, 21, Controllo::Scelta, 0, 1, 0},
    {14, 22, Controllo::Scelta, 0, 2, 0},
    {15, 23, Controllo::Scelta, 0, 1, 0},
};

constexpr int Colonna_Data_Inizio = 12;
constexpr int Colonna_Ora_Inizio = 13;  // beside the start's date
constexpr int Ora_Predefinita = 10 * 60;

bool accettato(const RegolaColonna &r, const QString &valore)
{
    if (valore.trimmed().isEmpty())
        return false;
    const auto x = vb::LeggiNumero(valore);
    if (!x || !std::isfinite(*x))
        return false;
    switch (r.controllo) {
    case Controllo::Positivo: return *x > 0;
    case Controllo::Scelta: return *x == std::floor(*x) && *x >= r.minimo && *x <= r.massimo;
    case Controllo::Intervallo: return *x >= r.minimo && *x <= r.massimo;
    }
    return false;
}

// The date pattern a stored cycle start was written with. Its time is written beside it
// by the same run, and only the month-first convention gives that time "AM"/"PM"; a time
// that does not read tells nothing, and the current pattern stands.
QString formatoScritto(const QString &ora, const QString &formatoData)
{
    if (!dataora::LeggiOra(ora))
        return formatoData;
    const QString t = ora.trimmed().toUpper();
    const bool ampm = t.endsWith(QLatin1String("AM")) || t.endsWith(QLatin1String("PM"));
    return ampm ? QStringLiteral("MM/DD/YY") : QStringLiteral("DD/MM/YY");
}

// A stored start's date as it was written: in the pattern its time tells, else as the
// current pattern reads it (a row no run of the program wrote). None when neither reads it.
std::optional<QDate> dataInizio(const QString &data, const QString &ora, const QString &formatoData)
{
    if (auto scritta = dataora::LeggiData(data, formatoScritto(ora, formatoData)))
        return scritta;
    return dataora::LeggiData(data, formatoData);
}

// The stored text of column C<colonna>, empty when the row lacks it.
QString testo(const Riga &riga, int colonna)
{
    const auto v = riga.find(col(colonna));
    return v != riga.end() ? v->second : QString();
}

// The row of underlying `u`, an empty one (every setting at its default) when the table lacks it.
const Riga &rigaDi(const std::map<int, Riga> &righe, int u)
{
    static const Riga vuota;
    const auto it = righe.find(u);
    return it != righe.end() ? it->second : vuota;
}

// A whole number from `minimo` to `massimo`, read from stored text.
std::optional<int> interoNelIntervallo(const QString &valore, int minimo, int massimo)
{
    const auto x = vb::LeggiNumero(valore);
    if (!x || *x != std::floor(*x) || *x < minimo || *x > massimo)
        return std::nullopt;
    return int(*x);
}

}  // namespace

DestinazioneCodice Destinazione(Codice_Modifica codice, int indice)
{
    const auto grado = [indice](int colonna) -> DestinazioneCodice {
        if (indice < 0 || indice > costanti::Max_Grado)
            return {};
        return {QStringLiteral("TAB%1").arg(indice), col(colonna)};
    };
    const auto slot = [indice](int primaColonna) -> DestinazioneCodice {
        if (indice < 0 || indice >= costanti::Num_Slot)
            return {};
        return {QStringLiteral("TABGRAF"), col(primaColonna + indice)};
    };
    // No default: a code added to the enum and not placed here fails the build.
    switch (codice) {
    case Codice_Modifica::Sottostante_Corrente: return {QStringLiteral("TABAVV"), col(1)};
    case Codice_Modifica::Sottocicli: return grado(1);
    case Codice_Modifica::Durata: return grado(2);
    case Codice_Modifica::Tendenza: return grado(3);
    case Codice_Modifica::Tempi: return grado(4);
    case Codice_Modifica::Compressione: return grado(5);
    case Codice_Modifica::Zoom: return grado(6);
    case Codice_Modifica::Prop_Battleplan: return grado(7);
    case Codice_Modifica::Posizione_Asse_Y: return grado(8);
    case Codice_Modifica::Modo_Mouse_Grado: return grado(9);
    case Codice_Modifica::Griglia_1: return grado(10);
    case Codice_Modifica::Griglia_2: return grado(11);
    case Codice_Modifica::Inizio_Ciclo: return grado(12);
    case Codice_Modifica::Modo_Linea_Storico: return grado(14);
    case Codice_Modifica::Mostra_Coordinate: return grado(15);
    case Codice_Modifica::Slot_In_Uso: return slot(1);
    case Codice_Modifica::Grado_Slot: return slot(5);
    case Codice_Modifica::Posizioni_Slot: return {QStringLiteral("TABGRAF"), col(9)};
    }
    return {};  // a letter no setting has
}

namespace {

// The rows of a table of Sistema3, or none with the cause in `errore`: a table that cannot
// be read is no table of defaults, and the loading stops on it.
std::optional<std::map<int, Riga>> leggiTabella(ConnessioneInAttesa &conn, const QString &tabella, QString *errore)
{
    std::optional<std::map<int, Riga>> righe = conn.LeggiTabella(tabella);
    if (!righe && errore)
        *errore = conn.Errore();
    return righe;
}

// A degree's settings of one underlying into its column of Tab_Cicli, a value out of its
// range giving way to the setting's default.
void caricaImpostazioni(const Riga &riga, TabellaCicli &tab, int d)
{
    for (const RegolaColonna &r : Regole) {
        const QString valore = testo(riga, r.colonna);
        tab[size_t(r.posizione)][size_t(d + 1)] = accettato(r, valore) ? valore : intero(r.predefinito);
    }
}

// A degree's cycle start of one underlying. A date or a time that does not read gives way
// to the default, yesterday at 10:00, and so says the result.
bool caricaInizio(const Riga &riga, InizioCiclo &inizio, const QString &formatoData, const QDate &oggi)
{
    const QString ora = testo(riga, Colonna_Ora_Inizio);
    const auto data = dataInizio(testo(riga, Colonna_Data_Inizio), ora, formatoData);
    const auto minuti = dataora::LeggiOra(ora);
    inizio.data = data ? *data : oggi.addDays(-1);
    inizio.minuti = minuti ? *minuti : Ora_Predefinita;
    return !data || !minuti;
}

// An underlying's chart slots: in use only as "1"; a degree or a grid position that is no
// whole number in range gives way to degree 5, position 0.
void caricaSlot(const Riga &riga, TabellaCicli &tab)
{
    for (int j = 1; j <= costanti::Num_Slot; ++j) {
        const auto inUso = vb::LeggiNumero(testo(riga, j));
        tab[12][size_t(j)] = (inUso && *inUso == 1) ? QStringLiteral("1") : QStringLiteral("0");
        const QString grado = testo(riga, j + 4);
        tab[13][size_t(j)] = interoNelIntervallo(grado, 0, costanti::Max_Grado) ? grado : QStringLiteral("5");
        const QString posizione = testo(riga, j + 8);
        tab[14][size_t(j)] =
            interoNelIntervallo(posizione, 0, costanti::Num_Slot - 1) ? posizione : QStringLiteral("0");
    }
}

}  // namespace

bool Carica_Parametri(StatoArchivio &archivio, const QString &formatoData, const QDate &oggi, QString *errore)
{
    for (auto &u : archivio.Tab_Cicli)
        for (auto &pos : u)
            pos.fill(QString());

    ConnessioneInAttesa conn(FileArchivio::Sistema3);
    for (int d = 0; d <= costanti::Max_Grado; ++d) {
        const auto righe = leggiTabella(conn, QStringLiteral("TAB%1").arg(d), errore);
        if (!righe)
            return false;
        for (int u = 1; u <= costanti::Num_Sottostanti; ++u) {
            const Riga &riga = rigaDi(*righe, u);
            caricaImpostazioni(riga, archivio.Tab_Cicli[size_t(u)], d);
            archivio.Inizio_Predefinito[size_t(u)][size_t(d + 1)] =
                caricaInizio(riga, archivio.Inizio_Ciclo[size_t(u)][size_t(d + 1)], formatoData, oggi);
        }
    }

    const auto grafici = leggiTabella(conn, QStringLiteral("TABGRAF"), errore);
    if (!grafici)
        return false;
    for (int u = 1; u <= costanti::Num_Sottostanti; ++u)
        caricaSlot(rigaDi(*grafici, u), archivio.Tab_Cicli[size_t(u)]);
    return true;
}

}  // namespace archivio
