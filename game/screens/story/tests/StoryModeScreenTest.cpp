// The story mode screen made from its template over the shipped catalogue (18 weeks), driven
// through its buttons as the player drives it.
#include "game/screens/story/StoryModeScreen.h"
#include "game/content/CatalogueLoader.h"
#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/core/EventGlobalManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/RegisterGameplayComponents.h"
#include "game/gameplay/panels/MenuRoutes.h"
#include "game/gameplay/panels/RegisterMatchPanelComponents.h"
#include "game/progress/GameManager.h"
#include "game/progress/ProgressHooks.h"
#include "game/screens/story/RegisterStoryComponents.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RegisterUiComponents.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

using S = Vexa_Song;

// One call of the logEvent hook, copied out so that a test can compare its name and parameters
// after the screen has returned.
struct LoggedEvent {
    std::string name;
    ProgressHooks::EventParams params;
};

// Each test gets its own world holding the catalogue, a player record and the GUI templates, while
// the catalogue itself is loaded once for the suite. Hooks and routes are process-wide, so SetUp
// resets them before use and TearDown clears them again.
class StoryScreen : public ::testing::Test {
protected:
    // The simulated clock starts at noon on a fixed day, so no result depends on the real date.
    StoryScreen()
        : timeline(std::chrono::sys_days{std::chrono::year{2026} / 4 / 2} + std::chrono::hours(12)) {}

    // Runs once before the first test. If the load fails, `shipped` stays empty, and SetUp checks
    // for that.
    static void SetUpTestSuite() {
        CatalogueLoadResult loaded = LoadCatalogue(LANEFIRE_SOURCE_DIR "/assets");
        ASSERT_TRUE(loaded) << loaded.error;
        shipped = std::move(*loaded.catalogue);
    }

    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so the empty optional is not
        // dereferenced further down.
        ASSERT_TRUE(shipped.has_value());
        // mkdtemp replaces the six X's in place, so it needs a writable string; afterwards
        // `pattern` holds the name of the directory that was created.
        std::string pattern = (std::filesystem::temp_directory_path() / "lanefire-story-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::Platform::Install(engine::Platform::CreateHeadless(dir, timeline));
        ProgressHooks::Current() = {};
        // The recorder captures `this`, which is why TearDown resets the hooks before the fixture
        // is destroyed.
        ProgressHooks::Current().logEvent = [this](const std::string& name,
                                                   const ProgressHooks::EventParams& p) {
            events.push_back({name, p});
        };
        MenuRoutes::Current() = {};
        AudioAssistant::mixBuffer.clear();

        RegisterUiComponents();
        RegisterGameplayComponents();
        RegisterMatchPanelComponents();
        RegisterStoryComponents();
        // Assigned after the Register calls, so this counter is the route in force whatever they
        // may have set. The back button then only counts and opens no other screen.
        MenuRoutes::Current().showPlayMode = [this] { ++playModeShown; };
        world.CreateScene("Gameplay");
        world.CreateObject("Catalogue").AddComponent<ConfigManager>(*shipped);
        GameManager& manager = world.CreateObject("Progress").AddComponent<GameManager>();
        manager.SetEnabled(false); // the record below stands in for the start-up's
        // `record` points into the manager's own Data, so what a test writes through it is what
        // the screen reads at its next LoadData.
        record = &manager.Data.emplace();
        const std::size_t songs = shipped->Songs.size();
        // One flag per song, indexed by the value of Vexa_Song. Only song 0, the tutorial, starts
        // out owned.
        record->ListUnlockSong.assign(songs, false);
        record->ListUnlockSong[0] = true;
        // The tests index these six lists by week, for example [5] for week 5, so they must be
        // filled before a screen loads or a test writes an entry.
        for (auto* list : {&record->ListScoreStoryEasy, &record->ListScoreStoryNormal,
                           &record->ListScoreStoryHard, &record->ListPerfectStoryEasy,
                           &record->ListPerfectStoryNormal, &record->ListPerfectStoryHard}) {
            list->assign(songs, 0);
        }
        // QuestProgress dereferences the entry it looks up, so the quest has to be in the record
        // before any test runs.
        record->QuestDatas.emplace_back(Vexa_DailyQuest::PlayStoryMode);
        const std::string errors =
            Singleton<GUIManager>::Instance()->LoadTemplates(LANEFIRE_SOURCE_DIR "/assets");
        // LoadTemplates reports all its errors in one string. Only the two panels used here are
        // searched for, so an error about another template does not fail these tests.
        for (const char* mine : {"panels/StoryModeScreen", "panels/PlayScreen"}) {
            EXPECT_EQ(errors.find(mine), std::string::npos) << errors;
        }
        // Counts match starts, so a button that started the week twice would show up as 2.
        Singleton<EventGlobalManager>::Instance()->OnStartPlay.AddListener(this, [this] { ++starts; });
    }

    // The hooks and routes hold lambdas that capture this fixture, so they go first. The
    // error_code overload keeps a failed directory removal from failing the test.
    void TearDown() override {
        MenuRoutes::Current() = {};
        ProgressHooks::Current() = {};
        engine::Platform::Install(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Goes through Show as the game does, then fetches the panel by its ID. A second call returns
    // the same screen, with its week and difficulty kept.
    StoryModeScreen& Open() {
        StoryModeScreen::Show();
        auto* screen = dynamic_cast<StoryModeScreen*>(
            Singleton<GUIManager>::Instance()->GetPanel(UI_PANEL::StoryModeScreen));
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    /// Presses the button at `path` below the screen, as a player's tap does.
    void Click(StoryModeScreen& screen, const std::string& path) {
        // Emptied before every press, so Played afterwards reports only the sounds of this click.
        AudioAssistant::mixBuffer.clear();
        engine::Transform* t = screen.GetTransform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        // A hidden button fails the test, because a player could not tap it. Clicking ButtonStart
        // therefore also proves that the week is open.
        ASSERT_TRUE(t->GetGameObject().IsActiveInHierarchy()) << path << " is hidden";
        engine::Button* button = t->GetGameObject().GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->onClick.Invoke();
    }
    /// Chooses `week` and `diff` with the arrow buttons, as the player would.
    void Choose(StoryModeScreen& screen, int week, Difficult diff) {
        // Only the right arrows are pressed, so a lower target is reached by wrapping: from HARD,
        // one press gives EASY. `week` must be an index in the catalogue, since the loop ends only
        // on an exact match.
        while (screen.selectedWeek != week) {
            Click(screen, "Week/ButtonRightSong");
        }
        while (screen.selectedDiff != diff) {
            Click(screen, "Diff/ButtonRightDiff");
        }
    }
    // An empty handle counts as hidden, and so does an object whose parent is inactive.
    static bool Shown(const engine::Handle<engine::GameObject>& go) {
        return go && go->IsActiveInHierarchy();
    }
    // An unbound text gives a readable mismatch in the test output instead of a null access.
    static std::string TextOf(const engine::Handle<engine::Text>& t) {
        return t ? t->GetText() : "<missing>";
    }
    static bool Played(TYPE_SOUND sound) {
        const auto& played = AudioAssistant::mixBuffer;
        return std::find(played.begin(), played.end(), sound) != played.end();
    }
    // The catalogue holds its weeks through pointers, and the world's copy shares them. The
    // address returned here can therefore be compared with the screen's weekConfig.
    const WeekConfig& Week(int index) const { return *shipped->Weeks[static_cast<std::size_t>(index)]; }
    UI_PANEL CurrentScreen() const {
        UIPanel* screen = Singleton<GUIManager>::Instance()->GetCurrentScreen();
        return screen ? screen->GetID() : UI_PANEL::NONE;
    }
    int QuestProgress() const { return record->GetQuestData(Vexa_DailyQuest::PlayStoryMode)->Progress; }
    // Adds to the songs already owned. The screen reads the flags in LoadData, so call this before
    // opening it or changing the week.
    void Unlock(std::initializer_list<S> songs) {
        for (S s : songs) {
            record->ListUnlockSong[static_cast<std::size_t>(s)] = true;
        }
    }

    // Shared by all tests of the suite; each world receives a copy of the catalogue.
    static inline std::optional<ContentCatalogue> shipped;
    engine::SimulatedTimeline timeline;
    std::filesystem::path dir;
    engine::World world;
    GameData* record = nullptr;
    std::vector<LoggedEvent> events;
    int starts = 0;
    int playModeShown = 0;
};

TEST_F(StoryScreen, ArrowsWrapAroundTheEighteenWeeksAndTheThreeDifficulties) {
    // The wrap cases below name week 17 as the last one, so they hold only for a catalogue of 18
    // weeks.
    ASSERT_EQ(shipped->Weeks.size(), 18u);
    struct Case {
        int week;
        Difficult diff;
        const char* button;
        int wantWeek;
        Difficult wantDiff;
    };
    // Each press moves either the week or the difficulty and must leave the other alone. Both ends
    // of both ranges are covered, such as week 0 going left to 17.
    const Case cases[] = {
        {0, Difficult::EASY, "Week/ButtonLeftSong", 17, Difficult::EASY},
        {17, Difficult::EASY, "Week/ButtonRightSong", 0, Difficult::EASY},
        {3, Difficult::NORMAL, "Week/ButtonRightSong", 4, Difficult::NORMAL},
        {3, Difficult::NORMAL, "Week/ButtonLeftSong", 2, Difficult::NORMAL},
        {5, Difficult::EASY, "Diff/ButtonLeftDiff", 5, Difficult::HARD},
        {5, Difficult::HARD, "Diff/ButtonRightDiff", 5, Difficult::EASY},
        {5, Difficult::EASY, "Diff/ButtonRightDiff", 5, Difficult::NORMAL},
        {5, Difficult::HARD, "Diff/ButtonLeftDiff", 5, Difficult::NORMAL},
    };
    StoryModeScreen& screen = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "week " << c.week << " " << ToString(c.diff) << " " << c.button);
        // Set directly, without LoadData. The texts checked below can only be right if the click
        // itself reloads the screen.
        screen.selectedWeek = c.week;
        screen.selectedDiff = c.diff;
        Click(screen, c.button);
        EXPECT_TRUE(Played(TYPE_SOUND::TOUCH));
        EXPECT_EQ(screen.selectedWeek, c.wantWeek);
        EXPECT_EQ(screen.selectedDiff, c.wantDiff);
        EXPECT_EQ(TextOf(screen.txtStoryName), Week(c.wantWeek).Name);
        EXPECT_EQ(TextOf(screen.txtDiff), ToString(c.wantDiff));
        EXPECT_EQ(screen.weekConfig, &Week(c.wantWeek));
    }
}

TEST_F(StoryScreen, AWeekIsOpenWhenAllItsSongsAreBoughtAndWeekZeroAlways) {
    struct Case {
        const char* what;
        int week;
        std::vector<S> bought; // besides the tutorial, which a new player owns
        bool open;
    };
    // Week 2 is tried with its first and its second song missing, and week 17 with its last, so a
    // check that looked at only some of the songs would fail. Week 0 is open with nothing bought
    // but the tutorial.
    const std::vector<Case> cases = {
        {"week 0 with its two other songs locked", 0, {}, true},
        {"week 2 with only its second song locked", 2, {S::VelvetStatic, S::TinCanTango}, false},
        {"week 2 with only its first song locked", 2, {S::LemonCircuit, S::TinCanTango}, false},
        {"week 2 with all three bought", 2, {S::VelvetStatic, S::LemonCircuit, S::TinCanTango}, true},
        {"week 17 with its last song of four locked",
         17,
         {S::CinderSkyline, S::HoneycombHeartbeat, S::LastLightStampede},
         false},
        {"week 1 bought, while week 2 is not", 1, {S::CopperKettle, S::RooftopRadio}, true},
    };
    StoryModeScreen& screen = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts again from a new player's songs, so that purchases from the previous case do not
        // open this one.
        record->ListUnlockSong.assign(record->ListUnlockSong.size(), false);
        record->ListUnlockSong[0] = true;
        for (S s : c.bought) {
            record->ListUnlockSong[static_cast<std::size_t>(s)] = true;
        }
        screen.selectedWeek = c.week;
        screen.LoadData();
        // Start is shown exactly when lock and try are hidden, so all three are checked in both
        // states.
        EXPECT_EQ(Shown(screen.btnStart), c.open);
        EXPECT_EQ(Shown(screen.btnLock), !c.open);
        EXPECT_EQ(Shown(screen.btnTry), !c.open);
    }
}

TEST_F(StoryScreen, ShowsTheWeeksSongsOneALineWithItsCoverBackdropScoreAndGrade) {
    // HARD and EASY get different values and NORMAL keeps its zeros, so reading the wrong
    // difficulty's list shows up below.
    record->ListScoreStoryHard[2] = 12345;
    record->ListPerfectStoryHard[2] = 6;
    record->ListScoreStoryEasy[2] = 900;
    record->ListPerfectStoryEasy[2] = 3;
    // Outfit index 2 is what makes the cover's skin "outfit2" further down.
    record->GetCharData(Vexa_Character::Nyx).CurrentSelect = 2;
    StoryModeScreen& screen = Open();
    Choose(screen, 2, Difficult::HARD);

    EXPECT_EQ(TextOf(screen.txtSong), "Velvet Static\nLemon Circuit\nTin Can Tango");
    EXPECT_EQ(TextOf(screen.txtStoryName), "After Hours");
    EXPECT_EQ(TextOf(screen.txtScore), "12345");
    for (int g = 0; g < StoryModeScreen::GradeCount; ++g) {
        // Exactly one of the seven badges may be visible, so the other six are checked as hidden
        // too.
        EXPECT_EQ(Shown(screen.sprPerfect[static_cast<std::size_t>(g)]), g == 6) << "grade " << g;
    }
    ASSERT_TRUE(screen.Cover);
    ASSERT_NE(screen.Cover->MyCfg, nullptr);
    EXPECT_EQ(screen.Cover->MyCfg->ID, Vexa_Character::Nyx);
    const engine::Skin* worn = screen.Cover->skeleton->GetSkeleton().GetSkin();
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->name, "outfit2") << "the cover wears the outfit the player chose";
    ASSERT_TRUE(screen.Background);
    EXPECT_EQ(screen.Background->skeletonData, Week(2).Background);

    Click(screen, "Diff/ButtonRightDiff"); // HARD wraps to EASY
    EXPECT_EQ(TextOf(screen.txtScore), "900");
    EXPECT_TRUE(Shown(screen.sprPerfect[3]));
    EXPECT_FALSE(Shown(screen.sprPerfect[6]));

    Click(screen, "Diff/ButtonRightDiff"); // NORMAL: never played
    EXPECT_EQ(TextOf(screen.txtScore), "0");
    // Grade 0 has a badge of its own, so a week never played still shows one.
    EXPECT_TRUE(Shown(screen.sprPerfect[0]));

    Choose(screen, 17, Difficult::NORMAL);
    EXPECT_EQ(TextOf(screen.txtSong),
              "Cinder Skyline\nHoneycomb Heartbeat\nLast Light Stampede\nFinale in Feedback");
}

TEST_F(StoryScreen, StartPlaysTheWholeWeekFromItsFirstSong) {
    // These are all the songs of week 3; with one missing, ButtonStart would be hidden and the
    // click would fail.
    Unlock({S::NeonPuddles, S::MidnightLaundry, S::GutterSparkle});
    StoryModeScreen& screen = Open();
    Choose(screen, 3, Difficult::NORMAL);
    const int before = QuestProgress();
    // Drops whatever opening and choosing may have logged, so the count of one below belongs to
    // the start alone.
    events.clear();

    Click(screen, "ButtonStart");
    EXPECT_TRUE(Played(TYPE_SOUND::CONFIRM));
    EXPECT_EQ(Context::modePlay, MODE_PLAY::STORY_MODE);
    EXPECT_EQ(Context::selectedWeek, Vexa_Week::Week3);
    EXPECT_EQ(Context::selectedSong, S::NeonPuddles);
    EXPECT_EQ(Context::selectedDiff, Difficult::NORMAL);
    EXPECT_EQ(CurrentScreen(), UI_PANEL::PlayScreen);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(QuestProgress(), before + 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "PlaySong");
    // "Song" carries the week's name, not that of its first song, because the whole week is played
    // as one match.
    const ProgressHooks::EventParams want = {
        {"Song", "Week3"}, {"Mode", "STORY_MODE"}, {"Difficult", "NORMAL"}};
    EXPECT_EQ(events[0].params, want);
}

TEST_F(StoryScreen, TryStartsALockedWeekAtOnceAndTheWeekStaysLocked) {
    StoryModeScreen& screen = Open();
    Choose(screen, 4, Difficult::HARD);
    ASSERT_TRUE(Shown(screen.btnTry));
    // A copy taken before the try, to show afterwards that playing the week bought nothing.
    const std::vector<bool> unlocked = record->ListUnlockSong;

    Click(screen, "ButtonTry");
    EXPECT_TRUE(Played(TYPE_SOUND::TOUCH));
    EXPECT_EQ(Context::modePlay, MODE_PLAY::STORY_MODE);
    EXPECT_EQ(Context::selectedWeek, Vexa_Week::Week4);
    EXPECT_EQ(Context::selectedSong, S::PocketLightning);
    EXPECT_EQ(Context::selectedDiff, Difficult::HARD);
    EXPECT_EQ(starts, 1);
    // The quest starts at 0 in a fresh record, so a try advances it just as a normal start does.
    EXPECT_EQ(QuestProgress(), 1);
    ASSERT_FALSE(events.empty());
    // The log was not cleared here, so only the last event is examined; its first parameter is the
    // "Song" entry.
    EXPECT_EQ(events.back().params.front().second, "Week4");

    // Back from the match, as the win and lose screens route a story run.
    MenuRoutes::ShowMenuOfMode();
    EXPECT_EQ(CurrentScreen(), UI_PANEL::StoryModeScreen);
    EXPECT_EQ(record->ListUnlockSong, unlocked);
    EXPECT_TRUE(Shown(screen.btnLock));
    EXPECT_TRUE(Shown(screen.btnTry));
    EXPECT_FALSE(Shown(screen.btnStart));
}

TEST_F(StoryScreen, RemembersTheWeekAndDifficultyAfterLeavingAndComingBack) {
    StoryModeScreen& screen = Open();
    Choose(screen, 5, Difficult::HARD);
    Click(screen, "Top/ButtonBack");
    EXPECT_TRUE(Played(TYPE_SOUND::TOUCH));
    EXPECT_EQ(playModeShown, 1);

    // The back route only counted the call, so the story screen is still in front and its try
    // button can be pressed.
    Click(screen, "ButtonTry"); // leaves for the match screen
    ASSERT_EQ(CurrentScreen(), UI_PANEL::PlayScreen);
    world.Step(1.0 / 60.0);
    record->ListScoreStoryHard[5] = 4200; // the match's result, written by the win screen

    StoryModeScreen& again = Open();
    EXPECT_EQ(&again, &screen) << "the GUI manager keeps one screen for the whole run";
    EXPECT_EQ(CurrentScreen(), UI_PANEL::StoryModeScreen);
    EXPECT_EQ(again.selectedWeek, 5);
    EXPECT_EQ(again.selectedDiff, Difficult::HARD);
    EXPECT_EQ(TextOf(again.txtStoryName), Week(5).Name);
    EXPECT_EQ(TextOf(again.txtDiff), "HARD");
    EXPECT_EQ(TextOf(again.txtScore), "4200") << "every appearance reloads from the record";
}

TEST(StoryModeRules, AStoredGradeOutsideTheBadgesShowsNone) {
    // A lone screen object without its template: the grade badges are plain objects here.
    engine::World world;
    world.CreateScene("Test");
    engine::GameObject& host = world.CreateObject("StoryModeScreen");
    // Made inactive before the component is added; this host has none of the named children that
    // Awake binds.
    host.SetActive(false);
    auto& screen = host.AddComponent<StoryModeScreen>();
    for (auto& badge : screen.sprPerfect) {
        badge = &world.CreateObject("Grade");
    }
    auto catalogueHost = &world.CreateObject("Catalogue");
    ContentCatalogue lists;
    auto week = std::make_shared<WeekConfig>();
    // One week with one song is enough, as the screen starts on week 0 at EASY.
    week->ListSongs = {S::Tutorial};
    lists.Weeks = {week};
    catalogueHost->AddComponent<ConfigManager>(std::move(lists));
    GameManager& manager = world.CreateObject("Progress").AddComponent<GameManager>();
    manager.SetEnabled(false);
    GameData& data = manager.Data.emplace();
    // The badges run from 0 to 6, so 9 used directly as an index would pass the end of the array
    // of seven. The screen must fall back to badge 0.
    data.ListPerfectStoryEasy = {9};
    data.ListScoreStoryEasy = {10};
    screen.LoadData();
    for (int g = 0; g < StoryModeScreen::GradeCount; ++g) {
        // The badges stand alone, outside the inactive host, so their own active flag is what
        // LoadData sets.
        EXPECT_EQ(screen.sprPerfect[static_cast<std::size_t>(g)]->IsActiveSelf(), g == 0) << "grade " << g;
    }
}

} // namespace
} // namespace game
