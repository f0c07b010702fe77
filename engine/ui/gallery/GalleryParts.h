#pragma once

#include "engine/base/Math.h"
#include "engine/ui/UiFactory.h"

#include <string>

namespace engine {

class GameObject;
class Image;
class Text;
class Transform;
class World;

// Pieces the gallery is made of, shared by its files.
namespace gallery {

inline constexpr Color Ink = Color::Hex(0xf7f5ff);
inline constexpr Color Coral = Color::Hex(0xff6b6b);
inline constexpr Color Amber = Color::Hex(0xffb347);
inline constexpr Color Teal = Color::Hex(0x2ec4b6);
inline constexpr Color Violet = Color::Hex(0x9b5de5);
inline constexpr Color Panel = Color::Hex(0x2a2550);

/// A rect given from the parent's top-left corner, y down, as on a sketch of the screen.
UiPlacement TopLeft(float x, float y, float w, float h);
Image& AddPanel(GameObject& go, Color color, float radius);
Text& AddLabel(World& world, Transform* parent, const std::string& text, int size, bool bold = false,
               const UiPlacement& placement = UiPlacement::Fill());
/// A rounded button with a gradient and a label, named `name`.
GameObject& AddButton(World& world, Transform* parent, const std::string& name, const std::string& label,
                      const UiPlacement& placement, Color color, float radius = 20);

void BuildControls(World& world, Transform* canvas);
void BuildFills(World& world, Transform* canvas);
void BuildList(World& world, Transform* canvas);
void BuildWorldShapes(World& world);
void BuildCharacters(World& world, Transform* canvas);

} // namespace gallery
} // namespace engine
