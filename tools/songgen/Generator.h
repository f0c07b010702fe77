#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace songgen {

/// The seed the committed assets were generated with.
inline constexpr std::uint64_t DefaultSeed = 20250611;

/// One generated file: its path relative to assets/ and its text.
struct OutputFile {
    std::string path;
    std::string text;
};

/// Everything this generator owns, in memory: the catalogue, 50 scores and the menu loop, 150
/// charts and the README. Returns an error text (empty on success) when a song breaks its own rules.
std::string Generate(std::uint64_t seed, std::vector<OutputFile>& out);

/// Writes `files` below `assetsDir`, creating folders. Returns an error naming the file, or empty.
std::string WriteFiles(const std::vector<OutputFile>& files, const std::filesystem::path& assetsDir);

} // namespace songgen
