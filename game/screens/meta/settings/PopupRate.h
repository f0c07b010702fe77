#pragma once

#include "game/ui/UIPanel.h"

#include "engine/object/Handle.h"

#include <array>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

/// The rating popup, shown once after the first won song: five stars, all lit when it opens.
/// Five stars open the game's store page (the build setting LANEFIRE_STORE_URL); fewer thank
/// the player. The choice is not stored.
class PopupRate : public engine::Cloneable<PopupRate, UIPanel> {
public:
    static constexpr int StarCount = 5;
    static constexpr const char* ThanksText = "Thanks for your feedback!";

    /// The stars left to right ("Stars/OnClickRate0" … "Stars/OnClickRate4").
    std::array<engine::Handle<engine::GameObject>, StarCount> imgStar;
    /// Each star's looks: [0] "Lit", [1] "Unlit".
    std::array<std::vector<engine::Handle<engine::GameObject>>, StarCount> sprStar;
    /// Index (0–4) of the right-most lit star; 4 whenever the popup opens.
    int starCount = StarCount - 1;

    UI_PANEL GetID() const override { return UI_PANEL::PopupRate; }
    /// Opens the popup with all five stars lit.
    static void Show();
    /// The base appearance (Show gives no timed close), every star lit.
    void OnAppear(float dismissTimer = 0) override;

    /// Star `index` (0–4) becomes the right-most lit one.
    void OnClickRate(int index);
    /// Closes; five stars open the store page, fewer show "Thanks for your feedback!" for 2 s.
    void OnClickConfirm();
    /// Opens `url` through the platform's safe opener (http and https only); false when refused.
    static bool OpenStorePage(const char* url);

protected:
    void Awake() override;

private:
    void SetStar();
};

} // namespace game
