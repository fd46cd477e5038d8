// gamepeek: reads the running game's globals out of its memory for the
// end-to-end tests, so that they decide from the game's own state (its phase,
// cursor, clock) instead of from pictures caught between two polls.  The
// memory is read through /proc/PID/mem; the scripts find each global's
// address from the binary's symbol table and where the executable is mapped,
// and this program knows each global's type from the game's own header, so
// it reads each at its own size.  One small program serves every poll, which
// keeps polling cheap on a busy machine.
//
//   gamepeek PID ADDRESS NAME                 prints the global NAME (its
//       elements one after another for an array; a flag as 0 or 1; the
//       number of entries for a list)
//   gamepeek PID frames CLOCK PAUSED N SECS   waits until `gametime` (at
//       CLOCK) has changed N times; exits 3 at once while `paused` (at
//       PAUSED) is set, as the clock then stands still, and 4 when SECS
//       seconds pass first
//   gamepeek PID stall CLOCK PAUSED SECS      waits, once `gametime` (at
//       CLOCK) has first moved, until it stands still for SECS seconds
//       while `paused` (at PAUSED) is clear, and exits 6: the game runs no
//       frames, frozen or stopped.  Exits 1 when the game is gone first.
//   gamepeek PID watch ADDRESS                prints "SECONDS VALUE" whenever
//       `gamephase` changes (the first value too), until the game is gone
//   gamepeek exec READER PROGRAM [ARG...]     runs PROGRAM in this process,
//       letting process READER and its descendants read its memory where
//       the kernel would let only its ancestors (Yama's ptrace_scope 1)
//
// Addresses are hexadecimal.  Exits 1 once the game no longer runs, 2 on a
// usage error, 5 when the kernel does not let this process read the game.
// Every time limit runs on the steady clock, which a change of the wall
// clock does not move, and the seconds `watch` prints are on it too.
#include "shell/core/globals.h"
#include "world/ship.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

int usage() {
    std::fprintf(stderr, "usage: gamepeek PID ADDRESS NAME\n"
                         "       gamepeek PID frames CLOCK PAUSED N SECONDS\n"
                         "       gamepeek PID stall CLOCK PAUSED SECONDS\n"
                         "       gamepeek PID watch ADDRESS\n"
                         "       gamepeek exec READER PROGRAM [ARG...]\n");
    return 2;
}

constexpr int gone = 1;
constexpr int whilepaused = 3;
constexpr int timedout = 4;
constexpr int forbidden = 5;
constexpr int stalled = 6;

std::uint64_t address(const char* hex) {
    return std::strtoull(hex, nullptr, 16);
}

// Reads the game's object of type T at `at`; false once it is gone.
template <typename T> bool peek(int mem, std::uint64_t at, T& value) {
    return ::pread(mem, &value, sizeof value, off_t(at)) == ssize_t(sizeof value);
}

void put(int v) {
    std::printf("%d", v);
}
void put(bool v) {
    std::printf("%d", v ? 1 : 0);
}
void put(double v) {
    std::printf("%.17g", v);
}
template <typename T, std::size_t N> void put(const T (&v)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (i) std::printf(" ");
        put(v[i]);
    }
}

template <typename T> int print(int mem, std::uint64_t at) {
    T value;
    if (!peek(mem, at, value)) return gone;
    put(value);
    std::printf("\n");
    return 0;
}

// A list is printed as its number of entries.  Its object in the game's
// memory is not a list of this process's to copy: only the first two of its
// pointers are read, where the standard library keeps its first entry and
// the end of its entries.
struct listheader {
    std::uint64_t first, end;
};
static_assert(sizeof(std::vector<ship>) == 3 * sizeof(void*),
              "a list is three pointers: its entries, their end and its room");
template <typename T> int printcount(int mem, std::uint64_t at) {
    using entry = typename T::value_type;
    listheader h;
    if (!peek(mem, at, h)) return gone;
    if (h.end < h.first || (h.end - h.first) % sizeof(entry) != 0) {
        std::fprintf(stderr, "gamepeek: the list at %llx is not one of %zu-byte entries\n",
                     static_cast<unsigned long long>(at), sizeof(entry));
        return 2;
    }
    std::printf("%llu\n", static_cast<unsigned long long>((h.end - h.first) / sizeof(entry)));
    return 0;
}

// The globals the tests read, each with a reader of its own type.
struct global {
    const char* name;
    int (*print)(int, std::uint64_t);
};
#define QV_GLOBAL(name)                                                                            \
    { #name, print < decltype(name)> }
#define QV_LIST(name)                                                                              \
    { #name, printcount < decltype(name)> }
const global globals[] = {
    QV_GLOBAL(gamephase), QV_GLOBAL(selindex),  QV_GLOBAL(paused), QV_GLOBAL(mouseplayer),
    QV_GLOBAL(gametime),  QV_GLOBAL(transtime), QV_GLOBAL(keys),   QV_GLOBAL(p1cash),
    QV_GLOBAL(p2cash),    QV_GLOBAL(GFX_LEVEL), QV_LIST(p1hangar),
};
#undef QV_LIST
#undef QV_GLOBAL

double seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void nap() {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// The stand-still watch runs for the whole of a test: it looks less often.
void longnap() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

int awaitframes(int mem, std::uint64_t clock, std::uint64_t pausedflag, int frames, double limit) {
    const double start = seconds();
    decltype(gametime) last;
    if (!peek(mem, clock, last)) return gone;
    for (int seen = 0; seen < frames;) {
        if (seconds() - start >= limit) return timedout;
        nap();
        decltype(gametime) now;
        decltype(paused) stopped;
        if (!peek(mem, clock, now) || !peek(mem, pausedflag, stopped)) return gone;
        if (stopped) return whilepaused;
        if (now != last) {
            ++seen;
            last = now;
        }
    }
    return 0;
}

int awaitstall(int mem, std::uint64_t clock, std::uint64_t pausedflag, double limit) {
    decltype(gametime) first, last;
    if (!peek(mem, clock, first)) return gone;
    // Start-up has waits of its own: the stand-still counts from the first
    // frame on.
    do {
        longnap();
        if (!peek(mem, clock, last)) return gone;
    } while (last == first);
    double since = seconds();
    for (;;) {
        longnap();
        decltype(gametime) now;
        decltype(paused) stopped;
        if (!peek(mem, clock, now) || !peek(mem, pausedflag, stopped)) return gone;
        if (stopped || now != last) {
            last = now;
            since = seconds();
        } else if (seconds() - since >= limit) {
            return stalled;
        }
    }
}

int watch(int mem, std::uint64_t at) {
    decltype(gamephase) last = 0;
    bool first = true;
    for (;;) {
        decltype(gamephase) now;
        if (!peek(mem, at, now)) return gone;
        if (first || now != last) {
            std::printf("%.6f %d\n", seconds(), now);
            std::fflush(stdout);
            first = false;
            last = now;
        }
        nap();
    }
}

// Lets `reader` and its descendants read this process's memory, then
// becomes `argv[0]`.  A kernel without Yama refuses the request, and needs
// none: there the usual rules let the test's processes read the game.
int launch(const char* reader, char** argv) {
    const long pid = std::strtol(reader, nullptr, 10);
    if (pid <= 0) return usage();
    if (::prctl(PR_SET_PTRACER, static_cast<unsigned long>(pid), 0, 0, 0) != 0 && errno != EINVAL)
        std::fprintf(stderr, "gamepeek: cannot let process %ld read the game: %s\n", pid,
                     std::strerror(errno));
    ::execvp(argv[0], argv);
    std::fprintf(stderr, "gamepeek: cannot run %s: %s\n", argv[0], std::strerror(errno));
    return 127;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "exec") return launch(argv[2], argv + 3);
    if (argc < 4) return usage();
    const std::string path = std::string("/proc/") + argv[1] + "/mem";
    const int mem = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (mem < 0) return errno == EACCES || errno == EPERM ? forbidden : gone;
    const std::string what = argv[2];
    if (what == "frames" && argc == 7)
        return awaitframes(mem, address(argv[3]), address(argv[4]), std::atoi(argv[5]),
                           std::atof(argv[6]));
    if (what == "stall" && argc == 6)
        return awaitstall(mem, address(argv[3]), address(argv[4]), std::atof(argv[5]));
    if (what == "watch" && argc == 4) return watch(mem, address(argv[3]));
    if (argc != 4) return usage();
    for (const global& g : globals)
        if (argv[3] == std::string(g.name)) return g.print(mem, address(argv[2]));
    std::fprintf(stderr, "gamepeek: the tests read no global named %s\n", argv[3]);
    return 2;
}
