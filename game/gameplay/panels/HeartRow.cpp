/*
 * Turns a heart count into the look of the icons and the count text. Each call compares the new
 * count with the one kept from the last call to decide which hearts pop and whether the text does.
 * The kept count starts at -1, so the first call sets everything without a pop.
 */
#include "game/gameplay/panels/HeartRow.h"

#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace game {

void HeartRow::Paint(engine::Transform& heart, engine::Color color) const {
    std::vector<engine::Image*> images;
    heart.GetGameObject().GetComponentsInChildren(images, true);
    for (engine::Image* image : images) {
        image->SetColor(color);
    }
}

void HeartRow::SetHearts(int count) {
    auto& tweens = GetWorld().Service<engine::TweenManager>();
    const int icons = GetTransform().ChildCount();
    for (int i = 0; i < icons; ++i) {
        // Icons are found by name, so a child with another name is skipped.
        engine::Transform* heart = GetTransform().Find("Heart" + std::to_string(i));
        if (!heart) {
            continue;
        }
        const bool held = i < count;
        // Going from 3 to 2 hearts, only i = 2 passes: it is no longer held and 3 > 2.
        const bool lostNow = !held && shown > i;
        // An earlier animation is ended and its scale undone first, or a quick refill could leave
        // the heart at a half-finished size.
        tweens.Kill(*heart);
        heart->SetLocalScale({1, 1, 1});
        if (lostNow) {
            // Pop, then shrink a little into the dim outline.
            Paint(*heart, engine::Color::White());
            engine::Tween::PunchScale(*heart, {0.6f, 0.6f, 0}, 0.25f, 6, 0.5f)
                .OnComplete([this, handle = engine::Handle<engine::Transform>(heart)] {
                    // The icon may be gone when the pop ends, so it is looked up again through its
                    // handle.
                    if (engine::Transform* h = handle.Get()) {
                        Paint(*h, emptyColor);
                        engine::Tween::Scale(*h, 0.8f, 0.2f);
                    }
                });
        } else {
            Paint(*heart, held ? fullColor : emptyColor);
            heart->SetLocalScale(held ? engine::Vector3{1, 1, 1} : engine::Vector3{0.8f, 0.8f, 1});
        }
    }
    if (engine::Text* text = txtCount.Get()) {
        text->SetText("x" + std::to_string(count < 0 ? 0 : count));
        if (shown >= 0 && count != shown) {
            tweens.Kill(text->GetTransform());
            text->GetTransform().SetLocalScale({1, 1, 1});
            engine::Tween::PunchScale(text->GetTransform(), {0.35f, 0.35f, 0}, 0.3f, 6, 0.5f);
        }
    }
    // Stored last, because the comparisons above need the previous count.
    shown = count;
}

} // namespace game
