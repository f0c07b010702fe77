#pragma once

#include "game/progress/DateTime.h"

namespace game {

/// The day of the year (1 to 366) on which the instant `when` falls on the player's calendar:
/// `when` read in the device's time zone (the device clock's UTC offset at that instant; the
/// system's zone when no platform is installed). An unspecified value is taken as UTC.
int LocalDayOfYear(const DateTime& when);

/// True when the instants `now` and `last` fall on different days of the year of the player's
/// calendar; only the day within the year is compared, not the year. The daily reward turns with
/// it, at local midnight, as the daily quests do.
bool IsOtherLocalDay(const DateTime& now, const DateTime& last);

} // namespace game
