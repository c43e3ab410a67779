#pragma once

#include "platform/FileDurevole.h"

#include <QSemaphore>
#include <atomic>
#include <cerrno>

// A disk for the history writer (ScrittoreStorico::Imposta_Disco) whose syncs wait for
// the test's word (`via`), at most `attesaMs` each, so a test can catch the writer
// inside one or make it slow. It fails as a full disk does (errno `codice`, ENOSPC
// unless set): every sync while `guasto`, else the next `guasti` ones.
struct DiscoProva : file_durevole::DiscoReale {
    explicit DiscoProva(int attesaMs_ = 10000) : attesaMs(attesaMs_) {}

    const int attesaMs;
    QSemaphore via;
    std::atomic<int> sincronie = 0;
    std::atomic<bool> guasto = false;
    std::atomic<int> guasti = 0;
    std::atomic<int> codice = ENOSPC;
    std::atomic<int> fallite = 0;
    // Set by the test when its call on the window thread ran; read when the first sync ends.
    std::atomic<bool> chiamataFinestra = false;
    std::atomic<bool> chiamataPrimaDellaFine = false;

    // A folder's sync, the last step of a write, held this long (the file already in place).
    std::atomic<int> attesaCartellaMs = 0;

    bool Sincronizza_Cartella(const QString &cartella) override
    {
        if (const int ms = attesaCartellaMs.load(); ms > 0)
            QSemaphore().tryAcquire(1, ms);
        return file_durevole::DiscoReale::Sincronizza_Cartella(cartella);
    }

    bool Sincronizza(QFileDevice &file, QString &errore) override
    {
        int restanti = guasti.load();
        while (restanti > 0 && !guasti.compare_exchange_weak(restanti, restanti - 1)) {
        }
        if (guasto || restanti > 0) {
            ++fallite;
            errno = codice;
            return false;
        }
        const bool prima = sincronie.fetch_add(1) == 0;
        via.tryAcquire(1, attesaMs);
        if (prima)
            chiamataPrimaDellaFine = chiamataFinestra.load();
        return file_durevole::DiscoReale::Sincronizza(file, errore);
    }
};
