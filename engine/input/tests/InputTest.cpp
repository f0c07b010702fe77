/*
 * Drives Input through a World: each test feeds events, steps the world and reads what that frame
 * shows. The pointer's edges are covered by a table of event sequences; separate tests cover
 * position, keys, scroll and the moment at which components see the input.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr double frame = 1.0 / 60;

// What the pointer reads in one frame: down this frame, held, up this frame.
struct Edges {
    bool down, held, up;
    bool operator==(const Edges&) const = default;
};

struct PointerCase {
    const char* name;
    // Per frame: the events fed before it, as a string ('d' down, 'u' up), and what it reads.
    std::vector<std::pair<std::string, Edges>> frames;
};

// Each PointerCase becomes one test, named after its `name` by the generator at the end of the
// instantiation, so names must be unique and valid in a test name.
class PointerEdges : public ::testing::TestWithParam<PointerCase> {};

} // namespace

// One Input lives through all frames of a case, so a press in one frame is still held in the next.
// The position is the same throughout, as only the edges matter here.
TEST_P(PointerEdges, EachFrameReadsTheEventsFedBeforeIt) {
    World world;
    Input& input = world.Service<Input>();
    int index = 0;
    for (const auto& [events, expected] : GetParam().frames) {
        for (char e : events) {
            if (e == 'd') {
                input.FeedPointerDown({10, 20});
            } else {
                input.FeedPointerUp({10, 20});
            }
        }
        // An empty event string still steps, which shows that the edges clear by themselves.
        world.Step(frame);
        const Edges seen{input.GetPointerDown(), input.GetPointer(), input.GetPointerUp()};
        EXPECT_EQ(seen, expected) << "frame " << index << ": down " << seen.down << " held " << seen.held
                                  << " up " << seen.up;
        ++index;
    }
}

// In "dud" the first down sets both down and held, the up clears held and sets up, and the last
// down sets held again. The frame therefore reads true, true, true, and the empty one after it
// false, true, false. With "du" held ends false, yet GetPointer still reads true for that one
// frame because the press happened in it.
INSTANTIATE_TEST_SUITE_P(
    Input, PointerEdges,
    ::testing::Values(
        PointerCase{"PressHoldRelease",
                    {{"d", {true, true, false}},
                     {"", {false, true, false}},
                     {"", {false, true, false}},
                     {"u", {false, false, true}},
                     {"", {false, false, false}}}},
        PointerCase{"PressAndReleaseInOneFrameAreBothSeen",
                    {{"du", {true, true, true}}, {"", {false, false, false}}}},
        PointerCase{"ReleaseAndPressAgainInOneFrame",
                    {{"d", {true, true, false}}, {"ud", {true, true, true}}, {"", {false, true, false}}}},
        PointerCase{"TapThenPressInOneFrameStaysHeld",
                    {{"dud", {true, true, true}}, {"", {false, true, false}}}},
        PointerCase{"SecondDownWhileHeldIsNoNewPress",
                    {{"d", {true, true, false}}, {"d", {false, true, false}}}},
        PointerCase{"ReleaseWithoutPressIsIgnored",
                    {{"u", {false, false, false}}, {"", {false, false, false}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Input, PositionFollowsEveryPointerEventAndStaysAfterRelease) {
    World world;
    Input& input = world.Service<Input>();
    input.FeedPointerMove({5, 6}); // hovering moves it too
    world.Step(frame);
    EXPECT_EQ(input.PointerPosition(), (Vector2{5, 6}));

    input.FeedPointerDown({100, 200});
    input.FeedPointerMove({110, 210});
    input.FeedPointerMove({120, 230});
    EXPECT_EQ(input.PointerPosition(), (Vector2{5, 6})); // nothing shows before the frame
    world.Step(frame);
    EXPECT_EQ(input.PointerPosition(), (Vector2{120, 230})); // the last one fed

    input.FeedPointerUp({130, 240});
    world.Step(frame);
    // The second step has no events, so it shows that the position outlives the frame of the
    // release.
    world.Step(frame);
    EXPECT_EQ(input.PointerPosition(), (Vector2{130, 240}));
    EXPECT_FALSE(input.GetPointer());
}

TEST(Input, KeysAreDownInTheirFirstFrameOnlyAndHeldUntilReleased) {
    World world;
    Input& input = world.Service<Input>();
    input.FeedKeyDown("space");
    input.FeedKeyDown("left");
    world.Step(frame);
    EXPECT_TRUE(input.GetKeyDown("space"));
    EXPECT_TRUE(input.GetKeyDown("left"));
    EXPECT_TRUE(input.GetKey("space"));
    EXPECT_FALSE(input.GetKeyDown("escape"));

    input.FeedKeyDown("space"); // the keyboard repeating a held key
    // The repeat is the only event in this frame: "space" is already held, so it gives no new
    // key-down, and "left" stays held without being fed again.
    world.Step(frame);
    EXPECT_FALSE(input.GetKeyDown("space"));
    EXPECT_FALSE(input.GetKeyDown("left"));
    EXPECT_TRUE(input.GetKey("space"));
    EXPECT_TRUE(input.GetKey("left"));

    input.FeedKeyUp("left");
    world.Step(frame);
    EXPECT_FALSE(input.GetKey("left"));
    EXPECT_TRUE(input.GetKey("space"));

    input.FeedKeyDown("escape"); // pressed and released between two frames
    input.FeedKeyUp("escape");
    world.Step(frame);
    EXPECT_TRUE(input.GetKeyDown("escape"));
    // The key is no longer held once the queue is replayed; GetKey is true here only because the
    // press fell in this frame.
    EXPECT_TRUE(input.GetKey("escape"));
    world.Step(frame);
    EXPECT_FALSE(input.GetKeyDown("escape"));
    EXPECT_FALSE(input.GetKey("escape"));
}

TEST(Input, ScrollAddsUpWithinAFrameAndClearsAfterIt) {
    World world;
    Input& input = world.Service<Input>();
    input.FeedScroll(1.5f);
    input.FeedScroll(-0.5f);
    world.Step(frame);
    // 1.5 - 0.5 = 1.0: both movements belong to the same frame and are summed, not replaced.
    EXPECT_FLOAT_EQ(input.ScrollDelta(), 1.0f);
    world.Step(frame);
    EXPECT_FLOAT_EQ(input.ScrollDelta(), 0.0f);
}

TEST(Input, GameCodeSeesTheFramesInputInItsUpdate) {
    // Records from inside Update rather than after Step, so the test fails if the input is applied
    // later than the components' updates.
    struct Reader : Component {
        std::function<void()> onUpdate;
        void Update() override { onUpdate(); }
    };
    World world;
    Input& input = world.Service<Input>();
    std::vector<bool> downs;
    // Set before the first Step, since calling an empty std::function would throw.
    world.CreateObject("R").AddComponent<Reader>().onUpdate = [&] {
        downs.push_back(input.GetPointerDown());
    };
    world.Step(frame);
    input.FeedPointerDown({1, 1});
    world.Step(frame);
    world.Step(frame);
    // One entry per step: nothing fed, the press, then the press held without a new edge.
    EXPECT_EQ(downs, (std::vector<bool>{false, true, false}));
}
