// Configured tween steps on one element and groups of them, forward and in reverse.
#include "game/ui/tweener/UITweener.h"
#include "game/ui/tweener/RegisterTweenerComponents.h"
#include "game/ui/tweener/UITweenPlayer.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/prefab/Prefab.h"
#include "engine/ui/prefab/PrefabRegistry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace game {
namespace {

// Built once, on first use, and filled through the overload that takes a registry, so the tests
// leave the process-wide one alone.
engine::PrefabRegistry& Registry() {
    static engine::PrefabRegistry registry = [] {
        engine::PrefabRegistry r;
        RegisterTweenerComponents(r);
        return r;
    }();
    return registry;
}

// The pop-in of a badge: fades in late while it grows.
constexpr const char* PopIn =
    R"([{"Anim": "FADE", "Delay": 0.2, "Duration": 0.3, "ValueFrom": 0, "ValueTo": 1},
                                  {"Anim": "SCALE", "Delay": 0, "Duration": 0.4, "ValueFrom": 0.8, "ValueTo": 1}])";

// Builds elements from template text, so the tests cover the field readers along with the
// playback, and advances the world by hand to make timing repeatable.
class TweenerTest : public ::testing::Test {
protected:
    TweenerTest() { world.CreateScene("Main"); }

    engine::GameObject& Make(const std::string& json) {
        engine::PrefabLoadResult r =
            engine::ParsePrefab(json, "prefabs/Tweened.json", "/nonexistent", Registry());
        EXPECT_TRUE(r) << r.error;
        return engine::Instantiate(*r.prefab, world);
    }
    // The extra text is pasted straight after the step list, so it has to begin with a comma, as
    // in , "HideInFinish": true. The element rests at (10, 20), which the move checks rely on.
    UITweener& MakeTweener(const std::string& anims, const std::string& extra = "") {
        engine::GameObject& go = Make(R"({"name": "Badge", "rect": {"position": [10, 20]},
            "components": [{"type": "CanvasGroup"}, {"type": "UITweener", "Anims": )" +
                                      anims + extra + "}]}");
        return *go.GetComponent<UITweener>();
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest count of 0.01 s steps. Plain truncation could lose one:
        // 0.29 * 100 comes out just below 29 in floating point.
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) {
            world.Step(0.01);
        }
    }
    double Now() const { return world.GetTime().GameTime(); }
    // Read from the element itself: a tweener that never ran has not bound its Root yet.
    static float Alpha(UITweener& t) {
        return t.GetGameObject().GetComponent<engine::CanvasGroup>()->GetAlpha();
    }
    // Scale steps are uniform, so x stands for all three axes.
    static float ScaleOf(UITweener& t) { return t.GetTransform().LocalScale().x; }
    // Records when each relay fired (game seconds) and what the element showed just before.
    void Watch(engine::Relay<>& relay, std::optional<double>& at) {
        // The listener writes through a reference, so the optional has to outlive the stepping. A
        // second dispatch would overwrite the first time.
        relay.AddListener(&at, [this, &at] { at = Now(); });
    }

    engine::World world;
};

// Expected alpha and scale for one direction of the PopIn steps, at three moments of the play.
struct Direction {
    const char* name;
    bool forward;
    float startAlpha, startScale; // at once
    float endAlpha, endScale;     // reached by the tweens
    float afterAlpha, afterScale; // set by the finish action
};

class TweenerDirection : public TweenerTest, public ::testing::WithParamInterface<Direction> {};

// Looks at the play at 0.15, 0.25, 0.42 and 0.52 s, moments chosen to fall between the delay of
// the fade (0.2 s), the end of the scale (0.4 s) and the finish (0.5 s).
TEST_P(TweenerDirection, StepsRunInParallelAfterTheirDelaysAndTheFinishSnapsToTheEnd) {
    const Direction& d = GetParam();
    UITweener& tweener = MakeTweener(PopIn);
    std::optional<double> forwardAt, reverseAt;
    Watch(tweener.OnForwardFinish, forwardAt);
    Watch(tweener.OnReserveFinish, reverseAt);
    // The fade decides with 0.2 + 0.3 = 0.5 s; the scale needs just 0 + 0.4 s.
    EXPECT_FLOAT_EQ(tweener.MaxDuration(), 0.5f);

    const double start = Now();
    d.forward ? tweener.AnimIn() : tweener.AnimOut();
    // No time has passed yet, so these values come from the Reset or Complete that precedes the
    // play.
    EXPECT_FLOAT_EQ(Alpha(tweener), d.startAlpha);
    EXPECT_FLOAT_EQ(ScaleOf(tweener), d.startScale);

    Seconds(0.15);
    EXPECT_FLOAT_EQ(Alpha(tweener), d.startAlpha) << "the fade waits for its delay";
    EXPECT_NE(ScaleOf(tweener), d.startScale) << "the scale starts at once";
    // Now at 0.25 s, with the fade 0.05 s into its 0.3 s.
    Seconds(0.1);
    EXPECT_GT(std::abs(Alpha(tweener) - d.startAlpha), 0.01f) << "the fade runs from 0.2 s";
    // Now at 0.42 s, past the end of the scale and 0.08 s before the end of the fade.
    Seconds(0.17);
    EXPECT_NEAR(ScaleOf(tweener), d.endScale, 1e-4) << "the scale ends at 0.4 s";
    EXPECT_GT(std::abs(Alpha(tweener) - d.endAlpha), 0.01f) << "the fade is still running";
    EXPECT_FALSE(forwardAt || reverseAt);

    // Now at 0.52 s, just past the scheduled finish.
    Seconds(0.1);
    std::optional<double>& mine = d.forward ? forwardAt : reverseAt;
    ASSERT_TRUE(mine) << d.name;
    // World steps are 0.01 s long, so the finish can land a step beside the exact time; the
    // tolerance allows one and a half steps.
    EXPECT_NEAR(*mine - start, 0.5, 0.015);
    EXPECT_FALSE(d.forward ? reverseAt : forwardAt) << "only the relay of the direction played";
    EXPECT_FLOAT_EQ(Alpha(tweener), d.afterAlpha);
    EXPECT_FLOAT_EQ(ScaleOf(tweener), d.afterScale);
}

// In reverse the element starts at alpha 1 and scale 1 and goes to 0 and 0.8, with the same
// delays. The lambda puts the direction's name into the test name.
INSTANTIATE_TEST_SUITE_P(Both, TweenerDirection,
                         ::testing::Values(Direction{"forward", true, 0, 0.8f, 1, 1, 1, 1},
                                           Direction{"reverse", false, 1, 1, 0, 0.8f, 0, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenerTest, WithoutStepsTheFinishComesAtOnce) {
    UITweener& tweener = MakeTweener("[]");
    std::optional<double> forwardAt, reverseAt;
    Watch(tweener.OnForwardFinish, forwardAt);
    Watch(tweener.OnReserveFinish, reverseAt);
    // The world is not stepped before the checks, so the relay has to fire inside the call itself.
    tweener.PlayAnim(true);
    EXPECT_TRUE(forwardAt);
    tweener.AnimOut();
    EXPECT_TRUE(reverseAt);
    EXPECT_FLOAT_EQ(tweener.MaxDuration(), 0);
}

TEST_F(TweenerTest, PlayAloneLeavesEachPropertyUntilItsDelayHasPassed) {
    UITweener& tweener = MakeTweener(PopIn);
    // 0.6 is neither the start nor the end value of the fade, so an early write to alpha would
    // show.
    tweener.Root->SetAlpha(0.6f);
    tweener.PlayAnim(true);
    Seconds(0.15);
    EXPECT_FLOAT_EQ(Alpha(tweener), 0.6f);
    // At 0.21 s the fade has barely begun. A tween that started from 0.6 without first applying
    // ValueFrom would still be well above 0.2.
    Seconds(0.06);
    EXPECT_LT(Alpha(tweener), 0.2f) << "set to its start value when the step began";
}

TEST_F(TweenerTest, HideInFinishDeactivatesOnTheFirstCompletedStep) {
    UITweener& tweener = MakeTweener(PopIn, R"(, "HideInFinish": true)");
    engine::GameObject& element = tweener.GetGameObject();
    std::optional<double> forwardAt;
    Watch(tweener.OnForwardFinish, forwardAt);
    tweener.AnimIn();
    // Stops 0.02 s before the scale step completes; the next stretch crosses 0.4 s while the fade
    // is still running.
    Seconds(0.38);
    EXPECT_TRUE(element.IsActiveSelf());
    Seconds(0.05);
    EXPECT_FALSE(element.IsActiveSelf()) << "hidden when the scale step ended at 0.4 s";
    // Reaches 0.63 s, past the finish at 0.5 s, which shows that a scheduled finish survives the
    // deactivation of its element.
    Seconds(0.2);
    EXPECT_TRUE(forwardAt) << "the scheduled finish still reports";
}

TEST_F(TweenerTest, DeactivatingStopsStepsStillWaitingForTheirDelay) {
    UITweener& tweener = MakeTweener(PopIn);
    tweener.AnimIn();
    // Deactivates at 0.1 s, halfway through the delay of the fade.
    Seconds(0.1);
    tweener.GetGameObject().SetActive(false);
    // Ends at 0.4 s on purpose: the fade would have been running since 0.2 s, but the finish at
    // 0.5 s, which still comes on an inactive element, has not yet set alpha to 1.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(Alpha(tweener), 0) << "the fade never started";
}

TEST_F(TweenerTest, MovesGoFromTheOriginAlongTheirDirectionAndTheLastMoveDecides) {
    UITweener& tweener = MakeTweener(R"([{"Anim": "MOVE_UP", "Duration": 0.2, "ValueFrom": 50, "ValueTo": 0},
                                        {"Anim": "MOVE_LEFT", "Duration": 0.2, "ValueFrom": 100, "ValueTo": 0}])",
                                     R"(, "originPos": [10, 20])");
    engine::Transform& t = tweener.Root->GetTransform();
    // MOVE_UP first puts the element at (10, 70), then MOVE_LEFT puts it at (-90, 20). A y of 20
    // proves that the moves are not added together.
    tweener.Reset();
    EXPECT_FLOAT_EQ(t.LocalPosition().x, -90);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 20);
    // Both end values are 0, so the element is back at its origin.
    tweener.Complete();
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 10);

    // Has no originPos in its template, so the origin is the position (10, 20) from its rect.
    UITweener& right =
        MakeTweener(R"([{"Anim": "MOVE_RIGHT", "Duration": 0.2, "ValueFrom": 0, "ValueTo": 100}])");
    EXPECT_FLOAT_EQ(right.originPos.x, 10) << "without originPos the resting place is where it stands";
    right.AnimIn();
    Seconds(0.1);
    // Checked merely as lying between the ends 10 and 110, so the test does not depend on the
    // easing curve.
    const float halfway = right.Root->GetTransform().LocalPosition().x;
    EXPECT_GT(halfway, 10);
    EXPECT_LT(halfway, 110);
    Seconds(0.15);
    EXPECT_FLOAT_EQ(right.Root->GetTransform().LocalPosition().x, 110);
    // Starts by jumping to the end value, x = 110, and returns to the origin within the 0.2 s of
    // the step.
    right.AnimOut();
    Seconds(0.25);
    EXPECT_FLOAT_EQ(right.Root->GetTransform().LocalPosition().x, 10);
}

TEST_F(TweenerTest, EverythingStandsStillAtTimeScaleZero) {
    UITweener& tweener = MakeTweener(PopIn);
    std::optional<double> forwardAt;
    Watch(tweener.OnForwardFinish, forwardAt);
    tweener.AnimIn();
    world.GetTime().SetTimeScale(0);
    // Twice the length of the play, so a finish or fade that ignored the time scale would have
    // shown itself.
    Seconds(1);
    EXPECT_FLOAT_EQ(Alpha(tweener), 0);
    EXPECT_FALSE(forwardAt);
    world.GetTime().SetTimeScale(1);
    // None of the play was used up while time stood still, so it needs its full 0.5 s from here.
    Seconds(0.55);
    EXPECT_TRUE(forwardAt);
    EXPECT_FLOAT_EQ(Alpha(tweener), 1);
}

TEST_F(TweenerTest, AutoPlayRunsForwardWhenEnabled) {
    UITweener& tweener = MakeTweener(PopIn, R"(, "AutoPlay": true)");
    // Nothing has been stepped or played by hand, so alpha 0 shows that enabling during
    // instantiation already applied the start values.
    EXPECT_FLOAT_EQ(Alpha(tweener), 0);
    Seconds(0.55);
    EXPECT_FLOAT_EQ(Alpha(tweener), 1);
    // Turning the element off and on runs OnEnable again, which resets alpha from 1 to 0 before
    // the new play.
    tweener.GetGameObject().SetActive(false);
    tweener.GetGameObject().SetActive(true);
    EXPECT_FLOAT_EQ(Alpha(tweener), 0) << "every enable starts again";
}

// A panel whose title drops in (0.3 s) and whose hidden hint would take 0.8 s.
constexpr const char* Group = R"({"name": "Panel", "rect": {},
    "components": [{"type": "UITweenPlayer", "ListTween": ["Title", "Hint"]}],
    "children": [
      {"name": "Title", "rect": {}, "components": [{"type": "CanvasGroup"},
        {"type": "UITweener", "Anims": [{"Anim": "FADE", "Duration": 0.3, "ValueFrom": 0, "ValueTo": 1}]}]},
      {"name": "Hint", "active": false, "rect": {}, "components": [{"type": "CanvasGroup"},
        {"type": "UITweener", "Anims": [{"Anim": "FADE", "Delay": 0.5, "Duration": 0.3, "ValueFrom": 0.2, "ValueTo": 0.9}]}]}]})";

// Plays a visible title of 0.3 s beside an inactive hint of 0.5 + 0.3 = 0.8 s; the hint takes no
// part but still sets the length of the group.
TEST_F(TweenerTest, APlayerSkipsInactiveTweenersButWaitsForTheLongest) {
    engine::GameObject& panel = Make(Group);
    UITweenPlayer& player = *panel.GetComponent<UITweenPlayer>();
    // Two entries in template order; the handles are dereferenced below, so both paths must have
    // been found, the inactive child's included.
    ASSERT_EQ(player.ListTween.size(), 2u);
    UITweener& title = *player.ListTween[0];
    UITweener& hint = *player.ListTween[1];
    EXPECT_FLOAT_EQ(player.MaxDuration(), 0.8f);
    std::optional<double> forwardAt, reverseAt;
    Watch(player.OnForwardFinish, forwardAt);
    Watch(player.OnReserveFinish, reverseAt);

    const double start = Now();
    player.PlayForward();
    EXPECT_FLOAT_EQ(Alpha(title), 0);
    // 1 differs from both values of the hint's fade, 0.2 and 0.9, so applying either of them would
    // be noticed.
    EXPECT_FLOAT_EQ(Alpha(hint), 1) << "the inactive tweener is left alone";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Alpha(title), 1);
    EXPECT_FALSE(forwardAt);
    // Reaches 0.85 s, just past the group finish at 0.8 s.
    Seconds(0.35);
    ASSERT_TRUE(forwardAt);
    EXPECT_NEAR(*forwardAt - start, 0.8, 0.015);

    player.PlayReserve();
    // Complete has put the title at its end value, from which the reverse fade takes 0.3 s.
    EXPECT_FLOAT_EQ(Alpha(title), 1);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(Alpha(title), 0);
    // 0.85 s after the reverse play began, again past the 0.8 s of the group.
    Seconds(0.45);
    EXPECT_TRUE(reverseAt);
}

// Leaves ListTween out of the template, so the reader returns early and Play dispatches directly,
// without scheduling anything.
TEST_F(TweenerTest, AnEmptyPlayerReportsAtOnce) {
    engine::GameObject& panel =
        Make(R"({"name": "Panel", "rect": {}, "components": [{"type": "UITweenPlayer"}]})");
    UITweenPlayer& player = *panel.GetComponent<UITweenPlayer>();
    std::optional<double> forwardAt, reverseAt;
    Watch(player.OnForwardFinish, forwardAt);
    Watch(player.OnReserveFinish, reverseAt);
    player.PlayForward();
    player.PlayReserve();
    EXPECT_TRUE(forwardAt && reverseAt);
}

// Covers an unknown kind, a wrong value type, an unknown field, a negative time and a list that is
// no array. The second case has a valid first step, so its message must carry index 1.
TEST_F(TweenerTest, BadStepsAreNamedInTheTemplateError) {
    struct Case {
        const char* anims;
        // A fragment searched for within the message, so the surrounding text may vary.
        const char* expected;
    };
    for (const Case& c :
         {Case{R"([{"Anim": "SPIN"}])", "Anims: [0]: Anim \"SPIN\" is not one of"},
          Case{R"([{"Anim": "FADE"}, {"Anim": "FADE", "Delay": "soon"}])", "[1]: Delay is not a number"},
          Case{R"([{"Anim": "FADE", "Speed": 2}])", "unknown field \"Speed\""},
          Case{R"([{"Anim": "FADE", "Duration": -1}])", "must not be negative"},
          Case{R"({"Anim": "FADE"})", "Anims: is not a list of steps"}}) {
        engine::PrefabLoadResult r = engine::ParsePrefab(
            std::string(R"({"name": "X", "rect": {}, "components": [{"type": "UITweener", "Anims": )") +
                c.anims + "}]}",
            "prefabs/Bad.json", "/nonexistent", Registry());
        EXPECT_FALSE(r);
        // The message must also name the template it came from, so a content error can be traced
        // to its source.
        EXPECT_NE(r.error.find("prefabs/Bad.json"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

} // namespace
} // namespace game
