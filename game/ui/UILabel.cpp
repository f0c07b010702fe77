/*
 * Sends text, colour and visibility to up to two text objects, keeping its own copy of the text
 * and colour for the getters. Awake finds a default target when none is named, and Start then
 * takes over the colour that target already has.
 */
#include "game/ui/UILabel.h"

#include "engine/object/CloneMap.h"
#include "engine/object/FieldList.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

void UILabel::Awake() {
    // A label with no back-end named drives the text on its own object.
    if (!plainText && !meshText) {
        plainText = GetGameObject().GetComponent<engine::Text>();
    }
}

void UILabel::Start() {
    if (engine::Text* t = plainText.Get()) {
        myColor = t->GetColor();
    }
    // Read second, so with both back-ends present the colour of meshText is the one remembered.
    if (engine::Text* t = meshText.Get()) {
        myColor = t->GetColor();
    }
}

void UILabel::OnCloned(const engine::CloneMap& map) {
    engine::RemapReferences(*this, map);
}

// The value is kept even when no back-end is present.
void UILabel::SetText(std::string value) {
    myValue = std::move(value);
    for (engine::Text* t : {plainText.Get(), meshText.Get()}) {
        if (t) {
            t->SetText(myValue);
        }
    }
}

void UILabel::SetColor(engine::Color value) {
    myColor = value;
    for (engine::Text* t : {plainText.Get(), meshText.Get()}) {
        if (t) {
            t->SetColor(value);
        }
    }
}

void UILabel::Show() {
    for (engine::Text* t : {plainText.Get(), meshText.Get()}) {
        if (t) {
            t->SetEnabled(true);
        }
    }
}

void UILabel::Hide() {
    for (engine::Text* t : {plainText.Get(), meshText.Get()}) {
        if (t) {
            t->SetEnabled(false);
        }
    }
}

} // namespace game
