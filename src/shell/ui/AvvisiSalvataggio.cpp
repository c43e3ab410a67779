#include "shell/ui/AvvisiSalvataggio.h"

#include "platform/Scrittore.h"
#include "shell/ui/Avvisi.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

AvvisiSalvataggio::AvvisiSalvataggio(std::initializer_list<ScrittoreBase *> scrittori, QWidget *finestra)
    : QObject(finestra), m_finestra(finestra)
{
    setObjectName(QStringLiteral("AvvisiSalvataggio"));
    for (ScrittoreBase *s : scrittori)
        m_fonti.push_back({s, {}});
    for (std::size_t i = 0; i < m_fonti.size(); ++i) {
        ScrittoreBase *s = m_fonti[i].scrittore;
        connect(s, &ScrittoreBase::Scrittura_Fallita, this,
                [this, i](int richiedente, const QString &nome, const QString &causa) {
                    Fonte &f = m_fonti[i];
                    // A writer of one-off saves tells each failure: none is lost to the next.
                    if (f.scrittore)
                        f.testo += (f.testo.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                                   f.scrittore->Testo_Avviso(richiedente, nome, causa);
                    if (!m_aperto)
                        Mostra();
                });
        // Caught up while another notice was open: nothing left to tell of it.
        connect(s, &ScrittoreBase::Scrittura_Ripresa, this, [this, i] { m_fonti[i].testo.clear(); });
        s->Imposta_Avvisi_Lettura(this);
    }
    m_discoFermo.setSingleShot(true);
    connect(&m_discoFermo, &QTimer::timeout, this, [this] { Mostra_Attesa(); });
}

AvvisiSalvataggio::~AvvisiSalvataggio()
{
    for (const Fonte &f : m_fonti)
        if (f.scrittore && f.scrittore->Avvisi_Lettura() == this)
            f.scrittore->Imposta_Avvisi_Lettura(nullptr);
}

void AvvisiSalvataggio::Attesa_Lettura(const QString &nome, bool inizio)
{
    // A handler run in one read's wait may read too: the innermost's file is shown, and
    // the window goes once every read has gone on.
    if (inizio) {
        if (m_letture.isEmpty())
            m_discoFermo.start(Disco_Fermo_ms);
        m_letture << nome;
    } else {
        m_letture.removeOne(nome);
        if (m_letture.isEmpty())
            m_discoFermo.stop();
    }
    Mostra_Attesa();
}

void AvvisiSalvataggio::Mostra_Attesa()
{
    delete m_attesa;
    if (m_letture.isEmpty() || !m_finestra)
        return;
    QString testo = QStringLiteral("Lettura di %1 in attesa del salvataggio in corso...").arg(m_letture.last());
    // Started with the first read told, stopped with the last: not running, it has run out.
    if (!m_discoFermo.isActive())
        testo += QStringLiteral("\nIl disco non risponde: se si chiude Wavelore, ci\u00F2 che \u00E8 gi\u00E0 "
                                "salvato non si perde.");
    QLabel *etichetta = nullptr;
    QWidget *w = finestra::Finestra_Attesa(m_finestra, QStringLiteral("AttesaLettura"), etichetta);
    etichetta->setText(testo);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->adjustSize();
    finestra::Colloca_Attesa(w, m_finestra);
    w->show();
    m_attesa = w;
}

void AvvisiSalvataggio::Mostra()
{
    // Not waited for: a read's or the exit's wait running when a writer fails goes on while
    // the notice is open. What failed meanwhile comes in the next, all in one.
    QStringList testi;
    for (Fonte &f : m_fonti) {
        if (!f.testo.isEmpty() && f.scrittore && !f.scrittore->Fallimenti_Trattenuti())
            testi << f.testo;
        f.testo.clear();
    }
    if (testi.isEmpty())
        return;
    m_aperto = true;
    finestra::Apri_Avviso(Avviso::Attenzione, QStringLiteral("Wavelore \u00AE"), testi.join(QStringLiteral("\n\n")),
                          m_finestra, [guardia = QPointer<AvvisiSalvataggio>(this)] {
                              if (!guardia)
                                  return;
                              guardia->m_aperto = false;
                              guardia->Mostra();
                          });
}
