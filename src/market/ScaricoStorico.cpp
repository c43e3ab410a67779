/*
 * Downloads the four history tables from the server over ODBC and turns their text rows into the
 * history series. Scarica_Storico_Dal_Server opens a connection and reads each table into rows of
 * trimmed strings. Carica_Storico_Da_Server then checks every table and converts it through
 * BarraDaRiga, row by row. The series in StatoMercato are replaced only when all four tables
 * convert, so a failed load leaves the old history untouched. Anno_Dello_Scarico reads the daily
 * table's rows on their own to find the year the download reaches.
 */
#include "market/ScaricoStorico.h"

#include "market/FusioneStorico.h"
#include "market/StoricoLocale.h"
#include "platform/Costanti.h"
#include "platform/DataOra.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <optional>

namespace scarico {

QString NomeDatabase(int sottostante)
{
    // Entry 0 is a placeholder so that the underlying's number indexes the table directly.
    static const char *const nomi[] = {"",
                                       "WaveloreFtseMib",
                                       "WaveloreDax",
                                       "WaveloreEurostoxx",
                                       "WaveloreBund",
                                       "WaveloreEMIniSP500",
                                       "WaveloreEMiniNasdaq",
                                       "WaveloreEuroFX"};
    // Numbers outside 1..Num_Sottostanti give an empty name rather than reading past the table.
    if (sottostante < 1 || sottostante > costanti::Num_Sottostanti)
        return QString();
    return QString::fromLatin1(nomi[sottostante]);
}

QString StringaConnessione(const QString &host, int sottostante)
{
    const QString db = NomeDatabase(sottostante);
    const QByteArray ambiente = qgetenv("WAVELORE_HISTORY_ODBC");
    // The environment string replaces the built-in one, with every "{db}" in it replaced by the
    // database name.
    if (!ambiente.isEmpty())
        return QString::fromLocal8Bit(ambiente).replace(QStringLiteral("{db}"), db);
    return QStringLiteral("DRIVER={FreeTDS};SERVER=%1;PORT=49156;DATABASE=%2;UID=WaveloreClient;"
                          "PWD=73159246;TDS_Version=7.3;")
        .arg(host, db);
}

// errore must point to a string; righe is cleared first, so on failure it holds only the rows read
// before the error.
bool LeggiTabella(QSqlDatabase &db, const char *tabella, std::vector<Riga> &righe, QString *errore, int limite)
{
    righe.clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString sql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabella));
    // A limite of zero or less reads the whole table.
    if (limite > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limite);
    if (!q.exec(sql)) {
        *errore = q.lastError().text();
        return false;
    }
    const QSqlRecord r = q.record();
    // Columns are found by name, so their order in the table does not matter; any one missing
    // fails the whole table.
    const int iData = r.indexOf(QStringLiteral("DATA"));
    const int iOra = r.indexOf(QStringLiteral("ORA"));
    const int iChiusura = r.indexOf(QStringLiteral("CHIUSURA"));
    const int iVolume = r.indexOf(QStringLiteral("VOLUME"));
    if (iData < 0 || iOra < 0 || iChiusura < 0 || iVolume < 0) {
        *errore = QStringLiteral("%1: colonne mancanti").arg(QLatin1String(tabella));
        return false;
    }
    righe.reserve(limite > 0 ? size_t(limite) : 5000);
    while (q.next()) {
        righe.push_back(Riga{q.value(iData).toString().trimmed(), q.value(iOra).toString().trimmed(),
                             q.value(iChiusura).toString().trimmed(), q.value(iVolume).toString().trimmed()});
    }
    // Checked after the loop because a fetch can fail partway, which ends next() just like the
    // last row does.
    if (q.lastError().isValid()) {
        *errore = q.lastError().text();
        return false;
    }
    return true;
}

TabelleScaricate Scarica_Storico_Dal_Server(const QString &stringaConnessione)
{
    // Recorder with no effects, for callers that show no progress and must not wait.
    struct : AmbienteScarico {
        void Avanzamento(int) override {}
        void Pausa(double) override {}
    } nessuno;
    return Scarica_Storico_Dal_Server(stringaConnessione, nessuno);
}

TabelleScaricate Scarica_Storico_Dal_Server(const QString &stringaConnessione, AmbienteScarico &ambiente, bool riprova)
{
    // The atomic counter gives each download its own connection name, so downloads in turn or in
    // parallel never share or remove one another's connection.
    static QAtomicInt contatore;
    TabelleScaricate t;
    t.Presenti = true;
    const QString nome = QStringLiteral("wavelore_scarico_%1").arg(contatore.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nome);
        db.setDatabaseName(stringaConnessione);
        bool aperto = db.open();
        if (!aperto && riprova) {
            ambiente.Pausa(3.0);
            aperto = db.open();
        }
        if (!aperto)
            t.Errore = db.lastError().text();
        // Progress still advances through steps 4..7 when the connection failed, so the loading
        // display finishes either way.
        for (int k = 1; k <= 4; ++k) {
            // A short breath before each table lets the loading caption show.
            ambiente.Pausa(0.2);
            ambiente.Avanzamento(k + 3);
            if (!aperto)
                continue;
            QString errore;
            bool ok = LeggiTabella(db, Tabelle[k], t.Righe[size_t(k)], &errore);
            if (!ok && riprova) {
                ambiente.Pausa(3.0);
                ok = LeggiTabella(db, Tabelle[k], t.Righe[size_t(k)], &errore);
            }
            // Lette stays false for a table that failed, while Errore keeps only the first error
            // met.
            t.Lette[size_t(k)] = ok;
            if (!ok && t.Errore.isEmpty())
                t.Errore = errore;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return t;
}

std::optional<QDate> DataRiga(const QString &t, int annoOggi)
{
    // ddmmyy; a four-digit year is accepted, its last two digits count.
    if (t.size() != 6 && t.size() != 8)
        return std::nullopt;
    // "11122026" becomes "1112" + "26", and "111226" stays as it is; annoOggi chooses the century.
    return dataora::LeggiDataCompatta(t.left(4) + t.right(2), annoOggi);
}

std::optional<int> OraRiga(const QString &t)
{
    if (t.contains(QLatin1Char(':')) || t.contains(QLatin1Char('.')))
        return dataora::LeggiOra(t);
    // A three-digit time such as "945" gets a leading zero, giving "0945".
    if (t.size() == 3)
        return dataora::LeggiOraCompatta(QLatin1Char('0') + t);
    return dataora::LeggiOraCompatta(t);
}

std::optional<double> NumeroRiga(QString t)
{
    // The decimal comma becomes a dot; NaN and infinities are refused along with text that is no
    // number.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<BarraStorico> BarraDaRiga(const Riga &x, const BarraStorico *prec, int annoOggi, QString *campo)
{
    // On failure campo names the field that did not read, or is left empty when the bar read but
    // cannot be stored.
    auto fallita = [campo](const char *nome) -> std::optional<BarraStorico> {
        if (campo)
            *campo = QLatin1String(nome);
        return std::nullopt;
    };
    BarraStorico b;
    // An empty cell takes the value of the bar before it; the first row has none.
    if (x.Data.isEmpty()) {
        if (!prec)
            return fallita("DATA");
        b.data = prec->data;
    } else if (auto d = DataRiga(x.Data, annoOggi)) {
        b.data = *d;
    } else {
        return fallita("DATA");
    }
    if (x.Ora.isEmpty()) {
        if (!prec)
            return fallita("ORA");
        b.minuti = prec->minuti;
    } else if (auto o = OraRiga(x.Ora)) {
        b.minuti = *o;
    } else {
        return fallita("ORA");
    }
    if (x.Chiusura.isEmpty()) {
        if (!prec)
            return fallita("CHIUSURA");
        b.chiusura = prec->chiusura;
    } else if (auto c = NumeroRiga(x.Chiusura)) {
        b.chiusura = *c;
    } else {
        return fallita("CHIUSURA");
    }
    if (x.Volume.isEmpty()) {
        if (!prec)
            return fallita("VOLUME");
        b.volume = prec->volume;
    } else if (auto v = NumeroRiga(x.Volume)) {
        // Volumes are rounded down to whole units.
        b.volume = std::floor(*v);
    } else {
        return fallita("VOLUME");
    }
    // A bar the local files cannot hold would stop every later save of the series.
    if (!storico::Barra_Registrabile(b, annoOggi))
        return fallita("");
    return b;
}

namespace {

bool Copia(const std::vector<Riga> &righe, SerieStorico &serie, const char *tabella, int annoOggi, QString *problema)
{
    for (int r = 1; r <= serie.capacita(); ++r) {
        // prec is the row already stored just above, so an empty cell inherits the value that row
        // ended up with, which may itself have been inherited.
        const BarraStorico *prec = r > 1 ? &serie.barra(r - 1) : nullptr;
        QString campo;
        const auto b = BarraDaRiga(righe[size_t(r - 1)], prec, annoOggi, &campo);
        if (!b) {
            if (problema)
                *problema = campo.isEmpty()
                                ? QStringLiteral("%1 riga %2: valori non registrabili nello storico locale")
                                      .arg(QLatin1String(tabella))
                                      .arg(r)
                                : QStringLiteral("%1 riga %2: %3 non valido").arg(QLatin1String(tabella)).arg(r).arg(campo);
            return false;
        }
        // Newest first: a row newer than the one before it means the table is out of order.
        if (prec && (b->data > prec->data || (b->data == prec->data && b->minuti > prec->minuti))) {
            if (problema)
                *problema = QStringLiteral("%1 riga %2: fuori ordine").arg(QLatin1String(tabella)).arg(r);
            return false;
        }
        serie.barra(r) = *b;
    }
    return true;
}

}  // namespace

int Anno_Dello_Scarico(const TabelleScaricate &t, int annoOggi)
{
    // Two-digit years read around Y lie in Y - 79 .. Y + 20: around 2049 or later, the oldest
    // row lies in 1970 or later whatever the clock says behind it; a later clock reads it
    // around itself, as ever.
    const int annoLettura = std::max(annoOggi, Primo_Anno_Dei_Dati + 79);
    // The daily table is used. Its first readable row is the newest and its last readable row the
    // oldest.
    const std::vector<Riga> &righe = t.Righe[4];
    const auto data = [annoLettura](const Riga &r) { return DataRiga(r.Data, annoLettura); };
    const auto nuova = std::find_if(righe.begin(), righe.end(), [&](const Riga &r) { return data(r).has_value(); });
    const auto vecchia = std::find_if(righe.rbegin(), righe.rend(), [&](const Riga &r) { return data(r).has_value(); });
    if (nuova == righe.end())
        return 0;
    const int annoVecchio = data(*vecchia)->year();
    // The newest year is counted forward from the oldest, modulo a century: oldest 1998 and newest
    // read as 1905 give 1998 + (1905 − 1998 + 100) % 100 = 2005. If no row's date reads, the
    // result is 0.
    return annoVecchio + (data(*nuova)->year() - annoVecchio + 100) % 100;
}

bool Carica_Storico_Da_Server(StatoMercato &m, const TabelleScaricate &t, QString *problema, int annoOggi)
{
    if (!t.Presenti) {
        if (problema)
            *problema = QStringLiteral("storico non scaricato");
        return false;
    }
    std::array<SerieStorico, 5> nuove;
    for (int k = 1; k <= 4; ++k) {
        const int n = fusione::Serie(m, k).capacita();
        const auto &righe = t.Righe[size_t(k)];
        // Every table must have been read and must hold exactly as many rows as its series can
        // take. This also keeps Copia's indexing inside the rows.
        if (!t.Lette[size_t(k)] || int(righe.size()) != n) {
            if (problema)
                *problema = QStringLiteral("%1: %2 righe invece di %3%4")
                                .arg(QLatin1String(Tabelle[k]))
                                .arg(righe.size())
                                .arg(n)
                                .arg(t.Errore.isEmpty() ? QString()
                                                        : QStringLiteral(" (") + t.Errore + QLatin1Char(')'));
            return false;
        }
    }
    // Each table is converted into a new series first, so a bad row in any table returns before
    // any series of m is changed.
    for (int k = 1; k <= 4; ++k) {
        nuove[size_t(k)] = SerieStorico(fusione::Serie(m, k).capacita());
        if (!Copia(t.Righe[size_t(k)], nuove[size_t(k)], Tabelle[k], annoOggi, problema))
            return false;
    }
    // All four series are replaced only once every table has converted.
    for (int k = 1; k <= 4; ++k)
        fusione::Serie(m, k) = std::move(nuove[size_t(k)]);
    return true;
}

}  // namespace scarico
