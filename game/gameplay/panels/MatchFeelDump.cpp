/*
 * Copies the current judgement counters and three player settings into a JSON document that may
 * already hold other fields.
 */
#include "game/gameplay/panels/MatchFeelDump.h"

#include "game/gameplay/MatchJudgements.h"
#include "game/gameplay/MatchSettings.h"
#include "game/gameplay/panels/PlayScreen.h"

namespace game {

void DumpMatchFeel(nlohmann::json& doc) {
    // The counters are only added to a "match" object that is already there; none is created for
    // them.
    if (PlayScreen::Instance.Get() && doc["match"].is_object()) {
        const MatchJudgements& j = MatchJudgements::Current();
        nlohmann::json& match = doc["match"];
        match["combo"] = j.combo;
        match["maxCombo"] = j.maxCombo;
        match["goodCount"] = j.goodCount;
        match["missCount"] = j.missCount;
        match["judgedFrame"] = j.judgedFrame;
    }
    // A reference into the document, so the assignment below changes doc itself. An existing
    // object keeps its other fields.
    nlohmann::json& settings = doc["settings"];
    if (!settings.is_object()) {
        settings = nlohmann::json::object();
    }
    const MatchSettings& s = MatchSettings::Current();
    settings["hitSounds"] = s.hitSounds;
    settings["reduceFlashing"] = s.reduceFlashing;
    settings["colourBlind"] = s.colourBlind;
}

} // namespace game
