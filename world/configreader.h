#pragma once
// Reads the token stream of a ship or gun file with the C library's scanning
// conversions ("%i" takes 0x hexadecimal and 0 octal forms).  The first token
// that cannot be read ends the record: every later read fails too and leaves
// its value alone, so the caller's defaults stand for everything missing.

#include <cstdio>

class configreader {
  public:
    explicit configreader(FILE* f) : f_(f) {}

    // One word of at most `room` characters into out (room + 1 bytes); the rest
    // of a longer word is skipped so the following numbers stay in step.
    bool word(char* out, int room);
    bool integer(int& v);
    bool real(float& v);

    // Every read so far succeeded.
    bool complete() const { return ok_; }

  private:
    FILE* f_;
    bool ok_ = true;
};
