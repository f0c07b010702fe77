// The target, the gun beside it and the score effects of the gameplay controller.
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera2D.h"
#include "engine/tween/Tween.h"
#include "game/core/Context.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/GunController.h"
#include "game/gameplay/MatchSettings.h"
#include "game/gameplay/ObjectMove.h"
#include "game/gameplay/PlayerRecord.h"
#include "game/gameplay/TextTut.h"

#include <cmath>
#include <limits>

namespace game {

void GameplayController::OnActiveTarget(bool isActive) {
    if (GunController* g = gun.Get()) {
        if (PlayerRecord().ShowGun) {
            g->GetGameObject().SetActive(isActive);
            g->Init();
        } else {
            g->GetGameObject().SetActive(false);
        }
    }
    GunReposition();
    if (engine::GameObject* target = objTarget.Get()) {
        target->SetActive(isActive);
        if (isActive) {
            target->GetTransform().SetPosition({0, TargetY, 0});
        }
    }
    if (engine::SkeletonAnimation* flash = skeEffectScore.Get()) {
        flash->GetGameObject().SetActive(isActive);
    }
    GunReposition();
}

void GameplayController::GunReposition() {
    GunController* g = gun.Get();
    engine::GameObject* target = objTarget.Get();
    if (g && target) {
        g->GetTransform().SetPosition(target->GetTransform().Position() + engine::Vector3(0.5f, -0.25f, 0));
    }
}

void GameplayController::MouseDown() {
    isMouseDown = true;
    if (TextTut* tut = objTut.Get()) {
        tut->SetActive(false);
    }
}

void GameplayController::MouseMove() {
    const engine::Vector2 screen = GetWorld().Service<engine::Input>().PointerPosition();
    MoveTarget(GetWorld().Service<engine::Camera2D>().ScreenToWorld(screen).x);
}

void GameplayController::MouseUp() {
    isMouseDown = false;
    if (TextTut* tut = objTut.Get()) {
        tut->SetActive(true);
    }
}

void GameplayController::FollowInput(engine::Input& input) {
    // The target moves here, before anything is drawn, so it shows at its new place in the very
    // frame whose input moved it. A pointer that went down while the match was not live (a finger
    // resting on the glass through the countdown, or since the pause) counts as pressed now.
    if (input.GetPointerDown() || (input.GetPointer() && !isMouseDown)) {
        MouseDown();
    }
    if (autoplay) {
        MoveTarget(AutoplayTargetX());
    } else if (isMouseDown) {
        MouseMove();
    }
    if (input.GetPointerUp() || (isMouseDown && !input.GetPointer())) {
        MouseUp();
    }
    if (autoplay) {
        return;
    }
    // A lane key puts the target on its lane at once; a held pointer takes it back on the next
    // frame it moves the target.
    for (std::size_t lane = 0; lane < LaneKeys.size() && lane < lanes.count; ++lane) {
        for (std::string_view key : LaneKeys[lane]) {
            if (input.GetKeyDown(key)) {
                MoveTarget(lanes.x[lane]);
            }
        }
    }
}

std::optional<float> GameplayController::TargetX() const {
    const engine::GameObject* target = objTarget.Get();
    if (!target) {
        return std::nullopt;
    }
    return target->GetTransform().Position().x;
}

std::optional<int> GameplayController::TargetLane() const {
    const std::optional<float> x = TargetX();
    if (!x) {
        return std::nullopt;
    }
    const float spacing = lanes.Spacing();
    for (std::size_t lane = 0; lane < lanes.count; ++lane) {
        if (std::fabs(*x - lanes.x[lane]) <= spacing / 4) {
            return static_cast<int>(lane);
        }
    }
    return std::nullopt;
}

void GameplayController::MoveTarget(float x) {
    if (engine::GameObject* target = objTarget.Get()) {
        target->GetTransform().SetPosition({x, TargetY, 0});
    }
    GunReposition();
}

float GameplayController::AutoplayTargetX() const {
    const engine::GameObject* target = objTarget.Get();
    const float currentX = target ? target->GetTransform().Position().x : 0.0f;
    float waitingX = currentX;
    float waitingY = std::numeric_limits<float>::max();
    float heldX = currentX;
    bool held = false;
    for (const engine::Handle<ObjectMove>& handle : lsObjectMove) {
        const ObjectMove* note = handle.Get();
        if (!note || !note->IsActiveAndEnabled() || !note->ishit) {
            continue;
        }
        const engine::Vector3 p = note->GetTransform().Position();
        if (note->active && p.y >= ObjectMove::MissY && p.y < waitingY) {
            waitingY = p.y;
            waitingX = p.x;
        } else if (!note->active && note->isBonusScore) {
            held = true;
            heldX = p.x;
        }
    }
    // A hold being held keeps the target until the next note comes close enough to need it:
    // staying would miss that note, leaving costs only the rest of the hold's ticks.
    if (held && !(waitingY < TargetY + AutoplayLeaveHoldDistance)) {
        return heldX;
    }
    return waitingY < std::numeric_limits<float>::max() ? waitingX : currentX;
}

void GameplayController::ActiveEffectScore() {
    if (engine::SkeletonAnimation* flash = skeEffectScore.Get();
        flash && flash->IsInitialized() && !MatchSettings::Current().reduceFlashing) {
        flash->GetAnimationState().SetAnimation(0, "action", false);
        flash->GetAnimationState().AddAnimation(0, "idle", false, 0);
    }
    engine::GameObject* target = objTarget.Get();
    if (!target) {
        return;
    }
    engine::Transform& t = target->GetTransform();
    // Ended rather than held, so a punch never resumes over the next one.
    GetWorld().Service<engine::TweenManager>().Kill(t);
    t.SetLocalScale({0.55f, 0.55f, 0});
    engine::Tween::PunchScale(t, {0.25f, 0.25f, 0}, 0.1f, 1, 1);
}

void GameplayController::OnStartEffectBonus(int lane) {
    if (lane >= 0 && lane < static_cast<int>(objEffectScore.size())) {
        if (engine::ParticleSystem* effect = objEffectScore[static_cast<std::size_t>(lane)].Get()) {
            effect->Play();
        }
    }
}

void GameplayController::OnEnEffectBonus() {
    for (const auto& handle : objEffectScore) {
        if (engine::ParticleSystem* effect = handle.Get()) {
            effect->Stop();
        }
    }
}

} // namespace game
