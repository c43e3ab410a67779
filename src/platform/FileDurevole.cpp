#include "platform/FileDurevole.h"

#include "platform/ErroriFile.h"
#include "platform/PuntiProva.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace file_durevole {

namespace {

// True, with errno set, when the test point fails the step.
bool puntoFallisce(PassoScrittura passo)
{
    const int codice = punti_prova::Passo_Scrittura(passo);
    if (codice != 0)
        errno = codice;
    return codice != 0;
}

// The file a name leads to, the links followed; a loop of links is left to fail as a name.
QString destinazione(const QString &percorso)
{
    QFileInfo info(percorso);
    for (int salti = 0; info.isSymLink() && salti < 40; ++salti)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? percorso : info.filePath();
}

QString sei_a_caso()
{
    static const char cifre[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString sei;
    for (int i = 0; i < 6; ++i)
        sei += QLatin1Char(cifre[QRandomGenerator::global()->bounded(int(sizeof cifre - 1))]);
    return sei;
}

// "<name>.XXXXXX": the names the start clears beside the history files (storico::Rimuovi_Temporanei_Storico).
QString nomeAParte(const QString &finale) { return finale + QLatin1Char('.') + sei_a_caso(); }

std::mutex mutexNote;
QString cartellaNote;  // Annota_Nomi_In

// The note that the file aside `nome` exists, made once the name is there (a kill just
// before leaves a name unnoted, never a note of a name that is not the program's own);
// its path, empty when there is no folder for notes or it takes none.
QString annota(const QString &nome)
{
    QString cartella;
    {
        std::lock_guard blocco(mutexNote);
        cartella = cartellaNote;
    }
    if (cartella.isEmpty())
        return {};
    // The line's end tells a whole note from one a crash cut short.
    const QByteArray dove = QFile::encodeName(QFileInfo(nome).absoluteFilePath()) + '\n';
    const int codice = errno;
    for (int prova = 0; prova < 100; ++prova) {
        const QString nota = cartella + QLatin1Char('/') + sei_a_caso() + sei_a_caso();
        const int fd = ::open(QFile::encodeName(nota).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        const bool scritta = fd >= 0 && ::write(fd, dove.constData(), size_t(dove.size())) == dove.size();
        if (fd >= 0)
            ::close(fd);
        if (!scritta && fd >= 0)
            ::unlink(QFile::encodeName(nota).constData());
        errno = codice;
        return scritta ? nota : QString();
    }
    errno = codice;
    return {};
}

// The file aside, open for writing: nameless where the system allows it, else with a free name.
struct AParte {
    AParte() = default;
    AParte(const AParte &) = delete;
    AParte &operator=(const AParte &) = delete;

    int fd = -1;
    QString nome;
    QString nota;  // annota(nome)

    bool Apri(const QString &finale)
    {
#ifdef O_TMPFILE
        // Naming it later goes through /proc.
        if (::access("/proc/self/fd", X_OK) == 0) {
            if (const int rifiuto = punti_prova::Rifiuto_File_Anonimo(); rifiuto != 0) {
                fd = -1;
                errno = rifiuto;
            } else {
                fd = ::open(QFile::encodeName(QFileInfo(finale).absolutePath()).constData(),
                            O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            }
            // A disk without nameless files answers one of these; any other error is the
            // folder's, and a named file would meet it too.
            if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
                return fd >= 0;
        }
#endif
        for (int prova = 0; prova < 100; ++prova) {
            nome = nomeAParte(finale);
            fd = ::open(QFile::encodeName(nome).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (fd >= 0 || errno != EEXIST)
                break;
        }
        if (fd < 0)
            nome.clear();
        else
            nota = annota(nome);
        return fd >= 0;
    }

    // A name of its own beside the file, for the rename.
    bool Nomina(const QString &finale)
    {
        const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
        for (int prova = 0; nome.isEmpty() && prova < 100; ++prova) {
            const QString candidato = nomeAParte(finale);
            if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, QFile::encodeName(candidato).constData(),
                         AT_SYMLINK_FOLLOW) == 0) {
                nome = candidato;
                nota = annota(nome);
            } else if (errno != EEXIST) {
                return false;
            }
        }
        return !nome.isEmpty();
    }

    bool Chiudi()
    {
        const int f = std::exchange(fd, -1);
        return f < 0 || ::close(f) == 0;
    }

    // What a failed write leaves goes, and the note of the name, renamed or gone; errno
    // stays the failure's.
    ~AParte()
    {
        const int codice = errno;
        Chiudi();
        if (!nome.isEmpty())
            ::unlink(QFile::encodeName(nome).constData());
        if (!nota.isEmpty())
            ::unlink(QFile::encodeName(nota).constData());
        errno = codice;
    }
};

}  // namespace

void DiscoReale::A_Meta_File(const QString & /*percorso*/) { punti_prova::Passo_Scrittura(PassoScrittura::A_Meta); }

bool DiscoReale::Sincronizza(QFileDevice &file, QString &errore)
{
    if (puntoFallisce(PassoScrittura::Sincronia))
        return false;
    if (!file.flush()) {
        errore = file.errorString();
        return false;
    }
    return ::fdatasync(file.handle()) == 0;
}

bool DiscoReale::Rinomina(const QString &aParte, const QString &percorso)
{
    return !puntoFallisce(PassoScrittura::Rinomina) &&
           ::rename(QFile::encodeName(aParte).constData(), QFile::encodeName(percorso).constData()) == 0;
}

bool DiscoReale::Sincronizza_Cartella(const QString &cartella)
{
    return !puntoFallisce(PassoScrittura::Cartella) && Sincronizza_Percorso(cartella);
}

void Annota_Nomi_In(const QString &cartella)
{
    if (!cartella.isEmpty())
        QDir().mkpath(cartella);
    std::lock_guard blocco(mutexNote);
    cartellaNote = cartella;
}

int Rimuovi_Rimasti()
{
    QString cartella;
    {
        std::lock_guard blocco(mutexNote);
        cartella = cartellaNote;
    }
    if (cartella.isEmpty())
        return 0;
    const QDir note(cartella);
    int rimossi = 0;
    for (const QString &n : note.entryList(QDir::Files | QDir::Hidden)) {
        QFile nota(note.filePath(n));
        if (!nota.open(QIODevice::ReadOnly))
            continue;
        QByteArray dove = nota.readAll();
        nota.close();
        const bool intera = dove.startsWith('/') && dove.endsWith('\n');
        dove.chop(1);
        bool tieni = false;
        struct stat info {};
        if (!intera) {
            // Cut short: it may name another file, and names nothing for sure.
        } else if (::lstat(dove.constData(), &info) == 0) {
            if (S_ISREG(info.st_mode) && ::unlink(dove.constData()) == 0)
                ++rimossi;
        } else {
            tieni = !QFileInfo(QFileInfo(QFile::decodeName(dove)).absolutePath()).isDir();
        }
        if (!tieni)
            nota.remove();
    }
    return rimossi;
}

bool Sincronizza_Percorso(const QString &percorso)
{
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    const int codice = errno;
    ::close(fd);
    errno = codice;
    return ok;
}

Esito Scrivi(const QString &percorso, const QByteArray &contenuto, Disco &disco)
{
    const QString finale = destinazione(percorso);
    const QFileInfo info(finale);
    QString sistema;
    // Called right after the failing call, while errno is still its own.
    const auto fallito = [&](int codice) { return Esito{false, errori_file::Causa_Scrittura(codice, finale, sistema)}; };
    // A folder, a device or a pipe would be replaced by a plain file.
    if (info.exists() && !info.isFile())
        return fallito(info.isDir() ? EISDIR : EINVAL);
    if (info.exists() && !info.isWritable())
        return fallito(EACCES);
    AParte aParte;
    errno = 0;
    if (!aParte.Apri(finale))
        return fallito(errno);
    // The file keeps who may read it.
    if (struct stat vecchio {}; ::stat(QFile::encodeName(finale).constData(), &vecchio) == 0)
        ::fchmod(aParte.fd, vecchio.st_mode & 07777);
    QFile file;
    errno = 0;
    if (!file.open(aParte.fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return fallito(errno);
    // The file's words are taken at once, with the system's code of the call.
    const auto scrivi = [&](const char *dati, qsizetype quanti) {
        errno = 0;
        if (file.write(dati, quanti) == quanti)
            return true;
        sistema = file.errorString();
        return false;
    };
    const qsizetype meta = contenuto.size() / 2;
    if (!scrivi(contenuto.constData(), meta))
        return fallito(errno);
    disco.A_Meta_File(percorso);
    if (!scrivi(contenuto.constData() + meta, contenuto.size() - meta))
        return fallito(errno);
    errno = 0;
    if (!disco.Sincronizza(file, sistema))
        return fallito(errno);
    file.close();
    errno = 0;
    if (!aParte.Nomina(finale) || !aParte.Chiudi())
        return fallito(errno);
    errno = 0;
    if (!disco.Rinomina(aParte.nome, finale))
        return fallito(errno);
    aParte.nome.clear();  // it is the file now
    errno = 0;
    if (!disco.Sincronizza_Cartella(info.absolutePath()))
        return fallito(errno);
    return {};
}

Esito Scrivi(const QString &percorso, const QByteArray &contenuto)
{
    DiscoReale disco;
    return Scrivi(percorso, contenuto, disco);
}

}  // namespace file_durevole
