#pragma once
// Ends the test program with a message when a call does not return in time.
// A call that loops for ever would otherwise hold the whole run until
// ctest's limit and say nothing of where it stood.

#include <csignal>
#include <cstring>
#include <unistd.h>

class Watchdog {
  public:
    // `what` names the call in the message; it must outlive the watchdog (a
    // string literal does).
    Watchdog(const char* what, unsigned seconds) {
        message() = what;
        std::signal(SIGALRM, bark);
        alarm(seconds);
    }
    ~Watchdog() { alarm(0); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    static const char*& message() {
        static const char* what = "";
        return what;
    }
    // Only async-signal-safe calls here.
    static void bark(int) {
        const char* head = "FAIL: never returned: ";
        ssize_t ignored = write(2, head, std::strlen(head));
        ignored = write(2, message(), std::strlen(message()));
        ignored = write(2, "\n", 1);
        (void)ignored;
        _exit(1);
    }
};
