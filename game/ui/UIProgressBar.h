#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/time/Routine.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

/// A bar that animates to a value 0..1, by its fill amount or, when `Sliced`, by the width of FG
/// against BG. A decrease without `reverse` runs forward to full, wraps to empty and runs on to the
/// new value (0.3 s in all). An optional thumb rides the fill edge.
class UIProgressBar : public engine::Cloneable<UIProgressBar> {
public:
    engine::Handle<engine::Text> ProgressLb;
    engine::Handle<engine::Image> FG;
    engine::Handle<engine::Image> BG;
    engine::Handle<engine::Image> Thumb;
    float value = 0;
    bool Sliced = false;

    void SetValue(float newValue, bool reverse);

    /// The fields a prefab sets, by name; reading a prefab and OnCloned both walk this list.
    template <class Field> void Fields(Field&& field) {
        field("ProgressLb", ProgressLb);
        field("FG", FG);
        field("BG", BG);
        field("Thumb", Thumb);
        field("value", value);
        field("Sliced", Sliced);
    }
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void LateUpdate() override;

private:
    engine::Routine WrapFill(float from, float to);
    engine::Routine WrapWidth(float from, float to, float full);
};

} // namespace game
