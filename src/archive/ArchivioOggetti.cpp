/*
 * Helpers for the per-underlying tables of graphic objects in Sistema1. A row ID joins a degree
 * and a slot, times are kept as compact date and time strings with the minutes dropped on degrees
 * up to 3, and a free row is a fixed list of values from C0 upward. CaricaTabellaOggetti reads a
 * whole table once and walks every degree and slot in order. It hands each row in use to the
 * caller's colloca callback. It gathers into one batch, saved after the walk, the unused rows not
 * yet holding the free values and the rows colloca rejects.
 */
#include "archive/ArchivioOggetti.h"

#include "archive/ScrittoreArchivio.h"

#include "platform/Costanti.h"
#include "platform/DataOra.h"
#include "platform/VbRuntime.h"

namespace archivio {

// Degrees up to 3 keep only a date: their time is written and read back as minute 0.
bool GradoGiornalieroArchivio(int grado) { return grado <= 3; }

// Slots run from 1, so degree 0 slot 1 is ID 1 and degree 1 slot 1 is Max_Linee + 1; each degree
// owns a block of Max_Linee IDs.
int IdRigaOggetto(int grado, int slot) { return grado * costanti::Max_Linee + slot; }

QString NomeTabellaOggetti(const QString &prefisso, int sottostante)
{
    // An empty name marks an underlying outside 1..Num_Sottostanti; CaricaTabellaOggetti reports
    // it as invalid before opening the file.
    if (sottostante < 1 || sottostante > costanti::Num_Sottostanti)
        return {};
    return prefisso + QString::number(sottostante);
}

std::optional<TempoArchivio> TempoDaPosizione(const MappaTempi &mappa, int grado, int x)
{
    QDate data;
    int minuti = 0;
    // No time when the map has none at x or gives an invalid date.
    if (!mappa.TempoDaX(grado, x, data, minuti) || !data.isValid())
        return std::nullopt;
    if (GradoGiornalieroArchivio(grado))
        minuti = 0;
    return TempoArchivio{dataora::ScriviDataCompatta(data), dataora::ScriviOraCompatta(minuti)};
}

std::optional<std::pair<QDate, int>> LeggiTempoArchivio(int grado, const QString &data, const QString &ora,
                                                        int annoOggi)
{
    const auto d = dataora::LeggiDataCompatta(data, annoOggi);
    const auto m = dataora::LeggiOraCompatta(ora);
    // Either part failing to parse gives no time at all, not half of one.
    if (!d || !m)
        return std::nullopt;
    return std::make_pair(*d, GradoGiornalieroArchivio(grado) ? 0 : *m);
}

RigaLibera ValoriRigaLibera(int ultimaColonna, int colonnaChiocciola)
{
    // Example: ultimaColonna 5 and colonnaChiocciola 4 give "0","0","0","0","@","0". A '@' column
    // out of range is simply not placed.
    RigaLibera libera(size_t(ultimaColonna + 1), QStringLiteral("0"));
    if (colonnaChiocciola >= 0 && colonnaChiocciola <= ultimaColonna)
        libera[size_t(colonnaChiocciola)] = QStringLiteral("@");
    return libera;
}

std::vector<std::pair<QString, QString>> ValoriLiberi(const RigaLibera &libera)
{
    std::vector<std::pair<QString, QString>> valori;
    for (size_t i = 0; i < libera.size(); ++i)
        valori.emplace_back(QStringLiteral("C%1").arg(i), libera[i]);
    return valori;
}

bool RigaInUso(const QString &c0)
{
    const auto v = vb::LeggiNumero(c0);
    // Only a C0 reading exactly 1 marks a row in use; empty or unreadable text counts as free.
    return v && *v == 1.0;
}

QString CampoRiga(const Riga &riga, const QString &nome)
{
    // Column names are unique whatever their case, so the exact name, when present, is the one.
    if (const auto it = riga.find(nome); it != riga.end())
        return it->second;
    for (const auto &[chiave, valore] : riga)
        if (chiave.compare(nome, Qt::CaseInsensitive) == 0)
            return valore;
    // Empty when no column matches, which rigaGiaLibera then compares against the free value.
    return {};
}

namespace {
// True when every free value is already there, so freeing the row again would only be a needless
// write.
bool rigaGiaLibera(const Riga &riga, const RigaLibera &libera)
{
    for (size_t i = 0; i < libera.size(); ++i)
        if (CampoRiga(riga, QStringLiteral("C%1").arg(i)) != libera[i])
            return false;
    return true;
}
}  // namespace

EsitoCaricaOggetti CaricaTabellaOggetti(const QString &prefisso, int sottostante, const RigaLibera &libera,
                                        const CollocaOggetto &colloca)
{
    EsitoCaricaOggetti esito;
    const QString tabella = NomeTabellaOggetti(prefisso, sottostante);
    if (tabella.isEmpty()) {
        esito.ok = false;
        esito.errore = QStringLiteral("Sottostante non valido: %1").arg(sottostante);
        return esito;
    }
    std::map<int, Riga> righe;
    {
        // The connection lives only in this block, so it is gone before Salva writes the batch.
        ConnessioneInAttesa c(FileArchivio::Sistema1);
        // A file another program holds shows no tables: only the read says why it fails.
        auto lette = c.LeggiTabella(tabella);
        if (!lette) {
            esito.ok = false;
            esito.errore =
                QStringLiteral("Archivio degli oggetti grafici non leggibile (%1): %2").arg(tabella, c.Errore());
            return esito;
        }
        righe = std::move(*lette);
    }
    // The rows to free, saved off this thread as one batch.
    Lotto liberate;
    const auto libera_riga = [&](int id) { liberate.push_back({FileArchivio::Sistema1, tabella, id, ValoriLiberi(libera)}); };
    for (int d = 0; d <= costanti::Max_Grado; ++d) {
        for (int s = 1; s <= costanti::Max_Linee; ++s) {
            const int id = IdRigaOggetto(d, s);
            const auto it = righe.find(id);
            // IDs absent from the table are skipped here, not created.
            if (it == righe.end())
                continue;
            const Riga &riga = it->second;
            // Unused rows are freed without being counted in liberati.
            if (!RigaInUso(CampoRiga(riga, QStringLiteral("C0")))) {
                if (!rigaGiaLibera(riga, libera))
                    libera_riga(id);
                continue;
            }
            switch (colloca(d, s, riga)) {
            case Collocazione::Collocato: ++esito.collocati; break;
            // Out of range: counted, and the row is kept as it is.
            case Collocazione::FuoriPortata: ++esito.non_collocati; break;
            case Collocazione::NonValida:
                libera_riga(id);
                ++esito.liberati;
                break;
            }
        }
    }
    QString motivo;
    // Nothing is saved when no row needs freeing; a failed save sets ok false but keeps the
    // counts.
    if (!liberate.empty() && !Salva(std::move(liberate), &motivo, ScrittoreArchivio::Automatico)) {
        esito.ok = false;
        esito.errore = QStringLiteral("Impossibile liberare le righe non valide di %1: %2").arg(tabella, motivo);
    }
    return esito;
}

}  // namespace archivio
