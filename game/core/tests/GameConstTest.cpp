/*
 * Checks the shared game texts, the placeholder formatter behind them and the hours, minutes and
 * seconds display.
 */
#include "game/core/GameConst.h"

#include <gtest/gtest.h>

using namespace game;

TEST(GameConst, FillsPlaceholdersOfTheSharedTexts) {
    EXPECT_EQ(GameConst::Format(GameConst::Score, 12345), "Score : 12345");
    EXPECT_EQ(GameConst::Format(GameConst::Perfect, 87), "Perfect:87%");
    EXPECT_EQ(GameConst::Format(GameConst::Day, 3), "Day 3");
}

TEST(GameConst, FormatsLikeCompositeFormatting) {
    struct Case {
        std::string_view format;
        std::string expected;
    };
    const Case cases[] = {
        {"{1}-{0}-{1}", "b-a-b"},     // by index, repeatable
        {"{{0}} is {0}", "{0} is a"}, // doubled braces are literal
        {"{2} stays", "{2} stays"},   // no such argument
        {"{x} {0", "{x} {0"},         // malformed
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        // "a" is argument 0 and "b" argument 1, so {2} has nothing to fill it and stays as
        // written.
        EXPECT_EQ(GameConst::Format(c.format, "a", std::string("b")), c.expected) << c.format;
    }
    // Booleans are written with a capital, unlike the C++ stream form.
    EXPECT_EQ(GameConst::Format("{0}|{1}|{2}", 0.5, -7, true), "0.5|-7|True");
}

TEST(GameConst, TimeSpanInHoursMinutesSeconds) {
    EXPECT_EQ(GameConst::FormatTimeSpan(0), "00:00:00");
    EXPECT_EQ(GameConst::FormatTimeSpan(2 * 3600 - 1), "01:59:59");
    EXPECT_EQ(GameConst::FormatTimeSpan(7200), "02:00:00");
    // 93661 seconds are 1 day, 2 hours, 1 minute and 1 second, and the day is dropped.
    EXPECT_EQ(GameConst::FormatTimeSpan(26 * 3600 + 61), "02:01:01"); // whole days are not shown
    // The sign is dropped too: 65 seconds either way read as 1 minute 5.
    EXPECT_EQ(GameConst::FormatTimeSpan(-65), "00:01:05");
    EXPECT_EQ(GameConst::DATETIME, R"(hh\:mm\:ss)");
}
