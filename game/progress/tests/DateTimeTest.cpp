/*
 * Checks the date type on fixed values: its ISO text form, its conversion to and from system clock
 * instants, and its calendar arithmetic. The ending of a text decides its kind: none is
 * unspecified, an offset is local, and Z is UTC. Differences and conversions go by the instant,
 * while calendar fields follow the value's own wall clock.
 */
#include "game/progress/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace game;
using namespace std::chrono;

TEST(DateTime, TextsReadAndWriteBackUnchanged) {
    struct Case {
        const char* text;
        DateKind kind;
        int offsetMinutes;
    };
    // An offset of +00:00 stays local although it names the same instant as Z, or the text would
    // not write back unchanged. The sign covers the minutes too: -09:30 is -(9 * 60 + 30) = -570.
    const Case cases[] = {
        {"0001-01-01T00:00:00", DateKind::Unspecified, 0},
        {"2026-12-23T10:15:00+07:00", DateKind::Local, 420},
        {"2026-12-23T10:15:00-09:30", DateKind::Local, -570},
        {"2026-12-23T10:15:00+00:00", DateKind::Local, 0},
        {"2026-12-23T10:15:00Z", DateKind::Utc, 0},
        {"2024-02-29T23:59:59.1234567Z", DateKind::Utc, 0},
        {"2024-02-29T23:59:59.5", DateKind::Unspecified, 0},
        {"2024-02-29T23:59:59.0000001+14:00", DateKind::Local, 840},
        {"9999-12-31T23:59:59.9999999", DateKind::Unspecified, 0},
    };
    for (const Case& c : cases) {
        std::optional<DateTime> date = DateTime::Parse(c.text);
        ASSERT_TRUE(date) << c.text;
        EXPECT_EQ(date->Kind(), c.kind) << c.text;
        EXPECT_EQ(date->OffsetMinutes(), c.offsetMinutes) << c.text;
        EXPECT_EQ(date->ToIsoString(), c.text);
    }
    EXPECT_EQ(DateTime::Parse("2024-02-29T23:59:59.5000000")->ToIsoString(), "2024-02-29T23:59:59.5")
        << "trailing zeros of the fraction are dropped";
    EXPECT_EQ(DateTime::MinValue().ToIsoString(), "0001-01-01T00:00:00");
}

TEST(DateTime, MalformedTextsAreRefused) {
    // Several entries sit just past a limit: 2025 has no 29 February, a fraction takes one to
    // seven digits, and an offset of 14 hours is accepted above while 15 is refused. The signed
    // year has the right length but is still no four-digit number.
    for (const char* text :
         {"", "2026-12-23", "2026-12-23 10:15:00", "2026-13-01T00:00:00", "2025-02-29T00:00:00",
          "0000-01-01T00:00:00", "2026-12-23T24:00:00", "2026-12-23T10:60:00", "2026-12-23T10:15:60",
          "2026-12-23T10:15:00.", "2026-12-23T10:15:00.12345678", "2026-12-23T10:15:00+7:00",
          "2026-12-23T10:15:00+15:00", "2026-12-23T10:15:00+07:60", "2026-12-23T10:15:00Zx",
          "2026-12-23T10:15:00z", "+026-12-23T10:15:00", "2026-12-23T10:15:00+0700"}) {
        EXPECT_FALSE(DateTime::Parse(text)) << text;
    }
}

TEST(DateTime, ConvertsWithSystemClockInstants) {
    // 2026-12-23T10:15:00.25Z
    system_clock::time_point instant = sys_days{2026y / December / 23} + 10h + 15min + 250ms;
    DateTime utc = DateTime::FromTimePoint(instant);
    EXPECT_EQ(utc.ToIsoString(), "2026-12-23T10:15:00.25Z");
    EXPECT_EQ(utc.ToTimePoint(), instant);

    // The offset is given in seconds: 7 * 3600 moves 10:15 to 17:15 and is written as +07:00.
    DateTime local = DateTime::FromTimePointLocal(instant, 7 * 3600);
    EXPECT_EQ(local.ToIsoString(), "2026-12-23T17:15:00.25+07:00");
    EXPECT_EQ(local.ToTimePoint(), instant) << "a local value names the same instant";
    EXPECT_EQ(local - utc, DateTime::Ticks(0));

    DateTime unspecified = *DateTime::Parse("2026-12-23T10:15:00.25");
    EXPECT_EQ(unspecified.ToTimePoint(), instant) << "unspecified is taken as UTC";
    // A 64-bit count of nanoseconds reaches only about 292 years either side of 1970, so year 1
    // does not fit; a wrapped result could land after 1700.
    EXPECT_LT(DateTime::MinValue().ToTimePoint(), sys_days{1700y / January / 1})
        << "saturates at the system clock's first instant instead of wrapping";
    EXPECT_GT(DateTime::Parse("9999-01-01T00:00:00Z")->ToTimePoint(), instant);
}

TEST(DateTime, CalendarFieldsAndArithmetic) {
    DateTime newYear = *DateTime::Parse("2024-12-31T23:30:00+01:00");
    EXPECT_EQ(newYear.DayOfYear(), 366) << "a leap year's last day, on the value's own wall clock";
    // 1800 seconds reach midnight on the wall clock, while in UTC it is still 23:00 on 31 December
    // 2024. Day 1 and year 2025 therefore show that the offset is applied before the fields are
    // taken.
    EXPECT_EQ(newYear.AddSeconds(1800).DayOfYear(), 1);
    EXPECT_EQ(newYear.AddSeconds(1800).Year(), 2025);
    // 2026 is no leap year: 31 + 28 + 1 = 60.
    EXPECT_EQ(DateTime::Parse("2026-03-01T00:00:00")->DayOfYear(), 60);
    EXPECT_EQ(newYear.AddDays(-1).ToIsoString(), "2024-12-30T23:30:00+01:00");
    EXPECT_EQ(duration_cast<hours>(newYear.AddDays(1) - newYear).count(), 24);

    EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue()) << "clamped at the first day";
    EXPECT_EQ(DateTime::MinValue().AddDays(1e9).ToIsoString(), "9999-12-31T23:59:59.9999999");
}
