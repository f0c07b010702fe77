#include "game/core/GameRandom.h"

#include <array>
#include <cstddef>

namespace game {
namespace {

constexpr std::size_t streamCount = static_cast<std::size_t>(GameRandom::Stream::Count);

// The default seeds are the ones the wheel and the match panels always had, so a headless run
// without --seed draws what it drew before the streams were seeded at start.
constexpr std::array<std::uint32_t, streamCount> defaultSeeds = {0x5e1f0a11u, 0x1a9ef17eu, 0x3e9d0c5bu,
                                                                 0x6d1f2a07u};

std::array<std::mt19937, streamCount>& Engines() {
    static std::array<std::mt19937, streamCount> engines = [] {
        std::array<std::mt19937, streamCount> made;
        for (std::size_t i = 0; i < streamCount; ++i) {
            made[i].seed(defaultSeeds[i]);
        }
        return made;
    }();
    return engines;
}

} // namespace

void GameRandom::SeedDefault() {
    for (std::size_t i = 0; i < streamCount; ++i) {
        Engines()[i].seed(defaultSeeds[i]);
    }
}

void GameRandom::Seed(std::uint64_t seed) {
    for (std::size_t i = 0; i < streamCount; ++i) {
        // The stream's index goes into the seed sequence, so the streams differ from each other.
        std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                               static_cast<std::uint32_t>(i)};
        Engines()[i].seed(sequence);
    }
}

std::uint64_t GameRandom::SeedFromEntropy() {
    std::random_device device;
    const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    Seed(seed);
    return seed;
}

void GameRandom::SeedForRun(std::optional<std::uint64_t> seed, bool repeatable) {
    if (seed) {
        Seed(*seed);
    } else if (repeatable) {
        SeedDefault();
    } else {
        SeedFromEntropy();
    }
}

std::mt19937& GameRandom::Engine(Stream stream) {
    return Engines()[static_cast<std::size_t>(stream)];
}

} // namespace game
