/*
 * Animates a foreground image to a new value, through its fill amount or its width. SetValue picks
 * a direct tween, or for a forward decrease a routine that fills the bar, empties it and grows it
 * again. LateUpdate places the thumb from the fill actually shown, so it follows a running tween.
 */
#include "game/ui/UIProgressBar.h"

#include "game/core/Yielders.h"
#include "game/ui/Utils.h"

#include "engine/object/CloneMap.h"
#include "engine/object/FieldList.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

constexpr float BarTime = 0.3f;

// A missing image or rect counts as width 0.
float WidthOf(const engine::Image* image) {
    const engine::RectTransform* rect = image ? image->GetRectTransform() : nullptr;
    return rect ? rect->GetRect().width : 0;
}

void SetWidth(engine::Image& image, float width) {
    if (engine::RectTransform* rect = image.GetRectTransform()) {
        rect->SetSize({width, rect->GetRect().height});
    }
}

} // namespace

void UIProgressBar::OnCloned(const engine::CloneMap& map) {
    engine::RemapReferences(*this, map);
}

void UIProgressBar::SetValue(float newValue, bool reverse) {
    engine::Image* fg = FG.Get();
    // Without a foreground image the value is still remembered, but nothing is animated.
    if (!fg) {
        value = newValue;
        return;
    }
    if (Sliced) {
        const float full = WidthOf(BG.Get());
        if (!reverse && full * newValue < full * value) {
            // Ends an earlier wrap first, so that two routines do not drive the same image.
            StopAllRoutines();
            StartRoutine(WrapWidth(full * value, full * newValue, full));
        } else if (engine::RectTransform* rect = fg->GetRectTransform()) {
            Utils::ChangeImageWidth(*rect, full * newValue, BarTime);
        }
    } else if (!reverse && newValue < value) {
        StopAllRoutines();
        StartRoutine(WrapFill(value, newValue));
    } else {
        Utils::ChangeImageFill(*fg, value, newValue, BarTime, 0);
    }
    // Stored at once, while the animation is still running, so the next call compares with the
    // target and not with what is on screen.
    value = newValue;
}

engine::Routine UIProgressBar::WrapFill(float from, float to) {
    // Splits BarTime by distance to keep the speed even. From 0.8 to 0.3 the parts are 0.2 and
    // 0.3, giving 0.12 s to the end and 0.18 s from empty.
    const float ahead = 1 - from;
    const float total = ahead + to;
    const float t1 = total > 0 ? ahead / total * BarTime : 0;
    const float t2 = total > 0 ? to / total * BarTime : 0;
    if (t1 > 0) {
        if (engine::Image* fg = FG.Get()) {
            Utils::ChangeImageFill(*fg, from, 1, t1, 0);
        }
        co_await Yielders::Get(t1);
        // Fetched again because the image may have gone during the wait.
        if (engine::Image* fg = FG.Get()) {
            fg->SetFillAmount(0);
        }
    }
    if (t2 > 0) {
        if (engine::Image* fg = FG.Get()) {
            Utils::ChangeImageFill(*fg, 0, to, t2, 0);
        }
    }
}

engine::Routine UIProgressBar::WrapWidth(float from, float to, float full) {
    // The same split in width units: with full 200, going from 160 to 60 gives 40 and 60, so 0.12
    // s and 0.18 s.
    const float total = full - from + to;
    const float t1 = total > 0 ? (full - from) / total * BarTime : 0;
    const float t2 = total > 0 ? to / total * BarTime : 0;
    if (t1 > 0) {
        if (engine::Image* fg = FG.Get(); fg && fg->GetRectTransform()) {
            Utils::ChangeImageWidth(*fg->GetRectTransform(), full, t1);
        }
        co_await Yielders::Get(t1);
        if (engine::Image* fg = FG.Get()) {
            SetWidth(*fg, 0);
        }
    }
    if (t2 > 0) {
        if (engine::Image* fg = FG.Get(); fg && fg->GetRectTransform()) {
            Utils::ChangeImageWidth(*fg->GetRectTransform(), to, t2);
        }
    }
}

void UIProgressBar::LateUpdate() {
    engine::Image* thumb = Thumb.Get();
    engine::Image* fg = FG.Get();
    if (Sliced || !thumb || !fg) {
        return;
    }
    const float fill = fg->GetFillAmount();
    if (fill > 0.96f) {
        thumb->SetEnabled(false);
        return;
    }
    thumb->SetEnabled(true);
    const float w = WidthOf(fg);
    engine::Transform& t = thumb->GetTransform();
    const engine::Vector3 p = t.LocalPosition();
    // An x of 0 stands for half full: with width 200, a fill of 0.25 gives 50 - 100 = -50.
    t.SetLocalPosition({fill * w - 0.5f * w, p.y, p.z});
}

} // namespace game
