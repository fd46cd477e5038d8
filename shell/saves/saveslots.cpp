#include "shell/saves/saveslots.h"

#include "base/textf.h"
#include "world/savestream.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The directory of the slot files.
constexpr const char* savedir = "data/saves";

// The header words the slot list shows, the first of the header: the icon,
// the cash and the counts of ship types, gun types and missions.  It reads
// the header up to the last of them, wherever the names put it.
constexpr int slotwords = std::max({headicon, headcash, headships, headguns, headmissions}) + 1;

// Opens a slot file for reading.  Non-blocking, so a slot that is a pipe
// cannot hold the game up; a regular file reads as usual.
int openslot(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// Reads up to `size` bytes; fewer at the end of the file or on an error.
std::size_t readsome(int fd, char* out, std::size_t size, bool& failed) {
    std::size_t done = 0;
    failed = false;
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        done += std::size_t(n);
    }
    return done;
}

bool writeall(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

// Makes the rename itself durable.  The slot is already whole either way, so
// a directory that cannot be synced is no failure of the save.
void syncsavedir() {
    const int fd = ::open(savedir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

char* newtext() {
    char* text = new char[slottextsize];
    text[0] = 0;
    return text;
}

// The slot list's header words; a file shorter than them reads the missing
// bytes as 0.
void readslotwords(int fd, std::int32_t* words) {
    std::string bytes(slotwords * savewordbytes, '\0');
    bool failed = false;
    readsome(fd, &bytes[0], bytes.size(), failed);
    savereader in("", bytes); // no checksum: only the words are wanted
    for (int w = 0; w < slotwords; ++w) in.word(words[w]);
}

// The two lines of a save that left the slot as it was: the game's message,
// then why.
void reportfailedsave(int slot, const std::string& why) {
    std::printf("Error opening save file for writing. Make sure data directory has write "
                "permissions.\n");
    std::printf("(%s; slot %i is unchanged)\n", why.c_str(), slot);
}

} // namespace

std::string savepath(int slot) {
    return textf("%s/%i.qvs", savedir, slot);
}

bool saveslot(int slot, const char* key, const playercampaign& player) {
    const std::string bytes = encodesave(key, player);
    // A file the load would turn away as too large is not written: the old
    // slot is worth more than a save that cannot come back.
    if (bytes.size() > std::size_t(maxsavefilebytes)) {
        reportfailedsave(slot, textf("the save would be %zu bytes, more than the %ld a slot holds",
                                     bytes.size(), maxsavefilebytes));
        return false;
    }
    const std::string path = savepath(slot);
    // Beside the slot, so the rename stays on one file system; the slot scan
    // only ever opens "<n>.qvs".
    const std::string temp = path + ".tmp";
    const char* failed = nullptr;
    int cause = 0;
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        failed = "cannot create";
        cause = errno;
    } else {
        if (!writeall(fd, bytes))
            failed = "cannot write";
        else if (::fsync(fd) != 0)
            failed = "cannot flush";
        if (failed) cause = errno;
        if (::close(fd) != 0 && !failed) {
            failed = "cannot close";
            cause = errno;
        }
        if (!failed && std::rename(temp.c_str(), path.c_str()) != 0) {
            failed = "cannot rename";
            cause = errno;
        }
        if (failed) ::unlink(temp.c_str());
    }
    if (failed) {
        reportfailedsave(slot, textf("%s %s: %s", failed, temp.c_str(), std::strerror(cause)));
        return false;
    }
    syncsavedir();
    return true;
}

slotload loadslot(int slot, const char* key, const std::vector<ship>& shipvec,
                  const std::vector<gun>& gunvec, playercampaign& player,
                  std::vector<bool>& newmissions) {
    const std::string path = savepath(slot);
    const int fd = openslot(path);
    if (fd < 0) {
        std::printf("Error opening save file for reading.\n");
        return slotgone;
    }
    const char* damage = nullptr;
    bool overlimit = false;
    std::string bytes;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        damage = "it is not a regular file";
    } else {
        // One byte more than the limit tells a file that is too large.
        bytes.resize(std::size_t(maxsavefilebytes) + 1);
        bool failed = false;
        bytes.resize(readsome(fd, &bytes[0], bytes.size(), failed));
        if (failed) damage = "it cannot be read";
        overlimit = long(bytes.size()) > maxsavefilebytes;
    }
    ::close(fd);
    if (!damage) {
        // The limit guards memory, not the slot: bytes after the checksum are
        // no part of the save, so a save that ends within the limit loads
        // whatever follows it.  One that does not is too large.
        if (overlimit) bytes.resize(std::size_t(maxsavefilebytes));
        damage = decodesave(bytes, key, shipvec, gunvec, player, newmissions);
        if (damage && overlimit) damage = "it is too large";
    }
    if (damage) {
        std::printf("Save file %s is damaged: %s.\n", path.c_str(), damage);
        return slotdamaged;
    }
    return slotloaded;
}

int listsaves(bool savelist, const std::vector<ship>& hangar, std::vector<int>& fileships,
              std::vector<char*>& filedescs) {
    freesavelist(fileships, filedescs);
    int found = 0;
    for (;; ++found) {
        const int fd = openslot(savepath(found));
        if (fd < 0) break;
        std::int32_t words[slotwords];
        readslotwords(fd, words);
        ::close(fd);
        char* text = newtext();
        // The backslash breaks the line; bytes 0x80..0x82 are the count icons.
        copytext(text, slottextsize,
                 textf("$%i\\\x80: %i \x81: %i \x82: %i", int(words[headcash]),
                       int(words[headships]), int(words[headguns]), int(words[headmissions]))
                     .c_str());
        fileships.push_back(int(words[headicon]));
        filedescs.push_back(text);
    }
    if (savelist) {
        char* text = newtext();
        copytext(text, slottextsize, "New File");
        fileships.push_back(hangar.empty() ? 0 : hangar.front().id);
        filedescs.push_back(text);
    }
    fileships.push_back(0);
    filedescs.push_back(nullptr);
    return found;
}

void freesavelist(std::vector<int>& fileships, std::vector<char*>& filedescs) {
    for (char* text : filedescs) delete[] text;
    filedescs.clear();
    fileships.clear();
}
