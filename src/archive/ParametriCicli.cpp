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

// A default the setting's own check keeps; none for the cycle start, whose default moves
// with the day.
constexpr bool predefinitoValido(const ImpostazioneCiclo &r)
{
    if (r.controllo == Controllo::Inizio)
        return !r.predefinito;
    if (!r.predefinito)
        return false;
    const double x = *r.predefinito;
    return r.controllo == Controllo::Positivo ? x > 0 : r.minimo <= x && x <= r.massimo;
}

// The table as the schema and the loader rely on it: columns C1, C2, ... in order, each
// position of Tab_Cicli filled by one column at most, every default a valid one.
constexpr bool tabellaCoerente()
{
    constexpr size_t posizioni = std::tuple_size_v<TabellaCicli>;
    int colonna = 0;
    for (const ImpostazioneCiclo &r : Impostazioni_Cicli) {
        if (r.colonna != ++colonna || size_t(r.posizione) >= posizioni || !predefinitoValido(r))
            return false;
        for (const ImpostazioneCiclo &altra : Impostazioni_Cicli)
            if (&altra != &r && altra.posizione == r.posizione)
                return false;
    }
    return true;
}
static_assert(tabellaCoerente(),
              "Impostazioni_Cicli: columns out of order, a position twice or a default its check refuses");

constexpr int Colonna_Data_Inizio = Colonna(PosizioneCiclo::Data_Inizio_Ciclo);
constexpr int Colonna_Ora_Inizio = Colonna(PosizioneCiclo::Ora_Inizio_Ciclo);
constexpr int Ora_Predefinita = 10 * 60;

bool accettato(const ImpostazioneCiclo &r, const QString &valore)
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
    case Controllo::Inizio: return false;  // read apart, by caricaInizio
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
    case Codice_Modifica::Sottocicli: return grado(Colonna(PosizioneCiclo::Sottocicli));
    case Codice_Modifica::Durata: return grado(Colonna(PosizioneCiclo::Durata));
    case Codice_Modifica::Tendenza: return grado(Colonna(PosizioneCiclo::Tendenza));
    case Codice_Modifica::Tempi: return grado(Colonna(PosizioneCiclo::Tempi));
    case Codice_Modifica::Compressione: return grado(Colonna(PosizioneCiclo::Compressione));
    case Codice_Modifica::Zoom: return grado(Colonna(PosizioneCiclo::Zoom));
    case Codice_Modifica::Prop_Battleplan: return grado(Colonna(PosizioneCiclo::Prop_Battleplan));
    case Codice_Modifica::Posizione_Asse_Y: return grado(Colonna(PosizioneCiclo::Posizione_Asse_Y));
    case Codice_Modifica::Modo_Mouse_Grado: return grado(Colonna(PosizioneCiclo::Modo_Mouse_Grado));
    case Codice_Modifica::Griglia_1: return grado(Colonna(PosizioneCiclo::Griglia_1));
    case Codice_Modifica::Griglia_2: return grado(Colonna(PosizioneCiclo::Griglia_2));
    case Codice_Modifica::Inizio_Ciclo: return grado(Colonna(PosizioneCiclo::Data_Inizio_Ciclo));
    case Codice_Modifica::Modo_Linea_Storico: return grado(Colonna(PosizioneCiclo::Modo_Linea_Storico));
    case Codice_Modifica::Mostra_Coordinate: return grado(Colonna(PosizioneCiclo::Mostra_Coordinate));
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
    for (const ImpostazioneCiclo &r : Impostazioni_Cicli) {
        if (r.controllo == Controllo::Inizio)
            continue;
        const QString valore = testo(riga, r.colonna);
        tab[size_t(r.posizione)][size_t(d + 1)] = accettato(r, valore) ? valore : intero(r.predefinito.value_or(0));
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
        tab[size_t(PosizioneCiclo::Slot_In_Uso)][size_t(j)] =
            (inUso && *inUso == 1) ? QStringLiteral("1") : QStringLiteral("0");
        const QString grado = testo(riga, j + 4);
        tab[size_t(PosizioneCiclo::Grado_Slot)][size_t(j)] =
            interoNelIntervallo(grado, 0, costanti::Max_Grado) ? grado : QStringLiteral("5");
        const QString posizione = testo(riga, j + 8);
        tab[size_t(PosizioneCiclo::Posizione_Slot)][size_t(j)] =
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
