/*
 * Turns a failed file operation into a short Italian cause for the trader. Causa_Scrittura maps
 * errno values that have a plain meaning directly. For access errors it asks access(2) about the
 * folder, to tell a read-only disk, folder or file apart. Any other code goes to diagnosi, which
 * looks at the path as it stands now: something other than a plain file at the name, a missing
 * folder, a read-only or full file system, missing write permission, and only after all of these
 * the system's own text.
 */
#include "platform/ErroriFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

namespace errori_file {

namespace {

QString nomeCartella(const QString &percorso)
{
    return QDir::toNativeSeparators(QFileInfo(percorso).absolutePath());
}

// Whether the calling user may write in the folder, the error code when not.
int scrivibile(const QString &percorso)
{
    // Returns errno from access(W_OK) on the absolute folder, so 0 means writable and callers
    // compare the result with EROFS, EACCES or EPERM.
    return ::access(QFile::encodeName(QFileInfo(percorso).absolutePath()).constData(), W_OK) == 0 ? 0 : errno;
}

QString disco_pieno() { return QStringLiteral("il disco \u00E8 pieno"); }
QString disco_sola_lettura() { return QStringLiteral("il disco \u00E8 di sola lettura"); }

QString accesso(const QString &percorso)
{
    if (percorso.isEmpty())
        return QStringLiteral("accesso negato");
    const int cartella = scrivibile(percorso);
    if (cartella == EROFS)
        return disco_sola_lettura();
    if (cartella == EACCES || cartella == EPERM)
        return QStringLiteral("la cartella %1 \u00E8 di sola lettura").arg(nomeCartella(percorso));
    const QFileInfo file(percorso);
    // The folder is writable but the existing file is not, so the file is named instead.
    if (file.exists() && !file.isWritable())
        return QStringLiteral("il file %1 \u00E8 di sola lettura").arg(file.fileName());
    return QStringLiteral("accesso negato");
}

// Something other than a plain file stands at the name: what it is.
QString non_un_file(const QFileInfo &file)
{
    return file.isDir() ? QStringLiteral("al suo posto c'\u00E8 una cartella")
                        : QStringLiteral("al suo posto c'\u00E8 un file speciale (un dispositivo o una pipe)");
}

// The folder is missing, or a part of its path is a file: the nearest part that exists.
QString cartella_assente(const QString &percorso)
{
    QFileInfo parte(QFileInfo(percorso).absolutePath());
    // Climbs toward the root until a part exists; the last test stops at a path that is its own
    // parent.
    while (!parte.exists() && !parte.isRoot() && parte.absolutePath() != parte.absoluteFilePath())
        parte.setFile(parte.absolutePath());
    // A part that exists but is not a folder, such as a plain file standing where a folder of the
    // path should be, is reported by its full native name.
    if (parte.exists() && !parte.isDir())
        return QStringLiteral("%1 non \u00E8 una cartella").arg(QDir::toNativeSeparators(parte.absoluteFilePath()));
    return QStringLiteral("la cartella %1 non esiste").arg(nomeCartella(percorso));
}

// A code that says nothing plain: what the disk and the folder show now.
QString diagnosi(const QString &percorso, const QString &testoSistema)
{
    if (percorso.isEmpty())
        return testoSistema.isEmpty() ? QStringLiteral("errore del sistema") : testoSistema;
    if (const QFileInfo file(percorso); file.exists() && !file.isFile())
        return non_un_file(file);
    const QString cartella = QFileInfo(percorso).absolutePath();
    if (!QFileInfo(cartella).isDir())
        return cartella_assente(percorso);
    // f_bavail counts the blocks free to unprivileged users, so a disk with only reserved blocks
    // left also reads as full; a failed statvfs skips both checks.
    struct statvfs disco {};
    if (::statvfs(QFile::encodeName(cartella).constData(), &disco) == 0) {
        if (disco.f_flag & ST_RDONLY)
            return disco_sola_lettura();
        if (disco.f_bavail == 0)
            return disco_pieno();
    }
    if (scrivibile(percorso) != 0)
        return accesso(percorso);
    return testoSistema.isEmpty() ? QStringLiteral("errore del sistema") : testoSistema;
}

}  // namespace

QString Causa_In_Uso() { return QStringLiteral("il file \u00E8 in uso da un altro programma"); }

QString Causa_Danneggiato() { return QStringLiteral("il file \u00E8 danneggiato"); }

QString Causa_Mancante(const QString &percorso)
{
    // Tells a missing folder apart from a missing file inside a folder that exists.
    if (!QFileInfo(QFileInfo(percorso).absolutePath()).isDir())
        return QStringLiteral("il file non esiste: manca la cartella %1").arg(nomeCartella(percorso));
    return QStringLiteral("il file non esiste");
}

QString Causa_Sconosciuta() { return QStringLiteral("l'operazione sul file non \u00E8 riuscita"); }

QString Causa_Scrittura(int codice, const QString &percorso, const QString &testoSistema)
{
    switch (codice) {
    case ENOSPC:
    case EDQUOT:
        return disco_pieno();
    case EROFS:
        return disco_sola_lettura();
    case EACCES:
    case EPERM:
        return accesso(percorso);
    case EIO:
        return QStringLiteral("errore di scrittura sul disco");
    case EBUSY:
    case ETXTBSY:
        return Causa_In_Uso();
    case EMFILE:
    case ENFILE:
        return QStringLiteral("troppi file aperti");
    case EFBIG:
        return QStringLiteral("il file supera la dimensione consentita");
    case ENAMETOOLONG:
        return QStringLiteral("il nome del file \u00E8 troppo lungo");
    default:
        // Codes with no fixed meaning are diagnosed from the current state of the path and its
        // folder.
        return diagnosi(percorso, testoSistema);
    }
}

}  // namespace errori_file
