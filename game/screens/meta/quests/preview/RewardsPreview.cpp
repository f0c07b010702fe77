// Draws the daily quest popup (quests in every state, and after a claim) and the daily reward
// popup (a new player, then the second week), headless, into PNGs:
//   meta_rewards_preview ASSETS_DIR OUT_PREFIX  →  OUT_PREFIX-quests.png, -quests-claimed.png,
//                                                  -reward.png, -reward-week2.png

#include "game/preview/PreviewHarness.h"
#include "game/progress/DateTime.h"
#include "game/progress/GameData.h"
#include "game/screens/meta/dailyreward/PopupDailyReward.h"
#include "game/screens/meta/dailyreward/RegisterDailyRewardComponents.h"
#include "game/screens/meta/quests/DailyQuestItem.h"
#include "game/screens/meta/quests/PopupDailyQuest.h"
#include "game/screens/meta/quests/RegisterQuestComponents.h"
#include "game/ui/GUIManager.h"
#include "game/ui/tweener/RegisterTweenerComponents.h"

#include "engine/app/Application.h"
#include "engine/ui/Button.h"

namespace {

// Progress and status are set separately and not checked against each other, so the caller has to
// pick pairs that belong together.
game::QuestData Quest(game::Vexa_DailyQuest id, int progress, game::QuestStatus status) {
    game::QuestData q(id);
    q.Progress = progress;
    q.Status = status;
    return q;
}

} // namespace

// All pictures come from one run over one record, so each step builds on the state the last one
// left. The components are registered before LoadPanels, because the templates need them.
int main(int argc, char** argv) {
    using namespace game;
    PreviewHarness preview(argc, argv, "meta_rewards_preview");
    if (!preview.Ok()) {
        return preview.ExitCode();
    }
    engine::Application& app = preview.App();
    RegisterTweenerComponents();
    RegisterQuestComponents();
    RegisterDailyRewardComponents();
    if (!preview.AddCatalogue()) {
        return preview.ExitCode();
    }
    GameData& data = preview.AddRecord();
    // The states are mixed on purpose: the popup has to sort them before the first picture.
    data.QuestDatas = {Quest(Vexa_DailyQuest::Online, 1, QuestStatus::DONE),
                       Quest(Vexa_DailyQuest::PlayFreeMode, 2, QuestStatus::DOING),
                       Quest(Vexa_DailyQuest::PlayStoryMode, 2, QuestStatus::DONE),
                       Quest(Vexa_DailyQuest::GainSRank, 0, QuestStatus::DOING),
                       Quest(Vexa_DailyQuest::SpinWheel, 3, QuestStatus::CLAIMED),
                       Quest(Vexa_DailyQuest::Login, 1, QuestStatus::CLAIMED),
                       Quest(Vexa_DailyQuest::PlayUndress, 1, QuestStatus::DOING)};
    // Counted back from the harness's timeline and not written as a fixed date, so the last claim
    // is one day old whenever the preview runs.
    data.TimeClaimDailyReward = DateTime::FromTimePoint(preview.Timeline().UnbiasedNow()).AddDays(-1);

    GUIManager& gui = preview.LoadPanels();
    // A stand-in main screen behind the popups.
    preview.AddBackdrop();

    PopupDailyQuest::Show();
    app.Run(30);
    preview.Shot("quests");
    // Without a popup the claimed picture is skipped and the run goes on to the reward popup.
    if (PopupDailyQuest* popup = PopupDailyQuest::Instance.Get()) {
        // Finished quests sort to the top, so cell 0 is one that can be claimed. Invoking onClick
        // takes the same path as a press.
        if (engine::GameObject* cell = popup->itemScrollView->CellAt(0)) {
            cell->GetComponent<DailyQuestItem>()->btnClaim->onClick.Invoke();
        }
        app.Run(5);
        preview.Shot("quests-claimed");
        popup->CloseButton->onClick.Invoke();
    }
    app.Run(30);

    PopupDailyReward::Show();
    app.Run(40);
    preview.Shot("reward");
    auto* reward = dynamic_cast<PopupDailyReward*>(gui.GetPanel(UI_PANEL::PopupDailyReward));
    if (reward) {
        // Two weeks on: nine claims made, the tenth due.
        data.DailyRewardCount = 9;
        // The popup is already open, so the changed count shows only after Init is called again.
        reward->Init();
        app.Run(40);
        preview.Shot("reward-week2");
    }
    return preview.ExitCode();
}
