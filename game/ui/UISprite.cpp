/*
 * Wraps an image so that its sprite can be chosen by name from a shared atlas, and its colour,
 * size and visibility changed. Each call does nothing while no image is bound.
 */
#include "game/ui/UISprite.h"

#include "engine/object/CloneMap.h"
#include "engine/object/FieldList.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

void UISprite::Start() {
    // An image bound by the prefab is kept; otherwise the one on the same object is used from
    // Start on.
    if (!image) {
        image = GetGameObject().GetComponent<engine::Image>();
    }
}

void UISprite::OnCloned(const engine::CloneMap& map) {
    engine::RemapReferences(*this, map);
}

void UISprite::SetSprite(const std::string& spriteName) {
    engine::Image* img = image.Get();
    if (!Atlas || !img) {
        return;
    }
    // An unknown name leaves the previous sprite showing.
    if (auto it = Atlas->sprites.find(spriteName); it != Atlas->sprites.end()) {
        img->sprite = it->second;
    }
}

void UISprite::SetAlpha(float alpha) {
    if (engine::Image* img = image.Get()) {
        img->SetColor(img->GetColor().WithAlpha(alpha));
    }
}

void UISprite::SetColor(engine::Color c) {
    if (engine::Image* img = image.Get()) {
        img->SetColor(c);
    }
}

void UISprite::MakePixelPerfect() {
    engine::Image* img = image.Get();
    // The validity test must come before the bitmap is read for its size.
    if (!img || !img->sprite.IsValid()) {
        return;
    }
    if (engine::RectTransform* rect = img->GetRectTransform()) {
        rect->SetSize(
            {static_cast<float>(img->sprite.bitmap->width), static_cast<float>(img->sprite.bitmap->height)});
    }
}

void UISprite::Hide() {
    if (engine::Image* img = image.Get()) {
        img->SetEnabled(false);
    }
}

void UISprite::Show() {
    if (engine::Image* img = image.Get()) {
        img->SetEnabled(true);
    }
}

} // namespace game
