// The session's history: the download on "COMM35", the copy into the series, the
// start merge, the files' saves and the queue of real-time bar updates.

#include "market/SessioneQuotazioni.h"

#include "archive/StatoArchivio.h"
#include "market/StoricoLocale.h"

#include <QEventLoop>

using namespace testi_sessione;

void SessioneQuotazioni::Gestisci_Storico(const protocollo::Messaggio &)
{
    auto &mercato = m_mercato;
    if (mercato.Scarica_Storico) {
        // The download's steps and pauses are the window's.
        class Ambiente : public scarico::AmbienteScarico {
        public:
            explicit Ambiente(AzioniSessione &azioni) : m_azioni(azioni) {}
            void Avanzamento(int passo) override { m_azioni.Mostra_Avanzamento_Avvio(passo); }
            void Pausa(double secondi) override { m_azioni.Pausa(secondi); }

        private:
            AzioniSessione &m_azioni;
        } ambiente(m_azioni);
        m_tabelle = scarico::Scarica_Storico_Dal_Server(
            scarico::StringaConnessione(mercato.Indirizzo_Server, m_archivio.Sottostante_Corrente), ambiente,
            mercato.Riconnessione_In_Corso);
        // The reconnection has reached the download: later take-overs ask again.
        mercato.Riconnessione_In_Corso = false;
        m_downloadConcluso = true;
        emit Download_Terminato();
    }
    if (mercato.Aggiorna_Storico)
        Aggiorna_Ultime_Barre_Storico();
}

bool SessioneQuotazioni::Attendi_Download(int millisecondi)
{
    if (m_downloadConcluso)
        return true;
    QEventLoop ciclo;
    QTimer limite;
    limite.setSingleShot(true);
    connect(&limite, &QTimer::timeout, &ciclo, &QEventLoop::quit);
    connect(this, &SessioneQuotazioni::Download_Terminato, &ciclo, &QEventLoop::quit);
    connect(m_socket.data(), &Socket::Closed, &ciclo, &QEventLoop::quit);
    limite.start(millisecondi);
    ciclo.exec();
    return m_downloadConcluso;
}

bool SessioneQuotazioni::Carica_Storico_Da_Server()
{
    QString problema;
    // Before any quote has told the year: a clock far behind reads the download's
    // two-digit years around the year the local files were last written.
    storico::Annota_Anno_Storici();
    const bool ok = scarico::Carica_Storico_Da_Server(m_mercato, m_tabelle, &problema);
    m_tabelle = {};
    if (ok)
        return true;
    m_azioni.Messaggio(AzioniSessione::Nessuna, QString(), Problema_Tipo_1);
    Chiudi_Socket();
    m_azioni.Chiudi_Programma();
    return false;
}

fusione::EsitoUltimeBarre SessioneQuotazioni::Aggiorna_Ultime_Barre_Storico()
{
    m_mercato.Aggiorna_Storico = true;
    return fusione::Aggiorna_Ultime_Barre_Storico(m_mercato);
}

bool SessioneQuotazioni::Salva_Storici(QString *errore)
{
    if (!m_scrittore)
        return false;
    bool ok = true;
    for (const QString &tf : storico::Timeframes()) {
        const storico::Esito e =
            m_scrittore->Salva(m_mercato, m_archivio.Sottostante_Corrente, tf, ScrittoreStorico::Tempo_Reale);
        if (!e.ok) {
            if (errore && ok)
                *errore = e.errore;
            ok = false;
        }
    }
    return ok;
}

// ---- real-time bar updates

void SessioneQuotazioni::Gestisci_Barra(const protocollo::Messaggio &m)
{
    // A short update, or one that comes while the charts are held, is dropped.
    if (!m.Completo || m_programma.Blocco_Grafici)
        return;
    AggiornamentoRT u;
    u.sottostante = m_archivio.Sottostante_Corrente;
    for (int k = 1; k <= 4; ++k) {
        auto &b = u.barre[size_t(k)];
        b.Data_Ora = m.Campo(3 * k - 2);
        b.Chiusura = fusione::NumeroServer(m.Campo(3 * k - 1)).value_or(std::nan(""));
        b.Volume = fusione::NumeroServer(m.Campo(3 * k)).value_or(std::nan(""));
    }
    m_coda.push_back(u);
    Avvia_Fusione();
}

void SessioneQuotazioni::Avvia_Fusione()
{
    if (m_fusioneInCorso || m_attesaTick || m_coda.empty())
        return;
    // The quote that follows a bar update carries the time the bar belongs to;
    // it may already have come while an earlier update was being merged.
    m_attesaTick = true;
    if (m_coda.front().quotazione.isValid())
        In_Coda([this] { Esegui_Fusione(); });
    else
        m_timerAttesaTick.start(Attesa_Tick_Fusione_ms);
}

void SessioneQuotazioni::Esegui_Fusione()
{
    if (!m_attesaTick || m_fusioneInCorso)
        return;
    m_attesaTick = false;
    m_timerAttesaTick.stop();
    if (m_coda.empty())
        return;
    AggiornamentoRT u = m_coda.front();
    m_coda.pop_front();
    m_fusioneInCorso = true;
    auto &mercato = m_mercato;
    // An emptied quote box (change of underlying) means no quote yet.
    if (!m_programma.Blocco_Grafici && u.sottostante == m_archivio.Sottostante_Corrente &&
        !mercato.Text_Data_Ora.isEmpty() && mercato.Data_Ora_Quotazione.isValid()) {
        mercato.Agg_Barra = u.barre;
        m_azioni.Accendi_Led_Storico_RT();
        // A late quote must not date the bar to the slot before: the update's own
        // 5-minute time counts when it is later.
        QDateTime riferimento = u.quotazione.isValid() ? u.quotazione : mercato.Data_Ora_Quotazione;
        const auto barra = fusione::DataOraServer(u.barre[1].Data_Ora);
        if (barra && *barra > riferimento)
            riferimento = *barra;
        const auto esito = fusione::Fondi_Barre_RT(mercato, riferimento, m_mercato.Fine_Sessione);
        m_azioni.Dopo_Fusione_RT(esito);
        QString errore;
        if (!Salva_Storici(&errore))
            m_azioni.Messaggio(AzioniSessione::Critica, Titolo, errore);
        ++m_fusioniEseguite;
    }
    m_fusioneInCorso = false;
    emit Fusione_RT_Conclusa();
    Avvia_Fusione();
}
