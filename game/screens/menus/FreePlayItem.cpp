/*
 * Fills one entry of the free-play list from a SongConfig and the save record. Init picks the
 * locked or the unlocked face: CheckPrice fills the first, DisplayScore and ShowDiffName the
 * second. Two fields steer the score lookup: orderNum, the song's index into the save lists, and
 * diff, which chooses the list to read. Items are reused for other songs, so Init has to undo what
 * an earlier song left on the buttons. While enabled, an item also listens for gold changes and
 * rechecks its price on each one.
 */
#include "game/screens/menus/FreePlayItem.h"

#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/core/EventGlobalManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/Character.h"
#include "game/progress/GameData.h"
#include "game/screens/menus/MenuActions.h"
#include "game/screens/menus/MenuParts.h"

#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstddef>

namespace game {
namespace {

// An index outside the list gives T{} instead of a bad read: false for a flag, 0 for a score. A
// save list shorter than the catalogue therefore reads as locked or unplayed.
template <class T> T At(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                       : T{};
}

} // namespace

void FreePlayItem::Awake() {
    imgEnemy = FindPart<Character>(*this, "Portrait/imgEnemy");
    txtName = FindPart<engine::Text>(*this, "txtName");
    isHotObj = FindPartObject(*this, "isHotObj");
    groupLock = FindPartObject(*this, "groupLock");
    btnBuy = FindPart<engine::Button>(*this, "groupLock/btnBuy");
    txtBuyState = FindPart<engine::Text>(*this, "groupLock/btnBuy/txtBuyState");
    txtBuyCost = FindPart<engine::Text>(*this, "groupLock/Price/txtBuyCost");
    btnAds = FindPart<engine::Button>(*this, "groupLock/btnAds");
    groupUnlock = FindPartObject(*this, "groupUnlock");
    txtScore = FindPart<engine::Text>(*this, "groupUnlock/txtScore");
    btnPlay = FindPart<engine::Button>(*this, "groupUnlock/btnPlay");
    txtDiff = FindPart<engine::Text>(*this, "groupUnlock/Diff/txtDiff");
    btnDiffLeft = FindPart<engine::Button>(*this, "groupUnlock/Diff/btnDiffLeft");
    btnDiffRight = FindPart<engine::Button>(*this, "groupUnlock/Diff/btnDiffRight");
    imgPerfect = FindPart<engine::Image>(*this, "groupUnlock/imgPerfect");
    txtRank = FindPart<engine::Text>(*this, "groupUnlock/imgPerfect/txtRank");
}

// Runs again whenever the cell gets another song. A null song is only stored; the null songConfig
// then makes CheckPrice return early.
void FreePlayItem::Init(const SongConfig* song) {
    songConfig = song;
    if (!song) {
        return;
    }
    orderNum = static_cast<int>(song->ID);
    if (Character* enemy = imgEnemy.Get()) {
        enemy->Init(song->EnemyData(), 1, -1);
        // A still picture: the list would be a busy place with every opponent dancing.
        if (engine::SkeletonGraphic* view = enemy->skeleton.Get()) {
            view->timeScale = 0;
        }
    }
    if (engine::GameObject* hot = isHotObj.Get()) {
        // The badge needs both conditions: a negative HotIndex and the hot flag in Context.
        // SortHot puts those negative indices first.
        hot->SetActive(song->HotIndex < 0 && Context::IsHot);
    }
    if (engine::Text* name = txtName.Get()) {
        name->SetText(song->Name);
    }
    const GameData* data = MenuActions::Record();
    // Without a record, or with an ID past the end of the unlock list, the song counts as locked.
    const bool locked = !(data && At(data->ListUnlockSong, orderNum));
    if (engine::GameObject* g = groupLock.Get()) {
        g->SetActive(locked);
    }
    if (engine::GameObject* g = groupUnlock.Get()) {
        g->SetActive(!locked);
    }
    // The arrows lose their old listeners before new ones are added. Otherwise a reused item would
    // move two difficulties on one press.
    for (engine::Button* b : {btnDiffLeft.Get(), btnDiffRight.Get()}) {
        if (b) {
            b->onClick.RemoveAllListeners();
        }
    }
    if (locked) {
        CheckPrice();
    } else {
        DisplayScore();
        if (engine::Button* left = btnDiffLeft.Get()) {
            left->onClick.AddListener([this] { OnClickLeft(); });
        }
        if (engine::Button* right = btnDiffRight.Get()) {
            right->onClick.AddListener([this] { OnClickRight(); });
        }
    }
    ShowDiffName();
    GetGameObject().SetActive(true);
}

// Called from Init, from OnEnable and by the hub on every gold change, so it must cope with an
// item that has no song yet.
void FreePlayItem::CheckPrice() {
    const GameData* data = MenuActions::Record();
    if (!songConfig || !data) {
        return;
    }
    // Exact change is enough: 500 gold buys a song priced 500, 499 does not.
    const bool affordable = data->Gold >= songConfig->Price;
    if (engine::Text* state = txtBuyState.Get()) {
        state->SetText(affordable ? "UNLOCK" : "OUT OF COIN");
    }
    if (engine::Button* buy = btnBuy.Get()) {
        buy->interactable = affordable;
    }
    if (engine::Text* cost = txtBuyCost.Get()) {
        cost->SetText(std::to_string(songConfig->Price));
    }
}

// Picks the score and rank lists that belong to diff, with the easy pair as the default, then
// reads both at orderNum. Call it after orderNum or diff changes, as nothing refreshes the texts
// by itself.
void FreePlayItem::DisplayScore() {
    const GameData* data = MenuActions::Record();
    if (!data) {
        return;
    }
    const std::vector<int>* scores = &data->ListScoreFreeEasy;
    const std::vector<int>* ranks = &data->ListPerfectFreeEasy;
    if (diff == Difficult::NORMAL) {
        scores = &data->ListScoreFreeNormal;
        ranks = &data->ListPerfectFreeNormal;
    } else if (diff == Difficult::HARD) {
        scores = &data->ListScoreFreeHard;
        ranks = &data->ListPerfectFreeHard;
    }
    const int score = At(*scores, orderNum);
    int rank = At(*ranks, orderNum);
    // Both uses of rank below index sprPerfect unchecked, so this test must come first. With its
    // seven entries, 6 is the highest rank kept; 7 or -1 becomes 0.
    if (rank < 0 || rank >= static_cast<int>(sprPerfect.size())) {
        rank = 0; // the record is fitted to the catalogue at start; a bad value shows no rank
    }
    if (engine::Text* text = txtScore.Get()) {
        text->SetText("Score : " + std::to_string(score));
    }
    if (engine::Image* badge = imgPerfect.Get()) {
        badge->SetColor(sprPerfect[static_cast<std::size_t>(rank)].color);
        // A score of 0 hides the badge, whatever rank is stored.
        badge->GetGameObject().SetActive(score != 0);
    }
    if (engine::Text* letter = txtRank.Get()) {
        letter->SetText(sprPerfect[static_cast<std::size_t>(rank)].letter);
    }
}

// Sets the difficulty without a click sound; the list uses it to reset a cell after Init.
void FreePlayItem::SetDiff(Difficult dif) {
    diff = dif;
    ShowDiffName();
    DisplayScore();
}

Difficult FreePlayItem::StepDiff(Difficult d, int step) {
    constexpr int count = 3;
    // Adding count before the second % keeps the result in 0..2, since % in C++ can be negative.
    // From 0 with step -1: -1 % 3 is -1, plus 3 is 2. From 2 with step 1: 3 % 3 is 0, plus 3 is 3,
    // and 3 % 3 is 0.
    const int next = ((static_cast<int>(d) + step) % count + count) % count;
    return static_cast<Difficult>(next);
}

void FreePlayItem::OnClickLeft() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    diff = StepDiff(diff, -1);
    ShowDiffName();
    DisplayScore();
}

void FreePlayItem::OnClickRight() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    diff = StepDiff(diff, 1);
    ShowDiffName();
    DisplayScore();
}

void FreePlayItem::ShowDiffName() {
    if (engine::Text* text = txtDiff.Get()) {
        text->SetText(std::string(ToString(diff)));
    }
}

// May run before the first Init, hence the songConfig test. The price is checked here because gold
// may have changed while the item was disabled and not listening.
void FreePlayItem::OnEnable() {
    CheckPrice();
    if (songConfig) {
        DisplayScore();
    }
    // The flag keeps the item to one subscription, and it is set only when a hub was there, so a
    // later enable can try again.
    if (!subscribed) {
        if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
            hub->OnUpdateGold.AddListener(this, &FreePlayItem::CheckPrice);
            subscribed = true;
        }
    }
}

void FreePlayItem::OnDisable() {
    if (!subscribed) {
        return;
    }
    // Cleared even when the hub is gone, so the next OnEnable subscribes afresh.
    subscribed = false;
    // While the application quits the hub may be gone already.
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Existing()) {
        hub->OnUpdateGold.RemoveListener(this, &FreePlayItem::CheckPrice);
    }
}

} // namespace game
