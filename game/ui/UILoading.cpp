/*
 * Animates a loading text and bar from the moment the component is enabled. Enabling restarts
 * both, and disabling cancels the text timer.
 */
#include "game/ui/UILoading.h"

#include "game/ui/UISprite.h"
#include "game/ui/Utils.h"

#include "engine/object/CloneMap.h"
#include "engine/object/FieldList.h"
#include "engine/object/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void UILoading::OnCloned(const engine::CloneMap& map) {
    engine::RemapReferences(*this, map);
}

void UILoading::OnEnable() {
    x = 0;
    InvokeRepeating("ChangeText", 0.5f, 0.5f, [this] { ChangeText(); });
    if (engine::Image* bar = img.Get()) {
        bar->SetFillAmount(0);
        Utils::ChangeImageFill(*bar, 0, 1, 2, 0);
    }
}

void UILoading::OnDisable() {
    CancelInvoke();
}

void UILoading::ChangeText() {
    // x counts 0, 1, 2 for two, three and one dots; the third step resets it, so the cycle lasts
    // 1.5 s.
    const int step = x++;
    const char* text = "Loading..";
    if (step == 1) {
        text = "Loading...";
    } else if (step == 2) {
        text = "Loading.";
        x = 0;
    }
    if (engine::Text* t = txt.Get()) {
        t->SetText(text);
    }
}

} // namespace game
