#include "game/core/ZelVibrate.h"

#include "engine/platform/Platform.h"

#include <utility>

namespace game {
namespace {

std::function<bool()>& EnabledSource() {
    static std::function<bool()> source;
    return source;
}

} // namespace

void ZelVibrate::SetEnabledSource(std::function<bool()> source) {
    EnabledSource() = std::move(source);
}

bool ZelVibrate::IsEnabled() {
    const auto& source = EnabledSource();
    return !source || source();
}

void ZelVibrate::Haptic(engine::HapticKind kind) {
    if (!engine::Platform::IsInstalled() || !IsEnabled()) {
        return;
    }
    engine::Platform::Get().Haptic().Play(kind);
}

} // namespace game
