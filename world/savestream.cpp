/*
 * Turns whole numbers and flags into save file bytes and back, with a keyed checksum running
 * alongside in both directions. Reads must follow the order of the writes, because the bytes carry
 * no field markers and the key position moves on with each value. After the last value, storedsum
 * fetches the word that finish appended, to be held against sum().
 */
#include "world/savestream.h"

#include <cstring>

std::int32_t wrap32(std::uint32_t u) {
    // Spelled out, so no conversion depends on how the compiler narrows.
    if (u <= std::uint32_t(INT32_MAX)) return std::int32_t(u);
    // For example 0xffffffff becomes 0x7fffffff + INT32_MIN, which is -1.
    return std::int32_t(u - 0x80000000u) + INT32_MIN;
}

savechecksum::savechecksum(const char* key) : key_(key ? key : ""), keylength_(std::strlen(key_)) {}

void savechecksum::takein(std::int32_t v) {
    int c = 0;
    if (keylength_ > 0) {
        c = static_cast<unsigned char>(key_[keyindex_]);
        if (c > 127) c -= 256; // the key's characters count as signed bytes
        if (++keyindex_ == keylength_) keyindex_ = 0;
    }
    // The product wraps to 32 bits as the format defines; formed in 64 bits,
    // where it cannot overflow.
    const std::int64_t wide = std::int64_t(c) * std::int64_t(v);
    const std::int32_t product = wrap32(std::uint32_t(std::uint64_t(wide)));
    // The remainder keeps the product's sign: a product of -70000 adds -4479.
    const std::int32_t term = product % savechecksummodulus;
    sum_ = wrap32(std::uint32_t(sum_) + std::uint32_t(term));
}

void savewriter::word(std::int32_t v) {
    const std::uint32_t u = std::uint32_t(v);
    for (int b = 0; b < 4; ++b) bytes_.push_back(char((u >> (8 * b)) & 0xff));
    sum_.takein(v);
}

void savewriter::flag(bool b) {
    bytes_.push_back(b ? 1 : 0);
    sum_.takein(b ? 1 : 0);
}

std::string savewriter::finish() const {
    // Works on a copy and leaves the running sum alone, so writing can go on afterwards.
    std::string file = bytes_;
    const std::uint32_t u = std::uint32_t(sum_.sum());
    for (int b = 0; b < 4; ++b) file.push_back(char((u >> (8 * b)) & 0xff));
    return file;
}

bool savereader::rawword(std::int32_t& v) {
    v = 0;
    if (left() < 4) {
        // Dropping the 1 to 3 bytes left over makes later reads fail too, instead of delivering
        // them as flags.
        pos_ = bytes_.size();
        ok_ = false;
        return false;
    }
    std::uint32_t u = 0;
    for (int b = 0; b < 4; ++b)
        u |= std::uint32_t(static_cast<unsigned char>(bytes_[pos_ + b])) << (8 * b);
    pos_ += 4;
    v = wrap32(u);
    return true;
}

bool savereader::word(std::int32_t& v) {
    if (!rawword(v)) return false;
    sum_.takein(v);
    return true;
}

bool savereader::flag(bool& b) {
    b = false;
    if (left() < 1) {
        ok_ = false;
        return false;
    }
    b = bytes_[pos_++] != 0;
    // Counts as 0 or 1 whatever the byte was, matching what the writer took in.
    sum_.takein(b ? 1 : 0);
    return true;
}

bool savereader::storedsum(std::int32_t& v) {
    return rawword(v);
}
