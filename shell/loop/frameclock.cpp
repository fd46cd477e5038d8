/*
 * Waits out short frames, clamps long ones and picks the window size to ask for.
 */
#include "shell/loop/frameclock.h"

double measureframe(int* oldtime, const std::function<int()>& now,
                    const std::function<void()>& sleep1ms) {
    int t = now();
    double dt = (t - *oldtime) / 1000.0;
    while (dt < minframetime) {
        sleep1ms();
        t = now();
        dt = (t - *oldtime) / 1000.0;
    }
    if (dt > maxframetime) dt = maxframetime;
    *oldtime = t;
    return dt;
}

bool windowsnap(int w, int h, bool fullscreen, int* neww, int* newh) {
    if (fullscreen || (w % 640 == 0 && h % 480 == 0)) return false;
    // A window of 1000 x 1000 gives k = 2 and so 1280 x 960; one lower than 480 still gets 640 x
    // 480.
    int k = h / 480;
    if (k < 1) k = 1;
    *neww = 640 * k;
    *newh = 480 * k;
    return true;
}
