/*
 * Runs one set of tests against both skeleton view components, so the two must behave alike. Each
 * test adds a view to a small world, lets World::Step advance game time, and then reads the view's
 * animation state, skeleton pose or mesh. Settings such as skin and starting animation are plain
 * fields that take effect when the view initialises, which happens as it is added or when
 * Initialize is forced.
 */
#include "TestSkeletons.h"
#include "engine/base/Log.h"
#include "engine/object/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A single bone, where the rig has at least three, so leftovers of the old pose would show in the
// bone count. Its only skin is the default one and its only animation is idle.
const char* OtherJson = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "dot", "bone": "root", "attachment": "dot"}],
  "skins": {"default": {"dot": {"dot": {"type": "circle", "r": 1}}}},
  "animations": {"idle": {"bones": {"root": {"scale": [{"time": 0}, {"time": 1, "x": 2, "y": 2}]}}}}
})";

template <class View> class SkeletonViews : public ::testing::Test {
protected:
    World world;
    std::shared_ptr<const SkeletonData> rig = testdata::LoadRig();

    // Fills in the fields before the component is added, since adding it initialises the view from
    // them; a later change to the skin or starting animation waits for Initialize(true). An empty
    // animation name leaves the track free for the test. The world owns the view, and the
    // reference is borrowed.
    View& Make(const char* animation = "wave", float timeScale = 1) {
        GameObject& go = world.CreateObject("Character");
        auto view = std::make_unique<View>();
        view->skeletonData = rig;
        view->startingAnimation = animation;
        view->timeScale = timeScale;
        return static_cast<View&>(go.AddComponent(std::move(view)));
    }
};

using ViewTypes = ::testing::Types<SkeletonAnimation, SkeletonGraphic>;
TYPED_TEST_SUITE(SkeletonViews, ViewTypes);

TYPED_TEST(SkeletonViews, PlaysInGameTimeTimesItsTimeScaleAndRebuildsTheMesh) {
    TypeParam& view = this->Make("wave", 2);
    ASSERT_TRUE(view.IsInitialized());
    ASSERT_NE(view.GetAnimationState().GetCurrent(0), nullptr);
    // A copy, because the step below rebuilds the mesh that the view returns by reference.
    const std::vector<MeshVertex> before = view.GetMesh().vertices;
    ASSERT_FALSE(before.empty());

    this->world.GetTime().SetTimeScale(0.5f);
    this->world.Step(0.2);
    EXPECT_NEAR(view.GetAnimationState().GetCurrent(0)->TrackTime(), 0.2f, 1e-5f); // 0.2 × 0.5 × 2
    const std::vector<MeshVertex>& after = view.GetMesh().vertices;
    ASSERT_EQ(after.size(), before.size());
    // The mesh is filled in slot order, so its last vertex belongs to the last slot drawn.
    EXPECT_NE(after.back().position, before.back().position); // the hand moved

    view.timeScale = 0; // frozen: it stands still
    const std::vector<MeshVertex> frozen = view.GetMesh().vertices;
    this->world.Step(0.2);
    EXPECT_NEAR(view.GetAnimationState().GetCurrent(0)->TrackTime(), 0.2f, 1e-5f);
    EXPECT_EQ(view.GetMesh().vertices.back().position, frozen.back().position);
}

TYPED_TEST(SkeletonViews, AnimationSetDuringUpdateShowsOnTheSameFrame) {
    TypeParam& view = this->Make("");
    view.GetAnimationState().SetAnimation(0, "flash", true);
    this->world.Step(0.02);
    EXPECT_EQ(view.GetMesh().vertices.front().color, Color(1, 0, 0)); // red torso, tinted red
    // The torso is red even untinted, so it is the slot colour that shows the animation reached
    // the pose within this step.
    EXPECT_EQ(view.GetSkeleton().GetPose().slotColors[0], Color(1, 0, 0));
}

// Initialize(false) leaves a running view alone, here still at 0.3 s, while Initialize(true)
// rebuilds it from its current fields.
TYPED_TEST(SkeletonViews, InitializeAnewWithOtherDataResetsEverything) {
    TypeParam& view = this->Make("wave");
    view.initialSkinName = "outfit1";
    view.Initialize(true);
    EXPECT_EQ(view.GetSkeleton().GetSkin()->name, "outfit1");
    this->world.Step(0.3);
    view.Initialize(false); // already initialised: nothing changes
    EXPECT_NEAR(view.GetAnimationState().GetCurrent(0)->TrackTime(), 0.3f, 1e-5f);

    auto other = LoadSkeletonData(OtherJson, "other.json");
    ASSERT_TRUE(other) << other.error;
    view.GetAnimationState().ClearTracks();
    view.SetSkeletonData(other.data);
    // The old skin and animation names do not exist in the new data, so both are changed before
    // the view is initialised again.
    view.initialSkinName = "default";
    view.startingAnimation = "idle";
    view.Initialize(true);
    EXPECT_EQ(view.GetSkeleton().Data(), other.data.get());
    EXPECT_EQ(view.GetSkeleton().GetPose().bones.size(), 1u);
    TrackEntry* idle = view.GetAnimationState().GetCurrent(0);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->Name(), "idle");
    // Zero rather than 0.3 shows a new entry instead of the old one carried on.
    EXPECT_EQ(idle->TrackTime(), 0);
    EXPECT_EQ(view.GetAnimationState().GetCurrent(1), nullptr);
    // No step has run since Initialize, so the mesh must have been built there.
    EXPECT_FALSE(view.GetMesh().vertices.empty());
}

TYPED_TEST(SkeletonViews, SkinsByNameAndUnknownSkinsAreRefused) {
    TypeParam& view = this->Make("");
    LogCapture log;
    EXPECT_FALSE(view.SetSkin("outfit7"));
    EXPECT_TRUE(log.Contains("rig.json: no skin \"outfit7\""));
    const Color before = view.GetMesh().vertices.front().color;
    EXPECT_TRUE(view.SetSkin("outfit1"));
    this->world.Step(0.02);
    EXPECT_NE(view.GetMesh().vertices.front().color, before);

    view.initialSkinName = "nope";
    view.Initialize(true);
    EXPECT_TRUE(log.Contains("no skin \"nope\""));
    // The view wore outfit1 until now: an unknown initial skin falls back to the default one and
    // does not keep the last skin worn.
    EXPECT_EQ(view.GetSkeleton().GetSkin()->name, "default");
}

TYPED_TEST(SkeletonViews, ClonesKeepTheirSettingsAndPlayOnTheirOwn) {
    TypeParam& view = this->Make("wave", 1.5f);
    // Set without initialising again, so only the clone, which initialises from the copied fields,
    // puts this skin on. It also starts wave from 0, while the source stands at 0.3 × 1.5 = 0.45.
    view.initialSkinName = "outfit1";
    this->world.Step(0.3);
    GameObject& copy = this->world.Instantiate(view.GetGameObject());
    auto* clone = copy.GetComponent<TypeParam>();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->skeletonData, view.skeletonData);
    EXPECT_FLOAT_EQ(clone->timeScale, 1.5f);
    EXPECT_EQ(clone->GetSkeleton().GetSkin()->name, "outfit1");
    ASSERT_NE(clone->GetAnimationState().GetCurrent(0), nullptr);
    EXPECT_EQ(clone->GetAnimationState().GetCurrent(0)->TrackTime(), 0);
    EXPECT_NE(&clone->GetAnimationState(), &view.GetAnimationState());
}

// A view with no skeleton data still hands out an animation state that can be called: requests are
// refused with null or false, and a step leaves the mesh empty.
TYPED_TEST(SkeletonViews, WithoutDataNothingIsDrawnAndCallsAreSafe) {
    GameObject& go = this->world.CreateObject("Empty");
    TypeParam& view = static_cast<TypeParam&>(go.AddComponent(std::make_unique<TypeParam>()));
    LogCapture log;
    view.GetAnimationState().ClearTracks();
    EXPECT_EQ(view.GetAnimationState().SetAnimation(0, "idle", true), nullptr);
    EXPECT_FALSE(view.SetSkin("basic"));
    this->world.Step(0.02);
    EXPECT_TRUE(view.GetMesh().vertices.empty());
}

} // namespace
