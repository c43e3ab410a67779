// Every test program gives one verdict whatever the machine's regional settings: before any
// test runs, the program reads prova::Regione_Prova as them. The machine's own still reach
// what reads them around QLocale (the C library's numbers and the programs a test starts),
// which the CTest runs under other settings look for.

#include "RegioneProva.h"

namespace {

[[maybe_unused]] const bool regioneImpostata = [] {
    QLocale::setDefault(prova::Regione_Prova());
    return true;
}();

}  // namespace
