// Draws the daily quest popup (quests in every state, and after a claim) and the daily reward
// popup (a new player, then the second week), headless, into PNGs:
//   meta_rewards_preview ASSETS_DIR OUT_PREFIX  →  OUT_PREFIX-quests.png, -quests-claimed.png,
//                                                  -reward.png, -reward-week2.png

#include "game/content/CatalogueLoader.h"
#include "game/content/ConfigManager.h"
#include "game/progress/GameManager.h"
#include "game/screens/meta/dailyreward/PopupDailyReward.h"
#include "game/screens/meta/dailyreward/RegisterDailyRewardComponents.h"
#include "game/screens/meta/quests/DailyQuestItem.h"
#include "game/screens/meta/quests/PopupDailyQuest.h"
#include "game/screens/meta/quests/RegisterQuestComponents.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RegisterUiComponents.h"
#include "game/ui/tweener/RegisterTweenerComponents.h"

#include "engine/app/Application.h"
#include "engine/backend/sdl/video/SdlApplication.h"
#include "engine/backend/sdl/video/SdlBackend.h"
#include "engine/backend/sdl/video/SdlBitmapLoader.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/prefab/PrefabRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

game::QuestData Quest(game::Vexa_DailyQuest id, int progress, game::QuestStatus status) {
    game::QuestData q(id);
    q.Progress = progress;
    q.Status = status;
    return q;
}

} // namespace

int main(int argc, char** argv) {
    using namespace game;
    if (argc != 3) {
        std::fprintf(stderr, "usage: meta_rewards_preview ASSETS_DIR OUT_PREFIX\n");
        return 2;
    }
    const std::string assets = argv[1];
    const std::string out = argv[2];
    CatalogueLoadResult catalogue = LoadCatalogue(assets);
    if (!catalogue) {
        std::fprintf(stderr, "%s\n", catalogue.error.c_str());
        return 1;
    }
    engine::SimulatedTimeline timeline(std::chrono::system_clock::now());
    std::string scratch = (std::filesystem::temp_directory_path() / "lanefire-preview-XXXXXX").string();
    if (!::mkdtemp(scratch.data())) {
        return 1;
    }
    engine::Platform::Install(engine::Platform::CreateHeadless(scratch, timeline));

    engine::SdlVideoOptions options;
    options.headless = true;
    std::string error;
    engine::SdlApp made = engine::CreateSdlApplication(options, error);
    if (!made) {
        engine::Log::Error("preview: " + error);
        return 1;
    }
    engine::Application& app = *made.app;
    engine::SdlBackend& sdl = *made.sdl;
    engine::World& world = app.GetWorld();
    auto shot = [&](const std::string& name) {
        if (!sdl.Video().Screenshot(out + "-" + name + ".png", error)) {
            engine::Log::Error("preview: " + error);
            std::exit(1);
        }
    };

    engine::SetPrefabBitmapLoader(
        [](const std::string& path, std::string& e) { return engine::LoadBitmapFile(path, e); });
    RegisterUiComponents();
    RegisterTweenerComponents();
    RegisterQuestComponents();
    RegisterDailyRewardComponents();
    world.CreateObject("Catalogue").AddComponent<ConfigManager>(std::move(*catalogue.catalogue));
    GameManager& manager = world.CreateObject("Progress").AddComponent<GameManager>();
    manager.SetEnabled(false);
    GameData& data = manager.Data.emplace();
    data.QuestDatas = {Quest(Vexa_DailyQuest::Online, 1, QuestStatus::DONE),
                       Quest(Vexa_DailyQuest::PlayFreeMode, 2, QuestStatus::DOING),
                       Quest(Vexa_DailyQuest::PlayStoryMode, 2, QuestStatus::DONE),
                       Quest(Vexa_DailyQuest::GainSRank, 0, QuestStatus::DOING),
                       Quest(Vexa_DailyQuest::SpinWheel, 3, QuestStatus::CLAIMED),
                       Quest(Vexa_DailyQuest::Login, 1, QuestStatus::CLAIMED),
                       Quest(Vexa_DailyQuest::PlayUndress, 1, QuestStatus::DOING)};
    data.TimeClaimDailyReward = DateTime::FromTimePoint(timeline.UnbiasedNow()).AddDays(-1);

    GUIManager* gui = Singleton<GUIManager>::Instance();
    gui->Init();
    if (std::string problems = gui->LoadTemplates(assets); !problems.empty()) {
        std::fprintf(stderr, "%s\n", problems.c_str());
    }
    // A stand-in main screen behind the popups.
    engine::GameObject& screen =
        engine::CreateUiObject(world, "Backdrop", gui->LayerScreen.Get(), engine::UiPlacement::Fill());
    auto& back = screen.AddComponent<engine::Image>();
    back.SetColor(engine::Color::Hex(0x1a0f2e));
    back.gradient = {engine::Gradient::Direction::Vertical, engine::Color::Hex(0x3b2770)};

    PopupDailyQuest::Show();
    app.Run(30);
    shot("quests");
    if (PopupDailyQuest* popup = PopupDailyQuest::Instance.Get()) {
        if (engine::GameObject* cell = popup->itemScrollView->CellAt(0)) {
            cell->GetComponent<DailyQuestItem>()->btnClaim->onClick.Invoke();
        }
        app.Run(5);
        shot("quests-claimed");
        popup->CloseButton->onClick.Invoke();
    }
    app.Run(30);

    PopupDailyReward::Show();
    app.Run(40);
    shot("reward");
    auto* reward = dynamic_cast<PopupDailyReward*>(gui->GetPanel(UI_PANEL::PopupDailyReward));
    if (reward) {
        // Two weeks on: nine claims made, the tenth due.
        data.DailyRewardCount = 9;
        reward->Init();
        app.Run(40);
        shot("reward-week2");
    }
    engine::Platform::Install(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return 0;
}
