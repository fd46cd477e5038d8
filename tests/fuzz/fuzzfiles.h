#pragma once
// What the fuzz targets share: the input as an open file for the readers that
// take one, and a private working directory for those that open their files
// by name under "data/".

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The input bytes as a file open for reading; the bytes must outlive it.
inline std::FILE* openbytes(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return std::fopen("/dev/null", "rb");
    return fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
}

// Makes a fresh directory under the temporary directory the working
// directory of the process, once, and removes it when the process ends.  The
// path is never destroyed: a handler registered while a static object is
// being made runs only after that object's destructor.
inline void enterworkdir() {
    static const std::filesystem::path* const dir = [] {
        std::string name = (std::filesystem::temp_directory_path() / "qvfuzz.XXXXXX").string();
        if (!mkdtemp(name.data())) std::abort();
        std::filesystem::current_path(name);
        std::atexit([] { std::filesystem::remove_all(*dir); });
        return new std::filesystem::path(name);
    }();
}

inline void writefile(const std::filesystem::path& path, const std::uint8_t* data,
                      std::size_t size) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out) std::abort();
}

// Ends the run with the broken rule on standard error: libFuzzer keeps the
// input that broke it.
inline void require(bool ok, const char* broken) {
    if (ok) return;
    std::fprintf(stderr, "fuzzed reader: %s\n", broken);
    std::abort();
}
