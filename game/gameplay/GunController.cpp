/*
 * Fits the gun's skeleton and crosshair to the save record and plays its shots. Init records the
 * shown gun in gunCfg and rebuilds the visuals only when that changes; Fire skips an uninitialized
 * skeleton but can still emit sparks.
 */
#include "game/gameplay/GunController.h"

#include "game/content/ConfigManager.h"
#include "game/gameplay/PlayerRecord.h"

#include "engine/object/CloneMap.h"
#include "engine/object/FieldList.h"

namespace game {

void GunController::Awake() {
    Instance = this;
}

void GunController::Init() {
    ConfigManager* catalogue = Singleton<ConfigManager>::Instance();
    const GunConfig* equipped = catalogue ? catalogue->GetGun(PlayerRecord().CurrentGun) : nullptr;
    // OnActiveTarget can call this on both show and hide, so an unchanged gun must not be rebuilt
    // or its animation restarted.
    if (equipped == gunCfg) {
        return;
    }
    gunCfg = equipped;
    // Null is already stored, so the old skeleton stays until a later call finds a gun.
    if (!equipped) {
        return;
    }
    if (engine::SkeletonAnimation* view = anim.Get()) {
        view->ClearState();
        view->SetSkeletonData(equipped->SkeletonData);
        view->Initialize(true);
        view->GetAnimationState().SetAnimation(0, "idle", true);
    }
    if (engine::SkeletonAnimation* cross = Crosshair.Get()) {
        cross->SetSkeletonData(equipped->Crosshair);
        cross->Initialize(true);
    }
}

void GunController::Fire() {
    if (engine::SkeletonAnimation* view = anim.Get(); view && view->IsInitialized()) {
        engine::AnimationState& state = view->GetAnimationState();
        state.SetAnimation(0, "action", false);
        state.AddAnimation(0, "idle", true, 0.1f);
    }
    if (engine::ParticleSystem* sparks = muzzleFlash.Get(); sparks && sparks->IsActiveAndEnabled()) {
        sparks->Emit(muzzleSparks);
    }
    reloadDelay = 1.5f;
}

void GunController::OnCloned(const engine::CloneMap& map) {
    engine::RemapReferences(*this, map);
}

} // namespace game
