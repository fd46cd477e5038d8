#pragma once
// The sound effects the screens ask for: each id is the effect's place in
// `sfxdata` and the number of its directory "data/sfx/%d/".  Screens push them
// onto `sfxreqs` in the frame they act; the audio plays them at the frame's end.

constexpr int sfxcursor = 0;  // a menu cursor moved or a two-row choice toggled
constexpr int sfxconfirm = 1; // New Game, Load Game, Accept Mission, a save or a load
constexpr int sfxselect = 2;  // an entry chosen that opens the next screen
constexpr int sfxcancel = 3;  // CANCEL or back
constexpr int sfxraise = 4;   // a stat or gun level raised
constexpr int sfxlower = 5;   // a stat or gun level lowered
constexpr int sfxcash = 6;    // a purchase, sale or paid upgrade went through
constexpr int sfxrefuse = 7;  // an action refused

// Number of effects the screens use.
constexpr int numsfx = 8;
