/*
 * Replaces fsync, fdatasync and usleep for the whole process. Each wrapper counts its call,
 * separately when it runs on the main thread (whose thread id equals the process id), and then
 * forwards to the next definition that dlsym(RTLD_NEXT) finds. The two sync wrappers also record
 * the descriptor's path and first wait out the delay set by Imposta_Ritardo.
 */
#include "SincronieLente.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace {

std::atomic<int> ritardoMs{0};
std::atomic<std::uint64_t> totali{0};
std::atomic<std::uint64_t> principale{0};
std::atomic<std::uint64_t> pausePrincipale{0};
std::mutex guardia;
std::vector<std::string> percorsi;

void Annota(int fd)
{
    char collegamento[64];
    char percorso[4096];
    std::snprintf(collegamento, sizeof collegamento, "/proc/self/fd/%d", fd);
    // readlink writes no terminating null, so n serves as the length; a failed readlink stores an
    // empty path.
    const ssize_t n = ::readlink(collegamento, percorso, sizeof percorso - 1);
    const std::lock_guard<std::mutex> chiusa(guardia);
    percorsi.emplace_back(percorso, n > 0 ? size_t(n) : 0);
}

using Sincronia = int (*)(int);

int Passa(const char *nome, int fd)
{
    ++totali;
    if (::gettid() == ::getpid())
        ++principale;
    Annota(fd);
    if (const int ms = ritardoMs.load(); ms > 0) {
        // For example, 1500 ms becomes {1 s, 500000000 ns}.
        timespec attesa{ms / 1000, long(ms % 1000) * 1'000'000L};
        // nanosleep writes the time still left back into attesa, so after a signal the loop sleeps
        // only the remainder.
        while (::nanosleep(&attesa, &attesa) != 0 && errno == EINTR) {
        }
    }
    // The next definition in the lookup order: the C library's, or a sanitizer's in front of it.
    const auto reale = reinterpret_cast<Sincronia>(::dlsym(RTLD_NEXT, nome));
    if (!reale) {
        errno = ENOSYS;
        return -1;
    }
    return reale(fd);
}

}  // namespace

extern "C" int usleep(useconds_t microsecondi)
{
    if (::gettid() == ::getpid())
        ++pausePrincipale;
    using Pausa = int (*)(useconds_t);
    const auto reale = reinterpret_cast<Pausa>(::dlsym(RTLD_NEXT, "usleep"));
    if (!reale) {
        errno = ENOSYS;
        return -1;
    }
    return reale(microsecondi);
}

extern "C" int fsync(int fd) { return Passa("fsync", fd); }
extern "C" int fdatasync(int fd) { return Passa("fdatasync", fd); }

namespace sincronie {

// A negative value is stored as 0, meaning no wait.
void Imposta_Ritardo(int millisecondi) { ritardoMs.store(millisecondi < 0 ? 0 : millisecondi); }
std::uint64_t Totali() { return totali.load(); }
std::uint64_t Sul_Thread_Principale() { return principale.load(); }
std::uint64_t Pause_Sul_Thread_Principale() { return pausePrincipale.load(); }

std::vector<std::string> Percorsi()
{
    const std::lock_guard<std::mutex> chiusa(guardia);
    // Returns a copy taken under the lock, so the caller can read it while other threads keep
    // syncing.
    return percorsi;
}

}  // namespace sincronie
