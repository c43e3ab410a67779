#include "simulatore/MercatoSimulato.h"

#include "platform/DataOra.h"
#include "platform/VbRuntime.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 Ms_Minuto = 60000;

// As the wall clock reads it, never stepped through the zone: a summer-time change would move it an hour.
QDateTime Istante(const QDate &data, int minuti)
{
    return QDateTime(data.addDays(minuti / 1440), QTime(minuti % 1440 / 60, minuti % 60));
}

qint64 ChiaveBarra(const BarraStorico &b) { return b.data.toJulianDay() * 1440 + b.minuti; }

// Runs `usa` on a connection of its own to the database at `percorso`, opened with `opzioni`,
// when there is one and it opens.
template <typename F>
void Con_Database(const QString &percorso, const QString &opzioni, F &&usa)
{
    if (!QFileInfo::exists(percorso))
        return;
    static QAtomicInt contatore;
    const QString nome = QStringLiteral("mercato_%1").arg(contatore.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(percorso);
        db.setConnectOptions(opzioni);
        if (db.open()) {
            QSqlQuery q(db);
            usa(db, q);
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

// Runs `scrivi` in one transaction on the database at `percorso`, when there is one.
template <typename F>
void Scrivi_Database(const QString &percorso, F &&scrivi)
{
    // A download under way holds the file for a moment.
    Con_Database(percorso, QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"), [&](QSqlDatabase &db, QSqlQuery &q) {
        // Made-up bars: not worth a sync of the disk each, on the thread of the
        // client that runs the server in-process.
        q.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        db.transaction();
        scrivi(q);
        q.finish();
        db.commit();
    });
}

// Bar `b` into table k (0..3) of the 5M, 15M, 1H and 1D tables, its two-digit years read around
// `anno`: the same bar as the newest row replaces it, a newer one goes first and the oldest row
// goes; an older one changes nothing. Rows are read in stored order, newest first: a new bar takes
// a rowid below all the others.
void Registra_Barra(QSqlQuery &q, size_t k, const BarraStorico &b, int anno, int decimali)
{
    const QString t = QLatin1String(scarico::Tabelle[k + 1]);
    if (!q.exec(QStringLiteral("SELECT rowid, DATA, ORA FROM %1 ORDER BY rowid LIMIT 1").arg(t)) || !q.next())
        return;
    const qint64 riga = q.value(0).toLongLong();
    const QDate data = scarico::DataRiga(q.value(1).toString().trimmed(), anno).value_or(QDate());
    const int minuti = scarico::OraRiga(q.value(2).toString().trimmed()).value_or(0);
    q.finish();
    // Daily bars are told by their date.
    const bool giornaliera = k == 3;
    const qint64 nuova = b.data.toJulianDay() * 1440 + (giornaliera ? 0 : b.minuti);
    const qint64 ultima = data.toJulianDay() * 1440 + (giornaliera ? 0 : minuti);
    if (data.isValid() && nuova < ultima)
        return;
    const bool stessa = data.isValid() && nuova == ultima;
    q.prepare((stessa ? QStringLiteral("UPDATE %1 SET DATA = ?, ORA = ?, CHIUSURA = ?, VOLUME = ? WHERE rowid = ?")
                      : QStringLiteral("INSERT INTO %1 (DATA, ORA, CHIUSURA, VOLUME, rowid) VALUES (?, ?, ?, ?, ?)"))
                  .arg(t));
    q.addBindValue(dataora::ScriviDataCompatta(b.data));
    q.addBindValue(dataora::ScriviOraCompatta(b.minuti));
    q.addBindValue(QString::number(b.chiusura, 'f', decimali));
    q.addBindValue(vb::Format(b.volume, QStringLiteral("0")));
    q.addBindValue(stessa ? riga : riga - 1);
    if (q.exec() && !stessa)
        q.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = (SELECT MAX(rowid) FROM %1)").arg(t));
}

// The table a run leaves its market's state in: one row a value, named by CAMPO.
QHash<QString, QString> Leggi_Ripresa(const QString &percorso)
{
    QHash<QString, QString> valori;
    Con_Database(percorso, QStringLiteral("QSQLITE_OPEN_READONLY"), [&](QSqlDatabase &, QSqlQuery &q) {
        if (q.exec(QStringLiteral("SELECT CAMPO, VALORE FROM RIPRESA")))
            while (q.next())
                valori.insert(q.value(0).toString(), q.value(1).toString());
    });
    return valori;
}

}  // namespace

MercatoSimulato::MercatoSimulato(const Sessione &sessione, const QString &formato, const QString &percorso, int anno)
    : m_sessione(sessione), m_formato(formato), m_percorso(percorso), m_anno(anno)
{
}

BarraStorico MercatoSimulato::Barra(const scarico::Riga &r) const
{
    return {scarico::DataRiga(r.Data, m_anno).value_or(QDate()), scarico::OraRiga(r.Ora).value_or(0),
            scarico::NumeroRiga(r.Chiusura).value_or(0.0), scarico::NumeroRiga(r.Volume).value_or(0.0)};
}

int MercatoSimulato::Decimali() const
{
    const qsizetype punto = m_formato.indexOf(QLatin1Char('.'));
    return punto < 0 ? 0 : int(m_formato.size() - punto - 1);
}

double MercatoSimulato::Variazione() const
{
    return m_riferimento != 0.0 ? (m_prezzo - m_riferimento) / m_riferimento * 100.0 : 0.0;
}

bool MercatoSimulato::Giorno_Di_Borsa(const QDate &d) const
{
    return d.isValid() && (m_sessione.ogniGiorno || d.dayOfWeek() <= 5);
}

// The end of the 5-minute bar a tick at `t` belongs to.
qint64 MercatoSimulato::Chiave(const QDateTime &t) const
{
    const qint64 daApertura = t.time().msecsSinceStartOfDay() - m_sessione.apertura * Ms_Minuto;
    const qint64 minuti = m_sessione.apertura + std::max<qint64>(0, (daApertura + 5 * Ms_Minuto - 1) / (5 * Ms_Minuto)) * 5;
    return t.date().toJulianDay() * 1440 + std::min<qint64>(minuti, m_sessione.chiusura);
}

bool MercatoSimulato::Aperto(const QDateTime &t) const
{
    const qint64 ms = t.time().msecsSinceStartOfDay();
    return Giorno_Di_Borsa(t.date()) && ms > m_sessione.apertura * Ms_Minuto && ms <= m_sessione.chiusura * Ms_Minuto;
}

QDateTime MercatoSimulato::Chiusura_In_Corso(const QDateTime &t) const
{
    const qint64 ms = t.time().msecsSinceStartOfDay();
    if (!Giorno_Di_Borsa(t.date()) || ms < m_sessione.apertura * Ms_Minuto || ms >= m_sessione.chiusura * Ms_Minuto)
        return {};
    return Istante(t.date(), m_sessione.chiusura);
}

QDateTime MercatoSimulato::Prossima_Apertura(const QDateTime &t) const
{
    for (int i = 0; i <= 7; ++i) {
        const QDate d = t.date().addDays(i);
        const QDateTime apertura = Istante(d, m_sessione.apertura);
        if (Giorno_Di_Borsa(d) && apertura > t)
            return apertura;
    }
    return {};
}

void MercatoSimulato::Carica()
{
    const auto r5 = Righe(m_percorso, "TF5M", 400);  // a whole day of 5-minute bars, and more
    const auto r15 = Righe(m_percorso, "TF15M", 1);
    const auto r1h = Righe(m_percorso, "TF1H", 1);
    const auto r1d = Righe(m_percorso, "TF1D", 2);
    if (!r15.empty())
        m_ultime[1] = Barra(r15[0]);
    if (!r1h.empty())
        m_ultime[2] = Barra(r1h[0]);
    if (!r1d.empty()) {
        m_ultime[3] = Barra(r1d[0]);
        m_oraGiornaliera = m_ultime[3].minuti;
    }
    if (r5.empty() || !Barra(r5[0]).data.isValid())
        return;
    m_ultime[0] = Barra(r5[0]);
    m_posizione = Istante(m_ultime[0].data, m_ultime[0].minuti);
    m_prezzo = m_riferimento = m_ultime[0].chiusura;
    m_giorno = m_posizione.date();
    // A daily bar of this very day (a history cut within it) is no close of the day before.
    const size_t precedente = !r1d.empty() && m_ultime[3].data == m_giorno ? 1 : 0;
    if (precedente < r1d.size())
        m_riferimento = Barra(r1d[precedente]).chiusura;
    const qint64 inizio = m_giorno.toJulianDay() * 1440 + m_sessione.apertura;
    const qint64 passati = ChiaveBarra(m_ultime[0]) - inizio;
    // The day and the bars under way sum the 5-minute bars stored since they began.
    const qint64 da15 = inizio + passati / 15 * 15;
    const qint64 da1H = inizio + passati / 60 * 60;
    for (const scarico::Riga &r : r5) {
        const BarraStorico b = Barra(r);
        if (!b.data.isValid() || b.data < m_giorno)
            break;
        if (!Aperto(Istante(b.data, b.minuti)))
            continue;
        const qint64 k = ChiaveBarra(b);
        m_volumeGiorno += b.volume;
        m_volume15 += k > da15 ? b.volume : 0.0;
        m_volume1H += k > da1H ? b.volume : 0.0;
    }
    // The last run's ticks after its newest bar: its clock, price and day's volume go on.
    Riprendi(Leggi_Ripresa(m_percorso));
}

std::vector<MercatoSimulato::Aggiornamento> MercatoSimulato::Tick(const QDateTime &t, double passo, double volume)
{
    std::vector<Aggiornamento> fatti;
    const QDate giorno = t.date();
    if (giorno != m_giorno) {
        if (m_aperta)
            Chiudi_Barra(fatti);  // the day before's last bar, short of its end
        m_riferimento = m_prezzo;
        m_giorno = giorno;
        m_volume15 = m_volume1H = m_volumeGiorno = 0.0;
    }
    // The hour a summer-time change repeats goes on in the bar under way.
    const qint64 chiave = Chiave(t);
    if (m_aperta && chiave > m_fine)
        Chiudi_Barra(fatti);
    if (!m_aperta) {
        m_aperta = true;
        m_fine = chiave;
        m_volume5 = 0.0;
    }
    const double scala = std::pow(10.0, Decimali());
    m_prezzo = std::max(1.0, std::round(m_prezzo * (1.0 + passo * 0.0005) * scala)) / scala;
    m_volume5 += volume;
    m_volumeGiorno += volume;
    m_posizione = t;
    m_mosso = true;
    if (t.time().msecsSinceStartOfDay() == (m_fine - giorno.toJulianDay() * 1440) * Ms_Minuto)
        Chiudi_Barra(fatti);  // a tick on the bar's very end is its last
    return fatti;
}

void MercatoSimulato::Chiudi_Barra(std::vector<Aggiornamento> &fatti)
{
    const int minuti = int(m_fine - m_giorno.toJulianDay() * 1440);
    const QDate data = QDate::fromJulianDay(m_fine / 1440);
    const int ora = int(m_fine % 1440);
    Aggiornamento a;
    const auto chiudi = [&](size_t k, double volume) {
        m_ultime[k] = {data, ora, m_prezzo, volume};
        a.nuove[k] = true;
    };
    chiudi(0, m_volume5);
    m_volume15 += m_volume5;
    m_volume1H += m_volume5;
    const int daApertura = minuti - m_sessione.apertura;
    if (daApertura % 15 == 0) {
        chiudi(1, m_volume15);
        m_volume15 = 0.0;
    }
    if (daApertura % 60 == 0) {
        chiudi(2, m_volume1H);
        m_volume1H = 0.0;
    }
    if (minuti >= m_sessione.chiusura) {
        m_ultime[3] = {m_giorno, m_oraGiornaliera, m_prezzo, m_volumeGiorno};
        a.nuove[3] = true;
        m_volume15 = m_volume1H = 0.0;  // the day's last minutes short of a whole bar belong to none
    }
    a.barre = m_ultime;
    fatti.push_back(a);
    m_aperta = false;
    m_volume5 = 0.0;
}

std::vector<scarico::Riga> MercatoSimulato::Righe(const QString &percorso, const char *tabella, int quante)
{
    static QAtomicInt contatore;
    std::vector<scarico::Riga> righe;
    const QString nome = QStringLiteral("mercato_simulato_%1").arg(contatore.fetchAndAddRelaxed(1));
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

void MercatoSimulato::Registra(const std::vector<Aggiornamento> &aggiornamenti) const
{
    if (aggiornamenti.empty())
        return;
    Scrivi_Database(m_percorso, [&](QSqlQuery &q) {
        for (const Aggiornamento &a : aggiornamenti)
            for (size_t k = 0; k < 4; ++k)
                if (a.nuove[k] && a.barre[k].data.isValid())
                    Registra_Barra(q, k, a.barre[k], m_anno, Decimali());
    });
}

QString MercatoSimulato::Testo_Ultime() const
{
    QStringList testo;
    for (const BarraStorico &b : m_ultime)
        testo << b.data.toString(Qt::ISODate) + QLatin1Char(' ') + QString::number(b.minuti);
    return testo.join(QLatin1Char(';'));
}

std::vector<std::pair<QString, QString>> MercatoSimulato::Valori_Ripresa() const
{
    // Every digit a double holds: the next run goes on from the very same numbers.
    const auto numero = [](double x) { return QString::number(x, 'g', 17); };
    return {{QStringLiteral("ULTIME_BARRE"), Testo_Ultime()},
            {QStringLiteral("GIORNO_POSIZIONE"), m_posizione.date().toString(Qt::ISODate)},
            {QStringLiteral("MS_POSIZIONE"), QString::number(m_posizione.time().msecsSinceStartOfDay())},
            {QStringLiteral("GIORNO"), m_giorno.toString(Qt::ISODate)},
            {QStringLiteral("PREZZO"), numero(m_prezzo)},
            {QStringLiteral("RIFERIMENTO"), numero(m_riferimento)},
            {QStringLiteral("BARRA_APERTA"), QString::number(m_aperta ? 1 : 0)},
            {QStringLiteral("FINE_BARRA"), QString::number(m_fine)},
            {QStringLiteral("VOLUME_5M"), numero(m_volume5)},
            {QStringLiteral("VOLUME_15M"), numero(m_volume15)},
            {QStringLiteral("VOLUME_1H"), numero(m_volume1H)},
            {QStringLiteral("VOLUME_GIORNO"), numero(m_volumeGiorno)}};
}

void MercatoSimulato::Registra_Ripresa() const
{
    if (!m_mosso)
        return;
    const auto valori = Valori_Ripresa();
    Scrivi_Database(m_percorso, [&](QSqlQuery &q) {
        q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS RIPRESA (CAMPO VARCHAR(32) PRIMARY KEY, VALORE VARCHAR(64))"));
        q.exec(QStringLiteral("DELETE FROM RIPRESA"));
        q.prepare(QStringLiteral("INSERT INTO RIPRESA (CAMPO, VALORE) VALUES (?, ?)"));
        for (const auto &[campo, valore] : valori) {
            q.bindValue(0, campo);
            q.bindValue(1, valore);
            q.exec();
        }
    });
}

bool MercatoSimulato::Riprendi(const QHash<QString, QString> &valori)
{
    if (valori.value(QStringLiteral("ULTIME_BARRE")) != Testo_Ultime())
        return false;
    bool ok = true;
    const auto numero = [&](const char *campo) {
        bool letto = false;
        const double x = valori.value(QLatin1String(campo)).toDouble(&letto);
        ok = ok && letto && std::isfinite(x);
        return x;
    };
    const QDate giornoPosizione = QDate::fromString(valori.value(QStringLiteral("GIORNO_POSIZIONE")), Qt::ISODate);
    const QTime oraPosizione = QTime::fromMSecsSinceStartOfDay(int(numero("MS_POSIZIONE")));
    const QDate giorno = QDate::fromString(valori.value(QStringLiteral("GIORNO")), Qt::ISODate);
    const double prezzo = numero("PREZZO"), riferimento = numero("RIFERIMENTO");
    const double aperta = numero("BARRA_APERTA"), fine = numero("FINE_BARRA");
    const double volume5 = numero("VOLUME_5M"), volume15 = numero("VOLUME_15M");
    const double volume1H = numero("VOLUME_1H"), volumeGiorno = numero("VOLUME_GIORNO");
    if (!ok || !giornoPosizione.isValid() || !oraPosizione.isValid() || !giorno.isValid())
        return false;
    m_posizione = QDateTime(giornoPosizione, oraPosizione);
    m_giorno = giorno;
    m_prezzo = prezzo;
    m_riferimento = riferimento;
    m_aperta = aperta != 0.0;
    m_fine = qint64(fine);
    m_volume5 = volume5;
    m_volume15 = volume15;
    m_volume1H = volume1H;
    m_volumeGiorno = volumeGiorno;
    return true;
}
