#include "shell/loaders_files.h"

#include <cstdarg>
#include <vector>

std::string formatpath(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    if (n > 0) {
        std::vector<char> buf(size_t(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, again);
        out.assign(buf.data(), size_t(n));
    }
    va_end(again);
    return out;
}

char* readdescription(FILE* f) {
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '*') {
    }
    if (c == EOF) return nullptr;
    char* text = new char[descriptionsize]();
    // fgets stops at the line break or after 511 bytes, whichever comes first;
    // at the end of the file it leaves the zero-filled buffer empty.
    if (!std::fgets(text, descriptionsize, f)) text[0] = '\0';
    return text;
}
