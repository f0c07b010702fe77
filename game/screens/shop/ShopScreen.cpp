/*
 * Runs the hub from which the shops are entered. Show takes a new panel, records it in Instance
 * and lets it appear, which starts the music and puts the equipped gun and worn skins into the
 * entry pictures. The four entry buttons are bound once in Awake and all pass through Enter, which
 * checks the network before opening anything. The back button is instead attached and removed with
 * the other events, tracked by closeListener.
 */
#include "game/screens/shop/ShopScreen.h"

#include "game/content/ConfigManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/panels/MenuRoutes.h"
#include "game/progress/GameData.h"
#include "game/screens/shop/GunShopScreen.h"
#include "game/screens/shop/ShopActions.h"
#include "game/screens/shop/SkinShopScreen.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PanelParts.h"
#include "game/ui/PopupWarning.h"

#include "engine/object/CloneMap.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"

namespace game {
namespace {

void ShowSkeleton(engine::SkeletonGraphic* view, const std::shared_ptr<const engine::SkeletonData>& data) {
    // Data that is already shown is left alone, so its running animation does not restart. A
    // missing view or missing data leaves the picture as it was.
    if (!view || !data || view->skeletonData == data) {
        return;
    }
    view->ClearState();
    view->SetSkeletonData(data);
    view->Initialize(true);
    // The animation comes last because it has to be set on the state that Initialize built for the
    // new skeleton.
    view->GetAnimationState().SetAnimation(0, "idle", true);
}

} // namespace

void ShopScreen::Show() {
    // The cast gives null both for no panel and for a panel of another type; Instance then keeps
    // its value and nothing appears.
    if (auto* panel = dynamic_cast<ShopScreen*>(ShopActions::NewPanel(UI_PANEL::ShopScreen, "ShopScreen"))) {
        Instance = panel;
        panel->OnAppear();
    }
}

void ShopScreen::Awake() {
    UIPanel::Awake();
    CloseButton = parts::Part<engine::Button>(*this, "Top/ButtonBack");
    gunArt = parts::Part<engine::SkeletonGraphic>(*this, "Entries/OnClickGunShop/Art/gun");
    bfArt = parts::Part<engine::SkeletonGraphic>(*this, "Entries/OnClickBFSkinShop/Art/bf");
    gfArt = parts::Part<engine::SkeletonGraphic>(*this, "Entries/OnClickGFSkinShop/Art/gf");
    parts::Bind(*this, "Entries/OnClickGunShop", [this] { OnClickGunShop(); });
    parts::Bind(*this, "Entries/OnClickBFSkinShop", [this] { OnClickBFSkinShop(); });
    parts::Bind(*this, "Entries/OnClickGFSkinShop", [this] { OnClickGFSkinShop(); });
    parts::Bind(*this, "Entries/OnClickAmoraShop", [this] { OnClickAmoraShop(); });
}

void ShopScreen::OnCloned(const engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    CloseButton = map.Remap(CloseButton);
    gunArt = map.Remap(gunArt);
    bfArt = map.Remap(bfArt);
    gfArt = map.Remap(gfArt);
    // The clone has attached nothing yet; a copied id would make RegisterEvent skip its button.
    closeListener = -1;
}

void ShopScreen::OnAppear(float dismissTimer) {
    (void)dismissTimer; // the hub never closes by itself
    if (isInited) {
        return;
    }
    UIPanel::OnAppear(0);
    Init();
}

void ShopScreen::Init() {
    if (AudioAssistant* audio = AudioAssistant::instance.Get()) {
        audio->PlayBackgroundMusic();
    }
    ShowArt();
}

void ShopScreen::ShowArt() {
    const GameData* data = ShopActions::Record();
    const ConfigManager* catalogue = ShopActions::Catalogue();
    if (!data || !catalogue) {
        return;
    }
    // The three pictures are looked up independently: an id the catalogue does not know leaves
    // that one picture unchanged and the other two still update.
    if (const GunConfig* gun = catalogue->GetGun(data->CurrentGun)) {
        ShowSkeleton(gunArt.Get(), gun->SkeletonData);
    }
    if (const SkinConfig* bf = catalogue->GetSkin(data->CurrentBF)) {
        ShowSkeleton(bfArt.Get(), bf->SkeletonData);
    }
    if (const SkinConfig* gf = catalogue->GetSkin(data->CurrentGF)) {
        ShowSkeleton(gfArt.Get(), gf->SkeletonData);
    }
}

void ShopScreen::RegisterEvent() {
    UIPanel::RegisterEvent();
    if (engine::Button* close = CloseButton.Get(); close && closeListener < 0) {
        closeListener = close->onClick.AddListener([this] { ButtonBack(); });
    }
}

void ShopScreen::UnregisterEvent() {
    UIPanel::UnregisterEvent();
    if (engine::Button* close = CloseButton.Get(); close && closeListener >= 0) {
        close->onClick.RemoveListener(closeListener);
    }
    closeListener = -1;
}

void ShopScreen::OnDisappear() {
    UIPanel::OnDisappear();
    // Another hub may have taken over Instance in Show before this one disappears; clearing it
    // unconditionally would lose the newer panel.
    if (Instance.Get() == this) {
        Instance = {};
    }
}

void ShopScreen::ButtonBack() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    // The route may be unset, in which case the press only makes its sound.
    if (MenuRoutes::Current().showMainScreen) {
        MenuRoutes::Current().showMainScreen();
    }
}

// Offline, the press ends here with no sound, no screen and no event. `open` returns whether a
// screen was really opened, and "ClickShop" is logged only for true.
void ShopScreen::Enter(const std::string& placement, const std::function<bool()>& open) {
    if (!ShopActions::CheckNetwork()) {
        return;
    }
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    if (open()) {
        ShopActions::LogEvent("ClickShop", "Placement", placement);
    }
}

void ShopScreen::OnClickGunShop() {
    Enter("GunShop", [] {
        GunShopScreen::Show();
        return true;
    });
}

void ShopScreen::OnClickBFSkinShop() {
    Enter("BFShop", [] {
        SkinShopScreen::Show(true);
        return true;
    });
}

void ShopScreen::OnClickGFSkinShop() {
    Enter("GFShop", [] {
        SkinShopScreen::Show(false);
        return true;
    });
}

void ShopScreen::OnClickAmoraShop() {
    Enter("AmoraShop", [] {
        // With no dating route set, the player gets the notice and false keeps the visit out of
        // the log.
        if (!OpenDating) {
            PopupWarning::Show("Coming soon", 2);
            return false;
        }
        OpenDating();
        return true;
    });
}

} // namespace game
