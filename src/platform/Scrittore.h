#pragma once

// The program's one way of saving off the window thread: a queue of items, written in
// order on a thread of its own, with one policy for every kind of file.
// - An item queued while another of the same key still waits replaces it and goes last:
//   the newest value always wins, and a slow disk leaves one item a key at most waiting.
// - A failed item keeps the file as it was and stays here, and is tried again: at once
//   after any write that succeeds (the disk works again), else after a wait doubling from
//   `prima` to `massima`, in Attendi and at the end. What is queued for its key meanwhile
//   takes its place.
// - A failing period is told once, on the owner's thread, when its first item fails
//   (Scrittura_Fallita), and its end once every item is written (Scrittura_Ripresa).
// - A reader of a file (Inizia_Lettura) holds the next write of that file off until it is
//   done, and reads what is still here laid over the file (Per_Ogni_In_Sospeso); from the
//   exit on (Libera_Letture) no reader holds anything off.
// A Politica says what an item is and how a group of them is written:
//   using Voce = ...;                                   the item
//   static bool Stessa_Chiave(const Voce &, const Voce &);
//   static QString Nome(const Voce &);                  the file, as told ("S5M_2.dat")
//   static bool Insieme(const Voce &primo, const Voce &altra);   written by one call
//   std::vector<EsitoVoce> Scrivi(const std::vector<Voce> &);    on the writer's thread
// and may say that its items are one-off saves:
//   static constexpr bool Riprova = false;
// then a failed item is not kept nor tried again: each failure is told (Scrittura_Fallita,
// no failing period, no Scrittura_Ripresa), and one the exit keeps is in Preleva_Fallimenti.

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// What one item's write gave: nothing when written, else the cause in the trader's words,
// and whether another program held the file (a refusal that passes once it lets go).
struct EsitoVoce {
    bool ok = true;
    QString causa;
    bool in_uso = false;
};

class AvvisiLettura;

// What the window needs of every writer: its news, on its owner's thread, and the words for
// it; and what a read that waits for it needs (Lettura.h).
class ScrittoreBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Failures are kept for the exit, told by nobody else (Trattieni_Fallimenti).
    virtual bool Fallimenti_Trattenuti() const = 0;
    // The notice of a failing period that began with an item of `richiedente` for `nome`.
    virtual QString Testo_Avviso(int richiedente, const QString &nome, const QString &causa) const = 0;

    // What of file `nome` a read waits for: the write under way (a reader holds the next
    // one off), or everything queued for it too.
    enum class Impegno { Scrittura, In_Coda };
    // Whether that is there now, without blocking.
    virtual bool Impegnato(const QString &nome, Impegno impegno) const = 0;
    // Returns once it is not: for a reader off the owner's thread, woken by the write's end.
    virtual void Attendi_Libero(const QString &nome, Impegno impegno) = 0;

    // Who tells the trader that a read on the owner's thread waits for this writer (the
    // window's notices about saving); none by default. Set and read on the owner's thread.
    void Imposta_Avvisi_Lettura(AvvisiLettura *avvisi) { m_avvisiLettura = avvisi; }
    AvvisiLettura *Avvisi_Lettura() const { return m_avvisiLettura; }

signals:
    // The first item that failed since every item was last written: `nome` the file,
    // `causa` in the trader's words (Italian), `richiedente` who queued it. The file
    // keeps what it held and the item is tried again.
    void Scrittura_Fallita(int richiedente, const QString &nome, const QString &causa);
    // Every item that had failed is now written with its newest value.
    void Scrittura_Ripresa();
    // A write has ended, written or failed: emitted on the writer's thread, once what it
    // changed can be seen (Impegnato). What a read waits for wakes on it.
    void Scrittura_Conclusa();

private:
    AvvisiLettura *m_avvisiLettura = nullptr;
};

template <typename Politica>
class Scrittore : public ScrittoreBase {
public:
    using Voce = typename Politica::Voce;
    // A failed item is kept and tried again, unless the policy says otherwise.
    static constexpr bool Riprova = [] {
        if constexpr (requires { Politica::Riprova; })
            return bool(Politica::Riprova);
        else
            return true;
    }();
    // The policy marks the files its write under way has put in place.
    static constexpr bool Segna_In_Posto = requires(const Politica &p) { p.inPosto.Contiene(QString()); };
    static constexpr std::chrono::milliseconds Riprova_Iniziale{1000};
    static constexpr std::chrono::milliseconds Riprova_Massima{30000};

    explicit Scrittore(QObject *parent = nullptr) : ScrittoreBase(parent) {}
    // Writes what is still queued, the failed items tried once more, then stops.
    ~Scrittore() override
    {
        {
            std::lock_guard blocco(m_mutex);
            m_fine = true;
            Riprova_Falliti();
        }
        m_lavoro.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    Scrittore(const Scrittore &) = delete;
    Scrittore &operator=(const Scrittore &) = delete;

    // Returns once every item queued so far is written or has failed; the items that
    // failed before are tried once more first.
    void Attendi()
    {
        std::unique_lock blocco(m_mutex);
        if (!m_falliti.empty()) {
            Riprova_Falliti();
            m_lavoro.notify_one();
        }
        m_fatto.wait(blocco, [this] { return m_coda.empty() && m_inCorso.empty(); });
    }
    // Returns once nothing queued for file `nome` waits or is being written.
    void Attendi_File(const QString &nome) { Attendi_Libero(nome, Impegno::In_Coda); }
    // Something for file `nome` waits or is being written (what failed and waits for its
    // next try aside): what a read that must see it waits for, without blocking.
    bool In_Coda(const QString &nome) const { return Impegnato(nome, Impegno::In_Coda); }
    // Items queued and not yet written (those being written included).
    int In_Sospeso() const
    {
        std::lock_guard blocco(m_mutex);
        return int(m_coda.size() + m_inCorso.size());
    }
    // Items written, and items dropped for a newer one of the same key before being written.
    quint64 Scritti() const
    {
        std::lock_guard blocco(m_mutex);
        return m_scritti;
    }
    quint64 Sostituiti() const
    {
        std::lock_guard blocco(m_mutex);
        return m_sostituiti;
    }
    // The files whose queued contents are not yet on disk (queued, being written, or
    // failed and kept), each once: what the exit waits for. `inPosto`, when given, gets those
    // of them the write under way has already put in place, only its folder's sync left
    // (for a policy that marks them: `file_durevole::InPosto inPosto`).
    QStringList Da_Scrivere(QStringList *inPosto = nullptr) const
    {
        std::lock_guard blocco(m_mutex);
        QStringList nomi;
        Per_Ogni([&](const Elemento &e) {
            const QString n = Politica::Nome(e.voce);
            if (!nomi.contains(n))
                nomi << n;
        });
        if constexpr (Segna_In_Posto)
            if (inPosto)
                for (const Elemento &e : m_inCorso)
                    if (const QString n = Politica::Nome(e.voce); m_politica.inPosto.Contiene(n) && !inPosto->contains(n))
                        *inPosto << n;
        return nomi;
    }
    // The files still not written after a failure, each once with its cause
    // ("S5M_2.dat: il disco è pieno"), or, for a policy that can say what its items hold
    // (`static QString Cosa(const std::vector<Voce> &)`), what of them was lost first ("il
    // mercato scelto (Sistema3.dat: ...)"): what the exit tells. The failures not yet told go.
    QStringList Preleva_Fallimenti()
    {
        std::lock_guard blocco(m_mutex);
        QStringList nomi, testi;
        std::map<QString, std::vector<Voce>> perFile;
        Per_Ogni([&](const Elemento &e) {
            const QString n = Politica::Nome(e.voce);
            if (!e.fallita)
                return;
            perFile[n].push_back(e.voce);
            if (!nomi.contains(n)) {
                nomi << n;
                testi << QStringLiteral("%1: %2").arg(n, e.causa);
            }
        });
        if constexpr (requires(const std::vector<Voce> &v) { Politica::Cosa(v); })
            for (qsizetype i = 0; i < nomi.size(); ++i)
                if (const QString cosa = Politica::Cosa(perFile[nomi[i]]); !cosa.isEmpty())
                    testi[i] = QStringLiteral("%1 (%2)").arg(cosa, testi[i]);
        // A one-off item that failed is gone from the queue: its failure is all there is.
        if constexpr (!Riprova)
            for (const Evento &ev : m_eventi)
                if (ev.fallita && !nomi.contains(ev.nome)) {
                    nomi << ev.nome;
                    testi << QStringLiteral("%1: %2").arg(ev.nome, ev.causa);
                }
        std::erase_if(m_eventi, [](const Evento &ev) { return ev.fallita; });
        return testi;
    }
    // Some item failed last because another program held its file, and waits to be tried again.
    bool Fallimenti_In_Uso() const
    {
        std::lock_guard blocco(m_mutex);
        bool in_uso = false;
        Per_Ogni([&](const Elemento &e) { in_uso = in_uso || (e.fallita && e.in_uso); });
        return in_uso;
    }
    // The failed items queued again now, without waiting for their next try.
    void Riprova_Adesso()
    {
        {
            std::lock_guard blocco(m_mutex);
            if (m_falliti.empty())
                return;
            Riprova_Falliti();
        }
        m_lavoro.notify_one();
    }
    // From now on failures are only kept for Preleva_Fallimenti: the exit tells them itself.
    void Trattieni_Fallimenti()
    {
        std::lock_guard blocco(m_mutex);
        m_trattieni = true;
    }
    bool Fallimenti_Trattenuti() const override
    {
        std::lock_guard blocco(m_mutex);
        return m_trattieni;
    }
    // The wait before a failed item is tried again: `prima` after the first failure,
    // doubled at each try up to `massima`.
    void Imposta_Riprova(std::chrono::milliseconds prima, std::chrono::milliseconds massima)
    {
        {
            std::lock_guard blocco(m_mutex);
            m_riprovaPrima = m_riprova = prima;
            m_riprovaMassima = std::max(prima, massima);
            m_prossimaRiprova = std::min(m_prossimaRiprova, Orologio::now() + prima);
        }
        m_lavoro.notify_one();
    }
    // The wait the next failure starts.
    std::chrono::milliseconds Attesa_Riprova() const
    {
        std::lock_guard blocco(m_mutex);
        return m_riprova;
    }

    // A reader of file `nome` on its way: no write of that file starts until Fine_Lettura;
    // true while one is being written (the reader waits for it to end: Scrive).
    void Inizia_Lettura(const QString &nome)
    {
        std::lock_guard blocco(m_mutex);
        ++m_letture[nome];
    }
    void Fine_Lettura(const QString &nome)
    {
        {
            std::lock_guard blocco(m_mutex);
            if (const auto l = m_letture.find(nome); l != m_letture.end() && --l->second <= 0)
                m_letture.erase(l);
        }
        m_lavoro.notify_one();
    }
    // The exit has begun: from now on no reader holds a file back. A read whose wait the
    // exit began in never goes on, and what it held back must still reach the disk.
    void Libera_Letture()
    {
        {
            std::lock_guard blocco(m_mutex);
            m_letture.clear();
        }
        m_lavoro.notify_one();
    }
    bool Scrive(const QString &nome) const { return Impegnato(nome, Impegno::Scrittura); }
    bool Impegnato(const QString &nome, Impegno impegno) const override
    {
        std::lock_guard blocco(m_mutex);
        return impegno == Impegno::Scrittura ? Scrive_Sotto_Blocco(nome) : Tocca(nome);
    }
    void Attendi_Libero(const QString &nome, Impegno impegno) override
    {
        std::unique_lock blocco(m_mutex);
        m_fatto.wait(blocco, [&] { return impegno == Impegno::Scrittura ? !Scrive_Sotto_Blocco(nome) : !Tocca(nome); });
    }
    // Every item not yet on disk, oldest first: the one being written, then those waiting
    // (the failed ones kept among them). A reader lays their values over the file's.
    template <typename F>
    void Per_Ogni_In_Sospeso(F &&f) const
    {
        std::lock_guard blocco(m_mutex);
        Per_Ogni([&](const Elemento &e) { f(e.voce); });
    }

protected:
    void Accoda(std::vector<Voce> voci, int richiedente)
    {
        if (voci.empty())
            return;
        {
            std::lock_guard blocco(m_mutex);
            for (Voce &v : voci)
                Accoda_Una({std::move(v), richiedente, false, {}});
            if (!m_thread.joinable())
                m_thread = std::thread([this] { Ciclo(); });
        }
        m_lavoro.notify_one();
    }
    // How the items are written; its state is the derived class's to guard.
    Politica &Politica_Scrittura() { return m_politica; }

private:
    struct Elemento {
        Voce voce;
        int richiedente = 0;
        bool fallita = false;  // its last write failed
        QString causa;         // why, when it failed
        bool in_uso = false;   // another program held the file then
    };
    // A change between "every item written" and "some item failing", to tell.
    struct Evento {
        bool fallita = true;
        int richiedente = 0;
        QString nome;
        QString causa;
    };
    using Orologio = std::chrono::steady_clock;

    // Under the lock, in the order a reader lays them over the file.
    template <typename F>
    void Per_Ogni(F &&f) const
    {
        for (const Elemento &e : m_inCorso)
            f(e);
        for (const Elemento &e : m_falliti)
            f(e);
        for (const Elemento &e : m_coda)
            f(e);
    }
    bool Scrive_Sotto_Blocco(const QString &nome) const
    {
        return std::any_of(m_inCorso.begin(), m_inCorso.end(),
                           [&](const Elemento &e) { return Politica::Nome(e.voce) == nome; });
    }
    bool Tocca(const QString &nome) const
    {
        const auto del_file = [&](const Elemento &e) { return Politica::Nome(e.voce) == nome; };
        return std::any_of(m_coda.begin(), m_coda.end(), del_file) ||
               std::any_of(m_inCorso.begin(), m_inCorso.end(), del_file);
    }

    void Accoda_Una(Elemento &&e)
    {
        const auto stessa = [&](const Elemento &x) { return Politica::Stessa_Chiave(x.voce, e.voce); };
        // A failed item waiting for its next try goes with the newer value, still told as failing.
        if (const auto f = std::find_if(m_falliti.begin(), m_falliti.end(), stessa); f != m_falliti.end()) {
            e.fallita = true;
            e.causa = f->causa;
            e.in_uso = f->in_uso;
            m_falliti.erase(f);
        }
        if (const auto v = std::find_if(m_coda.begin(), m_coda.end(), stessa); v != m_coda.end()) {
            if (v->fallita) {
                e.fallita = true;
                e.causa = v->causa;
                e.in_uso = v->in_uso;
            }
            m_coda.erase(v);
            ++m_sostituiti;
        }
        m_coda.push_back(std::move(e));
    }

    void Riprova_Falliti()
    {
        for (Elemento &e : m_falliti)
            m_coda.push_back(std::move(e));
        m_falliti.clear();
    }

    bool Qualcuno_Fallito() const
    {
        const auto fallita = [](const Elemento &e) { return e.fallita; };
        return !m_falliti.empty() || std::any_of(m_coda.begin(), m_coda.end(), fallita) ||
               std::any_of(m_inCorso.begin(), m_inCorso.end(), fallita);
    }

    // Under the lock: the first item no reader holds off, or end().
    typename std::deque<Elemento>::iterator Prossima()
    {
        return std::find_if(m_coda.begin(), m_coda.end(),
                            [this](const Elemento &e) { return !m_letture.count(Politica::Nome(e.voce)); });
    }

    // Under the lock: waits for an item no reader holds off, taking the failed ones back on
    // their turn; end() once the writer is to end and nothing is queued.
    typename std::deque<Elemento>::iterator Attendi_Prossima(std::unique_lock<std::mutex> &blocco)
    {
        auto primo = Prossima();
        while (primo == m_coda.end()) {
            if (m_fine && m_coda.empty())
                return m_coda.end();
            // Once the exit holds the failures, its own tries (Riprova_Adesso) are the only ones left.
            const bool attesa = !m_falliti.empty() && !m_fine && !m_trattieni;
            if (attesa && Orologio::now() >= m_prossimaRiprova) {
                m_riprova = std::min(2 * m_riprova, m_riprovaMassima);
                Riprova_Falliti();
            } else if (attesa) {
                m_lavoro.wait_until(blocco, m_prossimaRiprova);
            } else {
                m_lavoro.wait(blocco);
            }
            primo = Prossima();
        }
        return primo;
    }

    // Under the lock: `primo` and the items written together with it, in the queue's order,
    // moved to those being written.
    std::vector<Voce> Prendi_Lotto(typename std::deque<Elemento>::iterator primo)
    {
        const std::size_t ip = std::size_t(primo - m_coda.begin());
        const Voce capo = primo->voce;
        std::deque<Elemento> resto;
        for (std::size_t i = 0; i < m_coda.size(); ++i) {
            Elemento &e = m_coda[i];
            const bool insieme =
                i == ip || (Politica::Insieme(capo, e.voce) && !m_letture.count(Politica::Nome(e.voce)));
            if (insieme)
                m_inCorso.push_back(std::move(e));
            else
                resto.push_back(std::move(e));
        }
        m_coda = std::move(resto);
        std::vector<Voce> lotto;
        for (const Elemento &e : m_inCorso)
            lotto.push_back(e.voce);
        return lotto;
    }

    void Ciclo()
    {
        for (;;) {
            std::vector<Voce> lotto;
            {
                std::unique_lock blocco(m_mutex);
                const auto primo = Attendi_Prossima(blocco);
                if (primo == m_coda.end())
                    return;
                lotto = Prendi_Lotto(primo);
            }
            std::vector<EsitoVoce> esiti = m_politica.Scrivi(lotto);
            esiti.resize(lotto.size(), EsitoVoce{false, QString()});
            {
                std::lock_guard blocco(m_mutex);
                const std::size_t eventi = m_eventi.size();
                Esito_Scrittura(esiti);
                // With the items that were under way: what Da_Scrivere reads of them goes together.
                if constexpr (Segna_In_Posto)
                    m_politica.inPosto.Svuota();
                // Posted before anyone waiting hears the items are done: what waits, then
                // lets events run, finds the news there. One call for each, in order.
                for (std::size_t i = eventi; i < m_eventi.size(); ++i)
                    QMetaObject::invokeMethod(this, [this] { Consegna_Evento(); }, Qt::QueuedConnection);
            }
            m_fatto.notify_all();
            emit Scrittura_Conclusa();
        }
    }

    // Under the lock: what one write changes (counts, the failed items, what is to be told).
    void Esito_Scrittura(const std::vector<EsitoVoce> &esiti)
    {
        std::vector<Elemento> lotto = std::move(m_inCorso);
        m_inCorso.clear();
        std::vector<Elemento> falliti;
        bool riuscita = false;
        for (std::size_t i = 0; i < lotto.size(); ++i) {
            if (esiti[i].ok) {
                ++m_scritti;
                riuscita = true;
                continue;
            }
            lotto[i].fallita = true;
            lotto[i].causa = esiti[i].causa;
            lotto[i].in_uso = esiti[i].in_uso;
            falliti.push_back(std::move(lotto[i]));
        }
        if (riuscita) {
            m_riprova = m_riprovaPrima;
            // The disk takes writes again: what failed before need not wait for its turn.
            Riprova_Falliti();
        }
        if constexpr (!Riprova) {
            for (const Elemento &f : falliti)
                m_eventi.push_back({true, f.richiedente, Politica::Nome(f.voce), f.causa});
            return;
        }
        if (!falliti.empty()) {
            m_prossimaRiprova = Orologio::now() + m_riprova;
            if (!m_detto) {
                m_detto = true;
                const Elemento &e = falliti.front();
                m_eventi.push_back({true, e.richiedente, Politica::Nome(e.voce), e.causa});
            }
        }
        for (Elemento &f : falliti) {
            // A newer value queued meanwhile takes this one's place, failing as it did.
            const auto nuova = std::find_if(m_coda.begin(), m_coda.end(), [&](const Elemento &q) {
                return Politica::Stessa_Chiave(q.voce, f.voce);
            });
            if (nuova != m_coda.end()) {
                nuova->fallita = true;
                nuova->causa = f.causa;
                nuova->in_uso = f.in_uso;
            } else {
                m_falliti.push_back(std::move(f));
            }
        }
        if (m_detto && !Qualcuno_Fallito()) {
            m_detto = false;
            m_eventi.push_back({false, 0, {}, {}});
        }
    }

    void Consegna_Evento()
    {
        // One event a call, one call posted for each: a notice that runs the event loop
        // while it is open lets the later ones come, still in their order.
        Evento ev;
        {
            std::lock_guard blocco(m_mutex);
            // The exit tells what is left itself, with no box waiting for an answer.
            if (m_trattieni || m_eventi.empty())
                return;
            ev = std::move(m_eventi.front());
            m_eventi.pop_front();
        }
        if (ev.fallita)
            emit Scrittura_Fallita(ev.richiedente, ev.nome, ev.causa);
        else
            emit Scrittura_Ripresa();
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_lavoro;  // something queued, a reader gone, or the end
    std::condition_variable m_fatto;   // a write done
    std::deque<Elemento> m_coda;
    std::vector<Elemento> m_inCorso;  // being written
    std::vector<Elemento> m_falliti;  // failed, not queued again: their newest values
    std::map<QString, int> m_letture;  // files whose readers hold the next write off
    Orologio::time_point m_prossimaRiprova{};
    std::chrono::milliseconds m_riprovaPrima = Riprova_Iniziale;
    std::chrono::milliseconds m_riprovaMassima = Riprova_Massima;
    std::chrono::milliseconds m_riprova = Riprova_Iniziale;
    bool m_fine = false;
    bool m_trattieni = false;
    bool m_detto = false;  // a failure told, and not every item written since
    quint64 m_scritti = 0;
    quint64 m_sostituiti = 0;
    std::deque<Evento> m_eventi;
    Politica m_politica;
    std::thread m_thread;
};
