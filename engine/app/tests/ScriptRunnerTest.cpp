/*
 * Runs short scripts against a headless application and checks what the commands do to frames,
 * input, clocks, services and files. The fixture loads text into one runner and runs it; the
 * outcome is read from the exit code, the error text, the JSON dumps or a probe component in the
 * world. A frame is a sixtieth of a second, so counts and times can be worked out by hand. Within
 * a test the application lives on between scripts, so frame numbers carry over. The drawing test
 * builds its own application with a recording backend instead.
 */
#include "engine/app/ScriptRunner.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {

// Records, per frame, what the pointer and keys did.
class InputProbe final : public Component {
public:
    // Entries read frame:what@x,y, for example 3:down@100,200, with the position cut to whole
    // numbers. Escape is noted without a position.
    std::vector<std::string> seen;

protected:
    void Update() override {
        const Input& input = GetWorld().Service<Input>();
        const auto frame = GetWorld().GetTime().FrameCount();
        const Vector2 p = input.PointerPosition();
        auto note = [&](const char* what) {
            seen.push_back(std::to_string(frame) + ":" + what + "@" + std::to_string(static_cast<int>(p.x)) +
                           "," + std::to_string(static_cast<int>(p.y)));
        };
        if (input.GetPointerDown()) {
            note("down");
        }
        if (input.GetPointerUp()) {
            note("up");
        }
        if (input.GetKeyDown("escape")) {
            seen.push_back(std::to_string(frame) + ":escape");
        }
    }
};

// Gives each test a fresh application, a runner bound to it and a scratch folder. The process id
// and test name in the folder's name keep tests that run at the same time from sharing files.
class ScriptRun : public ::testing::Test {
protected:
    ScriptRun() : app(Application::CreateHeadless()), runner(*app) {
        dir = std::filesystem::temp_directory_path() /
              ("lanefire-script-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ScriptRun() override { std::filesystem::remove_all(dir); }

    // Reports a script that fails to parse as exit code 1 with the parser's message, the same
    // shape as a failure while running. Loading replaces the commands of an earlier call, while
    // the application keeps its state.
    ScriptResult RunText(const std::string& text) {
        std::string error;
        if (!runner.LoadText(text, "script.txt", error)) {
            return {1, error};
        }
        return runner.Run();
    }
    nlohmann::json ReadDump(const std::string& name) {
        std::ifstream in(dir / name);
        return nlohmann::json::parse(in);
    }
    std::string Path(const std::string& name) { return (dir / name).string(); }

    // Has to be declared before the runner, which is built from a reference to it and is destroyed
    // first.
    std::unique_ptr<Application> app;
    ScriptRunner runner;
    std::filesystem::path dir;
};

} // namespace

TEST_F(ScriptRun, FramesThenDumpGivesFrameCountAndExactTime) {
    const auto result = RunText("frames 120\ndump " + Path("a.json") + "\nwait 0.5\ndump " +
                                Path("sub/b.json") + "\nframes 1\ndump " + Path("c.json"));
    ASSERT_EQ(result.exitCode, 0) << result.error;
    // 120 frames of 1/60 s make 2 s, and comparing the dumped text also fixes the form written,
    // 2.0. The wait of 0.5 s then adds 30 frames, giving 150.
    const auto a = ReadDump("a.json");
    EXPECT_EQ(a["frame"], 120);
    EXPECT_EQ(a["time"].dump(), "2.0");
    EXPECT_EQ(a["timeScale"], 1.0);
    EXPECT_TRUE(a["screen"].is_null());
    EXPECT_EQ(a["popups"], nlohmann::json::array());
    const auto b = ReadDump("sub/b.json");
    EXPECT_EQ(b["frame"], 150);
    EXPECT_EQ(b["time"], 2.5);
    EXPECT_EQ(ReadDump("c.json")["time"].dump(), "2.516667"); // to the microsecond, not 2.5166666666666666
}

TEST_F(ScriptRun, DumpProvidersAddAndReplaceFields) {
    // A provider works on the document after the standard fields are in, so it can replace the
    // null screen and leave frame alone.
    runner.AddDumpProvider([](nlohmann::json& doc) {
        doc["screen"] = "MainScreen";
        doc["match"] = {{"score", 7}};
    });
    ASSERT_EQ(RunText("dump " + Path("d.json")).exitCode, 0);
    const auto d = ReadDump("d.json");
    EXPECT_EQ(d["screen"], "MainScreen");
    EXPECT_EQ(d["match"]["score"], 7);
    EXPECT_EQ(d["frame"], 0);
}

TEST_F(ScriptRun, PointerCommandsAreSeenOnTheFramesTheyName) {
    auto& probe = app->GetWorld().CreateObject("Probe").AddComponent<InputProbe>();
    const auto result = RunText("frames 2\ntap 100 200\nframes 1\npress 5 6\nmove 7 8\nframes 1\nrelease\n"
                                "frames 1\nkey Escape\n");
    ASSERT_EQ(result.exitCode, 0) << result.error;
    // tap follows two frames, so it presses on 3 and releases on 4, and frames 1 makes 5. press
    // and move run no frame of their own: both take effect on 6, which sees the moved position
    // 7,8. release shows on 7, and key runs frame 8.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"3:down@100,200", "4:up@100,200", "6:down@7,8",
                                                    "7:up@7,8", "8:escape"}));
}

TEST_F(ScriptRun, TimePassesMovesTheClocksWithoutFrames) {
    const SystemTime start{std::chrono::seconds(1'700'000'000)};
    SimulatedTimeline timeline(start);
    app->SetTimeline(&timeline);
    auto seconds = [&](SystemTime t) { return std::chrono::duration<double>(t - start).count(); };

    ASSERT_EQ(
        RunText("frames 60\ntime-passes 3600\ndevice-clock-shift -120\ndump " + Path("t.json")).exitCode, 0);
    EXPECT_EQ(app->FramesRun(), 60);
    // 60 frames advance the timeline by 1 s and time-passes by 3600 s. The shift touches the
    // device clock alone: 3601 - 120 = 3481.
    EXPECT_NEAR(seconds(timeline.UnbiasedNow()), 3601.0, 1e-6);
    EXPECT_NEAR(seconds(timeline.DeviceNow()), 3481.0, 1e-6);
    EXPECT_EQ(ReadDump("t.json")["time"], 1.0); // game time only counts frames
}

TEST_F(ScriptRun, ClockMovesTheTimelineRefusesFailTheScriptAtTheirLine) {
    SimulatedTimeline timeline(SystemTime{std::chrono::seconds(1'700'000'000)});
    app->SetTimeline(&timeline);
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"time-passes 1e300\nframes 1\n", "script.txt:1: time-passes: the clocks cannot move that far"},
        {"device-clock-shift -1e300\nframes 1\n",
         "script.txt:1: device-clock-shift: the device clock cannot move that far"},
    };
    for (const auto& c : cases) {
        const auto result = RunText(c.script);
        EXPECT_EQ(result.exitCode, 1) << c.script;
        EXPECT_EQ(result.error, c.error);
    }
    // A frame would have moved the timeline by 1/60 s, so an unchanged clock shows that frames 1
    // was not reached.
    EXPECT_EQ(timeline.UnbiasedNow(), SystemTime{std::chrono::seconds(1'700'000'000)}) << "no later line ran";
}

TEST_F(ScriptRun, ClocksNeedATimeline) {
    // The fixture sets no timeline, so the command is refused although this application is
    // headless.
    const auto result = RunText("time-passes 5\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, "script.txt:1: time-passes needs a headless run (the clocks are real otherwise)");
}

TEST_F(ScriptRun, UnregisteredCommandsFailAtTheirLineAndStopTheScript) {
    for (const char* line :
         {"start free 3 HARD", "autoplay on", "screenshot shot.png", "click Menu/OnClickPlay"}) {
        // A new application for each command keeps the count at the 2 frames run before the
        // failing line.
        auto freshApp = Application::CreateHeadless();
        ScriptRunner fresh(*freshApp);
        std::string error;
        // Loading succeeds because the parser knows these commands; what they lack is a handler,
        // which shows when the line runs.
        ASSERT_TRUE(fresh.LoadText(std::string("frames 2\n") + line + "\nframes 5\n", "script.txt", error))
            << error;
        const ScriptResult result = fresh.Run();
        const std::string name(line, std::string_view(line).find(' '));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.error, "script.txt:2: " + name + " is not available yet");
        EXPECT_EQ(freshApp->FramesRun(), 2) << "nothing after the failing line runs";
    }
}

TEST_F(ScriptRun, RegisteredCommandReplacesThePlaceholder) {
    std::vector<std::string> started;
    // The handler may run frames itself, and the runner puts the file name and line in front of
    // the text it fails with.
    runner.RegisterCommand("start", {"MODE", {ArgKind::Word}}, [&](ScriptRunner& r, const ScriptCommand& c) {
        started.push_back(c.args[0]);
        r.RunFrames(10);
        return c.args[0] == "endless" ? CommandResult::Ok() : CommandResult::Fail("no such mode");
    });
    EXPECT_EQ(RunText("start endless\n").exitCode, 0);
    EXPECT_EQ(app->FramesRun(), 10);
    const auto bad = RunText("frames 1\nstart sideways\n");
    EXPECT_EQ(bad.error, "script.txt:2: no such mode");
    EXPECT_EQ(started, (std::vector<std::string>{"endless", "sideways"}));
}

// The UI's pointer routing once existed only after the first `click` asked for it, so every test
// that clicked passed on a game whose buttons a person could not press. Every service is there
// from the start now, and a command that makes one fails, whether before or while it runs frames.
TEST_F(ScriptRun, ServicesExistFromTheStartAndNoCommandMakesOne) {
    World& world = app->GetWorld();
    EXPECT_NE(world.FindService<EventSystem>(), nullptr);
    EXPECT_NE(world.FindService<Input>(), nullptr);

    // A type local to this test is not in the world yet, so asking for it creates it. The command
    // returns Ok, so the failure comes from the runner's own check.
    struct LateService final : WorldService {
        explicit LateService(World&) {}
    };
    runner.RegisterCommand("sneak", {"", {}}, [](ScriptRunner& r, const ScriptCommand&) {
        r.App().GetWorld().Service<LateService>();
        r.RunFrames(1);
        return CommandResult::Ok();
    });
    EXPECT_EQ(RunText("frames 1\nsneak\n").error,
              "script.txt:2: sneak made an engine service that the game had not made by itself");
}

TEST_F(ScriptRun, QuitEndsTheScriptAndLaterLinesDoNotRun) {
    const auto result = RunText("frames 3\nquit\nframes 100\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(app->FramesRun(), 3);
    EXPECT_TRUE(app->QuitRequested());
}

TEST_F(ScriptRun, ClickPressesWhereTheResolverSaysOrNamesWhyNot) {
    World& world = app->GetWorld();
    GameObject& screen = world.CreateObject("MainScreen");
    world.CreateObject("OnClickPlay", &screen.GetTransform());
    world.CreateObject("ButtonBack", &screen.GetTransform()).SetActive(false);
    world.CreateObject("Locked", &screen.GetTransform());
    auto& probe = world.CreateObject("Probe").AddComponent<InputProbe>();
    runner.SetClickResolver([](GameObject& go, std::string& why) -> std::optional<Vector2> {
        if (go.name == "Locked") {
            why = "it is not interactable";
            return std::nullopt;
        }
        return Vector2{270, 480};
    });

    EXPECT_EQ(RunText("click MainScreen/OnClickPlay\n").exitCode, 0);
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"1:down@270,480", "2:up@270,480"}));

    // A path matches by its end, so ButtonBack alone finds MainScreen/ButtonBack. The resolver
    // would give a point for that object, so the inactive refusal is the runner's; the text for
    // Locked is the resolver's own reason passed on.
    const struct {
        const char* path;
        const char* error;
    } refusals[] = {
        {"OnClickQuit", "script.txt:1: click OnClickQuit: no object's path ends with it"},
        {"ButtonBack", "script.txt:1: click ButtonBack: the object is inactive"},
        {"MainScreen/Locked", "script.txt:1: click MainScreen/Locked: it is not interactable"},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(RunText(std::string("click ") + r.path).error, r.error);
    }
}

TEST_F(ScriptRun, DumpToAnUnwritablePlaceFails) {
    // /proc is a virtual file system where a new folder cannot be made, so the write fails
    // whatever rights the test runs with.
    const auto result = RunText("dump /proc/lanefire/d.json\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, "script.txt:1: dump /proc/lanefire/d.json: cannot write the file");
}

TEST_F(ScriptRun, NetworkForcesTheInstalledReachability) {
    SimulatedTimeline timeline(SystemTime{});
    Platform::Install(Platform::CreateHeadless(dir, timeline));
    ASSERT_EQ(RunText("network off\n").exitCode, 0);
    EXPECT_FALSE(Platform::Get().Network().IsReachable());
    ASSERT_EQ(RunText("network on\n").exitCode, 0);
    EXPECT_TRUE(Platform::Get().Network().IsReachable());
    // Takes the process-wide platform out again before the timeline it was made from goes away,
    // and sets up the refusal checked next.
    Platform::Install(nullptr);
    EXPECT_EQ(RunText("network on\n").error, "script.txt:1: network: no platform services are installed");
}

namespace {

// Records which frames the application asked to draw.
class DrawLog final : public Backend {
public:
    explicit DrawLog(std::vector<int>& drawn_) : drawn(drawn_) {}
    bool PollEvents(Input&) override { return true; }
    // Is called for each frame, drawn or not, so a plain counter gives the frame's number,
    // starting at 1.
    void SetFrameDrawn(bool on) override {
        ++frame;
        if (on) {
            drawn.push_back(frame);
        }
    }

private:
    std::vector<int>& drawn;
    int frame = 0;
};

// Runs `script` headless (or with --draw always) with a `screenshot` that notes the frame it sees.
std::vector<int> DrawnFrames(const std::string& script, bool drawAlways = false) {
    std::vector<int> drawn;
    LaunchOptions options;
    options.headless = true;
    options.drawAlways = drawAlways;
    Application app(std::make_unique<DrawLog>(drawn), std::make_unique<FixedStepClock>(60), options);
    ScriptRunner runner(app);
    ArgSpec spec{"PATH", {ArgKind::Word}};
    // Marks the command as one that looks at the picture, so the runner has to draw the frame
    // before it.
    spec.readsPixels = true;
    runner.RegisterCommand("screenshot", spec,
                           [](ScriptRunner&, const ScriptCommand&) { return CommandResult::Ok(); });
    std::string error;
    EXPECT_TRUE(runner.LoadText(script, "script.txt", error)) << error;
    EXPECT_EQ(runner.Run().error, "");
    return drawn;
}

} // namespace

TEST(ScriptDrawing, OnlyTheFrameBeforeAPictureIsDrawn) {
    struct Case {
        const char* script;
        std::vector<int> drawn;
    };
    // In the case with two keys to follow, wait 1 is 60 undrawn frames, tap runs 61 and 62, both
    // drawn, and key runs 63 for the second picture. A picture before the first frame draws
    // nothing, and two pictures in a row share frame 2.
    const Case cases[] = {
        {"frames 10\nrelease\n", {}},
        {"frames 10\nscreenshot a.png\nframes 5\n", {10}},
        // Lines that run no frame are looked through: the picture shows frame 10 either way.
        {"frames 10\nmove 3 3\nframes 0\nwait 0\nrelease\nscreenshot a.png\n", {10}},
        // A line that surely runs frames hides what came before it.
        {"frames 10\nwait 0.5\nscreenshot a.png\n", {40}},
        {"wait 1\ntap 5 5\nscreenshot a.png\nkey space\nscreenshot b.png\n", {61, 62, 63}},
        {"screenshot a.png\nframes 3\n", {}},
        {"frames 2\nscreenshot a.png\nscreenshot b.png\nframes 2\nscreenshot c.png\n", {2, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DrawnFrames(c.script), c.drawn) << c.script;
    }
    EXPECT_EQ(DrawnFrames("frames 3\n", true), (std::vector<int>{1, 2, 3}));
}
