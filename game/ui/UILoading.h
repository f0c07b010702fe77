#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Image;
class Text;
class Transform;
} // namespace engine

namespace game {

class UISprite;

/// The loading overlay: while active, its text cycles "Loading..", "Loading...", "Loading." every
/// 0.5 s and its bar fills from empty to full in 2 s.
class UILoading : public engine::Cloneable<UILoading> {
public:
    engine::Handle<engine::Transform> Root;
    engine::Handle<UISprite> LoadingBG;
    engine::Handle<engine::Text> txt;
    engine::Handle<engine::Image> img;

    /// The fields a prefab sets, by name; reading a prefab and OnCloned both walk this list.
    template <class Field> void Fields(Field&& field) {
        field("Root", Root);
        field("LoadingBG", LoadingBG);
        field("txt", txt);
        field("img", img);
    }
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ChangeText();

    int x = 0;
};

} // namespace game
