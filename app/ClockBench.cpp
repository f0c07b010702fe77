/*
 * Plays one match to its end and reports, as a JSON figure, how far the match clock strays from
 * the song as the player hears it. One frame hook reads the heard position at input and a second
 * compares it with the clock later in the frame; both gather samples while the frame loop runs,
 * and the statistics follow. The measurement can also run in a forked child, which sends its
 * figure back through a pipe as text.
 */
#include "app/ClockBench.h"
#include "app/GameRun.h"

#include "app/Backends.h"
#include "app/GameHooks.h"
#include "game/content/ChartRecords.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/GameplayController.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UIPanel.h"

#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/platform_notify/NotificationScheduler.h"
#include "engine/ui/ClickResolver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace lanefire {
namespace {

using Clock = std::chrono::steady_clock;

double Rounded(double value, double unit = 1e-3) {
    return std::round(value / unit) * unit;
}

bool MainScreenShown() {
    game::GUIManager* gui =
        engine::World::Current() ? game::Singleton<game::GUIManager>::Existing() : nullptr;
    const game::UIPanel* screen = gui ? gui->GetCurrentScreen() : nullptr;
    return screen && screen->GetID() == game::UI_PANEL::MainScreen;
}

} // namespace

nlohmann::ordered_json MeasureWindowClock(const engine::LaunchOptions& options, const char* song,
                                          const char* difficulty) {
    nlohmann::ordered_json figure{
        {"name", options.headless ? "headless_clock" : "window_clock"}, {"song", song}, {"diff", difficulty}};
    {
        GameRun run(options);
        engine::Application& app = *run.app;
        engine::ScriptRunner& runner = *run.runner;
        // Start-up first: the script's start waits for it only once a process.
        for (int i = 0; i < 60 * 30 && !MainScreenShown(); ++i) {
            // Gives up after 1800 frames, 30 s at 60 a second; the script is then tried all the
            // same.
            app.RunFrame();
        }
        std::string error;
        const std::string script = std::string("start free ") + song + " " + difficulty + "\nautoplay on\n";
        if (runner.LoadText(script, "bench", error)) {
            error = runner.Run().error;
        }
        if (!error.empty() || !game::GameplayController::Instance.Get() ||
            !game::AudioAssistant::instance.Get()) {
            figure["error"] = "the match did not start: " + error;
        } else {
            game::GameplayController& controller = *game::GameplayController::Instance.Get();
            const engine::AudioSource* music = game::AudioAssistant::instance.Get()->songMusic.Get();
            engine::World& world = app.GetWorld();
            const engine::AudioMixer& mixer = world.Service<engine::AudioMixer>();
            std::vector<std::pair<double, double>> gaps; // seconds since the song was first heard, gap ms
            // Filled by the same hook call as gaps, so entry i of both describes one frame; it
            // stays empty unless tracing.
            std::vector<std::array<double, 3>> trace;    // steady seconds at the sample, heard, clock
            const bool tracing = std::getenv("LANEFIRE_CLOCK_TRACE") != nullptr;
            double sampledAt = 0;
            double firstHeard = -1;
            double heard = 0;
            // What the player hears as the frame starts, against the clock the frame then runs on.
            const int inputHook = world.AddPhaseHook(engine::FramePhase::Input, [&] {
                // One reading of the time serves both values, so the trace pairs the heard
                // position with the instant it was asked for.
                const std::int64_t now = engine::AudioMixer::SteadyNanos();
                sampledAt = double(now) / 1e9;
                heard = music ? double(mixer.HeardSamples(*music, now)) / engine::AudioSampleRate : 0;
            });
            const int hook = world.AddPhaseHook(engine::FramePhase::Tweens, [&] {
                if (!controller.enable || !music || !music->IsPlaying() || !controller.song) {
                    return;
                }
                // Shifts the heard position so that 0 is the song's start time. The input hook
                // sets it afresh, so the subtraction does not pile up from frame to frame.
                heard -= controller.song->startTime;
                if (heard <= 0) {
                    return;
                }
                if (firstHeard < 0) {
                    firstHeard = heard;
                }
                if (tracing) {
                    trace.push_back({sampledAt, heard, double(controller.time) - controller.timeDelay});
                }
                // A positive gap means the clock is behind what is heard: heard 2.5 s, time 2.6 s
                // and delay 0.12 s put the clock at 2.48 s, a gap of 20 ms.
                gaps.emplace_back(heard - firstHeard,
                                  1000.0 * (heard - (double(controller.time) - controller.timeDelay)));
            });
            const auto [frames, seconds] = PlayToTheChartsEnd(app, controller);
            if (const char* tracePath = std::getenv("LANEFIRE_CLOCK_TRACE")) {
                // Every sample, for a closer look: seconds since the song was first heard, gap ms,
                // the steady time of the reading, the heard position and the clock less the delay.
                if (std::FILE* file = std::fopen(tracePath, "w")) {
                    for (std::size_t i = 0; i < gaps.size(); ++i) {
                        std::fprintf(file, "%.6f %.4f %.9f %.9f %.9f\n", gaps[i].first, gaps[i].second,
                                     trace[i][0], trace[i][1], trace[i][2]);
                    }
                    std::fclose(file);
                }
            }
            // Both hooks hold references to locals of this block, so they must go before the block
            // ends; the application outlives it.
            world.RemovePhaseHook(hook);
            world.RemovePhaseHook(inputHook);
            std::vector<double> late;
            for (const auto& [at, gap] : gaps) {
                // The opening second is kept out of the maximum and the percentile, and a gap
                // counts by its size, whichever way the clock strays.
                if (at >= 1.0) {
                    late.push_back(std::abs(gap));
                }
            }
            std::sort(late.begin(), late.end());
            figure["frames"] = frames;
            figure["samples"] = gaps.size();
            figure["gap_first_ms"] = gaps.empty() ? 0.0 : Rounded(gaps.front().second);
            figure["gap_after_1s_max_ms"] = late.empty() ? 0.0 : Rounded(late.back());
            // With 200 sorted values the index is 198, the second largest; a single value gives
            // index 0.
            figure["gap_after_1s_p99_ms"] =
                late.empty() ? 0.0 : Rounded(late[std::min(late.size() - 1, late.size() * 99 / 100)]);
            figure["fps"] = Rounded(double(frames) / std::max(1e-9, seconds), 0.1);
            figure["device_latency_frames"] = mixer.OutputLatency();
            figure["bar_ms"] = 2;
        }
    }
    return figure;
}

PlayedMatch PlayToTheChartsEnd(engine::Application& app, const game::GameplayController& controller) {
    PlayedMatch played;
    const auto start = Clock::now();
    bool started = false;
    // Stops after 48000 frames or as soon as a frame returns false; that last frame is not
    // counted.
    for (int i = 0; i < 200 * 240 && app.RunFrame(); ++i) {
        ++played.frames;
        // Remembers that the match was once enabled, since enable is also false before it starts
        // and would otherwise read as the end on the first frame.
        started = started || controller.enable;
        if (started && !controller.enable) {
            break; // the chart has ended (or the match is lost)
        }
    }
    played.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return played;
}

std::string MeasureInChildProcess(const char* figureName,
                                  const std::function<nlohmann::ordered_json()>& measure) {
    const auto failed = [figureName](const char* why) {
        return nlohmann::ordered_json{{"name", figureName}, {"error", why}}.dump() + "\n";
    };
    int fds[2];
    if (::pipe(fds) != 0) {
        return failed("no pipe");
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The child works on its own copy of the process, so what the measurement changes in
        // memory goes with it; only this line gets back.
        const std::string line = measure().dump() + "\n";
        const ssize_t written = ::write(fds[1], line.data(), line.size());
        ::_exit(written == static_cast<ssize_t>(line.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    // The parent has closed its writing end by now; while that stayed open, the read loop below
    // would never see the end of the data.
    std::string text;
    char buffer[4096];
    // Reads to the end before waiting for the child, because a child blocked on a full pipe could
    // not exit. A failed fork skips the loop.
    for (ssize_t n; child > 0 && (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    if (child > 0) {
        ::waitpid(child, &status, 0);
    }
    // The status is used only to explain silence: a child killed by signal 11 gives "the measuring
    // process failed (killed by signal 11)".
    if (text.empty()) {
        const std::string why =
            WIFSIGNALED(status) ? " (killed by signal " + std::to_string(WTERMSIG(status)) + ")"
            : WIFEXITED(status) ? " (exit status " + std::to_string(WEXITSTATUS(status)) + ")"
                                : std::string();
        return failed(("the measuring process failed" + why).c_str());
    }
    return text;
}

std::string MeasureWindowClockApart(const engine::LaunchOptions& options) {
    return MeasureInChildProcess("window_clock", [&] { return MeasureWindowClock(options); });
}

} // namespace lanefire
