#include "app/BenchFigures.h"

#include "app/Backends.h"
#include "app/ClockBench.h"
#include "app/GameHooks.h"
#include "app/GameRun.h"
#include "app/InputBench.h"
#include "game/content/ChartRecords.h"
#include "game/content/NoteGeometry.h"
#include "game/core/Context.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/ObjectMove.h"
#include "game/screens/menus/MainScreen.h"

#include "engine/app/Application.h"
#include "engine/app/Bench.h"
#include "engine/app/ScriptRunner.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/sdl/video/SdlVideo.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/platform_notify/NotificationScheduler.h"
#include "engine/render/Camera2D.h"
#include "engine/render/SceneRenderer.h"
#include "engine/skeleton/SkeletonDrawing.h"
#include "engine/ui/ClickResolver.h"
#include "engine/ui/gallery/Gallery.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lanefire {
namespace {
using Clock = std::chrono::steady_clock;
double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}
double Rounded(double value, double unit = 1e-4) {
    return std::round(value / unit) * unit;
}

constexpr double budgetMs = 1000.0 / 60;
// Frames after GO before the match counts as warmed up: pools filled, every kind of note seen.
constexpr std::size_t warmUpFrames = 120;
AllocationCounters counters;

std::uint64_t Allocations() {
    return counters.count ? counters.count() : 0;
}
} // namespace

void SetAllocationCounters(AllocationCounters installed) {
    counters = installed;
}

nlohmann::ordered_json MeasureSoftwareFrame(int frames) {
    nlohmann::ordered_json figure{{"name", "render_frame"}};
    engine::SdlVideoOptions options;
    options.headless = true;
    std::string error;
    auto video = engine::SdlVideo::Create(options, error);
    if (!video) {
        figure["error"] = error;
        return figure;
    }
    std::vector<double> times;
    {
        engine::World world;
        auto& renderer = world.Service<engine::SceneRenderer>();
        renderer.Attach(&video->Device(), &video->Fonts());
        engine::BuildBusyFrame(world, game::NoteGeometry::Lanes.Centres());
        for (int i = 0; i < frames; ++i) {
            const auto start = Clock::now();
            renderer.Render();
            video->Present();
            times.push_back(MillisecondsSince(start));
        }
        renderer.Attach(nullptr, nullptr);
    }
    const engine::Percentiles p = engine::PercentilesOf(times);
    figure["frames"] = frames;
    figure["p50_ms"] = p.p50;
    figure["p99_ms"] = p.p99;
    figure["budget_ms"] = 1000.0 / 60;
    figure["bar_p99_ms"] = 1000.0 / 60 / 2;
    return figure;
}

nlohmann::ordered_json MeasureMixerBuffer(int buffers) {
    constexpr int frames = 1024;
    constexpr int sources = 8;
    engine::World world;
    engine::AudioMixer& mixer = world.Service<engine::AudioMixer>();
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (int i = 0; i < sources; ++i) {
        engine::PcmData pcm;
        pcm.channels = i % 2 ? 1 : 2;
        pcm.samples.resize(std::size_t(engine::AudioSampleRate) * 10 * std::size_t(pcm.channels));
        for (std::size_t s = 0; s < pcm.samples.size(); ++s) {
            pcm.samples[s] = 0.1f * std::sin(float(s) * 0.01f * float(i + 1));
        }
        clips.push_back(engine::AudioClip::FromPcm("bench", std::move(pcm)));
        auto& source = world.CreateObject("Source").AddComponent<engine::AudioSource>();
        source.SetClip(clips.back());
        source.SetLoop(true);
        source.Play();
    }
    mixer.Publish();
    std::vector<float> out(frames * 2);
    std::vector<double> times;
    for (int i = 0; i < buffers; ++i) {
        const auto start = Clock::now();
        mixer.Render(out.data(), frames);
        times.push_back(MillisecondsSince(start));
    }
    const engine::Percentiles p = engine::PercentilesOf(times);
    const double bufferMs = 1000.0 * frames / engine::AudioSampleRate;
    return {{"name", "mixer_buffer"}, {"sources", sources}, {"buffer_ms", bufferMs},
            {"p50_ms", p.p50},        {"p99_ms", p.p99},    {"ratio_p99", p.p99 / bufferMs},
            {"bar_ratio", 0.05}};
}

namespace {

// Runs frames until the main screen shows (or 10 game seconds pass); the figure counts from `start`.
// `built` is when the platform, backend and game were made; the figure also says how long that
// took and how long each frame after it took, so a slow start shows where it goes.
nlohmann::ordered_json RunToMainScreen(engine::Application& app, const char* name, Clock::time_point start,
                                       Clock::time_point built) {
    int frames = 0;
    nlohmann::ordered_json frameMs = nlohmann::ordered_json::array();
    for (Clock::time_point t = Clock::now();
         !game::MainScreen::Instance.Get() && frames < 600 && app.RunFrame(); t = Clock::now()) {
        ++frames;
        frameMs.push_back(Rounded(MillisecondsSince(t), 0.1));
    }
    nlohmann::ordered_json figure{
        {"name", name},   {"wall_ms", Rounded(MillisecondsSince(start), 0.1)},    {"frames", frames},
        {"bar_ms", 1000}, {"built_ms", Rounded(Milliseconds(start, built), 0.1)}, {"frame_ms", frameMs}};
    if (!game::MainScreen::Instance.Get()) {
        figure["error"] = "the main screen was not shown within 600 frames";
    }
    return figure;
}

struct Stats {
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};
Stats StatsOf(const std::vector<double>& values) {
    const engine::Percentiles p = engine::PercentilesOf(values);
    const double max = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    return {Rounded(p.p50), Rounded(p.p99), Rounded(max)};
}

// One frame of the match as the loop saw it.
struct FrameSample {
    double frameMs = 0;  // the whole RunFrame: logic, drawing, present (mixer), pacing
    double logicMs = 0;  // poll, input, fixed steps, Update, routines, LateUpdate, tweens
    double renderMs = 0; // the Render phase: the draw walk into the software rasterizer
    std::uint64_t allocLogic = 0;
    std::uint64_t allocRender = 0;
    std::uint64_t allocRest = 0; // end-of-frame routines, destroys, present
    int notes = 0;               // notes in flight during the frame
    bool afterGo = false;
    bool songPlaying = false;
    bool inPlay = false; // the chart still in play at the frame's end (not the frame that ends it)
};

int NotesInFlight(const game::GameplayController& controller) {
    int count = 0;
    for (const auto& handle : controller.lsObjectMove) {
        const game::ObjectMove* note = handle.Get();
        count += note && note->IsActiveAndEnabled() ? 1 : 0;
    }
    return count;
}

// Least squares of logic time against notes in flight: per-note cost and the cost at none.
nlohmann::ordered_json LinearFit(const std::vector<FrameSample>& frames) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    int most = 0;
    for (const FrameSample& f : frames) {
        n += 1;
        sx += f.notes;
        sy += f.logicMs;
        sxx += double(f.notes) * f.notes;
        sxy += f.notes * f.logicMs;
        most = std::max(most, f.notes);
    }
    const double denominator = n * sxx - sx * sx;
    const double slope = denominator > 0 ? (n * sxy - sx * sy) / denominator : 0;
    nlohmann::ordered_json medians = nlohmann::ordered_json::object();
    for (int low = 0; low <= most; low += 5) {
        std::vector<double> bucket;
        for (const FrameSample& f : frames) {
            if (f.notes >= low && f.notes < low + 5) {
                bucket.push_back(f.logicMs);
            }
        }
        if (!bucket.empty()) {
            medians[std::to_string(low) + "-" + std::to_string(low + 4)] = StatsOf(bucket).p50;
        }
    }
    return {{"notes_in_flight_max", most},
            {"ms_at_0_notes", Rounded(n > 0 ? (sy - slope * sx) / n : 0)},
            {"us_per_note", Rounded(slope * 1000, 0.001)},
            {"p50_ms_by_notes", medians}};
}

// The process's peak resident size (VmHWM). Writing 5 to clear_refs starts the peak again from
// what is resident now, so a match is measured apart from the figures run before it.
void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
double PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return Rounded(std::stod(line.substr(6)) / 1024.0, 0.1); // kilobytes
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Rounded(double(usage.ru_maxrss) / 1024.0, 0.1);
}

} // namespace

std::vector<nlohmann::ordered_json> MeasureMatch(const engine::LaunchOptions& given, const char* song,
                                                 const char* difficulty) {
    engine::LaunchOptions options = given;
    options.headless = true;
    options.drawAlways = true; // the render figures are of every match frame
    std::vector<nlohmann::ordered_json> figures;
    ResetPeakResident();
    if (counters.resetPeak) {
        counters.resetPeak();
    }
    const Clock::time_point launched = Clock::now();
    GameRun run(options);
    engine::Application& app = *run.app;
    // Headless runs draw skeletons as their exact triangles so that a screenshot is the state's
    // alone; a window draws them from attachment sprites. The figures are of the window's frame.
    const char* drawMode = std::getenv("LANEFIRE_BENCH_SKELETONS");
    const bool triangles = drawMode && std::string_view(drawMode) == "triangles";
    struct DrawModeKept {
        engine::SkeletonDrawMode before = engine::GetSkeletonDrawMode();
        ~DrawModeKept() { engine::SetSkeletonDrawMode(before); }
    } kept;
    engine::SetSkeletonDrawMode(triangles ? engine::SkeletonDrawMode::Triangles
                                          : engine::SkeletonDrawMode::Sprites);
    figures.push_back(RunToMainScreen(app, "startup_headless", launched, Clock::now()));
    nlohmann::ordered_json failed{{"name", "match"}, {"song", song}, {"diff", difficulty}};
    std::string error;
    const std::string script = std::string("start free ") + song + " " + difficulty + "\nautoplay on\n";
    if (!run.runner->LoadText(script, "bench", error) || !run.runner->Run().error.empty() ||
        !game::GameplayController::Instance.Get() || !game::AudioAssistant::instance.Get()) {
        failed["error"] = "the match did not start: " + error;
        figures.push_back(failed);
        return figures;
    }
    game::GameplayController& controller = *game::GameplayController::Instance.Get();
    engine::AudioSource* music = game::AudioAssistant::instance.Get()->songMusic.Get();
    engine::World& world = app.GetWorld();

    // Phase ends: the last hook of a phase runs after the engine's own, so these mark its end.
    Clock::time_point logicEnd, renderEnd;
    std::uint64_t allocAtLogicEnd = 0, allocAtRenderEnd = 0;
    std::vector<double> offsets; // song position minus where the match clock puts it, ms
    offsets.reserve(60 * 300);   // as the frames below: the measuring allocates nothing in the match
    const int logicHook = world.AddPhaseHook(engine::FramePhase::Tweens, [&] {
        logicEnd = Clock::now();
        allocAtLogicEnd = Allocations();
        if (controller.enable && music && music->IsPlaying() && controller.song) {
            const double position = double(music->TimeSamples()) / engine::AudioSampleRate;
            offsets.push_back(1000.0 * ((position - controller.song->startTime) -
                                        (double(controller.time) - controller.timeDelay)));
        }
    });
    const int renderHook = world.AddPhaseHook(engine::FramePhase::Render, [&] {
        renderEnd = Clock::now();
        allocAtRenderEnd = Allocations();
    });
    // What the draw walk of this frame reads for the target, and the pointer it followed.
    auto& renderer = world.Service<engine::SceneRenderer>();
    float drawnX = 0;
    const int probe =
        renderer.AddCollector([&](engine::World&, std::vector<engine::SceneRenderer::WorldItem>&) {
            if (const engine::GameObject* target = controller.objTarget.Get()) {
                drawnX = target->GetTransform().Position().x;
            }
        });

    std::vector<FrameSample> frames;
    frames.reserve(60 * 300);
    bool wentLive = false;
    std::size_t liveFrames = 0;
    auto step = [&] {
        FrameSample f;
        const std::uint64_t allocStart = Allocations();
        const Clock::time_point start = Clock::now();
        const bool ran = app.RunFrame();
        const Clock::time_point end = Clock::now();
        const std::uint64_t allocEnd = Allocations();
        f.frameMs = Milliseconds(start, end);
        f.logicMs = Milliseconds(start, logicEnd);
        f.renderMs = Milliseconds(logicEnd, renderEnd);
        f.allocLogic = allocAtLogicEnd - allocStart;
        f.allocRender = allocAtRenderEnd - allocAtLogicEnd;
        f.allocRest = allocEnd - allocAtRenderEnd;
        f.notes = NotesInFlight(controller);
        f.afterGo = wentLive = wentLive || controller.enable;
        f.inPlay = controller.enable;
        if (counters.trace && f.afterGo) {
            // The frames from the end of the chart to the results are counted apart: their call
            // stacks are forgotten, those of the frames in play kept.
            if (f.inPlay && counters.traceKeep) {
                counters.traceKeep();
            } else if (!f.inPlay && counters.traceRewind) {
                counters.traceRewind();
            }
            counters.trace(++liveFrames > warmUpFrames);
        }
        f.songPlaying = music && music->IsPlaying();
        frames.push_back(f);
        return ran;
    };
    // Through the countdown to GO, then the target check, then the rest of the song to the win.
    while (!controller.enable && frames.size() < 60 * 30 && step()) {
    }
    nlohmann::ordered_json target{{"name", "target_same_frame"}};
    {
        const engine::Camera2D& camera = world.Service<engine::Camera2D>();
        controller.SetAutoplay(false);
        run.runner->Press({270, 800});
        step();
        nlohmann::ordered_json checks = nlohmann::ordered_json::array();
        bool allMet = true;
        for (const float x : {120.0f, 420.0f, 200.0f}) {
            run.runner->Move({x, 800});
            step(); // the frame whose input moved the target
            const float expected = camera.ScreenToWorld(app.GetInput().PointerPosition()).x;
            const bool met = std::abs(drawnX - expected) < 1e-4f;
            allMet = allMet && met;
            checks.push_back(
                {{"pointer_x_px", x}, {"drawn_x", Rounded(drawnX)}, {"expected_x", Rounded(expected)}});
        }
        run.runner->Release();
        step();
        controller.SetAutoplay(true);
        target["moves"] = checks;
        target["drawn_in_same_frame"] = allMet;
    }
    while (game::Context::isPlaying && frames.size() < 60 * 400 && step()) {
    }
    if (counters.trace) {
        counters.trace(false);
    }
    world.RemovePhaseHook(logicHook);
    world.RemovePhaseHook(renderHook);
    renderer.RemoveCollector(probe);
    const double rss = PeakResidentMegabytes();

    // The figures, over the frames from GO to the win.
    std::vector<FrameSample> live;
    for (const FrameSample& f : frames) {
        if (f.afterGo) {
            live.push_back(f);
        }
    }
    std::vector<double> logic, whole, render;
    int overFirst = 0, overAll = 0, songFrames = 0;
    double maxFirst = 0;
    for (const FrameSample& f : live) {
        logic.push_back(f.logicMs);
        whole.push_back(f.frameMs);
        render.push_back(f.renderMs);
        const bool over = f.frameMs > 1.5 * budgetMs;
        overAll += over;
        songFrames += f.songPlaying;
        if (songFrames <= 120) { // until the song has played 2 s
            overFirst += over;
            maxFirst = std::max(maxFirst, f.frameMs);
        }
    }
    const Stats l = StatsOf(logic);
    nlohmann::ordered_json logicFigure{{"name", "match_logic"}, {"song", song},
                                       {"diff", difficulty},    {"frames", live.size()},
                                       {"p50_ms", l.p50},       {"p99_ms", l.p99},
                                       {"max_ms", l.max},       {"bar_p99_ms", Rounded(budgetMs * 0.02)}};
    logicFigure.update(LinearFit(live));
    figures.push_back(logicFigure);

    const Stats w = StatsOf(whole);
    const Stats r = StatsOf(render);
    figures.push_back({{"name", "match_frame"},
                       {"frames", live.size()},
                       {"skeletons", triangles ? "triangles" : "sprites"},
                       {"p50_ms", w.p50},
                       {"p99_ms", w.p99},
                       {"max_ms", w.max},
                       {"render_p50_ms", r.p50},
                       {"render_p99_ms", r.p99},
                       {"first_2s_max_ms", Rounded(maxFirst)},
                       {"first_2s_over_1_5x", overFirst},
                       {"over_1_5x", overAll},
                       {"over_1_5x_per_1000",
                        Rounded(1000.0 * overAll / double(std::max<std::size_t>(1, live.size())), 0.01)},
                       {"bar_ms", Rounded(1.5 * budgetMs)}});

    const Stats o = StatsOf(offsets);
    const double lowest = offsets.empty() ? 0 : *std::min_element(offsets.begin(), offsets.end());
    figures.push_back({{"name", "match_clock"},
                       {"samples", offsets.size()},
                       {"offset_first_ms", Rounded(offsets.empty() ? 0 : offsets.front(), 0.001)},
                       {"offset_min_ms", Rounded(lowest, 0.001)},
                       {"offset_max_ms", Rounded(o.max, 0.001)},
                       {"drift_ms", Rounded(o.max - lowest, 0.001)},
                       {"bar_ms", Rounded(budgetMs, 0.01)}});

    nlohmann::ordered_json memory{{"name", "match_memory"}, {"peak_rss_mb", rss}, {"bar_mb", 150}};
    if (counters.peakBytes) {
        memory["peak_heap_mb"] = Rounded(double(counters.peakBytes()) / (1024.0 * 1024.0), 0.1);
    }
    figures.push_back(memory);

    // The match loop once warmed up: from 2 s after GO (pools filled, first notes of each kind
    // released) while the chart is in play, to the frame before the one that ends the chart. That
    // frame and the run-out after it (the progress saved, the music fading, then the results
    // panel and its popup built) are the way out of the match, counted apart as `after_chart`.
    nlohmann::ordered_json allocations{{"name", "match_allocations"}, {"counted", counters.count != nullptr}};
    std::uint64_t total = 0, inLogic = 0, inRender = 0, inRest = 0, most = 0, afterChart = 0;
    std::size_t withAny = 0, warmed = 0, afterFrames = 0;
    for (std::size_t i = std::min<std::size_t>(warmUpFrames, live.size()); i < live.size(); ++i) {
        const FrameSample& f = live[i];
        const std::uint64_t all = f.allocLogic + f.allocRender + f.allocRest;
        if (!f.inPlay) {
            afterChart += all;
            ++afterFrames;
            continue;
        }
        ++warmed;
        total += all;
        inLogic += f.allocLogic;
        inRender += f.allocRender;
        inRest += f.allocRest;
        most = std::max(most, all);
        withAny += all > 0;
    }
    allocations.update(
        {{"frames", warmed},
         {"total", total},
         {"per_frame", Rounded(double(total) / double(std::max<std::size_t>(1, warmed)), 0.01)},
         {"max_in_a_frame", most},
         {"frames_with_any", withAny},
         {"logic", inLogic},
         {"render", inRender},
         {"rest", inRest},
         {"after_chart", afterChart},
         {"after_chart_frames", afterFrames},
         {"bar_per_frame", 0}});
    figures.push_back(allocations);
    figures.push_back(target);
    return figures;
}

nlohmann::ordered_json MeasureStartup(const engine::LaunchOptions& options) {
    const Clock::time_point launched = Clock::now();
    GameRun run(options);
    nlohmann::ordered_json figure = RunToMainScreen(
        *run.app, options.headless ? "startup_headless" : "startup_window", launched, Clock::now());
    if (options.headless || figure.contains("error")) {
        return figure;
    }
    // The main menu in the window afterwards: frames a second (paced to 60 by vsync or a sleep)
    // and the memory pages faulted in per frame (a frame-sized buffer taken fresh each frame shows
    // as hundreds).
    constexpr int menuFrames = 180;
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const Clock::time_point start = Clock::now();
    std::vector<double> times;
    times.reserve(menuFrames);
    for (int i = 0; i < menuFrames; ++i) {
        const Clock::time_point t = Clock::now();
        if (!run.app->RunFrame()) {
            break;
        }
        times.push_back(MillisecondsSince(t));
    }
    const double wall = MillisecondsSince(start);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const Stats frame = StatsOf(times);
    figure["menu_frames"] = times.size();
    figure["menu_fps"] = Rounded(wall > 0 ? 1000.0 * double(times.size()) / wall : 0, 0.1);
    figure["menu_frame_p50_ms"] = frame.p50;
    figure["menu_frame_p99_ms"] = frame.p99;
    figure["menu_faults_per_frame"] =
        Rounded(times.empty() ? 0 : double(after.ru_minflt - before.ru_minflt) / double(times.size()), 0.1);
    figure["bar_fps"] = 60;
    return figure;
}

int RunGameBench(std::ostream& out, const engine::LaunchOptions& options) {
    // The window's matches run first, each in a process of its own forked from this one before it
    // has run any game: a game that has quit leaves its managers refusing to be made again
    // (Singleton), so a process forked after the headless figures could not build one.
    const std::string windowClock = options.headless ? std::string() : MeasureWindowClockApart(options);
    const std::string windowInput = options.headless ? std::string() : MeasureWindowInputApart(options);
    int status = engine::RunBench(out, options.dataDir / "bench-scratch");
    out << MeasureSoftwareFrame().dump() << '\n' << MeasureMixerBuffer().dump() << std::endl;
    for (const nlohmann::ordered_json& figure : MeasureMatch(options)) {
        status = figure.contains("error") ? 1 : status;
        out << figure.dump() << std::endl;
    }
    if (!windowClock.empty()) {
        status = windowClock.find("\"error\"") != std::string::npos ? 1 : status;
        out << windowClock << std::flush;
        status = windowInput.find("\"error\"") != std::string::npos ? 1 : status;
        out << windowInput << std::flush;
    }
    return status;
}

} // namespace lanefire
