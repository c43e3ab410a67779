#include "shell/Uscita.h"

#include "archive/ScrittoreArchivio.h"
#include "cycle/ScrittoreImmagini.h"
#include "market/ScrittoreStorico.h"
#include "platform/Socket.h"
#include "shell/Pausa.h"
#include "shell/StatoShell.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace finestra {

namespace {

// The exit under way. It lives in the frame of the call that began it, which never
// returns; a later call, made by a handler that runs in one of its waits (a second
// "SI", a signal), carries this one on instead of beginning another.
struct Corsa {
    Corsa(Socket &socket_, Uscita &uscita_, ScrittoreStorico *storici_, ScrittoreArchivio *archivio_,
          ScrittoreImmagini *immagini_, int attesaMs_)
        : socket(socket_), uscita(uscita_), storici(storici_), archivio(archivio_), immagini(immagini_),
          attesaMs(attesaMs_)
    {
        orologio.start();
    }

    bool In_Sospeso() const
    {
        return (storici && storici->In_Sospeso() > 0) || (archivio && archivio->In_Sospeso() > 0) ||
               (immagini && immagini->In_Sospeso() > 0);
    }
    // Refused because another program holds the file: that passes once it lets go.
    bool In_Uso() const
    {
        return (storici && storici->Fallimenti_In_Uso()) || (archivio && archivio->Fallimenti_In_Uso());
    }
    // What the exit waits for: what is queued or being written, and what another program holds.
    bool Da_Attendere() const { return In_Sospeso() || In_Uso(); }
    // What another program held is tried again once nothing else is under way, while the bound
    // lasts: a file it lets go of within it is written. Other refusals had their last try.
    void Riprova()
    {
        if (In_Sospeso() || !In_Uso() || (riprovato.isValid() && !riprovato.hasExpired(Riprova_Uscita_ms)))
            return;
        riprovato.start();
        if (storici)
            storici->Riprova_Adesso();
        if (archivio)
            archivio->Riprova_Adesso();
    }
    void Mostra()
    {
        if (!mostrato && Da_Attendere()) {
            mostrato = true;
            uscita.Mostra_Salvataggio(true);
        }
    }

    Socket &socket;
    Uscita &uscita;
    ScrittoreStorico *storici;
    ScrittoreArchivio *archivio;
    ScrittoreImmagini *immagini;
    const int attesaMs;
    QElapsedTimer orologio;
    QElapsedTimer riprovato;  // since the failed items were last queued again
    QTimer avviso;  // saving shown from half a second on
    bool chiuso = false;
    bool mostrato = false;
    bool detto = false;  // what was not saved has been told
};

Corsa *corsa = nullptr;

// The pauses are reckoned from the exit's start, so that a call carrying it on waits
// only what is left of them.
void Pausa_Fino(const Corsa &c, qint64 ms)
{
    if (const qint64 resto = ms - c.orologio.elapsed(); resto > 0)
        Pausa(double(resto) / 1000.0);
}

// "a", "a e b", "a, b e c".
QString Elenco(const QStringList &nomi)
{
    if (nomi.size() < 2)
        return nomi.join(QString());
    return nomi.mid(0, nomi.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + nomi.last();
}

// Each file that keeps its previous contents, named once: with its cause when its write
// failed, else among those the bound left waiting.
QStringList Non_Salvati(const Corsa &c)
{
    QStringList righe;
    QStringList restanti;
    // "…: S5M_2.dat: cause", "…: il mercato scelto (Sistema3.dat: cause)".
    const auto detto = [&righe](const QString &nome) {
        return std::any_of(righe.begin(), righe.end(), [&nome](const QString &r) {
            return r.contains(QStringLiteral(": ") + nome + QStringLiteral(": ")) ||
                   r.contains(QStringLiteral("(") + nome + QStringLiteral(": "));
        });
    };
    // The failures first: a file whose write fails after this is still named below.
    if (c.storici)
        for (const QString &f : c.storici->Preleva_Fallimenti())
            righe << QStringLiteral("Storico locale non salvato: ") + f;
    if (c.archivio)
        for (const QString &f : c.archivio->Preleva_Fallimenti())
            righe << QStringLiteral("Impostazioni non salvate: ") + f;
    if (c.immagini)
        for (const QString &f : c.immagini->Preleva_Fallimenti())
            righe << QStringLiteral("Immagine non salvata: ") + f;
    QStringList daScrivere, inPosto, posati;
    if (c.storici)
        daScrivere << c.storici->Da_Scrivere(&inPosto);
    if (c.archivio)
        daScrivere << c.archivio->Da_Scrivere();
    if (c.immagini)
        daScrivere << c.immagini->Da_Scrivere(&inPosto);
    for (const QString &nome : std::as_const(daScrivere))
        if (!detto(nome))
            (inPosto.contains(nome) ? posati : restanti) << nome;
    if (!restanti.isEmpty())
        righe << QStringLiteral("Salvataggio non concluso in %1 secondi: %2 %3 come prima.")
                     .arg(c.attesaMs / 1000)
                     .arg(Elenco(restanti), restanti.size() == 1 ? QStringLiteral("resta") : QStringLiteral("restano"));
    // Renamed into place, the folder's sync still under way: the file holds the new contents,
    // which a power cut now might still take back.
    if (!posati.isEmpty())
        righe << QStringLiteral("Salvataggio non confermato in %1 secondi: %2 %3 gi\u00E0 il contenuto nuovo, ma il disco "
                                "non ha confermato la scrittura %4.")
                     .arg(c.attesaMs / 1000)
                     .arg(Elenco(posati), posati.size() == 1 ? QStringLiteral("ha") : QStringLiteral("hanno"),
                          posati.size() == 1 ? QStringLiteral("della sua cartella") : QStringLiteral("delle loro cartelle"));
    return righe;
}

[[noreturn]] void Concludi(Corsa &c)
{
    // Told once: a call carrying the exit on while the notice is open ends it at once.
    if (!std::exchange(c.detto, true)) {
        c.avviso.stop();
        const QStringList mancati = Non_Salvati(c);
        if (c.mostrato)
            c.uscita.Mostra_Salvataggio(false);
        if (!mancati.isEmpty()) {
            const QString testo = mancati.join(QLatin1Char('\n'));
            std::fprintf(stderr, "%s\n", qUtf8Printable(testo));
            std::fflush(stderr);
            c.uscita.Avviso_Uscita(testo);
        }
    }
    c.uscita.Termina(0);
    Termina_Processo(0);
}

// From the logout on, each step once, whichever call gets to it.
[[noreturn]] void Prosegui(Corsa &c)
{
    Pausa_Fino(c, 500);
    if (!std::exchange(c.chiuso, true))
        c.socket.Close();
    Pausa_Fino(c, 1000);
    // _Exit runs no destructor: what is still queued would be lost.
    while (c.Da_Attendere() && c.orologio.elapsed() < c.attesaMs) {
        if (c.orologio.elapsed() >= Avviso_Salvataggio_Uscita_ms)
            c.Mostra();
        c.Riprova();
        Pausa(0.05);
    }
    Concludi(c);
}

}  // namespace

void Chiudi_Programma(StatoShell &shell, Socket &socket, Uscita &uscita, ScrittoreStorico *storici,
                      ScrittoreArchivio *archivio, int attesaMs, ScrittoreImmagini *immagini)
{
    if (corsa)
        Prosegui(*corsa);
    Corsa c(socket, uscita, storici, archivio, immagini, attesaMs);
    corsa = &c;
    // Only a test's Termina leaves this frame (it throws): the next exit begins afresh.
    const auto fine = qScopeGuard([] { corsa = nullptr; });
    shell.Blocco_Grafici = true;
    shell.Blocco_Aggiornamento = true;
    // Failures from here on are the exit's to tell, not a notice's waiting for an answer.
    if (storici) {
        storici->Trattieni_Fallimenti();
        // A file that failed waits for its next try no more: the exit is its last chance.
        storici->Riprova_Adesso();
    }
    if (archivio) {
        archivio->Trattieni_Fallimenti();
        archivio->Riprova_Adesso();
        // The exit may have begun inside a read's wait, which never goes on: what the read
        // held back must still be written.
        archivio->Libera_Letture();
    }
    // A picture that fails from here on is named at the end, not in a notice.
    if (immagini)
        immagini->Trattieni_Fallimenti();
    // The closing question goes before anything waits: nobody may answer it again.
    uscita.Scarica_Form_Msg();
    // The writers go on during the pauses: a slow disk is shown from half a second on.
    c.avviso.setSingleShot(true);
    QObject::connect(&c.avviso, &QTimer::timeout, [&c] { c.Mostra(); });
    c.avviso.start(Avviso_Salvataggio_Uscita_ms);
    // A send that fails because the line dropped in between must not stop the exit.
    if (socket.State() == Socket::Connesso)
        socket.SendData(QStringLiteral("COMM18") + QChar(0x00D8));
    Prosegui(c);
}

void Chiudi_Programma(StatoShell &shell, Socket &socket)
{
    // No window: nothing to ask or to close.
    struct : Uscita {
        void Richiesta_Chiusura() override {}
        void Scarica_Form_Msg() override {}
        void Termina(int) override {}
        void Mostra_Salvataggio(bool) override {}
        void Avviso_Uscita(const QString &) override {}
    } nessuna;
    Chiudi_Programma(shell, socket, nessuna);
}

void Termina_Processo(int codice)
{
    std::fflush(nullptr);
    std::_Exit(codice);
}

}  // namespace finestra
