#pragma once

// What the server tells the trader while logged in: the quotes ("COMM31"), shown once a
// display frame with the newest one; its texts for the message window ("COMM20"), its
// chat ("COMM25") and the notice of a closing ("COMM19"). SessioneQuotazioni owns it,
// receives the messages and hands them here.

#include "market/Protocollo.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class AzioniSessione;
class SessioneStorico;
struct StatoMercato;
struct StatoProgramma;

class SessioneMessaggi : public QObject {
    Q_OBJECT
public:
    // `vivo` is the session's receiver of everything that makes it act: once it is gone
    // (the exit), nothing here is shown any more.
    SessioneMessaggi(StatoProgramma &programma, StatoMercato &mercato, AzioniSessione &azioni,
                     SessioneStorico &storico, QObject *vivo);

    // Quotes arriving within one frame are shown once, the newest.
    int Intervallo_Schermo_ms = 16;

    void Gestisci_Tick(const protocollo::Messaggio &m);   // COMM31
    void Testo_Server(const protocollo::Messaggio &m);    // COMM20
    void Messaggio_Chat(const protocollo::Messaggio &m);   // COMM25
    // The closing notice, in the message window once the one open has closed.
    void Mostra_Chiusura(const QString &testo);

    quint64 Tick_Ricevuti() const { return m_tickRicevuti; }
    // Quotes handled when the quote boxes were last shown.
    quint64 Tick_Mostrati() const { return m_tickMostrati; }

signals:
    // The quote boxes now show the newest quote handled (Tick_Mostrati).
    void Quotazione_Mostrata();

private:
    void Leggi_Quotazione(const protocollo::Messaggio &m);
    void Mostra_Quotazione();

    StatoProgramma &m_programma;
    StatoMercato &m_mercato;
    AzioniSessione &m_azioni;
    SessioneStorico &m_storico;
    QPointer<QObject> m_vivo;
    QTimer m_timerSchermo;
    quint64 m_tickRicevuti = 0;  // every quote message
    quint64 m_tickMostrati = 0;
    bool m_ultimoCambiato = false;  // Text_Last changed since the boxes were shown
};
