#include "market/SessioneQuotazioni.h"

#include "archive/StatoArchivio.h"
#include "platform/Codec1252.h"
#include "platform/Percorsi.h"
#include "platform/Socket.h"

using namespace testi_sessione;

SessioneQuotazioni::SessioneQuotazioni(StatoProgramma &programma, const StatoArchivio &archivio,
                                       StatoMercato &mercato, AzioniSessione &azioni, QObject *parent, Socket *socket,
                                       ScrittoreStorico *scrittore)
    : QObject(parent), m_programma(programma), m_archivio(archivio), m_mercato(mercato), m_azioni(azioni),
      m_socket(socket ? socket : new Socket(this)), m_vivo(new QObject(this)),
      m_storico(*this, programma, archivio, mercato, azioni, m_socket, scrittore ? scrittore : new ScrittoreStorico(this),
                m_vivo),
      m_messaggi(programma, mercato, azioni, m_storico, m_vivo)
{
    m_timerCtrlConn.setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the question must never come before
    // a whole interval without quotes.
    m_timerCtrlConn.setTimerType(Qt::PreciseTimer);
    m_timerConnessione.setSingleShot(true);
    connect(&m_timerCtrlConn, &QTimer::timeout, m_vivo, [this] { TimerCtrlConn_Timer(); });
    connect(&m_timerConnessione, &QTimer::timeout, m_vivo, [this] {
        if (m_inLogin)
            Login_Fallito(Server_Non_Risponde);
    });
    connect(m_socket, &Socket::Connected, m_vivo, [this] { Socket_Connect(); });
    connect(m_socket, &Socket::Closed, m_vivo, [this] { Socket_Close(); });
    connect(m_socket, &Socket::Error, m_vivo, [this](const QString &d) { Socket_Errore(d); });
    connect(m_socket, &Socket::DataArrival, m_vivo, [this](const QByteArray &b) { Socket_DataArrival(b); });
}

SessioneQuotazioni::~SessioneQuotazioni()
{
    m_chiusuraLocale = true;
    // A window's socket outlives the session: it must not call back into it.
    delete m_vivo;
}

void SessioneQuotazioni::Ferma_Per_Uscita()
{
    if (!m_vivo)
        return;
    m_timerCtrlConn.stop();
    m_timerConnessione.stop();
    m_storico.Ferma();
    delete m_vivo;
    m_vivo = nullptr;
    ++m_connessione;
    m_arrivati.clear();
    m_inLogin = false;
    m_mercato.Riconnessione_In_Corso = false;
}

// ---- login and connection

void SessioneQuotazioni::Cmd_OnLine_Click(const QString &textId, const QString &textPassword, bool ricordami)
{
    // The one way in that no event of the session's own drives: closed once the exit has begun.
    if (Fermata())
        return;
    auto &a = m_azioni;
    a.Abilita_Pulsanti(false);
    m_programma.Modalita = QStringLiteral("ONLINE");
    if (textId.isEmpty()) {
        a.Beep();
        a.Messaggio(AzioniSessione::Critica, Titolo_Spazio, Inserire_UserId);
        a.Abilita_Pulsanti(true);
        return;
    }
    // "Ø" separates the fields on the wire and the wire carries Windows-1252 only.
    const QString login = textId + textPassword;
    if (login.contains(protocollo::TerminatoreTesto) || !codec1252::Codificabile(login)) {
        a.Messaggio(AzioniSessione::Critica, Titolo_Spazio, Caratteri_Non_Ammessi);
        a.Abilita_Pulsanti(true);
        return;
    }
    // The user's own start: a server that breaks the link may be reconnected without asking again.
    m_riconnessioneAutomatica = false;
    m_mercato.UserId = textId.toLower();
    m_mercato.Password = textPassword;
    if (ricordami)
        a.Salva_Dati_Login();
    m_mercato.Indirizzo_Server = percorsi::IndirizzoServer();
    m_mercato.Porta_Server = percorsi::PortaServer();
    // After a refusal the old connection is useless: start a new one.
    if (m_socket->State() == Socket::Chiuso || m_tentativoConcluso)
        Connetti();
    a.Imposta_Lbl_Stato(QStringLiteral("In Connessione"));
}

void SessioneQuotazioni::Connetti()
{
    ++m_connessione;
    m_decodificatore.Azzera();
    m_arrivati.clear();
    m_oltreIlLimite = false;
    m_chiusuraLocale = true;
    m_socket->Connect(m_mercato.Indirizzo_Server, m_mercato.Porta_Server);
    m_chiusuraLocale = false;
    m_inLogin = true;
    m_loggato = false;
    m_tentativoConcluso = false;
    m_timerConnessione.start(Timeout_Connessione_ms);
}

void SessioneQuotazioni::Socket_Connect()
{
    m_azioni.Imposta_Lbl_Stato(QStringLiteral("In Autenticazione"));
    if (m_socket->State() == Socket::Connesso) {
        Invia(QStringLiteral("COMM11"),
              {m_mercato.UserId, m_mercato.Password, m_programma.Versione});
    } else {
        m_azioni.Imposta_Lbl_Stato(QStringLiteral("Non Connesso"));
        Chiudi_Socket();
    }
}

void SessioneQuotazioni::Socket_Close()
{
    if (!m_chiusuraLocale)
        Connessione_Persa();
}

void SessioneQuotazioni::Connessione_Persa()
{
    Chiudi_Socket();
    m_azioni.Imposta_Text_Stato(QStringLiteral("Chiusa dal Server"));
    if (m_inLogin)
        Login_Fallito(QString());
}

void SessioneQuotazioni::Socket_Errore(const QString &)
{
    if (m_inLogin && m_socket->State() != Socket::Connesso)
        Login_Fallito(Connessione_Fallita);
}

void SessioneQuotazioni::Login_Fallito(const QString &testo)
{
    m_inLogin = false;
    m_tentativoConcluso = true;
    m_timerConnessione.stop();
    Chiudi_Socket();
    m_azioni.Imposta_Lbl_Stato(QStringLiteral("Non Connesso"));
    if (m_mercato.Riconnessione_In_Corso) {
        // The reconnection failed: the notice goes and the user may try again or stop.
        m_mercato.Riconnessione_In_Corso = false;
        m_azioni.Mostra_Riconnessione(false);
        In_Coda([this] { TimerCtrlConn_Timer(); });
        return;
    }
    if (!testo.isEmpty())
        m_azioni.Messaggio(AzioniSessione::Critica, Titolo, testo);
    m_azioni.Abilita_Pulsanti(true);
}

bool SessioneQuotazioni::Connesso() const { return m_socket->State() == Socket::Connesso; }

void SessioneQuotazioni::Chiudi_Socket()
{
    m_chiusuraLocale = true;
    m_socket->Close();
    m_chiusuraLocale = false;
    m_decodificatore.Azzera();
}

// ---- senders

bool SessioneQuotazioni::Invia(const QString &codice, const QStringList &campi)
{
    return Invia_Testo(protocollo::Componi(codice, campi));
}

bool SessioneQuotazioni::Invia_Testo(const QString &messaggio)
{
    if (!Connesso())
        return false;
    if (messaggio.startsWith(QLatin1String("COMM34")))
        m_storico.Nuova_Richiesta();
    return m_socket->SendData(messaggio);
}

void SessioneQuotazioni::Richiesta_Dati_RT_Al_Server()
{
    if (Connesso()) {
        Invia(QStringLiteral("COMM30"), {QString::number(m_archivio.Sottostante_Corrente)});
        return;
    }
    m_azioni.Imposta_Lbl_Stato(QStringLiteral("Non Connesso"));
    m_azioni.Imposta_Text_Stato(QStringLiteral("Non Connesso"));
    Chiudi_Socket();
}

void SessioneQuotazioni::Blocca_Dati_RT_Dal_Server()
{
    if (Connesso()) {
        Invia(QStringLiteral("COMM32"));
        return;
    }
    m_azioni.Imposta_Lbl_Stato(QStringLiteral("Non Connesso"));
    Chiudi_Socket();
}

// ---- receiving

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

void SessioneQuotazioni::Gestisci(const protocollo::Messaggio &m)
{
    using M = const protocollo::Messaggio &;
    struct Gestore {
        const char *codice;
        bool intero;  // a short message is dropped unhandled
        void (*gestisci)(SessioneQuotazioni &, M);
    };
    static constexpr Gestore Gestori[] = {
        {"COMM12", true, [](SessioneQuotazioni &s, M x) { s.Login_Riuscito(x); }},
        {"COMM13", false, [](SessioneQuotazioni &s, M x) { s.Login_Rifiutato(x); }},
        {"COMM14", true, [](SessioneQuotazioni &s, M x) { s.Utente_Gia_Connesso(x); }},
        {"COMM16", false, [](SessioneQuotazioni &s, M x) { s.Sostituita_Da_Altra(x); }},
        {"COMM17", true, [](SessioneQuotazioni &s, M x) { s.Avviso_Server(x); }},
        {"COMM19", true, [](SessioneQuotazioni &s, M x) { s.Chiusura_Server(x); }},
        {"COMM20", true, [](SessioneQuotazioni &s, M x) { s.m_messaggi.Testo_Server(x); }},
        {"COMM25", true, [](SessioneQuotazioni &s, M x) { s.m_messaggi.Messaggio_Chat(x); }},
        {"COMM31", false, [](SessioneQuotazioni &s, M x) { s.Gestisci_Tick(x); }},
        {"COMM33", false, [](SessioneQuotazioni &s, M x) { s.m_storico.Gestisci_Barra(x); }},
        {"COMM35", false, [](SessioneQuotazioni &s, M x) { s.m_storico.Gestisci_Storico(x); }},
        {"COMM37", false, [](SessioneQuotazioni &s, M x) { s.m_storico.Ultime_Barre_Server(x); }},
    };
    for (const Gestore &g : Gestori) {
        if (m.Codice != QLatin1String(g.codice))
            continue;
        if (g.intero && !m.Completo)
            return;
        g.gestisci(*this, m);
        break;
    }
    emit Messaggio_Gestito(m.Codice);
}

void SessioneQuotazioni::Gestisci_Tick(const protocollo::Messaggio &m)
{
    // A quote, even one that does not read, shows the link alive: the watchdog counts again.
    m_timerCtrlConn.stop();
    m_messaggi.Gestisci_Tick(m);
    Arma_Watchdog();
}

// ---- the server's answers about the connection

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
        m_messaggi.Mostra_Chiusura(m.Testo());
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

// ---- watchdog

void SessioneQuotazioni::Arma_Watchdog()
{
    m_timerCtrlConn.setInterval(Intervallo_Watchdog_ms);
    if (!m_programma.RT_Bloccato)
        m_timerCtrlConn.start();
}

void SessioneQuotazioni::Ferma_Watchdog() { m_timerCtrlConn.stop(); }

void SessioneQuotazioni::TimerCtrlConn_Timer()
{
    m_timerCtrlConn.stop();
    if (m_domandaWatchdog)
        return;
    // The window's thread was held (a slow disk, Qt's own files) while the server went on:
    // what it sent is still unread or unhandled. The link works; it is judged anew a whole
    // interval after those messages.
    if (Connesso() && (m_socket->Leggi_In_Attesa() || !m_arrivati.empty())) {
        Arma_Watchdog();
        return;
    }
    m_domandaWatchdog = true;
    const quint64 tickPrima = m_messaggi.Tick_Ricevuti();
    const bool si = m_azioni.Domanda(AzioniSessione::Critica, Titolo_Perdita, Perdita);
    m_domandaWatchdog = false;
    // Quotes came back while the question was open: the connection works, keep it
    // and keep watching it. The timer may have fired and been dropped while the
    // question was open, so it is armed afresh.
    if (m_messaggi.Tick_Ricevuti() != tickPrima && Connesso()) {
        Arma_Watchdog();
        return;
    }
    Chiudi_Socket();
    m_loggato = false;
    m_tentativoConcluso = true;
    if (!si)
        return;
    Riconnetti();
}

void SessioneQuotazioni::Riconnetti()
{
    m_azioni.Mostra_Riconnessione(true);
    m_mercato.Riconnessione_In_Corso = true;
    if (m_socket->State() == Socket::Chiuso)
        Connetti();
}
