#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The directories this process made and has not removed yet.  A death
// test's child process runs the test again from its start, making
// directories of its own, and then ends through exit() with them still
// there: they are removed at exit.  Only this process's own: a child forked
// without a new program inherits its parent's list, which is not its to
// remove, so the first look at the list from another process than its owner
// empties it (the handler at exit looks through live() too).
struct livedirs {
    pid_t owner = 0;
    std::set<std::string> paths;
};

livedirs& live() {
    static livedirs* dirs = [] {
        std::atexit([] {
            std::error_code ec;
            for (const std::string& path : live().paths) fs::remove_all(path, ec);
        });
        return new livedirs;
    }();
    if (dirs->owner != getpid()) {
        dirs->owner = getpid();
        dirs->paths.clear();
    }
    return *dirs;
}

} // namespace

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorvane-test-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = buf.data();
    live().paths.insert(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
    live().paths.erase(path_);
}

void TempDir::mkdirs(const std::string& relative) const {
    fs::create_directories(file(relative));
}

void TempDir::write(const std::string& relative, const std::string& text) const {
    fs::path p = file(relative);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << text;
}

ScopedChdir::ScopedChdir(const std::string& dir) : old_(fs::current_path().string()) {
    fs::current_path(dir);
}

ScopedChdir::~ScopedChdir() {
    fs::current_path(old_);
}

std::string readfile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
