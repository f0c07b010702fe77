/*
 * Fills one outfit card from a character's progress. Init compares the outfit's win counter with
 * Required and then shows either the locked side, with quest, bar and percent, or the unlocked
 * side, with the chosen mark or the choose button. The static helpers hold the texts and the
 * choice of counter, and the dating screen uses ProgressOf for its own check, so card and screen
 * agree on what is locked.
 */
#include "game/screens/dating/DateSkinItem.h"

#include "game/content/CharacterConfig.h"
#include "game/core/EnumText.h"
#include "game/ui/PanelParts.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

namespace game {
namespace {

void ShowPart(engine::Component* part, bool shown) {
    if (part) {
        part->GetGameObject().SetActive(shown);
    }
}

} // namespace

// The buttons are only looked up here; their taps are bound by DateScreen. The quest text lies
// outside both groups, so Init has to show and hide it separately.
void DateSkinItem::Awake() {
    lockedGroup = parts::PartObject(*this, "lockedGroup");
    unlockedGroup = parts::PartObject(*this, "unlockedGroup");
    questLb = parts::Part<engine::Text>(*this, "questLb");
    ProgressBar = parts::Part<engine::Image>(*this, "lockedGroup/Progress/ProgressBar");
    progressText = parts::Part<engine::Text>(*this, "lockedGroup/Progress/progressText");
    btnLocked = parts::Part<engine::Button>(*this, "lockedGroup/btnLocked");
    selected = parts::PartObject(*this, "unlockedGroup/selected");
    btnUse = parts::Part<engine::Button>(*this, "unlockedGroup/btnUse");
}

std::string DateSkinItem::QuestText(int index, const std::string& name) {
    // The 5 is part of the wording and does not follow Required, so the two must be changed
    // together. An index other than 0 or 1 gets the Hard text.
    std::string text = index == 0   ? "Default outfit"
                       : index == 1 ? "Play with {0} 5 times in Normal difficulty"
                                    : "Play with {0} 5 times in Hard difficulty";
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, name);
    }
    return text;
}

std::string DateSkinItem::PercentText(float fill) {
    // Rounded, so that 3/5 shows 60 % even when the float product lands just below 60.
    return fmt::format("{:02d}%", std::lround(fill * 100.0f));
}

int DateSkinItem::ProgressOf(const CharacterData& data, int index) {
    return index == 1 ? data.Progress1 : index == 2 ? data.Progress2 : 0;
}

void DateSkinItem::Init(const CharacterData* data, const CharacterConfig* cfg, int index) {
    if (!data) {
        return;
    }
    // A snapshot that does not follow later changes to the record; the rest of Init reads the
    // argument.
    myData = *data;
    const int progress = ProgressOf(*data, index);
    if (engine::Text* quest = questLb.Get()) {
        quest->SetText(QuestText(index, cfg ? std::string(ToString(cfg->ID)) : std::string()));
    }
    const bool locked = index != 0 && progress < Required;
    parts::SetShown(lockedGroup, locked);
    parts::SetShown(unlockedGroup, !locked);
    ShowPart(questLb.Get(), locked);
    if (locked) {
        // Three wins of 5 fill the bar to 0.6 and show "60%". A locked card has at most 4 wins, so
        // it stops at 80%.
        const float fill = static_cast<float>(progress) / static_cast<float>(Required);
        if (engine::Image* bar = ProgressBar.Get()) {
            bar->SetFillAmount(fill);
        }
        if (engine::Text* percent = progressText.Get()) {
            percent->SetText(PercentText(fill));
        }
        parts::SetShown(selected, false);
        ShowPart(btnUse.Get(), false);
        // Returns before CurrentSelect is looked at, so a locked outfit shows neither mark nor
        // button, even if it is the one recorded.
        return;
    }
    parts::SetShown(selected, index == data->CurrentSelect);
    ShowPart(btnUse.Get(), index != data->CurrentSelect);
}

} // namespace game
