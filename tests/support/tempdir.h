#pragma once
// A fresh directory under $TMPDIR for one test, removed with everything in it
// when the object goes, or at the latest when the process exits (as a death
// test's child does with its test's objects still alive).

#include <string>

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Path of `relative` inside the directory.
    std::string file(const std::string& relative) const { return path_ + "/" + relative; }
    // Writes `text` to `relative`, creating the parent directories.
    void write(const std::string& relative, const std::string& text) const;
    // Creates `relative` and its parents.
    void mkdirs(const std::string& relative) const;

  private:
    std::string path_;
};

// Changes the working directory for the lifetime of the object: the game
// reads its data relative to the working directory.
class ScopedChdir {
  public:
    explicit ScopedChdir(const std::string& dir);
    ~ScopedChdir();
    ScopedChdir(const ScopedChdir&) = delete;
    ScopedChdir& operator=(const ScopedChdir&) = delete;

  private:
    std::string old_;
};

// Everything in the file, or "" when it cannot be read.
std::string readfile(const std::string& path);
