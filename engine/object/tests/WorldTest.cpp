#include "engine/object/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes every hook it sees into a shared journal, prefixed with its tag.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal_, std::string tag_)
        : journal(journal_), tag(std::move(tag_)) {}
    std::vector<std::string>& journal;
    std::string tag;

protected:
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void FixedUpdate() override { journal.push_back(tag + ".FixedUpdate"); }
    void Update() override { journal.push_back(tag + ".Update"); }
    void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

class Marker : public Cloneable<Marker> {
public:
    int value = 0;
    Handle<GameObject> partner;
    void OnCloned(const CloneMap& map) override { partner = map.Remap(partner); }
};

} // namespace

TEST(World, FirstLifeRunsHooksInOrderAndFrameRunsPhasesInOrder) {
    std::vector<std::string> journal; // outlives the world, whose teardown still reports
    World world;
    world.AddPhaseHook(FramePhase::Input, [&] { journal.push_back("input"); });
    world.AddPhaseHook(FramePhase::Physics, [&] { journal.push_back("physics"); });
    world.AddPhaseHook(FramePhase::Tweens, [&] { journal.push_back("tweens"); });
    world.AddPhaseHook(FramePhase::Render, [&] { journal.push_back("render"); });

    GameObject& go = world.CreateObject("A");
    go.AddComponent<Recorder>(journal, "r");
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    journal.clear();

    world.Step(0.02); // exactly one fixed step
    EXPECT_EQ(journal, (std::vector<std::string>{"input", "r.Start", "r.FixedUpdate", "physics", "r.Update",
                                                 "r.LateUpdate", "tweens", "render"}));
}

TEST(World, InactiveObjectWakesOnFirstActivation) {
    std::vector<std::string> journal; // outlives the world, whose teardown still reports
    World world;
    GameObject& parent = world.CreateObject("P");
    parent.SetActive(false);
    GameObject& child = world.CreateObject("C", &parent.GetTransform());
    child.AddComponent<Recorder>(journal, "c");
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.IsActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(journal.back(), "c.OnDisable");
}

TEST(World, DestroyIsDeferredAndEveryHandleSeesIt) {
    std::vector<std::string> journal; // outlives the world, whose teardown still reports
    World world;
    GameObject& go = world.CreateObject("A");
    GameObject& child = world.CreateObject("B", &go.GetTransform());
    auto& rec = child.AddComponent<Recorder>(journal, "b");
    Handle<GameObject> h1(go), h2(go), hc(child);
    Handle<Recorder> hr(rec);
    Handle<Component> hbase(hr);

    world.Destroy(go);
    EXPECT_TRUE(h1.IsValid()); // still here until the end of the frame
    EXPECT_TRUE(go.IsBeingDestroyed());
    world.Step(1.0 / 60);
    EXPECT_FALSE(h1);
    EXPECT_FALSE(h2);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_FALSE(hbase);
    EXPECT_EQ(journal.back(), "b.OnDestroy");

    // A new object in the freed slot is not reached through the old handles.
    GameObject& fresh = world.CreateObject("C");
    EXPECT_FALSE(h1);
    EXPECT_TRUE(Handle<GameObject>(fresh));
}

TEST(World, InstantiateClonesHierarchyAndRemapsInnerReferences) {
    World world;
    GameObject& original = world.CreateObject("Note");
    GameObject& inner = world.CreateObject("Glow", &original.GetTransform());
    auto& marker = original.AddComponent<Marker>();
    marker.value = 7;
    marker.partner = inner;
    Handle<GameObject> outsider(world.CreateObject("Outside"));
    inner.AddComponent<Marker>().partner = outsider;

    GameObject& copy = world.Instantiate(original);
    ASSERT_NE(&copy, &original);
    EXPECT_EQ(copy.name, "Note");
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1);
    auto* copiedMarker = copy.GetComponent<Marker>();
    ASSERT_NE(copiedMarker, nullptr);
    EXPECT_EQ(copiedMarker->value, 7);
    EXPECT_EQ(copiedMarker->partner.Get(), &copy.GetTransform().GetChild(0)->GetGameObject());
    EXPECT_EQ(copy.GetTransform().GetChild(0)->GetGameObject().GetComponent<Marker>()->partner, outsider);
}

TEST(World, TransformsComposeThroughParents) {
    World world;
    GameObject& parent = world.CreateObject("P");
    parent.GetTransform().SetLocalPosition({1, 2, 0});
    parent.GetTransform().SetLocalRotation(90);
    parent.GetTransform().SetLocalScale({2, 2, 1});
    GameObject& child = world.CreateObject("C", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    const Vector3 p = child.GetTransform().Position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    child.GetTransform().SetPosition({5, 5, 0});
    const Vector3 back = child.GetTransform().Position();
    EXPECT_NEAR(back.x, 5, 1e-5);
    EXPECT_NEAR(back.y, 5, 1e-5);
}

TEST(World, FindObjectMatchesWholeNamesAtTheEndOfThePath) {
    World world;
    GameObject& screen = world.CreateObject("MainScreen");
    world.CreateObject("OnClickPlay", &screen.GetTransform());
    EXPECT_NE(world.FindObject("MainScreen/OnClickPlay"), nullptr);
    EXPECT_NE(world.FindObject("OnClickPlay"), nullptr);
    EXPECT_EQ(world.FindObject("ClickPlay"), nullptr);
    EXPECT_EQ(world.FindObject("Screen/OnClickPlay"), nullptr);
}

TEST(World, DestroyingOneComponentLeavesTheObject) {
    std::vector<std::string> journal;
    World world;
    GameObject& go = world.CreateObject("A");
    auto& rec = go.AddComponent<Recorder>(journal, "r");
    world.Step(1.0 / 60);
    journal.clear();
    world.Destroy(rec);
    EXPECT_EQ(go.GetComponent<Recorder>(), &rec); // still there this frame
    world.Step(1.0 / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable",
                                                 "r.OnDestroy"}));
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(Handle<GameObject>(go).IsValid());
}

namespace {
// Adds a recorder to its object from inside Update, once.
class Spawner : public Component {
public:
    explicit Spawner(std::vector<std::string>& journal_) : journal(journal_) {}
    std::vector<std::string>& journal;

protected:
    void Update() override {
        if (!done) {
            done = true;
            GetGameObject().AddComponent<Recorder>(journal, "late");
        }
    }
    bool done = false;
};

class DestroysOnDestroy : public Component {
public:
    Handle<GameObject> other;

protected:
    void OnDestroy() override {
        if (other) {
            GetWorld().Destroy(*other);
        }
    }
};
} // namespace

TEST(World, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    std::vector<std::string> journal;
    World world;
    world.CreateObject("A").AddComponent<Spawner>(journal);
    world.Step(1.0 / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    journal.clear();
    world.Step(1.0 / 60);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST(World, DestroysQueuedByOnDestroyHappenInTheSameFrame) {
    World world;
    GameObject& first = world.CreateObject("First");
    GameObject& second = world.CreateObject("Second");
    first.AddComponent<DestroysOnDestroy>().other = second;
    Handle<GameObject> h(second);
    world.Destroy(first);
    world.Step(1.0 / 60);
    EXPECT_FALSE(h);
}

TEST(World, UnloadingASceneKeepsPersistentObjects) {
    std::vector<std::string> journal;
    World world;
    Scene& scene = world.CreateScene("Level", 0);
    GameObject& kept = world.CreateObject("Kept");
    GameObject& gone = world.CreateObject("Gone");
    gone.AddComponent<Recorder>(journal, "gone");
    kept.AddComponent<Recorder>(journal, "kept");
    world.DontDestroyOnLoad(kept);
    journal.clear();
    world.UnloadScene(scene);
    EXPECT_EQ(journal, (std::vector<std::string>{"gone.OnDisable", "gone.OnDestroy"}));
    EXPECT_TRUE(Handle<GameObject>(kept).IsValid());
    EXPECT_EQ(world.FindObjectOfType<Recorder>()->tag, "kept");
}

namespace {
class RecordsPlacement : public Cloneable<RecordsPlacement> {
public:
    Vector3 seenAtEnable;

protected:
    void OnEnable() override { seenAtEnable = GetTransform().Position(); }
};
} // namespace

TEST(World, InstantiateAtAPlacePutsItThereBeforeItsHooksRun) {
    World world;
    GameObject& original = world.CreateObject("Spark");
    original.AddComponent<RecordsPlacement>();
    GameObject& copy = world.Instantiate(original, {1, 2, 0}, 45);
    EXPECT_EQ(copy.GetComponent<RecordsPlacement>()->seenAtEnable, (Vector3{1, 2, 0}));
    EXPECT_FLOAT_EQ(copy.GetTransform().Rotation(), 45);
}

namespace {
class QuitListener : public Component {
public:
    bool quit = false;

protected:
    void OnApplicationQuit() override { quit = true; }
};
} // namespace

TEST(World, QuitReachesComponentsWhoseStartIsStillDue) {
    World world;
    auto& listener = world.CreateObject("Manager").AddComponent<QuitListener>();
    world.BroadcastApplicationQuit();
    EXPECT_TRUE(listener.quit);
}

TEST(World, AHookMayAddAndRemoveHooksWhileItRuns) {
    World world;
    std::vector<std::string> journal;
    int second = 0;
    int self = 0;
    // The hook is called in place, not copied: its own captures must outlive its removal while it
    // runs, and the list growing under it must not move it (a sanitizer run catches either).
    const std::string name(40, 'f'); // longer than any small-string buffer: lives on the heap
    self = world.AddPhaseHook(FramePhase::Input, [&, name] {
        journal.push_back("first");
        // Enough new hooks to move the list while this one runs.
        for (int i = 0; i < 16; ++i) {
            world.AddPhaseHook(FramePhase::Input, [&] { ++second; });
        }
        world.RemovePhaseHook(self);
        journal.push_back(name);
    });
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", name}));
    EXPECT_EQ(second, 32);
}
