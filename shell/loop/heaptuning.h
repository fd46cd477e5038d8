#pragma once
// How the C library's heap hands memory back to the system.

// Keeps freed heap memory in the process instead of returning it at once.
// A software GL renderer (Mesa's llvmpipe) allocates the memory that records
// a frame's drawing afresh for every frame and frees it once the frame is
// drawn; returned to the system each time, it would be faulted in again page
// by page on the next frame, which costs more than the drawing.  Called once,
// first thing at start-up.
void keepfreedheap();
