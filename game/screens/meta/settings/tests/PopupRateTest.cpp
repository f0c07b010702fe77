// The rating popup: its stars, the store page from the build setting, and when the win screen
// opens it.
#include "game/screens/meta/settings/PopupRate.h"
#include "game/core/Context.h"
#include "game/gameplay/panels/WinScreen.h"
#include "game/screens/meta/settings/RegisterSettingsComponents.h"
#include "game/screens/meta/settings/StoreUrl.h"
#include "game/screens/meta/wheel/tests/MetaPanelFixture.h"
#include "game/ui/PopupWarning.h"

#include "engine/platform/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string_view>

namespace game {
namespace {

// Records the addresses handed to it and opens only what a browser would (http and https).
class RecordingOpener : public engine::UrlOpener {
public:
    explicit RecordingOpener(std::vector<std::string>& opened) : opened(opened) {}
    bool Open(std::string_view url) override {
        // The address is recorded before it is judged, so a refused one also appears in the list.
        opened.emplace_back(url);
        return url.starts_with("https://") || url.starts_with("http://");
    }

private:
    std::vector<std::string>& opened;
};

// Opens the rating popup from its template, with the platform's address opener replaced by
// RecordingOpener, so that a test can read which pages were asked for.
class Rating : public testing::MetaPanelTest {
protected:
    std::vector<std::string> RegisterPanels() override {
        RegisterSettingsComponents();
        return {"PopupRate.json"};
    }
    void SetUp() override {
        MetaPanelTest::SetUp();
        engine::Platform::Get().SetUrl(std::make_unique<RecordingOpener>(opened));
    }
    PopupRate& Open() {
        PopupRate::Show();
        PopupRate* popup = Panel<PopupRate>(UI_PANEL::PopupRate);
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // Presses the button through onClick, as the interface would, so the bindings made by the
    // popup are tested too.
    static void Click(PopupRate& popup, const std::string& name) {
        engine::Transform* t = popup.GetTransform().Find(name);
        ASSERT_NE(t, nullptr) << name;
        t->GetGameObject().GetComponent<engine::Button>()->onClick.Invoke();
    }
    static int LitStars(const PopupRate& popup) {
        int lit = 0;
        for (const auto& looks : popup.sprStar) {
            // Look 0 is the lit star and look 1 the dark one, and exactly one of them must be
            // active. A popup with three stars lit gives 3 here.
            EXPECT_NE(looks[0]->IsActiveSelf(), looks[1]->IsActiveSelf()) << "one look per star";
            lit += looks[0]->IsActiveSelf() ? 1 : 0;
        }
        return lit;
    }
    std::string Warning() {
        auto* warning = Panel<PopupWarning>(UI_PANEL::PopupWarning);
        // The text counts only while the warning is open; otherwise the result is empty, which the
        // tests read as no warning.
        return warning && IsOpen(UI_PANEL::PopupWarning) ? warning->MessageText->GetText() : "";
    }

    std::vector<std::string> opened;
};

TEST_F(Rating, FiveStarsOpenTheStorePageOfTheBuildSetting) {
    EXPECT_STREQ(StoreUrl, CONFIGURED_STORE_URL);
    PopupRate& popup = Open();
    EXPECT_EQ(LitStars(popup), 5);
    Click(popup, "OnClickConfirm");
    // Compares the whole list, so opening the page twice would fail just as not opening it would.
    EXPECT_EQ(opened, std::vector<std::string>{CONFIGURED_STORE_URL});
    EXPECT_EQ(Warning(), "");
    Run(0.5);
    EXPECT_FALSE(IsOpen(UI_PANEL::PopupRate));
    EXPECT_EQ(Saved(), "") << "the choice is not stored";
}

TEST_F(Rating, FewerStarsThankThePlayerInstead) {
    // Indices 0 to 3 light 1 to 4 stars: OnClickRate2 leaves 3 lit. Five stars are left out
    // because they open the store page instead.
    for (int index = 0; index < 4; ++index) {
        PopupRate& popup = Open();
        EXPECT_EQ(LitStars(popup), 5) << "every opening starts with five";
        Click(popup, "Stars/OnClickRate" + std::to_string(index));
        EXPECT_EQ(LitStars(popup), index + 1);
        Click(popup, "OnClickConfirm");
        EXPECT_EQ(Warning(), "Thanks for your feedback!");
        Run(2.5);
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(Rating, ARefusedAddressIsReportedAndNothingElseHappens) {
    // The opener refuses the first address for its file scheme and takes the second for its https
    // scheme; the return value must tell the two apart.
    EXPECT_FALSE(PopupRate::OpenStorePage("file:///etc/passwd"));
    EXPECT_TRUE(PopupRate::OpenStorePage("https://store.lanefire.example/app/lanefire"));
}

TEST_F(Rating, TheWinScreenOpensItAfterTheFirstWinOnly) {
    Context::modePlay = MODE_PLAY::FREE_PLAY;
    Context::selectedSong = Vexa_Song::Tutorial;
    Context::selectedDiff = Difficult::NORMAL;
    Context::WillShowDateUnlock = Vexa_Character::BF;
    RegisterMatchPanelComponents();
    // RegisterPanels has already filled this route through RegisterSettingsComponents. Without it
    // the win screen could not open the popup, so the test stops here.
    ASSERT_TRUE(MenuRoutes::Current().showRate) << "the settings module fills the win screen's route";
    ASSERT_EQ(Singleton<GUIManager>::Instance()
                  ->LoadTemplates(LANEFIRE_SOURCE_DIR "/assets")
                  .find("panels/WinScreen"),
              std::string::npos);

    // The first win sets IsShowRate and opens the popup. Both panels are then closed, so that the
    // check after the second win does not see a popup left over from the first.
    WinScreen::Show(4500, 0.9f);
    EXPECT_EQ(record->PlayCount, 1);
    EXPECT_TRUE(record->IsShowRate);
    ASSERT_TRUE(IsOpen(UI_PANEL::PopupRate));
    Panel<PopupRate>(UI_PANEL::PopupRate)->OnClickConfirm();
    Run(0.5);
    Panel<UIPanel>(UI_PANEL::WinScreen)->Close();
    Run(1.0);

    WinScreen::Show(4500, 0.9f);
    EXPECT_EQ(record->PlayCount, 2);
    EXPECT_FALSE(IsOpen(UI_PANEL::PopupRate)) << "once per save";
}

} // namespace
} // namespace game
