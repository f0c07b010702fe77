/*
 * Builds the interactive rows of the gallery and the panel of fill styles. Each control is a small
 * tree of objects: a root carrying the behaviour, and child images that are then assigned to its
 * fields as fill, handle, checkmark or target graphic. Starting values are set without notifying,
 * so the visuals and labels are written to agree with them by hand. Listeners hold handles instead
 * of references, and do nothing once their target is gone.
 */
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/gallery/GalleryParts.h"

#include <cmath>
#include <string>

namespace engine::gallery {
namespace {

void AddSlider(World& world, Transform* canvas) {
    GameObject& go = CreateUiObject(world, "VolumeSlider", canvas, TopLeft(30, 168, 300, 36));
    Image& hit = go.AddComponent<Image>(); // the whole strip takes the pointer
    hit.SetColor(Color::Clear());
    Slider& slider = go.AddComponent<Slider>();

    // Stretched across the strip but 24 pixels narrower, which leaves 12 at each end: 276 of the
    // 300 pixels, 10 high.
    GameObject& track = CreateUiObject(world, "Track", &go.GetTransform(),
                                       {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-24, 10}});
    AddPanel(track, Color::Hex(0x141129), 5);
    // Fill and handle are both children of the track, so their anchors are relative to the track
    // and not to the wider strip.
    GameObject& fill = CreateUiObject(world, "Fill", &track.GetTransform(), UiPlacement::Fill());
    Image& fillImage = AddPanel(fill, Teal, 5);
    fillImage.gradient.direction = Gradient::Direction::Horizontal;
    fillImage.gradient.to = Color::Hex(0x8ef0e6);
    // Keeps the fill from taking the pointer.
    fillImage.raycastTarget = false;
    GameObject& handle =
        CreateUiObject(world, "Handle", &track.GetTransform(), UiPlacement::At({0, 0.5f}, {0, 0}, {30, 30}));
    Image& knob = handle.AddComponent<Image>();
    knob.shape = Image::Shape::Circle;
    knob.SetColor(Ink);
    knob.outlineWidth = 2;
    knob.outlineColor = Color::Hex(0x1f7a72);

    slider.fillRect = &RectOf(fill);
    slider.handleRect = &RectOf(handle);
    slider.targetGraphic = &knob;
    Text& value = AddLabel(world, canvas, "Volume 60%", 20, false, TopLeft(345, 168, 175, 36));
    value.alignment = HorizontalAlign::Left;
    // The listener is stored in the slider, while the label is a separate object under the canvas
    // that may be destroyed first.
    Handle<Text> label(value);
    slider.onValueChanged.AddListener([label](float v) {
        if (Text* t = label.Get()) {
            // Rounds rather than truncates, so 0.126 reads 13% and not 12%.
            t->SetText("Volume " + std::to_string(static_cast<int>(std::lround(v * 100))) + "%");
        }
    });
    // No listener runs for this, so the label created above already has to say 60%.
    slider.SetValueWithoutNotify(0.6f);
}

void AddToggle(World& world, Transform* canvas, const std::string& name, const std::string& label, float x,
               bool on) {
    GameObject& go = CreateUiObject(world, name, canvas, TopLeft(x, 216, 230, 40));
    Image& hit = go.AddComponent<Image>();
    hit.SetColor(Color::Clear());
    Toggle& toggle = go.AddComponent<Toggle>();
    // The box is 34 wide with its centre 20 from the left, so it covers 3 to 37 of the row.
    GameObject& box =
        CreateUiObject(world, "Box", &go.GetTransform(), UiPlacement::At({0, 0.5f}, {20, 0}, {34, 34}));
    Image& boxImage = AddPanel(box, Color::Hex(0x141129), 8);
    boxImage.outlineWidth = 2;
    boxImage.outlineColor = Violet;
    // An inset of 7 on each side leaves a 20-pixel square inside the 34-pixel box.
    GameObject& check = CreateUiObject(world, "Check", &box.GetTransform(), UiPlacement::Fill(7));
    Image& checkImage = AddPanel(check, Amber, 4);
    checkImage.raycastTarget = false;
    toggle.checkmark = &checkImage;
    toggle.targetGraphic = &boxImage;
    // Set after the checkmark is assigned, so the toggle already knows which image shows its
    // state.
    toggle.SetIsOnWithoutNotify(on);
    // Shrunk by 48 and shifted right by 24, the label covers 48 to 230 of the row and stays clear
    // of the box.
    Text& text = AddLabel(world, &go.GetTransform(), label, 20, false,
                          {{0, 0}, {1, 1}, {0.5f, 0.5f}, {24, 0}, {-48, 0}});
    text.alignment = HorizontalAlign::Left;
}

} // namespace

void BuildControls(World& world, Transform* canvas) {
    // Three 155-pixel buttons share the row, starting at 20, 192 and 365; the last ends at 520, in
    // line with the right edge of the panels below.
    GameObject& play = AddButton(world, canvas, "OnClickPlay", "Play", TopLeft(20, 90, 155, 56), Coral);
    GameObject& scale = AddButton(world, canvas, "OnClickScale", "Squish", TopLeft(192, 90, 155, 56), Violet);
    scale.GetComponent<Button>()->transition = Selectable::Transition::Scale;
    GameObject& off = AddButton(world, canvas, "OnClickLocked", "Locked", TopLeft(365, 90, 155, 56), Teal);
    off.GetComponent<Button>()->interactable = false;

    Handle<GameObject> playHandle(play);
    play.GetComponent<Button>()->onClick.AddListener([playHandle] {
        if (GameObject* p = playHandle.Get()) {
            if (Text* t = p->GetComponentInChildren<Text>()) {
                // The label itself is the state: each click compares the current text and swaps
                // it, so a changed caption must be changed in the comparison too.
                t->SetText(t->GetText() == "Play" ? "Again!" : "Play");
            }
        }
    });

    AddSlider(world, canvas);
    AddToggle(world, canvas, "ToggleVibration", "Vibration", 20, true);
    AddToggle(world, canvas, "ToggleHints", "Hints", 270, false);
}

void BuildFills(World& world, Transform* canvas) {
    GameObject& panel = CreateUiObject(world, "Fills", canvas, TopLeft(20, 270, 500, 150));
    // The backdrop lets the pointer through.
    AddPanel(panel, Panel.WithAlpha(0.85f), 18).raycastTarget = false;
    Transform* p = &panel.GetTransform();

    GameObject& barBack = CreateUiObject(world, "BarBack", p, TopLeft(70, 28, 160, 26));
    AddPanel(barBack, Color::Hex(0x141129), 13);
    // An inset of 3 turns the 160×26 back into a 154×20 bar, so a radius of 10 rounds its ends
    // fully.
    GameObject& bar = CreateUiObject(world, "Bar", &barBack.GetTransform(), UiPlacement::Fill(3));
    Image& barImage = AddPanel(bar, Coral, 10);
    barImage.gradient.direction = Gradient::Direction::Horizontal;
    barImage.gradient.to = Amber;
    barImage.filled = true;
    barImage.fillMethod = Image::FillMethod::Horizontal;
    // The fill amounts here are fixed, and the captions repeat them as plain text; change both
    // together.
    barImage.SetFillAmount(0.7f);
    AddLabel(world, p, "Horizontal 70%", 16, false, TopLeft(70, 58, 160, 22));

    GameObject& vertBack = CreateUiObject(world, "VerticalBack", p, TopLeft(18, 15, 36, 120));
    AddPanel(vertBack, Color::Hex(0x141129), 12);
    GameObject& vert = CreateUiObject(world, "Vertical", &vertBack.GetTransform(), UiPlacement::Fill(3));
    Image& vertImage = AddPanel(vert, Teal, 10);
    vertImage.gradient.direction = Gradient::Direction::Vertical;
    vertImage.gradient.to = Violet;
    vertImage.filled = true;
    vertImage.fillMethod = Image::FillMethod::Vertical;
    vertImage.SetFillAmount(0.55f);
    AddLabel(world, p, "Vertical 55%", 16, false, TopLeft(70, 96, 160, 22));

    GameObject& ringBack = CreateUiObject(world, "RingBack", p, TopLeft(250, 15, 120, 120));
    Image& ringBackImage = ringBack.AddComponent<Image>();
    ringBackImage.shape = Image::Shape::Circle;
    ringBackImage.SetColor(Color::Hex(0x141129));
    // The ring is a filled disc 112 across. The hole is a later sibling, 76 across and in the
    // panel colour, so it is painted over the middle and leaves a band 18 wide.
    GameObject& ring = CreateUiObject(world, "Ring", &ringBack.GetTransform(), UiPlacement::Fill(4));
    Image& ringImage = ring.AddComponent<Image>();
    ringImage.shape = Image::Shape::Circle;
    ringImage.SetColor(Amber);
    ringImage.gradient.direction = Gradient::Direction::Vertical;
    ringImage.gradient.to = Coral;
    ringImage.filled = true;
    ringImage.fillMethod = Image::FillMethod::Radial360;
    ringImage.fillOrigin = 2;
    ringImage.SetFillAmount(0.65f);
    GameObject& hole = CreateUiObject(world, "Hole", &ringBack.GetTransform(), UiPlacement::Fill(22));
    Image& holeImage = hole.AddComponent<Image>();
    holeImage.shape = Image::Shape::Circle;
    holeImage.SetColor(Panel);
    AddLabel(world, &hole.GetTransform(), "65%", 22, true);

    // A faded group: everything inside is drawn at half opacity and cannot be pressed.
    GameObject& group = CreateUiObject(world, "FadedGroup", p, TopLeft(385, 15, 100, 120));
    CanvasGroup& cg = group.AddComponent<CanvasGroup>();
    // Also dims the group's own panel, since an object's group applies to its own graphics as well
    // as to its children.
    cg.SetAlpha(0.45f);
    cg.interactable = false;
    AddPanel(group, Violet, 16);
    // Parented to the group, which is how the button and its label inherit the opacity and the
    // disabled state.
    AddButton(world, &group.GetTransform(), "OnClickFaded", "45%", UiPlacement::Fill(14), Amber, 16);
}

} // namespace engine::gallery
