#include "shell/ui/Avvisi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

QMessageBox::Icon Icona(Avviso tipo)
{
    switch (tipo) {
    case Avviso::Critico:
        return QMessageBox::Critical;
    case Avviso::Attenzione:
        return QMessageBox::Warning;
    case Avviso::Informazione:
        return QMessageBox::Information;
    case Avviso::Domanda:
        return QMessageBox::Question;
    case Avviso::Nessuna:
        break;
    }
    return QMessageBox::NoIcon;
}

// In a test run of the whole process (WAVELORE_AVVISI_AUTOMATICI) a box prints itself
// and is closed by its caller: true then.
bool automatico(const QString &titolo, const QString &testo, const QString &dettaglio)
{
    if (!qEnvironmentVariableIsSet("WAVELORE_AVVISI_AUTOMATICI"))
        return false;
    std::fprintf(stdout, "AVVISO %s\n%s\n", titolo.toUtf8().constData(), testo.toUtf8().constData());
    if (!dettaglio.isEmpty())
        std::fprintf(stdout, "%s\n", dettaglio.toUtf8().constData());
    std::fflush(stdout);
    return true;
}

// A window made by Finestra_Attesa.
const char *const Proprieta_Attesa = "finestraAttesa";

// Room kept between a wait window and a box: their frames may not be known yet when placed
// (a title bar the window manager adds once it is mapped).
int scarto() { return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8; }

bool casellaAperta(const QWidget *w, const QWidget *attesa)
{
    return w != attesa && w->isVisible() && qobject_cast<const QDialog *>(w);
}

// A box shown moves every wait window it would lie under out of its way: its buttons stay
// where the trader can click them, whenever either came up.
class LontanoDalleAttese : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        // A message box sizes itself again as it shows: its own resize and move come after.
        const QEvent::Type tipo = evento->type();
        const auto *box = static_cast<QWidget *>(oggetto);
        if ((tipo == QEvent::Show || tipo == QEvent::Resize || tipo == QEvent::Move) && box->isVisible())
            for (QWidget *w : QApplication::topLevelWidgets()) {
                const int m = scarto();
                const QRect vicino = w->frameGeometry().adjusted(-m, -m, m, m);
                if (w->isVisible() && w->property(Proprieta_Attesa).toBool() && vicino.intersects(box->frameGeometry()))
                    finestra::Colloca_Attesa(w, w->parentWidget());
            }
        return QObject::eventFilter(oggetto, evento);
    }
};

void lontanoDalleAttese(QDialog *box) { box->installEventFilter(new LontanoDalleAttese(box)); }

// A box with OK alone, its texts plain; in an automatic run it closes by itself.
QMessageBox *avvisoOk(Avviso tipo, const QString &titolo, const QString &testo, const QString &dettaglio, QWidget *padre)
{
    auto *box = new QMessageBox(Icona(tipo), titolo, testo, QMessageBox::Ok, padre);
    lontanoDalleAttese(box);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(dettaglio);
    if (automatico(titolo, testo, dettaglio))
        QTimer::singleShot(0, box, &QMessageBox::accept);
    return box;
}

}  // namespace

namespace finestra {

void Mostra_Avviso(Avviso tipo, const QString &titolo, const QString &testo, const QString &dettaglio,
                   QWidget *padre)
{
    // Held by a guard: a parent gone while it is open takes the box with it.
    const QPointer<QMessageBox> box = avvisoOk(tipo, titolo, testo, dettaglio, padre);
    box->exec();
    delete box;
}

void Apri_Avviso(Avviso tipo, const QString &titolo, const QString &testo, QWidget *padre,
                 std::function<void()> chiuso)
{
    QMessageBox *box = avvisoOk(tipo, titolo, testo, {}, padre);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Modal to nothing: a window blocked by a modal box gets no close from the window
    // system, and the trader could not close Wavelore while the notice waits to be read.
    box->setWindowModality(Qt::NonModal);
    QObject::connect(box, &QDialog::finished, box, [chiuso = std::move(chiuso)] {
        if (chiuso)
            chiuso();
    });
    box->show();
}

bool Mostra_Domanda(Avviso tipo, const QString &titolo, const QString &testo, QWidget *padre)
{
    QMessageBox box(Icona(tipo), titolo, testo, QMessageBox::Yes | QMessageBox::No, padre);
    lontanoDalleAttese(&box);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

bool Mostra_Riprova(Avviso tipo, const QString &titolo, const QString &testo, const QString &dettaglio,
                    QWidget *padre)
{
    QMessageBox box(Icona(tipo), titolo, testo, QMessageBox::Retry | QMessageBox::Close, padre);
    lontanoDalleAttese(&box);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(dettaglio);
    box.button(QMessageBox::Retry)->setText(QStringLiteral("Riprova"));
    box.button(QMessageBox::Close)->setText(QStringLiteral("Esci"));
    box.setDefaultButton(QMessageBox::Retry);
    if (automatico(titolo, testo, dettaglio)) {
        std::fprintf(stdout, "RISPOSTA Esci\n");
        std::fflush(stdout);
        QTimer::singleShot(0, &box, [&box] { box.done(QMessageBox::Close); });
    }
    return box.exec() == QMessageBox::Retry;
}

QWidget *Finestra_Attesa(QWidget *padre, const QString &nome, QLabel *&testo)
{
    auto *w = new QWidget(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    w->setObjectName(QStringLiteral("Frm") + nome);
    w->setProperty(Proprieta_Attesa, true);
    w->setWindowTitle(QStringLiteral("Wavelore \u00AE"));
    testo = new QLabel(w);
    testo->setObjectName(QStringLiteral("Lbl") + nome);
    testo->setTextFormat(Qt::PlainText);
    auto *barra = new QProgressBar(w);
    barra->setRange(0, 0);
    barra->setTextVisible(false);
    auto *colonna = new QVBoxLayout(w);
    colonna->addWidget(testo);
    colonna->addWidget(barra);
    return w;
}

void Chiudi_Finestre_Modali()
{
    for (QWidget *p = QApplication::activePopupWidget(), *prima = nullptr; p && p != prima;
         prima = p, p = QApplication::activePopupWidget())
        p->close();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->isModal() || w->windowModality() != Qt::NonModal || qobject_cast<QMessageBox *>(w)))
            w->hide();
}

void Colloca_Attesa(QWidget *attesa, const QWidget *finestra)
{
    const QScreen *schermo = finestra && finestra->isVisible() ? finestra->screen() : QGuiApplication::primaryScreen();
    const QRect libero = schermo ? schermo->availableGeometry() : QRect();
    QRect posto(QPoint(0, 0), attesa->frameGeometry().size());
    posto.moveCenter(finestra && finestra->isVisible() ? finestra->geometry().center() : libero.center());
    // Below the lowest box that is up, else above the highest, as the screen allows.
    int sotto = std::numeric_limits<int>::min();
    int sopra = std::numeric_limits<int>::max();
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (casellaAperta(w, attesa)) {
            sotto = std::max(sotto, w->frameGeometry().bottom() + 1 + scarto());
            sopra = std::min(sopra, w->frameGeometry().top() - scarto());
        }
    if (sotto != std::numeric_limits<int>::min()) {
        QRect giu = posto;
        giu.moveTop(sotto);
        QRect su = posto;
        su.moveBottom(sopra - 1);
        posto = libero.isEmpty() || libero.contains(giu) || !libero.contains(su) ? giu : su;
    }
    attesa->move(attesa->pos() + posto.topLeft() - attesa->frameGeometry().topLeft());
}

}  // namespace finestra
