// Writes made-up but realistic history for one underlying: the four local history
// files the client reads offline and, for the server side, one SQLite database
// with the tables the history download reads. With --stampa it prints instead the
// lines of an existing file set as the client's own reader decodes them.

#include "PuntiProvaAmbiente.h"

#include "archive/StatoArchivio.h"
#include "archive/TabSottostanti.h"
#include "simulatore/GeneratoreStorico.h"
#include "market/StoricoLocale.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

int stampa(int sottostante, const QStringList &timeframes, int righe)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    StatoMercato m;
    // The key table must be filled before any read, because LeggiFileStorico decodes each file
    // with m.Tabella_Chiave.
    storico::Inizializza_Tabella_Chiave(m);
    int esito = 0;
    for (const QString &tf : timeframes) {
        QString errore;
        const auto serie =
            storico::LeggiFileStorico(storico::PercorsoFileStorico(sottostante, tf), tf, m.Tabella_Chiave, &errore);
        // A missing or unreadable file does not stop the loop: the other timeframes are still
        // printed and only the exit code records the failure.
        if (!serie) {
            err << errore << '\n';
            esito = 1;
            continue;
        }
        // A row limit of zero or less means the whole file; for example, righe=10 on a 500-bar
        // series prints 10 rows, while righe=0 prints all 500.
        const int n = righe > 0 ? std::min(righe, serie->capacita()) : serie->capacita();
        // Rows are numbered from 1 to n inclusive, matching the index barra() is called with.
        for (int r = 1; r <= n; ++r)
            out << storico::NomeFileStorico(sottostante, tf) << ' ' << r << ' '
                << QString::fromLatin1(storico::RigaInChiaro(serie->barra(r))) << '\n';
    }
    return esito;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Without --fine the newest day follows "now", which a test names.
    if (!PuntiProvaAmbiente::Adesso_Da_Ambiente())
        return 2;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Genera lo storico di un sottostante (file locali e database)."));
    parser.addHelpOption();
    const QCommandLineOption optSott(QStringLiteral("sottostante"), QStringLiteral("Sottostante 1..7 (predefinito 1)."),
                                     QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption optSeme(QStringLiteral("seme"), QStringLiteral("Seme del percorso dei prezzi."),
                                     QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption optFine(QStringLiteral("fine"), QStringLiteral("Giorno della barra piu' recente (AAAA-MM-GG)."),
                                     QStringLiteral("data"));
    const QCommandLineOption optOra(QStringLiteral("ora"), QStringLiteral("Ora della barra intraday piu' recente (HH:MM)."),
                                    QStringLiteral("ora"));
    const QCommandLineOption optPrezzo(QStringLiteral("prezzo"), QStringLiteral("Livello di prezzo iniziale."),
                                       QStringLiteral("x"));
    const QCommandLineOption optCartella(QStringLiteral("cartella"),
                                         QStringLiteral("Cartella del programma (file in <cartella>/Sistema)."),
                                         QStringLiteral("dir"));
    const QCommandLineOption optDb(QStringLiteral("db"), QStringLiteral("File del database lato server."),
                                   QStringLiteral("file"));
    const QCommandLineOption optCartellaDb(QStringLiteral("cartella-db"),
                                           QStringLiteral("Cartella del database: <cartella-db>/<NomeDatabase>.db."),
                                           QStringLiteral("dir"));
    const QCommandLineOption optTutti(QStringLiteral("tutti"),
                                      QStringLiteral("Tutti i sette sottostanti (seme + numero del sottostante)."));
    const QCommandLineOption optSoloDb(QStringLiteral("solo-db"), QStringLiteral("Scrive solo il database."));
    const QCommandLineOption optSoloFile(QStringLiteral("solo-file"), QStringLiteral("Scrive solo i file locali."));
    const QCommandLineOption optStampa(QStringLiteral("stampa"),
                                       QStringLiteral("Stampa le righe decifrate dei file locali esistenti."));
    const QCommandLineOption optTf(QStringLiteral("timeframe"), QStringLiteral("Con --stampa: 5M, 15M, 1H o 1D."),
                                   QStringLiteral("tf"));
    const QCommandLineOption optRighe(QStringLiteral("righe"), QStringLiteral("Con --stampa: righe per file (0 tutte)."),
                                      QStringLiteral("n"), QStringLiteral("0"));
    parser.addOptions({optSott, optTutti, optSeme, optFine, optOra, optPrezzo, optCartella, optDb, optCartellaDb, optSoloDb,
                       optSoloFile, optStampa, optTf, optRighe});
    // Parses the command line; Qt handles --help here and exits on unknown options.
    parser.process(app);

    QTextStream err(stderr);
    bool ok = false;
    // The underlying is checked even when --tutti is given, so an invalid --sottostante fails in
    // every mode.
    const int sottostante = parser.value(optSott).toInt(&ok);
    if (!ok || sottostante < 1 || sottostante > 7) {
        err << "Sottostante non valido: " << parser.value(optSott) << '\n';
        return 2;
    }
    // The folder is created and exported as WAVELORE_HOME before both the print path and the write
    // path, so both read or write the files under it; this must stay ahead of the --stampa branch.
    if (parser.isSet(optCartella)) {
        QDir().mkpath(parser.value(optCartella));
        qputenv("WAVELORE_HOME", QDir(parser.value(optCartella)).absolutePath().toUtf8());
    }

    if (parser.isSet(optStampa)) {
        // With no --timeframe, every timeframe known to the history module is printed.
        QStringList tf(storico::Timeframes().begin(), storico::Timeframes().end());
        if (parser.isSet(optTf)) {
            // A bar count of zero for the name is what marks an unknown timeframe.
            if (storico::BarreDelTimeframe(parser.value(optTf)) == 0) {
                err << "Timeframe non valido: " << parser.value(optTf) << '\n';
                return 2;
            }
            tf = {parser.value(optTf)};
        }
        // A non-numeric --righe converts to 0 and so prints all rows.
        return stampa(sottostante, tf, parser.value(optRighe).toInt());
    }

    StatoArchivio archivio;
    archivio::Inizializza_Tab_Sottostanti(archivio);
    generatore::Parametri p;
    // The seed defaults to 1; it is only parsed on the generate path, so --stampa ignores it.
    p.seme = parser.value(optSeme).toULongLong(&ok);
    if (!ok) {
        err << "Seme non valido: " << parser.value(optSeme) << '\n';
        return 2;
    }
    if (parser.isSet(optFine)) {
        p.ultimoGiorno = QDate::fromString(parser.value(optFine), Qt::ISODate);
        if (!p.ultimoGiorno.isValid()) {
            err << "Data non valida: " << parser.value(optFine) << '\n';
            return 2;
        }
    }
    if (parser.isSet(optOra)) {
        // The "H:mm" format accepts both 9:30 and 09:30; 9:30 gives 9*60+30 = 570 minutes.
        const QTime t = QTime::fromString(parser.value(optOra), QStringLiteral("H:mm"));
        if (!t.isValid()) {
            err << "Ora non valida: " << parser.value(optOra) << '\n';
            return 2;
        }
        p.ultimiMinuti = t.hour() * 60 + t.minute();
    }
    if (parser.isSet(optPrezzo)) {
        p.prezzoIniziale = parser.value(optPrezzo).toDouble(&ok);
        // Writing the test as !(x > 0) rejects zero, negative values and NaN alike.
        if (!ok || !(p.prezzoIniziale > 0)) {
            err << "Prezzo non valido: " << parser.value(optPrezzo) << '\n';
            return 2;
        }
    }

    const int primo = parser.isSet(optTutti) ? 1 : sottostante;
    const int ultimo = parser.isSet(optTutti) ? 7 : sottostante;
    for (int u = primo; u <= ultimo; ++u) {
        // Each underlying works on its own copy of the parameters, so the seed offset below does
        // not accumulate; with --seme 5 and --tutti, underlying 3 gets seed 8.
        generatore::Parametri pu = p;
        pu.sottostante = archivio.Tab_Sottostanti[size_t(u)];
        if (parser.isSet(optTutti))
            pu.seme = p.seme + std::uint64_t(u);
        const storico::SetStorico set = generatore::Genera(pu);
        // --solo-db skips the local files and --solo-file skips the database; giving both
        // generates the series but writes nothing.
        if (!parser.isSet(optSoloDb)) {
            const storico::Esito e = generatore::ScriviFileLocali(set, u);
            if (!e.ok) {
                err << "File locali non scritti: " << e.errore << '\n';
                // The first failure ends the run with code 1; underlyings already written keep
                // their output.
                return 1;
            }
        }
        // The database is written only when --db or --cartella-db is present.
        if (!parser.isSet(optSoloFile) && (parser.isSet(optDb) || parser.isSet(optCartellaDb))) {
            // With --tutti the --db file name is dropped and only its folder is kept, so each
            // underlying gets its own <NomeDatabase(u)>.db instead of all seven writing to one
            // file.
            QString percorso = parser.isSet(optTutti) ? QString() : parser.value(optDb);
            if (percorso.isEmpty()) {
                const QString cartellaDb = parser.isSet(optCartellaDb) ? parser.value(optCartellaDb)
                                                                       : QFileInfo(parser.value(optDb)).absolutePath();
                QDir().mkpath(cartellaDb);
                percorso = cartellaDb + QLatin1Char('/') + generatore::NomeDatabase(u) + QStringLiteral(".db");
            }
            const storico::Esito e = generatore::ScriviDatabase(set, percorso);
            if (!e.ok) {
                err << "Database non scritto: " << e.errore << '\n';
                return 1;
            }
        }
    }
    // Exit codes: 0 on success, 1 when a write fails, 2 for invalid arguments.
    return 0;
}
