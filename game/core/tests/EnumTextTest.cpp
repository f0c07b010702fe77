/*
 * Checks the text tables of the game's enumerations and the rule that sorts panels into screens,
 * popups and notifications. One template walks the members of an enumeration and converts each to
 * text and back, and a single test applies it to the listed types. Other tests fix the edges:
 * exact spelling, numbers without a member, combined flags and the sizes of the content rosters.
 * The panel rule is checked twice, by free text from a table and by the numeric panel identifiers.
 */
#include "game/core/AnimKinds.h"
#include "game/core/ContentIds.h"
#include "game/core/Enums.h"
#include "game/core/PanelIds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace game;

namespace {

// Every member's text must lead back to that member, and no two members share a name or a value.
template <NamedEnum E> void ExpectRoundTrip() {
    std::set<std::string_view> names;
    std::set<std::int32_t> values;
    // The sets live for one call, so two different enumerations may share names and values; a
    // clash counts only within one of them.
    for (const EnumMember& m : Members<E>()) {
        // The second part of insert's result is false when the entry was there already, which is
        // how a duplicate shows.
        EXPECT_TRUE(names.insert(m.name).second) << "duplicate name " << m.name;
        EXPECT_TRUE(values.insert(m.value).second) << "duplicate value " << m.value;
        EXPECT_EQ(ToString(static_cast<E>(m.value)), m.name);
        const auto back = FromString<E>(m.name);
        // Reading an empty optional below would be undefined, so this one is an assertion. It
        // leaves just this helper: the remaining members of E go unchecked, but the calling test
        // carries on with the next enumeration.
        ASSERT_TRUE(back.has_value()) << m.name;
        EXPECT_EQ(static_cast<std::int32_t>(*back), m.value);
    }
}

} // namespace

TEST(EnumText, EveryEnumerationRoundTrips) {
    ExpectRoundTrip<Difficult>();
    ExpectRoundTrip<MODE_PLAY>();
    ExpectRoundTrip<SCENE_INDEX>();
    ExpectRoundTrip<UI_PANEL>();
    ExpectRoundTrip<PANEL_TYPE>();
    ExpectRoundTrip<TYPE_SOUND>();
    ExpectRoundTrip<Setting>();
    ExpectRoundTrip<QuestStatus>();
    ExpectRoundTrip<PushNotificationType>();
    ExpectRoundTrip<TYPE_DESTROY>();
    ExpectRoundTrip<TypeAdsFlags>();
    ExpectRoundTrip<SkinTab>();
    ExpectRoundTrip<UITweenerAnim::ANIM>();
    ExpectRoundTrip<UIPanelAnim::ANIM_IN>();
    ExpectRoundTrip<UIPanelAnim::ANIM_OUT>();
    ExpectRoundTrip<Vexa_Character>();
    ExpectRoundTrip<Vexa_Song>();
    ExpectRoundTrip<Vexa_Week>();
    ExpectRoundTrip<Vexa_Gun>();
    ExpectRoundTrip<Vexa_SkinType>();
    ExpectRoundTrip<Vexa_Skin>();
    ExpectRoundTrip<Vexa_DailyQuest>();
}

TEST(EnumText, NamesAreExactAndCaseSensitive) {
    EXPECT_EQ(ToString(MODE_PLAY::STORY_MODE), "STORY_MODE");
    EXPECT_EQ(FromString<MODE_PLAY>("STORY_MODE"), MODE_PLAY::STORY_MODE);
    EXPECT_FALSE(FromString<MODE_PLAY>("story_mode").has_value());
    EXPECT_FALSE(FromString<MODE_PLAY>("").has_value());
    EXPECT_FALSE(FromString<Difficult>("1").has_value()); // numbers are not names
    EXPECT_EQ(FromString<SkinTab>("Tab_GF"), SkinTab::Tab_GF);
    EXPECT_EQ(FromString<Vexa_Skin>("BF_Box"), Vexa_Skin::BF_Box);
}

TEST(EnumText, ValuesWithoutMemberHaveNoName) {
    // 9 and 18 are gaps in the panel numbering. A cast can still produce them, and the text is
    // then empty rather than that of a neighbour.
    EXPECT_EQ(ToString(static_cast<UI_PANEL>(9)), "");
    EXPECT_EQ(ToString(static_cast<UI_PANEL>(18)), "");
    EXPECT_FALSE(IsDefined(static_cast<UI_PANEL>(18)));
    // The combination is a legal value of the flags type but matches no single member, so it has
    // no text, although its parts can still be tested with HasFlag.
    EXPECT_EQ(ToString(TypeAdsFlags::Inter | TypeAdsFlags::Reward), "");
    EXPECT_TRUE(HasFlag(TypeAdsFlags::Inter | TypeAdsFlags::Reward, TypeAdsFlags::Reward));
    EXPECT_FALSE(HasFlag(TypeAdsFlags::Inter | TypeAdsFlags::Reward, TypeAdsFlags::Banner));
}

TEST(EnumText, ContentRostersHaveTheirCounts) {
    EXPECT_EQ(Members<Vexa_Character>().size(), 26u); // 25 characters and TOTAL
    EXPECT_EQ(Members<Vexa_Song>().size(), 51u);      // 50 songs and TOTAL
    EXPECT_EQ(Members<Vexa_Week>().size(), 18u);
    EXPECT_EQ(Members<Vexa_Gun>().size(), 28u);
    EXPECT_EQ(Members<Vexa_Skin>().size(), 12u);
    EXPECT_EQ(Members<Vexa_DailyQuest>().size(), 7u);
    // Every value from the first to the last member is used: content is looked up by number.
    for (int i = 0; i <= 25; ++i) {
        // The roster has 26 distinct values, as the round trip shows, so finding 0 to 25 all
        // defined means there is no gap and nothing outside that range.
        EXPECT_TRUE(IsDefined(static_cast<Vexa_Character>(i))) << i;
    }
    // The bound is inclusive because TOTAL, the 51st member, takes the number after the last song.
    for (int i = 0; i <= 50; ++i) {
        EXPECT_TRUE(IsDefined(static_cast<Vexa_Song>(i))) << i;
    }
    // Guns are counted to 27, the last of 28 members, hence the exclusive bound.
    for (int i = 0; i < 28; ++i) {
        EXPECT_TRUE(IsDefined(static_cast<Vexa_Gun>(i))) << i;
    }
}

// The names are views of string literals, which outlive the test table, so no copy is needed.
struct PanelCase {
    std::string_view name;
    PANEL_TYPE type;
};

class PanelTypeRule : public testing::TestWithParam<PanelCase> {};

TEST_P(PanelTypeRule, FirstMatchingWordDecides) {
    EXPECT_EQ(GetPanelType(GetParam().name), GetParam().type);
}

// Names holding two of the words fix the order of the tests: "PopupNotice" also contains "Noti"
// and still counts as a popup, so the popup word has to win over the notification word.
INSTANTIATE_TEST_SUITE_P(
    Names, PanelTypeRule,
    testing::Values(PanelCase{"MainScreen", PANEL_TYPE::SCREEN}, PanelCase{"PopupPause", PANEL_TYPE::POPUP},
                    PanelCase{"PopupScreen", PANEL_TYPE::SCREEN}, // "Screen" is tested first
                    PanelCase{"NotiGold", PANEL_TYPE::NOTIFICATION},
                    PanelCase{"PopupNotice", PANEL_TYPE::POPUP},
                    PanelCase{"popupPause", PANEL_TYPE::NONE}, // case-sensitive
                    PanelCase{"Loading", PANEL_TYPE::NONE}, PanelCase{"NONE", PANEL_TYPE::NONE},
                    PanelCase{"", PANEL_TYPE::NONE}));

TEST(PanelTypeRule, GameIdentifiersAreScreensOrPopups) {
    const std::set<int> screens{1, 2, 3, 4, 5, 6, 19, 20, 22, 23, 24};
    const std::set<int> popups{7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 21, 25, 26};
    // The range runs one past the highest number in the sets. 0, 9, 18 and 27 are in neither set
    // and must come out as NONE.
    for (int value = 0; value <= 27; ++value) {
        const PANEL_TYPE expected = screens.contains(value)  ? PANEL_TYPE::SCREEN
                                    : popups.contains(value) ? PANEL_TYPE::POPUP
                                                             : PANEL_TYPE::NONE;
        EXPECT_EQ(GetPanelType(static_cast<UI_PANEL>(value)), expected) << value;
    }
}
