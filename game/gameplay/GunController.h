#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace game {

struct GunConfig;

/// The gun beside the target. It fires by itself on every hit and hold tick: the "action"
/// animation with its muzzle flash, then back to "idle".
class GunController : public engine::Cloneable<GunController> {
public:
    /// The gun of the scene, set when it is created.
    static inline engine::Handle<GunController> Instance;

    /// The gun's animation in the world.
    engine::Handle<engine::SkeletonAnimation> anim;
    /// The gun's crosshair, drawn over the target.
    engine::Handle<engine::SkeletonAnimation> Crosshair;
    /// Sparks thrown from the muzzle on every shot (optional).
    engine::Handle<engine::ParticleSystem> muzzleFlash;
    /// Sparks emitted per shot (default 10).
    int muzzleSparks = 10;
    /// The gun shown; null until Init.
    const GunConfig* gunCfg = nullptr;
    /// -1 at construction, 1.5 after each shot; not read.
    float reloadDelay = -1;

    /// Equips the gun of the save record unless it is the one shown: new skeleton, looping "idle",
    /// the gun's crosshair.
    void Init();
    /// "action" once, then "idle" (looping) 0.1 s after it began; a muzzle flash.
    void Fire();
    /// The near-target hook of the notes; does nothing.
    void PlaySound() {}

    /// Points the references at the clone's own parts.
    /// The fields a prefab sets, by name; reading a prefab and OnCloned both walk this list.
    template <class Field> void Fields(Field&& field) {
        field("anim", anim);
        field("Crosshair", Crosshair);
        field("muzzleFlash", muzzleFlash);
        field("muzzleSparks", muzzleSparks);
    }
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;
};

} // namespace game
