// lanefire-artgen: writes every skeleton and backdrop under assets/ from a seed.
#include "tools/artgen/Generator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// Parses the options, builds the whole file set in memory, then empties the owned folders under
// the output directory and writes the set there. Generation comes before any deletion, so an
// exception from it exits with 1 and leaves the existing art on disk. An unknown option, or one
// without its value, exits with 2 before anything is generated.
int main(int argc, char** argv) {
    std::uint64_t seed = artgen::CommittedSeed;
    fs::path out = "assets";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            seed = std::strtoull(argv[++i], &end, 10);
            if (!end || *end) {
                std::fprintf(stderr, "lanefire-artgen: --seed expects a whole number, got \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: lanefire-artgen [--seed N] [--out DIR]   (defaults: %llu, assets)\n",
                         (unsigned long long)artgen::CommittedSeed);
            return 2;
        }
    }
    artgen::FileSet files;
    try {
        files = artgen::GenerateAll(seed);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lanefire-artgen: %s\n", e.what());
        return 1;
    }
    // Files of ours that are no longer generated would go stale, so the owned folders start empty.
    std::error_code ec;
    for (const std::string& folder : artgen::OwnedFolders()) {
        fs::remove_all(out / folder, ec);
    }
    std::size_t bytes = 0;
    for (const auto& [path, text] : files) {
        // Keys are relative paths with subfolders, so each file's parent is created just before it
        // is opened.
        const fs::path target = out / path;
        fs::create_directories(target.parent_path(), ec);
        // Binary mode stops newline translation, so the bytes on disk match the generated text on
        // platforms that would rewrite "\n".
        std::ofstream f(target, std::ios::binary);
        f << text;
        // A failed open also leaves the stream false, so this check covers a missing folder too.
        if (!f) {
            std::fprintf(stderr, "lanefire-artgen: cannot write %s\n", target.string().c_str());
            return 1;
        }
        bytes += text.size();
    }
    std::printf("lanefire-artgen: wrote %zu files (%.1f MB) to %s with seed %llu\n", files.size(),
                bytes / 1e6, out.string().c_str(), (unsigned long long)seed);
    return 0;
}
