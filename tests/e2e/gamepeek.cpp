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
//   gamepeek PID stall CLOCK PAUSED SECS START
//       waits until `gametime` (at CLOCK) stands still for SECS seconds
//       while `paused` (at PAUSED) is clear, and exits 6: the game runs no
//       frames, frozen or stopped.  A game that has not moved its clock
//       START seconds after its process began (it never ran a first frame)
//       exits 8.
//   gamepeek PID watch ADDRESS                prints "SECONDS VALUE" whenever
//       `gamephase` changes (the first value too), until the game is gone
//   gamepeek exec READER PROGRAM [ARG...]     runs PROGRAM in this process,
//       letting process READER and its descendants read its memory where
//       the kernel would let only its ancestors (Yama's ptrace_scope 1)
//
// Exit statuses: 0 done; 1 the game is gone, or going (it has begun to exit
// or has exited, whoever asks: a caller without CAP_SYS_PTRACE is refused
// an exiting process's memory, and that refusal means the same); 2 a usage
// error; 5 the read is refused (by the rule below, or by the kernel); 7 a
// read of the running game failed.  On 5 and 7 a line on standard error
// says which global and why.
//
// The rule of ptrace_scope 1 holds here on every kernel: a process may read
// the game only as the game's ancestor, or as the reader the game named
// (`exec`) or a descendant of it.  A kernel without Yama would let a test
// read from the wrong process; this one refuses it as Yama would, so such a
// test fails on every machine, not only on those with Yama.
//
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
#include <ctime>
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
                         "       gamepeek PID stall CLOCK PAUSED SECONDS START\n"
                         "       gamepeek PID watch ADDRESS\n"
                         "       gamepeek exec READER PROGRAM [ARG...]\n");
    return 2;
}

constexpr int ok = 0;
constexpr int gone = 1;
constexpr int whilepaused = 3;
constexpr int timedout = 4;
constexpr int refused = 5;
constexpr int stalled = 6;
constexpr int unreadable = 7;
constexpr int nofirstframe = 8;

// Where `exec` names the game's reader: in the game's own environment,
// which any process of its user may read (the kernel keeps the reader that
// the game gave it to itself).
constexpr char readervar[] = "QV_GAME_READER";

std::uint64_t address(const char* hex) {
    return std::strtoull(hex, nullptr, 16);
}

// What /proc/PID/stat tells of a process.
struct procstate {
    bool there = false;
    char state = 0;
    long parent = 0;
    unsigned long flags = 0;
    unsigned long long started = 0; // clock ticks after the boot
};

procstate stateof(long pid) {
    procstate p;
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f) return p;
    char line[1024];
    const size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    line[n] = 0;
    // The command, in parentheses, may hold blanks and parentheses itself.
    const char* close = std::strrchr(line, ')');
    if (!close || close[1] != ' ') return p;
    p.there = std::sscanf(close + 2,
                          "%c %ld %*d %*d %*d %*d %lu %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d "
                          "%*d %llu",
                          &p.state, &p.parent, &p.flags, &p.started) == 4;
    return p;
}

// Whether the game has begun to exit, has exited or is no more.  Its
// memory is then gone or going, and the kernel may refuse it to a caller
// without CAP_SYS_PTRACE rather than find it gone.
bool departed(long pid) {
    constexpr unsigned long exiting = 0x4; // the kernel's PF_EXITING
    const procstate p = stateof(pid);
    return !p.there || p.state == 'Z' || p.state == 'X' || p.state == 'x' ||
           (p.flags & exiting) != 0;
}

// Whether process `pid` is process `of` or one of its descendants.
bool within(long pid, long of) {
    for (int depth = 0; pid > 0 && depth < 4096; ++depth) {
        if (pid == of) return true;
        pid = stateof(pid).parent;
    }
    return false;
}

// The reader the game named when `exec` started it; 0 when none.
long namedreader(long pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/environ").c_str(), "r");
    if (!f) return 0;
    std::string entry;
    long reader = 0;
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c) {
            entry += char(c);
            continue;
        }
        const std::string prefix = std::string(readervar) + "=";
        if (entry.compare(0, prefix.size(), prefix) == 0)
            reader = std::strtol(entry.c_str() + prefix.size(), nullptr, 10);
        entry.clear();
    }
    std::fclose(f);
    return reader;
}

std::string yamasetting() {
    std::FILE* f = std::fopen("/proc/sys/kernel/yama/ptrace_scope", "r");
    if (!f) return "absent: this kernel has no Yama";
    int scope = -1;
    const bool read = std::fscanf(f, "%d", &scope) == 1;
    std::fclose(f);
    return read ? std::to_string(scope) : "unreadable";
}

double seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// How long ago the game's process began, by the kernel's own clock.
double ageof(long pid) {
    timespec now{};
    const long ticks = ::sysconf(_SC_CLK_TCK);
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0 || ticks <= 0) return 0;
    const double age =
        double(now.tv_sec) + now.tv_nsec * 1e-9 - double(stateof(pid).started) / double(ticks);
    return age > 0 ? age : 0;
}

// The running game's memory, opened for reading.  Every failure is told
// apart: a game that is gone or going is `gone`, whoever asks; anything else
// is said on standard error, naming the global the caller wanted.
class game {
  public:
    explicit game(long pid) : pid_(pid) {}
    ~game() {
        if (mem_ >= 0) ::close(mem_);
    }
    game(const game&) = delete;
    game& operator=(const game&) = delete;

    long pid() const { return pid_; }

    int open(const char* name) {
        if (departed(pid_)) return gone;
        const long self = ::getpid(), reader = namedreader(pid_);
        if (!within(pid_, self) && !(reader > 0 && within(self, reader))) {
            if (departed(pid_)) return gone;
            std::fprintf(stderr,
                         "gamepeek: reading the game's %s is refused by the rule of "
                         "kernel.yama.ptrace_scope 1, kept here on every kernel: process %ld is "
                         "neither an ancestor of the game (pid %ld) nor %s\n",
                         name, self, pid_,
                         reader > 0 ? ("the reader it named (pid " + std::to_string(reader) +
                                       ") nor a descendant of it")
                                          .c_str()
                                    : "a reader it named (it named none)");
            return refused;
        }
        const std::string path = "/proc/" + std::to_string(pid_) + "/mem";
        mem_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (mem_ >= 0) return ok;
        const int error = errno;
        if (departed(pid_)) return gone;
        if (error == EACCES || error == EPERM) {
            std::fprintf(stderr,
                         "gamepeek: the kernel does not let process %ld read the game's %s "
                         "(%s: %s; kernel.yama.ptrace_scope is %s, and the tests need 0 or 1)\n",
                         self, name, path.c_str(), std::strerror(error), yamasetting().c_str());
            return refused;
        }
        std::fprintf(stderr, "gamepeek: cannot open %s to read the game's %s: %s\n", path.c_str(),
                     name, std::strerror(error));
        return unreadable;
    }

    // Reads the game's object of type T named `name` at `at`.
    template <typename T> int read(const char* name, std::uint64_t at, T& value) {
        const ssize_t got = ::pread(mem_, &value, sizeof value, off_t(at));
        if (got == ssize_t(sizeof value)) return ok;
        const int error = errno;
        if (departed(pid_)) return gone;
        std::fprintf(stderr, "gamepeek: cannot read the game's %s at %llx (the game runs): %s\n",
                     name, static_cast<unsigned long long>(at),
                     got < 0 ? std::strerror(error) : "the read came up short");
        return unreadable;
    }

  private:
    long pid_;
    int mem_ = -1;
};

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

template <typename T> int print(game& g, const char* name, std::uint64_t at) {
    T value;
    if (const int status = g.read(name, at, value)) return status;
    put(value);
    std::printf("\n");
    return ok;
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
template <typename T> int printcount(game& g, const char* name, std::uint64_t at) {
    using entry = typename T::value_type;
    listheader h;
    if (const int status = g.read(name, at, h)) return status;
    if (h.end < h.first || (h.end - h.first) % sizeof(entry) != 0) {
        std::fprintf(stderr, "gamepeek: the game's %s at %llx is not a list of %zu-byte entries\n",
                     name, static_cast<unsigned long long>(at), sizeof(entry));
        return unreadable;
    }
    std::printf("%llu\n", static_cast<unsigned long long>((h.end - h.first) / sizeof(entry)));
    return ok;
}

// The globals the tests read, each with a reader of its own type.
struct global {
    const char* name;
    int (*print)(game&, const char*, std::uint64_t);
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

void nap() {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// The stand-still watch runs for the whole of a test: it looks less often.
void longnap() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

int awaitframes(game& g, std::uint64_t clock, std::uint64_t pausedflag, int frames, double limit) {
    const double start = seconds();
    decltype(gametime) last;
    if (const int status = g.read("gametime", clock, last)) return status;
    for (int seen = 0; seen < frames;) {
        if (seconds() - start >= limit) return timedout;
        nap();
        decltype(gametime) now;
        decltype(paused) stopped;
        if (const int status = g.read("gametime", clock, now)) return status;
        if (const int status = g.read("paused", pausedflag, stopped)) return status;
        if (stopped) return whilepaused;
        if (now != last) {
            ++seen;
            last = now;
        }
    }
    return ok;
}

int awaitstall(game& g, std::uint64_t clock, std::uint64_t pausedflag, double limit,
               double startlimit) {
    // The game's first frame moves its clock; a game that runs none (stuck in
    // its start-up) is caught too, counted from its process's start.
    const double began = seconds() - ageof(g.pid());
    decltype(gametime) first, last;
    if (const int status = g.read("gametime", clock, first)) return status;
    do {
        if (seconds() - began >= startlimit) {
            std::fprintf(stderr, "gamepeek: the game ran no first frame within %g s of its start\n",
                         startlimit);
            return nofirstframe;
        }
        longnap();
        if (const int status = g.read("gametime", clock, last)) return status;
    } while (last == first);
    double since = seconds();
    for (;;) {
        longnap();
        decltype(gametime) now;
        decltype(paused) stopped;
        if (const int status = g.read("gametime", clock, now)) return status;
        if (const int status = g.read("paused", pausedflag, stopped)) return status;
        if (stopped || now != last) {
            last = now;
            since = seconds();
        } else if (seconds() - since >= limit) {
            return stalled;
        }
    }
}

int watch(game& g, std::uint64_t at) {
    decltype(gamephase) last = 0;
    bool first = true;
    for (;;) {
        decltype(gamephase) now;
        if (const int status = g.read("gamephase", at, now)) return status;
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
// none: there the usual rules let the test's processes read the game.  The
// reader is named in the environment too, where the readers' own rule
// finds it.
int launch(const char* reader, char** argv) {
    const long pid = std::strtol(reader, nullptr, 10);
    if (pid <= 0) return usage();
    if (::prctl(PR_SET_PTRACER, static_cast<unsigned long>(pid), 0, 0, 0) != 0 && errno != EINVAL)
        std::fprintf(stderr, "gamepeek: cannot let process %ld read the game: %s\n", pid,
                     std::strerror(errno));
    ::setenv(readervar, std::to_string(pid).c_str(), 1);
    ::execvp(argv[0], argv);
    std::fprintf(stderr, "gamepeek: cannot run %s: %s\n", argv[0], std::strerror(errno));
    return 127;
}

// The global a plain read names, or null.
const global* globalnamed(const std::string& name) {
    for (const global& g : globals)
        if (name == g.name) return &g;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "exec") return launch(argv[2], argv + 3);
    if (argc < 4) return usage();
    const long pid = std::strtol(argv[1], nullptr, 10);
    if (pid <= 0) return usage();
    const std::string what = argv[2];
    game g(pid);
    if (what == "frames" && argc == 7) {
        if (const int status = g.open("gametime")) return status;
        return awaitframes(g, address(argv[3]), address(argv[4]), std::atoi(argv[5]),
                           std::atof(argv[6]));
    }
    if (what == "stall" && argc == 7) {
        if (const int status = g.open("gametime")) return status;
        return awaitstall(g, address(argv[3]), address(argv[4]), std::atof(argv[5]),
                          std::atof(argv[6]));
    }
    if (what == "watch" && argc == 4) {
        if (const int status = g.open("gamephase")) return status;
        return watch(g, address(argv[3]));
    }
    if (argc != 4) return usage();
    const global* named = globalnamed(argv[3]);
    if (!named) {
        std::fprintf(stderr, "gamepeek: the tests read no global named %s\n", argv[3]);
        return 2;
    }
    if (const int status = g.open(named->name)) return status;
    return named->print(g, named->name, address(argv[2]));
}
