// Draws the notice popup over a plain screen, then the loading overlay, headless, into PNGs.
//   game_ui_preview ASSETS_DIR OUT_PREFIX   →   OUT_PREFIX-warning.png, OUT_PREFIX-loading.png

#include "game/preview/PreviewHarness.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PopupWarning.h"

#include "engine/app/Application.h"

int main(int argc, char** argv) {
    game::PreviewHarness preview(argc, argv, "game_ui_preview");
    if (!preview.Ok()) {
        return preview.ExitCode();
    }
    // Only the UI's own templates load here; the screens' panels are not registered.
    game::GUIManager& gui = preview.LoadPanels({"PopupWarning", "Loading"});
    // A stand-in screen behind the popup.
    preview.AddBackdrop("Main menu", 54);

    game::PopupWarning::Show("Coming soon", 2);
    preview.App().Run(30);
    preview.Shot("warning");
    gui.StartLoading();
    preview.App().Run(70);
    preview.Shot("loading");
    return preview.ExitCode();
}
