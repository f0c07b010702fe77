#pragma once

#include "game/ui/UIPanel.h"

#include "engine/object/Handle.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class SkeletonGraphic;
} // namespace engine

namespace game {

/// The screen between the main screen and the shops: the gun shop, the BF and GF skin shops and
/// the dating screen. Every entry needs the network; without it the player sees "No Internet!".
class ShopScreen : public engine::Cloneable<ShopScreen, UIPanel> {
public:
    /// The open hub; null otherwise.
    static inline engine::Handle<ShopScreen> Instance;

    // Parts, bound by name when the screen wakes.
    engine::Handle<engine::Button> CloseButton;
    /// The entries' pictures: the equipped gun and the worn skins.
    engine::Handle<engine::SkeletonGraphic> gunArt;
    engine::Handle<engine::SkeletonGraphic> bfArt;
    engine::Handle<engine::SkeletonGraphic> gfArt;

    UI_PANEL GetID() const override { return UI_PANEL::ShopScreen; }
    /// Opens the hub (replacing the current screen).
    static void Show();
    /// The base appearance without a timed close, then Init; nothing while already initialised.
    void OnAppear(float dismissTimer = 0) override;
    /// The menu music, and the entries' pictures from the record.
    void Init();
    void RegisterEvent() override;
    void UnregisterEvent() override;
    /// The base's, then clears Instance.
    void OnDisappear() override;
    /// The back button: the touch sound, then the main screen.
    void ButtonBack();

    // The entries (the buttons carry these names).
    void OnClickGunShop();
    void OnClickBFSkinShop();
    void OnClickGFSkinShop();
    void OnClickAmoraShop();

    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    // The steps every entry takes: the network, the sound, `open`, then "ClickShop" at `placement`.
    void Enter(const std::string& placement, const std::function<bool()>& open);
    void ShowArt();

    int closeListener = -1;
};

} // namespace game
