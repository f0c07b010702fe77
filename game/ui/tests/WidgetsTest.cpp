// The widgets: progress bar, type writer, loading text, toggles, sprites and number formatting.

#include "GuiTestWorld.h"

#include "game/ui/UILabel.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIProgressBar.h"
#include "game/ui/UISprite.h"
#include "game/ui/UIToggle.h"
#include "game/ui/UITypeWriter.h"
#include "game/ui/Utils.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game::testing {
namespace {

// Adds Make, which places a widget straight into the world. Unlike AddTemplate it uses no inactive
// holder, so the widget is live unless its own text says otherwise.
class WidgetTest : public GuiTest {
protected:
    engine::GameObject& Make(const std::string& json) {
        engine::PrefabLoadResult r =
            engine::ParsePrefab(json, "prefabs/Widget.json", "/nonexistent", TestRegistry());
        EXPECT_TRUE(r) << r.error;
        return engine::Instantiate(*r.prefab, world);
    }
};

// The %s is filled in by BarJson. Sliced chooses between the two ways of showing a value: false
// changes the fill amount of FG, true its width. Thumb is found by its path below the bar.
constexpr const char* Bar = R"({"name": "Bar", "rect": {"size": [400, 20]},
    "components": [{"type": "UIProgressBar", "FG": "FG", "BG": "", "Thumb": "FG/Thumb", "Sliced": %s}, {"type": "Image"}],
    "children": [{"name": "FG", "rect": {"size": [400, 20]}, "components": [{"type": "Image", "fill": true}],
                  "children": [{"name": "Thumb", "rect": {"size": [10, 10]}, "components": [{"type": "Image"}]}]}]})";

std::string BarJson(bool sliced) {
    std::string s = Bar;
    s.replace(s.find("%s"), 2, sliced ? "true" : "false");
    return s;
}

// Going from 0.9 to 0.2 without the reverse flag, the fill first runs up to 1 in 0.1 s, then
// starts from empty and grows to 0.2. With the flag it falls straight from 0.9 to 0.2.
TEST_F(WidgetTest, AFillBarGoingDownWrapsAroundUnlessReversed) {
    engine::GameObject& go = Make(BarJson(false));
    auto& bar = *go.GetComponent<UIProgressBar>();
    engine::Image& fg = *bar.FG;
    bar.SetValue(0.9f, false);
    Seconds(0.5);
    bar.SetValue(0.2f, false);
    // Samples at 0.09 s and 0.12 s fall just before and just after the restart.
    Seconds(0.09);
    EXPECT_GT(fg.GetFillAmount(), 0.9f);
    Seconds(0.03);
    EXPECT_LT(fg.GetFillAmount(), 0.1f) << "restarted at empty after 0.1 s";
    Seconds(0.25);
    EXPECT_NEAR(fg.GetFillAmount(), 0.2f, 1e-4);

    bar.SetValue(0.9f, false);
    Seconds(0.5);
    bar.SetValue(0.2f, true);
    // In the middle of the fall the value must lie between both ends; a wrapped bar would be
    // outside that range.
    Seconds(0.15);
    EXPECT_GT(fg.GetFillAmount(), 0.2f);
    EXPECT_LT(fg.GetFillAmount(), 0.9f);
    Seconds(0.2);
    EXPECT_NEAR(fg.GetFillAmount(), 0.2f, 1e-4);
}

TEST_F(WidgetTest, ThumbRidesTheFillEdgeAndHidesNearFull) {
    engine::GameObject& go = Make(BarJson(false));
    auto& bar = *go.GetComponent<UIProgressBar>();
    // Sets the image directly, past SetValue, to show that the thumb follows the fill it finds on
    // the next update.
    bar.FG->SetFillAmount(0);
    Seconds(0.02);
    // FG is 400 wide and centred on its origin, so an empty fill has its edge at -200.
    EXPECT_NEAR(bar.Thumb->GetTransform().LocalPosition().x, -200, 1e-3);
    EXPECT_TRUE(bar.Thumb->IsEnabled());
    bar.FG->SetFillAmount(0.97f);
    Seconds(0.02);
    EXPECT_FALSE(bar.Thumb->IsEnabled());
}

// The width counterpart of the wrapping fill: 0.5 is 200 of 400 units. On the way to 0.25 the bar
// first widens to 400 in about 0.2 s, restarts from nothing and stops at 100.
TEST_F(WidgetTest, AWidthBarGoingDownRunsToFullThenGrowsAgain) {
    engine::GameObject& go = Make(BarJson(true));
    auto& bar = *go.GetComponent<UIProgressBar>();
    auto* fgRect = bar.FG->GetRectTransform();
    bar.SetValue(0.5f, false);
    Seconds(0.5);
    EXPECT_NEAR(fgRect->GetRect().width, 200, 1e-3);
    bar.SetValue(0.25f, false);
    Seconds(0.19);
    EXPECT_GT(fgRect->GetRect().width, 380);
    Seconds(0.02);
    EXPECT_LT(fgRect->GetRect().width, 60);
    Seconds(0.15);
    EXPECT_NEAR(fgRect->GetRect().width, 100, 1e-3);
}

// Three words over 4.5 s give a step of 4.5 / (3 × 1.5) = 1 s. The first word comes with the first
// step, and the third call shows the full content, which has no leading space.
TEST_F(WidgetTest, TypeWriterAddsAWordPerStep) {
    engine::GameObject& go =
        Make(R"({"name": "Say", "rect": {}, "components": [{"type": "Text"}, {"type": "UILabel"},
        {"type": "UITypeWriter", "Content": "one two three", "Duration": 4.5}]})");
    auto& writer = *go.GetComponent<UITypeWriter>();
    auto& label = *go.GetComponent<UILabel>();
    writer.StartEffect();
    Seconds(0.01);
    EXPECT_EQ(label.GetText(), " one");
    EXPECT_FALSE(writer.IsFinished);
    Seconds(1);
    EXPECT_EQ(label.GetText(), " one two");
    Seconds(1);
    EXPECT_EQ(label.GetText(), "one two three");
    EXPECT_TRUE(writer.IsFinished);

    // A single word is also the last word, so the first step already finishes.
    writer.Init("single", 3);
    writer.StartEffect();
    Seconds(0.01);
    EXPECT_EQ(label.GetText(), "single");
    writer.Init("no time at all", 0);
    writer.StartEffect();
    // No world step is needed: a duration of 0 makes StartEffect show the text before it returns.
    EXPECT_EQ(label.GetText(), "no time at all");
}

TEST_F(WidgetTest, LoadingTextCyclesEveryHalfSecond) {
    engine::GameObject& go = Make(R"({"name": "Loading", "active": false, "rect": {},
        "components": [{"type": "UILoading", "txt": "Label", "img": "Bar"}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": "Loading"}]},
                     {"name": "Bar", "components": [{"type": "Image", "fill": true}]}]})");
    // The prefab starts inactive, so the cycle begins here, at a known moment, and not while the
    // widget is being made.
    go.SetActive(true);
    auto& loading = *go.GetComponent<UILoading>();
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        Seconds(0.5);
        seen.push_back(loading.txt->GetText());
    }
    // The dots go from one to three and back to one. Samples at 0.5, 1, 1.5 and 2 s therefore find
    // two, three, one and two.
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading..", "Loading...", "Loading.", "Loading.."}));
    EXPECT_NEAR(loading.img->GetFillAmount(), 1, 1e-4);
    go.SetActive(false);
    // Hiding the widget must also stop its repeating call.
    EXPECT_FALSE(loading.IsInvoking());
}

// The three toggles name the same path "On", which is looked up below each toggle and so leads to
// three different objects. The group lists no toggles and collects them itself.
TEST_F(WidgetTest, SelectingAToggleShowsOnlyItsObjectsAndFiresOnlyItsEvent) {
    engine::GameObject& go = Make(R"({"name": "Tabs", "rect": {}, "components": [{"type": "UIToggleGroup"}],
        "children": [{"name": "A", "components": [{"type": "UIToggle", "toggleObj": ["On"]}], "children": [{"name": "On"}]},
                     {"name": "B", "components": [{"type": "UIToggle", "toggleObj": ["On"]}], "children": [{"name": "On"}]},
                     {"name": "C", "components": [{"type": "UIToggle", "toggleObj": ["On"]}], "children": [{"name": "On"}]}]})");
    std::string fired;
    std::vector<UIToggle*> toggles;
    go.GetComponentsInChildren(toggles);
    ASSERT_EQ(toggles.size(), 3u);
    for (UIToggle* t : toggles) {
        // Appends the object's name, so the string records both which events fired and how often.
        t->OnToggleEvent = [&fired, t] { fired += t->GetGameObject().name; };
    }
    toggles[1]->Select();
    EXPECT_EQ(fired, "B");
    EXPECT_FALSE(go.GetTransform().Find("A/On")->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(go.GetTransform().Find("B/On")->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(go.GetTransform().Find("C/On")->GetGameObject().IsActiveSelf());
}

TEST_F(WidgetTest, SpriteByNameNeedsAnAtlas) {
    engine::GameObject& go =
        Make(R"({"name": "Icon", "rect": {}, "components": [{"type": "Image"}, {"type": "UISprite"}]})");
    Seconds(0.01);
    auto& sprite = *go.GetComponent<UISprite>();
    sprite.SetSprite("gold");
    // Without an atlas the name cannot be resolved, and the image is left without a sprite.
    EXPECT_FALSE(go.GetComponent<engine::Image>()->sprite.IsValid());
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->sprites["gold"].bitmap = std::make_shared<engine::Bitmap>(4, 4);
    sprite.Atlas = atlas;
    sprite.SetSprite("gold");
    EXPECT_TRUE(go.GetComponent<engine::Image>()->sprite.IsValid());
    sprite.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(go.GetComponent<engine::Image>()->GetColor().a, 0.5f);
}

TEST_F(WidgetTest, ChangeTextWritesWholeNumbersAndMakesTweensUnscaled) {
    engine::GameObject& go = Make(R"({"name": "Score", "rect": {}, "components": [{"type": "Text"}]})");
    auto& text = *go.GetComponent<engine::Text>();
    Utils::ChangeText(text, 100, 350, 1, 0);
    // One second in 60 frames, checked at each frame because a decimal point could show up in the
    // intermediate values alone.
    for (int i = 0; i < 60; ++i) {
        world.Step(1.0 / 60);
        EXPECT_EQ(text.GetText().find('.'), std::string::npos);
    }
    // A little extra time, so rounding in the sum of the 60 steps cannot leave the count short of
    // 350.
    Seconds(0.1);
    EXPECT_EQ(text.GetText(), "350");
    EXPECT_EQ(world.Service<engine::TweenManager>().DefaultTimeMode(), engine::TimeMode::Unscaled);
}

// The cases cover both sides of the first comma (999 and 1000), a length divisible by three, where
// no comma may lead (100000), and a negative number, whose sign stays outside the grouping.
TEST(FormatTest, GroupsOfThreeDigits) {
    const std::pair<long, const char*> cases[] = {
        {0, "0"},           {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-45000, "-45,000"},
        {100000, "100,000"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Utils::ToFormatString(value), text);
    }
}

} // namespace
} // namespace game::testing
