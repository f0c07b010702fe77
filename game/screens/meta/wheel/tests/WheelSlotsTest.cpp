// The wheel's weighted slots and where a spin comes to rest.
#include "game/screens/meta/wheel/WheelSlots.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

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

} // namespace
} // namespace game
