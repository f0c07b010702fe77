#pragma once

#include "game/ui/Forward.h"
#include "game/ui/UIPanel.h"

namespace game {

/// One image of the countdown before a song (3, 2, 1, GO), shown for a given time and then
/// closed by itself.
class PopupStart : public engine::Cloneable<PopupStart, UIPanel> {
public:
    /// How one countdown step looks: its word, badge colour and badge size in design pixels.
    struct CountLook {
        std::string text;
        engine::Color color = engine::Color::White();
        engine::Vector2 size{180, 180};
    };

    /// The badge of the step shown.
    engine::Handle<engine::Image> img;
    /// The word on the badge.
    engine::Handle<engine::Text> txt;
    /// The steps: 0 three, 1 two, 2 one, 3 GO.
    std::array<CountLook, 4> lsSprite{{{"3", engine::Color::Hex(0x9b5de5), {180, 180}},
                                       {"2", engine::Color::Hex(0x2ec4b6), {180, 180}},
                                       {"1", engine::Color::Hex(0xffb347), {180, 180}},
                                       {"GO!", engine::Color::Hex(0xff6b6b), {260, 180}}}};
    /// Seconds the popup stays (default 0.5).
    float duration = 0.5f;

    /// Shows countdown step `type` (0..3) for `duration` seconds of game time.
    static void Show(int type, float duration);
    using UIPanel::OnAppear;
    void OnAppear(int type);
    UI_PANEL GetID() const override { return UI_PANEL::PopupStart; }

protected:
    void Awake() override;
};

} // namespace game
