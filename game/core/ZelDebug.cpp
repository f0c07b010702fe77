/*
 * Forwards game log lines to the engine log, or does nothing when ZelDebug::Enabled is false: the
 * switch is tested with if constexpr, so a disabled build drops the formatting as well as the
 * write.
 */
#include "game/core/ZelDebug.h"

#include "engine/base/Log.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace game {
namespace {

[[maybe_unused]] int Channel(float value) {
    return static_cast<int>(std::lround(engine::Clamp01(value) * 255.0f));
}

} // namespace

void ZelDebug::Log(std::string_view message) {
    if constexpr (Enabled) {
        engine::Log::Info(message);
    }
}

void ZelDebug::Log(std::string_view message, engine::Color color) {
    if constexpr (Enabled) {
        // Six hex digits and the terminator take seven bytes. Channel clamps to 0..1 first, so a
        // component over 1 still prints as FF and cannot widen the text.
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", Channel(color.r), Channel(color.g), Channel(color.b));
        engine::Log::Info("<color=#" + std::string(hex) + ">" + std::string(message) + "</color>");
    } else {
        (void)color;
    }
}

void ZelDebug::LogWarning(std::string_view message) {
    if constexpr (Enabled) {
        engine::Log::Warning(message);
    }
}

void ZelDebug::LogError(std::string_view message) {
    if constexpr (Enabled) {
        engine::Log::Error(message);
    }
}

} // namespace game
