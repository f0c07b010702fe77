#pragma once

#include "game/core/Context.h"
#include "game/core/EnumText.h"
#include "game/progress/ProgressHooks.h"

#include <string>
#include <string_view>

namespace game {

/// The analytics events the match panels send ("PlaySong", "WinSong", "LoseSong", "LoseEndless",
/// "level_engage"), through the analytics entry of ProgressHooks.
struct MatchAnalytics {
    /// `event` with "Song" = `songName`, "Mode" and "Difficult" = the member names.
    static void LogSong(const std::string& event, std::string_view songName, MODE_PLAY mode, Difficult diff) {
        ProgressHooks::Current().logEvent(event, {{"Song", std::string(songName)},
                                                  {"Mode", std::string(ToString(mode))},
                                                  {"Difficult", std::string(ToString(diff))}});
    }
    /// The song (free play) or week (story mode) name the current match is reported under.
    static std::string_view CurrentName() {
        return Context::modePlay == MODE_PLAY::STORY_MODE ? ToString(Context::selectedWeek)
                                                          : ToString(Context::selectedSong);
    }
    static void LogEvent(const std::string& event) { ProgressHooks::Current().logEvent(event, {}); }
    /// "level_engage" for the end of a match: "Level" = the selected song's number, "Result" =
    /// "Win" or "Lose". Analytics sends it typed and checks the once-only engagement mark.
    static void LogEngage(bool win) {
        ProgressHooks::Current().logEvent("level_engage",
                                          {{"Level", std::to_string(static_cast<int>(Context::selectedSong))},
                                           {"Result", win ? "Win" : "Lose"}});
    }
};

} // namespace game
