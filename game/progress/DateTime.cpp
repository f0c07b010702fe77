/*
 * Converts between tick counts, system-clock readings, calendar fields and ISO text. Each value
 * holds wall-clock ticks together with a kind and an offset in minutes. The calendar fields and
 * the text come straight from the wall-clock ticks, while InZone, ToTimePoint and operator- first
 * go through UtcTicks to get the instant. FromTicks and Add clamp to years 1 to 9999 and Parse
 * refuses what lies outside, so the calendar arithmetic can rely on ticks that are not negative.
 */
#include "game/progress/DateTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <ratio>
#include <string_view>

namespace game {
namespace {

using namespace std::chrono;

constexpr std::int64_t ticksPerSecond = 10'000'000;
constexpr std::int64_t ticksPerDay = 86'400 * ticksPerSecond;
constexpr std::int64_t daysTo1970 = 719'162; // 0001-01-01 .. 1970-01-01, proleptic Gregorian
constexpr std::int64_t unixEpochTicks = daysTo1970 * ticksPerDay;
constexpr std::int64_t maxTicks = 3'155'378'975'999'999'999; // 9999-12-31T23:59:59.9999999
constexpr int maxOffsetMinutes = 14 * 60;

std::int64_t Clamp(std::int64_t value) {
    return std::clamp<std::int64_t>(value, 0, maxTicks);
}

year_month_day CivilDate(std::int64_t ticks) {
    // Integer division rounds toward zero, so this finds the right day only for ticks of 0 or
    // more. Tick 0 gives day -719162 from 1970, which is 0001-01-01.
    return year_month_day{sys_days{days{ticks / ticksPerDay - daysTo1970}}};
}

// Reads exactly `count` decimal digits at `pos`; none if any of them is not a digit.
std::optional<int> Digits(std::string_view text, size_t pos, size_t count) {
    // Checked before any character is read, so Parse can ask for fixed positions in a text that is
    // too short.
    if (pos + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool Expect(std::string_view text, size_t pos, char c) {
    return pos < text.size() && text[pos] == c;
}

} // namespace

DateTime DateTime::FromTicks(std::int64_t ticks, DateKind kind, int offsetMinutes) {
    // UtcTicks subtracts the offset whatever the kind and operator== compares it, so it has to be
    // 0 for values that are not Local.
    int offset = kind == DateKind::Local ? std::clamp(offsetMinutes, -maxOffsetMinutes, maxOffsetMinutes) : 0;
    return DateTime(Clamp(ticks), kind, offset);
}

DateTime DateTime::FromTimePoint(system_clock::time_point when) {
    // Rounds down, also before 1970: -150 ns becomes tick -2, where a plain cast would give -1.
    auto sinceEpoch = floor<Ticks>(when.time_since_epoch()).count();
    return FromTicks(sinceEpoch + unixEpochTicks, DateKind::Utc);
}

DateTime DateTime::FromTimePointLocal(system_clock::time_point when, int offsetSeconds) {
    int offsetMinutes = static_cast<int>(std::lround(offsetSeconds / 60.0));
    auto sinceEpoch = floor<Ticks>(when.time_since_epoch()).count();
    return FromTicks(sinceEpoch + unixEpochTicks + offsetMinutes * 60 * ticksPerSecond, DateKind::Local,
                     offsetMinutes);
}

DateTime DateTime::InZone(int offsetSeconds) const {
    // Clamped before use, so the ticks are shifted by the same offset that is stored. Halves round
    // away from zero: 19830 s is 330.5 minutes and becomes 331.
    int offset =
        std::clamp(static_cast<int>(std::lround(offsetSeconds / 60.0)), -maxOffsetMinutes, maxOffsetMinutes);
    return FromTicks(UtcTicks() + static_cast<std::int64_t>(offset) * 60 * ticksPerSecond, DateKind::Local,
                     offset);
}

std::int64_t DateTime::UtcTicks() const {
    // For +07:00 this takes off 420 * 60 s, or 252'000'000'000 ticks. The result is not clamped
    // and can be negative near year 1, so it must not go to CivilDate as it is.
    return ticks - static_cast<std::int64_t>(offsetMinutes) * 60 * ticksPerSecond;
}

system_clock::time_point DateTime::ToTimePoint() const {
    // A clock finer than a tick (nanoseconds in 64 bits: about 1678 to 2262) saturates at its own range;
    // a coarser one (microseconds) holds every tick count.
    using Limits = std::numeric_limits<system_clock::rep>;
    using UnitInTicks = std::ratio_divide<system_clock::period, Ticks::period>;
    constexpr bool finer = UnitInTicks::num < UnitInTicks::den;
    // A nanosecond clock has 100 units per tick, so the limits below become its own range divided
    // by 100.
    constexpr std::int64_t unitsPerTick = finer ? UnitInTicks::den / UnitInTicks::num : 1;
    constexpr std::int64_t lowest =
        finer ? Limits::min() / unitsPerTick : std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest =
        finer ? Limits::max() / unitsPerTick : std::numeric_limits<std::int64_t>::max();
    // The clamp has to come before the cast, which multiplies by unitsPerTick on a finer clock and
    // would overflow there.
    std::int64_t sinceEpoch = std::clamp<std::int64_t>(UtcTicks() - unixEpochTicks, lowest, highest);
    return system_clock::time_point(duration_cast<system_clock::duration>(Ticks(sinceEpoch)));
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss is 19 characters with its separators at fixed places.
    auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second || !Expect(text, 4, '-') ||
        !Expect(text, 7, '-') || !Expect(text, 10, 'T') || !Expect(text, 13, ':') || !Expect(text, 16, ':')) {
        return std::nullopt;
    }
    year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                        std::chrono::day{static_cast<unsigned>(*day)}};
    // Year 0 is a valid chrono year but lies before tick 0, so it is refused separately; ok()
    // refuses days such as 30 February. A leap second written as 60 is refused too.
    if (*year < 1 || !date.ok() || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    size_t pos = 19;
    std::int64_t fraction = 0;
    if (Expect(text, pos, '.')) {
        size_t digits = 0;
        for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
            fraction = fraction * 10 + (text[pos] - '0');
        }
        if (digits == 0 || digits > 7) {
            return std::nullopt;
        }
        // Scales the fraction to ticks: ".5" is read as 5 and becomes 5'000'000.
        for (; digits < 7; ++digits) {
            fraction *= 10;
        }
    }
    DateKind kind = DateKind::Unspecified;
    int offset = 0;
    if (Expect(text, pos, 'Z')) {
        kind = DateKind::Utc;
        ++pos;
    } else if (Expect(text, pos, '+') || Expect(text, pos, '-')) {
        auto offHours = Digits(text, pos + 1, 2), offMinutes = Digits(text, pos + 4, 2);
        if (!offHours || !offMinutes || !Expect(text, pos + 3, ':') || *offMinutes > 59) {
            return std::nullopt;
        }
        offset = *offHours * 60 + *offMinutes;
        if (offset > maxOffsetMinutes) {
            return std::nullopt;
        }
        // `pos` still stands on the sign here, so "-05:30" gives 330 and then -330.
        offset = text[pos] == '-' ? -offset : offset;
        kind = DateKind::Local;
        pos += 6;
    }
    // Anything left after the zone makes the whole text invalid.
    if (pos != text.size()) {
        return std::nullopt;
    }
    std::int64_t dayNumber = sys_days{date}.time_since_epoch().count() + daysTo1970;
    std::int64_t ticks =
        dayNumber * ticksPerDay + ((*hour * 60 + *minute) * 60 + *second) * ticksPerSecond + fraction;
    // Needs no clamp: the checks above keep the ticks between 0 and maxTicks.
    return DateTime(ticks, kind, offset);
}

std::string DateTime::ToIsoString() const {
    std::string text;
    AppendIsoString(text);
    return text;
}

void DateTime::AppendIsoString(std::string& text) const {
    year_month_day date = CivilDate(ticks);
    std::int64_t inDay = ticks % ticksPerDay;
    std::int64_t secondsOfDay = inDay / ticksPerSecond;
    auto out = std::back_inserter(text);
    fmt::format_to(out, "{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(date.year()),
                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                   secondsOfDay / 3600, secondsOfDay / 60 % 60, secondsOfDay % 60);
    if (std::int64_t fraction = inDay % ticksPerSecond; fraction != 0) {
        char digits[8] = {};
        // Padding to seven digits keeps the leading zeros that give the fraction its scale: 50
        // ticks become "0000050" and are written as ".000005". The fraction is not 0 here, so a
        // digit other than '0' is always found.
        const auto written = fmt::format_to_n(digits, 7, "{:07}", fraction).size;
        std::string_view kept(digits, std::min<std::size_t>(written, 7));
        kept = kept.substr(0, kept.find_last_not_of('0') + 1);
        text += '.';
        text += kept;
    }
    if (kind == DateKind::Utc) {
        text += 'Z';
    } else if (kind == DateKind::Local) {
        // The sign is written apart from the magnitude because -30 / 60 is 0 and would lose it;
        // -30 gives "-00:30".
        int magnitude = std::abs(offsetMinutes);
        fmt::format_to(out, "{}{:02}:{:02}", offsetMinutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    }
}

int DateTime::Year() const {
    return static_cast<int>(CivilDate(ticks).year());
}

int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(ticks).month()));
}

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(ticks).day()));
}

int DateTime::DayOfYear() const {
    year_month_day date = CivilDate(ticks);
    sys_days firstOfYear{date.year() / January / 1};
    return static_cast<int>((sys_days{date} - firstOfYear).count()) + 1;
}

// The delta is tested before it is added. Within ±maxTicks the sum stays below about 6.3e18 and
// fits 64 bits; the -1 stands for any earlier result and is clamped to 0.
DateTime DateTime::Add(Ticks delta) const {
    // Saturate instead of overflowing: a delta beyond the calendar lands on its edge.
    std::int64_t moved = delta.count() > maxTicks    ? maxTicks
                         : delta.count() < -maxTicks ? -1
                                                     : ticks + delta.count();
    return DateTime(Clamp(moved), kind, offsetMinutes);
}

DateTime DateTime::AddSeconds(double seconds) const {
    // Limits the product to the calendar's span before llround, whose result would otherwise not
    // fit. Infinities land on an edge of the calendar, while not-a-number moves the value by 0.
    double delta = std::clamp(seconds * static_cast<double>(ticksPerSecond), -static_cast<double>(maxTicks),
                              static_cast<double>(maxTicks));
    return Add(Ticks(std::isfinite(delta) ? std::llround(delta) : 0));
}

DateTime::Ticks DateTime::operator-(const DateTime& other) const {
    // 07:00+07:00 minus 00:00Z of the same day is 0; an unspecified value counts as UTC because
    // its offset is 0.
    return Ticks(UtcTicks() - other.UtcTicks());
}

} // namespace game
