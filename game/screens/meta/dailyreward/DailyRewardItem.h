#pragma once

#include "game/ui/Forward.h"

namespace game {

/// One day tile of the daily reward row: the day, the reward icon and amount, the claimed mark and
/// the highlight of today's claimable tile.
class DailyRewardItem : public engine::Cloneable<DailyRewardItem> {
public:
    /// A reward icon: the badge's colours, its glyph and its own size in design pixels.
    struct RewardIcon {
        engine::Color color;
        engine::Color gradientTo;
        engine::Color outline;
        std::string glyph;
        engine::Vector2 size;
    };
    /// Index of the life icon in sprReward.
    static constexpr int LifeIcon = 0;
    /// Index of the gold icon in sprReward.
    static constexpr int GoldIcon = 1;

    // Parts, bound by name when the tile wakes.
    engine::Handle<engine::Text> txtDay;
    engine::Handle<engine::Image> imgReward;
    engine::Handle<engine::Text> txtReward;
    engine::Handle<engine::GameObject> objClaimed;
    engine::Handle<engine::GameObject> objActive;
    engine::Handle<engine::Button> btnClaim;

    /// Reward icons: 0 a life, 1 gold.
    std::array<RewardIcon, 2> sprReward{{{engine::Color::Hex(0xe63e6d),
                                          engine::Color::Hex(0xff8fa3),
                                          engine::Color::Hex(0x5a0e24),
                                          "\u2665",
                                          {58, 58}},
                                         {engine::Color::Hex(0xff9f1c),
                                          engine::Color::Hex(0xffe066),
                                          engine::Color::Hex(0x7a3e00),
                                          "$",
                                          {54, 54}}}};

    /// "Day `day`", `reward` as a number, the icon of `rewardType` (LifeIcon or GoldIcon) at its own
    /// size, the claimed mark unless `canClaim`, the highlight when `active`.
    void Init(int day, int reward, int rewardType, bool canClaim, bool active);

protected:
    void Awake() override;
};

} // namespace game
