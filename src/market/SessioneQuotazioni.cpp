// The session's connection: the login, the senders, the watchdog and the stop at exit.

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
      m_socket(socket ? socket : new Socket(this)), m_scrittore(scrittore ? scrittore : new ScrittoreStorico(this)),
      m_vivo(new QObject(this))
{
    m_timerCtrlConn.setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the question must never come before
    // a whole interval without quotes.
    m_timerCtrlConn.setTimerType(Qt::PreciseTimer);
    m_timerConnessione.setSingleShot(true);
    m_timerAttesaTick.setSingleShot(true);
    m_timerSchermo.setSingleShot(true);
    connect(&m_timerSchermo, &QTimer::timeout, m_vivo, [this] { Mostra_Quotazione(); });
    connect(&m_timerCtrlConn, &QTimer::timeout, m_vivo, [this] { TimerCtrlConn_Timer(); });
    connect(&m_timerConnessione, &QTimer::timeout, m_vivo, [this] {
        if (m_inLogin)
            Login_Fallito(Server_Non_Risponde);
    });
    connect(&m_timerAttesaTick, &QTimer::timeout, m_vivo, [this] { Esegui_Fusione(); });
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
    for (QTimer *t : {&m_timerCtrlConn, &m_timerConnessione, &m_timerAttesaTick, &m_timerSchermo})
        t->stop();
    delete m_vivo;
    m_vivo = nullptr;
    ++m_connessione;
    m_arrivati.clear();
    m_coda.clear();
    m_attesaTick = false;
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
    if (messaggio.startsWith(QLatin1String("COMM34"))) {
        // A new history request: the answer starts a fresh download.
        m_downloadConcluso = false;
        m_tabelle = {};
    }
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
    m_domandaWatchdog = true;
    const quint64 tickPrima = m_tickRicevuti;
    const bool si = m_azioni.Domanda(AzioniSessione::Critica, Titolo_Perdita, Perdita);
    m_domandaWatchdog = false;
    // Quotes came back while the question was open: the connection works, keep it
    // and keep watching it. The timer may have fired and been dropped while the
    // question was open, so it is armed afresh.
    if (m_tickRicevuti != tickPrima && Connesso()) {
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

void SessioneQuotazioni::Pausa(double secondi) { m_azioni.Pausa(secondi); }
