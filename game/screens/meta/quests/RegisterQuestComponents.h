#pragma once

namespace engine {
class PrefabRegistry;
}

namespace game {

/// Registers the daily quest popup (PopupDailyQuest) and its row (DailyQuestItem) with the prefab
/// registry (the process-wide one unless given). Call once at start, before the templates load.
void RegisterQuestComponents();
void RegisterQuestComponents(engine::PrefabRegistry& registry);

} // namespace game
