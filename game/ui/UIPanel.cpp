/*
 * Runs a panel's life from appearing to hiding. OnAppear resets what an exit may have changed,
 * starts the entry transition and the optional close timer, and lets the subclass add its
 * listeners. Close removes the listeners, starts the exit transition and informs the GUIManager at
 * once; the object itself is deactivated only when the transition completes, or immediately if
 * there is none. Both transitions work on Root and, when present, fade RootGraphic.
 */
#include "game/ui/UIPanel.h"

#include "game/ui/GUIManager.h"

#include "engine/object/CloneMap.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// The design space the panels move across.
constexpr float ScreenW = 540;
constexpr float ScreenH = 960;

} // namespace

void UIPanel::Awake() {
    Gui = Singleton<GUIManager>::Instance();
    // A Root named by the template is kept; only an unset one falls back to the panel's own
    // transform.
    if (!Root) {
        Root = &GetTransform();
    }
}

void UIPanel::OnCloned(const engine::CloneMap& map) {
    Root = map.Remap(Root);
    RootGraphic = map.Remap(RootGraphic);
}

void UIPanel::OnAppear(float dismissTimer) {
    auto& tweens = GetWorld().Service<engine::TweenManager>();
    // Undoes the effects of AnimOut, which turns interactable off and fades the group; without
    // this a panel shown again could stay invisible or ignore taps.
    if (engine::CanvasGroup* group = RootGraphic.Get()) {
        group->SetAlpha(1);
        group->interactable = true;
        tweens.Kill(*group);
    }
    if (engine::Transform* root = Root.Get()) {
        root->SetLocalScale({1, 1, 1});
        tweens.Kill(*root);
    }
    // With isInited set, the transition, the timer and RegisterEvent are skipped, so listeners are
    // not added twice. OnDisappear clears the flag.
    if (isInited) {
        return;
    }
    AnimIn();
    if (dismissTimer > 0) {
        ScheduleClose(dismissTimer);
    }
    RegisterEvent();
}

void UIPanel::AnimIn() {
    engine::Transform* root = Root.Get();
    // OnAnimInComplete is not called when there is no entry transition or no root.
    if (animIn == ANIM_IN::NONE || !root) {
        return;
    }
    engine::CanvasGroup* group = RootGraphic.Get();
    // Without unscaleTime the tweens keep the library's default time mode.
    auto timed = [this](engine::TweenHandle h) {
        return unscaleTime ? h.SetUpdate(engine::TimeMode::Unscaled) : h;
    };
    // The callback holds a handle instead of this and checks it, because the panel may be gone
    // when the tween ends.
    auto done = [handle = engine::Handle<UIPanel>(this)] {
        if (UIPanel* p = handle.Get()) {
            p->OnAnimInComplete();
        }
    };
    // The alpha drops to 0 at once, so the panel stays unseen during the delay. The fade takes
    // three quarters of the entry time, 0.375 s of the default 0.5 s, and so ends before the
    // movement.
    auto fadeIn = [&] {
        if (group) {
            group->SetAlpha(0);
            timed(engine::Tween::Fade(*group, 1, 0.75f * animInTime).SetDelay(delayAnimIn));
        }
    };
    engine::TweenHandle main;
    switch (animIn) {
    case ANIM_IN::FROM_TOP:
        // Starts a full design height, 960 units, from the resting position at 0; the sideways
        // entries start a full width, 540 units, away.
        root->SetLocalPosition({0, ScreenH, 0});
        main = engine::Tween::LocalMoveY(*root, 0, animInTime);
        fadeIn();
        break;
    case ANIM_IN::FROM_LEFT:
        root->SetLocalPosition({-ScreenW, 0, 0});
        main = engine::Tween::LocalMoveX(*root, 0, animInTime);
        fadeIn();
        break;
    case ANIM_IN::FROM_RIGHT:
        root->SetLocalPosition({ScreenW, 0, 0});
        main = engine::Tween::LocalMoveX(*root, 0, animInTime);
        fadeIn();
        break;
    case ANIM_IN::FROM_BOT:
        root->SetLocalPosition({0, -ScreenH, 0});
        main = engine::Tween::LocalMoveY(*root, 0, animInTime);
        fadeIn();
        break;
    case ANIM_IN::FADE_ALPHA:
        if (!group) {
            return; // a template without a canvas group cannot fade
        }
        group->SetAlpha(0);
        main = engine::Tween::Fade(*group, 1, animInTime);
        break;
    case ANIM_IN::FROM_SCALE:
        root->SetLocalScale({0.94f, 0.94f, 0.94f});
        main = engine::Tween::Scale(*root, engine::Vector3{1, 1, 1}, animInTime);
        fadeIn();
        break;
    default:
        return;
    }
    timed(main.SetDelay(delayAnimIn)).OnComplete(done);
}

void UIPanel::OnAnimInComplete() {
    if (animInCompletedEvent) {
        animInCompletedEvent();
    }
}

void UIPanel::OnDisappear() {
    UnregisterEvent();
    isInited = false;
}

void UIPanel::Close() {
    Close(true);
}

void UIPanel::Close(bool dismiss) {
    // Listeners go first, so a panel still playing its exit no longer reacts to events.
    OnDisappear();
    CloseImmediately();
    // Gui is filled in by Awake; the lookup covers a panel that has no manager stored yet.
    GUIManager* gui = Gui ? Gui : Singleton<GUIManager>::Instance();
    if (gui && dismiss) {
        gui->Dismiss(this);
    }
    // Comes after Dismiss, so the manager looks at its queue with this panel already dismissed.
    if (gui) {
        gui->CheckPopupQueue();
    }
}

void UIPanel::ScheduleClose(float timer) {
    // Only the latest timer counts: scheduling 3 s and then 5 s gives one close, 5 s after the
    // second call. The timer calls the virtual Close(), so a subclass override runs.
    CancelInvoke("Close");
    Invoke("Close", timer, [this] { Close(); });
}

void UIPanel::CloseImmediately() {
    if (animOut != ANIM_OUT::NONE) {
        AnimOut();
    } else {
        CancelInvoke();
        Hide();
    }
}

void UIPanel::AnimOut() {
    engine::Transform* root = Root.Get();
    if (!root) {
        return;
    }
    engine::CanvasGroup* group = RootGraphic.Get();
    if (group) {
        // A closing panel's controls no longer act: a tap during the exit would start what the
        // player just closed (a wheel spin that pays out later over another screen).
        group->interactable = false;
    }
    // Without unscaleTime the tweens keep the library's default time mode.
    auto timed = [this](engine::TweenHandle h) {
        return unscaleTime ? h.SetUpdate(engine::TimeMode::Unscaled) : h;
    };
    auto done = [handle = engine::Handle<UIPanel>(this)] {
        if (UIPanel* p = handle.Get()) {
            p->OnAnimOutComplete();
        }
    };
    auto fadeOut = [&] {
        if (group) {
            group->SetAlpha(1);
            timed(engine::Tween::Fade(*group, 0, 0.75f * animOutTime));
        }
    };
    switch (animOut) {
    case ANIM_OUT::TO_TOP:
        // Exits move only a quarter of the design space, 240 units vertically or 135 sideways; it
        // is the fade that makes the panel vanish.
        timed(engine::Tween::LocalMoveY(*root, 0.25f * ScreenH, animOutTime)).OnComplete(done);
        fadeOut();
        break;
    case ANIM_OUT::TO_LEFT:
        timed(engine::Tween::LocalMoveX(*root, -0.25f * ScreenW, animOutTime)).OnComplete(done);
        fadeOut();
        break;
    case ANIM_OUT::TO_RIGHT:
        timed(engine::Tween::LocalMoveX(*root, 0.25f * ScreenW, animOutTime)).OnComplete(done);
        fadeOut();
        break;
    case ANIM_OUT::TO_BOT:
        timed(engine::Tween::LocalMoveY(*root, -0.25f * ScreenH, animOutTime)).OnComplete(done);
        fadeOut();
        break;
    case ANIM_OUT::FADE_ALPHA:
        if (group) {
            group->SetAlpha(1);
            timed(engine::Tween::Fade(*group, 0, animOutTime)).OnComplete(done);
        }
        break;
    case ANIM_OUT::TO_SCALE:
        root->SetLocalScale({1, 1, 1});
        // The scale runs in the default time mode; only its fade follows unscaleTime.
        engine::Tween::Scale(*root, engine::Vector3{0.94f, 0.94f, 0.94f}, animOutTime).OnComplete(done);
        fadeOut();
        break;
    default:
        break;
    }
}

// The callback runs before CancelInvoke, so a timed call it schedules on this panel is cancelled
// too. Hiding comes last.
void UIPanel::OnAnimOutComplete() {
    if (animOutCompletedEvent) {
        animOutCompletedEvent();
    }
    CancelInvoke();
    Hide();
}

void UIPanel::Hide() {
    GetGameObject().SetActive(false);
}

void UIPanel::GoBack() {
    if (GUIManager* gui = Gui ? Gui : Singleton<GUIManager>::Instance()) {
        gui->GoBackLastScreen();
    }
}

} // namespace game
