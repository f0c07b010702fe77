// The shop hub: its four entries behind the network check, their analytics, and the way back.
#include "game/screens/shop/tests/ShopFixture.h"

#include <functional>

namespace game {
namespace {

using testing::LoggedEvent;
using testing::ShopTest;

// One button of the hub with the Placement value it logs and the panel it leads to. NONE marks the
// entry that opens no panel of its own here but calls a route.
struct Entry {
    const char* button;
    const char* placement;
    UI_PANEL opens;
};

const Entry kEntries[] = {
    {"OnClickGunShop", "GunShop", UI_PANEL::GunShopScreen},
    {"OnClickBFSkinShop", "BFShop", UI_PANEL::SkinShopScreen},
    {"OnClickGFSkinShop", "GFShop", UI_PANEL::SkinShopScreen},
    {"OnClickAmoraShop", "AmoraShop", UI_PANEL::NONE}, // the dating screen, through ScreenRoutes::openDating
};

class Hub : public ShopTest {
protected:
    // Can be called repeatedly in one test: showing the hub again brings it back after a shop has
    // replaced it.
    ShopScreen& Open() {
        ShopScreen::Show();
        Run(0.4);
        EXPECT_NE(ShopScreen::Instance.Get(), nullptr);
        EXPECT_EQ(CurrentScreen(), UI_PANEL::ShopScreen);
        return *ShopScreen::Instance;
    }
    static std::string Path(const Entry& e) { return std::string("Entries/") + e.button; }
};

TEST_F(Hub, WithoutNetworkEveryEntrySaysSoAndTheHubStays) {
    int datingOpened = 0;
    // The route is wired on purpose, so that a count of zero at the end proves the network check
    // stopped the press and not a missing route.
    ScreenRoutes::Current().openDating = [&] { ++datingOpened; };
    // Applies to this test only, since SetUp installs a new platform each time.
    engine::Platform::Get().Network().Force(false);
    ShopScreen& hub = Open();
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.button);
        // The click happens inside Sounds, so the empty result shows that a refused press does not
        // even play the touch sound.
        const std::vector<TYPE_SOUND> sounds = Sounds([&] { Click(hub, Path(e).c_str()); });
        Run(0.1);
        EXPECT_EQ(Warning(), "No Internet!");
        EXPECT_TRUE(sounds.empty());
        EXPECT_EQ(CurrentScreen(), UI_PANEL::ShopScreen);
        // The same address means the hub stayed open and was not closed and built again.
        EXPECT_EQ(ShopScreen::Instance.Get(), &hub);
        // Together with the 0.1 s above this makes 2.6 s, enough for the notice to be gone before
        // the next entry is tried.
        Run(2.5); // the notice closes after 2 s
        EXPECT_EQ(Warning(), "");
    }
    EXPECT_EQ(datingOpened, 0);
    EXPECT_TRUE(logged.empty());
}

TEST_F(Hub, EachEntryOpensItsScreenThenLogsOneClickShop) {
    int datingOpened = 0;
    ScreenRoutes::Current().openDating = [&] { ++datingOpened; };
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.button);
        // The entry of the previous round may have replaced the hub, so each round opens it again.
        ShopScreen& hub = Open();
        // Cleared after opening, so the exact comparison below covers the click alone.
        logged.clear();
        const std::vector<TYPE_SOUND> sounds = Sounds([&] { Click(hub, Path(e).c_str()); });
        Run(0.4);
        EXPECT_EQ(sounds, std::vector<TYPE_SOUND>{TYPE_SOUND::TOUCH});
        EXPECT_EQ(logged, (std::vector<LoggedEvent>{{"ClickShop", {{"Placement", e.placement}}}}));
        EXPECT_EQ(Warning(), "");
        if (e.opens == UI_PANEL::NONE) {
            // The count is 1 and not a growing number because only the last entry of the table
            // uses this route.
            EXPECT_EQ(datingOpened, 1);
            continue;
        }
        EXPECT_EQ(CurrentScreen(), e.opens);
        EXPECT_EQ(ShopScreen::Instance.Get(), nullptr) << "the hub was replaced";
        if (e.opens == UI_PANEL::SkinShopScreen) {
            // Both skin entries open the same panel, so the panel id cannot tell them apart; the
            // tab and its first skin do.
            const bool bf = std::string(e.placement) == "BFShop";
            EXPECT_EQ(SkinShopScreen::Instance->CurrentTab, bf ? SkinTab::Tab_BF : SkinTab::Tab_GF);
            EXPECT_EQ(Skin(0).myCfg->ID, bf ? Vexa_Skin::BF_Default : Vexa_Skin::GF_Default);
        }
    }
}

// SetUp empties ScreenRoutes, so openDating is not set here. The press must then end in a notice,
// leave the hub open and log no click.
TEST_F(Hub, DatingBeforeItIsWiredSaysComingSoonAndLogsNothing) {
    ShopScreen& hub = Open();
    Click(hub, "Entries/OnClickAmoraShop");
    Run(0.1);
    EXPECT_EQ(Warning(), "Coming soon");
    EXPECT_EQ(CurrentScreen(), UI_PANEL::ShopScreen);
    EXPECT_TRUE(logged.empty());
}

TEST_F(Hub, BackButtonsLeadToTheMainScreenFromTheHubAndToTheHubFromTheShops) {
    ShopScreen& hub = Open();
    EXPECT_EQ(Sounds([&] { Click(hub.CloseButton.Get()); }), std::vector<TYPE_SOUND>{TYPE_SOUND::TOUCH});
    EXPECT_EQ(mainScreenShown, 1);

    // The shops are opened directly and not through the hub's entries, which would log ClickShop
    // and spoil the check for an empty log at the end.
    const std::function<void()> shops[] = {[] { GunShopScreen::Show(); }, [] { SkinShopScreen::Show(true); }};
    for (const auto& show : shops) {
        show();
        Run(0.4);
        UIPanel* shop = Singleton<GUIManager>::Instance()->GetCurrentScreen();
        ASSERT_NE(shop, nullptr);
        Click(*shop, "Top/BackToMain");
        Run(0.4);
        EXPECT_EQ(CurrentScreen(), UI_PANEL::ShopScreen);
        EXPECT_NE(ShopScreen::Instance.Get(), nullptr);
    }
    // Still the one call from the hub's own button: leaving a shop goes to the hub and does not
    // pass through the main screen.
    EXPECT_EQ(mainScreenShown, 1);
    EXPECT_TRUE(logged.empty()) << "the way back logs nothing";
}

TEST_F(Hub, TheEntriesShowTheEquippedGunAndTheWornSkins) {
    // Set before the hub opens, so that it is in the record when the hub fills its entries.
    Record().CurrentGF = Vexa_Skin::GF_Default;
    ShopScreen& hub = Open();
    ASSERT_TRUE(hub.gfArt);
    // Compares the pointers, so the entry must use the catalogue's own skeleton and not another
    // load of the same art.
    EXPECT_EQ(hub.gfArt->skeletonData,
              ShopActions::Catalogue()->GetSkin(Vexa_Skin::GF_Default)->SkeletonData);
    EXPECT_EQ(hub.gunArt->skeletonData, ShopActions::Catalogue()->GetGun(Vexa_Gun::Default)->SkeletonData);
    EXPECT_EQ(CurrentAnimation(*hub.gunArt), "idle");
}

} // namespace
} // namespace game
