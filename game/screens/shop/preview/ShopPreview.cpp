// Draws the shop screens headless into PNGs:
//   shop_preview ASSETS_DIR OUT_PREFIX  →  OUT_PREFIX-hub.png, -guns.png, -guns-scrolled.png,
//                                          -guns-bought.png, -skins-bf.png, -skins-gf.png

#include "game/preview/PreviewHarness.h"
#include "game/progress/GameData.h"
#include "game/screens/shop/GunShopItem.h"
#include "game/screens/shop/GunShopScreen.h"
#include "game/screens/shop/RegisterShopComponents.h"
#include "game/screens/shop/ShopScreen.h"
#include "game/screens/shop/SkinShopScreen.h"

#include "engine/app/Application.h"

int main(int argc, char** argv) {
    using namespace game;
    PreviewHarness preview(argc, argv, "shop_preview");
    if (!preview.Ok()) {
        return preview.ExitCode();
    }
    engine::Application& app = preview.App();
    RegisterShopComponents();
    if (!preview.AddCatalogue()) {
        return preview.ExitCode();
    }
    GameData& data = preview.AddRecord();
    // Popper bought and in use, one reward press towards Sparkler; the gold covers Zapper exactly.
    data.Gold = 3400;
    data.UnlockedGuns = {Vexa_Gun::Popper};
    data.CurrentGun = Vexa_Gun::Popper;
    data.GunAds[Vexa_Gun::Sparkler] = 1;
    // A neon GF worn; the gold covers BF_Origin exactly once the guns are looked at.
    data.UnlockedSkins = {Vexa_Skin::GF_Neo};
    data.CurrentGF = Vexa_Skin::GF_Neo;

    preview.LoadPanels();

    ShopScreen::Show();
    app.Run(40);
    preview.Shot("hub");

    GunShopScreen::Show();
    app.Run(40);
    preview.Shot("guns");
    if (GunShopScreen* guns = GunShopScreen::Instance.Get()) {
        guns->itemScrollView->ScrollToIndex(3);
        app.Run(5);
        preview.Shot("guns-scrolled");
        if (engine::GameObject* cell = guns->itemScrollView->CellAt(3)) {
            cell->GetComponent<GunShopItem>()->OnClickBuy(); // Zapper, for all the gold
        }
        app.Run(20);
        preview.Shot("guns-bought");
    }

    data.Gold = 5000;
    SkinShopScreen::Show(true);
    app.Run(40);
    preview.Shot("skins-bf");
    if (SkinShopScreen* skins = SkinShopScreen::Instance.Get()) {
        skins->ShowGF();
        app.Run(20);
        preview.Shot("skins-gf");
    }
    return preview.ExitCode();
}
