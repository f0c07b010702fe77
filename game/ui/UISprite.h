#pragma once

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/render/Bitmap.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Image;
}

namespace game {

/// Named sprites shown by UISprite.SetSprite.
struct SpriteAtlas {
    std::map<std::string, engine::Sprite, std::less<>> sprites;
};

/// An image whose sprite is picked by name from an atlas. Without an atlas, picking does nothing.
class UISprite : public engine::Cloneable<UISprite> {
public:
    std::shared_ptr<const SpriteAtlas> Atlas;
    engine::Handle<engine::Image> image;

    /// Shows the atlas's sprite `spriteName`; nothing without an atlas or image, or an unknown name.
    void SetSprite(const std::string& spriteName);
    /// Opacity of the image (colour kept).
    void SetAlpha(float alpha);
    void SetColor(engine::Color c);
    /// Sizes the image to its sprite's bitmap size in pixels.
    void MakePixelPerfect();
    void Hide();
    void Show();

    /// The fields a prefab sets, by name; reading a prefab and OnCloned both walk this list.
    template <class Field> void Fields(Field&& field) { field("image", image); }
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Start() override;
};

} // namespace game
