#pragma once
// Reading the free-text description that may follow a data file's record.

#include <cstdio>

// Room of a description buffer, the terminating zero included.
constexpr int descriptionsize = 512;

// A ship or gun file may carry a description after its record: the rest of
// the line that follows the first '*' still to be read from `f`, at most 511
// characters (the line break kept when it fits), in a new zero-filled buffer
// of `descriptionsize` bytes that the caller owns.  Text before the '*' is
// skipped.  Null when no '*' follows; an empty text when the '*' is the
// file's last character.
char* readdescription(FILE* f);
