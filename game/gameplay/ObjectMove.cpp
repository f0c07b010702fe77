#include "game/gameplay/ObjectMove.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Layers.h"
#include "game/core/Context.h"
#include "game/core/EventGlobalManager.h"
#include "game/core/SimplePool.h"
#include "game/core/Yielders.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/GunController.h"
#include "game/gameplay/MatchHooks.h"
#include "game/gameplay/MatchJudgements.h"
#include "game/gameplay/MatchSettings.h"
#include "game/gameplay/ObjectTarget.h"

#include <cmath>

#include "engine/object/CloneMap.h"
#include "engine/object/FieldList.h"

namespace game {

namespace {
// How long a hit note stays (hidden) before it goes back to its pool: the effects expect it.
constexpr float hitGrace = 0.1f;
} // namespace

void ObjectMove::Awake() {
    tf = &GetTransform();
    Yielders::Get(hitGrace); // the wait made with the note, not by the match's first hit
}

void ObjectMove::OnEnable() {
    tf = &GetTransform();
}

NoteLook ObjectMove::LookOf(int lane) const {
    const std::size_t i = LaneSlot(lane);
    NoteLook look = spr[i];
    if (MatchSettings::Current().colourBlind) {
        const engine::Color colour = ColourBlindColor(i);
        look.color = colour;
        look.gradientTo = Lerp(colour, engine::Color::White(), 0.6f);
    }
    return look;
}

void ObjectMove::SetActive(int typ, float scale, float speed, bool isHit) {
    playedSound = false;
    lastStepSeconds = 0;
    type = typ;
    ishit = isHit;
    isBonusScore = isHit && scale != 0;
    _time = scale;
    time = 0;
    transTarget.Reset();
    if (isHit) {
        if (box) {
            box->SetEnabled(true);
        }
        const NoteLook look = LookOf(type);
        if (img) {
            img->color = look.color;
            img->gradient = {engine::Gradient::Direction::Vertical, look.gradientTo};
            img->outlineColor = look.outline;
            img->GetTransform().SetLocalRotation(look.rotation);
        }
        ShowImage(true);
        if (transTrail) {
            transTrail->SetLocalScale({1, scale, 0});
        }
        if (img && trailImg) {
            trailImg->color = look.color.WithAlpha(TrailAlpha);
            trailImg->gradient = {engine::Gradient::Direction::Vertical,
                                  look.gradientTo.WithAlpha(TrailAlpha / 3)};
        }
        y = PassY - 2 * scale;
    } else {
        if (box) {
            box->SetEnabled(false);
        }
        ShowImage(false);
        if (transTrail) {
            transTrail->SetLocalScale({0, 0, 0});
        }
    }
    // An opponent's note is not seen at all: no streak either. A reused note starts without the
    // streak of its previous life.
    if (engine::TrailRenderer* streak = trail.Get()) {
        streak->Clear();
        streak->SetEnabled(isHit);
    }
    active = true;
    speedReal = speedMoveDefault * speed;
}

void ObjectMove::ShowImage(bool visible) {
    if (img) {
        img->GetGameObject().SetActive(visible);
    }
}

void ObjectMove::Despawn() {
    SimplePool::Despawn(&GetGameObject());
}

void ObjectMove::Update() {
    if (!Context::isPlaying) {
        return;
    }
    engine::Transform& t = GetTransform();
    const float dt = GetWorld().GetTime().DeltaTime();
    lastStepSeconds = dt;
    const engine::Vector2 up = engine::Rotate({0, 1}, t.Rotation());
    t.SetPosition(t.Position() + engine::Vector3(up * (speedReal * dt)));
    const float noteY = t.Position().y;

    GameplayController* controller = GameplayController::Instance.Get();
    const float chartSpeed = controller ? controller->ChartSpeed() : 1.0f;
    if (noteY < chartSpeed * 1.1f - 3.5f && !playedSound && (ishit || type < 0)) {
        playedSound = true;
        if (GunController* gun = GunController::Instance.Get()) {
            gun->PlaySound();
        }
    }

    MatchHooks& screen = MatchHooks::Current();
    if (noteY < PassY && active) {
        if (!ishit) {
            active = false;
            if (type < 0) {
                screen.onAddMove(-type, _time);
            } else {
                screen.onEnemyHit(type, _time);
            }
            Despawn();
            return;
        }
        if (noteY < MissY) {
            active = false;
            isBonusScore = false;
            AudioAssistant::HitSound(TYPE_SOUND::HIT_MISS);
            MatchJudgements::Current().Miss(GetWorld().GetTime().FrameCount());
            screen.onMiss();
            Despawn();
            return;
        }
    }

    if (isBonusScore && !active) {
        engine::Transform* target = transTarget.Get();
        const float noteX = t.Position().x;
        const bool onLane = target && target->GetGameObject().IsActiveInHierarchy() &&
                            std::abs(target->Position().x - noteX) <= HoldHalfWidth;
        if (onLane && noteY >= y) {
            time += dt;
            if (time > HoldTickSeconds) {
                time = 0;
                AudioAssistant::HitSound(TYPE_SOUND::HOLD_TICK);
                screen.onAddScore(HoldTickScore);
                if (GunController* gun = GunController::Instance.Get()) {
                    gun->Fire();
                }
            }
        } else {
            isBonusScore = false;
            Despawn();
            if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
                hub->OnEndEffectBonus.Dispatch();
            }
        }
    }
}

void ObjectMove::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.GetGameObject().layer != engine::Layers::NameToLayer(ObjectTarget::LayerName) || !active) {
        return;
    }
    active = false;
    MatchHooks& screen = MatchHooks::Current();
    const engine::Vector3 position = GetTransform().Position();
    const bool perfect = position.y >= PerfectFromY;
    AudioAssistant::HitSound(perfect ? TYPE_SOUND::HIT_PERFECT : TYPE_SOUND::HIT_GOOD);
    MatchJudgements::Current().Hit(perfect, HitOffsetMs(other), GetWorld().GetTime().FrameCount());
    screen.onAddMove(type, _time);
    screen.onAddScore(perfect ? PerfectScore : GoodScore);
    if (GunController* gun = GunController::Instance.Get()) {
        gun->Fire();
    }
    if (isBonusScore) {
        if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
            hub->OnStartEffectBonus.Dispatch(type);
        }
        transTarget = &other.GetTransform();
        time = 0;
    } else {
        // The note has done its work: hide it at once so the hit reads as a hit, and give it back
        // after the short grace the effects expect.
        ShowImage(false);
        Context::IECallback(*this, hitGrace, [this] { Despawn(); });
    }
    if (engine::GameObject* effect = effectArrow[LaneSlot(type)].Get()) {
        SimplePool::Spawn(*effect, position, 0, true);
    }
}

// A note is judged when its box first touches the target's, which for a target waiting on the
// line is a little above it: that is the note's beat as the rules judge it, so a hit there is on
// time (0), whatever the box sizes. A target that came late meets a note already past that
// height: the hit is late by the time the note has spent in reach. Contacts are found once a
// frame, so a note that came into reach during its last step is judged in the first frame it
// could be, and reads 0.
double ObjectMove::HitOffsetMs(const engine::Collider2D& target) const {
    const float fall = std::abs(speedReal);
    if (fall == 0 || !box) {
        return 0.0;
    }
    const engine::Bounds2D mine = box->WorldBounds();
    const engine::Bounds2D theirs = target.WorldBounds();
    const double centreAboveBottom = GetTransform().Position().y - mine.min.y;
    const double touchY = theirs.max.y + centreAboveBottom; // the note's y as the two first touch
    const double inReach = (touchY - GetTransform().Position().y) / fall;
    return inReach <= lastStepSeconds ? 0.0 : 1000.0 * inReach;
}

void ObjectMove::OnCloned(const engine::CloneMap& map) {
    engine::RemapReferences(*this, map);
    // Handed over by the stage, not set by the prefab.
    for (auto& effect : effectArrow) {
        effect = map.Remap(effect);
    }
}

} // namespace game
