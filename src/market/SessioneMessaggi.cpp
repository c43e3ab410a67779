/*
 * Turns the server's messages into what the session shows. Each complete quote updates the market
 * state's time, price, change and volume texts, and a single-shot timer then refreshes the quote
 * boxes once per frame, however many quotes arrived. Server texts go to the message window, or to
 * its queue while it is open. Chat lines are cut and stripped of message codes. The closing notice
 * waits behind an open message window. The timer and the retries act through `vivo`, so nothing
 * more is shown once it is deleted.
 */
#include "market/SessioneMessaggi.h"

#include "market/AzioniSessione.h"
#include "market/FusioneStorico.h"
#include "market/RigaChat.h"
#include "market/SessioneStorico.h"
#include "platform/CodaMessaggi.h"
#include "platform/DataOra.h"
#include "platform/StatoProgramma.h"
#include "platform/VbRuntime.h"

#include <utility>

SessioneMessaggi::SessioneMessaggi(StatoProgramma &programma, StatoMercato &mercato, AzioniSessione &azioni,
                                   SessioneStorico &storico, QObject *vivo)
    : m_programma(programma), m_mercato(mercato), m_azioni(azioni), m_storico(storico), m_vivo(vivo)
{
    m_timerSchermo.setSingleShot(true);
    connect(&m_timerSchermo, &QTimer::timeout, vivo, [this] { Mostra_Quotazione(); });
}

void SessioneMessaggi::Gestisci_Tick(const protocollo::Messaggio &m)
{
    // Counted before the completeness check: an incomplete quote still moves Tick_Ricevuti, which
    // the session compares to tell whether the link is alive.
    ++m_tickRicevuti;
    if (!m.Completo)
        return;
    // With updates blocked the quote is not read, yet the display timer still runs.
    if (!m_programma.Blocco_Aggiornamento)
        Leggi_Quotazione(m);
    // Started only when idle: a burst of quotes within one interval gives one display. A restart
    // on each quote could put the display off for as long as the quotes keep coming.
    if (!m_timerSchermo.isActive())
        m_timerSchermo.start(Intervallo_Schermo_ms);
}

void SessioneMessaggi::Leggi_Quotazione(const protocollo::Messaggio &m)
{
    auto &mercato = m_mercato;
    const auto &programma = m_programma;
    const bool ue = programma.Formato_Locale == QLatin1String("UE");
    const QChar dec = ue ? QLatin1Char(',') : QLatin1Char('.');
    const QChar mig = ue ? QLatin1Char('.') : QLatin1Char(',');
    // The server's own year: with a clock far behind it, two-digit years read in its century.
    // Beyond the century they were read in so far, what the run read may lie a century back.
    const int anno = fusione::AnnoServer(m.Campo(1));
    const bool secoloErrato = anno > dataora::AnnoCorrente() && !dataora::AnnoInDueCifre(anno);
    dataora::Annota_Anno_Dei_Dati(anno);
    if (const auto letta = fusione::DataOraServer(m.Campo(1))) {
        const QDateTime &dataOra = *letta;
        mercato.Data_Ora_Quotazione = dataOra;
        m_storico.Quotazione_Arrivata(dataOra);
        const int minuti = dataOra.time().hour() * 60 + dataOra.time().minute();
        mercato.Text_Data_Ora = dataora::ScriviData(dataOra.date(), programma.Formato_Data) + QLatin1Char(' ') +
                                dataora::ScriviOra(minuti, programma.Formato_Ora_Secondi, dataOra.time().second());
    }
    if (auto v = fusione::NumeroServer(m.Campo(2))) {
        const QString formato = mercato.Formato_Prezzo.isEmpty() ? QStringLiteral("0.00") : mercato.Formato_Prezzo;
        const QString testo = vb::Format(*v, formato, dec, mig);
        // Sticky until Mostra_Quotazione clears it: a change on any quote of the frame flags the
        // frame, even when a later quote restores the old text.
        m_ultimoCambiato = m_ultimoCambiato || testo != mercato.Text_Last || mercato.Ultimo_Prezzo != v;
        mercato.Text_Last = testo;
        mercato.Ultimo_Prezzo = v;
    }
    if (auto v = fusione::NumeroServer(m.Campo(3)))
        mercato.Text_Var = vb::Format(*v, QStringLiteral("0.00"), dec, mig) + QStringLiteral(" %");
    if (auto v = fusione::NumeroServer(m.Campo(4))) {
        // In UE format the volume is shown as sent. Otherwise dots are removed and a comma becomes
        // the decimal point: "1.234,5" gives "1234,5" and then "1234.5".
        if (ue) {
            mercato.Text_Volume = m.Campo(4);
        } else {
            QString t = m.Campo(4).trimmed();
            t.remove(QLatin1Char('.'));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            mercato.Text_Volume = t;
        }
    }
    // Last: the box lets events run, and the quotes behind this one find the year told.
    if (secoloErrato)
        m_azioni.Messaggio(AzioniSessione::Critica, testi_sessione::Titolo, testi_sessione::Data_Computer_Errata);
}

void SessioneMessaggi::Mostra_Quotazione()
{
    // Read and cleared together, so the next frame starts unflagged.
    const bool ultimo = std::exchange(m_ultimoCambiato, false);
    m_tickMostrati = m_tickRicevuti;
    m_azioni.Aggiorna_Caselle(ultimo);
    m_azioni.Lampeggia_Led_RT();
    emit Quotazione_Mostrata();
}

void SessioneMessaggi::Testo_Server(const protocollo::Messaggio &m)
{
    // While the message window is open the text is queued rather than shown over it.
    if (m_azioni.Form_Msg_Visibile())
        messaggi::Accoda(m_programma.Coda_Messaggi, m.Campo(1));
    else
        m_azioni.Mostra_Messaggio(5, m.Campo(1));
}

void SessioneMessaggi::Messaggio_Chat(const protocollo::Messaggio &m)
{
    // Cut first: the removals below then cost little, whatever the server sends.
    QString testo = protocollo::Riga_Chat(m.Campo(1));
    // Removes every code from COMM10 to COMM99 wherever it appears, one pass per code.
    for (int n = 10; n <= 99; ++n)
        testo.remove(QStringLiteral("COMM") + QString::number(n));
    m_azioni.Mostra_Messaggio_Chat(testo);
}

void SessioneMessaggi::Mostra_Chiusura(const QString &testo)
{
    // One message window at a time: the closing notice waits for the open one to close.
    if (m_azioni.Form_Msg_Visibile()) {
        // Retries every 200 ms while the window stays open. Once vivo is gone the notice is
        // dropped.
        if (m_vivo)
            QTimer::singleShot(200, m_vivo, [this, testo] { Mostra_Chiusura(testo); });
        return;
    }
    m_azioni.Mostra_Messaggio(6, testo);
}
