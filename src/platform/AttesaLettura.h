#pragma once

// How a read waits for the writers (Scrittore.h) to be done with its file: as long as
// they take, since a read that went on would not see the file (held by the write) or
// would see it old. On the window thread the event loop runs meanwhile, so the window
// answers and the exit stays open, and from Avviso_Attesa_ms on the wait is told through
// each writer's Lettura_In_Attesa (the window's notices about saving show it); off that
// thread it looks again every few milliseconds.

#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

class ScrittoreBase;

namespace lettura {

// A read on the window thread still waiting after this long is told.
constexpr int Avviso_Attesa_ms = 300;

// Returns once `occupato` is false; `nome` the file, as the notice names it. A writer
// gone meanwhile is told nothing more.
void Attendi(const std::vector<ScrittoreBase *> &scrittori, const QString &nome, const std::function<bool()> &occupato);

}  // namespace lettura
