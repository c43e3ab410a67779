// The history download over ODBC (SQLite3 driver) and its copy into the four
// series: 14,500 rows.

#include "Bench.h"

#include "Stato.h"
#include "market/ScaricoStorico.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

namespace {

// `colonne`: the column declarations; the ODBC driver sizes its buffers from them.
bool Database(const QString &percorso, const QString &colonne)
{
    // One table per timeframe, 1500 + 5000 + 5000 + 3000 = 14,500 rows, each step in minutes: 5,
    // 15, 60 and 1440, a day.
    const char *tabelle[] = {"TF5M", "TF15M", "TF1H", "TF1D"};
    const int barre[] = {1500, 5000, 5000, 3000};
    const int passi[] = {5, 15, 60, 1440};
    const QDateTime ultimo(QDate(2025, 12, 5), QTime(17, 25), Qt::UTC);  // stamps stepped on the calendar, in no zone
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("genera"));
        db.setDatabaseName(percorso);
        ok = db.open();
        for (int k = 0; ok && k < 4; ++k) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(tabelle[k]), colonne));
            // One transaction per table, so its rows are committed together rather than one by
            // one.
            db.transaction();
            q.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?)").arg(tabelle[k]));
            for (int r = 0; r < barre[k]; ++r) {
                // Rows run backwards from the last stamp: in TF15M, row 2 is 30 minutes earlier,
                // 16:55.
                const QDateTime t = ultimo.addSecs(-qint64(r) * 60 * passi[k]);
                q.addBindValue(t.toString(QStringLiteral("ddMMyy")));
                // The daily table keeps the hour 0000 on every row.
                q.addBindValue(k == 3 ? QStringLiteral("0000") : t.toString(QStringLiteral("hhmm")));
                q.addBindValue(QString::number(20000.0 + r % 113 * 2.5));
                q.addBindValue(QString::number(r % 50));
                // A failed insert leaves ok false, but the remaining rows are still tried.
                ok = q.exec() && ok;
            }
            db.commit();
        }
    }
    // The braces end the connection's handles first, so the named connection can be removed.
    QSqlDatabase::removeDatabase(QStringLiteral("genera"));
    return ok;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir cartella;
    bool ok = true;
    // Both variants hold the same rows and differ only in the declared columns.
    const struct {
        const char *nome;
        const char *colonne;
    } varianti[] = {
        {"download_14500_righe", "DATA VARCHAR(6), ORA VARCHAR(4), CHIUSURA VARCHAR(16), VOLUME VARCHAR(16)"},
        {"download_14500_righe_colonne_text", "DATA TEXT, ORA TEXT, CHIUSURA TEXT, VOLUME TEXT"},
    };
    for (const auto &v : varianti) {
        const QString file = cartella.filePath(QLatin1String(v.nome) + QStringLiteral(".db"));
        if (!Database(file, QLatin1String(v.colonne)))
            return 1;
        const QString stringa = QStringLiteral("DRIVER={SQLite3};Database=%1;").arg(file);
        Stato s;
        // One untimed run, then five timed; each run loads into the same state.
        MisuraMediana(QLatin1String(v.nome), [&] {
            const auto t = scarico::Scarica_Storico_Dal_Server(stringa);
            ok = scarico::Carica_Storico_Da_Server(s.mercato, t) && ok;
        }, 5, 1);
    }
    return ok ? 0 : 1;
}
