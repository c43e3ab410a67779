#pragma once

// The window's one route for notices about saving, whichever writer failed (the
// history files', the archive's for the settings saved on their own and the trader's
// own, the pictures'). Each writer tells a failing period once (the pictures' writer each
// picture that failed); here one notice about saving is open at a time, and nothing waits
// for it to be answered: a read's wait under way when a writer fails goes on beneath it. A
// failure told while it is open is told in the next one, once the open one is closed,
// unless its writer caught up meanwhile (Scrittura_Ripresa): then nobody need hear of it. While a writer keeps its failures for the exit, nothing of it opens.
// A read held up by a writer (AvvisiLettura, platform/Lettura.h) is told here too, in a
// small window over the form that goes once the read goes on: "Lettura di Sistema3.dat in
// attesa del salvataggio in corso..."; a save that has not ended Disco_Fermo_ms later is a
// disk that does not answer, and the window says so, and that closing keeps what is saved.

#include "platform/Lettura.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <initializer_list>
#include <vector>

class ScrittoreBase;
class QWidget;

class AvvisiSalvataggio : public QObject, public AvvisiLettura {
    Q_OBJECT
public:
    AvvisiSalvataggio(std::initializer_list<ScrittoreBase *> scrittori, QWidget *finestra);
    ~AvvisiSalvataggio() override;

    // A notice about saving is open now.
    bool Aperto() const { return m_aperto; }
    // AvvisiLettura
    void Attesa_Lettura(const QString &nome, bool inizio) override;

    // How long a read's wait is told before the disk is said not to answer; tests shorten it.
    int Disco_Fermo_ms = 10000;

private:
    struct Fonte {
        QPointer<ScrittoreBase> scrittore;
        QString testo;  // told and not yet shown; empty: nothing waiting
    };
    void Mostra();
    void Mostra_Attesa();

    std::vector<Fonte> m_fonti;
    QPointer<QWidget> m_finestra;
    bool m_aperto = false;
    QStringList m_letture;        // the files reads wait for, the innermost last
    QPointer<QWidget> m_attesa;   // the window telling it
    QTimer m_discoFermo;          // from the first read told until every read has gone on
};
