/*
 * Builds the gallery screen and supplies the helpers that its sections share. The helpers create
 * an object, add its graphic and return a reference for further styling. BuildGallery makes the
 * canvas first, because the title and each section are parented to its transform. Sections are
 * placed in pixels from the canvas's top left corner.
 */
#include "engine/ui/gallery/Gallery.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/gallery/GalleryParts.h"

namespace engine {
namespace gallery {

// Converts a top-left, y-down box to a centre offset from the parent's top left anchor, where y
// points up. TopLeft(20, 14, 500, 56) gives a position of (270, -42).
UiPlacement TopLeft(float x, float y, float w, float h) {
    return {{0, 1}, {0, 1}, {0.5f, 0.5f}, {x + w / 2, -(y + h / 2)}, {w, h}};
}

Image& AddPanel(GameObject& go, Color color, float radius) {
    Image& image = go.AddComponent<Image>();
    image.SetColor(color);
    // A radius of zero or less selects the plain rectangle.
    image.shape = radius > 0 ? Image::Shape::RoundedRectangle : Image::Shape::Rectangle;
    image.cornerRadius = radius;
    return image;
}

Text& AddLabel(World& world, Transform* parent, const std::string& text, int size, bool bold,
               const UiPlacement& placement) {
    GameObject& go = CreateUiObject(world, "Label", parent, placement);
    Text& label = go.AddComponent<Text>();
    label.SetText(text);
    label.fontSize = size;
    label.font = bold ? Text::BoldFont : Text::RegularFont;
    label.SetColor(Ink);
    return label;
}

GameObject& AddButton(World& world, Transform* parent, const std::string& name, const std::string& label,
                      const UiPlacement& placement, Color color, float radius) {
    GameObject& go = CreateUiObject(world, name, parent, placement);
    Image& image = AddPanel(go, color, radius);
    image.gradient.direction = Gradient::Direction::Vertical;
    // Gradient, outline and label outline are all derived from `color`, so a caller picks one
    // colour for the whole button.
    image.gradient.to = Lerp(color, Color::White(), 0.35f);
    image.outlineWidth = 2;
    image.outlineColor = Lerp(color, Color::Black(), 0.45f);
    go.AddComponent<Button>();
    Text& text = AddLabel(world, &go.GetTransform(), label, 22, true);
    text.outlineWidth = 1;
    text.outlineColor = Lerp(color, Color::Black(), 0.55f);
    return go;
}

} // namespace gallery

void BuildGallery(World& world) {
    using namespace gallery;
    world.Service<EventSystem>();
    BuildWorldShapes(world);

    // This object is not made by CreateUiObject, so its RectTransform is passed in explicitly; the
    // sections' anchors are resolved against it.
    GameObject& canvasObject = world.CreateObject("Gallery", std::make_unique<RectTransform>(), nullptr);
    canvasObject.AddComponent<Canvas>();
    Transform* canvas = &canvasObject.GetTransform();

    Text& title = AddLabel(world, canvas, "Lanefire widgets", 34, true, TopLeft(20, 14, 500, 56));
    title.outlineWidth = 2;
    title.outlineColor = Color::Hex(0x3a1f66);
    title.alignment = HorizontalAlign::Left;

    BuildControls(world, canvas);
    BuildFills(world, canvas);
    BuildCharacters(world, canvas);
    BuildList(world, canvas);
}

} // namespace engine
