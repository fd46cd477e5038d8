// gamepeek: reads the running game's globals out of its memory for the
// end-to-end tests, so that they decide from the game's own state (its phase,
// cursor, clock) instead of from pictures caught between two polls.  A parent
// may read its child's memory through /proc/PID/mem; the scripts find each
// global's address from the binary's symbol table and where the executable is
// mapped.  One small program instead of a dd and od pipeline per read keeps
// the polling cheap on a busy machine.
//
//   gamepeek PID ADDRESS int|double           prints the value
//   gamepeek PID ADDRESS bytes N              prints N bytes as numbers
//   gamepeek PID frames CLOCK PAUSED N SECS   waits until the clock (a double)
//       has changed N times, or SECS pass; exits 3 at once while the pause
//       flag (an int) is set, as the clock then stands still
//   gamepeek PID watch ADDRESS                prints "SECONDS VALUE" whenever
//       the int there changes (the first value too), until the game is gone
//
// Addresses are hexadecimal.  Exits 1 once the game no longer runs, 2 on a
// usage error.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

int usage() {
    std::fprintf(stderr, "usage: gamepeek PID ADDRESS int|double | PID ADDRESS bytes N\n"
                         "       gamepeek PID frames CLOCK PAUSED N SECONDS | PID watch ADDRESS\n");
    return 2;
}

std::uint64_t address(const char* hex) {
    return std::strtoull(hex, nullptr, 16);
}

// Reads `size` bytes of the game's memory at `at`; false once it is gone.
bool peek(int mem, std::uint64_t at, void* out, size_t size) {
    return ::pread(mem, out, size, off_t(at)) == ssize_t(size);
}

template <typename T> bool peekvalue(int mem, std::uint64_t at, T& value) {
    return peek(mem, at, &value, sizeof value);
}

double seconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void nap() {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

int printvalue(int mem, std::uint64_t at, const std::string& type, int count) {
    if (type == "int") {
        std::int32_t v;
        if (!peekvalue(mem, at, v)) return 1;
        std::printf("%d\n", v);
    } else if (type == "double") {
        double v;
        if (!peekvalue(mem, at, v)) return 1;
        std::printf("%.17g\n", v);
    } else if (type == "bytes" && count > 0 && count <= 4096) {
        unsigned char buffer[4096];
        if (!peek(mem, at, buffer, size_t(count))) return 1;
        for (int i = 0; i < count; ++i) std::printf(i ? " %d" : "%d", buffer[i]);
        std::printf("\n");
    } else {
        return usage();
    }
    return 0;
}

int awaitframes(int mem, std::uint64_t clock, std::uint64_t pausedflag, int frames, double limit) {
    const double start = seconds();
    double last;
    if (!peekvalue(mem, clock, last)) return 1;
    for (int seen = 0; seen < frames && seconds() - start < limit;) {
        nap();
        double now;
        std::int32_t paused;
        if (!peekvalue(mem, clock, now) || !peekvalue(mem, pausedflag, paused)) return 1;
        if (paused) return 3;
        if (now != last) {
            ++seen;
            last = now;
        }
    }
    return 0;
}

int watch(int mem, std::uint64_t at) {
    std::int32_t last = 0;
    bool first = true;
    for (;;) {
        std::int32_t now;
        if (!peekvalue(mem, at, now)) return 1;
        if (first || now != last) {
            std::printf("%.6f %d\n", seconds(), now);
            std::fflush(stdout);
            first = false;
            last = now;
        }
        nap();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::string path = std::string("/proc/") + argv[1] + "/mem";
    const int mem = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (mem < 0) return 1;
    const std::string what = argv[2];
    if (what == "frames" && argc == 7)
        return awaitframes(mem, address(argv[3]), address(argv[4]), std::atoi(argv[5]),
                           std::atof(argv[6]));
    if (what == "watch" && argc == 4) return watch(mem, address(argv[3]));
    if (argc == 4 || argc == 5)
        return printvalue(mem, address(argv[2]), argv[3], argc == 5 ? std::atoi(argv[4]) : 0);
    return usage();
}
