#pragma once
// printf-style formatting into a string sized for the whole result: screen
// texts ("%s - %d%%", "$%i", ...) and numbered data paths alike, so no name,
// figure or path can run past a buffer.

#include <string>

std::string textf(const char* format, ...) __attribute__((format(printf, 1, 2)));
