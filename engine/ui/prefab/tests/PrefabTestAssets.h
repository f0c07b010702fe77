/*
 * Creates a directory of its own under the system's temp folder, lets a test write files into it
 * by relative path, and deletes it with all its contents on destruction.
 */
#pragma once

// A throwaway assets folder with the files a test writes into it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace engine::testing {

class PrefabAssets {
public:
    // The process id keeps test programs that run at the same time apart, the counter keeps
    // objects within one process apart.
    PrefabAssets() {
        dir = std::filesystem::temp_directory_path() /
              ("prefab-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
    }
    ~PrefabAssets() {
        // With an error_code a failed removal does not throw, which would end the program from a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A copy would delete the folder while the original still uses it.
    PrefabAssets(const PrefabAssets&) = delete;

    void Write(const std::string& relative, const std::string& text) const {
        const auto path = dir / relative;
        // Creates subfolders such as prefabs first, because ofstream does not.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string Dir() const { return dir.string(); }

private:
    static inline int counter = 0;
    std::filesystem::path dir;
};

} // namespace engine::testing
