#include "game/gameplay/MatchSettings.h"

#include "engine/platform/Platform.h"

#include <string>

namespace game {
namespace {

struct Cache {
    const void* platform = nullptr;
    std::string folder; // a platform made later at the same address is told apart by its folder
    MatchSettings values;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

bool ReadSwitch(const engine::PreferenceStore& prefs, std::string_view key, bool fallback) {
    const std::optional<std::string> text = prefs.GetString(key);
    if (text == "1") {
        return true;
    }
    if (text == "0") {
        return false;
    }
    return fallback; // missing or not ours: the default, rewritten on the next change
}

// The cache belongs to one platform: a new one (another data folder, a test) reads its own.
MatchSettings& Loaded() {
    Cache& cache = TheCache();
    const void* platform = engine::Platform::IsInstalled() ? &engine::Platform::Get() : nullptr;
    static const std::string none;
    const std::string& folder = platform ? engine::Platform::Get().Prefs().Directory().native() : none;
    if (cache.platform != platform || cache.folder != folder) {
        cache.platform = platform;
        cache.folder = folder;
        cache.values = MatchSettings{};
        if (platform) {
            const engine::PreferenceStore& prefs = engine::Platform::Get().Prefs();
            cache.values.hitSounds = ReadSwitch(prefs, MatchSettings::HitSoundsKey, true);
            cache.values.reduceFlashing = ReadSwitch(prefs, MatchSettings::ReduceFlashingKey, false);
            cache.values.colourBlind = ReadSwitch(prefs, MatchSettings::ColourBlindKey, false);
        }
    }
    return cache.values;
}

bool Store(bool MatchSettings::*field, std::string_view key, bool on) {
    Loaded().*field = on;
    if (!engine::Platform::IsInstalled()) {
        return false;
    }
    return engine::Platform::Get().Prefs().SetString(key, on ? "1" : "0");
}

} // namespace

const MatchSettings& MatchSettings::Current() {
    return Loaded();
}

bool MatchSettings::SetHitSounds(bool on) {
    return Store(&MatchSettings::hitSounds, HitSoundsKey, on);
}

bool MatchSettings::SetReduceFlashing(bool on) {
    return Store(&MatchSettings::reduceFlashing, ReduceFlashingKey, on);
}

bool MatchSettings::SetColourBlind(bool on) {
    return Store(&MatchSettings::colourBlind, ColourBlindKey, on);
}

} // namespace game
