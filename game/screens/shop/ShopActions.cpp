/*
 * Holds the steps shared by the shop's screens and cells: reaching the player record and
 * catalogue, opening panels, checking the network, saving, logging and playing reactions. The
 * functions keep no state of their own and look up the singletons on each call, so a missing
 * manager or record yields null or a skipped step.
 */
#include "game/screens/shop/ShopActions.h"

#include "game/content/ConfigManager.h"
#include "game/core/EventGlobalManager.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"
#include "game/progress/ProgressHooks.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PopupWarning.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

GameData* ShopActions::Record() {
    GameManager* manager = Singleton<GameManager>::Instance();
    // The pointer refers to the manager's own record, so changes made through it are what gets
    // saved later; fetch it anew instead of storing it.
    return manager && manager->Data ? &*manager->Data : nullptr;
}

ConfigManager* ShopActions::Catalogue() {
    return Singleton<ConfigManager>::Instance();
}

UIPanel* ShopActions::NewPanel(UI_PANEL id, const char* name) {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    UIPanel* panel = gui ? gui->NewPanel(id) : nullptr;
    if (!panel) {
        engine::Log::Error(fmt::format("[{0}] no {0} panel to show (is its template loaded?)", name));
    }
    return panel;
}

bool ShopActions::CheckNetwork() {
    // With no platform installed the check is skipped and the answer is true.
    if (engine::Platform::IsInstalled() && !engine::Platform::Get().Network().IsReachable()) {
        PopupWarning::Show("No Internet!", 2);
        return false;
    }
    return true;
}

void ShopActions::ShowGold(engine::Text* label) {
    const GameData* data = Record();
    if (label && data) {
        label->SetText(std::to_string(data->Gold));
    }
}

void ShopActions::SaveAfterSpending() {
    // Change the gold before calling this: the save comes first, then listeners re-read the
    // balance from the record.
    Database::SaveData();
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnUpdateGold.Dispatch();
    }
}

void ShopActions::LogEvent(const std::string& name, const std::string& param, const std::string& value) {
    ProgressHooks::Current().logEvent(name, {{param, value}});
}

void ShopActions::Celebrate(engine::SkeletonGraphic* view, const char* name, float idleDelay) {
    if (!view || !view->IsInitialized() || !view->skeletonData) {
        return;
    }
    // Not every skeleton has every reaction (the stage skins have no "happy"): asking the state for
    // a missing one would log a warning on every purchase.
    if (!view->skeletonData->FindAnimation(name)) {
        return;
    }
    engine::AnimationState& state = view->GetAnimationState();
    // Track 0 is also where ShowPreview loops "idle", so the reaction takes its place. With
    // idleDelay 0.1 the queued "idle" takes over 0.1 s after the reaction starts.
    state.SetAnimation(0, name, false);
    state.AddAnimation(0, "idle", true, idleDelay);
}

} // namespace game
