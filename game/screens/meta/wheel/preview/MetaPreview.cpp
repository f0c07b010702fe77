// Draws the meta popups over a stand-in screen, headless, into PNGs:
//   game_meta_preview ASSETS_DIR OUT_PREFIX  →  OUT_PREFIX-wheel.png, -spin.png, -reward.png,
//   -countdown.png, -lives.png, -settings.png, -rate.png

#include "game/preview/PreviewHarness.h"
#include "game/progress/GameData.h"
#include "game/screens/meta/lives/PopupBuyLife.h"
#include "game/screens/meta/lives/RegisterLivesComponents.h"
#include "game/screens/meta/settings/PopupRate.h"
#include "game/screens/meta/settings/PopupSetting.h"
#include "game/screens/meta/settings/RegisterSettingsComponents.h"
#include "game/screens/meta/wheel/PopupLuckyWheel.h"
#include "game/screens/meta/wheel/PopupLuckyWheelReward.h"
#include "game/screens/meta/wheel/RegisterWheelComponents.h"
#include "game/ui/GUIManager.h"

#include "engine/app/Application.h"

// Plays one fixed session, closing a popup before the next one opens. The frame counts decide
// which moment a picture catches, so a change to the length of a spin or an animation needs new
// counts here.
int main(int argc, char** argv) {
    game::PreviewHarness preview(argc, argv, "game_meta_preview");
    if (!preview.Ok()) {
        return preview.ExitCode();
    }
    // The timeline moves by the whole stretch first, then the frames run: 30 frames put the clock
    // half a second ahead.
    const auto run = [&](int frames) {
        preview.Timeline().Advance(frames / 60.0);
        preview.App().Run(frames);
    };

    // The components are registered before LoadPanels, so that the panel templates can find them
    // by name.
    game::RegisterWheelComponents();
    game::RegisterLivesComponents();
    game::RegisterSettingsComponents();
    preview.AddCatalogue(false);
    game::GameData& data = preview.AddRecord();
    data.Gold = 3250;
    game::GUIManager* gui = &preview.LoadPanels();
    preview.AddBackdrop("LANEFIRE", 70);

    game::PopupLuckyWheel::Show(false);
    auto* wheel = dynamic_cast<game::PopupLuckyWheel*>(gui->GetPanel(game::UI_PANEL::PopupLuckyWheel));
    if (!wheel) {
        return 1;
    }
    // The draws of this spin: slot 1 (5000 gold), three turns.
    int draw = 0;
    // The first call is the slot draw, and 5 lies in slot 1's band of 1 to 9. Later calls return
    // the lower bound, which is 3 for the turns.
    wheel->randomRange = [&draw](int lo, int) { return draw++ == 0 ? 5 : lo; };
    run(30);
    preview.Shot("wheel");
    wheel->ButtonFree();
    // 100 frames are about 1.7 s, with the wheel still turning; the 110 after them make 3.5 s,
    // past the payout.
    run(100);
    preview.Shot("spin");
    run(110);
    preview.Shot("reward");
    if (auto* reward = gui->GetPanel(game::UI_PANEL::PopupLuckyWheelReward)) {
        // Closed here so that it does not cover the wheel in the countdown picture.
        reward->Close();
    }
    run(60);
    preview.Shot("countdown");
    wheel->Close();
    run(20);

    game::PopupBuyLife::Show();
    run(30);
    preview.Shot("lives");
    gui->GetPanel(game::UI_PANEL::PopupBuyLife)->Close();
    run(20);

    data.Music = 0.65f;
    data.Sound = 0.3f;
    data.Haptic = false;
    game::PopupSetting::Show();
    run(30);
    preview.Shot("settings");
    gui->GetPanel(game::UI_PANEL::PopupSetting)->Close();
    run(20);

    game::PopupRate::Show();
    if (auto* rate = dynamic_cast<game::PopupRate*>(gui->GetPanel(game::UI_PANEL::PopupRate))) {
        rate->OnClickRate(2);
    }
    run(30);
    preview.Shot("rate");
    return preview.ExitCode();
}
