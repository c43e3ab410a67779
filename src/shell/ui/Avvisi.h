#pragma once

#include <QString>

#include <functional>

class QLabel;
class QWidget;

// The icon of a message box.
enum class Avviso { Critico, Attenzione, Informazione, Domanda, Nessuna };

namespace finestra {

// Every message box of the window goes through these: the text is always
// plain text, and the box is modal over `padre` (centred on the screen without one).

// A notice with a single OK button. When WAVELORE_AVVISI_AUTOMATICI is set (test
// runs of whole processes) the text is written to standard output and the box
// closes by itself, since nobody is there to press OK. A detail, when given, is
// shown under the text (and printed on the line after it).
void Mostra_Avviso(Avviso tipo, const QString &titolo, const QString &testo, const QString &dettaglio = {},
                   QWidget *padre = nullptr);

// The same notice, not waited for: the caller goes on at once and `chiuso` runs once the box
// is closed. Modal to nothing: it stays over `padre`, which the trader may still use and close.
// For what the trader need only read while the program works on: a box waited for inside
// another wait would hold that wait until answered.
void Apri_Avviso(Avviso tipo, const QString &titolo, const QString &testo, QWidget *padre,
                 std::function<void()> chiuso);

// A question with Yes and No; true for Yes.
bool Mostra_Domanda(Avviso tipo, const QString &titolo, const QString &testo, QWidget *padre = nullptr);

// A question whose two answers are "Riprova" (the default) and "Esci"; true for
// "Riprova". With WAVELORE_AVVISI_AUTOMATICI set it prints itself as a notice does,
// then the answer, and answers "Esci": nobody is there to clear what it asks about.
bool Mostra_Riprova(Avviso tipo, const QString &titolo, const QString &testo, const QString &dettaglio = {},
                    QWidget *padre = nullptr);

// A small window over `padre` that says the program waits, its text in `testo`, with a busy
// bar: how long the disk or another program takes is not known. Named "Frm" + `nome` (its
// text "Lbl" + `nome`), not modal; shown by the caller once sized.
QWidget *Finestra_Attesa(QWidget *padre, const QString &nome, QLabel *&testo);

// Places a window that says the program waits (Finestra_Attesa, already sized) centred on
// `finestra` (the screen when it is not shown), but never over a box that is up (a notice, a
// question): just below them, or above them when the screen has no room below. A box shown
// later moves such windows out of its way alike.
void Colloca_Attesa(QWidget *attesa, const QWidget *finestra);

// The exit has begun: every popup, modal window and message box still open (a notice, a
// question, a message window) is closed unanswered. The code waiting for its answer never runs again,
// so nothing is left on screen waiting for a click.
void Chiudi_Finestre_Modali();

}  // namespace finestra
