/*
 * Gives file-based tests a private folder and small helpers to fill and read it. The folder lives
 * as long as its TempDir object, so paths taken from it are useful only within that scope.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine::testing {

/// A fresh folder for one test, removed afterwards.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the XXXXXX in place, so it needs a writable string, which afterwards
        // holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "lanefire-platform-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed for " << pattern;
        }
        path = pattern;
    }
    ~TempDir() {
        // With an error code, a failed removal is not thrown out of the destructor, which would
        // end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }

    /// Every file and folder below the root, relative to it, sorted.
    std::vector<std::string> Tree() const {
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
            entries.push_back(std::filesystem::relative(entry.path(), path).string());
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }

private:
    std::filesystem::path path;
};

inline std::string ReadFile(const std::filesystem::path& file) {
    // A file that can't be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

} // namespace engine::testing
