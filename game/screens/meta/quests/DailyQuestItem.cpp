/*
 * Fills one row of the quest list from the player's record and has its quest paid out when the
 * claim button is pressed. Awake binds the row's parts by path, and it has to run before Init,
 * which skips parts that are not bound. Init copies the quest's state out of the record and
 * redraws the whole row from that copy. Claim checks the record itself, lets the manager pay, and
 * then runs Init again so that the row changes in place.
 */
#include "game/screens/meta/quests/DailyQuestItem.h"

#include "game/content/QuestConfig.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/progress/GameManager.h"
#include "game/screens/meta/MetaRoutes.h"
#include "game/screens/meta/quests/PopupDailyQuest.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {
namespace {

// A missing child and a child without the component end the same way: one logged error and a null
// handle, which callers have to test before use.
template <class T> engine::Handle<T> Part(const DailyQuestItem& row, const char* path) {
    engine::Transform* t = row.GetTransform().Find(path);
    T* found = t ? t->GetGameObject().template GetComponent<T>() : nullptr;
    if (!found) {
        engine::Log::Error(fmt::format("[DailyQuestItem] {} has no part {} with the expected component",
                                       row.GetGameObject().name, path));
    }
    return engine::Handle<T>(found);
}

engine::Handle<engine::GameObject> PartObject(const DailyQuestItem& row, const char* path) {
    engine::Transform* t = row.GetTransform().Find(path);
    if (!t) {
        engine::Log::Error(fmt::format("[DailyQuestItem] {} has no part {}", row.GetGameObject().name, path));
        return {};
    }
    return engine::Handle<engine::GameObject>(&t->GetGameObject());
}

void SetShown(engine::GameObject* go, bool shown) {
    if (go) {
        go->SetActive(shown);
    }
}

// Null without a manager or while it holds no record. The pointer leads into the manager's own
// data, so Init and Claim fetch it anew instead of keeping it.
GameData* Record() {
    GameManager* manager = Singleton<GameManager>::Instance();
    return manager && manager->Data ? &*manager->Data : nullptr;
}

} // namespace

void DailyQuestItem::Awake() {
    BG = Part<engine::Image>(*this, "BG");
    contentLb = Part<engine::Text>(*this, "contentLb");
    progressBar = Part<engine::Image>(*this, "Progress/progressBar");
    progressLb = Part<engine::Text>(*this, "Progress/progressLb");
    goldReward = Part<engine::Text>(*this, "goldReward");
    btnClaim = Part<engine::Button>(*this, "btnClaim");
    btnClaimDisable = PartObject(*this, "btnClaimDisable");
    groupClaimed = PartObject(*this, "groupClaimed");
}

std::string DailyQuestItem::FormatTask(const std::string& content, int require) {
    std::string text = content;
    const std::string goal = std::to_string(require);
    // The search goes on behind the inserted number, so replaced text is not scanned again:
    // "{0}{0}" with 1 becomes "1{0}" and then "11".
    for (std::size_t at = text.find("{0}"); at != std::string::npos;
         at = text.find("{0}", at + goal.size())) {
        text.replace(at, 3, goal);
    }
    return text;
}

void DailyQuestItem::Init(Vexa_DailyQuest id) {
    GameData* record = Record();
    const QuestData* entry = record ? record->GetQuestData(id) : nullptr;
    if (!entry) {
        return;
    }
    // This is a copy: the row keeps showing this state until the next Init, even when the record
    // moves on.
    data = *entry;
    hasData = true;
    // Without a config the row falls back to the quest's id as its text, with a goal and a reward
    // of 0.
    cfg = data.GetConfig();
    const int require = cfg ? cfg->Require : 0;
    if (engine::Text* t = contentLb.Get()) {
        t->SetText(FormatTask(cfg ? cfg->Content : std::string(ToString(id)), require));
    }
    if (engine::Text* t = goldReward.Get()) {
        t->SetText(std::to_string(cfg ? cfg->GoldReward : 0));
    }
    if (engine::Text* t = progressLb.Get()) {
        t->SetText(fmt::format("{}/{}", data.Progress, require));
    }
    if (engine::Image* bar = progressBar.Get()) {
        // A goal of 0 gives an empty bar instead of a division by zero; 2 of 4 gives 0.5.
        bar->SetFillAmount(require > 0 ? static_cast<float>(data.Progress) / static_cast<float>(require)
                                       : 0.0f);
    }

    const bool claimed = data.Status == QuestStatus::CLAIMED;
    const bool done = data.Status == QuestStatus::DONE;
    SetShown(btnClaim ? &btnClaim->GetGameObject() : nullptr, done);
    SetShown(btnClaimDisable.Get(), data.Status == QuestStatus::DOING);
    SetShown(groupClaimed.Get(), claimed);
    SetShown(goldReward ? &goldReward->GetGameObject() : nullptr, !claimed);
    const engine::Color textColor = claimed ? claimedColor : engine::Color::White();
    for (engine::Text* t : {contentLb.Get(), progressLb.Get()}) {
        if (t) {
            t->SetColor(textColor);
        }
    }
    if (engine::Image* bg = BG.Get()) {
        const RowLook& look = ListBG[claimed ? 2 : (done ? 1 : 0)];
        bg->SetColor(look.color);
        bg->gradient.to = look.gradientTo;
        bg->outlineColor = look.outline;
    }

    if (engine::Button* button = btnClaim.Get()) {
        // Init runs again on the same row after a claim and when the list recycles the cell.
        // Without this removal the listeners would pile up and one press would run Claim several
        // times.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { Claim(); });
    }
    GetGameObject().SetActive(true);
}

void DailyQuestItem::Claim() {
    AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
    GameData* record = Record();
    // The record's status decides, not the row's copy, so a row that still looks done cannot get a
    // claimed quest paid again.
    const QuestData* live = hasData && record ? record->GetQuestData(data.ID) : nullptr;
    if (!live || live->Status != QuestStatus::DONE) {
        return;
    }
    const Vexa_DailyQuest id = data.ID;
    Singleton<GameManager>::Instance()->ClaimQuestReward(id);
    // This has to follow the payout, because Init reads the record again and shows the status it
    // finds there.
    Init(id);
    MetaRoutes::Current().updateMainScreenNotification();
}

} // namespace game
