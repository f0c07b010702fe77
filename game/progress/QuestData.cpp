#include "game/progress/QuestData.h"

#include "engine/base/Log.h"
#include "game/content/ConfigManager.h"
#include "game/core/Singleton.h"

#include <fmt/format.h>

namespace game {

const QuestConfig* QuestData::GetConfig() const {
    return Singleton<ConfigManager>::Instance()->GetQuest(ID);
}

float QuestData::GetPercentComplete() const {
    if (Status == QuestStatus::CLAIMED) {
        return -1.0f;
    }
    const QuestConfig* config = GetConfig();
    if (config == nullptr || config->Require <= 0) {
        // Broken content: sort the quest as if it had no progress rather than divide by nothing.
        engine::Log::Error(
            fmt::format("quests: {} has no record with a positive Require in the catalogue", ToString(ID)));
        return Status == QuestStatus::DONE ? 1.0f : 0.0f;
    }
    float done = static_cast<float>(Progress) / static_cast<float>(config->Require);
    return Status == QuestStatus::DONE ? done + 1.0f : done;
}

} // namespace game
