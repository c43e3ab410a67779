#pragma once

// The test points a child process is told by its environment, for the tests that start a
// whole program:
//   WAVELORE_PROVA_ARRESTO_RIPARAZIONE  copia | completa | accantonato | in_posto: the process
//                                       ends with status 86 at that step of a repair, as a crash would;
//   WAVELORE_PROVA_RITARDO_BLOCCO       milliseconds between opening the single-copy lock's
//                                       folder or file and locking it;
//   WAVELORE_PROVA_SENZA_CARATTERI      set: the program's face is sought where there is none;
//   WAVELORE_PROVA_SENZA_FILE_ANONIMO   set: the disk refuses nameless files as vfat does
//                                       (EOPNOTSUPP at the open), so every file written for good is
//                                       built aside under a name;
//   WAVELORE_PROVA_ADESSO               an ISO 8601 instant ("2026-12-16T11:00:00.000Z"): the
//                                       program's "now" at its start, from which its clock runs on.
// The shipped program never reads them: tools/wavelore-prova reads them all, tools/riscrivi-storico
// "now" and the disk's, the other tools and the tests "now".

#include "platform/PuntiProva.h"

#include <QDateTime>

class PuntiProvaAmbiente : public PuntiProva {
public:
    PuntiProvaAmbiente();
    void Passo_Riparazione(PassoRiparazione passo) override;
    int Passo_Scrittura(PassoScrittura) override { return 0; }
    void Prima_Del_Blocco() override;
    bool Senza_Caratteri() override { return m_senzaCaratteri; }
    int Rifiuto_File_Anonimo() override { return m_rifiutoFileAnonimo; }

    // "Now" from WAVELORE_PROVA_ADESSO when it is set, else `altrimenti` when given; either way
    // also named to the programs started from here on. False, said on standard error, when the
    // variable names no instant.
    static bool Adesso_Da_Ambiente(const QDateTime &altrimenti = QDateTime());
    // "Now" for this program and for those it starts from here on.
    static void Imposta_Adesso(const QDateTime &adesso);

    // Status of a process ended at a step of a repair.
    static constexpr int Codice_Arresto = 86;

private:
    int m_arresto = -1;  // the step, as a PassoRiparazione
    int m_ritardoMs = 0;
    bool m_senzaCaratteri = false;
    int m_rifiutoFileAnonimo = 0;
};
