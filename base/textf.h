#pragma once
// Bounded text: printf-style formatting into a string sized for the whole
// result, for screen texts ("%s - %d%%", "$%i", ...) and numbered data paths
// ("data/guns/%i/%i.png") alike, and copies into fixed-size character fields.
// No name, figure or path can run past a buffer.

#include <cstddef>
#include <string>

std::string textf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Copies `text` into the field `out` of `size` bytes: at most size - 1
// characters, always terminated.  A null text leaves the field empty; a size
// of 0 writes nothing.  `text` may lie inside `out`.
void copytext(char* out, std::size_t size, const char* text);

template <std::size_t N> void copytext(char (&out)[N], const char* text) {
    copytext(out, N, text);
}
