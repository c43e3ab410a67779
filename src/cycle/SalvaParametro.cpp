/*
 * Turns one cycle setting of a degree into a row update of the Sistema3 archive and writes it.
 * Voce_Parametro finds the table and column the code maps to, picks the row (the current
 * underlying, or row 1 for the underlying itself) and formats the value taken from StatoCicli.
 * Salva_Parametro hands that single update to archivio::Salva and wraps any refusal in the text of
 * Errore_Salvataggio. Nothing is kept between calls.
 */
#include "cycle/SalvaParametro.h"

#include "archive/Archivio.h"
#include "archive/ParametriCicli.h"
#include "archive/ScrittoreArchivio.h"
#include "archive/StatoArchivio.h"
#include "cycle/StatoCicli.h"
#include "platform/DataOra.h"
#include "platform/StatoProgramma.h"
#include "platform/VbRuntime.h"

#include <utility>
#include <vector>

namespace ciclo {

namespace {

// Archive columns are named "C" and their number: col(9) gives "C9".
QString col(int n) { return QStringLiteral("C%1").arg(n); }
QString intero(int v) { return QString::number(v); }
// Fractional values are written in the text vb::CStr gives them.
QString decimale(double v) { return vb::CStr(v); }

}  // namespace

QString Errore_Salvataggio(const QString &dettaglio)
{
    // A blank or whitespace-only detail gives the short message with no colon; otherwise the
    // trimmed detail follows it.
    if (dettaglio.trimmed().isEmpty())
        return QStringLiteral("Impostazione non salvata (Sistema3.dat).");
    return QStringLiteral("Impostazione non salvata (Sistema3.dat): ") + dettaglio.trimmed();
}

std::optional<archivio::Aggiornamento> Voce_Parametro(const StatoProgramma &programma, const StatoArchivio &a,
                                                      const StatoCicli &c, archivio::Codice_Modifica codice, int indice)
{
    const archivio::DestinazioneCodice dest = archivio::Destinazione(codice, indice);
    // A code with no destination table yields nullopt, so Salva_Parametro returns false without
    // setting its error text.
    if (dest.tabella.isEmpty())
        return std::nullopt;
    const int u = a.Sottostante_Corrente;
    // The row is the current underlying, 1..Num_Sottostanti; outside that range (0 included) there
    // is nothing to write.
    if (u < 1 || u > costanti::Num_Sottostanti)
        return std::nullopt;

    std::vector<std::pair<QString, QString>> valori;
    int riga = u;
    // d indexes the per-degree arrays of StatoCicli and Conf_Grafici, so indice must lie within
    // them.
    const auto d = size_t(indice);
    // Most codes write a single cell: the destination's own column with the given text.
    const auto uno = [&](const QString &testo) { valori = {{dest.colonna, testo}}; };
    // No default: a code added to the enum and not given its value here fails the build.
    using Codice = archivio::Codice_Modifica;
    switch (codice) {
    case Codice::Sottostante_Corrente:
        // The current underlying itself is kept in row 1, whichever underlying is current, with
        // its index as the value.
        riga = 1;
        uno(intero(u));
        break;
    case Codice::Sottocicli: uno(intero(c.Sottocicli[d])); break;
    case Codice::Durata: uno(decimale(c.Durata[d])); break;
    case Codice::Tendenza: uno(decimale(c.Tendenza[d])); break;
    case Codice::Tempi: uno(intero(c.Tempi[d])); break;
    case Codice::Compressione: uno(intero(c.Compressione[d])); break;
    case Codice::Zoom: uno(decimale(c.Zoom[d])); break;
    case Codice::Prop_Battleplan: uno(decimale(c.Prop_Battleplan[d])); break;
    case Codice::Posizione_Asse_Y: uno(intero(c.Posizione_Asse_Y[d])); break;
    case Codice::Modo_Mouse_Grado: uno(intero(c.Modo_Mouse_Grado[d])); break;
    case Codice::Griglia_1: uno(intero(c.Griglia_1[d])); break;
    case Codice::Griglia_2: uno(intero(c.Griglia_2[d])); break;
    case Codice::Modo_Linea_Storico: uno(intero(c.Modo_Linea_Storico[d])); break;
    case Codice::Mostra_Coordinate: uno(intero(c.Mostra_Coordinate[d])); break;
    case Codice::Inizio_Ciclo:
        // The cycle start fills two cells, date and time, in the columns of their PosizioneCiclo
        // positions rather than dest.colonna, each in the program's own format.
        valori = {{col(archivio::Colonna(PosizioneCiclo::Data_Inizio_Ciclo)),
                   dataora::ScriviData(c.Data_Inizio_Ciclo[d], programma.Formato_Data)},
                  {col(archivio::Colonna(PosizioneCiclo::Ora_Inizio_Ciclo)),
                   dataora::ScriviOra(c.Ora_Inizio_Ciclo[d], programma.Formato_Ora)}};
        break;
    case Codice::Slot_In_Uso: uno(intero(c.Conf_Grafici[d].in_uso)); break;
    case Codice::Grado_Slot: uno(intero(c.Conf_Grafici[d].grado)); break;
    case Codice::Posizioni_Slot:
        // Every slot's position goes into the same row, slot s in column s + 9: slot 0 in C9, slot
        // 1 in C10.
        for (int s = 0; s < costanti::Num_Slot; ++s)
            valori.push_back({col(s + 9), intero(c.Conf_Grafici[size_t(s)].posizione)});
        break;
    }

    return archivio::Aggiornamento{archivio::FileArchivio::Sistema3, dest.tabella, riga, std::move(valori)};
}

bool Salva_Parametro(const StatoProgramma &programma, const StatoArchivio &a, const StatoCicli &c,
                     archivio::Codice_Modifica codice, int indice, QString *errore)
{
    std::optional<archivio::Aggiornamento> voce = Voce_Parametro(programma, a, c, codice, indice);
    if (!voce)
        return false;
    QString motivo;
    // The archive gets a one-entry list; motivo receives its reason when it refuses.
    if (archivio::Salva({std::move(*voce)}, &motivo))
        return true;
    // errore may be null: the failure then shows only in the return value.
    if (errore)
        *errore = Errore_Salvataggio(motivo);
    return false;
}

}  // namespace ciclo
