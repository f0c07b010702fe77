#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

#include <string>

namespace engine {
class Button;
}

namespace game {

class UILabel;
class UISprite;

/// An icon with a quantity: a reward or a price.
class UIItem : public engine::Cloneable<UIItem> {
public:
    engine::Handle<UISprite> ItemIcon;
    engine::Handle<UILabel> QuantityLb;
    engine::Handle<engine::Button> Interaction;
    std::string CodeName;
    int ItemIndex = 0;
    /// Sizes the icon to its sprite after picking it.
    bool PixelPerfect = false;

    /// Shows `quantity` (with group separators) and the icon named `codeName`.
    void Init(std::string codeName, long quantity);

    /// The fields a prefab sets, by name; reading a prefab and OnCloned both walk this list.
    template <class Field> void Fields(Field&& field) {
        field("ItemIcon", ItemIcon);
        field("QuantityLb", QuantityLb);
        field("Interaction", Interaction);
        field("CodeName", CodeName);
        field("ItemIndex", ItemIndex);
        field("PixelPerfect", PixelPerfect);
    }
    void OnCloned(const engine::CloneMap& map) override;
};

} // namespace game
