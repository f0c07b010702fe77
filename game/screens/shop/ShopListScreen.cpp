/*
 * Drives the part two shop screens share: the close button, the gold label and the list. OnAppear
 * runs the base appearance once and then the subclass's Init, which can use ShowGold and
 * ReloadList to fill the parts that Awake bound. RegisterEvent and UnregisterEvent work as a pair
 * around closeListener, where -1 means that no listener is attached.
 */
#include "game/screens/shop/ShopListScreen.h"

#include "game/core/EventGlobalManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/screens/shop/ShopActions.h"
#include "game/screens/shop/ShopScreen.h"
#include "game/ui/PanelParts.h"

#include "engine/object/CloneMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

void ShopListScreen::Awake() {
    UIPanel::Awake();
    CloseButton = parts::Part<engine::Button>(*this, "Top/BackToMain");
    txtGold = parts::Part<engine::Text>(*this, "Top/Gold/txtGold");
    itemScrollView = parts::Part<engine::ScrollList>(*this, "List");
}

void ShopListScreen::OnCloned(const engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    CloseButton = map.Remap(CloseButton);
    itemScrollView = map.Remap(itemScrollView);
    txtGold = map.Remap(txtGold);
    // The copied id belongs to the source's button. With -1 the clone's own RegisterEvent attaches
    // a listener to the remapped button.
    closeListener = -1;
}

void ShopListScreen::OnAppear(float dismissTimer) {
    (void)dismissTimer; // the shop never closes by itself
    if (isInited) {
        return;
    }
    UIPanel::OnAppear(0);
    Init();
}

void ShopListScreen::ShowGold() {
    ShopActions::ShowGold(txtGold.Get());
}

void ShopListScreen::ReloadList() {
    if (engine::ScrollList* list = itemScrollView.Get()) {
        list->SetDataSource(this);
        list->ReloadData();
    }
}

void ShopListScreen::RegisterEvent() {
    UIPanel::RegisterEvent();
    // The id check keeps a repeated RegisterEvent from adding a second listener, which would run
    // BackToMain twice per click.
    if (engine::Button* close = CloseButton.Get(); close && closeListener < 0) {
        closeListener = close->onClick.AddListener([this] { BackToMain(); });
    }
    // A purchase in the list changes the gold the label shows.
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnUpdateGold.AddListener(this, &ShopListScreen::ShowGold);
    }
}

void ShopListScreen::UnregisterEvent() {
    UIPanel::UnregisterEvent();
    if (engine::Button* close = CloseButton.Get(); close && closeListener >= 0) {
        close->onClick.RemoveListener(closeListener);
    }
    // Reset even when the button is gone, so that a later RegisterEvent can attach again.
    closeListener = -1;
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Existing()) {
        hub->OnUpdateGold.RemoveListener(this, &ShopListScreen::ShowGold);
    }
}

void ShopListScreen::BackToMain() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    ShopScreen::Show();
}

} // namespace game
