#pragma once

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

/// A label that writes to either of two text back-ends (both optional): the plain UI text and the
/// outlined title text. Remembers the last text and colour set.
class UILabel : public engine::Cloneable<UILabel> {
public:
    engine::Handle<engine::Text> plainText;
    engine::Handle<engine::Text> meshText;

    const std::string& GetText() const { return myValue; }
    /// Stores `value` and writes it to each back-end present.
    void SetText(std::string value);
    engine::Color GetColor() const { return myColor; }
    void SetColor(engine::Color value);
    /// Enables / disables each back-end present.
    void Show();
    void Hide();

    /// The fields a prefab sets, by name; reading a prefab and OnCloned both walk this list.
    template <class Field> void Fields(Field&& field) {
        field("plainText", plainText);
        field("meshText", meshText);
    }
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;

private:
    std::string myValue;
    engine::Color myColor = engine::Color::White();
};

} // namespace game
