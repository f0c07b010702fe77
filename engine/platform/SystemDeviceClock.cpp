#include "engine/platform/SystemDeviceClock.h"

#include <ctime>

namespace engine {

int LocalUtcOffsetSeconds(SystemTime when) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // localtime_r, unlike localtime, is safe if another thread formats a time too; tm_gmtoff
    // carries daylight saving for that instant.
    if (::localtime_r(&seconds, &local) == nullptr) {
        return 0;
    }
    return static_cast<int>(local.tm_gmtoff);
}

} // namespace engine
