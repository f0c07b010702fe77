// The date popup made from its template: opened directly as the win screen opens it, and once
// through a won match.
#include "game/screens/dating/PopupDate.h"
#include "game/screens/dating/DateScreen.h"
#include "game/screens/dating/DateSkinItem.h"
#include "game/screens/dating/tests/DatingFixture.h"

#include "game/gameplay/panels/PlayScreen.h"
#include "game/gameplay/panels/WinScreen.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

using testing::DatingTest;

// Opens the popup with PopupDate::Show or through a won match, and compares the bar, message, tint
// and buttons with the record.
class DatePopup : public DatingTest {
protected:
    static float Fill(PopupDate& popup) { return popup.progressBar->GetFillAmount(); }
    // The default off tint passes: 0x1c1236 is about 0.11, 0.07 and 0.21. White, the default of
    // on, does not.
    static bool Dark(engine::Color tint) { return tint.r < 0.3f && tint.g < 0.3f && tint.b < 0.3f; }
};

// One win just made and the popup it must give. The bar runs from (progress - 1) / 5 to progress /
// 5, each capped at 1: two wins give 0.2 to 0.4, eight give 1.0 to 1.0.
struct PopupCase {
    const char* name;
    int index;
    Difficult difficulty;
    int progress;
    float from, to;
    const char* text; // null: the text is left as it was
    bool earned;
};

// The index picks the counter and the outfit, while the difficulty picks the wording. The EASY row
// keeps the two apart: its bar still moves, but no message is written.
const PopupCase popupCases[] = {
    {"fifth_normal_win", 1, Difficult::NORMAL, 5, 0.8f, 1.0f, "New apprearance unlocked!", true},
    {"second_hard_win", 2, Difficult::HARD, 2, 0.2f, 0.4f,
     "Play with Marlo 3 times more in Hard Mode to unlock", false},
    {"first_normal_win", 1, Difficult::NORMAL, 1, 0.0f, 0.2f,
     "Play with Marlo 4 times more in Normal Mode to unlock", false},
    {"fourth_hard_win", 2, Difficult::HARD, 4, 0.6f, 0.8f,
     "Play with Marlo 1 times more in Hard Mode to unlock", false},
    {"beyond_five", 2, Difficult::HARD, 8, 1.0f, 1.0f, "New apprearance unlocked!", true},
    {"easy_leaves_the_text", 1, Difficult::EASY, 2, 0.2f, 0.4f, nullptr, false},
};

TEST_F(DatePopup, TheBarMovesOnByTheWinJustMadeAndTheMessageSaysWhatIsLeft) {
    for (const PopupCase& c : popupCases) {
        SCOPED_TRACE(c.name);
        CharacterData& data = record->GetCharData(Vexa_Character::Marlo);
        // All rows use Marlo's entry, so the counter set by the row before has to be cleared
        // first.
        data = {};
        (c.index == 1 ? data.Progress1 : data.Progress2) = c.progress;
        data.CurrentSelect = 0;
        Context::selectedDiff = c.difficulty;
        // The panel object survives closing, so a marker can be put in its text beforehand. The
        // EASY row needs this to show that the message was left alone; on the first row the panel
        // may not exist yet.
        if (PopupDate* earlier = Panel<PopupDate>(UI_PANEL::PopupDate)) {
            earlier->explainText->SetText("as it was");
        }

        PopupDate::Show(Vexa_Character::Marlo, c.index);
        ASSERT_NE(PopupDate::Instance.Get(), nullptr);
        PopupDate& popup = *PopupDate::Instance;
        EXPECT_TRUE(IsOpen(UI_PANEL::PopupDate));
        // Read before any frame has run, so this is the value Show itself puts on the bar.
        EXPECT_NEAR(Fill(popup), c.from, 1e-4f) << "starts one win back";
        Run(0.25);
        // Halfway through the 0.5 s fill the bar need only be clearly between its ends, which
        // leaves the easing open. Past five wins it does not move, and there is nothing to check.
        if (c.from != c.to) {
            EXPECT_GT(Fill(popup), c.from + 0.02f);
            EXPECT_LT(Fill(popup), c.to - 0.02f);
        }
        // Brings the total to 0.55 s, just past FillSeconds.
        Run(0.3);
        EXPECT_NEAR(Fill(popup), c.to, 1e-4f) << "there after half a second";

        EXPECT_EQ(popup.explainText->GetText(), c.text ? c.text : "as it was");
        // The outfit is put on even while locked; only the tint hides it.
        EXPECT_EQ(Skin(*popup.currentGirl), "outfit" + std::to_string(c.index)) << "dressed in that outfit";
        EXPECT_EQ(popup.CharacterTint(), c.earned ? popup.on : popup.off);
        EXPECT_EQ(Dark(popup.CharacterTint()), !c.earned) << "a dark silhouette until earned";
        EXPECT_EQ(Shown(popup.btnUse), c.earned);
        EXPECT_EQ(Shown(popup.btnInfo), !c.earned);
        // No row has worn the outfit yet, so even an earned one shows no in-use mark.
        EXPECT_FALSE(Shown(popup.inUse));

        // Closed at the end of each row, so that the next Show starts from a closed popup.
        Click(popup.CloseButton.Get());
        Run(0.4);
        EXPECT_FALSE(IsOpen(UI_PANEL::PopupDate));
        EXPECT_EQ(PopupDate::Instance.Get(), nullptr);
    }
}

// The outfit is worn and saved within the click itself; only the change of panels needs time,
// hence the record is checked before the next Run.
TEST_F(DatePopup, UseWearsTheOutfitAtOnceAndOpensTheDatingScreenOnThatCharacter) {
    record->GetCharData(Vexa_Character::Juniper).Progress2 = 5;
    Context::selectedDiff = Difficult::HARD;
    PopupDate::Show(Vexa_Character::Juniper, 2);
    Run(0.6);
    PopupDate& popup = *PopupDate::Instance;
    Click(popup.btnUse.Get());
    EXPECT_EQ(record->GetCharData(Vexa_Character::Juniper).CurrentSelect, 2);
    EXPECT_NE(Saved().find("\"Juniper\":{\"Progress1\":0,\"Progress2\":5,\"CurrentSelect\":2}"),
              std::string::npos)
        << Saved();
    EXPECT_FALSE(Shown(popup.btnUse));
    // Asks for the object's own flag, which does not depend on whether the closing popup above it
    // is still active.
    EXPECT_TRUE(popup.inUse->IsActiveSelf());
    Run(0.4);
    EXPECT_FALSE(IsOpen(UI_PANEL::PopupDate));
    EXPECT_EQ(CurrentScreen(), UI_PANEL::DateScreen);
    DateScreen& screen = *DateScreen::Instance;
    EXPECT_EQ(screen.CurrentCfg->ID, Vexa_Character::Juniper);
    EXPECT_EQ(screen.charIndex, 1);
    EXPECT_EQ(Skin(*screen.character), "outfit2");
    EXPECT_TRUE(Shown(screen.items[2]->selected));
}

// The popup has to hand its character to the screen; opened without one, the screen would return
// to Nyx.
TEST_F(DatePopup, TheWayToTheDatingScreenOpensItOnThePopupsCharacter) {
    // The screen was seen before, on Nyx; the popup's character still wins.
    DateScreen::Show(Config(Vexa_Character::Nyx));
    Run(0.4);
    DateScreen::Instance->ButtonBack();
    Run(0.4);

    record->GetCharData(Vexa_Character::Juniper).Progress1 = 2;
    PopupDate::Show(Vexa_Character::Juniper, 1);
    Run(0.6);
    Click(PopupDate::Instance->btnInfo.Get());
    Run(0.4);
    EXPECT_FALSE(IsOpen(UI_PANEL::PopupDate));
    ASSERT_NE(DateScreen::Instance.Get(), nullptr);
    EXPECT_EQ(DateScreen::Instance->CurrentCfg->ID, Vexa_Character::Juniper);
    // Two of five wins, read from the record as the screen opens.
    EXPECT_EQ(DateScreen::Instance->items[1]->progressText->GetText(), "40%");
    EXPECT_EQ(record->GetCharData(Vexa_Character::Juniper).CurrentSelect, 0) << "only looking";
}

// Goes the whole way from the start of a match to the popup, with the song's enemy, Marlo, as
// partner.
TEST_F(DatePopup, TheFifthNormalWinOfAMatchOpensThePopupOverTheWinScreen) {
    ASSERT_TRUE(MenuRoutes::Current().showDate) << "the registration routes the win screen here";
    record->GetCharData(Vexa_Character::Marlo).Progress1 = 4;
    Context::selectedDiff = Difficult::NORMAL;
    PlayScreen::Show(true);
    // Marked when the match starts, well before the win that opens the popup.
    ASSERT_EQ(Context::WillShowDateUnlock, Vexa_Character::Marlo);
    PlayScreen& match = *PlayScreen::Instance;
    match.SetMaxScore(10);
    for (int i = 0; i < 8; ++i) {
        match.OnAddScore(500);
    }
    ++record->GetCharData(Vexa_Character::Marlo).Progress1; // the controller's count as the song ends
    // Must come after the count above: the popup reads five wins and so starts its bar at 0.8.
    // With the count still at 4 it would start at 0.6.
    match.OnWin();
    EXPECT_EQ(CurrentScreen(), UI_PANEL::WinScreen);
    ASSERT_TRUE(IsOpen(UI_PANEL::PopupDate));
    PopupDate& popup = *PopupDate::Instance;
    EXPECT_EQ(popup.myGirl, Config(Vexa_Character::Marlo));
    // A NORMAL match leads to outfit 1.
    EXPECT_EQ(popup.index, 1);
    EXPECT_NEAR(Fill(popup), 0.8f, 1e-4f);
    Run(0.6);
    EXPECT_NEAR(Fill(popup), 1.0f, 1e-4f);
    EXPECT_EQ(popup.explainText->GetText(), "New apprearance unlocked!");
    EXPECT_TRUE(Shown(popup.btnUse));
}

// Static, so no popup is needed: the name and count go in as given, and the difficulty supplies
// the word before "Mode".
TEST(DatePopupText, CountsTheMissingWinsOfTheDifficulty) {
    EXPECT_EQ(PopupDate::MissingText("Nyx", 3, Difficult::HARD),
              "Play with Nyx 3 times more in Hard Mode to unlock");
    EXPECT_EQ(PopupDate::MissingText("Kit", 1, Difficult::NORMAL),
              "Play with Kit 1 times more in Normal Mode to unlock");
}

} // namespace
} // namespace game
