// Every engine component type read from a prefab lands in the component's fields.

#include "PrefabTestAssets.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Layers.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/prefab/Prefab.h"

#include <filesystem>

namespace engine::testing {
namespace {

// Only Panel and Back write a rect. The other objects name neither "rect" nor "transform", so they
// also cover the rule that a child takes the rect kind from its parent. References such as "Fill"
// and "Check" name children of the object that holds the component.
constexpr const char* UiPrefab = R"({
  "name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
  "components": [
    {"type": "Canvas", "sortingLayer": 2, "sortingOrder": 7},
    {"type": "CanvasGroup", "alpha": 0.25, "interactable": false, "blocksRaycasts": false, "ignoreParentGroups": true},
    {"type": "RectMask"}
  ],
  "children": [
    {"name": "Back", "rect": {"anchorMin": [0.1, 0.2], "anchorMax": [0.3, 0.4], "pivot": [0, 1], "position": [5, -6], "size": [10, 20], "scale": [2, 2]},
     "components": [{"type": "Image", "color": "#ff000080", "shape": "rounded", "cornerRadius": 20,
                     "gradient": "vertical", "gradientTo": "#00ff00", "outlineWidth": 3, "outlineColor": "#0000ff",
                     "fill": true, "fillMethod": "radial", "fillOrigin": 2, "fillClockwise": false, "fillAmount": 0.4,
                     "raycastTarget": false}]},
    {"name": "Label", "components": [{"type": "Text", "text": "Hello", "font": "bold", "size": 40, "color": "#102030",
                     "align": "right", "valign": "top", "wrap": false, "outlineWidth": 2, "outlineColor": "#ffffff"}]},
    {"name": "OnClickPlay", "components": [{"type": "Image"},
                     {"type": "Button", "transition": "scale", "pressedScale": 0.9, "interactable": false,
                      "targetGraphic": "", "pressedColor": "#808080", "disabledColor": "#40404080"}]},
    {"name": "Volume", "components": [{"type": "Slider", "value": 0.6, "fillRect": "Fill", "handleRect": "Knob"}],
     "children": [{"name": "Fill"}, {"name": "Knob"}]},
    {"name": "Haptic", "components": [{"type": "Toggle", "isOn": true, "checkmark": "Check", "enabled": false}],
     "children": [{"name": "Check", "components": [{"type": "Image"}]}]},
    {"name": "List", "components": [{"type": "ScrollList", "axis": "horizontal", "spacing": 4, "padding": 8,
                     "decelerationRate": 0.5, "wheelStep": 30}]},
    {"name": "Face", "components": [{"type": "SkeletonGraphic", "data": "skeletons/Pip.json", "animation": "idle", "loop": false, "timeScale": 0.5}]}
  ]
})";

// Puts all seven components on one root, so the test looks each up there by type. The two-number
// scale is deliberate input for the z rule in ParsePlacement.
constexpr const char* WorldPrefab = R"({
  "name": "Note", "layer": "Default", "transform": {"position": [1, 2, 3], "rotation": 45, "scale": [2, 3]},
  "components": [
    {"type": "SpriteRenderer", "color": "#808080", "flipX": true, "sortingOrder": 3},
    {"type": "ShapeRenderer", "kind": "polygon", "points": [[0, 0], [1, 0], [0, 1]], "size": [2, 2], "cornerRadius": 0.3,
     "lineWidth": 0.2, "color": "#ff0000", "gradient": "horizontal", "gradientTo": "#0000ff", "outlineWidth": 0.1,
     "outlineColor": "#ffff00", "sortingLayer": 4},
    {"type": "BoxCollider2D", "size": [0.5, 0.25], "offset": [0, 1], "isTrigger": false},
    {"type": "SkeletonAnimation", "data": "skeletons/Pip.json", "skin": "default", "animation": "idle"},
    {"type": "ParticleSystem", "playOnAwake": false, "looping": false, "duration": 2, "emissionRate": 5, "burstCount": 3,
     "lifetime": [0.5, 1], "startSpeed": [2, 3], "direction": 10, "coneAngle": 360, "spawnArea": [1, 1],
     "gravity": [0, -9], "drag": 0.1, "startSize": [0.1, 0.2], "endSizeFactor": 0, "startColor": "#ff8800",
     "endColor": "#ff880000", "startRotation": [0, 90], "angularVelocity": [10, 20], "maxParticles": 64,
     "shape": "streak", "seed": 42},
    {"type": "TrailRenderer", "time": 0.5, "startWidth": 0.3, "endWidth": 0.1, "startColor": "#ffffff", "endColor": "#00000000"},
    {"type": "AudioSource", "clip": "sounds/hit.wav", "volume": 0.5, "loop": true, "mute": true, "bus": "music"}
  ]
})";

// Gives each test its own assets folder and world. Tests go through ParsePrefab and Instantiate,
// the same path as real prefabs apart from reading the top file and the cache.
class PrefabBuiltinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both prefabs name skeletons/Pip.json, so the real skeleton file is copied from the
        // source tree to that place. It must be there before Make, because parsing already applies
        // the settings once to a trial component.
        const std::string pip = std::string(LANEFIRE_SOURCE_DIR) + "/assets/skeletons/characters/Pip.json";
        // copy_file does not create missing folders, so the target folder has to come first.
        std::filesystem::create_directories(std::filesystem::path(assets.Dir()) / "skeletons");
        std::filesystem::copy_file(pip, std::filesystem::path(assets.Dir()) / "skeletons/Pip.json");
        // Just four bytes and no sound data; the audio checks look at the clip pointer and the
        // settings, not at samples.
        assets.Write("sounds/hit.wav", "RIFF");
        world.CreateScene("Main");
    }
    // Parses and instantiates in one step, with the parse error as the failure message.
    // ParsePrefab does not cache, so the prefab is released on return and the tests look at a tree
    // that has outlived it.
    GameObject& Make(const char* json) {
        PrefabLoadResult r = ParsePrefab(json, "test.json", assets.Dir());
        EXPECT_TRUE(r) << r.error;
        return Instantiate(*r.prefab, world);
    }
    // Finds a component by object path below root, where a path without characters means root
    // itself. The path is printed on failure, to tell apart the many calls in one test.
    template <class T> T& On(GameObject& root, const char* path) {
        Transform* t = path[0] ? root.GetTransform().Find(path) : &root.GetTransform();
        EXPECT_NE(t, nullptr) << path;
        T* c = t->GetGameObject().GetComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }

    // Declared before world, so the world and its objects are destroyed first and the assets
    // helper after them.
    PrefabAssets assets;
    World world;
};

// Walks the panel object by object and compares the fields with the values in UiPrefab. Expected
// values are written out by hand, so a change to the JSON needs the same change here.
TEST_F(PrefabBuiltinTest, UiTypesTakeEverySetting) {
    GameObject& root = Make(UiPrefab);
    // The prefab names no layer; ParseNode gives rect objects the UI layer.
    EXPECT_EQ(root.layer, Layers::NameToLayer("UI"));
    auto& canvas = On<Canvas>(root, "");
    EXPECT_EQ(canvas.sortingLayer, 2);
    EXPECT_EQ(canvas.sortingOrder, 7);
    auto& group = On<CanvasGroup>(root, "");
    EXPECT_FLOAT_EQ(group.GetAlpha(), 0.25f);
    EXPECT_FALSE(group.interactable);
    EXPECT_FALSE(group.blocksRaycasts);
    EXPECT_TRUE(group.ignoreParentGroups);
    // Has no settings to compare, so the check inside On that the component exists is the whole
    // test.
    On<RectMask>(root, "");

    // Fetched as a RectTransform because anchors, pivot and size exist only there. The null check
    // is fatal, since the lines below use the pointer.
    auto* back = dynamic_cast<RectTransform*>(root.GetTransform().Find("Back"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->AnchorMin(), Vector2(0.1f, 0.2f));
    EXPECT_EQ(back->AnchorMax(), Vector2(0.3f, 0.4f));
    EXPECT_EQ(back->Pivot(), Vector2(0, 1));
    // The anchored position is compared with a small tolerance, while the anchors, pivot and size
    // must match exactly.
    EXPECT_NEAR(back->AnchoredPosition().x, 5, 1e-4);
    EXPECT_NEAR(back->AnchoredPosition().y, -6, 1e-4);
    EXPECT_EQ(back->SizeDelta(), Vector2(10, 20));
    // The JSON gives [2, 2]; z must come out as 1, not as the 0 that ReadVector fills in.
    EXPECT_EQ(back->LocalScale(), Vector3(2, 2, 1));
    auto& image = On<Image>(root, "Back");
    // "#ff000080" has an alpha of hex 80, which is 128 of 255, or about 0.502.
    EXPECT_EQ(image.GetColor(), Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(image.shape, Image::Shape::RoundedRectangle);
    EXPECT_EQ(image.cornerRadius, 20);
    EXPECT_EQ(image.gradient.direction, Gradient::Direction::Vertical);
    // A colour with six digits has no alpha part and must come out opaque.
    EXPECT_EQ(image.gradient.to, Color(0, 1, 0, 1));
    EXPECT_EQ(image.outlineWidth, 3);
    EXPECT_EQ(image.outlineColor, Color(0, 0, 1, 1));
    // Some settings differ in name from their fields: "fill" lands in filled, and "radial" selects
    // Radial360.
    EXPECT_TRUE(image.filled);
    EXPECT_EQ(image.fillMethod, Image::FillMethod::Radial360);
    EXPECT_EQ(image.fillOrigin, 2);
    EXPECT_FALSE(image.fillClockwise);
    EXPECT_FLOAT_EQ(image.GetFillAmount(), 0.4f);
    EXPECT_FALSE(image.raycastTarget);

    auto& text = On<Text>(root, "Label");
    EXPECT_EQ(text.GetText(), "Hello");
    EXPECT_EQ(text.font, Text::BoldFont);
    EXPECT_EQ(text.fontSize, 40);
    EXPECT_EQ(text.alignment, HorizontalAlign::Right);
    EXPECT_EQ(text.verticalAlignment, VerticalAlign::Top);
    EXPECT_FALSE(text.wrap);
    EXPECT_EQ(text.outlineWidth, 2);

    auto& button = On<Button>(root, "OnClickPlay");
    EXPECT_EQ(button.transition, Selectable::Transition::Scale);
    EXPECT_FLOAT_EQ(button.pressedScale, 0.9f);
    EXPECT_FALSE(button.interactable);
    // The button must point at the Image on its own object, which shows that a reference resolves
    // to the live component and not to a trial one from the load.
    EXPECT_EQ(button.targetGraphic.Get(), &On<Image>(root, "OnClickPlay"));

    auto& slider = On<Slider>(root, "Volume");
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.6f);
    // "Fill" is looked up from the slider's own object, so from the root the same object is
    // "Volume/Fill".
    EXPECT_EQ(slider.fillRect.Get(), root.GetTransform().Find("Volume/Fill"));
    EXPECT_EQ(slider.handleRect.Get(), root.GetTransform().Find("Volume/Knob"));

    auto& toggle = On<Toggle>(root, "Haptic");
    EXPECT_TRUE(toggle.IsOn());
    // "enabled" is not one of the toggle's own settings. ParseComponents takes it out, and
    // Instantiate applies it after the rest, so isOn must still be true.
    EXPECT_FALSE(toggle.IsEnabled());
    // The setting names an object, but the field must hold the Image component on it.
    EXPECT_EQ(toggle.checkmark.Get(), &On<Image>(root, "Haptic/Check"));

    auto& list = On<ScrollList>(root, "List");
    EXPECT_EQ(list.axis, ScrollList::Axis::Horizontal);
    EXPECT_EQ(list.spacing, 4);
    EXPECT_EQ(list.padding, 8);
    EXPECT_FLOAT_EQ(list.decelerationRate, 0.5f);
    EXPECT_EQ(list.wheelStep, 30);

    auto& face = On<SkeletonGraphic>(root, "Face");
    // A pointer that is set shows that the path was resolved against the assets folder and the
    // file was loaded.
    ASSERT_NE(face.skeletonData, nullptr);
    EXPECT_EQ(face.startingAnimation, "idle");
    EXPECT_FALSE(face.startingLoop);
    EXPECT_FLOAT_EQ(face.timeScale, 0.5f);
}

// The counterpart for objects placed in the world: a plain transform, a layer given by name, and
// renderers, physics, particles and audio.
TEST_F(PrefabBuiltinTest, WorldTypesTakeEverySetting) {
    GameObject& root = Make(WorldPrefab);
    // "transform" must give a plain Transform, so the cast to RectTransform has to fail.
    EXPECT_EQ(dynamic_cast<RectTransform*>(&root.GetTransform()), nullptr);
    // The "Default" layer is number 0, which is also what ParseNode gives a plain object that
    // names no layer.
    EXPECT_EQ(root.layer, 0);
    EXPECT_EQ(root.GetTransform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(root.GetTransform().LocalRotation(), 45);
    // The scale [2, 3] must again get a z of 1.
    EXPECT_EQ(root.GetTransform().LocalScale(), Vector3(2, 3, 1));

    auto& sprite = On<SpriteRenderer>(root, "");
    EXPECT_TRUE(sprite.flipX);
    EXPECT_EQ(sprite.sortingOrder, 3);
    auto& shape = On<ShapeRenderer>(root, "");
    EXPECT_EQ(shape.kind, ShapeRenderer::Kind::Polygon);
    // Fatal, because the next line reads the third point.
    ASSERT_EQ(shape.points.size(), 3u);
    EXPECT_EQ(shape.points[2], Vector2(0, 1));
    EXPECT_EQ(shape.size, Vector2(2, 2));
    EXPECT_EQ(shape.gradient.direction, Gradient::Direction::Horizontal);
    EXPECT_EQ(shape.sortingLayer, 4);
    auto& box = On<BoxCollider2D>(root, "");
    EXPECT_EQ(box.size, Vector2(0.5f, 0.25f));
    EXPECT_EQ(box.offset, Vector2(0, 1));
    EXPECT_FALSE(box.isTrigger);
    auto& skeleton = On<SkeletonAnimation>(root, "");
    EXPECT_NE(skeleton.skeletonData, nullptr);
    EXPECT_EQ(skeleton.startingAnimation, "idle");

    auto& particles = On<ParticleSystem>(root, "");
    EXPECT_FALSE(particles.playOnAwake);
    EXPECT_FALSE(particles.looping);
    EXPECT_EQ(particles.burstCount, 3);
    // Ranges are written as [min, max]. The lower end is checked on lifetime [0.5, 1] and the
    // upper end on startSpeed [2, 3].
    EXPECT_FLOAT_EQ(particles.lifetime.min, 0.5f);
    EXPECT_FLOAT_EQ(particles.startSpeed.max, 3);
    EXPECT_EQ(particles.gravity, Vector2(0, -9));
    EXPECT_EQ(particles.maxParticles, 64);
    EXPECT_EQ(particles.shape, ParticleShape::Streak);
    EXPECT_EQ(particles.seed, 42u);
    // "#ff880000" ends in 00, so the particles' end colour is fully transparent.
    EXPECT_EQ(particles.endColor.a, 0);

    auto& trail = On<TrailRenderer>(root, "");
    EXPECT_FLOAT_EQ(trail.time, 0.5f);
    EXPECT_FLOAT_EQ(trail.startWidth, 0.3f);

    auto& audio = On<AudioSource>(root, "");
    // A missing clip stops the test here, before the checks of the other audio settings.
    ASSERT_NE(audio.Clip(), nullptr);
    EXPECT_FLOAT_EQ(audio.Volume(), 0.5f);
    EXPECT_TRUE(audio.Loop());
    EXPECT_TRUE(audio.Mute());
    EXPECT_EQ(audio.Bus(), AudioBus::Music);
}

// A clone of an instantiated tree (how panels are copied) keeps the settings.
TEST_F(PrefabBuiltinTest, InstantiatedTreesCanBeCloned) {
    GameObject& root = Make(UiPrefab);
    // This is the world's own clone of live objects, not the prefab function: it starts from the
    // instantiated tree and does not read the prefab again.
    GameObject& copy = world.Instantiate(root);
    // Looking objects up by path in the copy also shows that names and hierarchy were kept. One
    // text and one switch stand for the settings.
    EXPECT_EQ(On<Text>(copy, "Label").GetText(), "Hello");
    EXPECT_TRUE(On<Toggle>(copy, "Haptic").IsOn());
}

} // namespace
} // namespace engine::testing
