#include "archive/TabSottostanti.h"
#include "market/FusioneStorico.h"
#include "market/Protocollo.h"
#include "market/ScaricoStorico.h"
#include "simulatore/GeneratoreStorico.h"
#include "simulatore/ServerQuotazioni.h"
#include "platform/Codec1252.h"
#include "platform/VbRuntime.h"

#include "CartellaTemporanea.h"
#include "ClientGrezzo.h"
#include "DatabaseProva.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace {

const QDateTime Ultimo(QDate(2025, 12, 5), QTime(17, 25), Qt::UTC);  // a wall-clock reading, as the server's stamps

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


const StatoArchivio &Tabella()
{
    static const StatoArchivio tab = [] {
        StatoArchivio a;
        archivio::Inizializza_Tab_Sottostanti(a);
        return a;
    }();
    return tab;
}

QString Percorso(const CartellaTemporanea &cartella, int sottostante)
{
    return cartella.percorso() + QLatin1Char('/') + scarico::NomeDatabase(sottostante) + QStringLiteral(".db");
}

// The four tables of an underlying's database copied into the series, as the client's download does.
bool Scarica(const CartellaTemporanea &cartella, int sottostante, StatoMercato &m)
{
    scarico::TabelleScaricate t;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("scarico"));
        db.setDatabaseName(Percorso(cartella, sottostante));
        if (db.open())
            for (int k = 1; k <= 4; ++k)
                t.Lette[size_t(k)] = scarico::LeggiTabella(db, scarico::Tabelle[k], t.Righe[size_t(k)], &t.Errore);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("scarico"));
    t.Presenti = true;
    return scarico::Carica_Storico_Da_Server(m, t);
}

QString Testo(const BarraStorico &b)
{
    return QStringLiteral("%1 %2 %3 %4").arg(b.data.toString(Qt::ISODate)).arg(b.minuti).arg(b.chiusura).arg(b.volume);
}

// The first bar in which the database and the series `m` differ; "" when none.
QString Diverso(const CartellaTemporanea &cartella, int sottostante, StatoMercato &m)
{
    StatoMercato server;
    if (!Scarica(cartella, sottostante, server))
        return QStringLiteral("database non letto");
    for (int k = 1; k <= 4; ++k)
        for (int r = 1; r <= fusione::Serie(m, k).capacita(); ++r)
            if (fusione::Serie(m, k).barra(r) != fusione::Serie(server, k).barra(r))
                return QStringLiteral("%1 riga %2: server %3, client %4")
                    .arg(QLatin1String(scarico::Tabelle[k]))
                    .arg(r)
                    .arg(Testo(fusione::Serie(server, k).barra(r)), Testo(fusione::Serie(m, k).barra(r)));
    return {};
}

QDate GiornoSeguente(const QDate &d)
{
    QDate g = d.addDays(1);
    while (g.dayOfWeek() > 5)
        g = g.addDays(1);
    return g;
}

// The first flaw of a history: a bar on a weekend, a hole within the trading hours, a bar that
// is not its 5-minute bars' sum and last price; "" when none.
QString Difetto(StatoMercato &m, const RigaSottostante &riga)
{
    const int apertura = riga.Inizio_Sessione.msecsSinceStartOfDay() / 60000;
    const int chiusura = riga.Fine_Sessione.msecsSinceStartOfDay() / 60000;
    const SerieStorico &s5 = m.Storico_5M;
    const auto chiave = [](const BarraStorico &b) { return b.data.toJulianDay() * 1440 + b.minuti; };
    const qint64 primo5 = chiave(s5.barra(s5.capacita()));
    for (int k = 1; k <= 4; ++k) {
        const int passo = k == 4 ? 0 : prova::PassiMinuti[size_t(k - 1)];
        const SerieStorico &s = fusione::Serie(m, k);
        for (int r = 1; r <= s.capacita(); ++r) {
            const BarraStorico &b = s.barra(r);
            const QString dove = QStringLiteral("%1 %2").arg(QLatin1String(scarico::Tabelle[k]), Testo(b));
            if (b.data.dayOfWeek() > 5)
                return dove + QStringLiteral(": fine settimana");
            if (r < s.capacita()) {
                const BarraStorico &prima = s.barra(r + 1);
                const bool seguente =
                    k == 4 ? b.data == GiornoSeguente(prima.data)
                    : b.data == prima.data
                        ? b.minuti - prima.minuti == passo
                        : b.data == GiornoSeguente(prima.data) && b.minuti == apertura + passo &&
                              prima.minuti == apertura + (chiusura - apertura) / passo * passo;
                if (!seguente)
                    return dove + QStringLiteral(": buco dopo ") + Testo(prima);
            }
            // The 5-minute bars of its span, when the series holds them all.
            const qint64 fine = k == 4 ? b.data.toJulianDay() * 1440 + chiusura : chiave(b);
            const qint64 inizio = k == 4 ? b.data.toJulianDay() * 1440 + apertura : fine - passo;
            if (k == 1 || inizio < primo5)
                continue;
            double volume = 0;
            double ultimo = 0;
            for (const BarraStorico &c : s5.barre()) {
                if (chiave(c) > inizio && chiave(c) <= fine) {
                    volume += c.volume;
                    ultimo = chiave(c) == fine ? c.chiusura : ultimo;
                }
            }
            if (chiave(s5.barra(1)) >= fine && (volume != b.volume || ultimo != b.chiusura))
                return dove + QStringLiteral(": le barre da 5 minuti fanno %1 %2").arg(ultimo).arg(volume);
        }
    }
    return {};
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

    // A change of market as the client makes it, on `c`: the download, the server's last bars
    // merged, `barre` bar updates each merged with the quote after it, real time stopped. `m` ends
    // as the client's series, its download having first read as it was seen when `comeVisto`;
    // `quotazioni` gains the quotes.
    void Visita(ServerQuotazioni &server, Client &c, const CartellaTemporanea &cartella, int sottostante, int barre,
                StatoMercato &m, std::vector<protocollo::Messaggio> &quotazioni, bool comeVisto)
    {
        const QString u = QString::number(sottostante);
        const size_t da = c.ricevuti.size();
        const auto arrivati = [&](const char *codice) {
            return std::count_if(c.ricevuti.begin() + qsizetype(da), c.ricevuti.end(),
                                 [&](const auto &x) { return x.Codice == QLatin1String(codice); });
        };
        c.Invia(QStringLiteral("COMM34"), {u});
        QTRY_COMPARE(arrivati("COMM35"), 1);
        StatoMercato prima = m;
        m = StatoMercato{};
        QVERIFY(Scarica(cartella, sottostante, m));
        c.Invia(QStringLiteral("COMM36"), {u});
        QTRY_COMPARE(arrivati("COMM37"), 1);
        const protocollo::Messaggio &ultime = *c.Ultimo(QStringLiteral("COMM37"));
        for (size_t k = 1; k <= 4; ++k)
            for (size_t b = 1; b <= 2; ++b)
                for (size_t f = 1; f <= 4; ++f)
                    m.Tab_Server[k][b][f] = ultime.Campo(int(8 * (k - 1) + 4 * (b - 1) + f));
        m.Aggiorna_Storico = true;
        fusione::Aggiorna_Ultime_Barre_Storico(m);
        // What was seen, unchanged behind the bars made since.
        for (int k = 1; comeVisto && k <= 4; ++k) {
            const auto &ora = fusione::Serie(m, k).barre();
            const auto &allora = fusione::Serie(prima, k).barre();
            const auto nuove = std::find(ora.begin(), ora.end(), allora.front()) - ora.begin();
            QVERIFY2(nuove < 300 && std::equal(ora.begin() + nuove, ora.end(), allora.begin()), scarico::Tabelle[k]);
        }
        c.Invia(QStringLiteral("COMM30"), {u});
        QTRY_VERIFY(arrivati("COMM33") >= barre);
        c.Invia(QStringLiteral("COMM32"));
        QTRY_COMPARE(server.Client_In_Tempo_Reale(), 0);
        // Behind everything sent before it.
        server.Invia_Chat(QStringLiteral("fine"));
        QTRY_COMPARE(arrivati("COMM25"), 1);
        const QTime chiusura = Tabella().Tab_Sottostanti[size_t(sottostante)].Fine_Sessione;
        std::vector<const protocollo::Messaggio *> inAttesa;
        for (size_t i = da; i < c.ricevuti.size(); ++i) {
            const protocollo::Messaggio &x = c.ricevuti[i];
            if (x.Codice == QLatin1String("COMM33")) {
                inAttesa.push_back(&x);
            } else if (x.Codice == QLatin1String("COMM31")) {
                quotazioni.push_back(x);
                // As the session merges it: by the quote that follows, or the bar's own later time.
                for (const protocollo::Messaggio *b : inAttesa) {
                    for (size_t k = 1; k <= 4; ++k)
                        m.Agg_Barra[k] = {b->Campo(int(3 * k - 2)), *fusione::NumeroServer(b->Campo(int(3 * k - 1))),
                                          *fusione::NumeroServer(b->Campo(int(3 * k)))};
                    const QDateTime riferimento =
                        std::max(*fusione::DataOraServer(x.Campo(1)), *fusione::DataOraServer(b->Campo(1)));
                    QVERIFY(fusione::Fondi_Barre_RT(m, riferimento, chiusura).Eseguita);
                }
                inAttesa.clear();
            }
        }
        QVERIFY(inAttesa.empty());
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
        QCOMPARE(t->Campo(1).size(), 19);
        QVERIFY(prova::Muro(t->Campo(1)).isValid());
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
        QTest::addColumn<QDateTime>("ultimo");
        const char *nomi[] = {"FtseMib", "Dax", "Eurostoxx", "Bund", "Mini S&P", "Mini Nasdaq", "Euro FX"};
        const double basi[] = {22150, 15480, 4210, 131.47, 4512.25, 15020.5, 0.8551};
        const int decimali[] = {0, 1, 0, 2, 2, 2, 4};
        for (int u = 1; u <= 7; ++u)
            QTest::newRow(nomi[u - 1]) << u << decimali[u - 1] << basi[u - 1] << Ultimo;
        // It closes at 20:30, while the other market trades on to 22:00.
        QTest::newRow("FtseMib alla chiusura") << 1 << 0 << basi[0] << QDateTime(Ultimo.date(), QTime(20, 20), Qt::UTC);
    }
    void prezzi_con_i_decimali_del_mercato()
    {
        QFETCH(int, sottostante);
        QFETCH(int, decimali);
        QFETCH(double, base);
        QFETCH(QDateTime, ultimo);
        CartellaTemporanea propria;
        QVERIFY(DatabaseConDecimali(propria.percorso(), sottostante, ultimo, base, decimali));
        // Meanwhile another trader follows another market: none of its prices reach this one.
        const int altro = sottostante == 4 ? 2 : 4;
        QVERIFY(DatabaseConDecimali(propria.percorso(), altro, ultimo, altro == 4 ? 131.47 : 15480, altro == 4 ? 2 : 1));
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
        const RigaSottostante &riga = Tabella().Tab_Sottostanti[size_t(sottostante)];
        for (const auto &m : c.ricevuti) {
            const bool barra = m.Codice == QLatin1String("COMM33");
            const bool tick = m.Codice == QLatin1String("COMM31");
            for (int campo = 2; (barra || tick) && campo <= (barra ? 11 : 2); campo += 3) {
                const QString prezzo = m.Campo(campo);
                QVERIFY2(ConDecimali(prezzo, decimali), qPrintable(m.Codice + QLatin1Char(' ') + prezzo));
                QVERIFY2(std::fabs(*fusione::NumeroServer(prezzo) / base - 1) < 0.05, qPrintable(prezzo));
                QVERIFY2(!barra || ConDecimali(m.Campo(campo + 1), 0), qPrintable(m.Campo(campo + 1)));
            }
            if (!tick)
                continue;
            // Only within its trading hours, whatever the other market does.
            const QDateTime t = *fusione::DataOraServer(m.Campo(1));
            QVERIFY2(t.date().dayOfWeek() <= 5 && t.time() > riga.Inizio_Sessione && t.time() <= riga.Fine_Sessione,
                     qPrintable(m.Campo(1)));
            if (t.date() == ultimo.date()) {  // the change is the last price's
                const double variazione = (*fusione::NumeroServer(m.Campo(2)) - chiusura) / chiusura * 100;
                QCOMPARE(m.Campo(3),
                         vb::Format(variazione, QStringLiteral("0.00"), QLatin1Char(','), QLatin1Char('.')));
            }
        }
        // The day goes on from its 5-minute bars stored since the open, whatever its daily bar says,
        // with at most 50 a minute since.
        double giorno = 0;
        for (int r = 1; r <= riga.Inizio_Sessione.secsTo(ultimo.time()) / 300; ++r)
            giorno += 10 + r % 13;
        const auto primo = std::find_if(c.ricevuti.begin(), c.ricevuti.end(),
                                        [](const auto &m) { return m.Codice == QLatin1String("COMM31"); });
        const double volume = *fusione::NumeroServer(primo->Campo(4));
        const qint64 minuti = QDateTime(ultimo.date(), ultimo.time(), Qt::UTC).secsTo(*fusione::DataOraServer(primo->Campo(1))) / 60;
        QVERIFY2(volume > giorno && volume <= giorno + 50 * minuti, qPrintable(primo->Campo(1) + QLatin1Char(' ') + primo->Campo(4)));
    }

    // Dax, Euro FX, Bund, Dax again, then a restart: every market trades on the one clock, on
    // screen or not, within its trading days and hours, and the server's four tables hold
    // what the client merged, bar for bar: stamped at their end, each summing its ticks.
    void cambio_di_mercato_avanti_e_indietro_data()
    {
        QTest::addColumn<QDateTime>("fine");   // where the generated histories end
        QTest::addColumn<QDateTime>("primo");  // the first quote comes in the 5 minutes after it
        QTest::addColumn<int>("passo");        // seconds from a tick to the next
        const auto t = [](int g, int h, int m) { return QDateTime(QDate(2026, 12, g), QTime(h, m), Qt::UTC); };
        // The close, the weekend and Monday's open, traded and caught up; ticks off the minute.
        QTest::newRow("venerdi sera") << t(11, 21, 30) << t(11, 21, 30) << 42;
        // Started on the weekend or on Monday before the open: Monday's session at once.
        QTest::newRow("venerdi chiuso") << t(11, 22, 0) << t(14, 8, 0) << 60;
        // The 15-minute, hourly and daily bars under way go on from the 5-minute bars stored.
        QTest::newRow("a meta giornata") << t(16, 11, 10) << t(16, 11, 10) << 60;
    }
    void cambio_di_mercato_avanti_e_indietro()
    {
        QFETCH(QDateTime, fine);
        QFETCH(QDateTime, primo);
        QFETCH(int, passo);
        CartellaTemporanea propria;
        const QList<int> mercati{2, 7, 4};
        for (int u : mercati) {
            generatore::Parametri p;
            p.sottostante = Tabella().Tab_Sottostanti[size_t(u)];
            p.seme = std::uint64_t(u);
            p.ultimoGiorno = fine.date();
            p.ultimiMinuti = fine.time().hour() * 60 + fine.time().minute();
            QVERIFY(generatore::ScriviDatabase(generatore::Genera(p), Percorso(propria, u)).ok);
        }
        std::map<int, StatoMercato> visto;  // each market as the client last merged it
        std::map<int, std::vector<protocollo::Messaggio>> flusso;
        QDateTime ultima;  // the newest bar before the restart
        for (const QList<int> &giro : {QList<int>{2, 7, 4, 2}, QList<int>{7, 2}}) {
            // The second round starts the server again: the clock goes on from the newest market,
            // the Dax; the Euro FX, behind it, catches up; each download reads as it was seen.
            const bool riavvio = !visto.empty();
            for (const auto &[u, m] : visto)
                ultima = std::max(ultima, QDateTime(m.Storico_5M.barra(1).data, QTime(0, 0), Qt::UTC)
                                              .addSecs(60 * m.Storico_5M.barra(1).minuti));
            const size_t prima = flusso[7].size();
            ServerQuotazioni::Configurazione cfg = Config(propria.percorso());
            cfg.Velocita = passo * 1000.0 / cfg.Intervallo_Tick_ms;
            ServerQuotazioni server(cfg);
            QVERIFY(server.Avvia());
            Client c(server.Porta());
            c.Invia(QStringLiteral("COMM11"), {QStringLiteral("anna"), QStringLiteral("pw"), QStringLiteral("2.52")});
            for (int u : giro) {
                Visita(server, c, propria, u, 4, visto[u], flusso[u], riavvio);
                QVERIFY(!QTest::currentTestFailed());
            }
            for (int u : mercati)
                QCOMPARE(Diverso(propria, u, visto[u]), QString());
            if (riavvio)
                QVERIFY(*fusione::DataOraServer(flusso[7][prima].Campo(1)) > ultima);
        }
        const QDateTime t0 = *fusione::DataOraServer(flusso[2].front().Campo(1));
        QVERIFY2(t0 > primo && t0 <= primo.addSecs(5 * 60), qPrintable(flusso[2].front().Campo(1)));
        for (int u : mercati) {
            StatoMercato m;
            QVERIFY(Scarica(propria, u, m));
            QCOMPARE(Difetto(m, Tabella().Tab_Sottostanti[size_t(u)]), QString());
            // Each quote: the change on the day before's close, the day's volume from its first tick on.
            const auto chiave = [](const BarraStorico &b) { return b.data.toJulianDay() * 1440 + b.minuti; };
            for (const protocollo::Messaggio &q : flusso[u]) {
                const QDateTime t = *fusione::DataOraServer(q.Campo(1));
                const auto ieri = std::find_if(m.Storico_1D.barre().begin(), m.Storico_1D.barre().end(),
                                               [&](const BarraStorico &b) { return b.data < t.date(); });
                QVERIFY(ieri != m.Storico_1D.barre().end());
                const double prezzo = *fusione::NumeroServer(q.Campo(2));
                QCOMPARE(q.Campo(3), vb::Format((prezzo - ieri->chiusura) / ieri->chiusura * 100, QStringLiteral("0.00"),
                                                QLatin1Char(','), QLatin1Char('.')));
                const qint64 ora = t.date().toJulianDay() * 1440 + t.time().hour() * 60 + t.time().minute();
                double prima = 0;  // the day's bars ended before this quote's
                for (const BarraStorico &b : m.Storico_5M.barre())
                    prima += b.data == t.date() && chiave(b) < ora ? b.volume : 0;
                const double volume = *fusione::NumeroServer(q.Campo(4));
                QVERIFY2(volume > prima && volume <= prima + 50 * (300 / passo + 1), qPrintable(q.Campo(1) + QLatin1Char(' ') + q.Campo(4)));
            }
        }
    }

    // A second server on the same databases goes on from the first's last quote: its first
    // quote is the next tick, the price one step on, the day's volume one tick's more; also
    // within the day's first bar, and after a stop by SIGTERM, as the demo stops it. Where
    // the tables have moved on since (a run killed after more bars), or what was kept does not
    // read, it starts at the newest bar. A market that did not trade keeps its file as it was.
    void ripresa_dall_ultima_quotazione_data()
    {
        QTest::addColumn<QDateTime>("fine");      // where the generated history ends
        QTest::addColumn<bool>("primaDelGiorno");  // the first run trades the day's first bar alone
        QTest::addColumn<bool>("processo");        // quote-server, stopped by SIGTERM
        QTest::addColumn<QString>("poi");          // "uccisa": a run killed after a bar; "illeggibile"
        const auto t = [](int g, int h, int m) { return QDateTime(QDate(2026, 12, g), QTime(h, m), Qt::UTC); };
        QTest::newRow("a meta giornata") << t(16, 11, 10) << false << false << "";
        QTest::newRow("nella prima barra del lunedi") << t(11, 22, 0) << true << false << "";
        QTest::newRow("come processo") << t(16, 11, 10) << false << true << "";
        QTest::newRow("tabelle andate oltre") << t(16, 11, 10) << false << false << "uccisa";
        QTest::newRow("ripresa illeggibile") << t(16, 11, 10) << false << false << "illeggibile";
    }
    void ripresa_dall_ultima_quotazione()
    {
        QFETCH(QDateTime, fine);
        QFETCH(bool, primaDelGiorno);
        QFETCH(bool, processo);
        QFETCH(QString, poi);
        const QString programma = qEnvironmentVariable("WAVELORE_TOOLS_DIR") + QStringLiteral("/quote-server");
        if (processo && !QFileInfo::exists(programma))
            QSKIP("quote-server not built");
        CartellaTemporanea propria;
        generatore::Parametri p;
        p.sottostante = Tabella().Tab_Sottostanti[2];
        p.ultimoGiorno = fine.date();
        p.ultimiMinuti = fine.time().hour() * 60 + fine.time().minute();
        QVERIFY(generatore::ScriviDatabase(generatore::Genera(p), Percorso(propria, 2)).ok);
        QVERIFY(prova::ScriviDatabase(Percorso(propria, 4), fine));
        const auto contenuto = [&](int u) {
            QFile f(Percorso(propria, u));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray fermo = contenuto(4);
        const int passo = 42;  // seconds from a tick to the next, off the 5-minute bars' ends
        ServerQuotazioni::Configurazione cfg = Config(propria.percorso());
        cfg.Intervallo_Tick_ms = 100;
        cfg.Velocita = passo * 1000.0 / cfg.Intervallo_Tick_ms;
        std::optional<ServerQuotazioni> server;
        QProcess tool;
        // The server on the databases; its port, 0 when it did not start.
        const auto avvia = [&]() -> quint16 {
            if (!processo) {
                server.emplace(cfg);
                return server->Avvia() ? server->Porta() : 0;
            }
            tool.start(programma, {QStringLiteral("--porta"), QStringLiteral("0"), QStringLiteral("--utente"),
                                   QStringLiteral("anna:pw"), QStringLiteral("--database"), cfg.Percorso_Database,
                                   QStringLiteral("--intervallo"), QString::number(cfg.Intervallo_Tick_ms),
                                   QStringLiteral("--velocita"), QString::number(cfg.Velocita)});
            if (!tool.waitForStarted(5000) || !QTest::qWaitFor([&] { return tool.canReadLine(); }, 10000))
                return 0;
            return quint16(QString::fromUtf8(tool.readLine()).trimmed().section(QLatin1Char(' '), 1).toUInt());
        };
        const auto comando = [&](const char *riga, const std::function<void()> &inProcesso) {
            if (processo)
                tool.write(riga);
            else
                inProcesso();
        };
        const auto inTempoReale = [](Client &c) {
            c.Invia(QStringLiteral("COMM11"), {QStringLiteral("anna"), QStringLiteral("pw"), QStringLiteral("2.52")});
            c.Invia(QStringLiteral("COMM34"), {QStringLiteral("2")});
            c.Invia(QStringLiteral("COMM30"), {QStringLiteral("2")});
        };
        // A quote's time, price and day's volume.
        const auto quotazione = [](const protocollo::Messaggio &m) {
            return std::tuple(*fusione::DataOraServer(m.Campo(1)), *fusione::NumeroServer(m.Campo(2)),
                              *fusione::NumeroServer(m.Campo(4)));
        };
        std::optional<Client> primo(std::in_place, avvia());
        inTempoReale(*primo);
        // Stopped within a 5-minute bar, whose ticks are in no bar stored yet.
        int visti = 0;
        for (int fermate = 1;; ++fermate) {
            QTRY_VERIFY(primo->Conta(QStringLiteral("COMM31")) > visti);
            // Then behind every quote already sent.
            comando("sospendi\nchat fine\n", [&] {
                server->Sospendi_Tick(true);
                server->Invia_Chat(QStringLiteral("fine"));
            });
            QTRY_COMPARE(primo->Conta(QStringLiteral("COMM25")), fermate);
            visti = primo->Conta(QStringLiteral("COMM31"));
            const QTime ora = std::get<0>(quotazione(*primo->Ultimo(QStringLiteral("COMM31")))).time();
            if (ora.minute() % 5 != 0 || ora.second() != 0)
                break;
            comando("riprendi\n", [&] { server->Sospendi_Tick(false); });
        }
        auto [t1, prezzo1, volume1] = quotazione(*primo->Ultimo(QStringLiteral("COMM31")));
        if (primaDelGiorno)
            QVERIFY2(t1.date().dayOfWeek() == 1 && t1.time() < QTime(8, 5), qPrintable(t1.toString()));
        primo.reset();
        if (processo) {
            tool.terminate();
            QVERIFY(tool.waitForFinished(10000));
        } else {
            server->Concludi();
            server.reset();
        }
        QCOMPARE(contenuto(4), fermo);
        if (poi == QLatin1String("uccisa")) {
            Client c(avvia());
            inTempoReale(c);
            QTRY_VERIFY(c.Conta(QStringLiteral("COMM33")) >= 1);
            server.reset();
        } else if (poi == QLatin1String("illeggibile")) {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ritocco"));
                db.setDatabaseName(Percorso(propria, 2));
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec(QStringLiteral("UPDATE RIPRESA SET VALORE = 'x' WHERE CAMPO = 'PREZZO'")));
                QCOMPARE(q.numRowsAffected(), 1);
            }
            QSqlDatabase::removeDatabase(QStringLiteral("ritocco"));
        }
        if (!poi.isEmpty()) {  // from the newest bar stored
            const scarico::Riga r = MercatoSimulato::Righe(Percorso(propria, 2), "TF5M", 1).at(0);
            t1 = QDateTime(*scarico::DataRiga(r.Data), QTime(0, 0), Qt::UTC).addSecs(60 * *scarico::OraRiga(r.Ora));
        }
        Client secondo(avvia());
        inTempoReale(secondo);
        QTRY_VERIFY(secondo.Conta(QStringLiteral("COMM31")) >= 1);
        const auto primaDopo = std::find_if(secondo.ricevuti.begin(), secondo.ricevuti.end(),
                                            [](const auto &m) { return m.Codice == QLatin1String("COMM31"); });
        const auto [t2, prezzo2, volume2] = quotazione(*primaDopo);
        QCOMPARE(t2, t1.addSecs(passo));
        if (poi.isEmpty()) {
            QVERIFY2(std::fabs(prezzo2 - prezzo1) <= prezzo1 * 0.0005 + 0.1, qPrintable(primaDopo->Campo(2)));
            QVERIFY2(volume2 - volume1 >= 1 && volume2 - volume1 <= 50, qPrintable(primaDopo->Campo(4)));
        }
        comando("esci\n", [] {});
        QVERIFY(!processo || tool.waitForFinished(10000));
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
