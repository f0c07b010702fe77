// The skin shop made from its templates: both tabs, buying, the reward press and wearing.
#include "game/screens/shop/tests/ShopFixture.h"

#include <fmt/format.h>

#include <algorithm>
#include <ostream>

namespace game {
namespace {

using testing::LoggedEvent;
using testing::ShopTest;

class SkinShop : public ShopTest {
protected:
    // The lit state of a tab is a child object named On; a tab or child that cannot be found
    // counts as off.
    static bool TabOn(SkinShopScreen& shop, const std::string& tab) {
        engine::Transform* on = shop.GetTransform().Find("Tabs/Show" + tab + "/On");
        return on && Shown(&on->GetGameObject());
    }
    /// The cell of `index`, scrolled into view when it is not.
    SkinShopItem& InView(int index) {
        // Scrolls only when the row has no cell, so a row already in view keeps its place.
        if (!SkinShopScreen::Instance->itemScrollView->CellAt(index)) {
            SkinShopScreen::Instance->itemScrollView->ScrollToIndex(index);
        }
        return Skin(index);
    }
    /// The skins of the visible cells, in list order.
    std::vector<Vexa_Skin> Listed(SkinShopScreen& shop) {
        // Rows out of view have no cell and are left out, so the result equals the full list only
        // when the whole tab fits in the view, as the two GF skins do.
        std::vector<Vexa_Skin> ids;
        for (int i = 0; i < shop.CellCount(); ++i) {
            if (engine::GameObject* go = shop.itemScrollView->CellAt(i)) {
                ids.push_back(go->GetComponent<SkinShopItem>()->myCfg->ID);
            }
        }
        return ids;
    }
};

TEST_F(SkinShop, AFreshSaveOwnsAndWearsTheDefaultSkinsOnTheirTabs) {
    struct Tab {
        bool bf;
        Vexa_Skin worn;
        SkinTab tab;
    };
    // GF comes last on purpose: the shop is still on that tab after the loop, where the check of
    // the skeleton art needs it.
    for (const Tab& t : {Tab{true, Vexa_Skin::BF_Default, SkinTab::Tab_BF},
                         Tab{false, Vexa_Skin::GF_Default, SkinTab::Tab_GF}}) {
        SCOPED_TRACE(ToString(t.worn));
        SkinShopScreen& shop = OpenSkins(t.bf);
        EXPECT_EQ(shop.CurrentTab, t.tab);
        EXPECT_EQ(CurrentScreen(), UI_PANEL::SkinShopScreen);
        SkinShopItem& first = Skin(0);
        EXPECT_EQ(first.myCfg->ID, t.worn);
        // Nothing has been bought in a new record, yet the default skin must count as owned and
        // show neither lock nor price.
        EXPECT_TRUE(first.isUnlock);
        EXPECT_FALSE(Shown(first.groupLock.Get()));
        EXPECT_FALSE(Shown(first.btnBuy.Get()));
        EXPECT_FALSE(Shown(first.btnAds.Get()));
        EXPECT_TRUE(Shown(first.usingObj.Get()));
        EXPECT_FALSE(Shown(first.btnUse.Get()));
        SkinShopItem& second = Skin(1);
        EXPECT_FALSE(second.isUnlock);
        EXPECT_EQ(second.txtBuyState->GetText(), "OUT OF COIN");
        EXPECT_EQ(second.txtBuyCost->GetText(), "2500");
    }
    // The GF default carries art: its preview is that skeleton, idling.
    SkinShopItem& gf = Skin(0);
    EXPECT_EQ(gf.Skin->skeletonData, ShopActions::Catalogue()->GetSkin(Vexa_Skin::GF_Default)->SkeletonData);
    EXPECT_EQ(CurrentAnimation(*gf.Skin), "idle");
}

TEST_F(SkinShop, EachTabListsOnlyItsBuyableSkinsAndSwitchingStartsAtTheTop) {
    SkinShopScreen& shop = OpenSkins(true);
    // Both lists follow the catalogue order, and BF_Origin stays in although the GF skin of that
    // name is left out, so the filter goes by CanBuy.
    EXPECT_EQ(shop.BfSkins,
              (std::vector<Vexa_Skin>{Vexa_Skin::BF_Default, Vexa_Skin::BF_Neo, Vexa_Skin::BF_Origin,
                                      Vexa_Skin::BF_Alter, Vexa_Skin::BF_Dark, Vexa_Skin::BF_Box}));
    EXPECT_EQ(shop.GfSkins, (std::vector<Vexa_Skin>{Vexa_Skin::GF_Default, Vexa_Skin::GF_Neo}))
        << "GF_Origin is not for sale";
    EXPECT_TRUE(TabOn(shop, "BF"));
    EXPECT_FALSE(TabOn(shop, "GF"));

    // Scrolls away from the top first; otherwise an offset of zero after the switch would prove
    // nothing.
    shop.itemScrollView->ScrollToIndex(5);
    ASSERT_GT(shop.itemScrollView->GetScrollOffset(), 0.0f) << "the BF list must be long enough to scroll";
    const std::vector<TYPE_SOUND> sounds = Sounds([&] { Click(shop, "Tabs/ShowGF"); });
    EXPECT_TRUE(sounds.empty()) << "switching tabs is silent";
    EXPECT_EQ(shop.CurrentTab, SkinTab::Tab_GF);
    EXPECT_EQ(shop.itemScrollView->GetScrollOffset(), 0.0f);
    EXPECT_EQ(Listed(shop), shop.GfSkins);
    EXPECT_TRUE(TabOn(shop, "GF"));
    EXPECT_FALSE(TabOn(shop, "BF"));

    Click(shop, "Tabs/ShowBF");
    // Only the first skin is compared, because the BF list is longer than the view and Listed
    // would miss the rows below it.
    EXPECT_EQ(Listed(shop).front(), Vexa_Skin::BF_Default);
    EXPECT_EQ(shop.itemScrollView->GetScrollOffset(), 0.0f);
}

// One way to unlock one skin. The index is the row within the tab, and the test asserts that this
// row really holds the named skin.
struct UnlockCase {
    const char* name;
    bool bfTab;
    int index;
    Vexa_Skin skin;
    bool withGold; // bought with gold, else the reward press
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const UnlockCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the shop helpers from one base and GetParam from the other.
class SkinUnlock : public SkinShop, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(SkinUnlock, UnlockingWearsTheSkinInItsOwnSlotOnlyAndLogsIt) {
    const UnlockCase& c = GetParam();
    // Enough for the skins at 2500 but far below the 20000 of BF_Box, so that case shows that the
    // reward press does not depend on gold.
    Record().Gold = 3000;
    OpenSkins(c.bfTab);
    SkinShopItem& cell = InView(c.index);
    ASSERT_EQ(cell.myCfg->ID, c.skin);
    const std::vector<TYPE_SOUND> sounds =
        Sounds([&] { Click(c.withGold ? cell.btnBuy.Get() : cell.btnAds.Get()); });
    EXPECT_EQ(sounds, std::vector<TYPE_SOUND>{c.withGold ? TYPE_SOUND::TOUCH : TYPE_SOUND::CONFIRM});

    EXPECT_TRUE(cell.isUnlock);
    EXPECT_TRUE(Shown(cell.usingObj.Get()));
    // The default skins are owned without being listed, so the list holds just the new one.
    EXPECT_EQ(Record().UnlockedSkins, std::vector<Vexa_Skin>{c.skin});
    // Each tab has its own slot: a BF skin changes CurrentBF and leaves CurrentGF at its default,
    // and the other way round.
    EXPECT_EQ(Record().CurrentBF, c.bfTab ? c.skin : Vexa_Skin::BF_Default);
    EXPECT_EQ(Record().CurrentGF, c.bfTab ? Vexa_Skin::GF_Default : c.skin);
    // Buying costs 3000 - 2500 = 500 left; the reward press leaves all 3000.
    EXPECT_EQ(Record().Gold, c.withGold ? 500 : 3000);
    // Finding the skin in the stored text shows that unlocking saves at once. Skins are stored as
    // their enum numbers.
    EXPECT_NE(Saved().find(fmt::format("\"UnlockedSkins\":[{}]", static_cast<int>(c.skin))),
              std::string::npos)
        << Saved();
    EXPECT_EQ(logged, (std::vector<LoggedEvent>{{"BuySkin", {{"SkinName", std::string(ToString(c.skin))}}}}));
    // An owned skin ignores the buy and reward buttons.
    EXPECT_TRUE(Sounds([&] {
                    // The handlers are called directly because an owned skin hides both buttons
                    // and Click would refuse to press them. They must do nothing by themselves,
                    // without sound or a second list entry.
                    cell.OnClickBuy();
                    cell.OnBuyAds();
                }).empty());
    EXPECT_EQ(Record().UnlockedSkins.size(), 1u);

    // Back to the default: the other slot stays as it is.
    SkinShopItem& classic = InView(0);
    EXPECT_FALSE(Shown(classic.usingObj.Get())) << "the default skin of that slot is no longer worn";
    const std::vector<TYPE_SOUND> wear = Sounds([&] { Click(classic.btnUse.Get()); });
    EXPECT_EQ(wear, std::vector<TYPE_SOUND>{TYPE_SOUND::TOUCH});
    EXPECT_EQ(Record().CurrentBF, Vexa_Skin::BF_Default);
    EXPECT_EQ(Record().CurrentGF, Vexa_Skin::GF_Default);
    // The stored numbers are 1 for BF_Default and 0 for GF_Default. The commas are part of the
    // search, so a longer number that begins with the same digit does not match.
    EXPECT_NE(Saved().find("\"CurrentBF\":1,\"CurrentGF\":0,"), std::string::npos) << Saved();
    EXPECT_TRUE(Shown(classic.usingObj.Get()));
    // Asks for the row again and does not reuse the earlier cell, since going to row 0 may have
    // scrolled it out of view.
    EXPECT_TRUE(Shown(InView(c.index).btnUse.Get()));
    EXPECT_EQ(logged.size(), 1u) << "wearing logs nothing";
}

// The last argument turns the case name into the test's suffix, so each name must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Skins, SkinUnlock,
                         ::testing::Values(UnlockCase{"BfRewardPress", true, 1, Vexa_Skin::BF_Neo, false},
                                           UnlockCase{"GfRewardPress", false, 1, Vexa_Skin::GF_Neo, false},
                                           UnlockCase{"BfGold", true, 1, Vexa_Skin::BF_Neo, true},
                                           UnlockCase{"BfDearRewardPress", true, 5, Vexa_Skin::BF_Box,
                                                      false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinShop, NotEnoughGoldChangesNothingAndAPurchaseRefreshesTheOtherCells) {
    Record().Gold = 5000;
    // Saves the gold set above first, so that the text kept here is the record as it stands and
    // any later save with a change would differ from it.
    Database::SaveData();
    const std::string before = Saved();
    SkinShopScreen& shop = OpenSkins(true);
    SkinShopItem& alter = Skin(3); // 8000
    EXPECT_EQ(alter.txtBuyState->GetText(), "OUT OF COIN");
    EXPECT_FALSE(alter.btnBuy->interactable);
    // The disabled button cannot be pressed through Click, so the handler is called directly: it
    // has to check the price itself and refuse with a notice.
    alter.OnClickBuy();
    EXPECT_EQ(Warning(), "Not enough gold!");
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(Record().Gold, 5000);
    EXPECT_FALSE(alter.isUnlock);

    // A price equal to the gold can be paid, 5000 of 5000.
    EXPECT_EQ(Skin(2).txtBuyState->GetText(), "UNLOCK"); // Origin, 5000
    // Leaves 5000 - 2500 = 2500, which no longer covers the 5000 of row 2. That cell has to change
    // its text and button without the shop being opened again.
    Click(Skin(1).btnBuy.Get());                         // Neon, 2500
    EXPECT_EQ(shop.txtGold->GetText(), "2500");
    EXPECT_EQ(Skin(2).txtBuyState->GetText(), "OUT OF COIN");
    EXPECT_FALSE(Skin(2).btnBuy->interactable);
}

} // namespace
} // namespace game
