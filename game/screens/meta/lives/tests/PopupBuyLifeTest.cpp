// The lives popup made from its template: prices, buying with gold, and the way to the wheel.
#include "game/screens/meta/lives/PopupBuyLife.h"
#include "game/progress/SaveLimits.h"
#include "game/screens/meta/lives/RegisterLivesComponents.h"
#include "game/screens/meta/wheel/PopupLuckyWheel.h"
#include "game/screens/meta/wheel/PopupLuckyWheelReward.h"
#include "game/screens/meta/wheel/tests/MetaPanelFixture.h"
#include "game/ui/PopupWarning.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <limits>

namespace game {
namespace {

// Adds a few helpers to the shared panel fixture, which supplies the record, the saved text and
// the list of events the tests read.
class BuyLife : public testing::MetaPanelTest {
protected:
    std::vector<std::string> RegisterPanels() override {
        RegisterLivesComponents();
        return {"PopupBuyLife.json"};
    }
    // No frames are run after Show, so the checks see what Init has written at once.
    PopupBuyLife& Open() {
        PopupBuyLife::Show();
        PopupBuyLife* popup = Panel<PopupBuyLife>(UI_PANEL::PopupBuyLife);
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // Presses a child button found by name. A failed ASSERT leaves only this helper, so the
    // calling test goes on.
    void Click(PopupBuyLife& popup, const char* name) {
        engine::Transform* t = popup.GetTransform().Find(name);
        ASSERT_NE(t, nullptr) << name;
        auto* button = t->GetGameObject().GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << name;
        button->onClick.Invoke();
    }
    // Empty once the warning has closed, even if its panel still exists with the old text.
    std::string Warning() {
        auto* warning = Panel<PopupWarning>(UI_PANEL::PopupWarning);
        return warning && IsOpen(UI_PANEL::PopupWarning) ? warning->MessageText->GetText() : "";
    }
};

// The shown price follows the same formula: 3000 × 5 − 7000 = 8000.
TEST_F(BuyLife, ThePriceRisesByThreeThousandWithEveryLife) {
    const std::pair<int, int> prices[] = {{3, 2000}, {4, 5000}, {5, 8000}, {10, 23000}};
    for (const auto& [lives, price] : prices) {
        EXPECT_EQ(PopupBuyLife::PriceOfNextLife(lives), price) << lives << " lives";
    }
    record->LifeCount = 5;
    PopupBuyLife& popup = Open();
    EXPECT_EQ(popup.txtGold->GetText(), "8000");
    EXPECT_EQ(popup.txtLife->GetText(), "5");
}

// 2000 gold against a price of 2000 passes, since only a smaller purse is refused, and leaves
// exactly 0.
TEST_F(BuyLife, ExactlyThePriceBuysALifeAndShowsTheNextPrice) {
    record->Gold = 2000;
    PopupBuyLife& popup = Open();
    EXPECT_EQ(popup.txtGold->GetText(), "2000");
    Click(popup, "ButtonBuy");
    EXPECT_EQ(record->Gold, 0);
    EXPECT_EQ(record->LifeCount, 4);
    EXPECT_EQ(popup.txtGold->GetText(), "5000");
    EXPECT_NE(Saved().find("\"LifeCount\":4"), std::string::npos) << Saved();
    EXPECT_EQ(events, (std::vector<std::string>{"gold", "life"}));
    ASSERT_TRUE(IsOpen(UI_PANEL::PopupLuckyWheelReward));
    auto* reward = Panel<PopupLuckyWheelReward>(UI_PANEL::PopupLuckyWheelReward);
    EXPECT_EQ(reward->ShownReward(), PopupLuckyWheelReward::RewardLife);
    EXPECT_EQ(reward->txtReawrd->GetText(), "+1");
}

// One gold short of the price. An empty saved text proves that the refusal comes before any save.
TEST_F(BuyLife, TooLittleGoldChangesNothing) {
    record->Gold = 1999;
    PopupBuyLife& popup = Open();
    Click(popup, "ButtonBuy");
    EXPECT_EQ(Warning(), "Not enough Gold!");
    EXPECT_EQ(record->Gold, 1999);
    EXPECT_EQ(record->LifeCount, 3);
    EXPECT_EQ(popup.txtGold->GetText(), "2000");
    EXPECT_EQ(Saved(), "") << "nothing was saved";
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(IsOpen(UI_PANEL::PopupLuckyWheelReward));
}

TEST_F(BuyLife, BuyingNeverPaysAndStopsAtTheMostLives) {
    // Every count a record can hold is priced at 2000 or more, and the price stays an int.
    for (int lives :
         {std::numeric_limits<int>::min(), -3, 0, 1, 2, 3, 715830, std::numeric_limits<int>::max()}) {
        const int price = PopupBuyLife::PriceOfNextLife(lives);
        EXPECT_GE(price, 2000) << lives << " lives";
        EXPECT_LE(price, 3000 * SaveLimits::MaxLifeCount - 7000) << lives << " lives";
    }
    // At the most lives the game grants, nothing is sold and no gold is taken.
    record->Gold = std::numeric_limits<int>::max();
    // With the purse at its largest value, only the limit on lives can be the reason for the
    // refusal.
    record->LifeCount = SaveLimits::MaxLifeCount;
    PopupBuyLife& popup = Open();
    Click(popup, "ButtonBuy");
    EXPECT_EQ(Warning(), PopupBuyLife::AllLives);
    EXPECT_EQ(record->Gold, std::numeric_limits<int>::max());
    EXPECT_EQ(record->LifeCount, SaveLimits::MaxLifeCount);
    EXPECT_EQ(Saved(), "") << "nothing was saved";
    // One below it, the last life is sold from a full purse.
    record->LifeCount = SaveLimits::MaxLifeCount - 1;
    // The record was changed behind the popup's back. Without this Init the stored price would
    // still be that of the full count, 3000 more than expected below.
    popup.Init();
    // Gives the two-second warning time to close.
    Run(2.5);
    Click(popup, "ButtonBuy");
    EXPECT_EQ(record->LifeCount, SaveLimits::MaxLifeCount);
    EXPECT_EQ(record->Gold, std::numeric_limits<int>::max() - (3000 * (SaveLimits::MaxLifeCount - 1) - 7000));
}

// Follows the whole round trip: lives popup, wheel, a life won there, and back.
TEST_F(BuyLife, GetMoreGoesToTheWheelWhichBringsThisPopupBackWithAFreshPrice) {
    PopupBuyLife& popup = Open();
    Click(popup, "ButtonGetMore");
    Run(0.5);
    EXPECT_FALSE(IsOpen(UI_PANEL::PopupBuyLife));
    ASSERT_TRUE(IsOpen(UI_PANEL::PopupLuckyWheel));
    auto* wheel = Panel<PopupLuckyWheel>(UI_PANEL::PopupLuckyWheel);
    // Takes the lowest value of the range in place of a random one, so the outcome of the spin is
    // fixed.
    wheel->randomRange = [](int lo, int) { return lo; }; // slot 0: one life
    wheel->ButtonAds();
    Run(3.6);
    EXPECT_EQ(record->LifeCount, 4);
    Panel<UIPanel>(UI_PANEL::PopupLuckyWheelReward)->Close();
    wheel->Close();
    Run(0.5);
    EXPECT_FALSE(IsOpen(UI_PANEL::PopupLuckyWheel));
    ASSERT_TRUE(IsOpen(UI_PANEL::PopupBuyLife));
    // The old reference still serves after the popup has closed and come back, and the life won
    // has raised the price: 3000 × 4 − 7000.
    EXPECT_EQ(popup.txtGold->GetText(), "5000");

    Click(popup, "ButtonClose");
    Run(0.5);
    EXPECT_FALSE(IsOpen(UI_PANEL::PopupBuyLife));
}

} // namespace
} // namespace game
