/*
 * Plays a grade word's pop, hold and fade as tweens, then hands the object back to the pool; Setup
 * can restart a word that is still showing.
 */
#include "game/gameplay/ObjectPerfect.h"

#include "engine/base/Assert.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/core/SimplePool.h"

#include "engine/object/CloneMap.h"
#include "engine/object/FieldList.h"

namespace game {

void ObjectPerfect::Setup(int state) {
    ENGINE_ASSERT(state >= 0 && state < 3, "grade popup state is 0 (miss), 1 (good) or 2 (perfect)");
    WorldLabel* label = image.Get();
    if (!label) {
        return;
    }
    const GradeLook& look = lsSprite[static_cast<std::size_t>(state)];
    label->text = look.text;
    GetGameObject().SetActive(true);

    // Ended rather than held: a held fade would otherwise wake up later over the new grade.
    engine::TweenManager& tweens = GetWorld().Service<engine::TweenManager>();
    // The scale tween runs on the transform and the fades on the label, so both targets are
    // cleared.
    tweens.Kill(GetTransform());
    tweens.Kill(*label);

    GetTransform().SetLocalScale({PopScale, PopScale, PopScale});
    engine::Tween::Scale(GetTransform(), 1.0f, PopSeconds).SetEase(engine::Ease::Flash);
    label->SetColor(look.color.WithAlpha(0));
    engine::Tween::Fade(*label, 1.0f, PopSeconds);
    engine::GameObject* self = &GetGameObject();
    engine::Handle<engine::GameObject> handle(self);
    // The delay runs from the start of the grade, not from the end of the fade in: opaque at 0.08
    // s, fading from 0.3 s, gone at 0.5 s.
    engine::Tween::Fade(*label, 0.0f, FadeSeconds).SetDelay(HoldSeconds).OnComplete([handle] {
        SimplePool::Despawn(handle.Get());
    });
}

void ObjectPerfect::OnCloned(const engine::CloneMap& map) {
    engine::RemapReferences(*this, map);
}

} // namespace game
