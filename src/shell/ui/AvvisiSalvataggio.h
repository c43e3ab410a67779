#pragma once

// The window's one route for notices about saving, whichever writer failed (the
// history files', the archive's for the settings saved on their own and the trader's
// own). Each writer tells a failing period once; here one notice about saving is open at
// a time. A failure told while it is open is told in the next one, once the open one is
// closed, unless its writer caught up meanwhile (Scrittura_Ripresa): then nobody need
// hear of it. While a writer keeps its failures for the exit, nothing of it opens.
// A read held up by a writer (Lettura_In_Attesa) is told here too, in a small window over
// the form that goes once the read goes on: "Lettura di Sistema3.dat in attesa del
// salvataggio in corso...".

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

class ScrittoreBase;
class QWidget;

class AvvisiSalvataggio : public QObject {
    Q_OBJECT
public:
    AvvisiSalvataggio(std::initializer_list<ScrittoreBase *> scrittori, QWidget *finestra);

    // A notice about saving is open now.
    bool Aperto() const { return m_aperto; }

private:
    struct Fonte {
        QPointer<ScrittoreBase> scrittore;
        QString testo;  // told and not yet shown; empty: nothing waiting
    };
    void Mostra();
    void Attesa_Lettura(const QString &nome, bool inizio);

    std::vector<Fonte> m_fonti;
    QPointer<QWidget> m_finestra;
    bool m_aperto = false;
    QStringList m_letture;        // the files reads wait for, the innermost last
    QPointer<QWidget> m_attesa;   // the window telling it
};
