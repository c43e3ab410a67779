#pragma once

// The session's history: the download on "COMM35" and its copy into the series, the
// server's last bars ("COMM37") and their merge at start, the history files' saves, and
// the queue of real-time bar updates ("COMM33"), each merged after the quote that
// follows it. SessioneQuotazioni owns it and hands it the messages and the quotes; what it
// needs of its owner it asks through ConnessioneSessione.

#include "market/FusioneStorico.h"
#include "market/Protocollo.h"
#include "market/ScaricoStorico.h"
#include "market/ScrittoreStorico.h"
#include "platform/Socket.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <deque>

class AzioniSessione;
struct StatoArchivio;
struct StatoProgramma;

// The owner's connection to the quote server, as the history needs it.
class ConnessioneSessione {
public:
    virtual ~ConnessioneSessione() = default;
    // Closes the connection, as the trader's own closing does.
    virtual void Chiudi_Socket() = 0;
};

class SessioneStorico : public QObject {
    Q_OBJECT
public:
    // `vivo` is the session's receiver of everything that makes it act: once it is gone
    // (the exit), no wait, timer or queued call of the history runs again.
    SessioneStorico(ConnessioneSessione &connessione, StatoProgramma &programma, const StatoArchivio &archivio,
                    StatoMercato &mercato, AzioniSessione &azioni, Socket *socket, ScrittoreStorico *scrittore,
                    QObject *vivo);

    ScrittoreStorico &Scrittore() { return *m_scrittore; }

    // How long a bar update waits for the quote that follows it; tests shorten it.
    int Attesa_Tick_Fusione_ms = 2000;

    // Loading-sequence services.
    // Waits, letting events run, until the download started by "COMM35" has ended.
    bool Attendi_Download(int millisecondi);
    bool Download_Concluso() const { return m_downloadConcluso; }
    // Copies the downloaded tables into the series; on failure shows the
    // "Problema tipo 1" message, closes the connection, ends the program and returns false.
    bool Carica_Storico_Da_Server();
    // Sets Aggiorna_Storico and merges the server's last two bars.
    fusione::EsitoUltimeBarre Aggiorna_Ultime_Barre_Storico();
    // The four history files of the current underlying, queued to the writer; false when
    // one cannot be formatted. A write that fails later is shown as a message.
    bool Salva_Storici(QString *errore = nullptr);

    // A new history request ("COMM34") is on its way: its answer starts a fresh download.
    void Nuova_Richiesta();
    void Gestisci_Storico(const protocollo::Messaggio &m);     // COMM35
    void Ultime_Barre_Server(const protocollo::Messaggio &m);  // COMM37
    void Gestisci_Barra(const protocollo::Messaggio &m);       // COMM33
    // The time of a quote that reads: the bar updates still waiting for their quote take it.
    void Quotazione_Arrivata(const QDateTime &dataOra);
    // The exit: the updates queued are dropped and none waits for its quote any more.
    void Ferma();

    // Real-time bar updates waiting or being merged.
    int Aggiornamenti_In_Coda() const { return int(m_coda.size()) + (m_fusioneInCorso ? 1 : 0); }
    int Fusioni_Eseguite() const { return m_fusioniEseguite; }

signals:
    void Fusione_RT_Conclusa();
    void Download_Terminato();

private:
    void Avvia_Fusione();
    void Esegui_Fusione();
    template <typename F>
    void In_Coda(F &&chiamata);

    struct AggiornamentoRT {
        std::array<StatoMercato::BarraRT, 5> barre;
        int sottostante = 0;
        QDateTime quotazione;  // of the first quote after it
    };

    ConnessioneSessione &m_connessione;
    StatoProgramma &m_programma;
    const StatoArchivio &m_archivio;
    StatoMercato &m_mercato;
    AzioniSessione &m_azioni;
    QPointer<Socket> m_socket;               // the window may delete its socket first
    QPointer<ScrittoreStorico> m_scrittore;  // and its writer
    QPointer<QObject> m_vivo;
    QTimer m_timerAttesaTick;

    scarico::TabelleScaricate m_tabelle;
    bool m_downloadConcluso = false;

    std::deque<AggiornamentoRT> m_coda;
    bool m_fusioneInCorso = false;
    bool m_attesaTick = false;
    int m_fusioniEseguite = 0;
};

template <typename F>
void SessioneStorico::In_Coda(F &&chiamata)
{
    if (m_vivo)
        QMetaObject::invokeMethod(m_vivo, std::forward<F>(chiamata), Qt::QueuedConnection);
}
