#pragma once
// Texts the screens fill in ("%s - %d%%", "$%i", ...), always built to their
// full length in a string sized for them, so no name or figure can run past
// a buffer.

#include <string>

std::string textf(const char* format, ...) __attribute__((format(printf, 1, 2)));
