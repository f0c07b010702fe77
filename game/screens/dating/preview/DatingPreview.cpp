// Draws the dating screen and the date popup headless, into PNGs:
//   dating_preview ASSETS_DIR OUT_PREFIX  →  OUT_PREFIX-screen-locked.png, -screen-unlocked.png,
//                                            -screen-next.png, -popup-locked.png, -popup-earned.png

#include "game/core/Context.h"
#include "game/gameplay/RegisterGameplayComponents.h"
#include "game/preview/PreviewHarness.h"
#include "game/progress/GameData.h"
#include "game/screens/dating/DateScreen.h"
#include "game/screens/dating/PopupDate.h"
#include "game/screens/dating/RegisterDatingComponents.h"

#include "engine/app/Application.h"
#include "engine/ui/Button.h"

int main(int argc, char** argv) {
    using namespace game;
    PreviewHarness preview(argc, argv, "dating_preview");
    if (!preview.Ok()) {
        return preview.ExitCode();
    }
    engine::Application& app = preview.App();
    RegisterGameplayComponents();
    RegisterDatingComponents();
    if (!preview.AddCatalogue()) {
        return preview.ExitCode();
    }
    GameData& data = preview.AddRecord();
    // Only this program's panels are registered; the other templates' complaints are expected.
    preview.LoadPanels({"Date"});

    // The first datable character, both outfits still to earn.
    CharacterData& first = data.GetCharData(Vexa_Character::Marlo);
    first.Progress1 = 4;
    first.Progress2 = 2;
    DateScreen::Show(nullptr);
    app.Run(40);
    preview.Shot("screen-locked");

    // Both earned, the NORMAL outfit worn.
    first.Progress1 = 5;
    first.Progress2 = 7;
    if (DateScreen* screen = DateScreen::Instance.Get()) {
        screen->SelectOutfit1();
        app.Run(10);
        preview.Shot("screen-unlocked");
        screen->Next();
        app.Run(10);
        preview.Shot("screen-next");
    }

    // A stand-in win screen behind the popups.
    preview.AddBackdrop();

    // The second HARD win of Juniper: three to go.
    data.GetCharData(Vexa_Character::Juniper).Progress2 = 2;
    Context::selectedDiff = Difficult::HARD;
    PopupDate::Show(Vexa_Character::Juniper, 2);
    app.Run(40);
    preview.Shot("popup-locked");
    if (PopupDate* popup = PopupDate::Instance.Get()) {
        popup->CloseButton->onClick.Invoke();
    }
    app.Run(30);

    // The fifth NORMAL win of Juniper: the outfit is earned.
    data.GetCharData(Vexa_Character::Juniper).Progress1 = 5;
    Context::selectedDiff = Difficult::NORMAL;
    PopupDate::Show(Vexa_Character::Juniper, 1);
    app.Run(40);
    preview.Shot("popup-earned");
    return preview.ExitCode();
}
