#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// What a date and time is measured against: nothing stated, UTC, or a local time with its offset.
enum class DateKind { Unspecified, Utc, Local };

/// A calendar date and time as the save document stores it: a count of 100 ns ticks since
/// 0001-01-01T00:00:00 on the value's own wall clock, and the kind of that wall clock. A local
/// value keeps its UTC offset, so it is written back exactly as it was read ("...+07:00").
class DateTime {
public:
    /// One tick: 100 ns.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    /// 0001-01-01T00:00:00, unspecified kind; the default of every date of the save record.
    constexpr DateTime() = default;
    static constexpr DateTime MinValue() { return DateTime(); }

    /// `ticks` since 0001-01-01 on the wall clock of `kind` (offset in minutes for Local, else 0).
    /// Ticks are clamped to 0001-01-01 .. 9999-12-31T23:59:59.9999999.
    static DateTime FromTicks(std::int64_t ticks, DateKind kind = DateKind::Unspecified,
                              int offsetMinutes = 0);
    /// The UTC value of a system-clock reading (what the unbiased clock gives).
    static DateTime FromTimePoint(std::chrono::system_clock::time_point when);
    /// The local value of a system-clock reading, `offsetSeconds` east of UTC (rounded to minutes).
    static DateTime FromTimePointLocal(std::chrono::system_clock::time_point when, int offsetSeconds);
    /// The instant this value names; an unspecified value is taken as UTC. The system clock spans
    /// only about 1678 to 2262, so earlier or later values saturate: measure spans with operator-.
    std::chrono::system_clock::time_point ToTimePoint() const;

    /// The same instant on the wall clock `offsetSeconds` east of UTC (rounded to minutes), as a local
    /// value; an unspecified value is taken as UTC.
    DateTime InZone(int offsetSeconds) const;

    /// Parses `yyyy-MM-ddTHH:mm:ss[.f{1,7}][Z|+hh:mm|-hh:mm]`; none when the text is not such a date.
    static std::optional<DateTime> Parse(std::string_view text);
    /// The same form: fractions only when there are any (trailing zeros dropped), then Z, the offset or
    /// nothing.
    std::string ToIsoString() const;
    /// Appends ToIsoString()'s text to `text` (allocating only if `text` must grow).
    void AppendIsoString(std::string& text) const;

    std::int64_t TicksValue() const { return ticks; }
    DateKind Kind() const { return kind; }
    /// Minutes east of UTC; 0 unless the kind is Local.
    int OffsetMinutes() const { return offsetMinutes; }

    /// Calendar fields of the value's own wall clock.
    int Year() const;
    int Month() const;
    int Day() const;
    /// Day of the year, 1 to 366.
    int DayOfYear() const;

    /// The same kind and offset, moved by `delta` on the wall clock (clamped to the valid range).
    DateTime Add(Ticks delta) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }
    /// Time from `other` to this, compared as instants (local values by their offsets).
    Ticks operator-(const DateTime& other) const;

    /// Same ticks, kind and offset (the stored form); for instants compare with operator-.
    bool operator==(const DateTime&) const = default;

private:
    constexpr DateTime(std::int64_t ticks_, DateKind kind_, int offset_)
        : ticks(ticks_), kind(kind_), offsetMinutes(offset_) {}
    std::int64_t UtcTicks() const;

    std::int64_t ticks = 0;
    DateKind kind = DateKind::Unspecified;
    int offsetMinutes = 0;
};

} // namespace game
