// Loading, including, validating and instantiating prefab files.

#include "PrefabTestAssets.h"

#include "engine/object/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/prefab/Prefab.h"

#include <array>

namespace engine::testing {
namespace {

// Records what it saw when it woke: settings must already be there.
class Probe : public Cloneable<Probe> {
public:
    // A value given in the JSON replaces this default; Awake compares nothing and only copies
    // whatever is here.
    int value = 0;
    // Stays at -1 until Awake runs, so a test can tell a component that never woke from one that
    // woke with the default value 0.
    int valueAtAwake = -1;
    bool textAtAwake = false;
    Handle<Text> label;

protected:
    void Awake() override {
        valueAtAwake = value;
        // The handle is tested first, so a Probe without a label records false and never goes
        // through an empty handle. Comparing the text as well shows that the other object had its
        // own settings by then, not only that the reference was bound.
        textAtAwake = label && label->GetText() == "ready";
    }
};

// Lists its fields once: the prefab reads them and a copy remaps its references by the list.
class Listed : public Cloneable<Listed> {
public:
    int count = 0;
    Handle<Text> label;
    Handle<GameObject> marker;
    // Each element has its own JSON key, the field name followed by the index: part0 and part1.
    // With two elements, part2 matches nothing and is refused.
    std::array<Handle<Image>, 2> part;

    // Passes each key with a reference to its member, so a visitor can both read and write it. A
    // new handle member must be added here too, or a prefab cannot set it and a copy keeps a
    // reference into the original.
    template <class Field> void Fields(Field&& field) {
        field("count", count);
        field("label", label);
        field("marker", marker);
        field("part", part);
    }
    // Without this step the handles in a copy would go on naming the children of the object it was
    // copied from.
    void OnCloned(const CloneMap& map) override { RemapReferences(*this, map); }
};

// Builds the registry on the first call and hands the same one to every later test in the process.
// Only the two test components are registered here; the prefabs below also use Image and Text,
// which are known without it.
PrefabRegistry& TestRegistry() {
    static PrefabRegistry registry = [] {
        PrefabRegistry r;
        // Probe shows the handwritten form of a reader, one call per key. ReadRef takes the name
        // of an object below the component's own and binds the component of the handle's type on
        // it.
        r.Register<Probe>("Probe", [](Probe& c, const PrefabFields& f) {
            f.Read("value", c.value);
            f.ReadRef("label", c.label);
        });
        // Listed has no reader of its own: the generic one works from its Fields list.
        r.Register<Listed>("Listed", ReadPrefabFields<Listed>);
        return r;
    }();
    return registry;
}

// Gives each test an empty assets folder and a world with one scene. The registry is shared, and
// so is the prefab cache used by LoadPrefab, because neither belongs to the fixture.
class PrefabLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { world.CreateScene("Main"); }
    // Parses text straight from memory. No panels/Test.json is written: the path serves as the
    // name at the start of error messages, while included prefabs are looked up as real files in
    // the assets folder.
    PrefabLoadResult Parse(const std::string& json) {
        return ParsePrefab(json, "panels/Test.json", assets.Dir(), TestRegistry());
    }

    // Declared before world, so it is destroyed after it: the folder still exists while the world
    // is torn down.
    PrefabAssets assets;
    World world;
};

// The label names a child that comes later in the JSON, so it can only be bound once the children
// exist. Waking each object as soon as it is built would leave the text unread and valueAtAwake or
// textAtAwake wrong.
TEST_F(PrefabLoaderTest, ComponentsHaveTheirSettingsBeforeAnythingWakes) {
    PrefabLoadResult r = Parse(R"({"name": "P", "rect": {},
        "components": [{"type": "Probe", "value": 7, "label": "Title"}],
        "children": [{"name": "Title", "components": [{"type": "Text", "text": "ready"}]},
                     {"name": "Hidden", "active": false}]})");
    // An assertion that ends the test, because the next line dereferences the prefab, which a
    // failed parse does not provide.
    ASSERT_TRUE(r) << r.error;
    GameObject& go = Instantiate(*r.prefab, world);
    Probe* probe = go.GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->valueAtAwake, 7);
    EXPECT_TRUE(probe->textAtAwake);
    EXPECT_TRUE(go.IsActiveInHierarchy());
    // Find also returns inactive children. The flag in the JSON concerns this child alone and
    // leaves the root active.
    EXPECT_FALSE(go.GetTransform().Find("Hidden")->GetGameObject().IsActiveSelf());
    // Children of a rect object are rect objects on the UI layer.
    EXPECT_NE(dynamic_cast<RectTransform*>(go.GetTransform().Find("Title")), nullptr);
}

// A field list binds values, component and object references and per-index arrays; a copy of the
// object gets references to its own parts; a key past the array is an unknown field.
TEST_F(PrefabLoaderTest, AFieldListBindsAndACopyRemapsItsReferences) {
    // Shared by the valid and the failing prefab, so the object "A" exists in both and the key
    // part2 is all that can be wrong in the second.
    const std::string children = R"("children": [{"name": "Title", "components": [{"type": "Text"}]},
        {"name": "Mark"}, {"name": "A", "components": [{"type": "Image"}]},
        {"name": "B", "components": [{"type": "Image"}]}])";
    PrefabLoadResult r = Parse(R"({"name": "P", "rect": {}, "components": [{"type": "Listed", "count": 3,
        "label": "Title", "marker": "Mark", "part0": "A", "part1": "B"}], )" +
                               children + "}");
    ASSERT_TRUE(r) << r.error;
    GameObject& go = Instantiate(*r.prefab, world);
    const Listed& listed = *go.GetComponent<Listed>();
    EXPECT_EQ(listed.count, 3);
    // Compares addresses: the name "Title" has to lead to the Text on that very child, found here
    // by a separate route.
    EXPECT_EQ(listed.label.Get(), go.GetTransform().Find("Title")->GetGameObject().GetComponent<Text>());
    EXPECT_EQ(listed.marker.Get(), &go.GetTransform().Find("Mark")->GetGameObject());
    EXPECT_EQ(listed.part[1].Get(), go.GetTransform().Find("B")->GetGameObject().GetComponent<Image>());

    // Copies the live object instead of instantiating the prefab again. A second instantiation
    // would bind the names afresh and never go through OnCloned.
    GameObject& copy = world.Instantiate(go);
    const Listed& copied = *copy.GetComponent<Listed>();
    EXPECT_EQ(copied.count, 3);
    // The original has a child of the same name, so only the address tells whether the handle
    // moved over to the copy's own Title.
    EXPECT_EQ(copied.label.Get(), copy.GetTransform().Find("Title")->GetGameObject().GetComponent<Text>());
    EXPECT_EQ(copied.marker.Get(), &copy.GetTransform().Find("Mark")->GetGameObject());
    EXPECT_EQ(copied.part[0].Get(), copy.GetTransform().Find("A")->GetGameObject().GetComponent<Image>());
    EXPECT_EQ(copied.part[1].Get(), copy.GetTransform().Find("B")->GetGameObject().GetComponent<Image>());

    PrefabLoadResult past = Parse(R"({"name": "P", "rect": {}, "components": [{"type": "Listed",
        "part2": "A"}], )" + children +
                                  "}");
    EXPECT_FALSE(past);
    EXPECT_NE(past.error.find("part2"), std::string::npos) << past.error;
}

// The root must not be active even for a moment while it is attached to the active parent, or
// Probe would wake and record 3. The -1 shows that Awake has not run; activating the object then
// runs it at once, with the value already set.
TEST_F(PrefabLoaderTest, AnInactiveRootStaysAsleepUnderAnActiveParent) {
    PrefabLoadResult r =
        Parse(R"({"name": "P", "active": false, "components": [{"type": "Probe", "value": 3}]})");
    ASSERT_TRUE(r) << r.error;
    GameObject& parent = world.CreateObject("Holder");
    GameObject& go = Instantiate(*r.prefab, world, &parent.GetTransform());
    EXPECT_EQ(go.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_FALSE(go.IsActiveSelf());
    EXPECT_EQ(go.GetComponent<Probe>()->valueAtAwake, -1);
    go.SetActive(true);
    EXPECT_EQ(go.GetComponent<Probe>()->valueAtAwake, 3);
}

TEST_F(PrefabLoaderTest, IncludedPrefabsTakeOverrides) {
    // The base prefab sets more than the override below touches, so the test can tell values that
    // were replaced from values that were kept.
    assets.Write("prefabs/Badge.json", R"({"name": "Badge", "rect": {"size": [50, 50], "position": [1, 1]},
        "components": [{"type": "Image", "color": "#ff0000", "shape": "circle"}],
        "children": [{"name": "Count", "components": [{"type": "Text", "text": "0", "size": 20}]}]})");
    // The first include overrides some parts: its Image is matched by type and changed in place,
    // Probe is not in the badge and is added, and Extra joins the existing child Count. The second
    // include changes nothing and must still be called Badge, which shows that the overrides did
    // not alter the included prefab itself.
    PrefabLoadResult r = Parse(R"({"name": "P", "rect": {}, "children": [
        {"prefab": "prefabs/Badge.json", "name": "Gold", "rect": {"position": [10, 20]},
         "components": [{"type": "Image", "color": "#00ff00"}, {"type": "Probe", "value": 2}],
         "children": [{"name": "Extra"}]},
        {"prefab": "prefabs/Badge.json"}]})");
    ASSERT_TRUE(r) << r.error;
    GameObject& go = Instantiate(*r.prefab, world);
    Transform* gold = go.GetTransform().Find("Gold");
    ASSERT_NE(gold, nullptr);
    // The static cast holds because the badge has a rect, which gives its object a RectTransform.
    auto& rect = static_cast<RectTransform&>(*gold);
    // Overrides work key by key within rect: only position was given, so the size of 50 by 50
    // comes from the badge while x changes from 1 to 10.
    EXPECT_EQ(rect.SizeDelta(), Vector2(50, 50));
    EXPECT_NEAR(rect.AnchoredPosition().x, 10, 1e-4);
    Image* image = gold->GetGameObject().GetComponent<Image>();
    // "#00ff00" gives 0, 1, 0 for the three channels, and alpha is 1 when the last two digits are
    // left out. The shape was not overridden and stays a circle.
    EXPECT_EQ(image->GetColor(), Color(0, 1, 0, 1));
    EXPECT_EQ(image->shape, Image::Shape::Circle);
    EXPECT_EQ(gold->GetGameObject().GetComponent<Probe>()->value, 2);
    EXPECT_NE(gold->Find("Count"), nullptr);
    EXPECT_NE(gold->Find("Extra"), nullptr);
    EXPECT_NE(go.GetTransform().Find("Badge"), nullptr);
}

// The file changes on disk between the loads. The second load must return the very same prefab
// object, so an edit is not seen until ClearPrefabCache is called; after that the new name is
// read.
TEST_F(PrefabLoaderTest, LoadingTwiceUsesTheCache) {
    assets.Write("panels/A.json", R"({"name": "A"})");
    PrefabLoadResult first = LoadPrefab("panels/A.json", assets.Dir(), TestRegistry());
    ASSERT_TRUE(first) << first.error;
    assets.Write("panels/A.json", R"({"name": "Changed"})");
    EXPECT_EQ(LoadPrefab("panels/A.json", assets.Dir(), TestRegistry()).prefab, first.prefab);
    ClearPrefabCache();
    EXPECT_EQ(LoadPrefab("panels/A.json", assets.Dir(), TestRegistry()).prefab->root.name, "Changed");
}

// One broken prefab and the complete message it must give, in the form file, JSON path, reason.
struct BrokenCase {
    const char* json;
    const char* error;
};

// Takes WithParamInterface, not TestWithParam, because the fixture already derives from Test and
// must not get that base twice.
class BrokenPrefabTest : public PrefabLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenPrefabTest, NamesFileJsonPathAndField) {
    // Both files are written for every case, though only the cases that include them read them.
    // Bad.json is valid JSON with a wrong value, so its error arises inside the included file.
    assets.Write("prefabs/Bad.json", R"({"components": [{"type": "Image", "color": "red"}]})");
    assets.Write("prefabs/Loop.json", R"({"children": [{"prefab": "prefabs/Loop.json"}]})");
    PrefabLoadResult r = Parse(GetParam().json);
    EXPECT_FALSE(r);
    // Compares the whole message, so any change to its wording, punctuation or path format has to
    // be made in the table as well.
    EXPECT_EQ(r.error, GetParam().error);
}

// Indexes in a path count from zero: two empty children before the broken one give children[2]. An
// error inside an included file starts with that file's name and a path from its own root, so
// Bad.json reports components[0].color. Loop.json is accepted when the test prefab includes it and
// refused when it includes itself, which is why the message names Loop.json. In "a/../../x.json"
// one step down and two up end outside the folder, and the rule also covers a component's data
// path.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenPrefabTest,
    ::testing::Values(
        BrokenCase{
            R"({"children": [{}, {}, {"components": [{"type": "Image", "color": "#12"}]}]})",
            R"(panels/Test.json: children[2].components[0].color: "#12" is not a colour ("#rrggbb" or "#rrggbbaa"))"},
        BrokenCase{R"({"components": [{"type": "Image"}, {"type": "Sparkle"}]})",
                   R"(panels/Test.json: components[1].type: unknown component type "Sparkle")"},
        BrokenCase{R"({"components": [{"color": "#ffffff"}]})",
                   "panels/Test.json: components[0].type: a component needs a type name"},
        BrokenCase{R"({"components": [{"type": "Image", "colour": "#ffffff"}]})",
                   "panels/Test.json: components[0].colour: unknown field"},
        BrokenCase{R"({"components": [{"type": "Image", "shape": "star"}]})",
                   R"(panels/Test.json: components[0].shape: "star" is not one of rect, rounded, circle)"},
        BrokenCase{R"({"components": [{"type": "Text", "size": 1.5}]})",
                   "panels/Test.json: components[0].size: 1.5 is not a whole number"},
        BrokenCase{R"({"components": [{"type": "Probe", "label": "Nowhere"}]})",
                   R"(panels/Test.json: components[0].label: no object "Nowhere" below this one)"},
        BrokenCase{R"({"rect": {"size": [1]}})", "panels/Test.json: rect.size: [1] is not a vector [x, y]"},
        BrokenCase{R"({"rect": {"position": [0, 0], "anchor": [0, 0]}})",
                   "panels/Test.json: rect.anchor: unknown field"},
        BrokenCase{R"({"layer": "Sky"})", R"(panels/Test.json: layer: "Sky" is not a layer name)"},
        BrokenCase{R"({"name": "a/b"})", R"(panels/Test.json: name: "a/b" is not a name (text without '/'))"},
        BrokenCase{R"({"children": {}})", "panels/Test.json: children: is not a list"},
        BrokenCase{R"({"visible": true})", "panels/Test.json: visible: unknown field"},
        BrokenCase{
            R"({"children": [{"prefab": "prefabs/Bad.json"}]})",
            R"(prefabs/Bad.json: components[0].color: "red" is not a colour ("#rrggbb" or "#rrggbbaa"))"},
        BrokenCase{
            R"({"children": [{"prefab": "prefabs/Missing.json"}]})",
            R"(panels/Test.json: children[0].prefab: "prefabs/Missing.json" is not a file in the assets folder)"},
        BrokenCase{R"({"children": [{"prefab": "prefabs/Loop.json"}]})",
                   R"(prefabs/Loop.json: children[0].prefab: "prefabs/Loop.json" includes itself)"},
        BrokenCase{R"({"children": [{"prefab": "../secret.json"}]})",
                   R"(panels/Test.json: children[0].prefab: "../secret.json" leaves the assets folder)"},
        BrokenCase{
            R"({"children": [{"prefab": "/etc/passwd"}]})",
            R"(panels/Test.json: children[0].prefab: "/etc/passwd" is not a path relative to the assets folder)"},
        BrokenCase{R"({"components": [{"type": "SkeletonGraphic", "data": "a/../../x.json"}]})",
                   R"(panels/Test.json: components[0].data: "a/../../x.json" leaves the assets folder)"},
        BrokenCase{R"({"components": [{"type": "Image", "enabled": 1}]})",
                   "panels/Test.json: components[0].enabled: 1 is not true or false"},
        BrokenCase{R"([1, 2])", "panels/Test.json: a prefab is one JSON object"}));

// The file is really there and the last line loads it by its plain name, so the folder and
// registry work. Each path in the list must give an error with some text, the empty path included;
// the wording is left open here.
TEST_F(PrefabLoaderTest, PathTricksOutsideTheAssetsFolderAreRefused) {
    assets.Write("inside.json", R"({"name": "In"})");
    for (const char* path :
         {"../inside.json", "/etc/hosts", "a/../../inside.json", "C:/x.json", "a\\b.json", ""}) {
        PrefabLoadResult r = LoadPrefab(path, assets.Dir(), TestRegistry());
        EXPECT_FALSE(r) << path;
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_TRUE(LoadPrefab("inside.json", assets.Dir(), TestRegistry()));
}

// Needs no fixture, because the function under test takes only raw bytes. The return value is 0
// for each of these inputs, so what counts is that none of them throws or crashes.
TEST(PrefabFuzzTest, AnyBytesGiveAnErrorOrAPrefab) {
    // The inputs range from no bytes at all to valid JSON with wrong content: a list where a child
    // object belongs, or 1e400, which is beyond the range of a double. The last one passes its
    // length of 4, since it contains a zero byte that would otherwise end the string after two.
    const std::string inputs[] = {"",
                                  "{",
                                  "null",
                                  R"({"children": [[]]})",
                                  R"({"rect": {"scale": [1e400, 1]}})",
                                  R"({"components": [{"type": "ParticleSystem", "lifetime": "x"}]})",
                                  std::string("\xff\xfe\0{", 4)};
    for (const std::string& in : inputs) {
        EXPECT_EQ(FuzzLoadPrefab(reinterpret_cast<const std::uint8_t*>(in.data()), in.size()), 0);
    }
}

} // namespace
} // namespace engine::testing
