#include "app/InputBench.h"
#include "app/ClockBench.h"
#include "app/GameRun.h"

#include "game/core/Context.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/ObjectMove.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UIPanel.h"

#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Camera2D.h"

#ifdef LANEFIRE_XTEST
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace lanefire {
namespace {

// Used by the measurement below, which needs the XTest extension (not in every build).
[[maybe_unused]] std::int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

[[maybe_unused]] double Rounded(double value, double unit = 1e-3) {
    return std::round(value / unit) * unit;
}

[[maybe_unused]] bool MainScreenShown() {
    game::GUIManager* gui =
        engine::World::Current() ? game::Singleton<game::GUIManager>::Existing() : nullptr;
    const game::UIPanel* screen = gui ? gui->GetCurrentScreen() : nullptr;
    return screen && screen->GetID() == game::UI_PANEL::MainScreen;
}

#ifdef LANEFIRE_XTEST

// A second X client on a thread of its own: it moves the pointer and presses its button through
// the X server, which sends the game's connection the same events a mouse would. A move asked
// for is made after a random part of a frame, so events fall anywhere in the frame, as a
// player's do; the moment just before the request leaves is the event's time.
class XPointer {
public:
    explicit XPointer(double frameSeconds) : display(XOpenDisplay(nullptr)), frameNanos(frameSeconds * 1e9) {
        if (display) {
            worker = std::thread([this] { Run(); });
        }
    }
    ~XPointer() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (worker.joinable()) {
            worker.join();
        }
        if (display) {
            XCloseDisplay(display);
        }
    }
    XPointer(const XPointer&) = delete;
    XPointer& operator=(const XPointer&) = delete;

    bool Ok() const { return display != nullptr; }

    /// The root position of the shown top-level window called `title`; false when there is none.
    bool FindWindow(const char* title, int& x, int& y) {
        std::lock_guard lock(mutex);
        const Window root = DefaultRootWindow(display);
        Window parent = 0;
        Window rootReturn = 0;
        Window* children = nullptr;
        unsigned count = 0;
        bool found = false;
        if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) != 0) {
            for (unsigned i = 0; i < count && !found; ++i) {
                char* name = nullptr;
                if (XFetchName(display, children[i], &name) != 0 && name) {
                    XWindowAttributes attributes{};
                    const bool shown = XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                                       attributes.map_state == IsViewable;
                    if (shown && std::strcmp(name, title) == 0) {
                        Window child = 0;
                        found = XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child) != 0;
                    }
                    XFree(name);
                }
            }
            if (children) {
                XFree(children);
            }
        }
        return found;
    }

    /// Moves the pointer to root (x, y) and presses or releases the first button, at once.
    void PlaceAndPress(int x, int y, bool press) {
        std::lock_guard lock(mutex);
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(display, 1, press ? True : False, CurrentTime);
        XSync(display, False);
    }

    /// Asks for a move to root (x, y): after a random delay within a frame when `timed`, else at
    /// once. Returns the request's number.
    int Request(int x, int y, bool timed) {
        std::lock_guard lock(mutex);
        pending = {x, y, timed, ++asked};
        wake.notify_all();
        return asked;
    }
    /// The time (steady nanoseconds) request `number` was sent, 0 until then.
    std::int64_t SentAt(int number) const {
        return doneNumber.load(std::memory_order_acquire) == number ? doneAt.load(std::memory_order_relaxed)
                                                                    : 0;
    }

private:
    struct Move {
        int x = 0, y = 0;
        bool timed = false;
        int number = 0;
    };
    void Run() {
        std::mt19937 random(12345);
        std::uniform_real_distribution<double> share(0.0, 1.0);
        int served = 0;
        for (;;) {
            Move move;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stop || pending.number != served; });
                if (stop) {
                    return;
                }
                move = pending;
                served = move.number;
            }
            if (move.timed) {
                std::this_thread::sleep_for(
                    std::chrono::nanoseconds(std::int64_t(share(random) * frameNanos)));
            }
            std::lock_guard lock(mutex);
            const std::int64_t at = NowNanos();
            XTestFakeMotionEvent(display, -1, move.x, move.y, CurrentTime);
            XSync(display, False);
            doneAt.store(at, std::memory_order_relaxed);
            doneNumber.store(move.number, std::memory_order_release);
        }
    }

    Display* display;
    double frameNanos;
    std::mutex mutex;
    std::condition_variable wake;
    Move pending;
    int asked = 0;
    bool stop = false;
    std::atomic<int> doneNumber{0};
    std::atomic<std::int64_t> doneAt{0};
    std::thread worker;
};

// The lowest player note still to be judged, or null.
game::ObjectMove* LowestPlayerNote(game::GameplayController& controller) {
    game::ObjectMove* lowest = nullptr;
    for (const auto& handle : controller.lsObjectMove) {
        game::ObjectMove* note = handle.Get();
        if (!note || !note->IsActiveAndEnabled() || !note->ishit || !note->active) {
            continue;
        }
        if (!lowest || note->GetTransform().Position().y < lowest->GetTransform().Position().y) {
            lowest = note;
        }
    }
    return lowest;
}

#endif

} // namespace

nlohmann::ordered_json MeasureWindowInput(const engine::LaunchOptions& options, const char* song,
                                          const char* difficulty) {
    nlohmann::ordered_json figure{{"name", "window_input"}, {"song", song}, {"diff", difficulty}};
#ifndef LANEFIRE_XTEST
    (void)options;
    figure["error"] = "built without XTest (libxtst-dev)";
    return figure;
#else
    if (options.headless) {
        figure["error"] = "needs a window";
        return figure;
    }
    const int hz = options.refreshHz.value_or(60);
    figure["refresh_hz"] = hz;
    GameRun run(options);
    engine::Application& app = *run.app;
    for (int i = 0; i < 60 * 30 && !MainScreenShown(); ++i) {
        app.RunFrame();
    }
    std::string error;
    if (run.runner->LoadText(std::string("start free ") + song + " " + difficulty + "\n", "bench", error)) {
        error = run.runner->Run().error;
    }
    game::GameplayController* live = game::GameplayController::Instance.Get();
    XPointer pointer(1.0 / hz);
    int windowX = 0;
    int windowY = 0;
    if (!error.empty() || !live) {
        figure["error"] = "the match did not start: " + error;
        return figure;
    }
    if (!pointer.Ok() || !pointer.FindWindow("Lanefire", windowX, windowY)) {
        figure["error"] = "no X display or no game window to send events to";
        return figure;
    }
    game::GameplayController& controller = *live;
    engine::World& world = app.GetWorld();
    const engine::Camera2D& camera = world.Service<engine::Camera2D>();
    // Design pixels are window pixels: the window opens at the design size.
    auto rootOf = [&](float worldX) {
        const engine::Vector2 at = camera.WorldToScreen({worldX, game::GameplayController::TargetY});
        return std::pair<int, int>{windowX + int(std::lround(at.x)), windowY + int(std::lround(at.y))};
    };
    {
        const auto [x, y] = rootOf(0);
        pointer.PlaceAndPress(x, y, true); // the finger rests on the target line from the start
    }

    std::vector<std::int64_t> frameStarts; // steady nanoseconds at each frame's input, by frame
    frameStarts.reserve(200 * 240);
    struct Sample {
        double ms;
        std::int64_t laterFrames;        // than the first frame that began after the event
        std::int64_t framesAfterReceipt; // than the frame whose input first showed the move
    };
    std::vector<Sample> samples;
    engine::Handle<game::ObjectMove> aimed; // the note the last timed move went for
    int aimedRequest = 0;
    float aimedPointerX = 0;      // design pixels
    std::int64_t receivedAt = -1; // the frame whose input first showed the aimed move
    const engine::Input& input = world.Service<engine::Input>();
    const int inputHook = world.AddPhaseHook(engine::FramePhase::Input, [&] {
        frameStarts.push_back(NowNanos());
        if (aimedRequest && receivedAt < 0 && std::abs(input.PointerPosition().x - aimedPointerX) < 1.5f) {
            receivedAt = std::int64_t(frameStarts.size()) - 1;
        }
    });
    // Registered after the physics service's own hook: runs right after this frame's contacts.
    const int judgedHook = world.AddPhaseHook(engine::FramePhase::AfterFixedSteps, [&] {
        game::ObjectMove* note = aimed.Get();
        if (!aimedRequest || (note && note->active)) {
            return;
        }
        const std::int64_t judged = NowNanos();
        const std::int64_t sent = pointer.SentAt(aimedRequest);
        const std::int64_t frame = std::int64_t(frameStarts.size()) - 1;
        // Hit, not missed: a missed note has fallen below the miss line and gone back to the pool.
        const bool hit = note && note->IsActiveAndEnabled() &&
                         note->GetTransform().Position().y >= game::ObjectMove::MissY;
        if (hit && sent > 0) {
            // The first frame that began after the event could judge it at the earliest.
            const auto first = std::upper_bound(frameStarts.begin(), frameStarts.end(), sent);
            samples.push_back({double(judged - sent) / 1e6, frame - std::int64_t(first - frameStarts.begin()),
                               receivedAt < 0 ? -1 : frame - receivedAt});
        }
        aimed = {};
        aimedRequest = 0;
        receivedAt = -1;
    });
    const int decideHook = world.AddPhaseHook(engine::FramePhase::Tweens, [&] {
        if (!controller.enable || !game::Context::isPlaying) {
            return;
        }
        game::ObjectMove* note = LowestPlayerNote(controller);
        const engine::GameObject* target = controller.objTarget.Get();
        const engine::BoxCollider2D* targetBox =
            target ? target->GetComponent<engine::BoxCollider2D>() : nullptr;
        if (aimed.Get() && aimed.Get()->active) {
            if (aimed.Get() != note || pointer.SentAt(aimedRequest) == 0) {
                return; // the move is on its way
            }
        }
        if (!note || !targetBox || !note->box) {
            return;
        }
        const float noteX = note->GetTransform().Position().x;
        const float noteY = note->GetTransform().Position().y;
        const bool onLane = std::abs(targetBox->WorldBounds().Center().x - noteX) < 0.3f;
        // In reach: the note's box has come below the top of the target's; still well above the
        // miss line, so the event has time to arrive.
        const bool inReach = note->box->WorldBounds().min.y < targetBox->WorldBounds().max.y - 0.05f &&
                             noteY > game::ObjectMove::MissY + 0.6f;
        if (inReach && !onLane && aimed.Get() != note) {
            const auto [x, y] = rootOf(noteX);
            aimed = engine::Handle<game::ObjectMove>(note);
            aimedPointerX = float(x - windowX);
            receivedAt = -1;
            aimedRequest = pointer.Request(x, y, true);
        } else if (!inReach && onLane && aimed.Get() != note) {
            // Waiting on the next note's lane would catch it on time: step aside two lanes.
            const float aside = noteX < 0 ? noteX + 1.5f : noteX - 1.5f;
            const auto [x, y] = rootOf(aside);
            pointer.Request(x, y, false);
        }
    });
    const auto [frames, seconds] = PlayToTheChartsEnd(app, controller);
    world.RemovePhaseHook(decideHook);
    world.RemovePhaseHook(judgedHook);
    world.RemovePhaseHook(inputHook);
    {
        const auto [x, y] = rootOf(0);
        pointer.PlaceAndPress(x, y, false);
    }
    std::vector<double> ms;
    std::int64_t firstFrame = 0;
    std::int64_t laterMax = 0;
    std::int64_t receivingFrame = 0;
    std::int64_t afterReceiptMax = 0;
    for (const Sample& s : samples) {
        ms.push_back(s.ms);
        firstFrame += s.laterFrames <= 0 ? 1 : 0;
        laterMax = std::max(laterMax, s.laterFrames);
        receivingFrame += s.framesAfterReceipt == 0 ? 1 : 0;
        afterReceiptMax = std::max(afterReceiptMax, s.framesAfterReceipt);
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](std::size_t percent) {
        return ms.empty() ? 0.0 : Rounded(ms[std::min(ms.size() - 1, ms.size() * percent / 100)]);
    };
    figure["frames"] = frames;
    figure["fps"] = Rounded(double(frames) / std::max(1e-9, seconds), 0.1);
    figure["samples"] = samples.size();
    figure["event_to_judgement_p50_ms"] = at(50);
    figure["event_to_judgement_p99_ms"] = at(99);
    figure["event_to_judgement_max_ms"] = ms.empty() ? 0.0 : Rounded(ms.back());
    figure["frame_ms"] = Rounded(1000.0 / hz);
    figure["judged_in_first_frame"] = firstFrame;
    figure["later_frames_max"] = laterMax;
    figure["judged_in_receiving_frame"] = receivingFrame;
    figure["frames_after_receipt_max"] = afterReceiptMax;
    if (samples.empty()) {
        figure["error"] = "no note was judged after a pointer move";
    }
    return figure;
#endif
}

std::string MeasureWindowInputApart(const engine::LaunchOptions& options) {
    return MeasureInChildProcess("window_input", [&] { return MeasureWindowInput(options); });
}

} // namespace lanefire
