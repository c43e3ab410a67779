/*
 * Serves the simulated quote protocol over TCP, one Client record per connection. Bytes read from
 * a socket are decoded into messages that Gestisci answers, and every reply goes through Scrivi,
 * which encodes it in code page 1252 and delivers it as Modo says. Markets are loaded on first use
 * and caught up by Recupera to the shared clock m_orologio. Each firing of m_timerTick then moves
 * that clock on by Un_Tick, ticks every market a real-time client follows, writes the ended bars
 * into its database, and sends COMM33 and COMM31. Concludi stops the ticks and stores where each
 * loaded market got to.
 */
#include "simulatore/ServerQuotazioni.h"

#include "archive/TabSottostanti.h"
#include "market/ScaricoStorico.h"
#include "platform/Codec1252.h"
#include "platform/DataOra.h"
#include "platform/VbRuntime.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

namespace {

// A price the way the client reads it back: "," before the underlying's own
// decimals and, with `migliaia`, "." between thousands.
QString Prezzo(double x, const QString &formato, bool migliaia)
{
    // With `migliaia` the pattern gains a thousands group, so "0.00" becomes "#,##0.00" and 1234.5
    // reads "1.234,50"; without it, "1234,50".
    return vb::Format(x, migliaia ? QStringLiteral("#,##") + formato : formato, QLatin1Char(','), QLatin1Char('.'));
}

// A whole number with no thousands separator.
QString Volume(double x) { return vb::Format(x, QStringLiteral("0")); }

// Two decimals after a comma, as the percent change in COMM31.
QString NumeroItaliano(double x) { return vb::Format(x, QStringLiteral("0.00"), QLatin1Char(','), QLatin1Char('.')); }

// Four-digit year, for the timestamps of COMM33 and COMM31.
QString DataLunga(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// An invalid QDate when the database text does not read as a date.
QDate DataCompatta(const QString &t) { return scarico::DataRiga(t).value_or(QDate()); }

QString Ora(int minuti)
{
    // Zero-padded hours and minutes: 545 gives "09:05".
    return QStringLiteral("%1:%2").arg(minuti / 60, 2, 10, QLatin1Char('0')).arg(minuti % 60, 2, 10, QLatin1Char('0'));
}

// "hh:mm"; midnight when the text is not a time.
QString OraCompatta(const QString &t) { return Ora(scarico::OraRiga(t).value_or(0)); }

// 0.0 when the text does not read as a number.
double NumeroDb(const QString &t) { return scarico::NumeroRiga(t).value_or(0.0); }

// Where an underlying's market is kept: its own number, 0 for any number outside 1..7.
size_t IndiceMercato(int sottostante) { return sottostante >= 1 && sottostante <= 7 ? size_t(sottostante) : 0; }

// No step of the clock passes over a whole bar.
constexpr qint64 Passo_Massimo_Ms = 5 * 60 * 1000;
// Catching up, the market ticks at least this far apart.
constexpr qint64 Passo_Minimo_Recupero_Ms = 10 * 1000;

}  // namespace

// Per-connection state, owned by m_client; the lambdas in Nuova_Connessione hold a raw pointer to
// it, valid until Rimuovi erases it.
struct ServerQuotazioni::Client {
    // QPointer turns null once the socket is deleted, hence the checks before every use.
    QPointer<QTcpSocket> socket;
    // Keeps partial messages across reads, so a message split over several readyRead signals is
    // still decoded once.
    protocollo::Decodificatore decodificatore{protocollo::Verso::DalClient};
    // Sent in COMM14, so a second login can name the session it would take over.
    int id = 0;
    // Set on a correct password even when a take-over is pending; COMM15 reads it.
    QString utente;
    bool loggato = false;
    bool tempoReale = false;
    // The number the client sent in COMM30, mapped through IndiceMercato wherever a market is
    // picked.
    int sottostante = 0;
    // Bytes queued by the Byte and Unite modes until Svuota writes them.
    QByteArray uscita;
    int messaggiInUscita = 0;
    // Fires Svuota: every turn of the event loop in Byte mode, after 20 ms in Unite mode.
    QTimer timer;
};

// The year is fixed here, so a run that crosses New Year keeps reading two-digit years around the
// first one.
ServerQuotazioni::ServerQuotazioni(Configurazione configurazione, QObject *parent)
    : QObject(parent), m_config(std::move(configurazione)), m_server(new QTcpServer(this)),
      m_anno(dataora::AnnoCorrente())
{
    connect(m_server, &QTcpServer::newConnection, this, &ServerQuotazioni::Nuova_Connessione);
    connect(&m_timerTick, &QTimer::timeout, this, &ServerQuotazioni::Tick);
}

ServerQuotazioni::~ServerQuotazioni()
{
    // Signals are cut before abort, so a disconnected signal cannot reach Rimuovi while m_client
    // is being destroyed.
    for (auto &c : m_client) {
        c->timer.stop();
        if (c->socket) {
            c->socket->disconnect(this);
            c->socket->abort();
        }
    }
}

void ServerQuotazioni::Concludi()
{
    // m_sospesi also makes a Tick already queued return without moving the clock.
    m_timerTick.stop();
    m_sospesi = true;
    // Only markets loaded in this run store a resume point.
    for (size_t u = 0; u < m_mercati.size(); ++u)
        if (m_caricati[u])
            m_mercati[u].Registra_Ripresa();
}

bool ServerQuotazioni::Avvia(quint16 porta, const QHostAddress &indirizzo)
{
    // Port 0 lets the system pick one, which Porta reports.
    return m_server->listen(indirizzo, porta);
}

quint16 ServerQuotazioni::Porta() const { return m_server->serverPort(); }

int ServerQuotazioni::Client_Connessi() const
{
    return int(std::count_if(m_client.begin(), m_client.end(), [](const auto &c) { return c->loggato; }));
}

int ServerQuotazioni::Client_In_Tempo_Reale() const
{
    return int(std::count_if(m_client.begin(), m_client.end(), [](const auto &c) { return c->tempoReale; }));
}

void ServerQuotazioni::Nuova_Connessione()
{
    // Drains every pending connection, as one newConnection signal may stand for several.
    while (QTcpSocket *s = m_server->nextPendingConnection()) {
        auto c = std::make_unique<Client>();
        c->socket = s;
        c->id = m_prossimoId++;
        s->setParent(this);
        // Turns off Nagle's algorithm, so short messages leave at once.
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Client *p = c.get();
        connect(s, &QTcpSocket::readyRead, this, [this, p] { Dati(p); });
        connect(s, &QTcpSocket::disconnected, this, [this, p] { Rimuovi(p); });
        connect(&p->timer, &QTimer::timeout, this, [this, p] { Svuota(p); });
        m_client.push_back(std::move(c));
    }
}

// A second call for the same client finds nothing and returns.
void ServerQuotazioni::Rimuovi(Client *c)
{
    auto it = std::find_if(m_client.begin(), m_client.end(), [c](const auto &x) { return x.get() == c; });
    if (it == m_client.end())
        return;
    c->timer.stop();
    if (c->socket) {
        c->socket->disconnect(this);
        // deleteLater, because this runs inside the socket's own disconnected signal.
        c->socket->deleteLater();
    }
    m_client.erase(it);
    // The tick timer stops with the last real-time client; Avvia_Tempo_Reale starts it again.
    if (Client_In_Tempo_Reale() == 0)
        m_timerTick.stop();
}

void ServerQuotazioni::Dati(Client *c)
{
    if (!c->socket)
        return;
    const QByteArray byte = c->socket->readAll();
    for (const protocollo::Messaggio &m : c->decodificatore.Aggiungi(byte)) {
        Gestisci(c, m);
        // Handling may have dropped this client.
        if (std::none_of(m_client.begin(), m_client.end(), [c](const auto &x) { return x.get() == c; }))
            return;
    }
}

void ServerQuotazioni::Scrivi(Client *c, const QString &codice, const QStringList &campi)
{
    // Messages for a socket that is not connected are dropped.
    if (!c->socket || c->socket->state() != QAbstractSocket::ConnectedState)
        return;
    const QByteArray byte = codec1252::Codifica(protocollo::Componi(codice, campi));
    switch (m_config.Modo) {
    case Consegna::Normale:
        c->socket->write(byte);
        c->socket->flush();
        break;
    case Consegna::Byte:
        c->uscita.append(byte);
        if (!c->timer.isActive())
            c->timer.start(0);
        break;
    case Consegna::Unite:
        c->uscita.append(byte);
        // With Messaggi_Per_Scrittura 3 the third queued message writes all three at once; a
        // shorter batch leaves when the 20 ms timer fires.
        if (++c->messaggiInUscita >= m_config.Messaggi_Per_Scrittura)
            Svuota(c);
        else if (!c->timer.isActive())
            c->timer.start(20);
        break;
    }
}

void ServerQuotazioni::Svuota(Client *c)
{
    if (!c->socket || c->uscita.isEmpty()) {
        c->timer.stop();
        return;
    }
    if (m_config.Modo == Consegna::Byte) {
        // One byte per turn of the event loop, so the peer sees every split.
        c->socket->write(c->uscita.left(1));
        c->uscita.remove(0, 1);
        c->socket->flush();
        if (c->uscita.isEmpty())
            c->timer.stop();
        return;
    }
    // Normale and Unite: whatever is queued goes in one write.
    c->socket->write(c->uscita);
    c->socket->flush();
    c->uscita.clear();
    c->messaggiInUscita = 0;
    c->timer.stop();
}

void ServerQuotazioni::Gestisci(Client *c, const protocollo::Messaggio &m)
{
    const QString &codice = m.Codice;
    if (codice == QLatin1String("COMM11")) {
        // Lowered to match the configuration's keys.
        const QString id = m.Campo(1).toLower();
        const auto it = m_config.Utenti.constFind(id);
        // An incomplete message, an unknown user or a wrong password all get COMM13.
        if (!m.Completo || it == m_config.Utenti.constEnd() || it->Password != m.Campo(2)) {
            Scrivi(c, QStringLiteral("COMM13"), {});
        } else {
            c->utente = id;
            const auto altro = std::find_if(m_client.begin(), m_client.end(), [c, &id](const auto &x) {
                return x.get() != c && x->loggato && x->utente == id;
            });
            // The same user is already logged in elsewhere: this client stays logged out until it
            // confirms with COMM15 and field 2 "1".
            if (altro != m_client.end()) {
                Scrivi(c, QStringLiteral("COMM14"), {QString::number((*altro)->id)});
            } else {
                c->loggato = true;
                Scrivi(c, QStringLiteral("COMM12"), {it->Codice, it->Descrizione_1, it->Descrizione_2});
            }
        }
    } else if (codice == QLatin1String("COMM15")) {
        const int idAltro = m.Campo(1).toInt();
        const auto utente = m_config.Utenti.constFind(c->utente);
        // The confirmation works only when a COMM11 with a correct password has set `utente`.
        if (m.Campo(2) == QLatin1String("1") && utente != m_config.Utenti.constEnd()) {
            for (auto &x : m_client) {
                if (x->id == idAltro && x.get() != c) {
                    // The other session loses its login and real-time data, and is told by COMM16.
                    x->loggato = false;
                    x->tempoReale = false;
                    Scrivi(x.get(), QStringLiteral("COMM16"), {});
                }
            }
            c->loggato = true;
            Scrivi(c, QStringLiteral("COMM12"), {utente->Codice, utente->Descrizione_1, utente->Descrizione_2});
        }
    } else if (!c->loggato) {
        // Nothing else is answered before the login.
    } else if (codice == QLatin1String("COMM34")) {
        // The download that follows reads every bar made while the market was away.
        if (IndiceMercato(m.Campo(1).toInt()) != 0)
            Recupera(m.Campo(1).toInt());
        // Answered even for a number outside 1..7, which is not caught up.
        Scrivi(c, QStringLiteral("COMM35"), {});
    } else if (codice == QLatin1String("COMM36")) {
        QStringList campi;
        // COMM37 goes only when all four timeframe tables have two rows; otherwise there is no
        // answer.
        if (Ultime_Barre(m.Campo(1).toInt(), &campi))
            Scrivi(c, QStringLiteral("COMM37"), campi);
    } else if (codice == QLatin1String("COMM30")) {
        Avvia_Tempo_Reale(c, m.Campo(1).toInt());
    } else if (codice == QLatin1String("COMM32")) {
        c->tempoReale = false;
    } else if (codice == QLatin1String("COMM18")) {
        c->loggato = false;
        c->tempoReale = false;
        if (c->socket)
            c->socket->disconnectFromHost();
    }
    // Emitted for every message, also for those ignored before login.
    emit Ricevuto(codice, m.Campi());
}

QString ServerQuotazioni::Percorso(int sottostante) const
{
    // Every "{db}" in the configured path is replaced by the underlying's database name.
    return QString(m_config.Percorso_Database).replace(QStringLiteral("{db}"), scarico::NomeDatabase(sottostante));
}

MercatoSimulato &ServerQuotazioni::Carica_Mercato(int sottostante)
{
    // Every number outside 1..7 shares slot 0, with an always-open session and "0.00" prices.
    const size_t u = IndiceMercato(sottostante);
    if (m_caricati[u])
        return m_mercati[u];
    // Marked before building, so a market that fails to load is not tried again.
    m_caricati[u] = true;
    MercatoSimulato::Sessione sessione{0, 1440, true};
    QString formato = QStringLiteral("0.00");
    if (u != 0) {
        StatoArchivio archivio;
        archivio::Inizializza_Tab_Sottostanti(archivio);
        const RigaSottostante &riga = archivio.Tab_Sottostanti[u];
        formato = riga.Formato_Prezzo;
        // Session bounds in minutes from midnight: 09:00 gives 540.
        if (!m_config.Sempre_Aperto)
            sessione = {riga.Inizio_Sessione.msecsSinceStartOfDay() / 60000,
                        riga.Fine_Sessione.msecsSinceStartOfDay() / 60000, false};
    }
    m_mercati[u] = MercatoSimulato(sessione, formato, Percorso(sottostante), m_anno);
    m_mercati[u].Carica();
    return m_mercati[u];
}

MercatoSimulato &ServerQuotazioni::Recupera(int sottostante)
{
    // On the first call the clock starts at the newest position among the seven markets, loading
    // them all, or at 10:00 today when none has one.
    if (!m_orologio.isValid()) {
        for (int v = 1; v <= 7; ++v) {
            const QDateTime fine = Carica_Mercato(v).Posizione();
            if (fine.isValid() && (!m_orologio.isValid() || fine > m_orologio))
                m_orologio = fine;
        }
        if (!m_orologio.isValid())
            m_orologio = QDateTime(dataora::Oggi(), QTime(10, 0));
    }
    const size_t u = IndiceMercato(sottostante);
    MercatoSimulato &mk = Carica_Mercato(sottostante);
    // A market with no position is not caught up here.
    if (!mk.Posizione().isValid())
        return mk;
    // Never back: bars older than the client's newest would merge nothing.
    if (mk.Posizione() > m_orologio)
        m_orologio = mk.Posizione();
    // With one tick a second at speed 1, Passo_Tick_Ms is 1000, so catching up ticks every 10 s of
    // clock; it never exceeds 5 minutes.
    const qint64 passo = std::clamp(Passo_Tick_Ms(), Passo_Minimo_Recupero_Ms, Passo_Massimo_Ms);
    std::vector<MercatoSimulato::Aggiornamento> fatti;
    for (QDateTime t = Prossimo_Istante(mk.Posizione(), passo, {u}); t.isValid() && t <= m_orologio;
         t = Prossimo_Istante(t, passo, {u})) {
        const auto nuovi = Tick_Casuale(mk, t);
        fatti.insert(fatti.end(), nuovi.begin(), nuovi.end());
    }
    // Every bar ended while catching up is written in one call.
    mk.Registra(fatti);
    return mk;
}

bool ServerQuotazioni::Ultime_Barre(int sottostante, QStringList *campi)
{
    if (sottostante < 1 || sottostante > 7)
        return false;
    const QString formato = Recupera(sottostante).Formato();
    for (int k = 1; k <= 4; ++k) {
        // Two rows, newest first, from each of tables 1 to 4; the reply holds four fields per row,
        // 32 in all.
        const auto righe = MercatoSimulato::Righe(Percorso(sottostante), scarico::Tabelle[k], 2);
        if (righe.size() < 2)
            return false;
        for (const auto &r : righe) {
            const QDate d = DataCompatta(r.Data);
            *campi << d.toString(QStringLiteral("dd/MM/yy")) << OraCompatta(r.Ora)
                   << Prezzo(NumeroDb(r.Chiusura), formato, false) << r.Volume;
        }
    }
    return true;
}

void ServerQuotazioni::Avvia_Tempo_Reale(Client *c, int sottostante)
{
    c->tempoReale = true;
    c->sottostante = sottostante;
    // The market is caught up before the timer starts, so its first tick follows its stored bars.
    Recupera(sottostante);
    if (!m_timerTick.isActive()) {
        Imposta_Ritmo(m_config.Tick_Al_Secondo);
        // With a rate the timer fires every 10 ms and Tick works out how many ticks are due;
        // otherwise one tick per interval.
        m_timerTick.start(m_config.Tick_Al_Secondo > 0 ? 10 : m_config.Intervallo_Tick_ms);
    }
}

void ServerQuotazioni::Imposta_Ritmo(double tickAlSecondo)
{
    m_config.Tick_Al_Secondo = tickAlSecondo;
    // Elapsed time and ticks sent restart together, so the due count starts from zero at the new
    // rate.
    m_ritmo.start();
    m_tickInviati = 0;
    if (m_timerTick.isActive())
        m_timerTick.start(tickAlSecondo > 0 ? 10 : m_config.Intervallo_Tick_ms);
}

void ServerQuotazioni::Sospendi_Tick(bool sospesi) { m_sospesi = sospesi; }

qint64 ServerQuotazioni::Passo_Tick_Ms() const
{
    const double ritmo = m_config.Tick_Al_Secondo;
    // Clock milliseconds per tick: four ticks a second at Velocita 60 give 1000 / 4 × 60 = 15000.
    // Never below 1.
    return std::max<qint64>(1, ritmo > 0 ? qint64(1000.0 / ritmo * m_config.Velocita)
                                         : qint64(m_config.Intervallo_Tick_ms * m_config.Velocita));
}

void ServerQuotazioni::Tick()
{
    if (m_sospesi || !m_orologio.isValid() || Client_In_Tempo_Reale() == 0) {
        Imposta_Ritmo(m_config.Tick_Al_Secondo);  // no backlog of ticks once they resume
        return;
    }
    const double ritmo = m_config.Tick_Al_Secondo;
    if (ritmo <= 0) {
        Un_Tick(Passo_Tick_Ms());
        return;
    }
    // After 2.5 s at 4 ticks a second 10 are due; a late firing sends the missing ones in a burst.
    const auto dovuti = qint64(double(m_ritmo.nsecsElapsed()) / 1e9 * ritmo);
    for (; m_tickInviati < dovuti; ++m_tickInviati)
        Un_Tick(Passo_Tick_Ms());
}

// A small random walk around the last price, on the underlying's own decimals.
std::vector<MercatoSimulato::Aggiornamento> ServerQuotazioni::Tick_Casuale(MercatoSimulato &mk, const QDateTime &t)
{
    // A linear congruential step, wrapping modulo 2^32; one sequence serves every market, so the
    // prices depend on the order of the ticks.
    m_caso = m_caso * 1103515245u + 12345u;
    // The step lies in -1..1 in thousandths, the volume in 1..50.
    return mk.Tick(t, (double((m_caso >> 8) % 2001) - 1000.0) / 1000.0, double((m_caso >> 4) % 50 + 1));
}

QDateTime ServerQuotazioni::Prossimo_Istante(const QDateTime &prima, qint64 passoMs,
                                             const std::vector<size_t> &mercati) const
{
    // A close between `prima` and `t` becomes the instant: from 17:29 with a 5-minute step and a
    // 17:30 close, the tick falls at 17:30.
    QDateTime t = prima.addMSecs(passoMs);
    // The close is a tick of its own: the day's last bar ends on it.
    for (size_t u : mercati) {
        const QDateTime chiusura = m_mercati[u].Chiusura_In_Corso(prima);
        if (chiusura.isValid() && chiusura > prima && chiusura < t)
            t = chiusura;
    }
    if (std::any_of(mercati.begin(), mercati.end(), [&](size_t u) { return m_mercati[u].Aperto(t); }))
        return t;
    QDateTime apertura;
    for (size_t u : mercati) {
        const QDateTime a = m_mercati[u].Prossima_Apertura(prima);
        if (a.isValid() && (!apertura.isValid() || a < apertura))
            apertura = a;
    }
    // When every market is closed, the first open after `prima` plus one step, so the tick lands
    // after the open; with no open found, `t` as it is.
    return apertura.isValid() ? apertura.addMSecs(passoMs) : t;
}

void ServerQuotazioni::Un_Tick(qint64 passoMs)
{
    // Markets with at least one real-time client; others wait for Recupera.
    std::vector<size_t> seguiti;
    for (size_t u = 0; u < m_mercati.size(); ++u)
        if (std::any_of(m_client.begin(), m_client.end(),
                        [u](const auto &c) { return c->tempoReale && IndiceMercato(c->sottostante) == u; }))
            seguiti.push_back(u);
    // A 12-minute step runs as 5, 5 and 2 minutes, so no bar is skipped.
    for (qint64 resto = passoMs; resto > 0 && !seguiti.empty(); resto -= Passo_Massimo_Ms) {
        m_orologio = Prossimo_Istante(m_orologio, std::min(resto, Passo_Massimo_Ms), seguiti);
        for (size_t u : seguiti)
            Tick_Mercato(u, m_orologio);
    }
}

void ServerQuotazioni::Tick_Mercato(size_t u, const QDateTime &t)
{
    MercatoSimulato &mk = m_mercati[u];
    // Closed meanwhile, while another market a client follows trades.
    if (!mk.Aperto(t))
        return;
    const auto aggiornamenti = Tick_Casuale(mk, t);
    // Bars are stored before they are sent, so a download right after the update already finds
    // them.
    mk.Registra(aggiornamenti);
    std::vector<QStringList> barre;
    for (const MercatoSimulato::Aggiornamento &a : aggiornamenti) {
        QStringList campi;
        for (size_t k = 0; k < 4; ++k) {
            const BarraStorico &b = a.barre[k];
            // Twelve fields per update: date and time, price and volume for 5M, 15M, 1H and 1D.
            campi << DataLunga(b.data) + QLatin1Char(' ') + Ora(b.minuti)
                  << Prezzo(b.chiusura, mk.Formato(), true) << Volume(b.volume);
        }
        barre.push_back(campi);
    }
    const QStringList campiTick = {
        DataLunga(t.date()) + QLatin1Char(' ') + t.time().toString(QStringLiteral("hh:mm:ss")),
        Prezzo(mk.Prezzo(), mk.Formato(), true), NumeroItaliano(mk.Variazione()),
        vb::Format(mk.Volume_Giorno(), QStringLiteral("#,##0"), QLatin1Char(','), QLatin1Char('.'))};
    for (auto &c : m_client) {
        if (!c->tempoReale || IndiceMercato(c->sottostante) != u)
            continue;
        // The quote that follows a bar update lies in the slot its bars ended in.
        for (const QStringList &campi : barre)
            Scrivi(c.get(), QStringLiteral("COMM33"), campi);
        Scrivi(c.get(), QStringLiteral("COMM31"), campiTick);
    }
}

void ServerQuotazioni::Invia_Avviso(const QString &flag, const QString &testo)
{
    // Sent only to logged-in clients, through Scrivi and the delivery mode.
    for (auto &c : m_client)
        if (c->loggato)
            Scrivi(c.get(), QStringLiteral("COMM17"), {flag, testo});
}

void ServerQuotazioni::Invia_Chiusura(const QString &flag, const QString &altro, const QString &testo)
{
    for (auto &c : m_client)
        if (c->loggato)
            Scrivi(c.get(), QStringLiteral("COMM19"), {flag, altro, testo});
}

void ServerQuotazioni::Invia_Messaggio(const QString &testo)
{
    for (auto &c : m_client)
        if (c->loggato)
            Scrivi(c.get(), QStringLiteral("COMM20"), {testo});
}

void ServerQuotazioni::Invia_Chat(const QString &testo)
{
    for (auto &c : m_client)
        if (c->loggato)
            Scrivi(c.get(), QStringLiteral("COMM25"), {testo});
}

void ServerQuotazioni::Invia_Grezzo(const QByteArray &byte)
{
    // Goes to every client with a socket, logged in or not, past the delivery mode, ahead of any
    // bytes still queued.
    for (auto &c : m_client) {
        if (c->socket) {
            c->socket->write(byte);
            c->socket->flush();
        }
    }
}
