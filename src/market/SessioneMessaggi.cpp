// The receiving side of the session: decoding, the table of handlers and each
// server message's handler.

#include "market/SessioneQuotazioni.h"

#include "market/RigaChat.h"
#include "platform/CodaMessaggi.h"
#include "platform/DataOra.h"
#include "platform/VbRuntime.h"

using namespace testi_sessione;

void SessioneQuotazioni::Socket_DataArrival(const QByteArray &byte)
{
    // Only decode here. A delivery is handled as one batch from a queued call, in
    // order; a handler that lets events run goes on with the messages that follow,
    // so it may wait for later messages without blocking the socket.
    for (protocollo::Messaggio &m : m_decodificatore.Aggiungi(byte)) {
        emit Messaggio_Ricevuto(m.Codice);
        m_arrivati.push_back(std::move(m));
    }
    // A message beyond any sensible size: the server is broken or hostile. Nothing
    // more is read from this link; what came before it is still handled first.
    if (m_decodificatore.Traboccato()) {
        Chiudi_Socket();
        m_oltreIlLimite = true;
    }
    if ((!m_arrivati.empty() || m_oltreIlLimite) && !m_gestioneInCoda) {
        m_gestioneInCoda = true;
        const quint64 connessione = m_connessione;
        In_Coda([this, connessione] {
            m_gestioneInCoda = false;
            if (connessione == m_connessione)
                Gestisci_Arrivati();
        });
    }
}

void SessioneQuotazioni::Gestisci_Arrivati()
{
    const quint64 connessione = m_connessione;
    while (!m_arrivati.empty() && connessione == m_connessione) {
        const protocollo::Messaggio m = std::move(m_arrivati.front());
        m_arrivati.pop_front();
        Gestisci(m);
    }
    if (m_oltreIlLimite && m_arrivati.empty() && connessione == m_connessione) {
        m_oltreIlLimite = false;
        Messaggio_Oltre_Il_Limite();
    }
}

void SessioneQuotazioni::Messaggio_Oltre_Il_Limite()
{
    const bool loggato = m_loggato;
    Chiudi_Socket();
    // The status box is soon overwritten and too narrow for the cause: the chat keeps it whole.
    m_azioni.Imposta_Text_Stato(Messaggio_Troppo_Lungo);
    m_azioni.Mostra_Messaggio_Chat(Messaggio_Troppo_Lungo);
    if (m_inLogin) {
        Login_Fallito(QString());
        return;
    }
    if (!loggato)
        return;
    m_loggato = false;
    m_tentativoConcluso = true;
    m_timerCtrlConn.stop();
    // The link is broken, not silent: reconnect at once, as the watchdog does when
    // the user asks. A server that breaks it again before the new link has held,
    // however many quotes came between, gets the question: no loop of logins.
    const bool tenuto = m_collegatoDa.isValid() && m_collegatoDa.elapsed() >= Tenuta_Collegamento_ms;
    if (m_riconnessioneAutomatica && !tenuto) {
        In_Coda([this] { TimerCtrlConn_Timer(); });
        return;
    }
    m_riconnessioneAutomatica = true;
    Riconnetti();
}

void SessioneQuotazioni::Gestisci(const protocollo::Messaggio &m)
{
    struct Gestore {
        const char *codice;
        bool intero;  // a short message is dropped unhandled
        void (SessioneQuotazioni::*gestisci)(const protocollo::Messaggio &);
    };
    static constexpr Gestore Gestori[] = {
        {"COMM12", true, &SessioneQuotazioni::Login_Riuscito},
        {"COMM13", false, &SessioneQuotazioni::Login_Rifiutato},
        {"COMM14", true, &SessioneQuotazioni::Utente_Gia_Connesso},
        {"COMM16", false, &SessioneQuotazioni::Sostituita_Da_Altra},
        {"COMM17", true, &SessioneQuotazioni::Avviso_Server},
        {"COMM19", true, &SessioneQuotazioni::Chiusura_Server},
        {"COMM20", true, &SessioneQuotazioni::Testo_Server},
        {"COMM25", true, &SessioneQuotazioni::Messaggio_Chat},
        {"COMM31", false, &SessioneQuotazioni::Gestisci_Tick},
        {"COMM33", false, &SessioneQuotazioni::Gestisci_Barra},
        {"COMM35", false, &SessioneQuotazioni::Gestisci_Storico},
        {"COMM37", false, &SessioneQuotazioni::Ultime_Barre_Server},
    };
    for (const Gestore &g : Gestori) {
        if (m.Codice != QLatin1String(g.codice))
            continue;
        if (g.intero && !m.Completo)
            return;
        (this->*g.gestisci)(m);
        break;
    }
    emit Messaggio_Gestito(m.Codice);
}

void SessioneQuotazioni::Login_Riuscito(const protocollo::Messaggio &m)
{
    if (m_loggato)
        return;
    m_inLogin = false;
    m_loggato = true;
    m_collegatoDa.start();
    m_timerConnessione.stop();
    m_azioni.Imposta_Lbl_Stato(QStringLiteral("Connesso"));
    m_azioni.Imposta_Text_Stato(QStringLiteral("Connesso"));
    m_mercato.Cod_Utente = m.Campo(1);
    m_mercato.Desc_Utente = m.Campo(2) + QLatin1Char(' ') + m.Campo(3);
    m_azioni.Mostra_Utente(m_mercato.Cod_Utente, m_mercato.Desc_Utente);
    m_azioni.Inizializza_Variabili();
    m_azioni.Carica_Storici_Avvio();
}

void SessioneQuotazioni::Login_Rifiutato(const protocollo::Messaggio &)
{
    m_inLogin = false;
    m_tentativoConcluso = true;
    m_timerConnessione.stop();
    if (m_mercato.Riconnessione_In_Corso) {
        m_mercato.Riconnessione_In_Corso = false;
        m_azioni.Mostra_Riconnessione(false);
    }
    m_azioni.Imposta_Lbl_Stato(QStringLiteral("Non Autenticato"));
    m_azioni.Beep();
    m_azioni.Messaggio(AzioniSessione::Nessuna, Titolo, Autenticazione_Fallita);
    m_azioni.Abilita_Pulsanti(true);
}

void SessioneQuotazioni::Utente_Gia_Connesso(const protocollo::Messaggio &m)
{
    m_timerConnessione.stop();
    // A reconnection takes the old session's place without asking.
    bool subentra = m_mercato.Riconnessione_In_Corso;
    if (subentra) {
        m_mercato.Riconnessione_In_Corso = false;
    } else {
        m_azioni.Imposta_Lbl_Stato(QStringLiteral("Gi\u00E0 Connesso"));
        subentra = m_azioni.Domanda(AzioniSessione::DomandaIcona, Titolo_Gia_Connesso, Gia_Connesso);
        if (!subentra) {
            m_inLogin = false;
            m_tentativoConcluso = true;
            Chiudi_Socket();
            m_azioni.Abilita_Pulsanti(true);
            return;
        }
    }
    if (Connesso()) {
        Invia(QStringLiteral("COMM15"), {m.Campo(1), QStringLiteral("1")});
        m_timerConnessione.start(Timeout_Connessione_ms);
    }
}

void SessioneQuotazioni::Sostituita_Da_Altra(const protocollo::Messaggio &)
{
    // Another session took this one's place on purpose: nothing to watch any more.
    m_tentativoConcluso = true;
    m_loggato = false;
    m_timerCtrlConn.stop();
    m_azioni.Imposta_Lbl_Stato(QStringLiteral("Disconnesso da Altra Sessione"));
    m_azioni.Messaggio(AzioniSessione::Nessuna, QString(), Altra_Istanza);
    m_azioni.Abilita_Pulsanti(true);
}

void SessioneQuotazioni::Avviso_Server(const protocollo::Messaggio &m)
{
    m_azioni.Beep();
    m_azioni.Messaggio(AzioniSessione::Nessuna, Titolo, m.Campo(2));
    Chiudi_Socket();
    m_loggato = false;
    m_tentativoConcluso = true;
    if (m.Campo(1) == QLatin1String("1"))
        m_timerCtrlConn.stop();
    else
        m_azioni.Chiudi_Programma();
}

void SessioneQuotazioni::Chiusura_Server(const protocollo::Messaggio &m)
{
    Chiudi_Socket();
    m_loggato = false;
    m_tentativoConcluso = true;
    m_timerCtrlConn.stop();
    if (m.Campo(1) == QLatin1String("1"))
        Mostra_Chiusura(m.Testo());
}

void SessioneQuotazioni::Testo_Server(const protocollo::Messaggio &m)
{
    if (m_azioni.Form_Msg_Visibile())
        messaggi::Accoda(m_programma.Coda_Messaggi, m.Campo(1));
    else
        m_azioni.Mostra_Messaggio(5, m.Campo(1));
}

void SessioneQuotazioni::Messaggio_Chat(const protocollo::Messaggio &m)
{
    // Cut first: the removals below then cost little, whatever the server sends.
    QString testo = protocollo::Riga_Chat(m.Campo(1));
    for (int n = 10; n <= 99; ++n)
        testo.remove(QStringLiteral("COMM") + QString::number(n));
    m_azioni.Mostra_Messaggio_Chat(testo);
}

void SessioneQuotazioni::Ultime_Barre_Server(const protocollo::Messaggio &m)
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

void SessioneQuotazioni::Gestisci_Tick(const protocollo::Messaggio &m)
{
    auto &mercato = m_mercato;
    const auto &programma = m_programma;
    ++m_tickRicevuti;
    m_timerCtrlConn.stop();
    if (m.Completo && !programma.Blocco_Aggiornamento) {
        const bool ue = programma.Formato_Locale == QLatin1String("UE");
        const QChar dec = ue ? QLatin1Char(',') : QLatin1Char('.');
        const QChar mig = ue ? QLatin1Char('.') : QLatin1Char(',');
        bool ultimo = false;
        QDateTime dataOra;
        // The server's own year: with a clock far behind it, two-digit years read in its century.
        dataora::Annota_Anno_Dei_Dati(fusione::AnnoServer(m.Campo(1)));
        if (const auto letta = fusione::DataOraServer(m.Campo(1))) {
            dataOra = *letta;
            mercato.Data_Ora_Quotazione = dataOra;
            // Bar updates still waiting for their quote get this one.
            for (auto u = m_coda.rbegin(); u != m_coda.rend() && !u->quotazione.isValid(); ++u)
                u->quotazione = dataOra;
            const int minuti = dataOra.time().hour() * 60 + dataOra.time().minute();
            mercato.Text_Data_Ora = dataora::ScriviData(dataOra.date(), programma.Formato_Data) + QLatin1Char(' ') +
                                    dataora::ScriviOra(minuti, programma.Formato_Ora_Secondi, dataOra.time().second());
        }
        if (auto v = fusione::NumeroServer(m.Campo(2))) {
            const QString formato =
                m_mercato.Formato_Prezzo.isEmpty() ? QStringLiteral("0.00") : m_mercato.Formato_Prezzo;
            const QString testo = vb::Format(*v, formato, dec, mig);
            ultimo = testo != mercato.Text_Last || mercato.Ultimo_Prezzo != v;
            mercato.Text_Last = testo;
            mercato.Ultimo_Prezzo = v;
        }
        if (auto v = fusione::NumeroServer(m.Campo(3)))
            mercato.Text_Var = vb::Format(*v, QStringLiteral("0.00"), dec, mig) + QStringLiteral(" %");
        if (auto v = fusione::NumeroServer(m.Campo(4))) {
            if (ue) {
                mercato.Text_Volume = m.Campo(4);
            } else {
                QString t = m.Campo(4).trimmed();
                t.remove(QLatin1Char('.'));
                t.replace(QLatin1Char(','), QLatin1Char('.'));
                mercato.Text_Volume = t;
            }
        }
        m_ultimoCambiato = m_ultimoCambiato || ultimo;
        if (!m_timerSchermo.isActive())
            m_timerSchermo.start(Intervallo_Schermo_ms);
        // A bar update waiting for the quote that follows it can go on now.
        if (m_attesaTick && dataOra.isValid())
            In_Coda([this] { Esegui_Fusione(); });
    } else if (m.Completo) {
        if (!m_timerSchermo.isActive())
            m_timerSchermo.start(Intervallo_Schermo_ms);
    }
    Arma_Watchdog();
}

void SessioneQuotazioni::Mostra_Quotazione()
{
    const bool ultimo = std::exchange(m_ultimoCambiato, false);
    m_tickMostrati = m_tickRicevuti;
    m_azioni.Aggiorna_Caselle(ultimo);
    m_azioni.Lampeggia_Led_RT();
    emit Quotazione_Mostrata();
}

void SessioneQuotazioni::Mostra_Chiusura(const QString &testo)
{
    // One message window at a time: the closing notice waits for the open one to close.
    if (m_azioni.Form_Msg_Visibile()) {
        QTimer::singleShot(200, m_vivo, [this, testo] { Mostra_Chiusura(testo); });
        return;
    }
    m_azioni.Mostra_Messaggio(6, testo);
}
