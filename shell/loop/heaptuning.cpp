#include "shell/loop/heaptuning.h"

#include <malloc.h>

namespace {

// Freed memory kept at the top of the heap before any goes back: far more
// than a frame's drawing records at the game's largest scenes.
constexpr int keptheapbytes = 256 << 20;

} // namespace

void keepfreedheap() {
    mallopt(M_TRIM_THRESHOLD, keptheapbytes);
}
