/*
 * Formats text in two passes, one to measure and one to write, and copies text into fixed fields.
 */
#include "base/textf.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

std::string textf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    // Measuring uses up its list, so the writing pass needs its own.
    va_copy(measure, args);
    const int n = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text;
    if (n > 0) {
        // The extra byte holds vsnprintf's terminator.
        text.resize(size_t(n) + 1);
        std::vsnprintf(&text[0], text.size(), format, args);
        text.resize(size_t(n));
    }
    va_end(args);
    return text;
}

void copytext(char* out, std::size_t size, const char* text) {
    if (size == 0) return;
    const std::size_t n = text ? strnlen(text, size - 1) : 0;
    if (n) std::memmove(out, text, n);
    out[n] = '\0';
}
