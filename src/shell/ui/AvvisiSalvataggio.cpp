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
                    if (f.scrittore)
                        f.testo = f.scrittore->Testo_Avviso(richiedente, nome, causa);
                    if (!m_aperto)
                        Mostra();
                });
        // Caught up while another notice was open: nothing left to tell of it.
        connect(s, &ScrittoreBase::Scrittura_Ripresa, this, [this, i] { m_fonti[i].testo.clear(); });
        connect(s, &ScrittoreBase::Lettura_In_Attesa, this,
                [this](const QString &nome, bool inizio) { Attesa_Lettura(nome, inizio); });
    }
}

void AvvisiSalvataggio::Attesa_Lettura(const QString &nome, bool inizio)
{
    // A handler run in one read's wait may read too: the innermost's file is shown, and
    // the window goes once every read has gone on.
    if (inizio)
        m_letture << nome;
    else
        m_letture.removeOne(nome);
    delete m_attesa;
    if (m_letture.isEmpty() || !m_finestra)
        return;
    QLabel *testo = nullptr;
    QWidget *w = finestra::Finestra_Attesa(m_finestra, QStringLiteral("AttesaLettura"), testo);
    testo->setText(QStringLiteral("Lettura di %1 in attesa del salvataggio in corso...").arg(m_letture.last()));
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->adjustSize();
    w->move(m_finestra->geometry().center() - w->rect().center());
    w->show();
    m_attesa = w;
}

void AvvisiSalvataggio::Mostra()
{
    // What failed while a notice was open comes in the next, all in one.
    for (;;) {
        QStringList testi;
        for (Fonte &f : m_fonti) {
            if (!f.testo.isEmpty() && f.scrittore && !f.scrittore->Fallimenti_Trattenuti())
                testi << f.testo;
            f.testo.clear();
        }
        if (testi.isEmpty())
            return;
        m_aperto = true;
        finestra::Mostra_Avviso(Avviso::Attenzione, QStringLiteral("Wavelore \u00AE"), testi.join(QStringLiteral("\n\n")),
                                {}, m_finestra);
        m_aperto = false;
    }
}
