#pragma once
// The byte stream of a save file.  Every whole number is a 32-bit
// two's-complement word in little-endian order and every flag one byte (1
// true, 0 false; on reading any other byte is true), written and read field by
// field with no gaps, so a file reads the same on every machine.  Every value
// the file stores is also taken into a running checksum keyed by a text, and
// the checksum ends the file.

#include <cstddef>
#include <cstdint>
#include <string>

// Where the running sum starts, and the modulus each keyed term is reduced by.
// Writer and reader share them: a file written under other values is turned
// away.
constexpr std::int32_t savechecksumstart = 0x5176;
constexpr std::int32_t savechecksummodulus = 65521;

// The checksum: a signed 32-bit sum that wraps, and an index into the key text
// that runs on through the whole file.  Taking in a value v with key character
// c (as a signed 8-bit number) adds (c * v, wrapped to 32 bits) % modulus, the
// remainder signed like the product.
class savechecksum {
  public:
    // `key` must outlive the checksum; only its characters up to the zero
    // count.  An empty key turns every term into 0.
    explicit savechecksum(const char* key);
    void takein(std::int32_t v);
    std::int32_t sum() const { return sum_; }

  private:
    const char* key_;
    std::size_t keylength_;
    std::size_t keyindex_ = 0;
    std::int32_t sum_ = savechecksumstart;
};

// Builds a save file in memory.
class savewriter {
  public:
    explicit savewriter(const char* key) : sum_(key) {}
    void word(std::int32_t v);
    void flag(bool b);
    // Everything written so far, then the checksum as the last word.
    std::string finish() const;

  private:
    std::string bytes_;
    savechecksum sum_;
};

// Reads a save file held in memory.  Every read is checked: one that would run
// past the end delivers 0 (false), returns false and marks the stream failed.
class savereader {
  public:
    // `bytes` must outlive the reader.
    savereader(const char* key, const std::string& bytes) : sum_(key), bytes_(bytes) {}
    bool word(std::int32_t& v);
    bool flag(bool& b);
    // The stored checksum: a word that is not taken into the sum.
    bool storedsum(std::int32_t& v);
    std::int32_t sum() const { return sum_.sum(); }
    // No read has run past the end.
    bool ok() const { return ok_; }
    std::size_t left() const { return bytes_.size() - pos_; }

  private:
    bool rawword(std::int32_t& v);

    savechecksum sum_;
    const std::string& bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// The 32-bit two's-complement value of the low 32 bits of u.
std::int32_t wrap32(std::uint32_t u);
