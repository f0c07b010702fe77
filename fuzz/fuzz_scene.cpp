// Fuzz target: a scene or panel file (assets/scenes, assets/panels) against every component the
// game registers, with includes read from the real assets folder.
#include "fuzz/QuietLog.h"

#include "engine/ui/prefab/Prefab.h"
#include "engine/ui/prefab/PrefabRegistry.h"
#include "game/gameplay/RegisterGameplayComponents.h"
#include "game/gameplay/panels/RegisterMatchPanelComponents.h"
#include "game/screens/menus/RegisterMenuComponents.h"
#include "game/screens/meta/dailyreward/RegisterDailyRewardComponents.h"
#include "game/screens/meta/lives/RegisterLivesComponents.h"
#include "game/screens/meta/quests/RegisterQuestComponents.h"
#include "game/screens/meta/settings/RegisterSettingsComponents.h"
#include "game/screens/meta/wheel/RegisterWheelComponents.h"
#include "game/services/ads/AdManager.h"
#include "game/services/cloud/GameServices.h"
#include "game/startup/GameScenes.h"
#include "game/ui/RegisterUiComponents.h"
#include "game/ui/tweener/RegisterTweenerComponents.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

const std::string assetsDir = std::string(LANEFIRE_SOURCE_DIR) + "/assets";

// The same set the game registers at start-up (app/GameHooks.cpp), so every component type a
// scene can name is checked with its real settings reader.
engine::PrefabRegistry& GameRegistry() {
    static engine::PrefabRegistry& registry = []() -> engine::PrefabRegistry& {
        engine::PrefabRegistry& r = engine::PrefabRegistry::Global();
        game::RegisterUiComponents(r);
        game::RegisterGameplayComponents(r);
        game::RegisterMatchPanelComponents(r);
        game::RegisterTweenerComponents(r);
        game::RegisterQuestComponents(r);
        game::RegisterDailyRewardComponents(r);
        game::RegisterWheelComponents(r);
        game::RegisterLivesComponents(r);
        game::RegisterSettingsComponents(r);
        game::RegisterMenuComponents(r);
        game::RegisterStartupComponents(nullptr, r);
        game::RegisterAdComponents(r);
        r.Register<game::GameServices>("GameServices");
        return r;
    }();
    return registry;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    GameRegistry();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)engine::ParsePrefab(text, "scenes/Fuzz.json", assetsDir, GameRegistry());
    return 0;
}
