#pragma once

#include "game/core/Enums.h"
#include "game/ui/Forward.h"
#include "game/ui/RankLooks.h"

namespace game {

class Character;
struct SongConfig;

/// One song of the free-play list: the opponent, the name, and either the locked face (price,
/// unlock and try buttons) or the unlocked one (best score and rank at a chosen difficulty, play).
class FreePlayItem : public engine::Cloneable<FreePlayItem> {
public:
    // Parts, bound by name when the item wakes.
    engine::Handle<Character> imgEnemy;
    engine::Handle<engine::Text> txtName;
    engine::Handle<engine::GameObject> groupLock;
    engine::Handle<engine::Button> btnBuy;
    engine::Handle<engine::Text> txtBuyState;
    engine::Handle<engine::Text> txtBuyCost;
    engine::Handle<engine::Button> btnAds;
    engine::Handle<engine::GameObject> groupUnlock;
    engine::Handle<engine::Text> txtScore;
    engine::Handle<engine::Button> btnPlay;
    engine::Handle<engine::Text> txtDiff;
    engine::Handle<engine::Button> btnDiffLeft;
    engine::Handle<engine::Button> btnDiffRight;
    engine::Handle<engine::Image> imgPerfect;
    engine::Handle<engine::Text> txtRank;
    engine::Handle<engine::GameObject> isHotObj;
    /// Rank looks by stored rank 0 (none) .. 6.
    std::array<RankLook, 7> sprPerfect = RankLooks;

    /// The item's difficulty (default EASY).
    Difficult diff = Difficult::EASY;
    /// The song's identifier: the index into the per-song save lists.
    int orderNum = 0;
    /// The song shown; null before the first Init.
    const SongConfig* songConfig = nullptr;

    /// Shows `song`: opponent (standing still), name, hot badge, the locked or unlocked face.
    void Init(const SongConfig* song);
    /// The unlock button: "UNLOCK" and usable when the gold covers the price, else "OUT OF COIN".
    void CheckPrice();
    /// Best score and rank at the item's difficulty.
    void DisplayScore();
    void SetDiff(Difficult dif);
    /// Previous / next difficulty, wrapping around.
    void OnClickLeft();
    void OnClickRight();

    /// `d` moved by `step` (±1), wrapping EASY ↔ HARD.
    static Difficult StepDiff(Difficult d, int step);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowDiffName();
    bool subscribed = false;
};

} // namespace game
