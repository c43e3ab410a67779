// A quote server on loopback for tests and the demo.
//
//   quote-server [--porta N] [--utente id:password[:codice:nome:cognome]]...
//                [--database PATH-with-{db}] [--intervallo MS] [--velocita X]
//                [--al-secondo N] [--consegna normale|byte|unite]
//
// Prints "PRONTO <port>" once listening; SIGTERM and SIGHUP end it as "esci" does. Commands on
// standard input, one a line:
//   chat <text> | messaggio <text> | avviso <flag> <text> | chiusura <flag> <text>
//   sospendi | riprendi | ritmo <ticks a second> | esci

#include "PuntiProvaAmbiente.h"

#include "simulatore/ServerQuotazioni.h"
#include "platform/Percorsi.h"
#include "platform/SegnaliUscita.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

// Builds a ServerQuotazioni configuration from the options, starts it listening, then runs the Qt
// event loop, in which standard-input commands are read. The exit code is 2 for bad input, 1 when
// the port can't be taken, and otherwise the loop's own result.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A database without bars starts the clock today, which a test names.
    if (!PuntiProvaAmbiente::Adesso_Da_Ambiente())
        return 2;
    QCommandLineParser parser;
    parser.addHelpOption();
    // Port 0 lets the system pick one; the port actually taken is printed later from
    // server.Porta().
    QCommandLineOption porta(QStringLiteral("porta"), QStringLiteral("TCP port (0: any free port)"), QStringLiteral("N"),
                             QString::number(percorsi::PortaServer()));
    QCommandLineOption utente(QStringLiteral("utente"), QStringLiteral("id:password[:codice:nome:cognome]"),
                              QStringLiteral("UTENTE"));
    // The default keeps {db} unreplaced and passes it on as written in Percorso_Database.
    QCommandLineOption database(QStringLiteral("database"),
                                QStringLiteral("SQLite history database path, {db} for the database name"),
                                QStringLiteral("PERCORSO"),
                                QDir(percorsi::CartellaProgramma()).filePath(QStringLiteral("Server/{db}.db")));
    QCommandLineOption intervallo(QStringLiteral("intervallo"), QStringLiteral("milliseconds between ticks"),
                                  QStringLiteral("MS"), QStringLiteral("1000"));
    QCommandLineOption velocita(QStringLiteral("velocita"), QStringLiteral("clock seconds per real second"),
                                QStringLiteral("X"), QStringLiteral("1"));
    QCommandLineOption alSecondo(QStringLiteral("al-secondo"),
                                 QStringLiteral("ticks a second, in place of one each interval"), QStringLiteral("N"),
                                 QStringLiteral("0"));
    QCommandLineOption consegna(QStringLiteral("consegna"), QStringLiteral("normale, byte or unite"),
                                QStringLiteral("MODO"), QStringLiteral("normale"));
    parser.addOptions({porta, utente, database, intervallo, velocita, alSecondo, consegna});
    // On --help or an unknown option, process prints help or an error and ends the program.
    parser.process(app);

    ServerQuotazioni::Configurazione cfg;
    QStringList utenti = parser.values(utente);
    // With no --utente at all, there is one account whose id and password are both demo.
    if (utenti.isEmpty())
        utenti << QStringLiteral("demo:demo");
    // Numbers the accounts from 1 in the order given, for the default codes: the second account
    // without a code gets "1002".
    int n = 1;
    for (const QString &u : utenti) {
        const QStringList p = u.split(QLatin1Char(':'));
        // Fewer than two fields means there is no password, and the program ends with code 2
        // before anything listens.
        if (p.size() < 2) {
            std::fprintf(stderr, "utente non valido: %s\n", qPrintable(u));
            return 2;
        }
        // The key is the lower-cased id, while the default surname keeps its case. Example:
        // "Anna:pw" as the first account becomes key "anna" with password "pw", code "1001", name
        // "Utente" and surname "Anna".
        cfg.Utenti.insert(p[0].toLower(),
                          ServerQuotazioni::Utente{p[1], p.value(2, QString::number(1000 + n)),
                                                   p.value(3, QStringLiteral("Utente")), p.value(4, p[0])});
        ++n;
    }
    cfg.Percorso_Database = parser.value(database);
    // Text that isn't a number reads as 0, so the interval is at least 1 ms and the speed at least
    // 0.001; a negative --al-secondo becomes 0.
    cfg.Intervallo_Tick_ms = std::max(1, parser.value(intervallo).toInt());
    cfg.Velocita = std::max(0.001, parser.value(velocita).toDouble());
    cfg.Tick_Al_Secondo = std::max(0.0, parser.value(alSecondo).toDouble());
    const QString modo = parser.value(consegna);
    // Any other --consegna value, misspelt ones included, gives Normale.
    cfg.Modo = modo == QLatin1String("byte")    ? ServerQuotazioni::Consegna::Byte
               : modo == QLatin1String("unite") ? ServerQuotazioni::Consegna::Unite
                                                : ServerQuotazioni::Consegna::Normale;

    ServerQuotazioni server(cfg);
    if (!server.Avvia(quint16(parser.value(porta).toUInt()))) {
        std::fprintf(stderr, "impossibile ascoltare sulla porta %s\n", qPrintable(parser.value(porta)));
        return 1;
    }
    // Stopped (the demo's end) as by "esci": where each market got to is kept for the next start.
    SegnaliUscita segnali;
    QObject::connect(&segnali, &SegnaliUscita::Richiesta_Uscita, &app, &QCoreApplication::quit);
    // Printed only after listening has succeeded and the signals are hooked, so a test that waits
    // for this line can connect at once.
    std::printf("PRONTO %u\n", unsigned(server.Porta()));
    // Flushed at once because, when stdout is a pipe, the C library would otherwise hold the line
    // in its buffer.
    std::fflush(stdout);

    QSocketNotifier comandi(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&comandi, &QSocketNotifier::activated, &app, [&] {
        char riga[4096];
        // One read takes up to 4095 bytes, leaving room for the terminator written below; several
        // lines may arrive in one read.
        const ssize_t letti = ::read(STDIN_FILENO, riga, sizeof riga - 1);
        // End of input or a read error turns the notifier off so it stops firing on a closed
        // stdin; from then on, only a signal ends the loop.
        if (letti <= 0) {
            comandi.setEnabled(false);
            return;
        }
        riga[letti] = 0;
        for (const QString &r : QString::fromUtf8(riga).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString comando = r.section(QLatin1Char(' '), 0, 0);
            const QString resto = r.section(QLatin1Char(' '), 1);
            // Example: "avviso 1 Ribasso forte" gives comando "avviso" and resto "1 Ribasso
            // forte", then flag "1" and text "Ribasso forte". Unknown command words do nothing.
            if (comando == QLatin1String("chat"))
                server.Invia_Chat(resto);
            else if (comando == QLatin1String("messaggio"))
                server.Invia_Messaggio(resto);
            else if (comando == QLatin1String("avviso"))
                server.Invia_Avviso(resto.section(QLatin1Char(' '), 0, 0), resto.section(QLatin1Char(' '), 1));
            else if (comando == QLatin1String("chiusura"))
                server.Invia_Chiusura(resto.section(QLatin1Char(' '), 0, 0), QString(),
                                      resto.section(QLatin1Char(' '), 1));
            else if (comando == QLatin1String("sospendi"))
                server.Sospendi_Tick(true);
            else if (comando == QLatin1String("riprendi"))
                server.Sospendi_Tick(false);
            else if (comando == QLatin1String("ritmo"))
                server.Imposta_Ritmo(std::max(0.0, resto.toDouble()));
            else if (comando == QLatin1String("esci"))
                app.quit();
        }
    });
    // exec returns once quit is called, whether by "esci" or by a signal, and Concludi runs in
    // either case before the server is destroyed.
    const int esito = app.exec();
    server.Concludi();
    return esito;
}
