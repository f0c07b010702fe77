/*
 * Dresses a skeleton view for a character. Init stores the stage and config, then loads either the
 * config's own skeleton or, for BF, that of the skin in the save record, and loops "idle". GetSkin
 * turns the stage into a skin name.
 */
#include "game/gameplay/Character.h"

#include "game/content/ConfigManager.h"
#include "game/gameplay/PlayerRecord.h"

#include <cmath>

#include "engine/object/CloneMap.h"
#include "engine/object/FieldList.h"

namespace game {

std::string Character::GetSkin() const {
    int s = stage;
    // A negative stage defers to the saved selection; stage 2 gives "outfit2".
    if (s < 0) {
        s = PlayerRecord().GetCharSelectIndex(MyCfg ? MyCfg->ID : Vexa_Character::BF);
    }
    return s == 0 ? "basic" : "outfit" + std::to_string(s);
}

void Character::Init(const CharacterConfig* cfg, float direction, int stage_) {
    // Stored before anything else because GetSkin reads both, and kept even when the checks below
    // return early.
    stage = stage_;
    MyCfg = cfg;
    engine::SkeletonGraphic* view = skeleton.Get();
    if (!cfg || !view) {
        return;
    }
    engine::GameObject& viewObject = view->GetGameObject();
    viewObject.SetActive(false);
    viewObject.SetActive(true);
    engine::Transform& t = view->GetTransform();

    if (cfg->ID != Vexa_Character::BF) {
        view->ClearState();
        view->initialSkinName = cfg->CanDate ? GetSkin() : "default";
        view->SetSkeletonData(cfg->SkeletonData);
        view->Initialize(true);
        view->GetAnimationState().SetAnimation(0, "idle", true);
        const engine::Vector3 scale = t.LocalScale();
        // The absolute value keeps repeated calls from flipping the view back: x of -0.5 with
        // direction -1 stays -0.5.
        t.SetLocalScale({std::abs(scale.x) * direction, scale.y, scale.z});
        return;
    }
    ConfigManager* catalogue = Singleton<ConfigManager>::Instance();
    const SkinConfig* skin = catalogue ? catalogue->GetSkin(PlayerRecord().CurrentBF) : nullptr;
    // Without a skin the view keeps its previous skeleton, though MyCfg has already changed.
    if (!skin) {
        return;
    }
    view->ClearState();
    view->SetSkeletonData(skin->SkeletonData);
    view->initialSkinName = "default";
    view->Initialize(true);
    view->GetAnimationState().SetAnimation(0, "idle", true);
    t.SetLocalScale({BoyfriendScale, BoyfriendScale, 1});
}

void Character::OnCloned(const engine::CloneMap& map) {
    engine::RemapReferences(*this, map);
}

} // namespace game
