/*
 * Keeps two whole-number preferences in the platform's store and turns them into display text. The
 * public getters and setters go through Read and Write, which cope with no platform being
 * installed. Values are limited both when stored and when read.
 */
#include "game/gameplay/TimingSettings.h"

#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace game::TimingSettings {
namespace {

// The smallest int lies outside both allowed ranges, so it can mark an absent key.
constexpr int Missing = std::numeric_limits<int>::min();

int Read(const char* key, int fallback, int low, int high) {
    if (!engine::Platform::IsInstalled()) {
        return fallback;
    }
    const int value = engine::Platform::Get().Prefs().GetInt(key, Missing);
    // Absence is tested before clamping; otherwise a missing offset would read as -200 instead of
    // 0.
    return value == Missing ? fallback : std::clamp(value, low, high);
}

bool Write(const char* key, int value) {
    return engine::Platform::IsInstalled() && engine::Platform::Get().Prefs().SetInt(key, value);
}

} // namespace

int OffsetMs() {
    return Read(OffsetKey, 0, MinOffsetMs, MaxOffsetMs);
}

bool SetOffsetMs(int ms) {
    return Write(OffsetKey, std::clamp(ms, MinOffsetMs, MaxOffsetMs));
}

int NoteSpeedPercent() {
    return Read(NoteSpeedKey, DefaultNoteSpeedPercent, MinNoteSpeedPercent, MaxNoteSpeedPercent);
}

bool SetNoteSpeedPercent(int percent) {
    return Write(NoteSpeedKey, std::clamp(percent, MinNoteSpeedPercent, MaxNoteSpeedPercent));
}

const char* FormatOffset(int ms, char (&buffer)[16]) {
    std::snprintf(buffer, sizeof buffer, ms > 0 ? "+%d ms" : "%d ms", ms);
    return buffer;
}

const char* FormatNoteSpeed(int percent, char (&buffer)[16]) {
    // Integer division cuts the last digit: 130 gives "1.3x", and so does 135.
    std::snprintf(buffer, sizeof buffer, "%d.%dx", percent / 100, percent % 100 / 10);
    return buffer;
}

} // namespace game::TimingSettings
