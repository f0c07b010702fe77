#pragma once

#include "game/ui/Forward.h"
#include "game/ui/UIPanel.h"

#include <vector>

namespace game {

/// The reward announcement: an icon, a plus sign and the amount, over a burst of light. Shown by
/// the lucky wheel, the lives popup, the daily quests and the daily reward; closed by its button.
class PopupLuckyWheelReward : public engine::Cloneable<PopupLuckyWheelReward, UIPanel> {
public:
    /// Reward kinds, the index into sprReward.
    static constexpr int RewardLife = 0;
    static constexpr int RewardGold = 1;

    /// The icon holder (default "Reward/imgReward"); the look picked from sprReward is shown in it.
    engine::Handle<engine::GameObject> imgReward;
    /// Icon looks by reward kind, children of imgReward: [0] life ("Life"), [1] gold ("Gold").
    std::vector<engine::Handle<engine::GameObject>> sprReward;
    /// "+" and the amount (default "Reward/txtReawrd").
    engine::Handle<engine::Text> txtReawrd;
    /// The extra display of a two-part reward (default "Reward/obj2Reward").
    engine::Handle<engine::GameObject> obj2Reward;

    UI_PANEL GetID() const override { return UI_PANEL::PopupLuckyWheelReward; }
    /// Opens the popup announcing `count` of kind `typeReward` (RewardLife or RewardGold), with
    /// the extra display when `show2Reward`.
    static void Show(int typeReward, int count, bool show2Reward);
    using UIPanel::OnAppear;
    /// The base appearance (no timed close), then the icon, the text and the extra display.
    void OnAppear(int typeReward, int count, bool show2Reward);
    /// The kind whose icon is shown, or -1 before the first appearance.
    int ShownReward() const { return shownReward; }

protected:
    void Awake() override;

private:
    int shownReward = -1;
};

} // namespace game
