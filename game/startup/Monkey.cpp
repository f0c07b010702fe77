/*
 * Plays the running game with seeded random input and stops at the first broken check. The
 * registered command builds one MonkeyRun, whose loop repeats the same step: draw and perform an
 * action, let some frames pass, record it in a short trace, check the invariants, note the panels
 * on show. All choices come from one generator, so an added, removed or moved draw changes what
 * every existing seed does from that point on. Match starts do not go through buttons: they write
 * Context and then call MenuActions::EnterMatch. The tally grows along the way and is printed
 * after success and failure alike.
 */
#include "game/startup/Monkey.h"

#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/core/EnumText.h"
#include "game/gameplay/GameplayController.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"
#include "game/screens/menus/MainScreen.h"
#include "game/screens/menus/MenuActions.h"
#include "game/screens/menus/PlayModeScreen.h"
#include "game/startup/GameAutomation.h"
#include "game/startup/MonkeyInvariants.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIPanel.h"

#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/render/DesignSpace.h"
#include "engine/ui/ClickResolver.h"
#include "engine/ui/Selectable.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace game {
namespace {

// Turns game seconds into frames, for the run's budget and for the waits: 2.5 seconds are 150
// frames.
constexpr int FramesPerSecond = 60;
// Enough to read back how the run got where it broke.
constexpr std::size_t TraceLength = 12;

constexpr const char* Keys[] = {"escape", "space", "a",      "left",      "right",
                                "up",     "down",  "return", "backspace", "p"};
// Controls whose name says they end the game: clicking one would end the run, not test it.
constexpr const char* AvoidedNames[] = {"quit", "exit"};
// Clock moves from a moment to two days, so the timed rewards and the quest day turn over.
constexpr double ClockMoves[] = {3, 30, 300, 3600, 6 * 3600, 86400, 2 * 86400};

// Reproducible across compilers: no standard distributions, whose results are not fixed.
class MonkeyRandom {
public:
    explicit MonkeyRandom(std::uint64_t seed) : engine(seed) {}
    // Gives 0 to n - 1. For n == 0 it returns 0 without drawing, so callers that index a list must
    // rule out an empty one themselves.
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(engine() % n); }
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them into [0, 1). A raw
    // draw of 2^63 becomes 2^52 after the shift and 0.5 after the scaling; 1.0 itself is never
    // reached.
    double Unit() { return static_cast<double>(engine() >> 11) * 0x1.0p-53; }
    double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // The strict comparison makes p = 0 never true and p = 1 always true.
    bool Chance(double p) { return Unit() < p; }

private:
    std::mt19937_64 engine;
};

// The path identifies the control in the trace and in avoidedPaths; the point is where a tap
// reached it when the list was made, so it goes stale once the UI moves.
struct Clickable {
    std::string path;
    engine::Vector2 at;
};

std::string Lower(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold for non-ASCII bytes.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Matches anywhere in the name and in any letter case: "BtnQuit" is avoided, but so is a name such
// as "QuiteGood".
bool AvoidedName(const std::string& name) {
    const std::string lower = Lower(name);
    return std::any_of(std::begin(AvoidedNames), std::end(AvoidedNames),
                       [&](const char* part) { return lower.find(part) != std::string::npos; });
}

class MonkeyRun {
public:
    MonkeyRun(engine::ScriptRunner& runner_, std::uint64_t seed, std::int64_t frames)
        : runner(runner_), world(runner_.App().GetWorld()), random(seed), budget(frames) {
        // The generator cannot give its seed back, so the tally keeps it for the failure message
        // and the summary.
        tally.seed = seed;
    }

    engine::CommandResult Run();
    // The opened addresses are counted outside the tally, in the shared counter, and are merged
    // into the copy here.
    MonkeyTally Tally() const {
        MonkeyTally out = tally;
        out.urlsOpened = *urlOpens;
        return out;
    }

private:
    // Act picks from its own weights table, so a new action also needs a row there, or it is never
    // chosen.
    enum class Action { Click, Tap, Drag, Key, Wait, Network, TimePasses, ClockShift, Autoplay, StartMatch };

    std::string Act();
    std::string Click();
    std::string Drag();
    std::string StartMatch();
    std::vector<Clickable> Clickables() const;
    engine::Vector2 AnyPoint();
    bool Frames(std::int64_t count);
    std::string Check();
    void NoteVisits();
    engine::CommandResult Fail(const std::string& what) const;
    void CountUrlOpens();

    engine::ScriptRunner& runner;
    engine::World& world;
    MonkeyRandom random;
    std::int64_t budget;
    MonkeyTally tally;
    // Set once the runner refuses to run frames, and never cleared.
    bool quit = false;
    // Set once the save file has been found on disk; from then on its absence is a fault.
    bool saveSeen = false;
    bool online = true;
    // Shared with the URL opener that Run installs. The opener holds its own reference, so the
    // counter stays valid even if it is called after this object is gone.
    std::shared_ptr<long> urlOpens = std::make_shared<long>(0);
    // Paths of controls that opened an address; Clickables leaves them out for the rest of the
    // run.
    std::set<std::string> avoidedPaths;
    // Keeps names unique, while tally.visited holds them in the order they were first seen.
    std::set<std::string> visitedSet;
    std::deque<std::string> trace;
};

// After the first refusal, further calls do nothing and return false, so the actions may call this
// without testing quit each time.
bool MonkeyRun::Frames(std::int64_t count) {
    if (!quit && !runner.RunFrames(count)) {
        quit = true;
    }
    return !quit;
}

// A braced list is evaluated left to right, so x is always drawn before y. Passing both draws as
// function arguments would leave that order to the compiler.
engine::Vector2 MonkeyRun::AnyPoint() {
    return {static_cast<float>(random.Between(0, engine::DesignWidth)),
            static_cast<float>(random.Between(0, engine::DesignHeight))};
}

// Builds the list afresh on each call, since any step may change the UI. Choices are made by
// index, so the order in which the world returns the controls also affects what a seed does.
std::vector<Clickable> MonkeyRun::Clickables() const {
    std::vector<Clickable> out;
    for (engine::Selectable* control : world.FindObjectsOfType<engine::Selectable>()) {
        engine::GameObject& object = control->GetGameObject();
        if (AvoidedName(object.name)) {
            continue;
        }
        std::string path = object.Path();
        std::string why;
        if (avoidedPaths.count(path) == 0) {
            // A control without a resolved click point is dropped; the reason given in why is not
            // used here.
            if (std::optional<engine::Vector2> at = engine::ResolveUiClick(object, why)) {
                out.push_back({std::move(path), *at});
            }
        }
    }
    return out;
}

// Without a candidate it taps a random point instead, which is not counted in tally.clicks.
std::string MonkeyRun::Click() {
    const std::vector<Clickable> choices = Clickables();
    if (choices.empty()) {
        const engine::Vector2 at = AnyPoint();
        runner.Tap(at);
        return fmt::format("tap {:.0f} {:.0f} (no button to click)", at.x, at.y);
    }
    const Clickable& chosen = choices[random.Below(choices.size())];
    // Comparing the counter around the tap ties an opened address to this control; only openings
    // made while Tap runs are noticed.
    const long opensBefore = *urlOpens;
    ++tally.clicks;
    runner.Tap(chosen.at);
    if (*urlOpens != opensBefore) {
        // It opened an address: once shows the path works, more would only spam the opener.
        avoidedPaths.insert(chosen.path);
    }
    return "click " + chosen.path;
}

std::string MonkeyRun::Drag() {
    const std::vector<Clickable> choices = Clickables();
    // With no control in reach, the && skips the Chance draw and goes straight to AnyPoint, so
    // Below never indexes an empty list. Otherwise about 40% of the drags start on a control.
    engine::Vector2 at =
        !choices.empty() && random.Chance(0.4) ? choices[random.Below(choices.size())].at : AnyPoint();
    std::string text = fmt::format("press {:.0f} {:.0f}", at.x, at.y);
    runner.Press(at);
    // Gives the press a frame of its own before the pointer starts to move.
    Frames(1);
    const std::size_t moves = 1 + random.Below(8);
    for (std::size_t i = 0; i < moves && !quit; ++i) {
        // Each move shifts the pointer by up to 200 units per axis and keeps it on the design
        // area: from x = 50, a draw of -120 gives -70, which is clamped to 0.
        at.x =
            std::clamp(at.x + static_cast<float>(random.Between(-200, 200)), 0.f, float(engine::DesignWidth));
        at.y = std::clamp(at.y + static_cast<float>(random.Between(-200, 200)), 0.f,
                          float(engine::DesignHeight));
        runner.Move(at);
        text += fmt::format(", move {:.0f} {:.0f}", at.x, at.y);
        Frames(static_cast<std::int64_t>(1 + random.Below(6)));
    }
    // Runs even when the loop stopped because of quit, so each press is paired with a release.
    runner.Release();
    return text + ", release";
}

std::string MonkeyRun::StartMatch() {
    GUIManager* gui = Singleton<GUIManager>::Existing();
    const UIPanel* screen = gui ? gui->GetCurrentScreen() : nullptr;
    const bool loading = gui && gui->LoadingUI && gui->LoadingUI->GetGameObject().IsActiveInHierarchy();
    // A match is only started from the menus. Leaving here uses no draws and does not touch
    // Context.
    if (Context::isPlaying || loading || !screen || screen->GetID() == UI_PANEL::PlayScreen) {
        return "no match start (not on the menus)";
    }
    // Drawn before the mode is known, so it uses up a draw even for endless, which plays on
    // NORMAL. The cast relies on the difficulties being numbered 0 to 2.
    const Difficult diff = static_cast<Difficult>(random.Below(3));
    // One draw splits the modes: below 0.2 endless, from 0.2 to below 0.5 story, the rest free
    // play. A draw of 0.35 starts a story week.
    const double mode = random.Unit();
    std::string text;
    if (mode < 0.2) {
        // As PlayModeScreen::StartEndless, with the song drawn from the run's seed.
        std::mt19937 draw(static_cast<std::uint32_t>(random.Below(1u << 31)));
        Context::modePlay = MODE_PLAY::ENDLESS_MODE;
        // DrawEndlessSong gets a generator of its own, seeded by a single draw, so the run's
        // sequence moves on by one however many numbers it takes.
        Context::selectedSong = PlayModeScreen::DrawEndlessSong(draw);
        Context::selectedDiff = Difficult::NORMAL;
        MenuActions::EnterMatch();
        if (GameManager* manager = Singleton<GameManager>::Existing()) {
            manager->ProgressQuest(Vexa_DailyQuest::PlayUndress, 1, true);
        }
        text = "start endless (" + std::string(ToString(Context::selectedSong)) + ")";
    } else if (mode < 0.5) {
        const auto week = static_cast<Vexa_Week>(random.Below(WeekCount));
        const ConfigManager* catalogue = Singleton<ConfigManager>::Existing();
        const WeekConfig* config = catalogue ? catalogue->GetWeek(week) : nullptr;
        // Tested before Context is written, so a week without songs leaves no half-made choice
        // behind, and front() below never meets an empty list.
        if (!config || config->ListSongs.empty()) {
            return "no match start (week " + std::string(ToString(week)) + " has no songs)";
        }
        Context::modePlay = MODE_PLAY::STORY_MODE;
        Context::selectedWeek = week;
        Context::selectedSong = config->ListSongs.front();
        Context::selectedDiff = diff;
        MenuActions::EnterMatch();
        text = "start story " + std::string(ToString(week)) + " " + std::string(ToString(diff));
    } else {
        Context::modePlay = MODE_PLAY::FREE_PLAY;
        Context::selectedSong = static_cast<Vexa_Song>(random.Below(SongCount));
        Context::selectedDiff = diff;
        MenuActions::EnterMatch();
        text =
            "start free " + std::string(ToString(Context::selectedSong)) + " " + std::string(ToString(diff));
    }
    // Reached only after a branch has called EnterMatch; the early returns above are not counted.
    ++tally.matchesStarted;
    // Random input alone rarely wins: the bot plays some matches so the win screens come up too.
    if (GameplayController* controller = GameplayController::Instance.Get();
        random.Chance(0.4) && controller) {
        // Chance is evaluated before the controller is tested, so this draw is used up whether or
        // not there is a controller.
        controller->SetAutoplay(true);
        text += ", autoplay on";
    }
    return text;
}

// Performs one weighted random action and returns its description for the trace. Some actions run
// frames themselves and others do not; Run adds more afterwards in either case.
std::string MonkeyRun::Act() {
    // Weights: mostly what a player does (buttons, taps, drags, waiting), now and then the world
    // around the game (network, clocks), rarely a whole new match.
    static constexpr std::pair<Action, int> weights[] = {
        {Action::Click, 40},   {Action::Tap, 12},       {Action::Drag, 12},      {Action::Key, 5},
        {Action::Wait, 12},    {Action::Network, 3},    {Action::TimePasses, 4}, {Action::ClockShift, 1},
        {Action::Autoplay, 2}, {Action::StartMatch, 2},
    };
    // Summed from the table, so a weight can change without a second number to keep in step; the
    // present rows add up to 93.
    int total = 0;
    for (const auto& [action, weight] : weights) {
        total += weight;
    }
    // Subtracts the weights in turn until the pick falls below zero. A pick of 50 becomes 10 after
    // Click and -2 after Tap, so 40 to 51 select Tap. The pick is below the total, so some row is
    // always found.
    int pick = static_cast<int>(random.Below(static_cast<std::size_t>(total)));
    Action action = Action::Wait;
    for (const auto& [candidate, weight] : weights) {
        if ((pick -= weight) < 0) {
            action = candidate;
            break;
        }
    }
    switch (action) {
    case Action::Click:
        return Click();
    case Action::Tap: {
        const engine::Vector2 at = AnyPoint();
        runner.Tap(at);
        return fmt::format("tap {:.0f} {:.0f}", at.x, at.y);
    }
    case Action::Drag:
        return Drag();
    case Action::Key: {
        const char* key = Keys[random.Below(std::size(Keys))];
        runner.App().GetInput().FeedKeyDown(key);
        runner.App().GetInput().FeedKeyUp(key);
        // Down and up are both fed before this frame, so the key is pressed and released within
        // it.
        Frames(1);
        return std::string("key ") + key;
    }
    case Action::Wait: {
        // Between 12 and 239 frames, as the cast drops the fraction: 1.51 seconds are 90.6 and
        // wait 90.
        const auto frames = static_cast<std::int64_t>(random.Between(0.2, 4) * FramesPerSecond);
        Frames(frames);
        return fmt::format("frames {}", frames);
    }
    case Action::Network:
        // Starts from the state Run read at the beginning, so each flip asks for the opposite of
        // the last one.
        online = !online;
        engine::Platform::Get().Network().Force(online);
        return online ? "network on" : "network off";
    case Action::TimePasses: {
        // The factor spreads each table entry: 3600 gives anything from 1800 to 5400 seconds.
        const double seconds = ClockMoves[random.Below(std::size(ClockMoves))] * random.Between(0.5, 1.5);
        runner.App().Timeline()->Advance(seconds);
        return fmt::format("time-passes {:.0f}", seconds);
    }
    case Action::ClockShift: {
        // Ten minutes to two days, forwards or backwards with equal chance, unlike the move above,
        // which only goes forwards.
        const double seconds = random.Between(600, 2 * 86400) * (random.Chance(0.5) ? -1 : 1);
        runner.App().Timeline()->ShiftDevice(seconds);
        return fmt::format("device-clock-shift {:.0f}", seconds);
    }
    case Action::Autoplay:
        if (GameplayController* controller = GameplayController::Instance.Get()) {
            const bool on = random.Chance(0.6);
            controller->SetAutoplay(on);
            return on ? "autoplay on" : "autoplay off";
        }
        return "no autoplay (no match)";
    case Action::StartMatch:
        return StartMatch();
    }
    return "nothing";
}

// Returns the first fault found, or an empty string. Without a GUI manager the panel checks are
// skipped, but the numbers and the save are still checked.
std::string MonkeyRun::Check() {
    if (GUIManager* gui = Singleton<GUIManager>::Existing()) {
        if (std::string broke = MonkeyInvariants::OnePanelEach(*gui); !broke.empty()) {
            return broke;
        }
    }
    if (std::string broke = MonkeyInvariants::NumbersNotNegative(); !broke.empty()) {
        return broke;
    }
    const std::filesystem::path save = runner.App().Options().dataDir / "prefs" / std::string(Database::Key);
    std::string broke = MonkeyInvariants::SaveReadable(save, saveSeen);
    // Updated after the check, so a file not yet written passes. Once a step has found it, a later
    // step without it reports the record as gone.
    saveSeen = saveSeen || std::filesystem::exists(save);
    return broke;
}

void MonkeyRun::NoteVisits() {
    GUIManager* gui = Singleton<GUIManager>::Existing();
    if (!gui) {
        return;
    }
    auto note = [&](const UIPanel* panel) {
        if (!panel) {
            return;
        }
        const std::string name(ToString(panel->GetID()));
        // Panels whose identifier has no name are left out; insert reports true only for a name
        // not seen before.
        if (!name.empty() && visitedSet.insert(name).second) {
            tally.visited += (tally.visited.empty() ? "" : " ") + name;
        }
    };
    note(gui->GetCurrentScreen());
    for (const auto& popup : gui->ShowingPopups()) {
        note(popup.Get());
    }
}

// The trace is listed oldest first, so its last line is the step that failed, and the seed in the
// message is what a repeat needs.
engine::CommandResult MonkeyRun::Fail(const std::string& what) const {
    std::string actions;
    for (const std::string& line : trace) {
        actions += "\n  " + line;
    }
    return engine::CommandResult::Fail(fmt::format("monkey seed {} step {}: {}; the last actions:{}",
                                                   tally.seed, tally.steps, what, actions));
}

engine::CommandResult MonkeyRun::Run() {
    if (!runner.App().Timeline() || !engine::Platform::IsInstalled()) {
        return engine::CommandResult::Fail("monkey needs a headless run (it moves the clocks)");
    }
    // Runs at most StartupFrameLimit + 1 frames and stops as soon as the main screen exists. They
    // do not count against the budget, whose end is worked out later.
    for (int i = 0; i <= StartupFrameLimit && !MainScreen::Instance.Get(); ++i) {
        if (!Frames(1)) {
            return engine::CommandResult::Fail("the game quit before its start-up finished");
        }
    }
    if (!MainScreen::Instance.Get()) {
        return engine::CommandResult::Fail("monkey: the main screen was never shown");
    }
    // The headless opener only logs; this one also counts, so an opening button is clicked once.
    engine::Platform::Get().SetUrl(
        std::make_unique<engine::DesktopUrlOpener>([opens = urlOpens](const std::vector<std::string>& argv) {
            ++*opens;
            engine::Log::Info("open url (monkey run, not launched): " + argv.back());
            return true;
        }));
    online = engine::Platform::Get().Network().IsReachable();
    // The budget counts world frames, not steps, so frames run inside an action use it up too. The
    // last step may run past the end, and a budget of 0 makes no step and succeeds.
    const std::int64_t end = world.GetTime().FrameCount() + budget;
    while (world.GetTime().FrameCount() < end) {
        ++tally.steps;
        std::string action = Act();
        // At least one frame passes here even if the action ran none, which is what brings the
        // loop to its end.
        Frames(static_cast<std::int64_t>(1 + random.Below(12)));
        trace.push_back(fmt::format("{}: {}", tally.steps, action));
        // Logged after the step: what the game logged during it sits just above this line.
        engine::Log::Info("monkey " + trace.back());
        if (trace.size() > TraceLength) {
            trace.pop_front();
        }
        // Comes before Check, so a run that has ended is reported as such and not as a broken
        // invariant.
        if (quit || runner.App().QuitRequested()) {
            return Fail("the game quit");
        }
        if (std::string broke = Check(); !broke.empty()) {
            return Fail(broke);
        }
        NoteVisits();
    }
    return engine::CommandResult::Ok();
}

} // namespace

// A run that fails before its first NoteVisits has an empty visited list, printed as "nothing".
std::string MonkeySummary(const MonkeyTally& t) {
    return fmt::format(
        "monkey seed {}: {} steps, {} clicks, {} matches started, {} addresses opened; visited {}", t.seed,
        t.steps, t.clicks, t.matchesStarted, t.urlsOpened, t.visited.empty() ? "nothing" : t.visited);
}

void RegisterMonkey(engine::ScriptRunner& runner) {
    using K = engine::ArgKind;
    runner.RegisterCommand("monkey", engine::ArgSpec("SECONDS SEED", {K::Duration, K::Count}),
                           [](engine::ScriptRunner& r, const engine::ScriptCommand& c) {
                               const double frames = c.Number(0) * FramesPerSecond;
                               // Tested while the value is still a double, because converting one
                               // that does not fit into std::int64_t is undefined.
                               if (frames > 1e12) {
                                   return engine::CommandResult::Fail("monkey " + c.args[0] + ": too long");
                               }
                               MonkeyRun run(r, static_cast<std::uint64_t>(c.Integer(1)),
                                             static_cast<std::int64_t>(frames));
                               engine::CommandResult result = run.Run();
                               // Printed before the result is returned, so a failed run has its
                               // summary line too.
                               fmt::print("{}\n", MonkeySummary(run.Tally()));
                               std::fflush(stdout);
                               return result;
                           });
}

} // namespace game
