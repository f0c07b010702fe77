/*
 * Checks number formatting and parsing against each other: ShortestText must give the expected
 * digits, and ParseNumber must turn them back into exactly the same double.
 */
#include "engine/base/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

TEST(NumberText, ShortestTextReadsBackAndMatchesTheStandardForm) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{0.1, "0.1"}, Case{100, "100"}, Case{-2.5, "-2.5"}, Case{1e-7, "1e-07"},
                          Case{0, "0"}, Case{123456.789, "123456.789"}}) {
        EXPECT_EQ(ShortestText(c.value), c.text);
        double back = 0;
        ASSERT_TRUE(ParseNumber(ShortestText(c.value), back)) << c.text;
        EXPECT_EQ(back, c.value);
    }
    // Single precision keeps its own shortest digits, not those of the widened double.
    EXPECT_EQ(ShortestText(0.1f), "0.1");
    // Widened to double first, 1.0f / 3.0f would need more digits than these eight to read back.
    EXPECT_EQ(ShortestText(1.0f / 3.0f), "0.33333334");
}

TEST(NumberText, ParseNumberTakesTheWholeTextOrNothing) {
    // A sentinel: it must still be 7 after every refused text, including "1e999", which overflows
    // a double.
    double value = 7;
    for (const char* bad : {"", " 1", "1 ", "+1", "1x", "0x10", "abc", "1e", "--1", "1e999"}) {
        EXPECT_FALSE(ParseNumber(bad, value)) << '"' << bad << '"';
    }
    EXPECT_EQ(value, 7);
    ASSERT_TRUE(ParseNumber("-0.25", value));
    EXPECT_EQ(value, -0.25);
    ASSERT_TRUE(ParseNumber("3e2", value));
    EXPECT_EQ(value, 300);
}
