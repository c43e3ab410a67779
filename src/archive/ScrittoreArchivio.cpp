/*
 * Queues archive saves on background writers and commits them one file at a time, while reads
 * through ConnessioneInAttesa see the values still pending. PoliticaArchivio::Scrivi merges a
 * batch's column values into one update per row, hands them to Scrivi_File, and maps the file's
 * result back onto each value. Each ScrittoreArchivio joins a mutex-guarded registry while it
 * lives, and Salva sends to the newest one, or writes at once when there is none.
 * ConnessioneInAttesa waits for every writer's write of its file, holds their next one off until
 * it is destroyed, and lays their pending values over the rows it reads.
 */
#include "archive/ScrittoreArchivio.h"

#include "archive/DescrizioneArchivio.h"
#include "platform/Lettura.h"

#include <QElapsedTimer>

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

// Every writer alive, newest last. Writers are made and dropped on the window thread.
std::mutex registroMutex;
// Tutti hands out a copy, so callers iterate and wait with the lock released.
std::vector<ScrittoreArchivio *> registro;

}  // namespace

std::vector<EsitoVoce> PoliticaArchivio::Scrivi(const std::vector<Voce> &lotto)
{
    std::vector<EsitoVoce> esiti(lotto.size());
    if (lotto.empty())
        return esiti;
    // One statement a row, its columns in the order queued.
    archivio::Lotto righe;
    // rigaDi[i] is the row that value i went into, which lets the row indices in e.mancanti be
    // traced back to values: (id 5, A), (id 7, B), (id 5, C) give rows [5, 7] and rigaDi [0, 1,
    // 0].
    std::vector<std::size_t> rigaDi(lotto.size());
    for (std::size_t i = 0; i < lotto.size(); ++i) {
        const Voce &v = lotto[i];
        const auto r = std::find_if(righe.begin(), righe.end(), [&v](const archivio::Aggiornamento &a) {
            return a.id == v.id && a.tabella == v.tabella;
        });
        rigaDi[i] = std::size_t(r - righe.begin());
        if (r == righe.end())
            righe.push_back({v.file, v.tabella, v.id, {}});
        righe[rigaDi[i]].valori.emplace_back(v.colonna, v.valore);
    }
    // The whole batch is written to the first value's file.
    const archivio::EsitoFile e = archivio::Scrivi_File(lotto.front().file, righe);
    for (std::size_t i = 0; i < lotto.size(); ++i) {
        // A failed file write gives every value its reason and busy flag; otherwise only values
        // whose row is listed as missing fail, and the rest keep their default-constructed result.
        if (!e.ok)
            esiti[i] = {false, e.motivo, e.occupato};
        else if (std::find(e.mancanti.begin(), e.mancanti.end(), rigaDi[i]) != e.mancanti.end())
            esiti[i] = {false, archivio::Motivo_Riga_Mancante()};
    }
    return esiti;
}

// Registered last, so Del_Programma returns this writer until a newer one is made.
ScrittoreArchivio::ScrittoreArchivio(QObject *parent) : Scrittore(parent)
{
    std::lock_guard blocco(registroMutex);
    registro.push_back(this);
}

ScrittoreArchivio::~ScrittoreArchivio()
{
    std::lock_guard blocco(registroMutex);
    std::erase(registro, this);
}

ScrittoreArchivio *ScrittoreArchivio::Del_Programma()
{
    std::lock_guard blocco(registroMutex);
    // Null means Salva writes synchronously instead of queuing.
    return registro.empty() ? nullptr : registro.back();
}

std::vector<ScrittoreArchivio *> ScrittoreArchivio::Tutti()
{
    std::lock_guard blocco(registroMutex);
    return registro;
}

// Each row update is split into one value per column, moving the strings out of the by-value
// batch, so the queue can replace older values column by column.
void ScrittoreArchivio::Accoda(archivio::Lotto lotto, Richiedente richiedente)
{
    std::vector<PoliticaArchivio::Voce> voci;
    for (archivio::Aggiornamento &a : lotto)
        for (auto &[colonna, valore] : a.valori)
            voci.push_back({a.file, a.tabella, a.id, std::move(colonna), std::move(valore)});
    Scrittore::Accoda(std::move(voci), richiedente);
}

void ScrittoreArchivio::Sovrapponi(archivio::FileArchivio file, const QString &tabella,
                                   std::map<int, archivio::Riga> &righe) const
{
    // Tables match regardless of case, and insert_or_assign lets a later-visited value replace an
    // earlier one for the same column.
    Per_Ogni_In_Sospeso([&](const PoliticaArchivio::Voce &v) {
        if (v.file != file || v.tabella.compare(tabella, Qt::CaseInsensitive) != 0)
            return;
        // A row the file lacks stays missing: nothing written can make it.
        if (const auto r = righe.find(v.id); r != righe.end())
            r->second.insert_or_assign(v.colonna, v.valore);
    });
}

QString PoliticaArchivio::Cosa(const std::vector<Voce> &voci)
{
    if (voci.empty())
        return {};
    // All values are described under the first value's file.
    archivio::DatiArchivio dati(voci.front().file);
    for (const Voce &v : voci)
        dati.Aggiungi(v.tabella, v.id, v.colonna);
    return dati.Testo_Noto();
}

QString ScrittoreArchivio::Testo_Avviso(int richiedente, const QString &nome, const QString &causa) const
{
    // Only Automatico gets the wording for settings the program saves itself; any other requester
    // gets the trader's.
    return archivio::Testo_Non_Salvato(nome, causa, richiedente == Automatico);
}

namespace archivio {

bool Salva(Lotto lotto, QString *errore, ScrittoreArchivio::Richiedente richiedente)
{
    // True means only queued: a later refusal is reported by the writer.
    if (ScrittoreArchivio *s = ScrittoreArchivio::Del_Programma()) {
        s->Accoda(std::move(lotto), richiedente);
        return true;
    }
    const EsitoLotto e = Scrivi_Lotto(lotto);
    if (!e.ok && errore)
        *errore = e.motivo;
    return e.ok;
}

void Attendi_Scritture(FileArchivio file)
{
    // Each writer is waited for in turn.
    for (ScrittoreArchivio *s : ScrittoreArchivio::Tutti())
        s->Attendi_File(NomeArchivio(file));
}

ConnessioneInAttesa::ConnessioneInAttesa(FileArchivio file) : m_file(file)
{
    const QString nome = NomeArchivio(file);
    std::vector<ScrittoreBase *> attesi;
    for (ScrittoreArchivio *s : ScrittoreArchivio::Tutti()) {
        // Each writer is told of the read before the wait, and kept as a QPointer so one destroyed
        // meanwhile is skipped at the end.
        s->Inizia_Lettura(nome);
        m_scrittori.emplace_back(s);
        attesi.push_back(s);
    }
    lettura::Attendi(attesi, nome, ScrittoreBase::Impegno::Scrittura);
    if (const ScrittoreArchivio *s = ScrittoreArchivio::Del_Programma())
        m_attesaInUso = s->Attesa_In_Uso();
    // With a window the waiting for another program's hold is done in the event loop, between
    // tries, never inside SQLite: each of its waits would hold the window half a second.
    m_connessione.emplace(file, m_attesaInUso ? 0 : Attesa_File_Bloccato_ms);
}

ConnessioneInAttesa::~ConnessioneInAttesa()
{
    // The connection closes before the writers are released, so no write resumes while it is still
    // open.
    m_connessione.reset();
    for (const QPointer<ScrittoreArchivio> &s : m_scrittori)
        if (s)
            s->Fine_Lettura(NomeArchivio(m_file));
}

std::optional<std::map<int, Riga>> ConnessioneInAttesa::LeggiTabella(const QString &tabella)
{
    bool letta = false;
    std::map<int, Riga> righe;
    const QStringList inUso{NomeArchivio(m_file)};
    // Yields the file's name only when the read failed because the file is busy, which keeps the
    // retry loop going.
    const auto prova = [&] {
        righe = m_connessione->LeggiTabella(tabella, &letta);
        return !letta && m_connessione->Occupata() ? inUso : QStringList{};
    };
    if (!m_attesaInUso) {
        prova();
    } else {
        // Held by another program: tried again, told, until it is free or the trader gives up.
        QElapsedTimer attesa;
        attesa.start();
        while (!Ripeti_Finche_In_Uso(prova, attesa, Attesa_Archivi_In_Uso_ms, m_attesaInUso).isEmpty()) {
            m_attesaInUso->Fine_Attesa();
            // Riprova false means the trader gave up; otherwise the timer restarts for a new
            // round.
            if (!m_attesaInUso->Riprova(inUso))
                return std::nullopt;
            attesa.start();
        }
        m_attesaInUso->Fine_Attesa();
    }
    // Any other failure gives nothing rather than an empty table.
    if (!letta)
        return std::nullopt;
    for (const QPointer<ScrittoreArchivio> &s : m_scrittori)
        if (s)
            s->Sovrapponi(m_file, tabella, righe);
    return righe;
}

QString Testo_Non_Salvato(const QString &nomeFile, const QString &causa, bool automatico)
{
    if (automatico)
        return QStringLiteral("Impostazioni salvate automaticamente non scritte (%1): %2.\nSono quelle che "
                              "Wavelore salva da s\u00E9 (l'inizio dei cicli, le correzioni del caricamento): "
                              "restano in uso, e il salvataggio riprende da solo appena possibile.")
            .arg(nomeFile, causa);
    return QStringLiteral("Impostazione non salvata (%1): %2.\nIl valore scelto resta in uso, e il salvataggio "
                          "riprende da solo appena possibile.")
        .arg(nomeFile, causa);
}

}  // namespace archivio
