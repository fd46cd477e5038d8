// Every image under data/ is drawn by tools/contentgen.  This runs the
// generator afresh and holds its output against the committed files, so the
// program and the pictures the game ships cannot drift apart.

#include "tests/support/runprogram.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// Every regular file under root/data whose name ends in `extension`, by its
// path relative to root.
std::map<std::string, fs::path> filesunder(const std::string& root, const std::string& extension) {
    std::map<std::string, fs::path> out;
    const fs::path data = fs::path(root) / "data";
    if (!fs::exists(data)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(data))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            out[fs::relative(entry.path(), root).string()] = entry.path();
    return out;
}

TEST(Regenerate, GeneratorDrawsExactlyTheCommittedImages) {
    const std::string tool = std::string(QV_BINARY_DIR) + "/contentgen";
    ASSERT_TRUE(fs::exists(tool)) << tool << " is not built";
    TempDir out;
    ASSERT_EQ(runprogram({tool, out.path()}), 0) << tool << " " << out.path();

    const auto made = filesunder(out.path(), ".png");
    const auto committed = filesunder(QV_SOURCE_DIR, ".png");
    EXPECT_GT(made.size(), 2000u);
    // The generator writes nothing but images.
    EXPECT_EQ(filesunder(out.path(), ".txt").size(), 0u);

    std::vector<std::string> differ, uncommitted, unmade;
    for (const auto& [name, path] : made) {
        const auto it = committed.find(name);
        if (it == committed.end()) {
            uncommitted.push_back(name);
        } else if (readfile(path.string()) != readfile(it->second.string())) {
            differ.push_back(name);
        }
    }
    for (const auto& [name, path] : committed)
        if (!made.count(name)) unmade.push_back(name);

    auto first = [](const std::vector<std::string>& v) {
        std::string s;
        for (size_t i = 0; i < v.size() && i < 8; ++i) s += "\n  " + v[i];
        return s;
    };
    EXPECT_TRUE(differ.empty()) << differ.size()
                                << " images differ from the generator's:" << first(differ);
    EXPECT_TRUE(uncommitted.empty())
        << uncommitted.size() << " images are not committed:" << first(uncommitted);
    EXPECT_TRUE(unmade.empty()) << unmade.size()
                                << " committed images have no generator:" << first(unmade);
}

} // namespace
