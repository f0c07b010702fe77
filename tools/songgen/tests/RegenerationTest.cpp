// The committed assets are exactly what the generator writes with the committed seed.

#include "tools/songgen/Generator.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as stored, so the comparison really is byte for byte. A file that
// cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Regeneration, CommittedAssetsMatchTheGeneratorByteForByte) {
    // The process id keeps test processes running at the same time out of each other's folder, and
    // the removal clears what an earlier process with the same id left.
    const fs::path temp = fs::temp_directory_path() / ("songgen-regen-" + std::to_string(::getpid()));
    fs::remove_all(temp);
    std::vector<songgen::OutputFile> files;
    // Both calls return an error text, where empty means success.
    ASSERT_EQ(songgen::Generate(songgen::DefaultSeed, files), "");
    ASSERT_EQ(songgen::WriteFiles(files, temp), "");

    const fs::path assets = fs::path(LANEFIRE_SOURCE_DIR) / "assets";
    // Differences are collected instead of asserted one by one, so a single run lists them all.
    std::vector<std::string> differing;
    std::set<std::string> written;
    for (const songgen::OutputFile& f : files) {
        written.insert(f.path);
        const fs::path committed = assets / f.path;
        if (!fs::exists(committed)) {
            differing.push_back(f.path + " (missing from assets/)");
        } else if (ReadAll(committed) != ReadAll(temp / f.path)) {
            differing.push_back(f.path);
        }
    }
    // Charts and scores of songs that no longer exist would still be loaded by nobody but shipped.
    for (const char* folder : {"charts", "music"}) {
        // The reverse check: the loop above finds generated files that are absent or changed, this
        // one finds committed files the generator did not write. The name is joined with "/" to
        // match the form of f.path, as in "music/" plus the file name.
        for (const auto& entry : fs::directory_iterator(assets / folder)) {
            const std::string rel = std::string(folder) + "/" + entry.path().filename().string();
            if (!written.count(rel)) {
                differing.push_back(rel + " (not written by the generator)");
            }
        }
    }
    fs::remove_all(temp);
    std::string list;
    for (const std::string& d : differing) {
        list += "\n  " + d;
    }
    EXPECT_TRUE(differing.empty()) << "regenerate with `lanefire-songgen` (seed " << songgen::DefaultSeed
                                   << "); these differ:" << list;
}

TEST(Regeneration, AnotherSeedGivesOtherMusicButTheSameRoster) {
    std::vector<songgen::OutputFile> a, b;
    ASSERT_EQ(songgen::Generate(songgen::DefaultSeed, a), "");
    ASSERT_EQ(songgen::Generate(songgen::DefaultSeed + 1, b), "");
    ASSERT_EQ(a.size(), b.size());
    int sameScores = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Files are paired by index, so both seeds must give the same paths in the same order. The
        // size check above keeps b[i] in range.
        ASSERT_EQ(a[i].path, b[i].path);
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        if (a[i].path.rfind("music/", 0) == 0 && a[i].text == b[i].text) {
            ++sameScores;
        }
        if (a[i].path == "catalogue/weeks.json" || a[i].path == "catalogue/characters.json") {
            EXPECT_EQ(a[i].text, b[i].text) << a[i].path;
        }
    }
    EXPECT_EQ(sameScores, 0);
}

} // namespace
