#include "tools/scorerender/wavwrite.h"

#include <cstdint>
#include <cstdio>

namespace {

void put16(std::FILE* f, unsigned v) {
    std::fputc(int(v & 0xff), f);
    std::fputc(int((v >> 8) & 0xff), f);
}

void put32(std::FILE* f, std::uint32_t v) {
    put16(f, v & 0xffff);
    put16(f, v >> 16);
}

} // namespace

// RIFF "WAVE": a 16-byte "fmt " chunk (PCM, channels, rate, byte rate, block
// align, 16 bits), then the "data" chunk, all little-endian.
bool writewav(const std::string& path, const std::vector<short>& samples, int channels, int rate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const std::uint32_t databytes = std::uint32_t(samples.size() * 2);
    std::fputs("RIFF", f);
    put32(f, 36 + databytes);
    std::fputs("WAVEfmt ", f);
    put32(f, 16);
    put16(f, 1);
    put16(f, unsigned(channels));
    put32(f, std::uint32_t(rate));
    put32(f, std::uint32_t(rate * channels * 2));
    put16(f, unsigned(channels * 2));
    put16(f, 16);
    std::fputs("data", f);
    put32(f, databytes);
    for (short s : samples) put16(f, std::uint16_t(s));
    bool ok = !std::ferror(f);
    return std::fclose(f) == 0 && ok;
}
