/*
 * Blocks until the busy test turns false. With no application object, or off its thread, it sleeps
 * 5 ms between checks. On that thread a 5 ms timer checks inside a local event loop, and a wait
 * that reaches Avviso_Attesa_ms is announced once to each writer, followed by the matching end
 * notice.
 */
#include "platform/AttesaLettura.h"

#include "platform/Scrittore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace lettura {

void Attendi(const std::vector<ScrittoreBase *> &scrittori, const QString &nome, const std::function<bool()> &occupato)
{
    if (!occupato())
        return;
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        while (occupato())
            QThread::msleep(5);
        return;
    }
    // Guarded pointers: a writer destroyed while the loop runs reads as null and is skipped by
    // both notices.
    std::vector<QPointer<ScrittoreBase>> avvisati(scrittori.begin(), scrittori.end());
    const auto di = [&](bool inizio) {
        for (const QPointer<ScrittoreBase> &s : avvisati)
            if (s)
                emit s->Lettura_In_Attesa(nome, inizio);
    };
    QElapsedTimer orologio;
    orologio.start();
    bool detto = false;
    QEventLoop ciclo;
    QTimer sonda;
    QObject::connect(&sonda, &QTimer::timeout, &ciclo, [&] {
        if (!occupato()) {
            ciclo.quit();
        } else if (!detto && orologio.elapsed() >= Avviso_Attesa_ms) {
            detto = true;
            di(true);
        }
    });
    sonda.start(5);
    ciclo.exec();
    if (detto)
        di(false);
}

}  // namespace lettura
