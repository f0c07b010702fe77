#pragma once

namespace engine {
class PrefabRegistry;
}

namespace game {

/// Registers the daily reward popup (PopupDailyReward) and its day tile (DailyRewardItem) with the
/// prefab registry (the process-wide one unless given). Call once at start, before the templates load.
void RegisterDailyRewardComponents();
void RegisterDailyRewardComponents(engine::PrefabRegistry& registry);

} // namespace game
