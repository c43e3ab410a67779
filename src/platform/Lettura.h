#pragma once

// How a read waits for the writers (Scrittore.h) to be done with its file: as long as
// they take, since a read that went on would not see the file (held by the write) or
// would see it old. The wait wakes on the writers' own news that a write ended
// (Scrittura_Conclusa), never on a clock. On the window thread the event loop runs
// meanwhile, input included: the window answers, the exit stays open, and what a click
// may start meanwhile is refused by its own guard (one loading at a time, the window's
// hold during a change of market). From Avviso_Attesa_ms on the wait is told to each
// writer's AvvisiLettura (the window's notices about saving). Off that thread it sleeps
// until the writers are done.

#include <QString>
#include <vector>

#include "platform/Scrittore.h"

// Who tells the trader that a read waits for a save of the program's own.
class AvvisiLettura {
public:
    virtual ~AvvisiLettura() = default;
    // A read of `nome` has waited Avviso_Attesa_ms (`inizio` true), and goes on (false).
    virtual void Attesa_Lettura(const QString &nome, bool inizio) = 0;
};

namespace lettura {

// A read on the window thread still waiting after this long is told.
constexpr int Avviso_Attesa_ms = 300;

// Returns once none of `scrittori` has `impegno` for file `nome` (as the notice names it).
// A writer gone meanwhile is waited for no more.
void Attendi(const std::vector<ScrittoreBase *> &scrittori, const QString &nome, ScrittoreBase::Impegno impegno);

}  // namespace lettura
