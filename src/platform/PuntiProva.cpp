/*
 * Forwards each test point to the PuntiProva last given to Imposta, read through an atomic pointer
 * so any thread may reach a point; with none set, each point does nothing and returns 0 or false.
 */
#include "platform/PuntiProva.h"

#include <atomic>

namespace punti_prova {

namespace {
std::atomic<PuntiProva *> impostati{nullptr};
}  // namespace

void Imposta(PuntiProva *punti) { impostati.store(punti); }

void Passo_Riparazione(PassoRiparazione passo)
{
    if (PuntiProva *p = impostati.load())
        p->Passo_Riparazione(passo);
}

int Passo_Scrittura(PassoScrittura passo)
{
    PuntiProva *p = impostati.load();
    // With no points set, 0 lets the write step go on.
    return p ? p->Passo_Scrittura(passo) : 0;
}

void Prima_Del_Blocco()
{
    if (PuntiProva *p = impostati.load())
        p->Prima_Del_Blocco();
}

bool Senza_Caratteri()
{
    PuntiProva *p = impostati.load();
    return p && p->Senza_Caratteri();
}

int Rifiuto_File_Anonimo()
{
    PuntiProva *p = impostati.load();
    return p ? p->Rifiuto_File_Anonimo() : 0;
}

}  // namespace punti_prova
