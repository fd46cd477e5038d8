#pragma once
// Every screen owns a tune.  Called at the start of each frame of a screen
// (the phase table does it with the screen's tune): when the music source has
// been stopped (by the hand-over to this screen), the current tune is
// replaced by a new one from `dir` and the source is left initial, so the
// music stream starts the new tune later in the frame.  A hand-over between
// phases with different tunes stops the source with stopmusic(): the frame
// does it after the logic (handovertune, phasetable.h); screens that share a
// tune leave it playing.

class chiptune;

void screentune(chiptune*& music, unsigned source, const char* dir, bool loop = true);

// Stops the music source so that the next screen starts its own tune.
void stopmusic(unsigned source);

// The screens' tune directories.
constexpr const char* tunetitle = "data/chiptunes/title/";
constexpr const char* tunemainmenu = "data/chiptunes/main_menu/";
constexpr const char* tunemissions = "data/chiptunes/missions/";
constexpr const char* tunehangar = "data/chiptunes/hangar/";
constexpr const char* tuneshop = "data/chiptunes/shop/";
constexpr const char* tunesaveload = "data/chiptunes/saveload/";
constexpr const char* tunecorruptsave = "data/chiptunes/save_game/";
