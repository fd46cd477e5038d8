#include "shell/loop/loaders_files.h"

#include <cstdio>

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
