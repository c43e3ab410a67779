#pragma once

// The client's side of the quote-server conversation: the connection and the login, the
// senders, the connection watchdog, the receiving of the server's messages and the
// table that hands each to its handler. The session's two parts are classes of their
// own that it owns: SessioneMessaggi (the quotes, the server's texts and chat) and
// SessioneStorico (the history download, the merges and the history files' saves).
// Free of widgets: what the window must show or do is reached through
// AzioniSessione, which the window implements and tests replace with recorders.

#include "market/AzioniSessione.h"
#include "market/FusioneStorico.h"
#include "market/Protocollo.h"
#include "market/ScrittoreStorico.h"
#include "market/SessioneMessaggi.h"
#include "market/SessioneStorico.h"
#include "platform/Socket.h"
#include "platform/StatoProgramma.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>

struct StatoArchivio;

class SessioneQuotazioni : public QObject, public ConnessioneSessione {
    Q_OBJECT
public:
    // `socket`: the window's connection to the quote server; `scrittore`: the window's
    // writer of the history files; private ones when null. `azioni` must outlive the session.
    SessioneQuotazioni(StatoProgramma &programma, const StatoArchivio &archivio, StatoMercato &mercato,
                       AzioniSessione &azioni, QObject *parent = nullptr, Socket *socket = nullptr,
                       ScrittoreStorico *scrittore = nullptr);
    ~SessioneQuotazioni() override;

    AzioniSessione &Azioni() { return m_azioni; }
    Socket &socket() { return *m_socket; }
    SessioneMessaggi &Messaggi() { return m_messaggi; }
    SessioneStorico &Storico() { return m_storico; }

    // Waits that the protocol sets itself; tests shorten them.
    int Intervallo_Watchdog_ms = 10000;
    int Timeout_Connessione_ms = 15000;
    // A link broken by a message over the bound is reconnected without asking once;
    // another break asks the watchdog's question until the new link has held this long.
    qint64 Tenuta_Collegamento_ms = 60000;

    // Login panel.
    void Cmd_OnLine_Click(const QString &textId, const QString &textPassword, bool ricordami);

    // Senders; false when not connected.
    bool Invia(const QString &codice, const QStringList &campi = {});
    bool Invia_Testo(const QString &messaggio);
    void Richiesta_Dati_RT_Al_Server();
    void Blocca_Dati_RT_Dal_Server();
    bool Connesso() const;
    void Chiudi_Socket() override;

    // The exit has begun: the session stops for good. The watchdog, the reconnection, the
    // login's and the merges' waits are off, nothing more is read from the socket nor
    // handled of what was read, no call already queued runs and no connection is made:
    // nothing of the session opens a box, connects, downloads or merges again.
    void Ferma_Per_Uscita();
    bool Fermata() const { return m_vivo == nullptr; }

    // Watchdog.
    void TimerCtrlConn_Timer();
    void Ferma_Watchdog();
    bool Watchdog_Attivo() const { return m_timerCtrlConn.isActive(); }

signals:
    // One decoded message, before it is handled.
    void Messaggio_Ricevuto(const QString &codice);
    // The message went through its handler (a message the handler needs whole
    // and that came short is dropped without it).
    void Messaggio_Gestito(const QString &codice);

private:
    void Connetti();
    void Socket_Connect();
    void Socket_Close();
    void Connessione_Persa();
    void Socket_Errore(const QString &descrizione);
    void Socket_DataArrival(const QByteArray &byte);
    // Handles, in order, the messages decoded and not yet handled.
    void Gestisci_Arrivati();
    void Messaggio_Oltre_Il_Limite();
    // Closes and reconnects with the same credentials, the reconnection notice shown.
    void Riconnetti();
    void Login_Fallito(const QString &testo);
    // Dispatches through the table of handlers, one per message code.
    void Gestisci(const protocollo::Messaggio &m);
    void Login_Riuscito(const protocollo::Messaggio &m);         // COMM12
    void Login_Rifiutato(const protocollo::Messaggio &m);        // COMM13
    void Utente_Gia_Connesso(const protocollo::Messaggio &m);    // COMM14
    void Sostituita_Da_Altra(const protocollo::Messaggio &m);    // COMM16
    void Avviso_Server(const protocollo::Messaggio &m);          // COMM17
    void Chiusura_Server(const protocollo::Messaggio &m);        // COMM19
    void Gestisci_Tick(const protocollo::Messaggio &m);          // COMM31
    void Arma_Watchdog();
    // Every queued call of the session goes through here: Ferma_Per_Uscita drops those
    // still waiting.
    template <typename F>
    void In_Coda(F &&chiamata);

    StatoProgramma &m_programma;
    const StatoArchivio &m_archivio;
    StatoMercato &m_mercato;
    AzioniSessione &m_azioni;
    QPointer<Socket> m_socket;  // the window may delete its socket first
    protocollo::Decodificatore m_decodificatore;
    // The receiver of everything that makes the session act (socket, timers, writer,
    // queued calls), its parts' too; gone once stopped, and every connection and call with it.
    QObject *m_vivo;
    SessioneStorico m_storico;
    SessioneMessaggi m_messaggi;
    QTimer m_timerCtrlConn;
    QTimer m_timerConnessione;
    bool m_chiusuraLocale = false;
    bool m_inLogin = false;          // connect requested, no answer to the login yet
    bool m_loggato = false;
    bool m_tentativoConcluso = true;  // the last attempt ended: a new one reconnects
    bool m_domandaWatchdog = false;
    quint64 m_connessione = 0;       // drops messages queued from an earlier connection
    std::deque<protocollo::Messaggio> m_arrivati;
    bool m_gestioneInCoda = false;
    bool m_oltreIlLimite = false;  // the link broke after the messages waiting
    // Reconnected on its own after a broken message, since the user's last start.
    bool m_riconnessioneAutomatica = false;
    QElapsedTimer m_collegatoDa;  // since the last login accepted
};

template <typename F>
void SessioneQuotazioni::In_Coda(F &&chiamata)
{
    if (m_vivo)
        QMetaObject::invokeMethod(m_vivo, std::forward<F>(chiamata), Qt::QueuedConnection);
}
