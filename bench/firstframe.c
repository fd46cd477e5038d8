/* Times a program from its launch to its first drawn frame, seen from the
 * outside: it starts the program, waits for a mapped top-level window of the
 * given name on the X display, and reads the window's pixels until one is not
 * black.  Prints the milliseconds to the window and to the first frame, and
 * the program's resident memory then (peak, VmHWM, in kB), then ends the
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

/* Whether any pixel of the window is lit.  Read from the root window over
 * the part of the window on the screen: a window that stands a little off the
 * screen's corner cannot be read whole. */
static int drawn(Display* d, Window w) {
    XWindowAttributes a;
    Window child;
    int x0, y0;
    if (!XGetWindowAttributes(d, w, &a)) return 0;
    Window root = DefaultRootWindow(d);
    if (!XTranslateCoordinates(d, w, root, 0, 0, &x0, &y0, &child)) return 0;
    int x1 = x0 + a.width, y1 = y0 + a.height;
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > DisplayWidth(d, DefaultScreen(d))) x1 = DisplayWidth(d, DefaultScreen(d));
    if (y1 > DisplayHeight(d, DefaultScreen(d))) y1 = DisplayHeight(d, DefaultScreen(d));
    if (x1 <= x0 || y1 <= y0) return 0;
    XImage* img = XGetImage(d, root, x0, y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap);
    if (!img) return 0;
    int lit = 0;
    for (int y = 0; y < y1 - y0 && !lit; y += 2)
        for (int x = 0; x < x1 - x0 && !lit; x += 2)
            if (XGetPixel(img, x, y) & 0xffffff) lit = 1;
    XDestroyImage(img);
    return lit;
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
        usleep(1000);
    }
    long kb = peak_kb(pid);
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
    XCloseDisplay(d);
    if (first < 0) {
        fprintf(stderr, "firstframe: no frame drawn within 30 s\n");
        return 1;
    }
    printf("%.1f %.1f %ld\n", mapped, first, kb);
    return 0;
}
