// The gun shop made from its templates, driven through its cells as the player drives it.
#include "game/screens/shop/tests/ShopFixture.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <ostream>

namespace game {
namespace {

using testing::LoggedEvent;
using testing::ShopTest;

// Adds to the shop fixture a lookup in the saved ownership list and a check of the in-use markers
// across the visible cells.
class GunShop : public ShopTest {
protected:
    // Looks only at the record's list. The default gun is not listed there on a fresh save,
    // although its cell counts as unlocked.
    bool Owns(Vexa_Gun id) {
        const auto& owned = Record().UnlockedGuns;
        return std::find(owned.begin(), owned.end(), id) != owned.end();
    }
    /// In view: the cell of each gun shows the in-use marker exactly when it is `equipped`.
    void ExpectInUse(GunShopScreen& shop, Vexa_Gun equipped) {
        int checked = 0;
        for (int i = 0; i < shop.CellCount(); ++i) {
            engine::GameObject* go = shop.itemScrollView->CellAt(i);
            // A cell that is out of view has no object and is passed over.
            if (!go) {
                continue;
            }
            GunShopItem& cell = *go->GetComponent<GunShopItem>();
            SCOPED_TRACE(cell.myCfg->Name);
            // A locked gun must not carry the marker, and it does not count towards the owned guns
            // checked below.
            if (!cell.isUnlock) {
                EXPECT_FALSE(Shown(cell.usingObj.Get()));
                continue;
            }
            ++checked;
            // An owned gun shows either the marker or the use button, never both: the two
            // expectations are exact opposites.
            EXPECT_EQ(Shown(cell.usingObj.Get()), cell.myCfg->ID == equipped);
            EXPECT_EQ(Shown(cell.btnUse.Get()), cell.myCfg->ID != equipped);
        }
        EXPECT_GE(checked, 2) << "at least two owned guns in view, or the check shows nothing";
    }
};

TEST_F(GunShop, AFullPurseBuysAndAnEmptyOneCannot) {
    // The largest int shows that the price is subtracted without the balance overflowing on the
    // way.
    Record().Gold = std::numeric_limits<int>::max();
    OpenGuns();
    Gun(1).OnClickBuy();
    EXPECT_EQ(Record().Gold, std::numeric_limits<int>::max() - 2400);
    EXPECT_TRUE(Owns(Vexa_Gun::Popper));
    // The gold is changed behind the shop's back, after the cells were last drawn for a full
    // purse. The press itself therefore has to compare the price with the record.
    Record().Gold = 0;
    Gun(2).OnClickBuy();
    EXPECT_EQ(Record().Gold, 0) << "a purchase never leaves a negative balance";
    EXPECT_FALSE(Owns(Vexa_Gun(2)));
}

TEST_F(GunShop, AFreshSaveOwnsTheDefaultGunInUseWithoutBuyControls) {
    GunShopScreen& shop = OpenGuns();
    EXPECT_EQ(CurrentScreen(), UI_PANEL::GunShopScreen);
    EXPECT_EQ(shop.CellCount(), 6);
    // At least three cells in view lets the tests reach Gun(0) to Gun(2) without scrolling.
    EXPECT_GE(shop.itemScrollView->VisibleCellCount(), 3);
    EXPECT_EQ(shop.txtGold->GetText(), "0");

    GunShopItem& starter = Gun(0);
    EXPECT_EQ(starter.NameLb->GetText(), "Starter");
    EXPECT_TRUE(starter.isUnlock);
    EXPECT_FALSE(Shown(starter.groupLock.Get()));
    EXPECT_FALSE(Shown(starter.btnBuy.Get()));
    EXPECT_FALSE(Shown(starter.btnAds.Get()));
    EXPECT_TRUE(Shown(starter.usingObj.Get()));
    EXPECT_FALSE(Shown(starter.btnUse.Get()));
    // The preview is the gun's own skeleton, idling.
    ASSERT_TRUE(starter.Gun);
    EXPECT_EQ(starter.Gun->skeletonData, ShopActions::Catalogue()->GetGun(Vexa_Gun::Default)->SkeletonData);
    EXPECT_EQ(CurrentAnimation(*starter.Gun), "idle");

    GunShopItem& popper = Gun(1);
    EXPECT_FALSE(popper.isUnlock);
    EXPECT_TRUE(Shown(popper.btnBuy.Get()));
    EXPECT_FALSE(Shown(popper.groupUnlock.Get()));
    EXPECT_EQ(popper.txtBuyCost->GetText(), "2400");
    EXPECT_EQ(popper.adsCount->GetText(), "0/3");
    EXPECT_EQ(popper.liveAddTxt->GetText(), "+1");
    EXPECT_EQ(popper.goldAddTxt->GetText(), "+5");
    EXPECT_TRUE(Record().UnlockedGuns.empty()) << "looking changes nothing";
    // An empty document means that opening the shop has written no save.
    EXPECT_EQ(Saved(), "");
}

// One amount of gold, given relative to Popper's price of 2400: -1 stands for 2399, one short.
// `state` is the text expected on the buy button.
struct BuyCase {
    const char* name;
    int goldAbovePrice;
    bool affordable;
    const char* state;
};

// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const BuyCase& c, std::ostream* os) {
    *os << c.name;
}

class GunBuy : public GunShop, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(GunBuy, TheBuyButtonFollowsTheGoldAndAPurchaseEquipsOrChangesNothing) {
    const BuyCase& c = GetParam();
    Record().Gold = 2400 + c.goldAbovePrice; // Popper's price
    // Saving first gives `before` a real document with this gold in it, so the refused purchase
    // has something to be compared with.
    Database::SaveData();
    const std::string before = Saved();
    // A copy, not a reference, or the later comparison would hold the record against itself.
    const GameData recordBefore = Record();
    OpenGuns();
    GunShopItem& popper = Gun(1);
    EXPECT_EQ(popper.txtBuyState->GetText(), c.state);
    EXPECT_EQ(popper.btnBuy->interactable, c.affordable);

    // The handler is called directly, so the refusal is reached even in the case whose button is
    // not interactable.
    const std::vector<TYPE_SOUND> sounds = Sounds([&] { popper.OnClickBuy(); });
    // Read before any time passes: the shot animation has already given way to idling after the
    // 0.1 s run below.
    const std::string pose = CurrentAnimation(*popper.Gun);
    Run(0.1);
    if (!c.affordable) {
        EXPECT_EQ(Warning(), "Not enough gold!");
        EXPECT_EQ(Saved(), before) << "the save document is untouched";
        EXPECT_EQ(Record(), recordBefore);
        EXPECT_FALSE(popper.isUnlock);
        EXPECT_TRUE(sounds.empty());
        EXPECT_TRUE(logged.empty());
        return;
    }
    EXPECT_EQ(Warning(), "");
    EXPECT_EQ(sounds, std::vector<TYPE_SOUND>{TYPE_SOUND::TOUCH});
    // What is left is exactly the surplus: 2400 + 600 - 2400 = 600 in the "Plenty" case, 0 at the
    // exact price.
    EXPECT_EQ(Record().Gold, c.goldAbovePrice);
    EXPECT_TRUE(Owns(Vexa_Gun::Popper));
    EXPECT_EQ(Record().CurrentGun, Vexa_Gun::Popper);
    // The comma closes the number, so that 600 cannot match the start of a longer one such as
    // 6000.
    EXPECT_NE(Saved().find(fmt::format("\"Gold\":{},", c.goldAbovePrice)), std::string::npos) << Saved();
    EXPECT_NE(Saved().find("\"CurrentGun\":1,\"UnlockedGuns\":[1]"), std::string::npos) << Saved();
    EXPECT_TRUE(Shown(popper.usingObj.Get()));
    EXPECT_FALSE(Shown(popper.groupLock.Get()));
    EXPECT_EQ(pose, "action");
    EXPECT_EQ(CurrentAnimation(*popper.Gun), "idle") << "0.1 s later it idles again";
    EXPECT_EQ(logged, (std::vector<LoggedEvent>{{"BuyGun", {{"GunName", "Popper"}}}}));
    // The gold label and the other cells' buttons follow at once.
    EXPECT_EQ(GunShopScreen::Instance->txtGold->GetText(), std::to_string(c.goldAbovePrice));
    // The next gun costs 2900, and at most 600 is left in the affordable cases.
    EXPECT_EQ(Gun(2).txtBuyState->GetText(), "OUT OF COIN");
    EXPECT_FALSE(Gun(2).btnBuy->interactable);
    // A second press on the owned gun does nothing.
    EXPECT_TRUE(Sounds([&] { popper.OnClickBuy(); }).empty());
    EXPECT_EQ(Record().Gold, c.goldAbovePrice);
}

// The cases sit on both sides of the price and on it, which pins the comparison: equal gold is
// enough, one less is not. The lambda turns each name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Gold, GunBuy,
                         ::testing::Values(BuyCase{"ExactlyThePrice", 0, true, "UNLOCK"},
                                           BuyCase{"OneBelow", -1, false, "OUT OF COIN"},
                                           BuyCase{"Plenty", 600, true, "UNLOCK"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunShop, RewardPressesCountUntilTheLastOneUnlocksAndEquipsWithoutCountingIt) {
    Record().Gold = 100;
    OpenGuns();
    GunShopItem& popper = Gun(1);
    struct Press {
        const char* progress;
        int stored;
        bool unlocked;
    };
    // The label and the stored count rise together for two presses. The third unlocks, so the
    // count stays at 2 and its "2/3" serves only as the trace text.
    const Press presses[] = {{"1/3", 1, false}, {"2/3", 2, false}, {"2/3", 2, true}};
    for (const Press& p : presses) {
        SCOPED_TRACE(p.progress);
        // Emptied for each press, so the purchase event found after the loop can only come from
        // the last one.
        logged.clear();
        const std::vector<TYPE_SOUND> sounds = Sounds([&] { Click(popper.btnAds.Get()); });
        EXPECT_EQ(sounds, std::vector<TYPE_SOUND>{TYPE_SOUND::CONFIRM});
        EXPECT_EQ(Record().GetGunAdsWatched(Vexa_Gun::Popper), p.stored);
        // The closing brace after the number also shows that Popper is the only gun with counted
        // presses.
        EXPECT_NE(Saved().find(fmt::format("\"GunAds\":{{\"Popper\":{}}}", p.stored)), std::string::npos)
            << Saved();
        EXPECT_EQ(popper.isUnlock, p.unlocked);
        EXPECT_EQ(Owns(Vexa_Gun::Popper), p.unlocked);
        if (!p.unlocked) {
            EXPECT_EQ(popper.adsCount->GetText(), p.progress);
            EXPECT_TRUE(logged.empty());
            // Until the unlock, a counted press must not change the equipped gun.
            EXPECT_EQ(Record().CurrentGun, Vexa_Gun::Default);
        }
    }
    EXPECT_EQ(Record().CurrentGun, Vexa_Gun::Popper);
    EXPECT_NE(Saved().find("\"CurrentGun\":1,\"UnlockedGuns\":[1]"), std::string::npos) << Saved();
    EXPECT_EQ(logged, (std::vector<LoggedEvent>{{"BuyGun", {{"GunName", "Popper"}}}}));
    EXPECT_EQ(Record().Gold, 100) << "no gold is taken";
    ExpectInUse(*GunShopScreen::Instance, Vexa_Gun::Popper);
    // The owned gun's reward button is gone; pressing it anyway does nothing.
    EXPECT_FALSE(Shown(popper.btnAds.Get()));
    // The handler is called directly because the button is hidden; the cell itself has to refuse
    // an owned gun.
    EXPECT_TRUE(Sounds([&] { popper.OnBuyAds(); }).empty());
    EXPECT_EQ(Record().GetGunAdsWatched(Vexa_Gun::Popper), 2);
}

TEST_F(GunShop, PressesCountedOnAnEarlierVisitAndKeptAcrossARestartCarryOn) {
    OpenGuns();
    Click(Gun(1).btnAds.Get());
    Click(Gun(1).btnAds.Get());
    Click(GunShopScreen::Instance->CloseButton.Get());
    EXPECT_EQ(CurrentScreen(), UI_PANEL::ShopScreen);
    EXPECT_EQ(GunShopScreen::Instance.Get(), nullptr);

    // A restart: the record comes back from the stored document.
    std::optional<GameData> reloaded = Database::LoadData();
    // Stops the test here if nothing could be loaded, before the result is moved into the manager.
    ASSERT_TRUE(reloaded);
    // Replaced before the shop is opened again, so the new cells can only show presses that
    // reached the saved document.
    manager->Data = std::move(reloaded);

    // Goes back in through the hub's own entry, as a returning player would, then allows 0.4 s
    // before the gun shop is expected.
    Click(*ShopScreen::Instance, "Entries/OnClickGunShop");
    Run(0.4);
    ASSERT_EQ(CurrentScreen(), UI_PANEL::GunShopScreen);
    GunShopItem& popper = Gun(1);
    EXPECT_EQ(popper.adsCount->GetText(), "2/3");
    Click(popper.btnAds.Get());
    EXPECT_TRUE(popper.isUnlock);
    EXPECT_EQ(Record().CurrentGun, Vexa_Gun::Popper);
    // The unlocking press is not counted after a reload either, so the stored number stays at 2.
    EXPECT_EQ(Record().GetGunAdsWatched(Vexa_Gun::Popper), 2);
}

TEST_F(GunShop, EquippingMovesTheInUseMarkerInEveryVisibleCell) {
    Record().Gold = 10000;
    // Popper and the default gun make the two owned guns that ExpectInUse requires in view from
    // the start.
    Record().UnlockedGuns = {Vexa_Gun::Popper};
    GunShopScreen& shop = OpenGuns();
    ExpectInUse(shop, Vexa_Gun::Default);

    Click(Gun(2).btnBuy.Get()); // Sparkler, 2900
    ExpectInUse(shop, Vexa_Gun::Sparkler);
    // 10000 less Sparkler's 2900.
    EXPECT_EQ(shop.txtGold->GetText(), "7100");

    const std::vector<TYPE_SOUND> sounds = Sounds([&] { Click(Gun(1).btnUse.Get()); });
    // Equipping has a sound of its own, unlike buying, which plays TOUCH.
    EXPECT_EQ(sounds, std::vector<TYPE_SOUND>{TYPE_SOUND::RELOAD});
    EXPECT_EQ(Record().CurrentGun, Vexa_Gun::Popper);
    EXPECT_NE(Saved().find("\"CurrentGun\":1,"), std::string::npos) << Saved();
    ExpectInUse(shop, Vexa_Gun::Popper);
    EXPECT_EQ(CurrentAnimation(*Gun(1).Gun), "action");
    Run(0.5);
    EXPECT_EQ(CurrentAnimation(*Gun(1).Gun), "idle") << "back to idling after the shot";

    // A locked gun cannot be equipped.
    EXPECT_TRUE(Sounds([&] { Gun(3).Use(); }).empty());
    EXPECT_EQ(Record().CurrentGun, Vexa_Gun::Popper);
    // The single event is the purchase of Sparkler above.
    EXPECT_EQ(logged.size(), 1u) << "equipping logs nothing";
}

TEST_F(GunShop, ScrolledOutCellsComeBackBoundToTheirOwnGun) {
    // 4000 covers Popper's 2400 but not Slingshot, so the two cells must show different button
    // texts and a reused cell that kept its old one would be caught.
    Record().Gold = 4000;
    GunShopScreen& shop = OpenGuns();
    // Index 5 is the last of the six guns, far enough for the first cells to be reused.
    shop.itemScrollView->ScrollToIndex(5);
    GunShopItem& slingshot = Gun(5);
    EXPECT_EQ(slingshot.NameLb->GetText(), "Slingshot");
    EXPECT_EQ(slingshot.txtBuyState->GetText(), "OUT OF COIN");
    EXPECT_EQ(slingshot.adsCount->GetText(), "0/3");
    // The way back checks the reverse: cells that showed locked guns must show the owned starter
    // and the affordable Popper again.
    shop.itemScrollView->ScrollToIndex(0);
    EXPECT_TRUE(Gun(0).isUnlock);
    EXPECT_FALSE(Gun(1).isUnlock);
    EXPECT_EQ(Gun(1).txtBuyState->GetText(), "UNLOCK");
}

} // namespace
} // namespace game
