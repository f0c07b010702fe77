#include "game/progress/Database.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "game/progress/GameManager.h"
#include "game/progress/SaveDocumentReader.h"
#include "game/progress/SaveDocumentWriter.h"

#include <fmt/format.h>

#include <string>

namespace game {
namespace {

// "damaged-20261223T101500Z", made unique among earlier copies of the same second.
std::string DamagedSuffix(engine::PreferenceStore& prefs) {
    std::string iso = DateTime::FromTimePoint(engine::Platform::Get().Unbiased().Now()).ToIsoString();
    std::string stamp;
    for (char c : iso.substr(0, 19)) {
        if (c != '-' && c != ':') {
            stamp += c;
        }
    }
    std::string suffix = "damaged-" + stamp + "Z";
    for (int n = 2; prefs.HasKey(fmt::format("{}.{}", Database::Key, suffix)); ++n) {
        suffix = fmt::format("damaged-{}Z-{}", stamp, n);
    }
    return suffix;
}

// The stored document could not be read: keep it, fall back to the last good copy, say so once.
std::optional<GameData> Recover(engine::PreferenceStore& prefs, const std::string& why) {
    std::string suffix = DamagedSuffix(prefs);
    std::string kept = prefs.KeepAside(Database::Key, suffix)
                           ? fmt::format("kept aside as {}.{}", Database::Key, suffix)
                           : std::string("it could not be kept aside");
    std::string head = fmt::format("save: {} could not be read ({}); {}", Database::Key, why, kept);

    std::optional<std::string> lastGood = prefs.GetString(Database::LastGoodKey);
    if (!lastGood) {
        engine::Log::Warning(head + ", starting a new player's record");
        return std::nullopt;
    }
    SaveDocumentRead read = ReadSaveDocument(*lastGood);
    if (!read.record) {
        engine::Log::Warning(
            fmt::format("{}, and the last good copy could not be read either ({}); starting a "
                        "new player's record",
                        head, read.error));
        return std::nullopt;
    }
    // The good copy becomes the document again, so the damaged one is not met at the next start.
    prefs.SetString(Database::Key, *lastGood);
    engine::Log::Warning(head + ", using the last good copy");
    return read.record;
}

} // namespace

bool Database::SaveData() {
    GameManager* manager = Singleton<GameManager>::Instance();
    if (manager == nullptr || !manager->Data) {
        engine::Log::Error("save: nothing saved, the progression manager has no record yet (save after its "
                           "start-up, or set GameManager::Data first)");
        return false;
    }
    return SaveData(*manager->Data);
}

bool Database::SaveData(const GameData& data) {
    return engine::Platform::Get().Prefs().SetString(Key, WriteSaveDocument(data));
}

std::optional<GameData> Database::LoadData() {
    engine::PreferenceStore& prefs = engine::Platform::Get().Prefs();
    std::optional<std::string> text = prefs.GetString(Key);
    if (!text) {
        if (prefs.HasKey(Key)) {
            return Recover(prefs, "the file could not be read from disk");
        }
        return std::nullopt;
    }
    SaveDocumentRead read = ReadSaveDocument(*text);
    if (!read.record) {
        return Recover(prefs, read.error);
    }
    // Once per run, and only when it changed: the copy to fall back on if a later document breaks.
    if (prefs.GetString(LastGoodKey) != text) {
        prefs.SetString(LastGoodKey, *text);
    }
    return read.record;
}

} // namespace game
