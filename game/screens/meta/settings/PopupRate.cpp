/*
 * Lets the player pick a number of stars and, on confirming, opens the store page or shows a
 * thank-you message. Awake binds each star's looks and its press, and OnAppear lights them all.
 * The presses and the confirm button share starCount, which is an index from 0, so the number of
 * lit stars is starCount + 1.
 */
#include "game/screens/meta/settings/PopupRate.h"

#include "game/gameplay/AudioAssistant.h"
#include "game/screens/meta/settings/StoreUrl.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PanelParts.h"
#include "game/ui/PopupWarning.h"

#include "engine/platform/Platform.h"

#include <algorithm>
#include <string>

namespace game {

void PopupRate::Show() {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    auto* panel = gui ? dynamic_cast<PopupRate*>(gui->NewPanel(UI_PANEL::PopupRate)) : nullptr;
    if (!panel) {
        engine::Log::Error("[PopupRate] no PopupRate panel to show");
        return;
    }
    panel->OnAppear();
}

void PopupRate::Awake() {
    UIPanel::Awake();
    for (int i = 0; i < StarCount; ++i) {
        const std::string path = "Stars/OnClickRate" + std::to_string(i);
        const auto index = static_cast<std::size_t>(i);
        imgStar[index] = parts::PartObject(*this, path);
        sprStar[index] = parts::Looks(*this, path, {"Lit", "Unlit"});
        // i is captured by value, so each star keeps its own index after the loop.
        parts::Bind(*this, path, [this, i] { OnClickRate(i); });
    }
    parts::Bind(*this, "OnClickConfirm", [this] { OnClickConfirm(); });
}

void PopupRate::OnAppear(float dismissTimer) {
    UIPanel::OnAppear(dismissTimer);
    // Set at each opening, because a reused panel would still hold the last choice.
    starCount = StarCount - 1;
    SetStar();
}

void PopupRate::SetStar() {
    for (int i = 0; i < StarCount; ++i) {
        // With starCount 2, stars 0 to 2 show look 0 and stars 3 and 4 show look 1.
        parts::ShowLook(sprStar[static_cast<std::size_t>(i)], i <= starCount ? 0 : 1);
    }
}

void PopupRate::OnClickRate(int index) {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    starCount = std::clamp(index, 0, StarCount - 1);
    SetStar();
}

void PopupRate::OnClickConfirm() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    Close();
    // Only index 4, the fifth star, passes; four stars are index 3 and get the thanks.
    if (starCount > 3) {
        OpenStorePage(StoreUrl);
    } else {
        PopupWarning::Show(ThanksText, 2);
    }
}

bool PopupRate::OpenStorePage(const char* url) {
    if (!engine::Platform::IsInstalled()) {
        engine::Log::Warning(std::string("[PopupRate] no platform to open ") + url);
        return false;
    }
    if (!engine::Platform::Get().Url().Open(url)) {
        // The platform could not open the page; nothing else happens.
        engine::Log::Warning(std::string("[PopupRate] the store page could not be opened: ") + url);
        return false;
    }
    return true;
}

} // namespace game
