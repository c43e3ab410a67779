#include "market/SessioneStorico.h"

#include "archive/StatoArchivio.h"
#include "market/AzioniSessione.h"
#include "market/StoricoLocale.h"
#include "platform/DataOra.h"
#include "platform/StatoProgramma.h"

#include <QEventLoop>
#include <algorithm>
#include <cmath>

using namespace testi_sessione;

SessioneStorico::SessioneStorico(ConnessioneSessione &connessione, StatoProgramma &programma,
                                 const StatoArchivio &archivio, StatoMercato &mercato, AzioniSessione &azioni,
                                 Socket *socket, ScrittoreStorico *scrittore, QObject *vivo)
    : m_connessione(connessione), m_programma(programma), m_archivio(archivio), m_mercato(mercato), m_azioni(azioni),
      m_socket(socket), m_scrittore(scrittore), m_vivo(vivo)
{
    m_timerAttesaTick.setSingleShot(true);
    connect(&m_timerAttesaTick, &QTimer::timeout, vivo, [this] { Esegui_Fusione(); });
}

void SessioneStorico::Ferma()
{
    m_timerAttesaTick.stop();
    m_coda.clear();
    m_attesaTick = false;
}

// ---- the download and the loading's services

void SessioneStorico::Nuova_Richiesta()
{
    m_downloadConcluso = false;
    m_tabelle = {};
}

void SessioneStorico::Gestisci_Storico(const protocollo::Messaggio &)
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

bool SessioneStorico::Attendi_Download(int millisecondi)
{
    if (m_downloadConcluso)
        return true;
    QEventLoop ciclo;
    QTimer limite;
    limite.setSingleShot(true);
    connect(&limite, &QTimer::timeout, &ciclo, &QEventLoop::quit);
    connect(this, &SessioneStorico::Download_Terminato, &ciclo, &QEventLoop::quit);
    connect(m_socket.data(), &Socket::Closed, &ciclo, &QEventLoop::quit);
    limite.start(millisecondi);
    ciclo.exec();
    return m_downloadConcluso;
}

bool SessioneStorico::Carica_Storico_Da_Server()
{
    QString problema;
    // No quote has told the year yet, and the server sends none before the download: with
    // the clock far behind, the download's two-digit years are read around the year the
    // local files were last written, or the one its own daily table runs up to, when later.
    storico::Annota_Anno_Storici();
    const int annoScarico = scarico::Anno_Dello_Scarico(m_tabelle);
    const bool ok = scarico::Carica_Storico_Da_Server(m_mercato, m_tabelle, &problema,
                                                      std::max(dataora::AnnoCorrente(), annoScarico));
    m_tabelle = {};
    if (ok) {
        // Everything read later in the run (the last bars, the settings) is in its century too.
        dataora::Annota_Anno_Dei_Dati(annoScarico);
        return true;
    }
    m_azioni.Messaggio(AzioniSessione::Nessuna, QString(), Problema_Tipo_1);
    m_connessione.Chiudi_Socket();
    m_azioni.Chiudi_Programma();
    return false;
}

void SessioneStorico::Ultime_Barre_Server(const protocollo::Messaggio &m)
{
    // A short message leaves the tables empty: the start merge then skips them,
    // and the loading still goes on.
    for (int k = 1; k <= 4; ++k)
        for (int b = 1; b <= 2; ++b)
            for (int f = 1; f <= 4; ++f)
                m_mercato.Tab_Server[size_t(k)][size_t(b)][size_t(f)] =
                    m.Completo ? m.Campo(8 * (k - 1) + 4 * (b - 1) + f) : QString();
    m_azioni.Carica_Dati_Avvio();
}

fusione::EsitoUltimeBarre SessioneStorico::Aggiorna_Ultime_Barre_Storico()
{
    m_mercato.Aggiorna_Storico = true;
    return fusione::Aggiorna_Ultime_Barre_Storico(m_mercato);
}

bool SessioneStorico::Salva_Storici(QString *errore)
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

void SessioneStorico::Gestisci_Barra(const protocollo::Messaggio &m)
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

void SessioneStorico::Quotazione_Arrivata(const QDateTime &dataOra)
{
    for (auto u = m_coda.rbegin(); u != m_coda.rend() && !u->quotazione.isValid(); ++u)
        u->quotazione = dataOra;
    // A bar update waiting for the quote that follows it can go on now.
    if (m_attesaTick)
        In_Coda([this] { Esegui_Fusione(); });
}

void SessioneStorico::Avvia_Fusione()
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

void SessioneStorico::Esegui_Fusione()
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
