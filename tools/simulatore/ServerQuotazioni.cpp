#include "simulatore/ServerQuotazioni.h"

#include "archive/TabSottostanti.h"
#include "market/ScaricoStorico.h"
#include "platform/Codec1252.h"
#include "platform/DataOra.h"
#include "platform/VbRuntime.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <cmath>

namespace {

int Decimali(const QString &formato)
{
    const qsizetype punto = formato.indexOf(QLatin1Char('.'));
    return punto < 0 ? 0 : int(formato.size() - punto - 1);
}

// A price the way the client reads it back: "," before the underlying's own
// decimals and, with `migliaia`, "." between thousands.
QString Prezzo(double x, const QString &formato, bool migliaia)
{
    return vb::Format(x, migliaia ? QStringLiteral("#,##") + formato : formato, QLatin1Char(','), QLatin1Char('.'));
}

QString Volume(double x) { return vb::Format(x, QStringLiteral("0")); }

QString NumeroItaliano(double x) { return vb::Format(x, QStringLiteral("0.00"), QLatin1Char(','), QLatin1Char('.')); }

QString DataLunga(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The first `quante` rows of a history table, newest first.
std::vector<scarico::Riga> LeggiRighe(const QString &percorso, const char *tabella, int quante)
{
    static QAtomicInt contatore;
    std::vector<scarico::Riga> righe;
    const QString nome = QStringLiteral("server_quotazioni_%1").arg(contatore.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(percorso);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            // Tables hold their bars newest first, in stored order.
            QString errore;
            scarico::LeggiTabella(db, tabella, righe, &errore, quante);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return righe;
}

QDate DataCompatta(const QString &t) { return scarico::DataRiga(t).value_or(QDate()); }

// "hh:mm"; midnight when the text is not a time.
QString OraCompatta(const QString &t)
{
    const int minuti = scarico::OraRiga(t).value_or(0);
    return QStringLiteral("%1:%2").arg(minuti / 60, 2, 10, QLatin1Char('0')).arg(minuti % 60, 2, 10, QLatin1Char('0'));
}

double NumeroDb(const QString &t) { return scarico::NumeroRiga(t).value_or(0.0); }

// Where an underlying's prices are kept: its own number, 0 for any number outside 1..7.
size_t IndiceMercato(int sottostante) { return sottostante >= 1 && sottostante <= 7 ? size_t(sottostante) : 0; }

struct BarraInviata {
    QDate data;
    int minuti = 0;
    double chiusura = 0.0;
    double volume = 0.0;
};

// The bars of one update, 5M, 15M, 1H and 1D, written into the history tables as
// the client merges them: the same bar as the newest row replaces it, a newer one
// goes first and the oldest row goes, so every table keeps its size; an older one
// changes nothing. Rows are read in stored order, newest first: a new bar takes a
// rowid below all the others.
void RegistraBarre(const QString &percorso, const std::array<BarraInviata, 4> &barre, int decimali)
{
    static QAtomicInt contatore;
    const QString nome = QStringLiteral("server_registro_%1").arg(contatore.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(percorso);
        // A download under way holds the file for a moment.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (QFileInfo::exists(percorso) && db.open()) {
            QSqlQuery q(db);
            // Made-up bars: not worth a sync of the disk each, on the thread of the
            // client that runs the server in-process.
            q.exec(QStringLiteral("PRAGMA synchronous = OFF"));
            db.transaction();
            for (int k = 1; k <= 4; ++k) {
                const BarraInviata &b = barre[size_t(k - 1)];
                const QString t = QLatin1String(scarico::Tabelle[k]);
                if (!b.data.isValid()
                    || !q.exec(QStringLiteral("SELECT rowid, DATA, ORA FROM %1 ORDER BY rowid LIMIT 1").arg(t))
                    || !q.next())
                    continue;
                const qint64 riga = q.value(0).toLongLong();
                const QDate data = DataCompatta(q.value(1).toString().trimmed());
                const int minuti = scarico::OraRiga(q.value(2).toString().trimmed()).value_or(0);
                q.finish();
                const bool giornaliera = k == 4;
                const auto chiave = [giornaliera](const QDate &d, int m) {
                    return d.toJulianDay() * 1440 + (giornaliera ? 0 : m);
                };
                const qint64 nuova = chiave(b.data, b.minuti);
                const qint64 ultima = chiave(data, minuti);
                if (data.isValid() && nuova < ultima)
                    continue;
                const bool stessa = data.isValid() && nuova == ultima;
                q.prepare((stessa ? QStringLiteral("UPDATE %1 SET DATA = ?, ORA = ?, CHIUSURA = ?, VOLUME = ? "
                                                   "WHERE rowid = ?")
                                  : QStringLiteral("INSERT INTO %1 (DATA, ORA, CHIUSURA, VOLUME, rowid) "
                                                   "VALUES (?, ?, ?, ?, ?)"))
                              .arg(t));
                q.addBindValue(dataora::ScriviDataCompatta(b.data));
                q.addBindValue(dataora::ScriviOraCompatta(b.minuti));
                q.addBindValue(QString::number(b.chiusura, 'f', decimali));
                q.addBindValue(Volume(b.volume));
                q.addBindValue(stessa ? riga : riga - 1);
                if (q.exec() && !stessa)
                    q.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = (SELECT MAX(rowid) FROM %1)").arg(t));
            }
            q.finish();
            db.commit();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

}  // namespace

struct ServerQuotazioni::Client {
    QPointer<QTcpSocket> socket;
    protocollo::Decodificatore decodificatore{protocollo::Verso::DalClient};
    int id = 0;
    QString utente;
    bool loggato = false;
    bool tempoReale = false;
    int sottostante = 0;
    QByteArray uscita;
    int messaggiInUscita = 0;
    QTimer timer;
};

ServerQuotazioni::ServerQuotazioni(Configurazione configurazione, QObject *parent)
    : QObject(parent), m_config(std::move(configurazione)), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &ServerQuotazioni::Nuova_Connessione);
    connect(&m_timerTick, &QTimer::timeout, this, &ServerQuotazioni::Tick);
}

ServerQuotazioni::~ServerQuotazioni()
{
    for (auto &c : m_client) {
        c->timer.stop();
        if (c->socket) {
            c->socket->disconnect(this);
            c->socket->abort();
        }
    }
}

bool ServerQuotazioni::Avvia(quint16 porta, const QHostAddress &indirizzo)
{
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
    while (QTcpSocket *s = m_server->nextPendingConnection()) {
        auto c = std::make_unique<Client>();
        c->socket = s;
        c->id = m_prossimoId++;
        s->setParent(this);
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Client *p = c.get();
        connect(s, &QTcpSocket::readyRead, this, [this, p] { Dati(p); });
        connect(s, &QTcpSocket::disconnected, this, [this, p] { Rimuovi(p); });
        connect(&p->timer, &QTimer::timeout, this, [this, p] { Svuota(p); });
        m_client.push_back(std::move(c));
    }
}

void ServerQuotazioni::Rimuovi(Client *c)
{
    auto it = std::find_if(m_client.begin(), m_client.end(), [c](const auto &x) { return x.get() == c; });
    if (it == m_client.end())
        return;
    c->timer.stop();
    if (c->socket) {
        c->socket->disconnect(this);
        c->socket->deleteLater();
    }
    m_client.erase(it);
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
        const QString id = m.Campo(1).toLower();
        const auto it = m_config.Utenti.constFind(id);
        if (!m.Completo || it == m_config.Utenti.constEnd() || it->Password != m.Campo(2)) {
            Scrivi(c, QStringLiteral("COMM13"), {});
        } else {
            c->utente = id;
            const auto altro = std::find_if(m_client.begin(), m_client.end(), [c, &id](const auto &x) {
                return x.get() != c && x->loggato && x->utente == id;
            });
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
        if (m.Campo(2) == QLatin1String("1") && utente != m_config.Utenti.constEnd()) {
            for (auto &x : m_client) {
                if (x->id == idAltro && x.get() != c) {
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
        Scrivi(c, QStringLiteral("COMM35"), {});
    } else if (codice == QLatin1String("COMM36")) {
        QStringList campi;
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
    emit Ricevuto(codice, m.Campi());
}

QString ServerQuotazioni::Percorso(int sottostante) const
{
    return QString(m_config.Percorso_Database).replace(QStringLiteral("{db}"), scarico::NomeDatabase(sottostante));
}

ServerQuotazioni::Mercato &ServerQuotazioni::Carica_Mercato(int sottostante)
{
    Mercato &mk = m_mercati[IndiceMercato(sottostante)];
    if (mk.caricato)
        return mk;
    mk.caricato = true;
    if (IndiceMercato(sottostante) != 0) {
        StatoArchivio archivio;
        archivio::Inizializza_Tab_Sottostanti(archivio);
        mk.formato = archivio.Tab_Sottostanti[size_t(sottostante)].Formato_Prezzo;
    }
    const QString percorso = Percorso(sottostante);
    const auto r5 = LeggiRighe(percorso, "TF5M", 1);
    const auto r1d = LeggiRighe(percorso, "TF1D", 2);
    if (!r5.empty()) {
        const int minuti = scarico::OraRiga(r5[0].Ora).value_or(0);
        mk.fineStorico = QDateTime(DataCompatta(r5[0].Data), QTime(0, 0).addSecs(60 * minuti));
        mk.prezzo = NumeroDb(r5[0].Chiusura);
    } else {
        mk.prezzo = 100.0;
    }
    mk.chiusuraPrecedente = r1d.size() > 1 ? NumeroDb(r1d[1].Chiusura) : mk.prezzo;
    // The day goes on: its bar, rewritten by the next update, keeps what it traded.
    if (!r1d.empty() && DataCompatta(r1d[0].Data) == mk.fineStorico.date())
        mk.volumeGiorno = NumeroDb(r1d[0].Volume);
    mk.oraGiornaliera = r1d.empty() ? QStringLiteral("00:00") : OraCompatta(r1d[0].Ora);
    return mk;
}

bool ServerQuotazioni::Ultime_Barre(int sottostante, QStringList *campi)
{
    if (sottostante < 1 || sottostante > 7)
        return false;
    const QString formato = Carica_Mercato(sottostante).formato;
    for (int k = 1; k <= 4; ++k) {
        const auto righe = LeggiRighe(Percorso(sottostante), scarico::Tabelle[k], 2);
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
    const Mercato &mk = Carica_Mercato(sottostante);
    // Never back: bars older than the client's newest would merge nothing.
    const QDateTime inizio =
        mk.fineStorico.isValid() ? mk.fineStorico.addSecs(60) : QDateTime(dataora::Oggi(), QTime(10, 0));
    if (!m_orologio.isValid() || inizio > m_orologio)
        m_orologio = inizio;
    if (!m_timerTick.isActive()) {
        Imposta_Ritmo(m_config.Tick_Al_Secondo);
        m_timerTick.start(m_config.Tick_Al_Secondo > 0 ? 10 : m_config.Intervallo_Tick_ms);
    }
}

void ServerQuotazioni::Imposta_Ritmo(double tickAlSecondo)
{
    m_config.Tick_Al_Secondo = tickAlSecondo;
    m_ritmo.start();
    m_tickInviati = 0;
    if (m_timerTick.isActive())
        m_timerTick.start(tickAlSecondo > 0 ? 10 : m_config.Intervallo_Tick_ms);
}

void ServerQuotazioni::Sospendi_Tick(bool sospesi) { m_sospesi = sospesi; }

void ServerQuotazioni::Tick()
{
    if (m_sospesi || !m_orologio.isValid() || Client_In_Tempo_Reale() == 0) {
        Imposta_Ritmo(m_config.Tick_Al_Secondo);  // no backlog of ticks once they resume
        return;
    }
    const double ritmo = m_config.Tick_Al_Secondo;
    if (ritmo <= 0) {
        Un_Tick(qint64(m_config.Intervallo_Tick_ms * m_config.Velocita));
        return;
    }
    const auto dovuti = qint64(double(m_ritmo.nsecsElapsed()) / 1e9 * ritmo);
    const auto passo = qint64(1000.0 / ritmo * m_config.Velocita);
    for (; m_tickInviati < dovuti; ++m_tickInviati)
        Un_Tick(passo);
}

void ServerQuotazioni::Un_Tick(qint64 passoMs)
{
    const QDateTime prima = m_orologio;
    m_orologio = m_orologio.addMSecs(passoMs);
    for (size_t u = 0; u < m_mercati.size(); ++u) {
        const bool seguito = std::any_of(m_client.begin(), m_client.end(), [u](const auto &c) {
            return c->tempoReale && IndiceMercato(c->sottostante) == u;
        });
        if (seguito)
            Tick_Mercato(u, prima);
    }
}

void ServerQuotazioni::Tick_Mercato(size_t u, const QDateTime &prima)
{
    Mercato &mk = m_mercati[u];
    const double prezzoPrima = mk.prezzo;
    auto slot = [](const QDateTime &t, int minuti) {
        const int m = t.time().hour() * 60 + t.time().minute();
        const int s = m / minuti * minuti;
        return QDateTime(t.date(), QTime(s / 60, s % 60));
    };
    // A small random walk around the last price, on the underlying's own decimals.
    m_caso = m_caso * 1103515245u + 12345u;
    const double passo = (double((m_caso >> 8) % 2001) - 1000.0) / 1000.0;
    const double scala = std::pow(10.0, Decimali(mk.formato));
    mk.prezzo = std::max(1.0, std::round(mk.prezzo * (1.0 + passo * 0.0005) * scala)) / scala;
    const double volume = double((m_caso >> 4) % 50 + 1);
    mk.volumeBarra += volume;
    mk.volumeGiorno += volume;

    const bool nuovaBarra = slot(m_orologio, 5) != slot(prima, 5);
    QStringList campiBarra;
    if (nuovaBarra) {
        const bool concluse = m_config.Barre_Concluse;
        const QDateTime tempo = concluse ? prima : m_orologio;
        const double p = concluse ? prezzoPrima : mk.prezzo;
        // The daily bar carries the time its history gives it; its row is told by its date.
        const QDateTime inizi[4] = {slot(tempo, 5), slot(tempo, 15), slot(tempo, 60),
                                    QDateTime(tempo.date(), QTime(0, 0))};
        std::array<BarraInviata, 4> barre;
        const double volumi[4] = {mk.volumeBarra, volume, volume, mk.volumeGiorno};
        for (size_t k = 0; k < 4; ++k) {
            const QTime ora = inizi[k].time();
            barre[k] = {inizi[k].date(), ora.hour() * 60 + ora.minute(), p, volumi[k]};
            campiBarra << DataLunga(inizi[k].date()) + QLatin1Char(' ')
                              + (k == 3 ? mk.oraGiornaliera : ora.toString(QStringLiteral("hh:mm")))
                       << Prezzo(p, mk.formato, true) << Volume(volumi[k]);
        }
        RegistraBarre(Percorso(int(u)), barre, Decimali(mk.formato));
    }
    const double variazione =
        mk.chiusuraPrecedente != 0.0 ? (mk.prezzo - mk.chiusuraPrecedente) / mk.chiusuraPrecedente * 100.0 : 0.0;
    const QStringList campiTick = {
        DataLunga(m_orologio.date()) + QLatin1Char(' ') + m_orologio.time().toString(QStringLiteral("hh:mm:ss")),
        Prezzo(mk.prezzo, mk.formato, true), NumeroItaliano(variazione),
        vb::Format(mk.volumeGiorno, QStringLiteral("#,##0"), QLatin1Char(','), QLatin1Char('.'))};
    for (auto &c : m_client) {
        if (!c->tempoReale || IndiceMercato(c->sottostante) != u)
            continue;
        if (nuovaBarra)
            Scrivi(c.get(), QStringLiteral("COMM33"), campiBarra);
        Scrivi(c.get(), QStringLiteral("COMM31"), campiTick);
    }
    if (nuovaBarra)
        mk.volumeBarra = 0;
}

void ServerQuotazioni::Invia_Avviso(const QString &flag, const QString &testo)
{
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
    for (auto &c : m_client) {
        if (c->socket) {
            c->socket->write(byte);
            c->socket->flush();
        }
    }
}
