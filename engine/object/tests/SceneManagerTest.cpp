#include "engine/object/SceneManager.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr double frame = 1.0 / 60;

// Writes its lifecycle ends and frames into a shared journal.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal_, std::string tag_)
        : journal(journal_), tag(std::move(tag_)) {}
    std::vector<std::string>& journal;
    std::string tag;

protected:
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

class Host : public Component {};

Routine CountFrames(int& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame{};
    }
}

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() : scenes(world.Service<SceneManager>()) {
        // Each scene holds one root named after it, with a recorder.
        for (const char* name : {"Splash", "Gameplay", "Overlay"}) {
            scenes.Register(name, [this, name](World& w, Scene&) {
                w.CreateObject(std::string(name) + "Root").AddComponent<Recorder>(journal, name);
            });
        }
        scenes.sceneLoaded.AddListener(this, [this](Scene& s) { loaded.push_back(s.Name()); });
    }

    std::vector<std::string> SceneNames() const {
        std::vector<std::string> names;
        for (Scene* s : world.Scenes()) {
            names.push_back(s->Name());
        }
        return names;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(frame);
        }
    }

    std::vector<std::string> journal; // outlives the world, whose teardown still reports
    World world;
    SceneManager& scenes;
    std::vector<std::string> loaded; // scenes named by the sceneLoaded relay
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(SceneManagerTest, SingleReplacesEveryLoadedSceneAndAdditiveJoinsThem) {
    EXPECT_EQ(scenes.BuildIndexOf("Gameplay"), 1);
    EXPECT_EQ(scenes.NameOf(2), "Overlay");

    Scene* splash = scenes.LoadScene(0);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->BuildIndex(), 0);
    Scene* overlay = scenes.LoadScene("Overlay", LoadSceneMode::Additive);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(SceneNames(), (Names{"Splash", "Overlay"}));
    EXPECT_EQ(scenes.ActiveScene(), splash); // additive leaves the active scene alone
    ASSERT_NE(world.FindObject("OverlayRoot"), nullptr);
    EXPECT_EQ(world.FindObject("OverlayRoot")->GetScene(), overlay);

    Scene* gameplay = scenes.LoadScene("Gameplay");
    ASSERT_NE(gameplay, nullptr);
    EXPECT_EQ(SceneNames(), (Names{"Gameplay"}));
    EXPECT_EQ(scenes.ActiveScene(), gameplay);
    EXPECT_EQ(gameplay->BuildIndex(), 1);
    EXPECT_EQ(world.FindObject("SplashRoot"), nullptr);
    EXPECT_EQ(world.FindObject("OverlayRoot"), nullptr);
    ASSERT_NE(world.FindObject("GameplayRoot"), nullptr);
    EXPECT_EQ(world.FindObject("GameplayRoot")->GetScene(), gameplay);
    EXPECT_EQ(loaded, (Names{"Splash", "Overlay", "Gameplay"}));
}

TEST_F(SceneManagerTest, ObjectsCreatedWhileBuildingLandInTheNewSceneEvenWhenAdded) {
    Scene* first = scenes.LoadScene("Splash");
    const int index = scenes.Register("Nested", [](World& w, Scene& scene) {
        EXPECT_EQ(w.ActiveScene(), &scene);
        GameObject& root = w.CreateObject("NestedRoot");
        w.CreateObject("NestedChild", &root.GetTransform());
    });
    ASSERT_EQ(index, 3);
    Scene* nested = scenes.LoadScene(index, LoadSceneMode::Additive);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->ObjectCount(), 2u);
    EXPECT_EQ(first->ObjectCount(), 1u);
    EXPECT_EQ(scenes.ActiveScene(), first);
}

TEST_F(SceneManagerTest, UnknownScenesAreReportedAndChangeNothing) {
    scenes.LoadScene("Splash");
    Scene* active = scenes.ActiveScene();
    loaded.clear();
    struct Case {
        const char* what;
        bool (*ask)(SceneManager&);
        const char* message;
    };
    const Case cases[] = {
        {"index past the end", [](SceneManager& s) { return s.LoadScene(3) != nullptr; }, "build index 3"},
        {"negative index", [](SceneManager& s) { return s.LoadScene(-1) != nullptr; }, "build index -1"},
        {"unknown name", [](SceneManager& s) { return s.LoadScene("Shop") != nullptr; }, "'Shop'"},
        {"async index", [](SceneManager& s) { return s.LoadSceneAsync(9) != nullptr; }, "build index 9"},
        {"async name", [](SceneManager& s) { return s.LoadSceneAsync("Shop") != nullptr; }, "'Shop'"},
        {"name listed twice", [](SceneManager& s) { return s.Register("Splash", {}) >= 0; }, "already"},
        {"empty name", [](SceneManager& s) { return s.Register("", {}) >= 0; }, "needs a name"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(c.ask(scenes)) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
    }
    Frames(SceneManager::LoadingFrames + 2);
    EXPECT_EQ(SceneNames(), (Names{"Splash"}));
    EXPECT_EQ(scenes.ActiveScene(), active);
    EXPECT_EQ(scenes.SceneCount(), 3);
    EXPECT_TRUE(loaded.empty());
}

TEST_F(SceneManagerTest, KeptObjectsSurviveAReplaceWithoutHearingOfIt) {
    scenes.LoadScene("Splash");
    GameObject& manager = world.CreateObject("Manager");
    manager.AddComponent<Recorder>(journal, "manager");
    GameObject& child = world.CreateObject("Child", &manager.GetTransform());
    child.AddComponent<Recorder>(journal, "child");
    world.DontDestroyOnLoad(child); // keeps its root, and so the whole tree
    Handle<GameObject> kept(manager), keptChild(child);

    scenes.LoadScene("Gameplay");
    EXPECT_EQ(journal, (Names{"Splash.OnDisable", "Splash.OnDestroy"}));
    ASSERT_TRUE(kept);
    ASSERT_TRUE(keptChild);
    EXPECT_TRUE(kept->IsActiveInHierarchy());
    EXPECT_EQ(kept->GetScene(), &world.PersistentScene());
    EXPECT_EQ(world.FindObject("Manager/Child"), &child);
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNineTenthsUntilAllowedThenCompletesOnALaterFrame) {
    scenes.LoadScene("Splash");
    loaded.clear();
    auto op = scenes.LoadSceneAsync("Gameplay");
    ASSERT_NE(op, nullptr);
    op->allowSceneActivation = false;
    std::vector<std::string> order;
    op->OnCompleted([&](AsyncOperation& done) {
        order.push_back("callback");
        EXPECT_EQ(&done, op.get());
    });
    scenes.sceneLoaded.AddListener(&order, [&](Scene&) { order.push_back("relay"); });

    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        world.Step(frame);
        progress.push_back(op->Progress());
        EXPECT_FALSE(op->IsDone());
    }
    constexpr std::size_t loading = SceneManager::LoadingFrames;
    for (std::size_t i = 0; i + 1 < loading; ++i) {
        EXPECT_NEAR(progress[i], 0.9f * float(i + 1) / float(loading), 1e-6) << "frame " << i + 1;
        EXPECT_LT(progress[i], 0.9f) << "frame " << i + 1;
    }
    for (std::size_t i = loading - 1; i < progress.size(); ++i) {
        EXPECT_EQ(progress[i], 0.9f) << "frame " << i + 1; // exactly: callers compare with 0.9f
    }
    EXPECT_EQ(SceneNames(), (Names{"Splash"})); // nothing replaced while held
    EXPECT_TRUE(order.empty());

    op->allowSceneActivation = true;
    EXPECT_FALSE(op->IsDone()); // not within the frame that allowed it
    world.Step(frame);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(SceneNames(), (Names{"Gameplay"}));
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Gameplay");
    EXPECT_EQ(order, (Names{"relay", "callback"}));
    EXPECT_EQ(loaded, (Names{"Gameplay"}));

    Frames(3); // done once, reported once
    EXPECT_EQ(order, (Names{"relay", "callback"}));
    bool late = false;
    op->OnCompleted([&](AsyncOperation&) { late = true; });
    EXPECT_TRUE(late); // added after completion: runs at once
}

TEST_F(SceneManagerTest, AsyncLoadsRunOneAtATimeInTheOrderAsked) {
    scenes.LoadScene("Splash");
    loaded.clear();
    auto gameplay = scenes.LoadSceneAsync("Gameplay");
    auto overlay = scenes.LoadSceneAsync("Overlay", LoadSceneMode::Additive);
    Frames(SceneManager::LoadingFrames + 1);
    EXPECT_TRUE(gameplay->IsDone());
    EXPECT_FALSE(overlay->IsDone());
    EXPECT_FLOAT_EQ(overlay->Progress(), 0.0f);
    Frames(SceneManager::LoadingFrames + 1);
    EXPECT_TRUE(overlay->IsDone());
    EXPECT_EQ(SceneNames(), (Names{"Gameplay", "Overlay"}));
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Gameplay");
    EXPECT_EQ(loaded, (Names{"Gameplay", "Overlay"}));
}

namespace {

// What a loading screen does: start the load held back, watch it climb, let it in, wait.
Routine LoadGameplay(SceneManager& scenes, std::vector<float>& seen, bool& finished) {
    auto op = scenes.LoadSceneAsync("Gameplay");
    op->allowSceneActivation = false;
    while (op->Progress() < 0.9f) {
        co_await NextFrame{};
        seen.push_back(op->Progress());
    }
    op->allowSceneActivation = true;
    // By reference: GCC 12 destroys the by-value captures of an awaited temporary lambda twice.
    co_await WaitUntil([&op] { return op->IsDone(); });
    finished = true;
}

} // namespace

TEST_F(SceneManagerTest, RoutineOfAKeptObjectDrivesTheLoadAndOnlyRoutinesOfUnloadedObjectsStop) {
    scenes.LoadScene("Splash");
    GameObject& loader = world.CreateObject("Loader");
    world.DontDestroyOnLoad(loader);
    auto& keeper = loader.AddComponent<Host>();
    auto& splashHost = world.FindObject("SplashRoot")->AddComponent<Host>();
    int keptFrames = 0;
    int splashFrames = 0;
    keeper.StartRoutine(CountFrames(keptFrames));
    splashHost.StartRoutine(CountFrames(splashFrames));

    std::vector<float> seen;
    bool finished = false;
    keeper.StartRoutine(LoadGameplay(scenes, seen, finished));
    int frames = 0;
    while (!finished && frames < 20) {
        world.Step(frame);
        ++frames;
    }
    ASSERT_TRUE(finished);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 0.9f);
    EXPECT_EQ(SceneNames(), (Names{"Gameplay"}));

    const int splashAtLoad = splashFrames;
    const int keptAtLoad = keptFrames;
    Frames(5);
    EXPECT_EQ(splashFrames, splashAtLoad);
    EXPECT_EQ(keptFrames, keptAtLoad + 5);
    EXPECT_EQ(world.Routines().Count(&keeper), 1); // the counter; the loader finished
}
