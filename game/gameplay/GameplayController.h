#pragma once

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineRunner.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine {
class Input;
}

namespace game {

class GunController;
struct Notes;
class ObjectMove;
class TextTut;
struct Song;
struct SongConfig;
struct WeekConfig;

/// Runs a match: on the event hub's OnStartPlay it loads the chosen chart, counts the player's
/// notes, plays the countdown and starts the song; then, each frame, it advances the match clock,
/// releases the next due note into its lane, and moves the target under the pointer. It ends the
/// chart (the next song of a story week, or the win), and serves pause, continue and return to
/// the menus.
class GameplayController : public engine::Cloneable<GameplayController> {
public:
    /// The constant in the audio delay: noteDelay + 2 / (speed + DELAY).
    static constexpr float DELAY = 0.15f;
    /// Seconds between the end of the chart and the win.
    static constexpr float WinDelay = 2.5f;
    /// Height of the target line, world units.
    static constexpr float TargetY = -3.0f;

    /// The running controller (set when it is enabled).
    static inline engine::Handle<GameplayController> Instance;

    // Scene values.
    /// Template of a note; notes are taken from and returned to the pool by it.
    engine::Handle<ObjectMove> noteTemplate;
    /// The target the player drags (its collider is on the layer "ObjectTarget").
    engine::Handle<engine::GameObject> objTarget;
    /// Flash on the target, played on every score change.
    engine::Handle<engine::SkeletonAnimation> skeEffectScore;
    /// The drag hint.
    engine::Handle<TextTut> objTut;
    /// One per lane; runs while a hold note of that lane is held.
    std::array<engine::Handle<engine::ParticleSystem>, 4> objEffectScore;
    /// Hit effect template per lane, handed to the note template when it has none.
    std::array<engine::Handle<engine::GameObject>, 4> effectArrow;
    /// The gun beside the target.
    engine::Handle<GunController> gun;
    /// The stage backdrop behind the lanes (world units; optional).
    engine::Handle<engine::SkeletonAnimation> stageBackground;

    // Match state.
    /// Notes are being released.
    bool enable = false;
    /// The match clock: seconds since GO (scaled game time, frozen while paused).
    float time = 0;
    /// Current section of the chart.
    int index = 0;
    /// Next note within the current section.
    int index2 = 0;
    /// Position of the current song in the story week.
    int indexSong = 0;
    /// Audio delay of the current chart, seconds.
    float timeDelay = 0;
    /// Release point of each lane.
    std::array<engine::Vector2, 4> posStart{
        {{-1.125f, 4.5f}, {-0.375f, 4.5f}, {0.375f, 4.5f}, {1.125f, 4.5f}}};
    /// The keys that put the target on each lane at once: D F J K, the arrows in the order
    /// ← ↓ ↑ →, and a gamepad's d-pad and face buttons in the same order.
    static constexpr std::array<std::array<std::string_view, 4>, 4> LaneKeys{{
        {"d", "left", "pad_left", "pad_x"},
        {"f", "down", "pad_down", "pad_a"},
        {"j", "up", "pad_up", "pad_y"},
        {"k", "right", "pad_right", "pad_b"},
    }};
    const WeekConfig* weekConfig = nullptr;
    const Song* song = nullptr;
    const SongConfig* songConfig = nullptr;
    /// Every note object released so far, each once.
    std::vector<engine::Handle<ObjectMove>> lsObjectMove;
    engine::RoutineId corStart;
    bool isMouseDown = false;
    /// Owner of the note being released: true = player.
    bool mustHit = false;

    /// The target's x on the target line (world units), or null when there is no target.
    std::optional<float> TargetX() const;
    /// The lane the target sits on (0–3: within a quarter of the lane spacing of its centre), or
    /// null between lanes.
    std::optional<int> TargetLane() const;

    /// OnStartPlay: loads the chart, sets the maximum hit count, starts the countdown.
    void OnPlay();
    /// OnEndPlay: notes in flight vanish, the song pauses (`isPause`) or stops, target hidden.
    void OnEnd(bool isPause);
    /// OnActiveTarget: shows or hides the target (at x = 0) and the gun.
    void OnActiveTarget(bool isActive);
    /// OnActiveEffectScore: the target's flash and punch.
    void ActiveEffectScore();
    /// OnContinue: resumes the chart and the song 1 s later.
    void OnContinue();
    /// OnStartEffectBonus / OnEndEffectBonus: a lane's hold effect on, all off.
    void OnStartEffectBonus(int lane);
    void OnEnEffectBonus();
    /// OnBackToMenu: cancels every scheduled call and routine of the controller.
    void OnBackToMenu();
    /// Places the gun beside the target.
    void GunReposition();
    /// Shows `backdrop` (a song's Background, authored in world units) behind the lanes; null
    /// keeps the current one.
    void SetStageBackground(std::shared_ptr<const engine::SkeletonData> backdrop);

    /// Speed factor of the chart being played (1 with none).
    float ChartSpeed() const;
    /// Autoplay for scripts: when on, the target is moved each frame to AutoplayTargetX()
    /// instead of following the pointer (default off).
    void SetAutoplay(bool on) { autoplay = on; }
    bool Autoplay() const { return autoplay; }
    /// Where the target should be to catch the next player note: the lane of the lowest live
    /// player note still above the miss line (holds being held count until they end); the
    /// target's current x when there is none.
    float AutoplayTargetX() const;

    /// Points the references at the clone's own parts.
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void MouseDown();
    void MouseMove();
    void MouseUp();
    void MoveTarget(float x);
    /// Reads the pointer and the lane keys for this frame and moves the target.
    void FollowInput(engine::Input& input);
    void ReleaseNote(const Notes& section);
    void EndOfChart();
    void OnWinGame();
    void EndSong();
    void Continue();
    void GiveBackNotes();
    void WarmPools();
    bool CanNextSong() const;
    void StartAudio(float startTime);
    engine::Routine Countdown();
    engine::Routine NextSong();
    engine::Routine CountdownSteps(bool waitForMusic);

    bool autoplay = false;
    bool subscribed = false;
    // The match clock is summed in double and `time` is its float reading: a float sum of 1/60 s
    // drifts by over 10 ms in two minutes, and the song's position does not. A write to `time`
    // from elsewhere (a new chart, a test) is taken up on the next frame.
    double clock = 0;
};

} // namespace game
