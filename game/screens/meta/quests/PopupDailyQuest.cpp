/*
 * Shows the player's quests in a scroll list and acts as that list's data source. Show gets the
 * panel from the GUI manager, stores it in Instance and calls OnAppear, which runs Init to sort a
 * copy of the quests into Datas and reload the list. The list then asks for its cells, and each
 * row looks its quest up in the record by id. The order is fixed until the next Init, so a quest
 * claimed while the popup is open keeps its place.
 */
#include "game/screens/meta/quests/PopupDailyQuest.h"

#include "game/gameplay/AudioAssistant.h"
#include "game/progress/GameManager.h"
#include "game/screens/meta/quests/DailyQuestItem.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UiRoutes.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/object/CloneMap.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"

#include <algorithm>

namespace game {
namespace {

template <class T> engine::Handle<T> Part(const PopupDailyQuest& panel, const char* path) {
    engine::Transform* t = panel.GetTransform().Find(path);
    T* found = t ? t->GetGameObject().template GetComponent<T>() : nullptr;
    if (!found) {
        engine::Log::Error(std::string("[PopupDailyQuest] the template has no part ") + path +
                           " with the expected component");
    }
    return engine::Handle<T>(found);
}

} // namespace

void PopupDailyQuest::Show() {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    // No manager, no panel and a panel of another type all end in the one error below.
    auto* panel = gui ? dynamic_cast<PopupDailyQuest*>(gui->NewPanel(UI_PANEL::PopupDailyQuest)) : nullptr;
    if (!panel) {
        engine::Log::Error("[PopupDailyQuest] no PopupDailyQuest panel to show (is its template loaded?)");
        return;
    }
    Instance = panel;
    panel->OnAppear();
}

void PopupDailyQuest::Awake() {
    UIPanel::Awake();
    CloseButton = Part<engine::Button>(*this, "Box/CloseButton");
    itemScrollView = Part<engine::ScrollList>(*this, "Box/List");
    item = Part<DailyQuestItem>(*this, "ItemTemplate");
}

void PopupDailyQuest::OnCloned(const engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    // Remapped so that the clone works on its own parts and not on those of the object it was
    // copied from.
    CloseButton = map.Remap(CloseButton);
    itemScrollView = map.Remap(itemScrollView);
    item = map.Remap(item);
    // The copied id belongs to a listener on the source's button; -1 lets RegisterEvent add one
    // for the clone.
    closeListener = -1;
}

void PopupDailyQuest::OnAppear(float dismissTimer) {
    (void)dismissTimer;
    if (isInited) {
        return;
    }
    UIPanel::OnAppear(0);
    Init();
}

std::vector<QuestData> PopupDailyQuest::SortQuests(const std::vector<QuestData>& quests) {
    std::vector<QuestData> sorted = quests;
    // The comparison looks at the percentage alone, so claimed quests come last only through what
    // GetPercentComplete returns for them.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QuestData& a, const QuestData& b) {
        return a.GetPercentComplete() > b.GetPercentComplete();
    });
    return sorted;
}

void PopupDailyQuest::Init() {
    // Cleared first, so that without a record the list reloads empty and not with the rows of an
    // earlier opening.
    Datas.clear();
    GameManager* manager = Singleton<GameManager>::Instance();
    if (manager && manager->Data) {
        Datas = SortQuests(manager->Data->QuestDatas);
    }
    if (engine::ScrollList* list = itemScrollView.Get()) {
        list->SetDataSource(this);
        list->ReloadData();
    }
}

void PopupDailyQuest::RegisterEvent() {
    UIPanel::RegisterEvent();
    // A negative closeListener means that nothing is registered, so a repeated call adds no second
    // listener.
    if (engine::Button* close = CloseButton.Get(); close && closeListener < 0) {
        closeListener = close->onClick.AddListener([this] { UIPanel::Close(); });
    }
}

void PopupDailyQuest::UnregisterEvent() {
    UIPanel::UnregisterEvent();
    if (engine::Button* close = CloseButton.Get(); close && closeListener >= 0) {
        close->onClick.RemoveListener(closeListener);
    }
    closeListener = -1;
}

void PopupDailyQuest::Hide() {
    // Cleared only while it points here, so hiding this popup leaves a handle to another one
    // alone.
    if (Instance.Get() == this) {
        Instance = {};
    }
    UIPanel::Hide();
}

void PopupDailyQuest::BackToMain() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    if (const auto& show = UiRoutes::Current().showMainScreen) {
        show();
    }
}

int PopupDailyQuest::CellCount() {
    return static_cast<int>(Datas.size());
}

float PopupDailyQuest::CellSize(int index) {
    (void)index;
    // Every row has the same height: 200 * 0.5 = 100 design pixels.
    return CellViewSize * ListUnit;
}

engine::GameObject& PopupDailyQuest::CellForIndex(engine::ScrollList& list, int index) {
    // A recycled cell still carries its former quest until Init below fills it again; a new one is
    // made only when none is free.
    engine::GameObject* cell = list.DequeueReusableCell();
    if (!cell) {
        ENGINE_ASSERT(item.Get() != nullptr,
                      "the daily quest template needs an ItemTemplate with a DailyQuestItem");
        cell = &GetWorld().Instantiate(item->GetGameObject(), list.Content());
        cell->SetActive(true); // wakes the row, which binds its parts
    }
    DailyQuestItem* row = cell->GetComponent<DailyQuestItem>();
    if (index >= 0 && index < CellCount()) {
        row->Init(Datas[static_cast<std::size_t>(index)].ID);
    }
    return *cell;
}

} // namespace game
