// Every test program gives one verdict whatever the machine's date: before any test runs,
// "now" is prova::Adesso_Prova, or the instant a test that started this program named.

#include "OrologioProva.h"

#include <cstdlib>

namespace {

[[maybe_unused]] const bool adessoImpostato = [] {
    if (!PuntiProvaAmbiente::Adesso_Da_Ambiente(prova::Adesso_Prova()))
        std::exit(2);
    return true;
}();

}  // namespace
