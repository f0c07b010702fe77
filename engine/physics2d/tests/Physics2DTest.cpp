/*
 * Tests the contact rules of Physics2D through whole world frames: who hears a begin or an end,
 * how often and when, and also box bounds, point queries and cloning. Most tests place boxes with
 * Box, attach a TriggerLog with Log, advance with Steps and compare the shared journal of short
 * entries such as "a+B". Where the order of the two sides is not part of the rule, entries are
 * compared unordered or sorted. The fixture resets the process-wide layer table around each test.
 */
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/BoxCollider2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <string>
#include <utility>
#include <vector>

using namespace engine;
using ::testing::UnorderedElementsAre;

namespace {

constexpr double fixedStep = 0.02; // one fixed step per frame

// Writes "<tag>+<other object>" on a begin and "<tag>-<other object>" on an end.
class TriggerLog : public Component {
public:
    TriggerLog(std::vector<std::string>& journal_, std::string tag_)
        : journal(journal_), tag(std::move(tag_)) {}
    std::vector<std::string>& journal;
    std::string tag;
    // Runs after the entry is written, so the journal shows the begin even when the callback
    // deactivates or destroys something.
    std::function<void(TriggerLog&)> onEnter;

protected:
    void OnTriggerEnter2D(Collider2D& other) override {
        journal.push_back(tag + "+" + other.GetGameObject().name);
        if (onEnter) {
            onEnter(*this);
        }
    }
    void OnTriggerExit2D(Collider2D& other) override {
        journal.push_back(tag + "-" + other.GetGameObject().name);
    }
};

// Moves its object to the next position of a list at every fixed step.
class Path : public Component {
public:
    explicit Path(std::vector<Vector3> points_) : points(std::move(points_)) {}
    std::vector<Vector3> points;
    std::size_t next = 0;

protected:
    // Takes one point per fixed step, before that step's contacts are found. After the last point
    // the object stays where it is.
    void FixedUpdate() override {
        if (next < points.size()) {
            GetTransform().SetPosition(points[next++]);
        }
    }
};

class Physics2DTest : public ::testing::Test {
protected:
    void SetUp() override { Layers::Reset(); }
    void TearDown() override { Layers::Reset(); }

    // The default box is 1 by 1 and centred on its object, so at the origin it spans -0.5 to 0.5
    // on both axes. The expected contacts below rest on these numbers.
    GameObject& Box(std::string name, Vector3 position, Vector2 size = {1, 1}, Transform* parent = nullptr) {
        GameObject& go = world.CreateObject(std::move(name), parent);
        go.GetTransform().SetPosition(position);
        go.AddComponent<BoxCollider2D>().size = size;
        return go;
    }
    TriggerLog& Log(GameObject& go, std::string tag) {
        return go.AddComponent<TriggerLog>(journal, std::move(tag));
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(fixedStep);
        }
    }
    Physics2D& Physics() { return world.Service<Physics2D>(); }

    std::vector<std::string> journal; // outlives the world, whose teardown still reports
    World world;
};

using Journal = std::vector<std::string>;

} // namespace

TEST_F(Physics2DTest, BeginReachesEveryEnabledComponentOfBothObjectsOnce) {
    GameObject& a = Box("A", {0, 0, 0});
    Log(a, "a1");
    Log(a, "a2").SetEnabled(false);
    Log(a, "a3");
    GameObject& b = Box("B", {0.5f, 0.5f, 0});
    Log(b, "b");

    // Three steps rather than one: the later two find the same pair and must report nothing more.
    // The disabled "a2" is passed over when the begin is delivered.
    Steps(3);
    EXPECT_THAT(journal, UnorderedElementsAre("a1+B", "a3+B", "b+A"));
    EXPECT_EQ(Physics().ContactCount(), 1u);
}

TEST_F(Physics2DTest, TouchingEdgesOverlapAndAGapDoesNot) {
    GameObject& a = Box("A", {0, 0, 0});
    Log(a, "a");
    // A ends at x = 0.5 and this box starts there. The sweep and the y test both count equal edges
    // as touching, so a shared edge, or a shared corner as in the next box, is a contact. The box
    // at -1.01 ends at -0.51 and misses A by 0.01.
    Box("Edge", {1, 0, 0});
    Box("Corner", {1, 1, 0});
    Box("Gap", {-1.01f, 0, 0});
    Steps(1);
    EXPECT_THAT(journal, UnorderedElementsAre("a+Edge", "a+Corner"));
}

// One way for a contact to end. `end` is a plain function pointer, so the lambdas below cannot
// capture and get all they need as arguments. `expected` must be written in sorted order, because
// the test sorts the journal before comparing.
struct EndCase {
    const char* name;
    void (*end)(World&, GameObject& b);
    Journal expected; // after the begins
};

class ContactEnds : public Physics2DTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEnds, EndIsReportedOnceToTheSidesThatRemain) {
    GameObject& a = Box("A", {0, 0, 0});
    Log(a, "a");
    GameObject& b = Box("B", {0.5f, 0, 0});
    Log(b, "b");
    Steps(1);
    ASSERT_THAT(journal, UnorderedElementsAre("a+B", "b+A"));
    journal.clear();

    GetParam().end(world, b);
    // The end must come once, so two further steps are run to show up a repeated report.
    Steps(3);
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, GetParam().expected);
    EXPECT_EQ(Physics().ContactCount(), 0u);
}

// Two entries are expected where B's object stays active, even if its collider is disabled or
// destroyed. Where the object itself is deactivated or destroyed, Tell stops at the inactive
// object and only A hears the end.
INSTANTIATE_TEST_SUITE_P(
    Physics2D, ContactEnds,
    ::testing::Values(
        EndCase{"Separated",
                [](World&, GameObject& b) {
                    b.GetTransform().SetPosition({3, 0, 0});
                },
                {"a-B", "b-A"}},
        EndCase{"ColliderDisabled",
                [](World&, GameObject& b) { b.GetComponent<BoxCollider2D>()->SetEnabled(false); },
                {"a-B", "b-A"}},
        EndCase{"ObjectDeactivated", [](World&, GameObject& b) { b.SetActive(false); }, {"a-B"}},
        EndCase{"ObjectDestroyed", [](World& w, GameObject& b) { w.Destroy(b); }, {"a-B"}},
        EndCase{"ColliderDestroyed",
                [](World& w, GameObject& b) { w.Destroy(*b.GetComponent<BoxCollider2D>()); },
                {"a-B", "b-A"}},
        EndCase{"DeactivatedThenDestroyed",
                [](World& w, GameObject& b) {
                    // Both changes would end the contact. Whichever is handled first takes it off
                    // the contact list, so the other finds nothing and A hears one end.
                    b.SetActive(false);
                    w.Destroy(b);
                },
                {"a-B"}},
        EndCase{"LayersStopColliding",
                [](World&, GameObject& b) {
                    // Nothing is moved here. Each step reads the object's layer and its collision
                    // mask afresh, so the pair is simply no longer found and its contact ends.
                    b.layer = Layers::Define("Ghost");
                    Layers::SetCollision(0, b.layer, false);
                },
                {"a-B", "b-A"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics2DTest, LayersThatDoNotCollideReportNothingUntilAllowed) {
    const int notes = Layers::Define("Notes");
    const int target = Layers::Define("Target");
    Layers::SetCollision(notes, target, false);
    GameObject& a = Box("A", {0, 0, 0});
    a.layer = notes;
    Log(a, "a");
    GameObject& b = Box("B", {0, 0, 0});
    b.layer = target;
    GameObject& c = Box("C", {0, 0, 0});
    c.layer = notes;

    Steps(2);
    // All three boxes coincide, but only the pair on the shared layer may meet. C has no log, so
    // A's entry is the only one.
    EXPECT_EQ(journal, (Journal{"a+C"}));

    // The layers are named in the opposite order from the call that forbade them, which must make
    // no difference. The next step adds B's begin and keeps the contact with C without reporting
    // it again.
    Layers::SetCollision(target, notes, true);
    Steps(1);
    EXPECT_EQ(journal, (Journal{"a+C", "a+B"}));
}

TEST_F(Physics2DTest, ABoxOverlappingForOneFixedStepIsCaught) {
    GameObject& target = Box("Target", {0, 0, 0});
    Log(target, "t");
    GameObject& bullet = Box("Bullet", {-5, 0, 0}, {0.2f, 0.2f});
    // Three fixed steps in one frame: far left, on the target, far right.
    bullet.AddComponent<Path>(std::vector<Vector3>{{-5, 0, 0}, {0, 0, 0}, {5, 0, 0}});
    // One frame runs three fixed steps, each of which moves the bullet and then finds contacts:
    // none at -5, a begin at 0, an end at 5. Looking only once after the frame's moves would find
    // the bullet at 5 and report nothing.
    world.Step(3 * fixedStep);
    EXPECT_EQ(journal, (Journal{"t+Bullet", "t-Bullet"}));
}

// Counts the Update calls of its object's frames.
class CountUpdates : public Component {
public:
    explicit CountUpdates(int& count_) : count(count_) {}
    int& count;

protected:
    void Update() override { ++count; }
};

TEST_F(Physics2DTest, ContactsFoundOnceAFrameSeeWhatTheFrameMovedBeforeUpdate) {
    // Frames of 1/120 s against 50 fixed steps a second: most frames have no fixed step.
    GameObject& target = Box("Target", {0, 0, 0});
    Log(target, "t");
    GameObject& note = Box("Note", {-5, 0, 0}, {0.2f, 0.2f});
    int updates = 0;
    target.AddComponent<CountUpdates>(updates);
    int updatesAtContact = -1;
    // Records how many Update calls had been made when the begin arrived, to be compared with the
    // count from before the frame.
    Log(note, "n").onEnter = [&](TriggerLog&) { updatesAtContact = updates; };
    int fixedSteps = 0;
    world.AddPhaseHook(FramePhase::Physics, [&] { ++fixedSteps; });
    for (bool eachFrame : {false, true}) {
        SCOPED_TRACE(eachFrame);
        Physics().SetContactsEachFrame(eachFrame);
        note.GetTransform().SetPosition({-5, 0, 0});
        // Twelve frames last 0.1 s, about five fixed steps. That lets the previous round's contact
        // end before the journal is cleared, so its exits do not count as this round's contact.
        for (int frame = 0; frame < 12; ++frame) {
            world.Step(1.0 / 120);
        }
        journal.clear();
        // The frame's input puts the note on the target, as the game's pointer moves its target.
        bool moveNow = true;
        const int hook = world.AddPhaseHook(FramePhase::Input, [&] {
            // The exchange lets the move happen in the first frame only; later frames leave the
            // note on the target.
            if (std::exchange(moveNow, false)) {
                note.GetTransform().SetPosition({0, 0, 0});
            }
        });
        int contactFrame = -1;
        int firstFrameWithAStep = -1;
        // Four frames last about 0.033 s, longer than one fixed step of 0.02 s, so a fixed step
        // must fall within them in either mode.
        for (int frame = 0; frame < 4 && contactFrame < 0; ++frame) {
            const int before = updates;
            fixedSteps = 0;
            world.Step(1.0 / 120);
            if (fixedSteps > 0 && firstFrameWithAStep < 0) {
                firstFrameWithAStep = frame;
            }
            if (!journal.empty()) {
                contactFrame = frame;
                // The count is unchanged, so this frame's Update had not yet run and game code in
                // Update can already act on the contact.
                EXPECT_EQ(updatesAtContact, before) << "reported before the frame's Update";
            }
        }
        world.RemovePhaseHook(hook);
        // With contacts found each frame the answer is frame 0, where the input moved the note.
        // Otherwise it is the first frame that held a fixed step, which depends on the time left
        // over from the frames before.
        EXPECT_EQ(contactFrame, eachFrame ? 0 : firstFrameWithAStep)
            << "once a frame: in the frame whose input moved it; else at the next fixed step";
        EXPECT_THAT(journal, UnorderedElementsAre("t+Note", "n+Target"));
    }
}

TEST_F(Physics2DTest, AColliderSwitchedOffAndOnWhileOverlappingBeginsAgain) {
    GameObject& a = Box("A", {0, 0, 0});
    Log(a, "a");
    GameObject& b = Box("B", {0, 0, 0});
    Steps(1);
    auto& box = *b.GetComponent<BoxCollider2D>();

    // The pair has the same key at the next step, but its enable count differs from the stored
    // one. MergeContacts therefore reports an end followed by a begin instead of keeping the
    // contact.
    box.SetEnabled(false); // and back before any step sees it
    box.SetEnabled(true);
    Steps(1);
    b.SetActive(false);
    Steps(1);
    b.SetActive(true);
    Steps(2);
    // The first step gives "a+B", the quick toggle "a-B" and "a+B" in one step, the deactivation
    // "a-B", and the reactivation "a+B". The last extra step adds nothing.
    EXPECT_EQ(journal, (Journal{"a+B", "a-B", "a+B", "a-B", "a+B"}));
}

TEST_F(Physics2DTest, ObjectsOfOneHierarchyMeetButCollidersOfOneObjectDoNot) {
    GameObject& parent = Box("Parent", {0, 0, 0});
    Log(parent, "p");
    // Lies exactly on the parent's first collider, so these two would be a pair if FindPairs did
    // not skip colliders of the same object.
    parent.AddComponent<BoxCollider2D>();
    GameObject& child = Box("Child", {0, 0, 0}, {1, 1}, &parent.GetTransform());
    Log(child, "c");
    Steps(1);
    // Both of the parent's colliders touch the child: two pairs, one report each per side.
    EXPECT_THAT(journal, UnorderedElementsAre("p+Child", "p+Child", "c+Parent", "c+Parent"));
}

TEST_F(Physics2DTest, ListenerDeactivatingItsObjectOnBeginEndsTheContactNextStep) {
    GameObject& target = Box("Target", {0, 0, 0});
    Log(target, "t");
    GameObject& note = Box("Note", {0, 0, 0});
    Log(note, "n").onEnter = [](TriggerLog& self) { self.GetGameObject().SetActive(false); };
    Steps(1);
    // Both begins arrive whichever side is told first: the note's collider is only disabled, so
    // its handle still resolves when the target is told.
    EXPECT_THAT(journal, UnorderedElementsAre("t+Note", "n+Target"));
    journal.clear();
    Steps(1);
    // The note is inactive by now and hears nothing of the end.
    EXPECT_EQ(journal, (Journal{"t-Note"}));
}

TEST_F(Physics2DTest, ListenerDestroyingTheOtherOnBeginHearsTheEndWhenItGoes) {
    GameObject& target = Box("Target", {0, 0, 0});
    Log(target, "t").onEnter = [](TriggerLog& self) {
        // OverlapPoint returns its own list, so destroying objects inside the loop does not change
        // what is being walked. The list includes the listener's own collider, hence the check
        // below.
        for (Collider2D* c : self.GetWorld().Service<Physics2D>().OverlapPoint({0, 0})) {
            if (&c->GetGameObject() != &self.GetGameObject()) {
                self.GetWorld().Destroy(c->GetGameObject());
            }
        }
    };
    GameObject& note = Box("Note", {0, 0, 0});
    Log(note, "n");
    // A single frame is enough: destroying a collider ends its contacts at once, without waiting
    // for another physics step.
    Steps(1);
    // The note goes at the end of the frame and the target hears of it then.
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal.back(), "t-Note");
    // Only the end has a fixed place, last; the order of the two begins is left open.
    EXPECT_THAT(Journal(journal.begin(), journal.end() - 1), UnorderedElementsAre("t+Note", "n+Target"));
    EXPECT_EQ(world.FindObject("Note"), nullptr);
}

struct BoundsCase {
    const char* name;
    Vector3 parentPosition;
    float parentRotation;
    Vector3 parentScale;
    Vector2 size, offset;
    Bounds2D expected;
};

class BoxBounds : public Physics2DTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoxBounds, SizeAndOffsetFollowTheTransformAndStayAxisAligned) {
    const BoundsCase& k = GetParam();
    GameObject& parent = world.CreateObject("P");
    parent.GetTransform().SetLocalPosition(k.parentPosition);
    parent.GetTransform().SetLocalRotation(k.parentRotation);
    parent.GetTransform().SetLocalScale(k.parentScale);
    // The child keeps its own default transform, so any shift, turn or stretch of the box comes
    // from the parent.
    GameObject& child = world.CreateObject("C", &parent.GetTransform());
    auto& box = child.AddComponent<BoxCollider2D>();
    box.size = k.size;
    box.offset = k.offset;
    const Bounds2D b = box.WorldBounds();
    EXPECT_NEAR(b.min.x, k.expected.min.x, 1e-5);
    EXPECT_NEAR(b.min.y, k.expected.min.y, 1e-5);
    EXPECT_NEAR(b.max.x, k.expected.max.x, 1e-5);
    EXPECT_NEAR(b.max.y, k.expected.max.y, 1e-5);
}

// In "Scaled" the 1 by 1 box becomes 2 by 3 and its offset of 1 becomes 2, giving x from 1 to 3
// and y from -1.5 to 1.5. In "Rotated" a quarter turn carries the offset (1, 0) to (0, 1), and the
// 2 by 1 box around that point spans -1 to 1 and 0.5 to 1.5. "Mirrored" shows that a negative
// scale still leaves min below max.
INSTANTIATE_TEST_SUITE_P(
    Physics2D, BoxBounds,
    ::testing::Values(
        BoundsCase{"Plain", {0, 0, 0}, 0, {1, 1, 1}, {2, 1}, {0, 0}, {{-1, -0.5f}, {1, 0.5f}}},
        BoundsCase{"Offset", {3, 1, 0}, 0, {1, 1, 1}, {1, 1}, {1, 0}, {{3.5f, 0.5f}, {4.5f, 1.5f}}},
        BoundsCase{"Scaled", {0, 0, 0}, 0, {2, 3, 1}, {1, 1}, {1, 0}, {{1, -1.5f}, {3, 1.5f}}},
        BoundsCase{"Mirrored", {0, 0, 0}, 0, {-2, 1, 1}, {1, 1}, {0, 0}, {{-1, -0.5f}, {1, 0.5f}}},
        // Rotation carries the offset round but leaves the box unturned.
        BoundsCase{"Rotated", {0, 0, 0}, 90, {1, 1, 1}, {2, 1}, {1, 0}, {{-1, 0.5f}, {1, 1.5f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics2DTest, OverlapPointFindsEnabledCollidersOnTheMaskedLayers) {
    const int ui = Layers::NameToLayer("UI");
    Box("A", {0, 0, 0});
    GameObject& b = Box("B", {0.4f, 0, 0});
    b.layer = ui;
    GameObject& off = Box("Off", {0, 0, 0});
    off.GetComponent<BoxCollider2D>()->SetEnabled(false);
    Box("Far", {4, 0, 0});

    auto names = [](const std::vector<Collider2D*>& found) {
        std::vector<std::string> out;
        for (Collider2D* c : found) {
            out.push_back(c->GetGameObject().name);
        }
        // Results come in the order of the collider list, which changes when an unregistered
        // collider's place is filled by the last one, so names are sorted before comparing.
        std::sort(out.begin(), out.end());
        return out;
    };
    // A spans x from -0.5 to 0.5 and B from -0.1 to 0.9, so 0.2 lies in both. "Off" covers the
    // point too, but a disabled collider is not in the list. The point at -0.6 below misses A by
    // 0.1.
    EXPECT_EQ(names(Physics().OverlapPoint({0.2f, 0})), (Journal{"A", "B"}));
    EXPECT_EQ(names(Physics().OverlapPoint({0.2f, 0}, Layers::GetMask({"UI"}))), (Journal{"B"}));
    EXPECT_EQ(names(Physics().OverlapPoint({-0.6f, 0})), Journal{});
}

TEST_F(Physics2DTest, ClonedColliderKeepsItsShapeAndTakesPart) {
    GameObject& a = Box("A", {0, 0, 0}, {3, 1});
    a.GetComponent<BoxCollider2D>()->offset = {1, 0};
    a.GetComponent<BoxCollider2D>()->isTrigger = false;
    GameObject& copy = world.Instantiate(a);
    copy.name = "Copy";
    auto* box = copy.GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, (Vector2{3, 1}));
    EXPECT_EQ(box->offset, (Vector2{1, 0}));
    EXPECT_FALSE(box->isTrigger);
    Log(copy, "c");
    // Counted before any step: the clone's collider registers as it is created.
    EXPECT_EQ(Physics().ColliderCount(), 2u);
    Steps(1);
    EXPECT_EQ(journal, Journal{}); // two solid boxes report nothing
    // One trigger in the pair is enough, so the original can stay solid. The flag is read at each
    // step, so the change takes effect without enabling the collider again.
    box->isTrigger = true;
    Steps(1);
    EXPECT_EQ(journal, (Journal{"c+A"}));
}
