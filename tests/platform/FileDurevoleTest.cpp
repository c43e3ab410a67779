// A file written for good: whole with its new contents, or, when any step fails, whole with
// its old ones, the cause in the trader's words and nothing left beside it.

#include "GuastoScrittura.h"
#include "SincronieLente.h"
#include "platform/FileDurevole.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nessuno>");
}

// The descriptors the process holds open.
qsizetype aperti() { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System).size(); }

bool scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size();
}

}  // namespace

class FileDurevoleTest : public QObject {
    Q_OBJECT

private slots:
    void scrittura_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("passo");  // the step that fails with `codice`, -1 none
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("causa");    // "" when written; {cartella} the folder
        // What is there after: the file's old or new contents, nothing, or the folder or pipe there before.
        QTest::addColumn<QString>("rimasto");
        const int nessuno = -1, sincronia = int(PassoScrittura::Sincronia), rinomina = int(PassoScrittura::Rinomina),
                  cartella = int(PassoScrittura::Cartella);
        QTest::newRow("written whole, its permissions kept") << "" << nessuno << 0 << "" << "nuovo";
        QTest::newRow("written through a link, the link kept") << "collegamento" << nessuno << 0 << "" << "nuovo";
        QTest::newRow("a new file") << "nuovo" << nessuno << 0 << "" << "nuovo";
        QTest::newRow("the folder missing")
            << "senza_cartella" << nessuno << 0 << "la cartella {cartella}/manca non esiste" << "nessuno";
        QTest::newRow("the disk takes only part of it")
            << "limite" << nessuno << 0 << "il file supera la dimensione consentita" << "vecchio";
        QTest::newRow("the disk fills in the second half")
            << "limite_dopo_meta" << nessuno << 0 << "il file supera la dimensione consentita" << "vecchio";
        QTest::newRow("the sync refused by a full disk") << "" << sincronia << ENOSPC << "il disco \u00E8 pieno" << "vecchio";
        QTest::newRow("the rename refused")
            << "" << rinomina << EBUSY << "il file \u00E8 in uso da un altro programma" << "vecchio";
        QTest::newRow("the folder's sync refused: the new contents are whole")
            << "" << cartella << EIO << "errore di scrittura sul disco" << "nuovo";
        QTest::newRow("a read-only file")
            << "sola_lettura" << nessuno << 0 << "il file dati.bin \u00E8 di sola lettura" << "vecchio";
        QTest::newRow("a folder at its name") << "cartella_al_posto" << nessuno << 0 << "?" << "altro";
        QTest::newRow("a pipe at its name") << "pipe" << nessuno << 0 << "?" << "altro";
    }
    void scrittura()
    {
        QFETCH(QString, caso);
        QFETCH(int, passo);
        QFETCH(int, codice);
        QFETCH(QString, causa);
        QFETCH(QString, rimasto);
        QTemporaryDir cartella;
        QString percorso = cartella.filePath(QStringLiteral("dati.bin"));
        const QByteArray vecchio("il file com'era\n");
        // More than the limit lets through.
        const QByteArray nuovo = QByteArray(60000, 'n') + QByteArray(40000, 'N');
        if (caso == QLatin1String("cartella_al_posto"))
            QVERIFY(QDir().mkdir(percorso));
        else if (caso == QLatin1String("pipe"))
            QVERIFY(::mkfifo(QFile::encodeName(percorso).constData(), 0600) == 0);
        else if (caso != QLatin1String("nuovo") && caso != QLatin1String("senza_cartella"))
            QVERIFY(scrivi(percorso, vecchio));
        if (QFileInfo(percorso).isFile())
            QVERIFY(QFile::setPermissions(percorso, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QString scritto = percorso;
        if (caso == QLatin1String("collegamento")) {
            percorso = cartella.filePath(QStringLiteral("collegamento"));
            QVERIFY(QFile::link(scritto, percorso));
        } else if (caso == QLatin1String("senza_cartella")) {
            scritto = percorso = cartella.filePath(QStringLiteral("manca/dati.bin"));
        } else if (caso == QLatin1String("sola_lettura")) {
            QVERIFY(QFile::setPermissions(percorso, QFile::ReadOwner));
            if (QFile(percorso).open(QIODevice::WriteOnly))
                QSKIP("this user writes into a read-only file");
        }
        const QStringList prima = QDir(cartella.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        std::optional<GuastoScrittura> guasto;
        if (passo >= 0)
            guasto.emplace(PassoScrittura(passo), codice);

        const qsizetype descrittori = aperti();
        const std::size_t giaFatte = sincronie::Percorsi().size();
        rlimit limite{};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &limite) == 0);
        if (caso.startsWith(QLatin1String("limite"))) {
            rlimit piccolo = limite;
            // Within the first half of the contents, or within the second.
            piccolo.rlim_cur = caso == QLatin1String("limite") ? 4096 : rlim_t(nuovo.size() / 2 + 4096);
            std::signal(SIGXFSZ, SIG_IGN);
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &piccolo) == 0);
        }
        const file_durevole::Esito e = file_durevole::Scrivi(percorso, nuovo);
        ::setrlimit(RLIMIT_FSIZE, &limite);
        QCOMPARE(aperti(), descrittori);

        QCOMPARE(e.ok, causa.isEmpty());
        if (causa != QLatin1String("?"))
            QCOMPARE(e.causa, QString(causa).replace(QStringLiteral("{cartella}"), QDir::toNativeSeparators(cartella.path())));
        if (rimasto == QLatin1String("altro"))
            QVERIFY(QFileInfo::exists(scritto) && !QFileInfo(scritto).isFile());
        else
            QCOMPARE(leggi(scritto), rimasto == QLatin1String("nuovo")    ? nuovo
                                     : rimasto == QLatin1String("vecchio") ? vecchio
                                                                           : QByteArray("<nessuno>"));
        // Nothing beside it but what was there.
        QStringList dopo = QDir(cartella.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (caso == QLatin1String("nuovo"))
            dopo.removeOne(QStringLiteral("dati.bin"));
        QCOMPARE(dopo, prima);
        if (caso == QLatin1String("collegamento"))
            QVERIFY(QFileInfo(percorso).isSymLink());
        if (e.ok) {
            // The file aside in the folder reached the disk, then the folder's names.
            const QString sistema = QFileInfo(cartella.path()).canonicalFilePath();
            const std::vector<std::string> fatte = sincronie::Percorsi();
            QCOMPARE(fatte.size(), giaFatte + 2);
            QVERIFY2(QString::fromStdString(fatte[giaFatte]).startsWith(sistema + QLatin1Char('/')), fatte[giaFatte].c_str());
            QCOMPARE(QString::fromStdString(fatte[giaFatte + 1]), sistema);
        }
        if (caso.isEmpty() && passo < 0)
            QCOMPARE(QFile::permissions(scritto), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser |
                                                      QFile::WriteUser);
    }
};

QTEST_GUILESS_MAIN(FileDurevoleTest)
#include "FileDurevoleTest.moc"
