/*
 * Tests the application's frame loop: the order of calls within a frame, how quitting ends it, and
 * how headless frames move the clocks. A fake backend and a probe component write into one shared
 * journal, so backend calls and component updates can be compared as a single sequence. Both hold
 * the journal by reference, so each test declares it before the application, whose teardown still
 * writes to it.
 */
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/platform/SimulatedClocks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Journals every call and can ask to quit on a given poll.
class RecordingBackend final : public Backend {
public:
    explicit RecordingBackend(std::vector<std::string>& journal_) : journal(journal_) {}
    void Attach(World& world) override {
        journal.push_back("attach");
        world.Service<Input>().FeedKeyDown("space"); // the world is usable at once
    }
    bool PollEvents(Input& input) override {
        journal.push_back("poll");
        input.FeedPointerDown({10, 20}); // fed while polling: seen by the same frame
        // Polls count from 1, so `quitOnPoll = 3` returns false on the third call; the default of
        // -1 never matches.
        return ++polls != quitOnPoll;
    }
    void BeginFrame() override { journal.push_back("begin"); }
    void Present() override { journal.push_back("present"); }
    void Pace() override { journal.push_back("pace"); }

    std::vector<std::string>& journal;
    int polls = 0;
    int quitOnPoll = -1;
};

class FrameProbe final : public Component {
public:
    explicit FrameProbe(std::vector<std::string>& journal_) : journal(journal_) {}

protected:
    // The suffixes show which input this frame sees: "(space)" was fed in Attach, before any
    // frame, and "(down)" during this frame's poll.
    void Update() override {
        const Input& input = GetWorld().Service<Input>();
        journal.push_back(std::string("update") + (input.GetPointerDown() ? "(down)" : "") +
                          (input.GetKeyDown("space") ? "(space)" : ""));
    }
    void OnApplicationQuit() override { journal.push_back("quit"); }

private:
    std::vector<std::string>& journal;
};

} // namespace

TEST(Application, FrameRunsPollBeginStepPresentPaceInOrder) {
    std::vector<std::string> journal;
    auto backend = std::make_unique<RecordingBackend>(journal);
    {
        // The inner scope destroys the application while the journal is still alive, so the entry
        // written at teardown can be checked.
        Application app(std::move(backend), std::make_unique<FixedStepClock>(60));
        app.GetWorld().CreateObject("Probe").AddComponent<FrameProbe>(journal);
        ASSERT_TRUE(app.RunFrame());
        EXPECT_EQ(journal, (std::vector<std::string>{"attach", "poll", "begin", "update(down)(space)",
                                                     "present", "pace"}));
        journal.clear();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"quit"})); // the teardown tells components
}

TEST(Application, BackendQuitEndsTheLoopWithoutSteppingThatFrame) {
    std::vector<std::string> journal;
    auto backend = std::make_unique<RecordingBackend>(journal);
    // Set before the backend is moved into the application, since the pointer here is null
    // afterwards.
    backend->quitOnPoll = 3;
    Application app(std::move(backend), std::make_unique<FixedStepClock>(60));
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 2);
    EXPECT_EQ(journal.front(), "attach");
    // The third poll asks to quit, so that frame gets no present: three polls, two presents, two
    // frames.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "poll"), 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "present"), 2);
    EXPECT_TRUE(app.QuitRequested());
    // Once quit, RunFrame refuses to run, and the world's frame count below stays at 2.
    EXPECT_FALSE(app.RunFrame());
    EXPECT_EQ(app.GetWorld().GetTime().FrameCount(), 2);
}

TEST(Application, HeadlessRunsFixedFramesAndMovesTheTimelineWithThem) {
    auto app = Application::CreateHeadless();
    const SystemTime start{std::chrono::seconds(1'700'000'000)};
    SimulatedTimeline timeline(start);
    app->SetTimeline(&timeline);

    EXPECT_EQ(app->Run(600), 0);
    EXPECT_EQ(app->FramesRun(), 600);
    // 600 frames at 60 a second make 10 seconds; the tolerance allows for rounding in the sum.
    EXPECT_NEAR(app->GetWorld().GetTime().GameTime(), 10.0, 1e-9);
    EXPECT_NEAR(std::chrono::duration<double>(timeline.UnbiasedNow() - start).count(), 10.0, 1e-6);
    // Equal exactly, as nothing in this test shifts the device clock.
    EXPECT_EQ(timeline.DeviceNow(), timeline.UnbiasedNow());

    app->RequestQuit(3);
    app->RequestQuit(0); // the first code asked for is the one kept
    // The quit is already pending, so Run returns its code without a further frame and the count
    // stays at 600.
    EXPECT_EQ(app->Run(), 3);
    EXPECT_EQ(app->FramesRun(), 600);
}
