#include "platform/Lettura.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace lettura {

void Attendi(const std::vector<ScrittoreBase *> &scrittori, const QString &nome, ScrittoreBase::Impegno impegno)
{
    const std::vector<QPointer<ScrittoreBase>> attesi(scrittori.begin(), scrittori.end());
    const auto impegnato = [&] {
        return std::any_of(attesi.begin(), attesi.end(),
                           [&](const QPointer<ScrittoreBase> &s) { return s && s->Impegnato(nome, impegno); });
    };
    if (!impegnato())
        return;
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        // Each in turn: what a reader holds off does not start again behind it.
        for (ScrittoreBase *s : scrittori)
            s->Attendi_Libero(nome, impegno);
        return;
    }
    QEventLoop ciclo;
    const auto guarda = [&] {
        if (!impegnato())
            ciclo.quit();
    };
    for (const QPointer<ScrittoreBase> &s : attesi) {
        if (!s)
            continue;
        QObject::connect(s, &ScrittoreBase::Scrittura_Conclusa, &ciclo, guarda, Qt::QueuedConnection);
        QObject::connect(s, &QObject::destroyed, &ciclo, guarda, Qt::QueuedConnection);
    }
    // Looked at again once connected: a write that ended in between is not missed.
    if (!impegnato())
        return;
    // Each one that tells the trader, once, however many writers it speaks for; told the
    // end only while its writer still has it.
    std::vector<std::pair<QPointer<ScrittoreBase>, AvvisiLettura *>> detti;
    QTimer avviso;
    avviso.setSingleShot(true);
    QObject::connect(&avviso, &QTimer::timeout, &ciclo, [&] {
        for (const QPointer<ScrittoreBase> &s : attesi) {
            AvvisiLettura *a = s ? s->Avvisi_Lettura() : nullptr;
            if (!a || std::any_of(detti.begin(), detti.end(), [a](const auto &d) { return d.second == a; }))
                continue;
            detti.emplace_back(s, a);
            a->Attesa_Lettura(nome, true);
        }
    });
    avviso.start(Avviso_Attesa_ms);
    ciclo.exec();
    for (const auto &[s, a] : detti)
        if (s && s->Avvisi_Lettura() == a)
            a->Attesa_Lettura(nome, false);
}

}  // namespace lettura
