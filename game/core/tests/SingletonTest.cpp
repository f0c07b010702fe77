/*
 * Exercises the per-type singleton lookup and the event hub reached through it, each test in its
 * own World. Instance() is followed through its outcomes: a manager recorded by its creation hook,
 * one found by searching the scenes, one newly created, and null after the quit broadcast.
 * Existing() is checked as the lookup that only reports. What a type remembers outlives a World,
 * so most cases have their own manager type. The last test adds listeners to the hub's relays and
 * reads the dispatch order from one shared list of calls.
 */
#include "game/core/Singleton.h"
#include "game/core/EventGlobalManager.h"

#include "engine/base/Log.h"
#include "engine/object/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {

// One manager type per test: the quitting flag of a type is never cleared in a process.
struct CreatedManager : Singleton<CreatedManager> {
    // The object name and the log texts expected by the tests contain this string, so a change
    // here must be made there too.
    static constexpr const char* TypeName = "CreatedManager";
};
struct PlacedManager : Singleton<PlacedManager> {
    static constexpr const char* TypeName = "PlacedManager";
};
struct QuittingManager : Singleton<QuittingManager> {
    static constexpr const char* TypeName = "QuittingManager";
};
struct LookedUpManager : Singleton<LookedUpManager> {
    static constexpr const char* TypeName = "LookedUpManager";
};
// Skips the base creation hook, so that copies in a scene are found by the search, not recorded.
struct UnrecordedManager : Singleton<UnrecordedManager> {
    static constexpr const char* TypeName = "UnrecordedManager";

protected:
    void Awake() override {}
};

// Compared as a whole line, so spacing counts, including the two spaces before the hyphen.
const std::string duplicateError =
    "[Singleton] Something went really wrong  - there should never be more than 1 "
    "singleton! Reopening the scene might fix it.";

// Counts lines whose whole text equals `text`; a line that merely contains it is not counted. The
// level is ignored, which is why the tests check it separately.
int CountOf(const std::vector<engine::LogCapture::Line>& lines, std::string_view text) {
    int n = 0;
    for (const auto& line : lines) {
        n += line.text == text ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(Singleton, FirstAccessCreatesNamedObjectKeptAcrossSceneLoads) {
    engine::World world;
    engine::Scene& level = world.CreateScene("Level", 1);
    CreatedManager* first = Singleton<CreatedManager>::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().name, "(singleton) CreatedManager");
    EXPECT_EQ(first->GetGameObject().GetScene(), &world.PersistentScene());

    // The manager was first asked for while this scene was loaded, but lives in the persistent
    // scene, so the unload must not take it along.
    world.UnloadScene(level);
    world.SetActiveScene(world.CreateScene("Level", 1));
    world.Step(1.0 / 60);
    EXPECT_EQ(Singleton<CreatedManager>::Instance(), first);
    // The same pointer alone would not rule out a stray second manager; the count does.
    EXPECT_EQ(world.FindObjectsOfType<CreatedManager>().size(), 1u);
}

TEST(Singleton, ManagerInASceneRecordsItselfAndTheNewestWins) {
    engine::World world;
    world.CreateScene("Splash", 0);
    auto& placed = world.CreateObject("Managers").AddComponent<PlacedManager>();
    // Checked before the first Instance() call, so the move to the persistent scene is the
    // creation hook's work and not the lookup's.
    EXPECT_EQ(placed.GetGameObject().GetScene(), &world.PersistentScene());
    EXPECT_EQ(Singleton<PlacedManager>::Instance(), &placed);

    // A scene that holds the manager again: its creation hook replaces the instance, the old one stays.
    auto& again = world.CreateObject("Managers").AddComponent<PlacedManager>();
    EXPECT_EQ(Singleton<PlacedManager>::Instance(), &again);
    EXPECT_EQ(world.FindObjectsOfType<PlacedManager>().size(), 2u);
}

TEST(Singleton, SearchFindsOneInTheSceneAndKeepsIt) {
    engine::World world;
    engine::Scene& splash = world.CreateScene("Splash", 0);
    auto& inScene = world.CreateObject("Holder").AddComponent<UnrecordedManager>();
    // With the hook overridden, the object is still in the scene it was created in; the move
    // checked below is therefore made by Instance().
    EXPECT_EQ(inScene.GetGameObject().GetScene(), &splash);
    EXPECT_EQ(Singleton<UnrecordedManager>::Instance(), &inScene);
    EXPECT_EQ(inScene.GetGameObject().GetScene(), &world.PersistentScene());
}

// Shares its type with the previous test, so it passes only if the instance recorded there stops
// counting once its world is gone. Neither test broadcasts a quit, which would make every later
// lookup of the type return null.
TEST(Singleton, TwoInTheScenesLogTheErrorAndTheFirstFoundIsUsed) {
    engine::World world;
    world.CreateScene("Splash", 0);
    auto& a = world.CreateObject("A").AddComponent<UnrecordedManager>();
    world.CreateObject("B").AddComponent<UnrecordedManager>();
    // Capturing starts after both managers exist, so only what the lookups log is counted.
    engine::LogCapture log;
    EXPECT_EQ(Singleton<UnrecordedManager>::Instance(), &a);
    EXPECT_EQ(CountOf(log.Lines(), duplicateError), 1);
    EXPECT_EQ(log.Lines().front().level, engine::LogLevel::Error);
    EXPECT_EQ(world.FindObjectsOfType<UnrecordedManager>().size(), 2u); // none created
    EXPECT_EQ(Singleton<UnrecordedManager>::Instance(), &a);            // recorded now: no second search
    EXPECT_EQ(CountOf(log.Lines(), duplicateError), 1);
}

TEST(Singleton, AfterQuitReturnsNullAndWarnsOnEveryAccess) {
    engine::World world;
    ASSERT_NE(Singleton<QuittingManager>::Instance(), nullptr);
    world.Step(1.0 / 60); // the quit broadcast reaches components that have started
    world.BroadcastApplicationQuit();

    engine::LogCapture log;
    EXPECT_EQ(Singleton<QuittingManager>::Instance(), nullptr);
    EXPECT_EQ(Singleton<QuittingManager>::Instance(), nullptr);
    const std::string warning =
        "[Singleton] Instance 'QuittingManager' already destroyed on application quit. "
        "Won't create again - returning null.";
    EXPECT_EQ(CountOf(log.Lines(), warning), 2);
    EXPECT_EQ(log.Lines().front().level, engine::LogLevel::Warning);
    // The manager object still exists here, so the null results above come from the quitting flag
    // and not from a failed search.
    EXPECT_EQ(world.FindObjectsOfType<QuittingManager>().size(), 1u); // the old one is not replaced
}

// The quiet lookup that unsubscribing uses: it never creates a manager and never warns.
TEST(Singleton, ExistingNeverCreatesAndStaysQuietAfterQuit) {
    engine::World world;
    // Captures from the start, so the final check also proves that creating the manager through
    // Instance() logs nothing.
    engine::LogCapture log;
    EXPECT_EQ(Singleton<LookedUpManager>::Existing(), nullptr);
    EXPECT_TRUE(world.FindObjectsOfType<LookedUpManager>().empty()) << "no manager was made";
    LookedUpManager* made = Singleton<LookedUpManager>::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Singleton<LookedUpManager>::Existing(), made);

    world.Step(1.0 / 60);
    world.BroadcastApplicationQuit();
    // `made` has not been destroyed, yet after the quit it is no longer handed out.
    EXPECT_EQ(Singleton<LookedUpManager>::Existing(), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

namespace {
// Writes its name to a list owned by the test. Listeners share that list, so the order of calls
// across them can be compared.
struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void OnGold() { calls->push_back(name); }
    void OnEnd(bool isPause) { calls->push_back(name + (isPause ? ":pause" : ":stop")); }
};
} // namespace

TEST(EventGlobalManager, RelaysRefuseDuplicatesAndCallTheNewestFirst) {
    engine::World world;
    EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->GetGameObject().name, "(singleton) EventGlobalManager");

    std::vector<std::string> calls;
    Listener a{&calls, "A"};
    Listener b{&calls, "B"};
    EXPECT_TRUE(hub->OnUpdateGold.AddListener(&a, &Listener::OnGold));
    // The same object and method again is refused with false; the single "A" after the dispatch
    // shows that the first registration still stands alone.
    EXPECT_FALSE(hub->OnUpdateGold.AddListener(&a, &Listener::OnGold));
    hub->OnUpdateGold.Dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));

    calls.clear();
    hub->OnUpdateGold.AddListener(&b, &Listener::OnGold);
    hub->OnEndPlay.AddListener(&a, &Listener::OnEnd);
    hub->OnEndPlay.AddListener(&b, &Listener::OnEnd);
    hub->OnUpdateGold.Dispatch();
    hub->OnEndPlay.Dispatch(true);
    // B was added after A to both relays, so each dispatch gives B before A; true reaches OnEnd as
    // isPause and yields ":pause".
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A", "B:pause", "A:pause"}));

    calls.clear();
    hub->OnUpdateGold.RemoveListener(&b, &Listener::OnGold);
    hub->OnUpdateGold.Dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}
