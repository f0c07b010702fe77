/*
 * Fills an icon and a quantity label from a name and a number, skipping whichever is absent.
 */
#include "game/ui/UIItem.h"

#include "game/ui/UILabel.h"
#include "game/ui/UISprite.h"
#include "game/ui/Utils.h"

#include "engine/object/CloneMap.h"
#include "engine/object/FieldList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

void UIItem::Init(std::string codeName, long quantity) {
    CodeName = std::move(codeName);
    if (UILabel* label = QuantityLb.Get()) {
        label->SetText(Utils::ToFormatString(quantity));
    }
    if (UISprite* icon = ItemIcon.Get()) {
        // Uses the member because the parameter has been moved from; the sprite must be set before
        // the icon is sized to it.
        icon->SetSprite(CodeName);
        if (PixelPerfect) {
            icon->MakePixelPerfect();
        }
    }
}

void UIItem::OnCloned(const engine::CloneMap& map) {
    engine::RemapReferences(*this, map);
}

} // namespace game
