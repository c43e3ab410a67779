#pragma once

// The one way the program writes a file for good: the new contents go into a file aside in
// the file's folder, which is synced, then takes the file's name in one step, and the folder
// is synced. A step that fails leaves the file as it was (but the last, the folder's sync,
// after which the file is whole with its new contents), and so does a process killed at any
// moment; nothing is left beside the file (the file aside has no name until its rename where
// the system allows it; else it is "<name>.XXXXXX", which a kill may leave: each such name is
// noted while it exists, and the next start removes what a kill left, Rimuovi_Rimasti).
// A link is followed: the file it leads to is replaced, the link stays.

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <utility>

namespace file_durevole {

// The steps of a write that a test may hold up or make fail, on the thread that writes.
// A step that fails leaves errno set to its cause, as the system leaves it.
class Disco {
public:
    virtual ~Disco() = default;
    // Half the contents are in the file aside; the file itself is still the old one.
    virtual void A_Meta_File(const QString &percorso) = 0;
    // The file aside, complete, reaches the disk; `errore` may give the system's words.
    virtual bool Sincronizza(QFileDevice &file, QString &errore) = 0;
    // The file aside `aParte` takes the name `percorso`, the old file going in that step.
    virtual bool Rinomina(const QString &aParte, const QString &percorso) = 0;
    // The folder's names reach the disk.
    virtual bool Sincronizza_Cartella(const QString &cartella) = 0;
};

// The program's disk. Each step first passes the test point punti_prova::Passo_Scrittura.
class DiscoReale : public Disco {
public:
    void A_Meta_File(const QString &percorso) override;
    bool Sincronizza(QFileDevice &file, QString &errore) override;
    bool Rinomina(const QString &aParte, const QString &percorso) override;
    bool Sincronizza_Cartella(const QString &cartella) override;
};

// The disk a writer's thread writes through, which a test may change while it runs.
class DiscoCondiviso {
public:
    std::shared_ptr<Disco> Prendi() const
    {
        std::lock_guard blocco(m_mutex);
        return m_disco;
    }
    // From the next write on; null puts back the program's disk.
    void Imposta(std::shared_ptr<Disco> disco)
    {
        std::lock_guard blocco(m_mutex);
        m_disco = disco ? std::move(disco) : std::make_shared<DiscoReale>();
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<Disco> m_disco = std::make_shared<DiscoReale>();
};

// The files a writer has already put in place during the write under way (the new contents
// renamed over the file), its folder's sync not yet confirmed: by then the file holds the new
// contents whatever happens to the rest of the write. Marked on the writer's thread, read on
// any.
class InPosto {
public:
    void Segna(const QString &nome)
    {
        std::lock_guard blocco(m_mutex);
        if (!m_nomi.contains(nome))
            m_nomi << nome;
    }
    void Svuota()
    {
        std::lock_guard blocco(m_mutex);
        m_nomi.clear();
    }
    bool Contiene(const QString &nome) const
    {
        std::lock_guard blocco(m_mutex);
        return m_nomi.contains(nome);
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_nomi;
};

// `disco`, marking `nome` in `inPosto` once the rename has put the new contents in place.
class DiscoCheSegna : public Disco {
public:
    DiscoCheSegna(Disco &disco, InPosto &inPosto, QString nome)
        : m_disco(disco), m_inPosto(inPosto), m_nome(std::move(nome))
    {
    }
    void A_Meta_File(const QString &percorso) override { m_disco.A_Meta_File(percorso); }
    bool Sincronizza(QFileDevice &file, QString &errore) override { return m_disco.Sincronizza(file, errore); }
    bool Rinomina(const QString &aParte, const QString &percorso) override
    {
        const bool fatto = m_disco.Rinomina(aParte, percorso);
        if (fatto)
            m_inPosto.Segna(m_nome);
        return fatto;
    }
    bool Sincronizza_Cartella(const QString &cartella) override { return m_disco.Sincronizza_Cartella(cartella); }

private:
    Disco &m_disco;
    InPosto &m_inPosto;
    QString m_nome;
};

struct Esito {
    bool ok = true;
    QString causa;  // why not, in the trader's words (errori_file::Causa_Scrittura)
};

// `percorso` holds `contenuto`, written for good.
Esito Scrivi(const QString &percorso, const QByteArray &contenuto, Disco &disco);
Esito Scrivi(const QString &percorso, const QByteArray &contenuto);

// From now on each name a file aside is given is noted in folder `cartella` (made when
// missing), one small file a name, until the file aside goes or takes the file's name:
// what a write killed midway left is then known for sure, wherever it was. Empty: not noted.
void Annota_Nomi_In(const QString &cartella);
// Removes the files aside that writes killed midway left, as the notes of the folder
// Annota_Nomi_In names tell, and those notes: only a plain file at a noted name goes. A note
// whose folder is not there now (a stick taken out) stays for the next start. Run at start,
// before anything is written; returns how many files went.
int Rimuovi_Rimasti();

// What was written into a file, or renamed in a folder, reaches the disk: false, errno set,
// when the system refuses. For a file built aside by other means (a database) before it is
// renamed into place.
bool Sincronizza_Percorso(const QString &percorso);

}  // namespace file_durevole
