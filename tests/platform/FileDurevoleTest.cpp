// A file written for good: whole with its new contents, or, when any step fails, whole with
// its old ones, the cause in the trader's words and nothing left beside it; on a disk that
// offers nameless files (O_TMPFILE) and on one that does not, whose file aside has a name,
// noted while it exists.

#include "GuastoScrittura.h"
#include "SincronieLente.h"
#include "platform/FileDurevole.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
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

// The files aside the notes in `cartella` name.
QStringList annotati(const QString &cartella)
{
    QStringList nomi;
    for (const QString &n : QDir(cartella).entryList(QDir::Files))
        nomi << QFile::decodeName(leggi(cartella + QLatin1Char('/') + n).chopped(1));
    return nomi;
}

}  // namespace

class FileDurevoleTest : public QObject {
    Q_OBJECT

private slots:
    void scrittura_data()
    {
        // 0: the disk offers nameless files; else the error code it refuses them with.
        QTest::addColumn<int>("rifiuto");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("passo");  // the step that fails with `codice`, -1 none
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("causa");    // "" when written; {cartella} the folder
        // What is there after: the file's old or new contents, nothing, or the folder or pipe there before.
        QTest::addColumn<QString>("rimasto");
        const int nessuno = -1, sincronia = int(PassoScrittura::Sincronia), rinomina = int(PassoScrittura::Rinomina),
                  cartella = int(PassoScrittura::Cartella);
        // Each row with nameless files, and on a disk refusing them as vfat and exFAT do.
        for (const int rifiuto : {0, EOPNOTSUPP}) {
            const auto riga = [rifiuto](const char *nome) -> QTestData & {
                return QTest::addRow("%s%s", nome, rifiuto == 0 ? "" : ", no O_TMPFILE") << rifiuto;
            };
            riga("written whole, its permissions kept") << "" << nessuno << 0 << "" << "nuovo";
            riga("written through a link, the link kept") << "collegamento" << nessuno << 0 << "" << "nuovo";
            riga("a new file") << "nuovo" << nessuno << 0 << "" << "nuovo";
            riga("the folder missing")
                << "senza_cartella" << nessuno << 0 << "la cartella {cartella}/manca non esiste" << "nessuno";
            riga("a file where the folder should be")
                << "file_per_cartella" << nessuno << 0 << "{cartella}/manca non \u00E8 una cartella" << "nessuno";
            riga("the disk takes only part of it")
                << "limite" << nessuno << 0 << "il file supera la dimensione consentita" << "vecchio";
            riga("the disk fills in the second half")
                << "limite_dopo_meta" << nessuno << 0 << "il file supera la dimensione consentita" << "vecchio";
            riga("the sync refused by a full disk") << "" << sincronia << ENOSPC << "il disco \u00E8 pieno" << "vecchio";
            riga("the rename refused")
                << "" << rinomina << EBUSY << "il file \u00E8 in uso da un altro programma" << "vecchio";
            riga("the folder's sync refused: the new contents are whole")
                << "" << cartella << EIO << "errore di scrittura sul disco" << "nuovo";
            riga("a read-only file")
                << "sola_lettura" << nessuno << 0 << "il file dati.bin \u00E8 di sola lettura" << "vecchio";
            riga("a folder at its name")
                << "cartella_al_posto" << nessuno << 0 << "al suo posto c'\u00E8 una cartella" << "altro";
            riga("a pipe at its name")
                << "pipe" << nessuno << 0 << "al suo posto c'\u00E8 un file speciale (un dispositivo o una pipe)" << "altro";
        }
        for (const int rifiuto : {EISDIR, EINVAL})
            QTest::addRow("written whole, nameless files refused with %s", rifiuto == EISDIR ? "EISDIR" : "EINVAL")
                << rifiuto << "" << nessuno << 0 << "" << "nuovo";
        // Any other refusal is the folder's: a named file would meet it too.
        QTest::newRow("the nameless file refused by a full disk")
            << int(ENOSPC) << "" << nessuno << 0 << "il disco \u00E8 pieno" << "vecchio";
    }
    void scrittura()
    {
        QFETCH(int, rifiuto);
        const bool anonimo = rifiuto == 0;
        QFETCH(QString, caso);
        QFETCH(int, passo);
        QFETCH(int, codice);
        QFETCH(QString, causa);
        QFETCH(QString, rimasto);
        QTemporaryDir cartella;
        if (anonimo) {
            const int fd = ::open(QFile::encodeName(cartella.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
            if (fd < 0)
                QSKIP("no nameless files in this folder");
            ::close(fd);
        }
        // The names of the files aside are noted elsewhere, as in the program's own folder.
        QTemporaryDir note;
        file_durevole::Annota_Nomi_In(note.path());
        const auto senzaNote = qScopeGuard([] { file_durevole::Annota_Nomi_In(QString()); });
        QString percorso = cartella.filePath(QStringLiteral("dati.bin"));
        const QByteArray vecchio("il file com'era\n");
        // More than the limit lets through.
        const QByteArray nuovo = QByteArray(60000, 'n') + QByteArray(40000, 'N');
        if (caso == QLatin1String("cartella_al_posto"))
            QVERIFY(QDir().mkdir(percorso));
        else if (caso == QLatin1String("pipe"))
            QVERIFY(::mkfifo(QFile::encodeName(percorso).constData(), 0600) == 0);
        else if (caso == QLatin1String("file_per_cartella"))
            QVERIFY(scrivi(cartella.filePath(QStringLiteral("manca")), vecchio));
        else if (caso != QLatin1String("nuovo") && caso != QLatin1String("senza_cartella"))
            QVERIFY(scrivi(percorso, vecchio));
        if (QFileInfo(percorso).isFile())
            QVERIFY(QFile::setPermissions(percorso, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QString scritto = percorso;
        if (caso == QLatin1String("collegamento")) {
            percorso = cartella.filePath(QStringLiteral("collegamento"));
            QVERIFY(QFile::link(scritto, percorso));
        } else if (caso == QLatin1String("senza_cartella") || caso == QLatin1String("file_per_cartella")) {
            scritto = percorso = cartella.filePath(QStringLiteral("manca/dati.bin"));
        } else if (caso == QLatin1String("sola_lettura")) {
            QVERIFY(QFile::setPermissions(percorso, QFile::ReadOwner));
            if (QFile(percorso).open(QIODevice::WriteOnly))
                QSKIP("this user writes into a read-only file");
        }
        const QStringList prima = QDir(cartella.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        GuastoScrittura guasto(passo >= 0 ? std::optional(PassoScrittura(passo)) : std::nullopt, codice);
        guasto.rifiutoAnonimo = rifiuto;
        // Halfway, the file aside is noted by its name, or has none yet.
        QStringList aMeta{QStringLiteral("<mai>")};
        guasto.aMeta = [&] { aMeta = annotati(note.path()); };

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
        QCOMPARE(e.causa, QString(causa).replace(QStringLiteral("{cartella}"), QDir::toNativeSeparators(cartella.path())));
        const QRegularExpression aParte(QStringLiteral("^%1\\.[A-Za-z0-9]{6}$")
                                            .arg(QRegularExpression::escape(QFileInfo(scritto).absoluteFilePath())));
        if (aMeta != QStringList{QStringLiteral("<mai>")}) {
            QCOMPARE(aMeta.size(), anonimo ? 0 : 1);
            QVERIFY2(anonimo || aParte.match(aMeta[0]).hasMatch(), qPrintable(aMeta.join(QLatin1Char(' '))));
        }
        // Renamed or gone, no file aside is noted any more.
        QCOMPARE(annotati(note.path()), QStringList());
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
            // Nameless, or "dati.bin.XXXXXX" beside the file.
            const QString aParteSincronizzato = QString::fromStdString(fatte[giaFatte]);
            QVERIFY2(aParteSincronizzato.startsWith(sistema + QLatin1Char('/')), fatte[giaFatte].c_str());
            QVERIFY2(anonimo ? aParteSincronizzato.endsWith(QLatin1String(" (deleted)"))
                             : aParte.match(QString(aParteSincronizzato).replace(sistema, QFileInfo(scritto).absolutePath())).hasMatch(),
                     fatte[giaFatte].c_str());
            QCOMPARE(QString::fromStdString(fatte[giaFatte + 1]), sistema);
        }
        if (caso.isEmpty() && passo < 0)
            QCOMPARE(QFile::permissions(scritto), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser |
                                                      QFile::WriteUser);
    }
};

QTEST_GUILESS_MAIN(FileDurevoleTest)
#include "FileDurevoleTest.moc"
