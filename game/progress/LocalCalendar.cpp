/*
 * Places instants on the device's local calendar, with IsOtherLocalDay comparing two results of
 * LocalDayOfYear.
 */
#include "game/progress/LocalCalendar.h"

#include "engine/platform/Platform.h"
#include "engine/platform/SystemDeviceClock.h"

namespace game {

int LocalDayOfYear(const DateTime& when) {
    const auto instant = when.ToTimePoint();
    // The offset is asked for `when`, not for now, so a daylight-saving change between them cannot
    // shift the day.
    const int offset = engine::Platform::IsInstalled()
                           ? engine::Platform::Get().Device().UtcOffsetSeconds(instant)
                           : engine::LocalUtcOffsetSeconds(instant);
    return when.InZone(offset).DayOfYear();
}

bool IsOtherLocalDay(const DateTime& now, const DateTime& last) {
    return LocalDayOfYear(now) != LocalDayOfYear(last);
}

} // namespace game
