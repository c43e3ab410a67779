#pragma once

#include "platform/PuntiProva.h"

#include <QThread>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>

// While it lives, the files the program writes for good on its own disk (file_durevole::Scrivi
// without a disk of the test's) fail at step `passo` with `codice`, a full disk's unless told;
// with `fermaAMeta` the writer stops at half a file, prints "META" and waits to be killed, and
// `aMeta` runs there; with `rifiutoAnonimo` the disk refuses a nameless file with that error
// code, as one without O_TMPFILE does, and each file is built aside under a name.
struct GuastoScrittura : PuntiProva {
    explicit GuastoScrittura(std::optional<PassoScrittura> passo_, int codice_ = ENOSPC)
        : passo(passo_), codice(codice_)
    {
        punti_prova::Imposta(this);
    }
    ~GuastoScrittura() override { punti_prova::Imposta(nullptr); }
    GuastoScrittura(const GuastoScrittura &) = delete;
    GuastoScrittura &operator=(const GuastoScrittura &) = delete;

    int Passo_Scrittura(PassoScrittura p) override
    {
        if (p == PassoScrittura::A_Meta && aMeta)
            aMeta();
        if (p == PassoScrittura::A_Meta && fermaAMeta) {
            std::printf("META\n");
            std::fflush(stdout);
            QThread::sleep(60);
        }
        return p == passo ? codice : 0;
    }
    void Passo_Riparazione(PassoRiparazione) override {}
    void Prima_Del_Blocco() override {}
    bool Senza_Caratteri() override { return false; }
    int Rifiuto_File_Anonimo() override { return rifiutoAnonimo; }

    const std::optional<PassoScrittura> passo;
    const int codice;
    bool fermaAMeta = false;
    int rifiutoAnonimo = 0;
    std::function<void()> aMeta;
};
