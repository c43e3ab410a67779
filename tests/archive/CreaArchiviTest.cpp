/*
 * Tests how Crea_Archivi creates, checks and repairs the three archive files. Each test builds
 * them in a temporary folder, damages them or holds them locked, starts again and checks the
 * result: the rows and files on disk, the EsitoArchivi it returns (its repairs, errors, files in
 * use and paragraphs) and the notice shown to the trader. Repairs are watched through the
 * test-point hooks: PassiOsservati records how many syncs had been done at each repair step. main
 * runs a child that a variable stops inside a repair, so the next start can be checked. Notices
 * come back at each start until Avvisi_Mostrati marks them shown.
 */
#include "ArchivioProva.h"
#include "CartellaTemporanea.h"
#include "DanniArchivio.h"
#include "OrologioProva.h"
#include "ProcessoFiglio.h"
#include "PuntiProvaAmbiente.h"
#include "SincronieLente.h"
#include "archive/Archivio.h"
#include "archive/CreaArchivi.h"
#include "platform/PuntiProva.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <future>
#include <optional>
#include <thread>

using namespace archivio;

namespace {

// Returns the first column of the first row as an int, or −1 when the query fails or returns no
// row, so a missing table is not read as a count of 0.
int conta(FileArchivio f, const QString &sql)
{
    Connessione c(f);
    QSqlQuery q(c.Database());
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

QString valore(FileArchivio f, const QString &tabella, const QString &colonna, int id)
{
    // For a missing cell the helper gives "<manca>", which schemaCompleto checks against.
    return ValoreArchivio(f, tabella, colonna, id);
}

QStringList accantonati(const CartellaTemporanea &dir)
{
    // The files set aside as damaged: their names carry a ".danneggiato-" suffix.
    return QDir(dir.sistema()).entryList({QStringLiteral("*.danneggiato-*")}, QDir::Files);
}

QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    // An unreadable file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    // True only if the file opened and every byte was written; empty data leaves an empty file.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

// A start whose notices the trader has seen.
EsitoArchivi avvioMostrato()
{
    // Marks the start's notices as shown at once, so the next start only reports what is new.
    EsitoArchivi e = Crea_Archivi();
    Avvisi_Mostrati(e);
    return e;
}

// What a test does at each step of a repair, and how many syncs had been made by then.
class PassiOsservati : public PuntiProva {
public:
    // Installs itself as the process's test-point handler while it lives and removes itself on
    // destruction, so only one can be in force at a time and it covers just the test's scope.
    explicit PassiOsservati(std::function<void(PassoRiparazione)> azione = {}) : m_azione(std::move(azione))
    {
        punti_prova::Imposta(this);
    }
    ~PassiOsservati() override { punti_prova::Imposta(nullptr); }
    void Passo_Riparazione(PassoRiparazione passo) override
    {
        // The number of syncs done when the step was reached; a step reached twice keeps the later
        // count.
        sincronie[passo] = sincronie::Percorsi().size();
        if (m_azione)
            m_azione(passo);
    }
    // The other hooks return neutral answers, so writes, locks and file names go on as in a normal
    // start.
    int Passo_Scrittura(PassoScrittura) override { return 0; }
    void Prima_Del_Blocco() override {}
    bool Senza_Caratteri() override { return false; }
    int Rifiuto_File_Anonimo() override { return 0; }

    std::map<PassoRiparazione, size_t> sincronie;

private:
    std::function<void(PassoRiparazione)> m_azione;
};

// The paths synced among syncs [da, a).
QStringList sincronizzati(size_t da, size_t a)
{
    // The upper bound is cut to the syncs actually recorded, so an index past the end gives a
    // shorter list.
    const std::vector<std::string> fatti = sincronie::Percorsi();
    QStringList r;
    for (size_t i = da; i < std::min(a, fatti.size()); ++i)
        r << QString::fromStdString(fatti[i]);
    return r;
}

// The first three values stand for quarters: taglia's default case uses the value itself, so the
// order must stay. The last two are not cuts, and the file keeps its full length for them.
enum Taglio { Al25, Al50, Al75, UnByteInMeno, DentroUnaPagina, ByteInPiu, FogliaDopoUnaRiga, PuntatoreCambiato };

// Where a test cuts an intact file of `pagine` pages.
qint64 taglia(int taglio, qint64 pagina, qint64 pagine)
{
    // With 4096-byte pages and 10 pages: one byte short gives 40959, inside a page gives 4096·5 +
    // 1365 = 21845, bytes appended gives 40987, and Al50 gives 40960·2/4 = 20480.
    const qint64 intero = pagina * pagine;
    switch (taglio) {
    case UnByteInMeno: return intero - 1;
    case DentroUnaPagina: return pagina * (pagine / 2) + pagina / 3;
    case ByteInPiu: return intero + 27;
    default: return intero * (taglio + 1) / 4;
    }
}

}  // namespace

class CreaArchiviTest : public QObject {
    Q_OBJECT
private slots:
    void schemaCompleto_data()
    {
        // The file number is turned into FileArchivio by value (1 to 3).
        QTest::addColumn<int>("file");
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<int>("righe");
        QTest::addColumn<QString>("ultimaColonna");
        QTest::newRow("TABAVV") << 3 << "TABAVV" << 1 << "C9";
        QTest::newRow("Sistema3 TAB0") << 3 << "TAB0" << 7 << "C15";
        QTest::newRow("Sistema3 TAB12") << 3 << "TAB12" << 7 << "C15";
        QTest::newRow("TABGRAF") << 3 << "TABGRAF" << 7 << "C12";
        QTest::newRow("Sistema2 TAB0") << 2 << "TAB0" << 7 << "C23";
        QTest::newRow("Sistema2 TAB12") << 2 << "TAB12" << 7 << "C23";
        QTest::newRow("lines S1") << 1 << "Dati_Linee_S1" << 195 << "C7";
        QTest::newRow("texts S4") << 1 << "Dati_Testo_S4" << 195 << "C5";
        QTest::newRow("distances S7") << 1 << "Dati_Dista_S7" << 195 << "C11";
    }
    void schemaCompleto()
    {
        QFETCH(int, file);
        QFETCH(QString, tabella);
        QFETCH(int, righe);
        QFETCH(QString, ultimaColonna);
        CartellaTemporanea dir;
        const EsitoArchivi e = Crea_Archivi();
        QVERIFY2(e.ok, qPrintable(e.Errori.join(QLatin1Char('\n'))));
        QVERIFY(e.Riparazioni.isEmpty());  // a first start reports nothing
        const auto f = FileArchivio(file);
        // The IDs must run from 1 to the row count with the last one present, which together with
        // the count rules out gaps.
        QCOMPARE(conta(f, QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabella)), righe);
        QCOMPARE(conta(f, QStringLiteral("SELECT MIN(ID) FROM %1").arg(tabella)), 1);
        QCOMPARE(conta(f, QStringLiteral("SELECT MAX(ID) FROM %1").arg(tabella)), righe);
        QVERIFY(valore(f, tabella, ultimaColonna, righe) != QStringLiteral("<manca>"));
    }

    void tabelleDiOgniFile()
    {
        CartellaTemporanea dir;
        QVERIFY(Crea_Archivi().ok);
        Connessione s1(FileArchivio::Sistema1), s2(FileArchivio::Sistema2), s3(FileArchivio::Sistema3);
        // Checks the table count of each file, so a table left over or missing after creation
        // shows here.
        QCOMPARE(s1.Database().tables().size(), 21);
        QCOMPARE(s2.Database().tables().size(), 13);
        QCOMPARE(s3.Database().tables().size(), 15);
        // A file another program holds locked keeps the window waiting half a second at most.
        for (Connessione *c : {&s1, &s2, &s3}) {
            QSqlQuery q(c->Database());
            QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next());
            QCOMPARE(q.value(0).toInt(), Attesa_File_Bloccato_ms);
        }
    }

    void valoriIniziali_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("atteso");
        // The values a first start writes; the cycle date and time cells are left empty for the
        // loader to fill.
        QTest::newRow("underlying") << 3 << "TABAVV" << 1 << "C1" << "2";
        QTest::newRow("user id") << 3 << "TABAVV" << 1 << "C5" << "@";
        QTest::newRow("password") << 3 << "TABAVV" << 1 << "C6" << "@";
        QTest::newRow("remember") << 3 << "TABAVV" << 1 << "C7" << "0";
        QTest::newRow("scheme") << 3 << "TABAVV" << 1 << "C8" << "0";
        QTest::newRow("rt") << 3 << "TABAVV" << 1 << "C9" << "0";
        QTest::newRow("sub-cycles") << 3 << "TAB4" << 3 << "C1" << "2";
        QTest::newRow("duration") << 3 << "TAB4" << 3 << "C2" << "100";
        QTest::newRow("zoom") << 3 << "TAB0" << 7 << "C6" << "5";
        QTest::newRow("Y position") << 3 << "TAB12" << 1 << "C8" << "50";
        QTest::newRow("trend") << 3 << "TAB1" << 4 << "C3" << "0";
        QTest::newRow("Tempi") << 3 << "TAB2" << 5 << "C4" << "2";
        QTest::newRow("compression") << 3 << "TAB5" << 6 << "C5" << "0";
        QTest::newRow("proportion") << 3 << "TAB6" << 7 << "C7" << "1";
        QTest::newRow("pointer mode") << 3 << "TAB7" << 1 << "C9" << "1";
        QTest::newRow("grid 1") << 3 << "TAB8" << 2 << "C10" << "1";
        QTest::newRow("grid 2") << 3 << "TAB9" << 3 << "C11" << "0";
        QTest::newRow("cycle date left to the loader") << 3 << "TAB3" << 2 << "C12" << "";
        QTest::newRow("cycle time left to the loader") << 3 << "TAB10" << 4 << "C13" << "";
        QTest::newRow("history-line mode") << 3 << "TAB11" << 5 << "C14" << "0";
        QTest::newRow("moving coordinates") << 3 << "TAB12" << 6 << "C15" << "0";
        QTest::newRow("slot 3 in use") << 3 << "TABGRAF" << 5 << "C4" << "1";
        QTest::newRow("slot 0 degree") << 3 << "TABGRAF" << 5 << "C5" << "5";
        QTest::newRow("slot 3 degree") << 3 << "TABGRAF" << 5 << "C8" << "8";
        QTest::newRow("slot 2 place") << 3 << "TABGRAF" << 5 << "C11" << "2";
        QTest::newRow("indicator switch") << 2 << "TAB6" << 2 << "C23" << "0";
        QTest::newRow("user period") << 2 << "TAB6" << 2 << "C7" << "0";
        QTest::newRow("free line") << 1 << "Dati_Linee_S2" << 40 << "C7" << "0";
        QTest::newRow("free text mark") << 1 << "Dati_Testo_S2" << 195 << "C4" << "@";
        QTest::newRow("free text colour") << 1 << "Dati_Testo_S2" << 195 << "C5" << "0";
        QTest::newRow("free distance label") << 1 << "Dati_Dista_S7" << 1 << "C11" << "@";
        QTest::newRow("free distance price") << 1 << "Dati_Dista_S7" << 1 << "C10" << "0";
    }
    void valoriIniziali()
    {
        QFETCH(int, file);
        QFETCH(QString, tabella);
        QFETCH(int, id);
        QFETCH(QString, colonna);
        QFETCH(QString, atteso);
        CartellaTemporanea dir;
        QVERIFY(Crea_Archivi().ok);
        QCOMPARE(valore(FileArchivio(file), tabella, colonna, id), atteso);
    }

    void archivioCompletoRestaComE()
    {
        CartellaTemporanea dir;
        QVERIFY(Crea_Archivi().ok);
        {
            Connessione c(FileArchivio::Sistema3);
            QVERIFY(c.Aggiorna(QStringLiteral("TAB3"), QStringLiteral("C2"), 4, QStringLiteral("62.5")));
            QVERIFY(c.Aggiorna(QStringLiteral("TABAVV"), QStringLiteral("C5"), 1, QStringLiteral("o'brien")));
        }
        // A second start over an intact archive reports no repair and keeps the values written,
        // one of them holding an apostrophe.
        const EsitoArchivi e = Crea_Archivi();
        QVERIFY(e.ok);
        QVERIFY2(e.Riparazioni.isEmpty(), qPrintable(e.Riparazioni.join(QLatin1Char('\n'))));
        QCOMPARE(valore(FileArchivio::Sistema3, QStringLiteral("TAB3"), QStringLiteral("C2"), 4), QStringLiteral("62.5"));
        QCOMPARE(valore(FileArchivio::Sistema3, QStringLiteral("TABAVV"), QStringLiteral("C5"), 1),
                 QStringLiteral("o'brien"));
    }

    void passwordSempreCancellata()
    {
        CartellaTemporanea dir;
        QVERIFY(Crea_Archivi().ok);
        {
            Connessione c(FileArchivio::Sistema3);
            QVERIFY(c.Aggiorna(QStringLiteral("TABAVV"), QStringLiteral("C6"), 1, QStringLiteral("segreta")));
        }
        // The password column is reset to its initial value at every start, whatever it held.
        QVERIFY(Crea_Archivi().ok);
        QCOMPARE(valore(FileArchivio::Sistema3, QStringLiteral("TABAVV"), QStringLiteral("C6"), 1), QStringLiteral("@"));
    }

    void fileMancanteRicreatoESegnalato()
    {
        CartellaTemporanea dir;
        QVERIFY(Crea_Archivi().ok);
        QVERIFY(QFile::remove(PercorsoArchivio(FileArchivio::Sistema2)));
        // Only the removed file is reported, once, and it is rebuilt with its seven rows per
        // table.
        const EsitoArchivi e = Crea_Archivi();
        QVERIFY(e.ok);
        QCOMPARE(e.Riparazioni.size(), 1);
        QVERIFY(e.Riparazioni.first().contains(QStringLiteral("Sistema2.dat")));
        QCOMPARE(conta(FileArchivio::Sistema2, QStringLiteral("SELECT COUNT(*) FROM TAB12")), 7);
    }

    void fileDanneggiatoMessoDaParte_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        // Text, noise, a header cut after its magic string, and an empty file: each must count as
        // damaged.
        QTest::newRow("text") << QByteArray("questo non è un archivio\n");
        QTest::newRow("binary noise") << QByteArray(4096, '\xA5');
        QByteArray troncato("SQLite format 3");
        troncato.append('\0');
        troncato.append(QByteArray(200, '\x01'));
        QTest::newRow("truncated header") << troncato;
        // SQLite would open it as a new, empty database: the settings would silently reset.
        QTest::newRow("empty file") << QByteArray();
    }
    void fileDanneggiatoMessoDaParte()
    {
        QFETCH(QByteArray, contenuto);
        CartellaTemporanea dir;
        QVERIFY(Crea_Archivi().ok);
        {
            QFile f(PercorsoArchivio(FileArchivio::Sistema3));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(contenuto);
        }
        // The damaged file is set aside byte for byte and a fresh file with the defaults takes its
        // place.
        const EsitoArchivi e = Crea_Archivi();
        QVERIFY2(e.ok, qPrintable(e.Errori.join(QLatin1Char('\n'))));
        QCOMPARE(e.Riparazioni.size(), 1);
        QVERIFY(e.Riparazioni.first().startsWith(QStringLiteral("Sistema3.dat era danneggiato")));
        const QStringList messi = accantonati(dir);
        QCOMPARE(messi.size(), 1);
        // Set aside under the time of "now" (minutes after it, at most).
        const QString marca = prova::Adesso_Prova().toString(QStringLiteral("yyyyMMdd-HH"));
        QVERIFY2(messi.first().startsWith(QStringLiteral("Sistema3.dat.danneggiato-") + marca), qPrintable(messi.first()));
        QFile vecchio(dir.sistema() + QLatin1Char('/') + messi.first());
        QVERIFY(vecchio.open(QIODevice::ReadOnly));
        QCOMPARE(vecchio.readAll(), contenuto);  // nothing of the damaged file is lost
        QCOMPARE(valore(FileArchivio::Sistema3, QStringLiteral("TABAVV"), QStringLiteral("C1"), 1), QStringLiteral("2"));
        QCOMPARE(conta(FileArchivio::Sistema3, QStringLiteral("SELECT COUNT(*) FROM TABGRAF")), 7);
    }

    // One zeroed page: the rows on every other page come back, the lost ones take their defaults.
    void paginaAzzerataRecuperata_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<QString>("colpita");
        QTest::addColumn<bool>("fogliaDestra");
        QTest::addColumn<QString>("sana");  // a table on a whole page
        QTest::addColumn<QString>("colonnaSana");
        QTest::addColumn<int>("idSano");
        QTest::addColumn<QString>("colonnaPersa");
        QTest::addColumn<int>("idPerso");
        QTest::addColumn<QString>("iniziale");
        QTest::addColumn<int>("righe");
        QTest::addColumn<QString>("perso");  // what the notice says went back to its defaults
        // Each row names the table hit and whether its last leaf is zeroed, an intact table with a
        // cell to keep, the cell expected back at its default, the row count, and the trader's
        // words for what went back to its defaults.
        QTest::newRow("Sistema1, last leaf of a table") << 1 << "Dati_Dista_S2" << true << "Dati_Testo_S7" << "C4" << 1
                                                        << "C11" << 195 << "@" << 195 << "le distanze del Dax, grad";
        QTest::newRow("Sistema2, a whole table") << 2 << "TAB4" << false << "TAB6" << "C7" << 2 << "C7" << 6 << "0" << 7
                                                 << "gli indicatori di ogni mercato, grado Kalvo +4.";
        QTest::newRow("Sistema3, a whole table") << 3 << "TAB5" << false << "TAB3" << "C2" << 4 << "C2" << 6 << "100"
                                                 << 7 << "i cicli di ogni mercato, grado Kalvo +3.";
    }
    void paginaAzzerataRecuperata()
    {
        QFETCH(int, file);
        QFETCH(QString, colpita);
        QFETCH(bool, fogliaDestra);
        QFETCH(QString, sana);
        QFETCH(QString, colonnaSana);
        QFETCH(int, idSano);
        QFETCH(QString, colonnaPersa);
        QFETCH(int, idPerso);
        QFETCH(QString, iniziale);
        QFETCH(int, righe);
        QFETCH(QString, perso);
        const auto f = FileArchivio(file);
        CartellaTemporanea dir;
        QVERIFY(Crea_Archivi().ok);
        {
            Connessione c(f);
            // The intact table's cell must come back as written, and the hit table's cell must
            // come back at its default.
            QVERIFY(c.Aggiorna(sana, colonnaSana, idSano, QStringLiteral("tenuto")));
            QVERIFY(c.Aggiorna(colpita, colonnaPersa, idPerso, QStringLiteral("perso")));
            // Only on a leaf of its own does a row of the damaged table come back.
            if (fogliaDestra)
                QVERIFY(c.Aggiorna(colpita, colonnaPersa, 1, QStringLiteral("tenuto")));
        }
        QVERIFY(AzzeraPagina(f, colpita, fogliaDestra));

        // The repair notice must start with the file's name, list what went back to its defaults,
        // and end saying the rest was recovered.
        const EsitoArchivi e = Crea_Archivi();
        QVERIFY2(e.ok, qPrintable(e.Errori.join(QLatin1Char('\n'))));
        QCOMPARE(e.Riparazioni.size(), 1);
        const QString nome = QStringLiteral("Sistema%1.dat").arg(file);
        QVERIFY2(e.Riparazioni[0].startsWith(nome + QStringLiteral(" era danneggiato")), qPrintable(e.Riparazioni[0]));
        // What was lost in the trader's words, never a table's name.
        QVERIFY2(e.Riparazioni[0].contains(QStringLiteral("Tornano ai valori iniziali: ") + perso),
                 qPrintable(e.Riparazioni[0]));
        QVERIFY2(e.Riparazioni[0].endsWith(QStringLiteral(". Tutto il resto è stato recuperato.")),
                 qPrintable(e.Riparazioni[0]));
        QVERIFY2(!e.Riparazioni[0].contains(QLatin1String("TAB")) && !e.Riparazioni[0].contains(QLatin1String("Dati_")),
                 qPrintable(e.Riparazioni[0]));
        QCOMPARE(accantonati(dir).size(), 1);
        QCOMPARE(valore(f, sana, colonnaSana, idSano), QStringLiteral("tenuto"));
        QCOMPARE(valore(f, colpita, colonnaPersa, idPerso), iniziale);
        if (fogliaDestra)
            QCOMPARE(valore(f, colpita, colonnaPersa, 1), QStringLiteral("tenuto"));
        // Both tables are back at full size: lost rows are filled with their defaults, not left
        // out.
        QCOMPARE(conta(f, QStringLiteral("SELECT COUNT(*) FROM %1").arg(colpita)), righe);
        QCOMPARE(conta(f, QStringLiteral("SELECT COUNT(*) FROM %1").arg(sana)), righe);
        // Once told, the next start finds nothing to mend.
        Avvisi_Mostrati(e);
        const EsitoArchivi dopo = Crea_Archivi();
        QVERIFY2(dopo.Riparazioni.isEmpty(), qPrintable(dopo.Riparazioni.join(QLatin1Char('\n'))));
    }

    // A file cut short, grown, or with a page lost after a row gives back every row it still
    // holds, each as it was, the rows of the page a cut goes through included; the others
    // start afresh, none half-way.
    void righeRecuperateComeErano_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<int>("taglio");
        const char *nomi[] = {"cut to 25%",     "cut to 50%",              "cut to 75%",           "one byte short",
                              "cut inside a page", "bytes appended", "zeroed leaf after a row", "a cell pointer flipped"};
        // Eight damage kinds for each file, with the last two only for Sistema1: 8 + 6 + 6 = 20
        // rows.
        for (int n = 1; n <= 3; ++n)
            for (int t = Al25; t <= PuntatoreCambiato; ++t)
                if (t < FogliaDopoUnaRiga || n == 1)  // only Sistema1's tables span several leaves
                    QTest::addRow("Sistema%d.dat %s", n, nomi[t]) << n << t;
    }
    void righeRecuperateComeErano()
    {
        QFETCH(int, file);
        QFETCH(int, taglio);
        const auto f = FileArchivio(file);
        CartellaTemporanea dir;
        QVERIFY(Crea_Archivi().ok);
        // The password column is cleared at every start: its row cannot come back as it was.
        const SceltaRighe scelta = [](const QString &tabella, int) { return tabella != QLatin1String("TABAVV"); };
        // Every row chosen is filled with its own values, so each recovered row can be matched to
        // its original.
        QVERIFY(RiempiArchivio(f, scelta));
        const RigheArchivio originali = RigheDi(f, scelta);
        const auto [pagina, pagine] = PagineArchivio(f);
        // The file's size is an exact multiple of its page size, which the cuts below count from.
        QCOMPARE(QFileInfo(PercorsoArchivio(f)).size(), pagina * pagine);
        const qint64 resta = taglio >= FogliaDopoUnaRiga ? pagina * pagine : taglia(taglio, pagina, pagine);
        qint64 azzerata = 0;
        if (taglio == FogliaDopoUnaRiga)
            QVERIFY((azzerata = PaginaTabella(f, QStringLiteral("Dati_Linee_S3"), 1)) > 0);
        // The rows expected back are those on pages not lost, a page being lost when its number is
        // past resta / pagina or it is the zeroed one; resta is passed as the bytes still there.
        QStringList attese = RigheRaggiungibili(
            f, [&](qint64 p) { return p > resta / pagina || p == azzerata; }, scelta, resta);
        if (azzerata) {
            QVERIFY(AzzeraNumeroPagina(f, azzerata));
        } else if (taglio == PuntatoreCambiato) {
            // A cell's place on its leaf points astray: reads by range go wrong there.
            QVERIFY(CambiaBit(f, PaginaTabella(f, QStringLiteral("Dati_Dista_S2"), 0), 22, 2));
            attese = RigheLetteUnaAUna(f, originali, scelta);
        } else {
            QFile dati(PercorsoArchivio(f));
            QVERIFY(dati.resize(resta));
        }

        const EsitoArchivi e = Crea_Archivi();
        QVERIFY2(e.ok, qPrintable(e.Errori.join(QLatin1Char('\n'))));
        QVERIFY2(e.Riparazioni.value(0).startsWith(NomeArchivio(f) + QStringLiteral(" era danneggiato")),
                 qPrintable(e.Riparazioni.join(QLatin1Char('\n'))));
        QVERIFY(!attese.isEmpty());
        // Appending bytes loses no row.
        if (taglio == ByteInPiu)
            QCOMPARE(attese.size(), qsizetype(originali.size()));
        // With a flipped pointer only a superset is checked: each row that reads by its own key is
        // back.
        if (taglio == PuntatoreCambiato) {
            // Every row that still reads whole by its own key is back as it was.
            const QStringList recuperate = RigheRecuperate(f, originali, scelta);
            for (const QString &k : attese)
                QVERIFY2(recuperate.contains(k), qPrintable(k));
        } else {
            // Otherwise the file holds as many rows as before, and the recovered ones are exactly
            // the expected ones.
            QCOMPARE(RigheDi(f, scelta).size(), originali.size());
            QCOMPARE(RigheRecuperate(f, originali, scelta), attese);
        }
        Avvisi_Mostrati(e);
        // After the notice has been shown, the next start finds nothing to mend.
        QVERIFY(Crea_Archivi().Riparazioni.isEmpty());
    }

    // A file another program holds is in use, not damaged: the start waits a while, and
    // goes on if it is let go; otherwise it says so and leaves the file as it was.
    void archivioInUso_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<QString>("blocco");
        QTest::addColumn<bool>("danneggiato");
        QTest::addColumn<bool>("lasciato");  // let go within the wait
        // The start's window waits between tries: no try may wait inside SQLite, holding it.
        QTest::addColumn<bool>("finestra");
        // EXCLUSIVE keeps out readers and writers alike; IMMEDIATE keeps out only other writers.
        const QString esclusivo = QStringLiteral("BEGIN EXCLUSIVE"), scrittura = QStringLiteral("BEGIN IMMEDIATE");
        QTest::newRow("Sistema1.dat read and written") << 1 << esclusivo << false << false << false;
        QTest::newRow("Sistema2.dat read and written, let go") << 2 << esclusivo << false << true << false;
        QTest::newRow("Sistema3.dat read and written") << 3 << esclusivo << false << false << false;
        // Readers may go on: only the password column's check needs to write.
        QTest::newRow("Sistema3.dat written") << 3 << scrittura << false << false << false;
        QTest::newRow("Sistema3.dat written, let go") << 3 << scrittura << false << true << false;
        QTest::newRow("Sistema1.dat cut short, read and written") << 1 << esclusivo << true << false << false;
        // Read and repaired beside it, but never set aside under its writer.
        QTest::newRow("Sistema1.dat cut short, written") << 1 << scrittura << true << false << false;
        QTest::newRow("Sistema1.dat cut short, written, let go") << 1 << scrittura << true << true << false;
        QTest::newRow("Sistema3.dat read and written, a window waiting") << 3 << esclusivo << false << false << true;
        QTest::newRow("Sistema2.dat read and written, let go, a window waiting") << 2 << esclusivo << false << true << true;
        QTest::newRow("Sistema1.dat cut short, written, let go, a window waiting")
            << 1 << scrittura << true << true << true;
    }
    void archivioInUso()
    {
        QFETCH(int, file);
        QFETCH(QString, blocco);
        QFETCH(bool, danneggiato);
        QFETCH(bool, lasciato);
        QFETCH(bool, finestra);
        const auto f = FileArchivio(file);
        CartellaTemporanea dir;
        QVERIFY(Crea_Archivi().ok);
        // The password column is cleared at every start.
        const SceltaRighe scelta = [](const QString &tabella, int) { return tabella != QLatin1String("TABAVV"); };
        QVERIFY(RiempiArchivio(f, scelta));
        // The rows are taken before any damage, to compare with after a start over an intact file.
        const RigheArchivio prima = RigheDi(f);
        if (danneggiato) {
            QFile dati(PercorsoArchivio(f));
            QVERIFY(dati.resize(dati.size() - 1));
        }
        const QByteArray byte = leggi(PercorsoArchivio(f));
        const QStringList cartella = QDir(dir.sistema()).entryList(QDir::Files);

        // Another program's connection: held for good here, or let go from its own thread.
        std::optional<ConnessioneProva> tenuto;
        std::promise<bool> preso;
        std::jthread altro;
        if (lasciato) {
            // The other program runs on its own thread with its own named connection. It takes the
            // lock, says so through the promise, holds the lock for a third of the wait, then
            // rolls back.
            altro = std::jthread([&] {
                {
                    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("altro"));
                    db.setDatabaseName(PercorsoArchivio(f));
                    preso.set_value(db.open() && QSqlQuery(db).exec(blocco));
                    std::this_thread::sleep_for(std::chrono::milliseconds(Attesa_Archivi_In_Uso_ms / 3));
                    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                    db.close();
                }
                // removeDatabase runs only after the inner block has closed and dropped the
                // connection, as Qt requires.
                QSqlDatabase::removeDatabase(QStringLiteral("altro"));
            });
        } else {
            // Held on this thread until tenuto is reset after the start.
            tenuto.emplace(f);
            preso.set_value(tenuto->Esegui(blocco));
        }
        // The start does not begin until the lock is really taken.
        QVERIFY(preso.get_future().get());
        // A window's wait: the event loop runs between tries.
        struct : AttesaArchivi {
            // The window's wait runs an event loop for ms and never asks to retry early.
            void Attendi(const QStringList &, int ms) override
            {
                QEventLoop ciclo;
                QTimer::singleShot(ms, &ciclo, &QEventLoop::quit);
                ciclo.exec();
            }
            void Fine_Attesa() override {}
            bool Riprova(const QStringList &) override { return false; }
        } attesaFinestra;
        // With a window waiting, the count of pauses on the main thread must not change: the waits
        // go through the event loop, not a sleep.
        const std::uint64_t pause = sincronie::Pause_Sul_Thread_Principale();
        QElapsedTimer attesa;
        attesa.start();
        const EsitoArchivi e = Crea_Archivi(Attesa_Archivi_In_Uso_ms, finestra ? &attesaFinestra : nullptr);
        const qint64 attesi = attesa.elapsed();
        if (finestra)
            QCOMPARE(sincronie::Pause_Sul_Thread_Principale(), pause);
        // The other thread is joined and the held lock released before the files are checked.
        if (altro.joinable())
            altro.join();
        tenuto.reset();

        // Released and intact: nothing repaired, rows unchanged. Released and damaged: repaired
        // and set aside once. Held throughout: not ok, only that file in use, the full wait spent,
        // and no byte or file changed.
        if (lasciato && !danneggiato) {
            QVERIFY2(e.ok && e.In_Uso.isEmpty(), qPrintable(e.Errori.join(QLatin1Char('\n'))));
            QVERIFY2(e.Riparazioni.isEmpty(), qPrintable(e.Riparazioni.join(QLatin1Char('\n'))));
            QCOMPARE(RigheDi(f), prima);
        } else if (lasciato) {
            QVERIFY2(e.ok && e.In_Uso.isEmpty(), qPrintable(e.Errori.join(QLatin1Char('\n'))));
            QVERIFY(e.Riparazioni.value(0).startsWith(NomeArchivio(f) + QStringLiteral(" era danneggiato")));
            QCOMPARE(accantonati(dir).size(), 1);
        } else {
            QVERIFY(!e.ok);
            QCOMPARE(e.In_Uso, QStringList{NomeArchivio(f)});
            QVERIFY2(e.Errori.isEmpty() && e.Riparazioni.isEmpty(), qPrintable(e.Errori.join(QLatin1Char('\n'))));
            QVERIFY2(attesi >= Attesa_Archivi_In_Uso_ms, qPrintable(QString::number(attesi)));
            // Not a byte changed, nothing set aside, nothing left beside it.
            QCOMPARE(leggi(PercorsoArchivio(f)), byte);
            QCOMPARE(QDir(dir.sistema()).entryList(QDir::Files), cartella);
        }
    }

    // A repair stopped at any step by a crash loses nothing: the next start finishes it,
    // every row the damaged file still held comes back, the damaged file is kept once, and
    // the notice is told, naming it, until it has been shown.
    void riparazioneInterrotta_data()
    {
        // Each row names the step where the child is stopped, what the test deletes afterwards
        // (the notice file, the set-aside copy, or both), and how the finished repair's notice
        // must begin.
        QTest::addColumn<QString>("passo");
        QTest::addColumn<QString>("perso");  // what the kill left lost beside the file
        QTest::addColumn<QString>("resoconto");
        const QString conto = QStringLiteral("Sistema1.dat era danneggiato: è stato messo da parte come ");
        QTest::newRow("copying the rows") << "copia" << "" << conto;
        QTest::newRow("new file complete") << "completa" << "" << conto;
        QTest::newRow("damaged file set aside") << "accantonato" << "" << conto;
        QTest::newRow("repaired file in place, not told") << "in_posto" << "" << conto;
        QTest::newRow("set aside, its notice lost")
            << "accantonato" << "avviso"
            << "La riparazione di Sistema1.dat, interrotta, è stata completata; il file danneggiato è conservato come ";
        QTest::newRow("set aside, notice and copy lost")
            << "accantonato" << "avviso e copia" << "La riparazione di Sistema1.dat, interrotta, è stata completata.";
    }
    void riparazioneInterrotta()
    {
        QFETCH(QString, passo);
        QFETCH(QString, perso);
        QFETCH(QString, resoconto);
        const auto f = FileArchivio::Sistema1;
        CartellaTemporanea dir;
        QVERIFY(Crea_Archivi().ok);
        QVERIFY(RiempiArchivio(f));
        const RigheArchivio originali = RigheDi(f);
        const auto [pagina, pagine] = PagineArchivio(f);
        const qint64 resta = taglia(DentroUnaPagina, pagina, pagine);
        // The rows expected back are worked out before the cut, from the intact file.
        const QStringList attese = RigheRaggiungibili(f, [&](qint64 p) { return p > resta / pagina; }, {}, resta);
        {
            QFile dati(PercorsoArchivio(f));
            QVERIFY(dati.resize(resta));
        }
        const QByteArray danneggiato = leggi(PercorsoArchivio(f));

        // Runs this test program again as a child, with the variable naming the step; main's first
        // branch handles that run.
        const EsitoFiglio figlio = EseguiFiglio(QStringLiteral("WAVELORE_PROVA_ARRESTO_RIPARAZIONE"), passo);
        QVERIFY(figlio.finito);
        QCOMPARE(figlio.codice, PuntiProvaAmbiente::Codice_Arresto);  // stopped at that step
        // The notice is kept in a file beside the archive, which is how a killed repair still gets
        // reported.
        const QString avviso = PercorsoArchivio(f) + QStringLiteral(".avviso");
        if (perso.contains(QLatin1String("avviso")))
            QVERIFY(QFile::remove(avviso));
        if (perso.contains(QLatin1String("copia")))
            for (const QString &m : accantonati(dir))
                QVERIFY(QFile::remove(dir.sistema() + QLatin1Char('/') + m));

        const EsitoArchivi e = Crea_Archivi();
        QVERIFY2(e.ok, qPrintable(e.Errori.join(QLatin1Char('\n'))));
        QVERIFY2(e.Riparazioni.value(0).startsWith(resoconto), qPrintable(e.Riparazioni.join(QLatin1Char('\n'))));
        QCOMPARE(RigheRecuperate(f, originali), attese);
        const QStringList messi = accantonati(dir);
        if (perso.contains(QLatin1String("copia"))) {
            // With the copy gone, the notice ends without naming a file.
            QCOMPARE(e.Riparazioni[0], resoconto);  // no empty name where the copy was
        } else {
            QCOMPARE(messi.size(), 1);
            // The copy's name is followed by a space or closes the notice.
            QVERIFY2(e.Riparazioni[0].contains(messi[0] + QLatin1Char(' ')) || e.Riparazioni[0].endsWith(messi[0] + QLatin1Char('.')),
                     qPrintable(e.Riparazioni[0]));
            QCOMPARE(leggi(dir.sistema() + QLatin1Char('/') + messi[0]), danneggiato);
        }
        if (perso.isEmpty())
            QVERIFY2(e.Riparazioni[0].contains(QStringLiteral(". Tutto il resto è stato recuperato.")),
                     qPrintable(e.Riparazioni[0]));
        // Not yet shown: the next start tells it again, and once shown no more.
        QCOMPARE(Crea_Archivi().Riparazioni, QStringList{e.Riparazioni[0]});
        Avvisi_Mostrati(e);
        // Once shown, the folder holds the three archives and the set-aside copies, and no notice
        // file is left.
        QCOMPARE(QDir(dir.sistema()).entryList(QDir::Files).size(), qsizetype(messi.size() + 3));
        QVERIFY(Crea_Archivi().Riparazioni.isEmpty());
    }

    // A repair sets the damaged file aside only as it read it, and what each step leaves is
    // on the disk before the next relies on it.
    void riparazioneSulDisco_data()
    {
        QTest::addColumn<bool>("cambiato");  // another program writes the file while it is repaired
        QTest::newRow("each step synced") << false;
        QTest::newRow("file written meanwhile") << true;
    }
    void riparazioneSulDisco()
    {
        QFETCH(bool, cambiato);
        const auto f = FileArchivio::Sistema1;
        CartellaTemporanea dir;
        const QString percorso = PercorsoArchivio(f);
        QVERIFY(Crea_Archivi().ok);
        QVERIFY(RiempiArchivio(f));
        const auto [pagina, pagine] = PagineArchivio(f);
        QVERIFY(QFile(percorso).resize(taglia(DentroUnaPagina, pagina, pagine)));
        const QStringList cartella = QDir(dir.sistema()).entryList(QDir::Files);
        QByteArray scritto;
        PassiOsservati passi([&](PassoRiparazione p) {
            QFile dati(percorso);
            // When asked, another program appends a page just as the new file is complete; the
            // content after that is what must stay.
            if (cambiato && p == PassoRiparazione::Completa && dati.open(QIODevice::Append)) {
                dati.write(QByteArray(pagina, '\0'));
                dati.close();
                scritto = leggi(percorso);
            }
        });

        // A zero wait: a file found in use is given up at once.
        const EsitoArchivi e = Crea_Archivi(0);
        if (cambiato) {
            // In use: left as the other program made it, nothing set aside, nothing beside it.
            QCOMPARE(e.In_Uso, QStringList{NomeArchivio(f)});
            QVERIFY2(e.Riparazioni.isEmpty(), qPrintable(e.Riparazioni.join(QLatin1Char('\n'))));
            QVERIFY(!scritto.isEmpty());
            QCOMPARE(leggi(percorso), scritto);
            QCOMPARE(QDir(dir.sistema()).entryList(QDir::Files), cartella);
            return;
        }
        QVERIFY2(e.ok, qPrintable(e.Errori.join(QLatin1Char('\n'))));
        // Four repair steps were reached.
        QCOMPARE(passi.sincronie.size(), size_t(4));
        // The synced paths are compared in canonical form.
        const QString sistema = QFileInfo(dir.sistema()).canonicalFilePath();
        const QStringList prima = sincronizzati(0, passi.sincronie[PassoRiparazione::Completa]);
        // The repaired file, then its notice's name in the folder, before the damaged one goes.
        const qsizetype nuovo = prima.lastIndexOf(sistema + QStringLiteral("/Sistema1.dat.riparazione"));
        QVERIFY2(nuovo >= 0 && prima.indexOf(sistema, nuovo) > nuovo, qPrintable(prima.mid(nuovo).join(QLatin1Char('\n'))));
        // The folder once the new file has taken the damaged one's name.
        QVERIFY(sincronizzati(passi.sincronie[PassoRiparazione::Accantonato], passi.sincronie[PassoRiparazione::In_Posto])
                    .contains(sistema));
    }

    // A complete repaired file found beside the archive is taken when the archive fails its
    // check or holds nothing of the program's, and kept aside when the archive is in order;
    // one whose build had barely begun is dropped. Nothing else is ever deleted.
    void riparazioneTrovataAccanto_data()
    {
        // Archive states: empty, without the program's tables, garbage, missing, or intact with
        // defaults. States of the file beside it: complete, lacking one table, or empty.
        QTest::addColumn<QString>("archivio");     // what the archive is
        QTest::addColumn<QString>("riparazione");  // what lies beside it
        QTest::addColumn<bool>("presa");           // the repaired file's rows are the archive's now
        QTest::addColumn<QString>("detto");
        const QString completata = QStringLiteral("La riparazione di Sistema1.dat, interrotta, è stata completata");
        const QString conservato = completata + QStringLiteral("; il file danneggiato è conservato come Sistema1.dat.danneggiato-");
        QTest::newRow("empty archive, complete repair") << "vuoto" << "completa" << true << conservato;
        QTest::newRow("archive without tables, complete repair") << "senza tabelle" << "completa" << true << conservato;
        QTest::newRow("damaged archive, complete repair") << "spazzatura" << "completa" << true << conservato;
        QTest::newRow("archive missing, complete repair") << "assente" << "completa" << true << completata + QLatin1Char('.');
        QTest::newRow("archive in order, complete repair")
            << "integro" << "completa" << false
            << "Sistema1.dat: la copia riparata lasciata da una riparazione interrotta non è stata usata: il file è "
               "integro; è conservata come Sistema1.dat.riparazione-";
        QTest::newRow("archive in order, repair lacking a table")
            << "integro" << "senza una tabella" << false
            << "Sistema1.dat: la copia riparata lasciata da una riparazione interrotta non era completa; è conservata "
               "come Sistema1.dat.riparazione-";
        QTest::newRow("archive in order, repair barely begun") << "integro" << "vuota" << false << "";
    }
    void riparazioneTrovataAccanto()
    {
        QFETCH(QString, archivio);
        QFETCH(QString, riparazione);
        QFETCH(bool, presa);
        QFETCH(QString, detto);
        const auto f = FileArchivio::Sistema1;
        CartellaTemporanea dir;
        const QString percorso = PercorsoArchivio(f);
        const QString nuovo = percorso + QStringLiteral(".riparazione");
        QVERIFY(Crea_Archivi().ok);
        QVERIFY(RiempiArchivio(f));
        const RigheArchivio piene = RigheDi(f);
        const QString pronto = dir.percorso() + QStringLiteral("/riparazione");
        // The filled archive is moved out of the system folder to serve as the repaired copy, and
        // is changed there as the row asks.
        QVERIFY(QFile::rename(percorso, pronto));
        if (riparazione == QLatin1String("senza una tabella")) {
            Connessione c(pronto);
            QVERIFY(QSqlQuery(c.Database()).exec(QStringLiteral("DROP TABLE Dati_Testo_S4")));
        } else if (riparazione == QLatin1String("vuota")) {
            QVERIFY(scrivi(pronto, {}));
        }
        if (archivio == QLatin1String("integro")) {
            // A fresh archive holds the defaults, so its rows differ from the filled ones.
            QVERIFY(Crea_Archivio(f).ok);  // the defaults, not the rows beside it
        } else if (archivio == QLatin1String("senza tabelle")) {
            Connessione c(percorso);
            QVERIFY(QSqlQuery(c.Database()).exec(QStringLiteral("CREATE TABLE altra (x)")));
        } else if (archivio != QLatin1String("assente")) {
            QVERIFY(scrivi(percorso, archivio == QLatin1String("vuoto") ? QByteArray() : QByteArray(4096, '\xA5')));
        }
        const RigheArchivio prima = archivio == QLatin1String("integro") ? RigheDi(f) : RigheArchivio();
        const QByteArray byte = leggi(percorso);
        // Only now is the copy put beside the archive under the name a repair uses.
        QVERIFY(QFile::rename(pronto, nuovo));

        const EsitoArchivi e = avvioMostrato();
        QVERIFY2(e.ok, qPrintable(e.Errori.join(QLatin1Char('\n'))));
        // Taken, the archive holds the filled rows; not taken, it holds what it held.
        QCOMPARE(RigheDi(f), presa ? piene : prima);
        const QString testo = e.Riparazioni.join(QLatin1Char('\n'));
        QVERIFY2(detto.isEmpty() ? testo.isEmpty() : testo.startsWith(detto), qPrintable(testo));
        // The archive it replaced set aside as it was; a repair not taken kept, unless empty.
        const QDir cartella(dir.sistema());
        // The repaired copy never stays under its working name.
        QVERIFY(!QFileInfo::exists(nuovo));
        const QStringList messi = accantonati(dir);
        // Something is set aside only when the copy was taken over an archive that existed.
        QCOMPARE(messi.size(), presa && archivio != QLatin1String("assente") ? 1 : 0);
        if (!messi.isEmpty())
            QCOMPARE(leggi(cartella.filePath(messi[0])), byte);
        const QStringList tenute = cartella.entryList({QStringLiteral("Sistema1.dat.riparazione-*")}, QDir::Files);
        // A copy not taken is kept under a suffixed name, unless it was empty.
        QCOMPARE(tenute.size(), !presa && riparazione != QLatin1String("vuota") ? 1 : 0);
        QVERIFY(avvioMostrato().Riparazioni.isEmpty());
    }

    void partiMancantiAggiunte()
    {
        CartellaTemporanea dir;
        QVERIFY(Crea_Archivi().ok);
        {
            Connessione c(FileArchivio::Sistema1);
            QSqlQuery q(c.Database());
            // Rows past ID 190 are removed, a table is dropped, and one cell is given its own
            // value to keep.
            QVERIFY(q.exec(QStringLiteral("DELETE FROM Dati_Testo_S3 WHERE ID > 190")));
            QVERIFY(q.exec(QStringLiteral("DROP TABLE Dati_Linee_S5")));
            QVERIFY(q.exec(QStringLiteral("UPDATE Dati_Testo_S3 SET C4 = 'mio' WHERE ID = 1")));
        }
        {
            // An older file without the last columns of TABGRAF.
            Connessione c(FileArchivio::Sistema3);
            QSqlQuery q(c.Database());
            QVERIFY(q.exec(QStringLiteral("DROP TABLE TABGRAF")));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE TABGRAF (ID INTEGER PRIMARY KEY, C1 TEXT, C2 TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO TABGRAF VALUES (1, '0', '1')")));
            // A table with no row key at all.
            QVERIFY(q.exec(QStringLiteral("DROP TABLE TAB7")));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE TAB7 (X TEXT)")));
        }
        // Missing rows and tables are recreated, TABGRAF gets its columns and rows back, and TAB7,
        // which has no row key, is set aside and rebuilt.
        const EsitoArchivi e = Crea_Archivi();
        QVERIFY2(e.ok, qPrintable(e.Errori.join(QLatin1Char('\n'))));
        // Told in the trader's words, each once.
        for (const char *detto :
             {"Sistema1.dat: ricreati con i valori iniziali: i testi dell'Eurostoxx, grado Kalvo -4.",
              "Sistema3.dat: completati con i valori iniziali: le impostazioni dei grafici del FtseMib.",
              "Sistema3.dat: ricreati con i valori iniziali: le impostazioni dei grafici del Dax, dell'Eurostoxx, "
              "del Bund, del Mini S&P, del Mini Nasdaq e dell'Euro FX.",
              "Sistema3.dat: dati danneggiati messi da parte nel file; tornano ai valori iniziali: "
              "i cicli di ogni mercato, grado Kalvo +1."})
            QVERIFY2(e.Riparazioni.count(QString::fromUtf8(detto)) == 1, qPrintable(e.Riparazioni.join(QLatin1Char('\n'))));
        // One paragraph a file, its lines together.
        QCOMPARE(e.Paragrafi.size(), 2);
        QVERIFY2(e.Paragrafi[0].startsWith(QLatin1String("Sistema1.dat: ")) && !e.Paragrafi[0].contains(QLatin1String("Sistema3")),
                 qPrintable(e.Paragrafi[0]));
        QCOMPARE(e.Paragrafi[1].count(QLatin1String("Sistema3.dat: ")), 3);
        QCOMPARE(e.Paragrafi[1].count(QLatin1Char('\n')), 2);
        QCOMPARE(conta(FileArchivio::Sistema1, QStringLiteral("SELECT COUNT(*) FROM Dati_Testo_S3")), 195);
        QCOMPARE(conta(FileArchivio::Sistema1, QStringLiteral("SELECT COUNT(*) FROM Dati_Linee_S5")), 195);
        QCOMPARE(valore(FileArchivio::Sistema1, QStringLiteral("Dati_Testo_S3"), QStringLiteral("C4"), 1),
                 QStringLiteral("mio"));
        QCOMPARE(valore(FileArchivio::Sistema1, QStringLiteral("Dati_Testo_S3"), QStringLiteral("C4"), 193),
                 QStringLiteral("@"));
        // Kept values stay, the added columns and rows take the defaults.
        QCOMPARE(valore(FileArchivio::Sistema3, QStringLiteral("TABGRAF"), QStringLiteral("C1"), 1), QStringLiteral("0"));
        // In the rebuilt TABGRAF, added columns and rows take their defaults, while row 1's C1
        // keeps the value written.
        QCOMPARE(valore(FileArchivio::Sistema3, QStringLiteral("TABGRAF"), QStringLiteral("C12"), 1), QStringLiteral("3"));
        QCOMPARE(valore(FileArchivio::Sistema3, QStringLiteral("TABGRAF"), QStringLiteral("C7"), 6), QStringLiteral("7"));
        QCOMPARE(conta(FileArchivio::Sistema3, QStringLiteral("SELECT COUNT(*) FROM TAB7")), 7);
        Connessione c(FileArchivio::Sistema3);
        bool accantonata = false;
        // The set-aside TAB7 stays in the file under a name with the "TAB7_danneggiata_" prefix.
        for (const QString &t : c.Database().tables())
            accantonata = accantonata || t.startsWith(QStringLiteral("TAB7_danneggiata_"));
        QVERIFY(accantonata);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The child of riparazioneInterrotta: a start that the variable stops inside the repair.
    if (qEnvironmentVariableIsSet("WAVELORE_PROVA_ARRESTO_RIPARAZIONE")) {
        // In the child, the hooks stop the process at the step the variable names; the exit code
        // below is reached only when the start is not stopped.
        PuntiProvaAmbiente punti;
        punti_prova::Imposta(&punti);
        return Crea_Archivi().ok ? 0 : 1;
    }
    CreaArchiviTest t;
    return QTest::qExec(&t, argc, argv);
}
#include "CreaArchiviTest.moc"
