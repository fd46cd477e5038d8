#pragma once
// Frees every heap object the shell's globals own: catalogue descriptions,
// rendered effects, menu lists, the tune, the particle pool, the level and
// the ship under upgrade.  The process is about to end when this is called
// (Esc); freeing them leaves nothing behind that a leak checker would
// rightly report once the global containers themselves are gone.
void releaseshellheap();
