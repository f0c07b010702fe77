// A dump only reads. Taken before the managers exist (the splash scene has not run, or a test
// world never had them), it reports what is missing and makes none of them: a reading command
// must not hand the game a service it would not have had.

#include "game/content/ConfigManager.h"
#include "game/core/EventGlobalManager.h"
#include "game/progress/GameManager.h"
#include "game/startup/GameAutomation.h"
#include "game/startup/LoadingManager.h"
#include "game/ui/GUIManager.h"

#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"
#include "engine/object/World.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace game::testing {
namespace {

TEST(AutomationDump, BeforeStartUpReportsNothingAndMakesNoManager) {
    auto app = engine::Application::CreateHeadless();
    engine::ScriptRunner runner(*app);
    RegisterAutomation(runner);
    const nlohmann::json doc = runner.Dump();
    EXPECT_TRUE(doc["screen"].is_null());
    EXPECT_EQ(doc["popups"], nlohmann::json::array());
    EXPECT_TRUE(doc["match"].is_null());

    engine::World& world = app->GetWorld();
    EXPECT_TRUE(world.FindObjectsOfType<GUIManager>(true).empty());
    EXPECT_TRUE(world.FindObjectsOfType<GameManager>(true).empty());
    EXPECT_TRUE(world.FindObjectsOfType<ConfigManager>(true).empty());
    EXPECT_TRUE(world.FindObjectsOfType<EventGlobalManager>(true).empty());
    EXPECT_TRUE(world.FindObjectsOfType<LoadingManager>(true).empty());
}

} // namespace
} // namespace game::testing
