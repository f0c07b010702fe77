#pragma once

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Text;
}

namespace game {

/// The hearts of the match screen: a row of heart icons (children "Heart0", "Heart1", …, each
/// drawn by the images of its subtree) and a count. A heart that is lost pops and fades to a
/// dim outline, so a miss is seen at a glance; a refill brings them all back at once.
class HeartRow : public engine::Cloneable<HeartRow> {
public:
    /// Colour of a heart still held (default a warm red).
    engine::Color fullColor = engine::Color::Hex(0xff4d6d);
    /// Colour of a lost heart (default a dim violet).
    engine::Color emptyColor = engine::Color::Hex(0x4a3a6a);
    /// The count beside the icons ("x3"); optional.
    engine::Handle<engine::Text> txtCount;

    /// Shows `count` hearts; hearts lost since the last call animate.
    void SetHearts(int count);
    /// Hearts shown now.
    int Hearts() const { return shown; }

private:
    void Paint(engine::Transform& heart, engine::Color color) const;

    int shown = -1;
};

} // namespace game
