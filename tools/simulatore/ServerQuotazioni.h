#pragma once

// A quote server of our own on loopback, speaking the client's protocol byte for
// byte: login with configured users, take-over of a user already connected, the
// history and last-bar answers from SQLite history databases, ticks and bar
// updates on a clock that can run faster than real time, and notices and chat
// on request. Messages can be delivered whole, split at every byte, or several
// in one write. Used by tests in-process and by tools/quote-server.
//
// One clock serves the whole run: it starts where the newest of the histories ends,
// moves on only while a client takes real-time data, never goes back, and skips
// the hours and days on which no market a client follows trades. Every market
// trades on it, on screen or not: one loaded again first makes the bars it would
// have made meanwhile (MercatoSimulato). A bar update carries the newest ended bar
// of each timeframe, as the generated history stamps it, and every bar that ends
// is written into that underlying's history database, so a later download and the
// last bars hold what a client merged. A run ended by Concludi leaves in each database where
// it left that market, and the next server on those databases goes on from there.

#include "market/Protocollo.h"
#include "simulatore/MercatoSimulato.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

class ServerQuotazioni : public QObject {
    Q_OBJECT
public:
    enum class Consegna { Normale, Byte, Unite };

    struct Utente {
        QString Password;
        QString Codice;
        QString Descrizione_1;
        QString Descrizione_2;
    };

    struct Configurazione {
        QHash<QString, Utente> Utenti;  // by user id in lower case
        // Path of an underlying's SQLite database; "{db}" becomes its name.
        QString Percorso_Database;
        int Intervallo_Tick_ms = 1000;
        // Ticks a second, kept on average whatever the timer's grain; 0: one every interval.
        double Tick_Al_Secondo = 0.0;
        double Velocita = 1.0;  // clock seconds per real second
        // Every market trades around the clock, every day, as one open through the night;
        // otherwise on weekdays within its trading hours.
        bool Sempre_Aperto = false;
        Consegna Modo = Consegna::Normale;
        int Messaggi_Per_Scrittura = 3;  // Unite: messages joined in one write
    };

    explicit ServerQuotazioni(Configurazione configurazione, QObject *parent = nullptr);
    ~ServerQuotazioni() override;

    bool Avvia(quint16 porta = 0, const QHostAddress &indirizzo = QHostAddress::LocalHost);
    // The run ends: no more ticks, and each market's database keeps where it got to (its last
    // tick, price and day's volume, the bar under way) for the next server to go on from.
    // Without it (a server killed) the next one starts at each market's newest bar.
    void Concludi();
    quint16 Porta() const;
    Configurazione &Config() { return m_config; }

    // Sent to every logged-in client.
    void Invia_Avviso(const QString &flag, const QString &testo);               // COMM17
    void Invia_Chiusura(const QString &flag, const QString &altro, const QString &testo);  // COMM19
    void Invia_Messaggio(const QString &testo);                                 // COMM20
    void Invia_Chat(const QString &testo);                                      // COMM25
    void Invia_Grezzo(const QByteArray &byte);                                  // any bytes, to every client
    // Ticks stop (the client's watchdog then fires) or start again.
    void Sospendi_Tick(bool sospesi);
    // Changes Tick_Al_Secondo from now on.
    void Imposta_Ritmo(double tickAlSecondo);

    int Client_Connessi() const;
    int Client_In_Tempo_Reale() const;

signals:
    // Every message a client sent, after it has been handled.
    void Ricevuto(const QString &codice, const QStringList &campi);

private:
    struct Client;
    void Nuova_Connessione();
    void Dati(Client *c);
    void Gestisci(Client *c, const protocollo::Messaggio &m);
    void Scrivi(Client *c, const QString &codice, const QStringList &campi);
    void Svuota(Client *c);
    void Rimuovi(Client *c);
    QString Percorso(int sottostante) const;
    // An underlying's market, picked up from its database at its first use and kept for the run.
    MercatoSimulato &Carica_Mercato(int sottostante);
    // Catches the market up with the clock, which starts here when it has not yet.
    MercatoSimulato &Recupera(int sottostante);
    bool Ultime_Barre(int sottostante, QStringList *campi);
    void Avvia_Tempo_Reale(Client *c, int sottostante);
    void Tick();
    void Un_Tick(qint64 passoMs);
    // The moment `passoMs` after `prima` on which one of `mercati` trades: at most their
    // close, or past their closed hours and days.
    QDateTime Prossimo_Istante(const QDateTime &prima, qint64 passoMs, const std::vector<size_t> &mercati) const;
    qint64 Passo_Tick_Ms() const;
    std::vector<MercatoSimulato::Aggiornamento> Tick_Casuale(MercatoSimulato &mk, const QDateTime &t);
    void Tick_Mercato(size_t indice, const QDateTime &t);

    Configurazione m_config;
    QTcpServer *m_server;
    std::vector<std::unique_ptr<Client>> m_client;
    QTimer m_timerTick;
    QDateTime m_orologio;
    std::array<MercatoSimulato, 8> m_mercati;  // by underlying; 0 for a number outside 1..7
    std::array<bool, 8> m_caricati{};
    // The year its databases' two-digit years are read around: its own clock's, at its start.
    int m_anno;
    quint32 m_caso = 12345;
    int m_prossimoId = 1;
    bool m_sospesi = false;
    QElapsedTimer m_ritmo;  // since the rate was set
    qint64 m_tickInviati = 0;  // since the rate was set
};
