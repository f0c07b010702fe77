/*
 * Shows one countdown step as a coloured badge with a word, then closes itself. Show stores the
 * duration before calling OnAppear, which needs it for both the pop and the scheduled close.
 */
#include "game/gameplay/panels/PopupStart.h"

#include "game/gameplay/panels/PanelParts.h"
#include "game/ui/GUIManager.h"

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace game {

void PopupStart::Show(int type, float duration) {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    auto* popup = gui ? dynamic_cast<PopupStart*>(gui->NewPanel(UI_PANEL::PopupStart)) : nullptr;
    if (!popup) {
        engine::Log::Error("PopupStart: no panel template for PopupStart (assets/panels/PopupStart.json)");
        return;
    }
    popup->duration = duration;
    popup->OnAppear(type);
}

void PopupStart::Awake() {
    UIPanel::Awake();
    img = FindPart<engine::Image>(*this, "Badge");
    txt = FindPart<engine::Text>(*this, "Badge/txtCount");
}

void PopupStart::OnAppear(int type) {
    // A popup that has already appeared keeps the step it shows.
    if (isInited) {
        return;
    }
    UIPanel::OnAppear();
    // Steps outside 0 to 3 use the nearest look: 5 shows look 3, and -1 shows look 0.
    const CountLook& look = lsSprite[static_cast<std::size_t>(std::clamp(type, 0, 3))];
    if (engine::Image* badge = img.Get()) {
        badge->SetColor(look.color);
        badge->gradient.to = Lerp(look.color, engine::Color::White(), 0.4f);
        badge->outlineColor = Lerp(look.color, engine::Color::Black(), 0.5f);
        if (engine::RectTransform* rect = badge->GetRectTransform()) {
            rect->SetSizeDelta(look.size);
        }
        // A pop on every step, so the beat of the countdown is seen as well as heard.
        engine::Transform& t = badge->GetTransform();
        // A pop still running would fight over the scale, so it ends before the badge jumps to
        // 1.6.
        GetWorld().Service<engine::TweenManager>().Kill(t);
        t.SetLocalScale({1.6f, 1.6f, 1});
        // The pop takes at most half the step: a step of 0.3 seconds gives 0.15, one of 1 second
        // gives 0.2.
        engine::Tween::Scale(t, 1.0f, std::min(0.2f, duration * 0.5f)).SetEase(engine::Ease::OutBack);
    }
    if (engine::Text* word = txt.Get()) {
        word->SetText(look.text);
        word->outlineColor = Lerp(look.color, engine::Color::Black(), 0.6f);
    }
    ScheduleClose(duration);
}

} // namespace game
