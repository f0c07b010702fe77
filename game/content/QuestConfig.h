#pragma once

#include "game/core/ContentIds.h"

#include <string>

namespace game {

/// One daily quest.
struct QuestConfig {
    /// Identifier (default Online).
    Vexa_DailyQuest ID = Vexa_DailyQuest::Online;
    /// The task text in the quest list (default empty).
    std::string Content;
    /// Progress needed to complete the quest (default 0).
    int Require = 0;
    /// Gold paid when the reward is claimed (default 0).
    int GoldReward = 0;
};

} // namespace game
