// The wheel's weighted slots and where a spin comes to rest.
#include "game/screens/meta/wheel/WheelSlots.h"

#include "game/core/GameRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace game {
namespace {

TEST(WheelSlots, DrawsMapToSlotsAtTheBoundaries) {
    struct Case {
        int draw;
        int slot;
    };
    const Case cases[] = {{0, 0},  {1, 1},  {9, 1},  {10, 2}, {24, 2}, {25, 3}, {44, 3},
                          {45, 4}, {69, 4}, {70, 5}, {99, 5}, {-3, 0}, {140, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(WheelSlots::SlotOfDraw(c.draw), c.slot) << "draw " << c.draw;
    }
}

TEST(WheelSlots, FrequenciesOverManySpinsMatchTheChances) {
    std::mt19937 random(20260314);
    std::uniform_int_distribution<int> draw(0, 99);
    constexpr int Spins = 100000;
    std::array<int, WheelSlots::Count> counts{};
    for (int i = 0; i < Spins; ++i) {
        ++counts[static_cast<std::size_t>(WheelSlots::SlotOfDraw(draw(random)))];
    }
    for (std::size_t slot = 0; slot < counts.size(); ++slot) {
        const double percent = 100.0 * counts[slot] / Spins;
        EXPECT_NEAR(percent, WheelSlots::ChancePercent[slot], 0.5) << "slot " << slot;
    }
}

TEST(WheelSlots, ASpinRestsWithItsSlotUnderThePointer) {
    for (int slot = 0; slot < WheelSlots::Count; ++slot) {
        for (int turns = WheelSlots::MinTurns; turns <= WheelSlots::MaxTurns; ++turns) {
            const float angle = WheelSlots::EndAngle(slot, turns);
            EXPECT_GE(angle, 360.0f * (turns - 1)) << "at least " << turns - 1 << " whole turns";
            // Slot r sits 60·r degrees counter-clockwise of the pointer, so the wheel must have
            // turned 60·r clockwise, modulo whole turns.
            const float rest = std::fmod(angle + 60.0f * static_cast<float>(slot), 360.0f);
            EXPECT_NEAR(rest, 0.0f, 1e-3f) << "slot " << slot << " turns " << turns;
        }
    }
}

TEST(WheelSlots, TheRandomRangeStaysInsideItsBounds) {
    bool seen[3] = {};
    for (int i = 0; i < 200; ++i) {
        const int k = WheelRandomRange(WheelSlots::MinTurns, WheelSlots::MaxTurns);
        ASSERT_GE(k, 3);
        ASSERT_LE(k, 5);
        seen[k - 3] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "every turn count comes up";
    EXPECT_EQ(WheelRandomRange(7, 7), 7);
}

// Pearson's statistic of slot counts against the slot chances.
double ChiSquare(const std::array<int, WheelSlots::Count>& counts, int spins) {
    double statistic = 0;
    for (std::size_t slot = 0; slot < counts.size(); ++slot) {
        const double expected = spins * WheelSlots::ChancePercent[slot] / 100.0;
        statistic += (counts[slot] - expected) * (counts[slot] - expected) / expected;
    }
    return statistic;
}

// With 5 degrees of freedom a statistic above 35.9 comes up once in a million fair runs.
constexpr double ChiSquareLimit = 35.9;

TEST(WheelSlots, TheWheelsOwnDrawsPassAChiSquareCheckOfTheSlotWeights) {
    GameRandom::SeedFromEntropy();
    constexpr int Spins = 200000;
    std::array<int, WheelSlots::Count> counts{};
    for (int i = 0; i < Spins; ++i) {
        ++counts[static_cast<std::size_t>(WheelSlots::SlotOfDraw(WheelRandomRange(0, 99)))];
    }
    EXPECT_LT(ChiSquare(counts, Spins), ChiSquareLimit)
        << counts[0] << " " << counts[1] << " " << counts[2] << " " << counts[3] << " " << counts[4] << " "
        << counts[5];

    // The check can fail: six equally likely slots are far from the weights.
    std::array<int, WheelSlots::Count> even{};
    even.fill(Spins / WheelSlots::Count);
    EXPECT_GT(ChiSquare(even, Spins), ChiSquareLimit);
    GameRandom::SeedDefault();
}

// Runs `draw` in a fresh child process and returns what it wrote.
std::uint32_t InFreshProcess(std::uint32_t (*draw)()) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return 0;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const std::uint32_t value = draw();
        const bool written = ::write(pipeEnds[1], &value, sizeof value) == static_cast<ssize_t>(sizeof value);
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::uint32_t value = 0;
    const bool read = ::read(pipeEnds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(read && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return value;
}

TEST(WheelSlots, AWindowRunsFirstSpinDiffersFromProcessToProcess) {
    // What a window run does at start, then the first spin's draw and its slot.
    auto windowStart = []() -> std::uint32_t {
        GameRandom::SeedForRun(std::nullopt, false);
        return static_cast<std::uint32_t>(WheelRandomRange(0, 99));
    };
    std::set<int> slots;
    std::set<std::uint32_t> draws;
    for (int process = 0; process < 40; ++process) {
        const std::uint32_t draw = InFreshProcess(windowStart);
        draws.insert(draw);
        slots.insert(WheelSlots::SlotOfDraw(static_cast<int>(draw)));
    }
    // Forty fair first draws all alike would happen about once in 1e77 tries.
    EXPECT_GE(draws.size(), 10u);
    EXPECT_GE(slots.size(), 3u) << "the first spin pays different rewards in different starts";
}

TEST(WheelSlots, AHeadlessRunRepeatsItsDrawsFromItsSeed) {
    auto firstDraws = [](std::optional<std::uint64_t> seed) {
        GameRandom::SeedForRun(seed, true);
        std::vector<int> drawn;
        for (int i = 0; i < 16; ++i) {
            drawn.push_back(WheelRandomRange(0, 99));
        }
        return drawn;
    };
    // Without --seed a headless run keeps the fixed sequence every earlier run drew.
    const std::vector<int> fixed = firstDraws(std::nullopt);
    EXPECT_EQ(firstDraws(std::nullopt), fixed);
    std::mt19937 before(0x5e1f0a11);
    EXPECT_EQ(fixed.front(), std::uniform_int_distribution<int>(0, 99)(before));

    const std::vector<int> seven = firstDraws(7);
    EXPECT_EQ(firstDraws(7), seven);
    EXPECT_NE(firstDraws(8), seven);
    EXPECT_NE(seven, fixed);
    // Across processes too: the seed alone decides.
    auto seededChild = []() -> std::uint32_t {
        GameRandom::SeedForRun(7, true);
        return static_cast<std::uint32_t>(WheelRandomRange(0, 99));
    };
    EXPECT_EQ(InFreshProcess(seededChild), static_cast<std::uint32_t>(seven.front()));
    GameRandom::SeedDefault();
}

TEST(WheelSlots, TheStreamsOfOneSeedDifferFromEachOther) {
    GameRandom::Seed(42);
    const std::uint32_t wheel = GameRandom::Engine(GameRandom::Stream::Wheel)();
    const std::uint32_t match = GameRandom::Engine(GameRandom::Stream::Match)();
    const std::uint32_t menu = GameRandom::Engine(GameRandom::Stream::Menu)();
    EXPECT_NE(wheel, match);
    EXPECT_NE(match, menu);
    GameRandom::SeedDefault();
}

} // namespace
} // namespace game
