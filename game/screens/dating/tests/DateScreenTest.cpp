// The dating screen made from its template, driven through its buttons.
#include "game/screens/dating/DateScreen.h"
#include "game/screens/dating/DateSkinItem.h"
#include "game/screens/dating/tests/DatingFixture.h"
#include "game/ui/PopupWarning.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

using testing::DatingTest;

// Drives the screen as a player would: a test writes the record, opens the screen, presses
// buttons, then reads the cards, the character's skin and the saved text.
class DatingScreen : public DatingTest {
protected:
    // With a null cfg the screen picks the character itself: the one last viewed, or the first
    // datable one. The 0.4 s run gives it 24 frames to come up before the test looks at it.
    DateScreen& Open(const CharacterConfig* cfg = nullptr) {
        DateScreen::Show(cfg);
        Run(0.4);
        EXPECT_NE(DateScreen::Instance.Get(), nullptr);
        return *DateScreen::Instance;
    }
    // The index is also the outfit number kept in CurrentSelect: 0 the default, 1 the NORMAL
    // outfit, 2 the HARD one.
    static DateSkinItem& Card(DateScreen& screen, int index) {
        EXPECT_EQ(screen.items.size(), 3u);
        return *screen.items.at(static_cast<std::size_t>(index));
    }
    static engine::Button* ChooseButton(DateScreen& screen, int index) {
        return Card(screen, index).btnUse.Get();
    }
    CharacterData& Data(Vexa_Character id) { return record->GetCharData(id); }
    // The text alone would not do, because a closed panel can keep its last message; IsOpen
    // decides whether it counts.
    std::string WarningShown() {
        auto* warning = Panel<PopupWarning>(UI_PANEL::PopupWarning);
        return warning && IsOpen(UI_PANEL::PopupWarning) ? warning->MessageText->GetText() : "";
    }
};

// One saved state and what the three cards must make of it. A locked card's fill is its wins
// divided by five, so progress1 = 4 gives card 1 a fill of 0.8 and "80%".
struct CardCase {
    const char* name;
    int progress1, progress2, currentSelect;
    struct Look {
        bool locked;
        float fill;          // locked cards only
        const char* percent; // locked cards only
        // An open card has exactly one of these: the mark if it is the outfit worn, the choose
        // button if not. A locked card has neither.
        bool selected, choose;
    } cards[3];
    // Follows currentSelect: "basic" for 0, otherwise "outfit" and the number.
    const char* skin;
};

// Card 0 is always open; 1 and 2 open at five wins of their difficulty and stay open beyond.
const CardCase cardCases[] = {
    {"new",
     0,
     0,
     0,
     {{false, 0, "", true, false}, {true, 0.0f, "00%", false, false}, {true, 0.0f, "00%", false, false}},
     "basic"},
    {"one_short",
     4,
     2,
     0,
     {{false, 0, "", true, false}, {true, 0.8f, "80%", false, false}, {true, 0.4f, "40%", false, false}},
     "basic"},
    {"three_and_one",
     3,
     1,
     0,
     {{false, 0, "", true, false}, {true, 0.6f, "60%", false, false}, {true, 0.2f, "20%", false, false}},
     "basic"},
    {"normal_earned",
     5,
     0,
     0,
     {{false, 0, "", true, false}, {false, 0, "", false, true}, {true, 0.0f, "00%", false, false}},
     "basic"},
    {"beyond_five_hard_worn",
     7,
     12,
     2,
     {{false, 0, "", false, true}, {false, 0, "", false, true}, {false, 0, "", true, false}},
     "outfit2"},
    {"normal_worn",
     9,
     4,
     1,
     {{false, 0, "", false, true}, {false, 0, "", true, false}, {true, 0.8f, "80%", false, false}},
     "outfit1"},
};

// The rows share one world and the screen is not closed between them, so from the second row on
// this also checks that showing an open screen again refreshes the cards, the percentages and the
// skin.
TEST_F(DatingScreen, CardsShowLockedProgressOrTheChosenMarkAndTheCharacterWearsItsOutfit) {
    for (const CardCase& c : cardCases) {
        SCOPED_TRACE(c.name);
        CharacterData& data = Data(Vexa_Character::Marlo);
        // Written before Open, and in the order of the saved entry: Progress1, Progress2,
        // CurrentSelect.
        data = {c.progress1, c.progress2, c.currentSelect};
        DateScreen& screen = Open(Config(Vexa_Character::Marlo));
        EXPECT_EQ(screen.nameLb->GetText(), "Marlo");
        EXPECT_EQ(screen.BG->skeletonData, Config(Vexa_Character::Marlo)->BG);
        EXPECT_EQ(Skin(*screen.character), c.skin);
        const char* quests[] = {"Default outfit", "Play with Marlo 5 times in Normal difficulty",
                                "Play with Marlo 5 times in Hard difficulty"};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("card " + std::to_string(i));
            const CardCase::Look& look = c.cards[i];
            DateSkinItem& card = Card(screen, i);
            // The quest text must be right on open cards too, although they hide it; whether it is
            // visible is checked separately below.
            EXPECT_EQ(card.questLb->GetText(), quests[i]);
            EXPECT_EQ(Shown(card.lockedGroup), look.locked);
            EXPECT_EQ(Shown(card.questLb), look.locked);
            EXPECT_EQ(Shown(card.unlockedGroup), !look.locked);
            EXPECT_EQ(Shown(card.selected), look.selected);
            EXPECT_EQ(Shown(card.btnUse), look.choose);
            // Open cards hide the bar, and their fill and percent in the table are mere
            // placeholders, so they are not compared.
            if (look.locked) {
                EXPECT_FLOAT_EQ(card.ProgressBar->GetFillAmount(), look.fill);
                EXPECT_EQ(card.progressText->GetText(), look.percent);
            }
        }
    }
}

// Follows one outfit from 4 wins (80%, locked) to 5 (open), then wears it and takes it off again,
// checking record, save, skin and cards at each choice.
TEST_F(DatingScreen, TheFifthNormalWinOpensTheOutfitAndChoosingItIsSavedAtOnce) {
    Data(Vexa_Character::Marlo).Progress1 = 4;
    DateScreen& screen = Open();
    EXPECT_TRUE(Shown(Card(screen, 1).lockedGroup));
    EXPECT_EQ(Card(screen, 1).progressText->GetText(), "80%");
    // The win is counted while the screen is closed, so the next Open has to read it from the
    // record.
    screen.ButtonBack();
    Run(0.4);

    ++Data(Vexa_Character::Marlo).Progress1; // what a NORMAL win against Marlo adds
    // The result is dropped because reopening brings back the same panel object; the checks below
    // go on using the earlier reference.
    Open();
    EXPECT_FALSE(Shown(Card(screen, 1).lockedGroup));
    ASSERT_TRUE(Shown(ChooseButton(screen, 1)));
    // Earning an outfit does not put it on: CurrentSelect is still 0 here.
    EXPECT_FALSE(Shown(Card(screen, 1).selected));

    Click(ChooseButton(screen, 1));
    EXPECT_EQ(Data(Vexa_Character::Marlo).CurrentSelect, 1);
    // Matches the whole entry as text, so the order of the keys and the lack of spaces are part of
    // what is checked.
    EXPECT_NE(Saved().find("\"Marlo\":{\"Progress1\":5,\"Progress2\":0,\"CurrentSelect\":1}"),
              std::string::npos)
        << Saved();
    EXPECT_EQ(Skin(*screen.character), "outfit1");
    EXPECT_TRUE(Shown(Card(screen, 1).selected));
    EXPECT_FALSE(Shown(ChooseButton(screen, 1)));
    EXPECT_TRUE(Shown(ChooseButton(screen, 0)));

    // Going back to the default changes CurrentSelect only; the five wins stay, and card 1 stays
    // open.
    Click(ChooseButton(screen, 0));
    EXPECT_EQ(Data(Vexa_Character::Marlo).CurrentSelect, 0);
    EXPECT_NE(Saved().find("\"Marlo\":{\"Progress1\":5,\"Progress2\":0,\"CurrentSelect\":0}"),
              std::string::npos);
    EXPECT_EQ(Skin(*screen.character), "basic");
    // Looks for CONFIRM alone, so other sounds made on the way, such as the touch of going back,
    // do not matter.
    EXPECT_EQ(
        std::count(AudioAssistant::mixBuffer.begin(), AudioAssistant::mixBuffer.end(), TYPE_SOUND::CONFIRM),
        0)
        << "choosing plays no sound";
}

// Tries both locked outfits in two ways, through the screen's methods and through the lock buttons
// on the cards; each must end in the same warning.
TEST_F(DatingScreen, ChoosingALockedOutfitWarnsAndChangesNothing) {
    // One win short on both counters, the highest value at which an outfit is still locked.
    Data(Vexa_Character::Marlo) = {4, 4, 0};
    DateScreen& screen = Open();
    // The whole document is kept, so a change to any saved value, not just to Marlo's entry, would
    // show.
    const std::string before = Saved();
    ASSERT_FALSE(before.empty()) << "the entry was saved when it was made";

    struct Attempt {
        const char* how;
        std::function<void()> choose;
    } attempts[] = {
        {"SelectOutfit1", [&] { screen.SelectOutfit1(); }},
        {"SelectOutfit2", [&] { screen.SelectOutfit2(); }},
        {"the lock of card 1", [&] { Click(Card(screen, 1).btnLocked.Get()); }},
        {"the lock of card 2", [&] { Click(Card(screen, 2).btnLocked.Get()); }},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.how);
        a.choose();
        Run(0.3);
        EXPECT_EQ(WarningShown(), DateScreen::LockedWarning);
        EXPECT_EQ(Saved(), before);
        EXPECT_EQ(Data(Vexa_Character::Marlo).CurrentSelect, 0);
        EXPECT_EQ(Skin(*screen.character), "basic");
        EXPECT_TRUE(Shown(Card(screen, 0).selected));
        // Together with the 0.3 s above this makes 2.3 s, past the warning's 2 s. Each attempt
        // therefore begins with no warning up, and a leftover one cannot satisfy the next check.
        Run(2.0);
        EXPECT_EQ(WarningShown(), "") << "the warning goes after 2 s";
    }
}

// The catalogue lists GF, Marlo, Brass, Juniper, Nyx; without the two that cannot be dated, Marlo
// is 0, Juniper 1 and Nyx 2.
TEST_F(DatingScreen, TheArrowsWrapAroundTheDatableCharactersOnly) {
    DateScreen& screen = Open();
    ASSERT_EQ(screen.allDateChar.size(), 3u) << "GF and Brass cannot be dated";
    EXPECT_EQ(screen.CurrentCfg->ID, Vexa_Character::Marlo) << "the first time: the first datable character";

    // Each step starts where the one before ended: from Marlo (0) Previous wraps to Nyx (2), and
    // Next wraps back to Marlo (0). The last step must end on Nyx, since the reopening below
    // expects her.
    struct Step {
        const char* button;
        Vexa_Character shown;
        int index;
    } steps[] = {{"Previous", Vexa_Character::Nyx, 2},   {"Next", Vexa_Character::Marlo, 0},
                 {"Next", Vexa_Character::Juniper, 1},   {"Next", Vexa_Character::Nyx, 2},
                 {"Next", Vexa_Character::Marlo, 0},     {"Next", Vexa_Character::Juniper, 1},
                 {"Previous", Vexa_Character::Marlo, 0}, {"Previous", Vexa_Character::Nyx, 2}};
    for (const Step& s : steps) {
        const std::string name(ToString(s.shown));
        SCOPED_TRACE(std::string(s.button) + " to " + name);
        // The arrows are looked up by their path in the template, so renaming or moving them there
        // breaks this test.
        engine::Transform* arrow = screen.GetTransform().Find(std::string("Stage/") + s.button);
        ASSERT_NE(arrow, nullptr);
        Click(arrow->GetGameObject().GetComponent<engine::Button>());
        EXPECT_EQ(screen.CurrentCfg->ID, s.shown);
        EXPECT_EQ(screen.charIndex, s.index);
        EXPECT_EQ(screen.nameLb->GetText(), name);
        EXPECT_EQ(screen.character->MyCfg, Config(s.shown));
        EXPECT_EQ(Card(screen, 1).questLb->GetText(), "Play with " + name + " 5 times in Normal difficulty");
    }

    // Reopened without a character, the screen remembers where the player was.
    screen.ButtonBack();
    Run(0.4);
    EXPECT_EQ(Open().CurrentCfg->ID, Vexa_Character::Nyx);
    // Shown again while it is up, on another character: it stays up and follows.
    EXPECT_EQ(Open(Config(Vexa_Character::Juniper)).charIndex, 1);
    // Long enough for a transition begun by the second Show to finish, so a screen that closed
    // itself late would be caught.
    Run(0.5);
    EXPECT_TRUE(Shown(DateScreen::Instance.Get()));
    EXPECT_EQ(CurrentScreen(), UI_PANEL::DateScreen);
    EXPECT_EQ(DateScreen::Instance->nameLb->GetText(), "Juniper");
}

TEST_F(DatingScreen, ACharacterSeenForTheFirstTimeGetsASavedEntry) {
    // Asked with Contains rather than Data(), because GetCharData makes a missing entry and would
    // spoil the check.
    ASSERT_FALSE(record->CharDatas.Contains(Vexa_Character::Marlo));
    DateScreen& screen = Open();
    ASSERT_TRUE(record->CharDatas.Contains(Vexa_Character::Marlo));
    EXPECT_EQ(*record->CharDatas.Find(Vexa_Character::Marlo), CharacterData{});
    EXPECT_NE(Saved().find("\"Marlo\":{\"Progress1\":0,\"Progress2\":0,\"CurrentSelect\":0}"),
              std::string::npos)
        << Saved();
    // Opening makes an entry for the character on view only; Juniper gets hers once Next has
    // brought her up.
    EXPECT_FALSE(record->CharDatas.Contains(Vexa_Character::Juniper));
    screen.Next();
    EXPECT_NE(Saved().find("\"Juniper\":{"), std::string::npos);
}

TEST_F(DatingScreen, BackGoesToThePreviousScreenWithATouch) {
    DateScreen& screen = Open();
    Click(screen.CloseButton.Get());
    Run(0.4);
    // Closing clears Instance but keeps the object, inactive, which is why the screen reference
    // can still be used below.
    EXPECT_EQ(DateScreen::Instance.Get(), nullptr);
    EXPECT_FALSE(screen.GetGameObject().IsActiveSelf());
    EXPECT_EQ(mainScreenShown, 1) << "nothing below it: the main screen";
    EXPECT_NE(
        std::find(AudioAssistant::mixBuffer.begin(), AudioAssistant::mixBuffer.end(), TYPE_SOUND::TOUCH),
        AudioAssistant::mixBuffer.end());
    // Invoked directly because Click insists on a visible button. The count staying at 1 shows
    // that the listener is gone.
    screen.CloseButton->onClick.Invoke();
    EXPECT_EQ(mainScreenShown, 1) << "the back button is unhooked while the screen is closed";
}

// Needs no world, as both functions are static. The first five fills are those of a card with 0 to
// 4 wins; 0.05 checks that a single digit gets a leading zero.
TEST(DateCardText, PercentHasTwoDigitsAndQuestsNameTheCharacter) {
    struct Case {
        float fill;
        const char* shown;
    } cases[] = {{0.0f, "00%"}, {0.2f, "20%"}, {0.4f, "40%"}, {0.6f, "60%"}, {0.8f, "80%"}, {0.05f, "05%"}};
    for (const Case& c : cases) {
        EXPECT_EQ(DateSkinItem::PercentText(c.fill), c.shown) << c.fill;
    }
    EXPECT_EQ(DateSkinItem::QuestText(0, "Nyx"), "Default outfit");
    EXPECT_EQ(DateSkinItem::QuestText(2, "Nyx"), "Play with Nyx 5 times in Hard difficulty");
}

} // namespace
} // namespace game
