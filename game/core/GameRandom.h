#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace game {

/// Every random draw of the game comes from one of these streams, all seeded together once at
/// start: from the operating system's entropy in a normal run (so no two starts repeat), from a
/// given seed when a run must repeat itself (headless runs, `--seed N`). Each part has its own
/// stream, so that a draw added in one part does not move the draws of another.
class GameRandom {
public:
    /// Until Seed or SeedFromEntropy is called every stream starts from its fixed default seed
    /// (the one a headless run without `--seed` uses).
    enum class Stream { Wheel, Match, Menu, Music, Count };

    /// Restarts every stream from its fixed default seed.
    static void SeedDefault();
    /// Restarts every stream from `seed`; the same seed gives the same draws in every process.
    static void Seed(std::uint64_t seed);
    /// Restarts every stream from the operating system's entropy (std::random_device); returns the
    /// seed drawn, so that a run can be told apart from another in a log.
    static std::uint64_t SeedFromEntropy();
    /// Seeds for a run: `seed` when given, else the fixed default when `repeatable`, else entropy.
    static void SeedForRun(std::optional<std::uint64_t> seed, bool repeatable);

    /// The engine of one stream.
    static std::mt19937& Engine(Stream stream);
};

} // namespace game
