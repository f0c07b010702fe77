#pragma once

#include "game/progress/QuestData.h"
#include "game/ui/UIPanel.h"

#include "engine/object/Handle.h"
#include "engine/ui/ScrollList.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
}

namespace game {

class DailyQuestItem;

/// Today's quests in a recycling list, finished ones first, claimed ones last; each finished
/// quest's gold is claimed from its row.
class PopupDailyQuest : public engine::Cloneable<PopupDailyQuest, UIPanel>,
                        public engine::ScrollListDataSource {
public:
    /// Height of a row in the list's units.
    static constexpr float CellViewSize = 200;
    /// Design pixels per list unit.
    static constexpr float ListUnit = 0.5f;

    /// The popup while it is shown; null otherwise.
    static inline engine::Handle<PopupDailyQuest> Instance;
    // Parts, bound by name when the popup wakes.
    engine::Handle<engine::Button> CloseButton;
    engine::Handle<engine::ScrollList> itemScrollView;
    /// The row template the list copies (inactive).
    engine::Handle<DailyQuestItem> item;
    /// The rows' quests in display order, rebuilt by every Init.
    std::vector<QuestData> Datas;

    UI_PANEL GetID() const override { return UI_PANEL::PopupDailyQuest; }
    /// Opens the popup (made or reused by the GUI manager) and builds the list.
    static void Show();
    /// The base appearance without a timed close, then Init; nothing while already initialised.
    /// (`dismissTimer` is ignored: this popup never closes by itself.)
    void OnAppear(float dismissTimer = 0) override;
    /// Sorts the player's quests into Datas and reloads the list from its start.
    void Init();
    /// The touch sound and the main screen; for a control wired to it.
    void BackToMain();
    void RegisterEvent() override;
    void UnregisterEvent() override;
    /// Clears Instance, then hides.
    void Hide() override;

    /// `quests` by GetPercentComplete, highest first; equal ones keep their order.
    static std::vector<QuestData> SortQuests(const std::vector<QuestData>& quests);

    // The list's data source.
    int CellCount() override;
    float CellSize(int index) override;
    engine::GameObject& CellForIndex(engine::ScrollList& list, int index) override;

    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    int closeListener = -1;
};

} // namespace game
