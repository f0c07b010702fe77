#pragma once

#include "game/core/ContentIds.h"
#include "game/progress/QuestData.h"
#include "game/ui/Forward.h"

namespace game {

struct QuestConfig;

/// One row of the daily quest list: the task, its progress as text and bar, the gold reward, and
/// by the quest's state the claim button (done), the greyed claim button (doing) or the claimed
/// mark (claimed), on a background of that state.
class DailyQuestItem : public engine::Cloneable<DailyQuestItem> {
public:
    /// A row background: fill, gradient top and outline.
    struct RowLook {
        engine::Color color;
        engine::Color gradientTo;
        engine::Color outline;
    };

    // Parts, bound by name when the row wakes.
    engine::Handle<engine::Text> contentLb;
    engine::Handle<engine::Text> progressLb;
    engine::Handle<engine::Image> progressBar;
    engine::Handle<engine::Text> goldReward;
    engine::Handle<engine::Button> btnClaim;
    engine::Handle<engine::GameObject> groupClaimed;
    engine::Handle<engine::Image> BG;
    engine::Handle<engine::GameObject> btnClaimDisable;

    /// The row's quest record; null before Init found one.
    const QuestConfig* cfg = nullptr;
    /// The row's quest state as last shown.
    QuestData data;
    /// Init found the quest in the player's record.
    bool hasData = false;
    /// Text colour of the task and progress of a claimed row.
    engine::Color claimedColor = engine::Color::Hex(0x8f84b0);
    /// Backgrounds by state: 0 doing, 1 done, 2 claimed.
    std::array<RowLook, 3> ListBG{
        {{engine::Color::Hex(0x2a1c52), engine::Color::Hex(0x40297a), engine::Color::Hex(0x6b4fc4)},
         {engine::Color::Hex(0x5a2a1a), engine::Color::Hex(0x8a4a1c), engine::Color::Hex(0xffc15e)},
         {engine::Color::Hex(0x1b1433), engine::Color::Hex(0x231a40), engine::Color::Hex(0x3b2d63)}}};

    /// Shows the player's quest `id`; leaves the row as it is when the record has no such quest.
    void Init(Vexa_DailyQuest id);
    /// The claim button: pays a done quest through the progression manager and shows the row as
    /// claimed in place; any other row only plays the sound.
    void Claim();

    /// The task text: `content` with every "{0}" replaced by `require`.
    static std::string FormatTask(const std::string& content, int require);

protected:
    void Awake() override;
};

} // namespace game
