/*
 * Wraps fscanf so that one failed conversion clears ok_, which turns away each later read.
 */
#include "world/configreader.h"

#include "base/textf.h"

#include <string>

bool configreader::word(char* out, int room) {
    if (!ok_ || !f_ || room < 1) return ok_ = false;
    // A room of 22 builds "%22s"; the scan adds a zero, hence room + 1 bytes.
    const std::string format = textf("%%%ds", room);
    std::string buffer(size_t(room) + 1, '\0');
    if (std::fscanf(f_, format.c_str(), &buffer[0]) != 1) return ok_ = false;
    // Whatever is left of an over-long word; matches nothing when the word fit.
    if (std::fscanf(f_, "%*[^ \t\n\v\f\r]") == EOF && std::ferror(f_)) return ok_ = false;
    // Copied only after both scans, so a failed read leaves out untouched.
    copytext(out, size_t(room) + 1, buffer.c_str());
    return true;
}

bool configreader::integer(int& v) {
    int read;
    if (!ok_ || !f_ || std::fscanf(f_, "%i", &read) != 1) return ok_ = false;
    v = read;
    return true;
}

bool configreader::real(float& v) {
    float read;
    if (!ok_ || !f_ || std::fscanf(f_, "%f", &read) != 1) return ok_ = false;
    v = read;
    return true;
}
