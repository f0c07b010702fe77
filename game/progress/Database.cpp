#include "game/progress/Database.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "game/progress/GameManager.h"
#include "game/progress/SaveDocumentReader.h"
#include "game/progress/SaveDocumentWriter.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>

namespace game {
namespace {

DateTime UnbiasedNow() {
    return DateTime::FromTimePoint(engine::Platform::Get().Unbiased().Now());
}

// "damaged-20261223T101500Z" (or "mended-…"), made unique among earlier copies of the same second.
std::string AsideSuffix(engine::PreferenceStore& prefs, std::string_view why) {
    std::string iso = DateTime::FromTimePoint(engine::Platform::Get().Unbiased().Now()).ToIsoString();
    std::string stamp;
    for (char c : iso.substr(0, 19)) {
        if (c != '-' && c != ':') {
            stamp += c;
        }
    }
    std::string suffix = fmt::format("{}-{}Z", why, stamp);
    for (int n = 2; prefs.HasKey(fmt::format("{}.{}", Database::Key, suffix)); ++n) {
        suffix = fmt::format("{}-{}Z-{}", why, stamp, n);
    }
    return suffix;
}

std::string KeepAside(engine::PreferenceStore& prefs, std::string_view why) {
    std::string suffix = AsideSuffix(prefs, why);
    return prefs.KeepAside(Database::Key, suffix) ? fmt::format("kept aside as {}.{}", Database::Key, suffix)
                                                  : std::string("it could not be kept aside");
}

std::string Mends(const SaveRangeCheck& ranges) {
    return ranges.mended.empty() ? std::string() : fmt::format(" ({})", fmt::join(ranges.mended, "; "));
}

// A document read and held to its ranges: the record, or why it is damaged.
struct Checked {
    std::optional<GameData> record; // set when the text is a record at all, values held to their ranges
    SaveRangeCheck ranges;
    std::string error; // empty when the record may be used as it is (after its mends)
};

Checked ReadChecked(std::string_view text) {
    SaveDocumentRead read = ReadSaveDocument(text);
    if (!read.record) {
        return {std::nullopt, {}, read.error};
    }
    Checked checked{std::move(read.record), {}, {}};
    checked.ranges = HoldToRanges(*checked.record, UnbiasedNow());
    if (!checked.ranges.damaged.empty()) {
        checked.error = fmt::format("{}", fmt::join(checked.ranges.damaged, "; "));
    }
    return checked;
}

// The stored document could not be read: keep it, fall back to the last good copy, say so once.
// `held` is the document with its values held to their ranges, when it was a record at all: the
// last resort before a new player's record.
std::optional<GameData> Recover(engine::PreferenceStore& prefs, const std::string& why,
                                const std::optional<GameData>& held) {
    std::string head =
        fmt::format("save: {} could not be read ({}); {}", Database::Key, why, KeepAside(prefs, "damaged"));
    // `because` is empty (there is no good copy) or says why the good copy cannot be used.
    auto lastResort = [&](const std::string& because) -> std::optional<GameData> {
        if (held) {
            prefs.SetString(Database::Key, WriteSaveDocument(*held));
            engine::Log::Warning(fmt::format("{}{}; it is used with its values held to their ranges", head,
                                             because.empty() ? ", and there is no good copy" : because));
            return held;
        }
        engine::Log::Warning(
            fmt::format("{}{}{} starting a new player's record", head, because, because.empty() ? "," : ";"));
        return std::nullopt;
    };

    std::optional<std::string> lastGood = prefs.GetString(Database::LastGoodKey);
    if (!lastGood) {
        return lastResort("");
    }
    Checked good = ReadChecked(*lastGood);
    if (!good.error.empty()) {
        return lastResort(fmt::format(", and the last good copy could not be read either ({})", good.error));
    }
    // The good copy becomes the document again, so the damaged one is not met at the next start.
    prefs.SetString(Database::Key, good.ranges.mended.empty() ? *lastGood : WriteSaveDocument(*good.record));
    engine::Log::Warning(fmt::format("{}, using the last good copy{}", head, Mends(good.ranges)));
    return good.record;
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
    // Kept between saves: written into again, a document no longer than the longest so far is
    // saved without allocating.
    static std::string document;
    WriteSaveDocument(data, document);
    return engine::Platform::Get().Prefs().SetString(Key, document);
}

std::optional<std::string> Database::TakeUnsavedNotice() {
    static bool told = false;
    if (told || !engine::Platform::IsInstalled()) {
        return std::nullopt;
    }
    const std::optional<std::string>& problem = engine::Platform::Get().Prefs().WriteProblem();
    if (!problem) {
        return std::nullopt;
    }
    told = true;
    return "Progress can't be saved: " + *problem;
}

std::optional<GameData> Database::LoadData() {
    engine::PreferenceStore& prefs = engine::Platform::Get().Prefs();
    std::optional<std::string> text = prefs.GetString(Key);
    if (!text) {
        if (prefs.HasKey(Key)) {
            return Recover(prefs, "the file could not be read from disk", std::nullopt);
        }
        return std::nullopt;
    }
    Checked read = ReadChecked(*text);
    if (!read.error.empty()) {
        return Recover(prefs, read.error, read.record);
    }
    if (!read.ranges.mended.empty()) {
        // Values out of range that could be held to it: the rest is kept, the original too.
        const std::string kept = KeepAside(prefs, "mended");
        *text = WriteSaveDocument(*read.record);
        prefs.SetString(Key, *text);
        engine::Log::Warning(fmt::format("save: {} had values out of range{}; mended, the original {}", Key,
                                         Mends(read.ranges), kept));
    }
    // Once per run, and only when it changed: the copy to fall back on if a later document breaks.
    if (prefs.GetString(LastGoodKey) != text) {
        prefs.SetString(LastGoodKey, *text);
    }
    return read.record;
}

} // namespace game
