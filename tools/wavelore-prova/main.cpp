// The program as shipped, with the test points and the "now" its environment names
// (tests/common/ambiente/PuntiProvaAmbiente.h): the tests that start a whole program with a
// point set start this one. Never shipped.

#include "PuntiProvaAmbiente.h"

#include "shell/ui/Avvio.h"

int main(int argc, char *argv[])
{
    if (!PuntiProvaAmbiente::Adesso_Da_Ambiente())
        return 2;
    static PuntiProvaAmbiente punti;
    punti_prova::Imposta(&punti);
    return wavelore::Avvia(argc, argv);
}
