/* Times a program from its launch to its first drawn frame, seen from the
 * outside: it starts the program, waits for a mapped top-level window of the
 * given name on the X display, and reads the window's pixels until one is not
 * black.  Prints the milliseconds to the window and to the first frame, the
 * program's peak resident memory then (VmHWM, in kB) and the CPU time it had
 * spent by then (user and system, all threads, in ms; unlike the wall-clock
 * figures it hardly depends on what else the machine runs), then ends the
 * program.
 *   firstframe WINDOW-NAME PROGRAM [ARGS...] */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* The mapped child of the root window named `name`, or 0. */
static Window find_window(Display* d, const char* name) {
    Window root, parent, *children = NULL, found = 0;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return 0;
    for (unsigned i = 0; i < n && !found; i++) {
        char* title = NULL;
        XWindowAttributes a;
        if (XFetchName(d, children[i], &title) && title) {
            if (strcmp(title, name) == 0 && XGetWindowAttributes(d, children[i], &a) &&
                a.map_state == IsViewable)
                found = children[i];
            XFree(title);
        }
    }
    if (children) XFree(children);
    return found;
}

/* Whether any pixel of region (x, y, w, h) of the root window is lit. */
static int lit(Display* d, int x, int y, int w, int h) {
    XImage* img =
        XGetImage(d, DefaultRootWindow(d), x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (!img) return 0;
    int any = 0;
    for (int j = 0; j < h && !any; j++)
        for (int i = 0; i < w && !any; i++)
            if (XGetPixel(img, i, j) & 0xffffff) any = 1;
    XDestroyImage(img);
    return any;
}

/* Whether the window shows anything but black along its middle row or
 * column.  Read from the root window over the part of the window on the
 * screen (a window that stands a little off the screen's corner cannot be
 * read whole), and only those two lines: reading whole windows every
 * millisecond would load the X server the program draws through. */
static int drawn(Display* d, Window w) {
    XWindowAttributes a;
    Window child;
    int x0, y0;
    if (!XGetWindowAttributes(d, w, &a)) return 0;
    if (!XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x0, &y0, &child)) return 0;
    int x1 = x0 + a.width, y1 = y0 + a.height;
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    const int mx = x0 + a.width / 2, my = y0 + a.height / 2;
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > sw) x1 = sw;
    if (y1 > sh) y1 = sh;
    if (x1 <= x0 || y1 <= y0 || mx < 0 || mx >= sw || my < 0 || my >= sh) return 0;
    return lit(d, x0, my, x1 - x0, 1) || lit(d, mx, y0, 1, y1 - y0);
}

static long peak_kb(pid_t pid) {
    char path[64], line[256];
    long kb = -1;
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmHWM: %ld", &kb) == 1) break;
    fclose(f);
    return kb;
}

/* User and system CPU time of the process so far, all threads (ms). */
static double cpu_ms(pid_t pid) {
    char path[64], buf[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    /* The fields after the command name, which may hold blanks: state is the
     * third field, utime the 14th and stime the 15th. */
    char* p = strrchr(buf, ')');
    unsigned long utime = 0, stime = 0;
    if (!p ||
        sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
        return -1;
    return (utime + stime) * 1000.0 / sysconf(_SC_CLK_TCK);
}

static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0; /* a window may vanish between listing and reading it */
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: firstframe WINDOW-NAME PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "firstframe: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    const double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double mapped = -1, first = -1;
    Window w = 0;
    while (now_ms() - start < 30000) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "firstframe: %s ended before its first frame\n", argv[2]);
            return 1;
        }
        if (!w && (w = find_window(d, argv[1]))) mapped = now_ms() - start;
        if (w && drawn(d, w)) {
            first = now_ms() - start;
            break;
        }
        usleep(2000);
    }
    long kb = peak_kb(pid);
    double cpu = cpu_ms(pid);
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
    XCloseDisplay(d);
    if (first < 0) {
        fprintf(stderr, "firstframe: no frame drawn within 30 s\n");
        return 1;
    }
    printf("%.1f %.1f %ld %.0f\n", mapped, first, kb, cpu);
    return 0;
}
