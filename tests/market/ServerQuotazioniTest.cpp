#include "market/FusioneStorico.h"
#include "market/Protocollo.h"
#include "market/ScaricoStorico.h"
#include "simulatore/ServerQuotazioni.h"
#include "platform/Codec1252.h"
#include "platform/VbRuntime.h"

#include "CartellaTemporanea.h"
#include "ClientGrezzo.h"
#include "DatabaseProva.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QtTest>
#include <cmath>

namespace {

const QDateTime Ultimo(QDate(2025, 12, 5), QTime(17, 25));

using Client = prova::ClientGrezzo;

// A history whose closes carry `decimali` decimals: base + one unit at row 1, two at row 2...;
// its newest day has traded 500000.
bool DatabaseConDecimali(const QString &cartella, int sottostante, const QDateTime &ultimo, double base, int decimali)
{
    const QString percorso = cartella + QLatin1Char('/') + scarico::NomeDatabase(sottostante) + QStringLiteral(".db");
    return prova::ScriviDatabase(percorso, ultimo, {}, [&](int k, int r, QString &, QString &, QString &c, QString &v) {
        c = QString::number(base + (r % 97) * std::pow(10.0, -decimali), 'f', decimali);
        if (k == 4 && r == 1)
            v = QStringLiteral("500000");
    });
}

// A price written as the client reads it: "." between thousands or none, "," before exactly `decimali` decimals.
bool ConDecimali(const QString &testo, int decimali)
{
    const QString coda = decimali > 0 ? QStringLiteral(",\\d{%1}").arg(decimali) : QString();
    return QRegularExpression(QStringLiteral("^(\\d{1,3}(\\.\\d{3})*|\\d+)%1$").arg(coda)).match(testo).hasMatch();
}

}  // namespace

class ServerQuotazioniTest : public QObject {
    Q_OBJECT

    CartellaTemporanea cartella;

    ServerQuotazioni::Configurazione Config(ServerQuotazioni::Consegna modo = ServerQuotazioni::Consegna::Normale)
    {
        return Config(cartella.percorso(), modo);
    }
    ServerQuotazioni::Configurazione Config(const QString &cartellaDb,
                                            ServerQuotazioni::Consegna modo = ServerQuotazioni::Consegna::Normale)
    {
        ServerQuotazioni::Configurazione cfg;
        cfg.Utenti.insert(QStringLiteral("anna"), {QStringLiteral("pw"), QStringLiteral("7"), QStringLiteral("Anna"),
                                                   QStringLiteral("Bianchi")});
        cfg.Percorso_Database = cartellaDb + QStringLiteral("/{db}.db");
        cfg.Intervallo_Tick_ms = 20;
        cfg.Velocita = 3000;  // a minute per tick
        cfg.Modo = modo;
        return cfg;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(prova::ScriviDatabase(cartella.percorso() + QStringLiteral("/WaveloreBund.db"), Ultimo));
    }

    void login_e_ultime_barre()
    {
        ServerQuotazioni server(Config());
        QVERIFY(server.Avvia());
        Client c(server.Porta());
        c.Invia(QStringLiteral("COMM34"), {QStringLiteral("4")});  // before the login: ignored
        c.Invia(QStringLiteral("COMM11"), {QStringLiteral("Anna"), QStringLiteral("no"), QStringLiteral("2.52")});
        QTRY_COMPARE(c.Conta(QStringLiteral("COMM13")), 1);
        c.Invia(QStringLiteral("COMM11"), {QStringLiteral("Anna"), QStringLiteral("pw"), QStringLiteral("2.52")});
        QTRY_COMPARE(c.Conta(QStringLiteral("COMM12")), 1);
        QCOMPARE(c.Ultimo(QStringLiteral("COMM12"))->Campi(),
                 (QStringList{QStringLiteral("7"), QStringLiteral("Anna"), QStringLiteral("Bianchi")}));
        QCOMPARE(c.Conta(QStringLiteral("COMM35")), 0);
        c.Invia(QStringLiteral("COMM34"), {QStringLiteral("4")});
        c.Invia(QStringLiteral("COMM36"), {QStringLiteral("4")});
        QTRY_COMPARE(c.Conta(QStringLiteral("COMM37")), 1);
        QCOMPARE(c.Conta(QStringLiteral("COMM35")), 1);
        const auto *m = c.Ultimo(QStringLiteral("COMM37"));
        QVERIFY(m->Completo);
        QCOMPARE(m->Campi().size(), 32);
        QCOMPARE(m->Campo(1), QStringLiteral("05/12/25"));
        QCOMPARE(m->Campo(2), QStringLiteral("17:25"));
        QCOMPARE(m->Campo(6), QStringLiteral("17:20"));
        QCOMPARE(m->Campo(10), QStringLiteral("17:25"));  // 15M newest
        QCOMPARE(m->Campo(14), QStringLiteral("17:10"));  // 15M older
        QCOMPARE(m->Campo(25), QStringLiteral("05/12/25"));
        QCOMPARE(m->Campo(29), QStringLiteral("04/12/25"));
        QVERIFY(m->Campo(3).contains(QLatin1Char(',')));  // decimals the Italian way
    }

    void tick_e_barre_sul_orologio_veloce()
    {
        ServerQuotazioni server(Config());
        QVERIFY(server.Avvia());
        Client c(server.Porta());
        c.Invia(QStringLiteral("COMM11"), {QStringLiteral("anna"), QStringLiteral("pw"), QStringLiteral("2.52")});
        c.Invia(QStringLiteral("COMM30"), {QStringLiteral("4")});
        QTRY_VERIFY(c.Conta(QStringLiteral("COMM33")) >= 2);
        const auto *b = c.Ultimo(QStringLiteral("COMM33"));
        QCOMPARE(b->Campi().size(), 12);
        const QTime t5 = QTime::fromString(b->Campo(1).section(QLatin1Char(' '), 1), QStringLiteral("hh:mm"));
        QVERIFY(t5.isValid());
        QCOMPARE(t5.minute() % 5, 0);
        const QTime t15 = QTime::fromString(b->Campo(4).section(QLatin1Char(' '), 1), QStringLiteral("hh:mm"));
        QCOMPARE(t15.minute() % 15, 0);
        const auto *t = c.Ultimo(QStringLiteral("COMM31"));
        QCOMPARE(t->Campi().size(), 4);
        QVERIFY(QDateTime::fromString(t->Campo(1), QStringLiteral("dd/MM/yyyy hh:mm:ss")).isValid());
        // Stopped: no more ticks.
        c.Invia(QStringLiteral("COMM32"));
        QTRY_COMPARE(server.Client_In_Tempo_Reale(), 0);
        const int n = c.Conta(QStringLiteral("COMM31"));
        QTest::qWait(100);
        QCOMPARE(c.Conta(QStringLiteral("COMM31")), n);
    }

    void consegna_a_byte_e_unita()
    {
        for (auto modo : {ServerQuotazioni::Consegna::Byte, ServerQuotazioni::Consegna::Unite}) {
            ServerQuotazioni server(Config(modo));
            QVERIFY(server.Avvia());
            Client c(server.Porta());
            c.Invia(QStringLiteral("COMM11"), {QStringLiteral("anna"), QStringLiteral("pw"), QStringLiteral("2.52")});
            QTRY_COMPARE(c.Conta(QStringLiteral("COMM12")), 1);
            server.Invia_Chat(QStringLiteral("uno"));
            server.Invia_Messaggio(QStringLiteral("due"));
            QTRY_COMPARE(c.Conta(QStringLiteral("COMM20")), 1);
            QCOMPARE(c.Ultimo(QStringLiteral("COMM25"))->Campo(1), QStringLiteral("uno"));
            if (modo == ServerQuotazioni::Consegna::Byte)
                QVERIFY2(c.letture > 20, qPrintable(QString::number(c.letture)));  // one read per byte, or close
            else
                QVERIFY2(c.letture <= 2, qPrintable(QString::number(c.letture)));  // three messages, one write
        }
    }

    // Every underlying's prices go out with its own decimals and read back as the
    // client reads them; volumes whole.
    void prezzi_con_i_decimali_del_mercato_data()
    {
        QTest::addColumn<int>("sottostante");
        QTest::addColumn<int>("decimali");
        QTest::addColumn<double>("base");
        const char *nomi[] = {"FtseMib", "Dax", "Eurostoxx", "Bund", "Mini S&P", "Mini Nasdaq", "Euro FX"};
        const double basi[] = {22150, 15480, 4210, 131.47, 4512.25, 15020.5, 0.8551};
        const int decimali[] = {0, 1, 0, 2, 2, 2, 4};
        for (int u = 1; u <= 7; ++u)
            QTest::newRow(nomi[u - 1]) << u << decimali[u - 1] << basi[u - 1];
    }
    void prezzi_con_i_decimali_del_mercato()
    {
        QFETCH(int, sottostante);
        QFETCH(int, decimali);
        QFETCH(double, base);
        CartellaTemporanea propria;
        QVERIFY(DatabaseConDecimali(propria.percorso(), sottostante, Ultimo, base, decimali));
        // Meanwhile another trader follows another market: none of its prices reach this one.
        const int altro = sottostante == 4 ? 2 : 4;
        QVERIFY(DatabaseConDecimali(propria.percorso(), altro, Ultimo, altro == 4 ? 131.47 : 15480, altro == 4 ? 2 : 1));
        ServerQuotazioni::Configurazione cfg = Config(propria.percorso());
        cfg.Utenti.insert(QStringLiteral("bruno"), {QStringLiteral("pw"), QStringLiteral("8"), QStringLiteral("Bruno"),
                                                    QStringLiteral("Neri")});
        ServerQuotazioni server(cfg);
        QVERIFY(server.Avvia());
        Client b(server.Porta());
        b.Invia(QStringLiteral("COMM11"), {QStringLiteral("bruno"), QStringLiteral("pw"), QStringLiteral("2.52")});
        b.Invia(QStringLiteral("COMM30"), {QString::number(altro)});
        QTRY_VERIFY(b.Conta(QStringLiteral("COMM31")) >= 1);
        Client c(server.Porta());
        const QString u = QString::number(sottostante);
        c.Invia(QStringLiteral("COMM11"), {QStringLiteral("anna"), QStringLiteral("pw"), QStringLiteral("2.52")});
        c.Invia(QStringLiteral("COMM36"), {u});
        c.Invia(QStringLiteral("COMM30"), {u});
        QTRY_VERIFY(c.Conta(QStringLiteral("COMM33")) >= 3);
        const auto *ultime = c.Ultimo(QStringLiteral("COMM37"));
        for (int campo = 3; campo <= 31; campo += 4) {  // the stored closes, exactly
            QVERIFY2(ConDecimali(ultime->Campo(campo), decimali), qPrintable(ultime->Campo(campo)));
            const double riga = campo % 8 == 3 ? 1 : 2;
            QCOMPARE(*fusione::NumeroServer(ultime->Campo(campo)),
                     QString::number(base + riga * std::pow(10.0, -decimali), 'f', decimali).toDouble());
        }
        const double chiusura = *fusione::NumeroServer(ultime->Campo(31));  // the day before's
        for (const auto &m : c.ricevuti) {
            const bool barra = m.Codice == QLatin1String("COMM33");
            const bool tick = m.Codice == QLatin1String("COMM31");
            for (int campo = 2; (barra || tick) && campo <= (barra ? 11 : 2); campo += 3) {
                const QString prezzo = m.Campo(campo);
                QVERIFY2(ConDecimali(prezzo, decimali), qPrintable(m.Codice + QLatin1Char(' ') + prezzo));
                QVERIFY2(std::fabs(*fusione::NumeroServer(prezzo) / base - 1) < 0.05, qPrintable(prezzo));
                QVERIFY2(!barra || ConDecimali(m.Campo(campo + 1), 0), qPrintable(m.Campo(campo + 1)));
            }
            if (tick) {  // the change is the last price's
                const double variazione = (*fusione::NumeroServer(m.Campo(2)) - chiusura) / chiusura * 100;
                QCOMPARE(m.Campo(3),
                         vb::Format(variazione, QStringLiteral("0.00"), QLatin1Char(','), QLatin1Char('.')));
            }
        }
        QVERIFY(*fusione::NumeroServer(c.Ultimo(QStringLiteral("COMM31"))->Campo(4)) > 500000);  // the day goes on
    }

    // Away to another underlying and back: the one clock goes on, and the history
    // and last bars then hold every bar the Dax was sent, so a new loading replaces
    // nothing a client merged.
    void cambio_di_mercato_avanti_e_indietro()
    {
        CartellaTemporanea propria;
        const QDateTime fineDax = Ultimo.addSecs(40 * 60);  // a later end moves the clock on
        QVERIFY(DatabaseConDecimali(propria.percorso(), 4, Ultimo, 131.47, 2));
        QVERIFY(DatabaseConDecimali(propria.percorso(), 2, fineDax, 15480, 1));
        QVERIFY(DatabaseConDecimali(propria.percorso(), 1, Ultimo, 22150, 0));  // nobody follows it
        ServerQuotazioni server(Config(propria.percorso()));
        QVERIFY(server.Avvia());
        Client c(server.Porta());
        c.Invia(QStringLiteral("COMM11"), {QStringLiteral("anna"), QStringLiteral("pw"), QStringLiteral("2.52")});
        for (const char *u : {"4", "2", "4", "2"}) {
            const int prima = c.Conta(QStringLiteral("COMM33"));
            c.Invia(QStringLiteral("COMM30"), {QString::fromLatin1(u)});
            QTRY_VERIFY(c.Conta(QStringLiteral("COMM33")) >= prima + 3);
            c.Invia(QStringLiteral("COMM32"));
            QTRY_COMPARE(server.Client_In_Tempo_Reale(), 0);
        }
        QDateTime ora;
        QMap<QDateTime, double> barreDax;  // the Dax's by its prices, far above the Bund's
        for (const auto &m : c.ricevuti) {
            const QDateTime t = QDateTime::fromString(m.Campo(1).left(16), QStringLiteral("dd/MM/yyyy hh:mm"));
            if (m.Codice == QLatin1String("COMM31")) {
                QVERIFY2(t >= ora, qPrintable(m.Campo(1)));
                ora = t;
            } else if (m.Codice == QLatin1String("COMM33") && *fusione::NumeroServer(m.Campo(2)) > 1000) {
                barreDax[t] = *fusione::NumeroServer(m.Campo(2));
            }
        }
        QVERIFY(barreDax.size() >= 6 && barreDax.firstKey() > fineDax);
        c.Invia(QStringLiteral("COMM36"), {QStringLiteral("2")});
        QTRY_COMPARE(c.Conta(QStringLiteral("COMM37")), 1);
        const auto *ultime = c.Ultimo(QStringLiteral("COMM37"));
        QCOMPARE(ultime->Campo(1) + QLatin1Char(' ') + ultime->Campo(2),
                 barreDax.lastKey().toString(QStringLiteral("dd/MM/yy hh:mm")));
        QCOMPARE(*fusione::NumeroServer(ultime->Campo(3)), barreDax.last());

        // What a download reads: each table whole and newest first, every bar sent
        // over the history generated before them.
        QMap<QDateTime, double> storico;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cambio"));
            db.setDatabaseName(propria.percorso() + QStringLiteral("/WaveloreDax.db"));
            QVERIFY(db.open());
            for (int k = 1; k <= 4; ++k) {
                std::vector<scarico::Riga> righe;
                QString errore;
                QVERIFY(scarico::LeggiTabella(db, scarico::Tabelle[k], righe, &errore));
                QCOMPARE(int(righe.size()), prova::BarreProva[size_t(k - 1)]);
                QDateTime prima;
                for (const auto &r : righe) {
                    const QDateTime t(*scarico::DataRiga(r.Data),
                                      QTime(0, 0).addSecs(60 * scarico::OraRiga(r.Ora).value_or(0)));
                    QVERIFY2(!prima.isValid() || t < prima,
                             qPrintable(QString::fromLatin1(scarico::Tabelle[k]) + r.Data + r.Ora));
                    prima = t;
                    if (k == 1)
                        storico[t] = *scarico::NumeroRiga(r.Chiusura);
                }
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("cambio"));
        QCOMPARE(storico.value(fineDax), 15480.1);
        // A market nobody followed traded nothing: its history ends where it did.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fermo"));
            db.setDatabaseName(propria.percorso() + QStringLiteral("/WaveloreFtseMib.db"));
            QVERIFY(db.open());
            std::vector<scarico::Riga> righe;
            QString errore;
            QVERIFY(scarico::LeggiTabella(db, scarico::Tabelle[1], righe, &errore, 1));
            QCOMPARE(*scarico::DataRiga(righe.at(0).Data), Ultimo.date());
            QCOMPARE(*scarico::OraRiga(righe.at(0).Ora), Ultimo.time().hour() * 60 + Ultimo.time().minute());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fermo"));
        for (auto it = barreDax.cbegin(); it != barreDax.cend(); ++it)
            QCOMPARE(storico.value(it.key(), -1), it.value());
    }

    void come_processo()
    {
        const QString cartellaTool = qEnvironmentVariable("WAVELORE_TOOLS_DIR");
        const QString programma = cartellaTool + QStringLiteral("/quote-server");
        if (cartellaTool.isEmpty() || !QFileInfo::exists(programma))
            QSKIP("quote-server not built");
        QProcess p;
        p.start(programma, {QStringLiteral("--porta"), QStringLiteral("0"), QStringLiteral("--utente"),
                            QStringLiteral("anna:pw"), QStringLiteral("--database"),
                            cartella.percorso() + QStringLiteral("/{db}.db")});
        QVERIFY(p.waitForStarted(5000));
        QTRY_VERIFY(p.canReadLine());
        const QString riga = QString::fromUtf8(p.readLine()).trimmed();
        QVERIFY2(riga.startsWith(QLatin1String("PRONTO ")), qPrintable(riga));
        Client c(quint16(riga.section(QLatin1Char(' '), 1).toUInt()));
        c.Invia(QStringLiteral("COMM11"), {QStringLiteral("anna"), QStringLiteral("pw"), QStringLiteral("2.52")});
        QTRY_COMPARE(c.Conta(QStringLiteral("COMM12")), 1);
        p.write("chat ciao a tutti\navviso 1 Pausa\n");
        QTRY_COMPARE(c.Conta(QStringLiteral("COMM17")), 1);
        QCOMPARE(c.Ultimo(QStringLiteral("COMM25"))->Campo(1), QStringLiteral("ciao a tutti"));
        QCOMPARE(c.Ultimo(QStringLiteral("COMM17"))->Campi(), (QStringList{QStringLiteral("1"), QStringLiteral("Pausa")}));
        p.write("esci\n");
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(ServerQuotazioniTest)
#include "ServerQuotazioniTest.moc"
