#pragma once

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineRunner.h"
#include "game/content/NoteGeometry.h"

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
struct SectionNotes;
class ObjectMove;
class TextTut;
struct Song;
struct SongConfig;
struct WeekConfig;

/// Runs a match: on the event hub's OnStartPlay it loads the chosen chart, counts the player's
/// notes, plays the countdown and starts the song; then, each frame, it advances the match clock,
/// releases every note due by then into its lane, and moves the target under the pointer. It ends the
/// chart (the next song of a story week, or the win), and serves pause, continue and return to
/// the menus.
class GameplayController : public engine::Cloneable<GameplayController> {
public:
    /// The constant in the audio delay: noteDelay + 2 / (speed + DELAY).
    static constexpr float DELAY = 0.15f;
    /// Seconds between the end of the chart and the win (longer while a hold is still scoring).
    static constexpr float WinDelay = 2.5f;
    /// How often the win looks again whether the last holds have ended, seconds.
    static constexpr float HoldEndCheck = 1.0f / 60;
    /// Height of the target line, world units.
    static constexpr float TargetY = -3.0f;
    /// How far above the target line a waiting note makes the autoplay bot leave a hold, world
    /// units (a fifth of a second at speed 1, over two frames at speed 2.5).
    static constexpr float AutoplayLeaveHoldDistance = 1.0f;
    /// Share of a gap between the match clock and the heard song closed each frame (FollowMusic);
    /// a gap of a frame or more, two frames running, is caught up within half a frame a frame.
    static constexpr double MusicFollowRate = 0.9;
    /// How much of that gap (per frame's time) the clock's pace takes up each frame, from at most
    /// MusicPaceGapLimit seconds of it, and how far the pace may stray from the frame clock's: the
    /// device's own rate is learnt, so a device that plays a little fast or slow is followed
    /// without a lasting gap.
    static constexpr double MusicPaceRate = 0.015;
    static constexpr double MusicPaceGapLimit = 0.002;
    static constexpr double MusicPaceLimit = 0.1;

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
    std::array<engine::Handle<engine::ParticleSystem>, LaneTable::Capacity> objEffectScore;
    /// Hit effect template per lane, handed to the note template when it has none.
    std::array<engine::Handle<engine::GameObject>, LaneTable::Capacity> effectArrow;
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
    /// The lanes notes are released into (at NoteGeometry::ReleaseY) and judged in.
    LaneTable lanes = NoteGeometry::Lanes;
    /// The keys that put the target on each lane at once: D F J K, the arrows in the order
    /// ← ↓ ↑ →, and a gamepad's d-pad and face buttons in the same order.
    static constexpr std::array<std::array<std::string_view, 4>, NoteGeometry::LaneCount> LaneKeys{{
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
    /// The lane the target sits on (within a quarter of the lane spacing of its centre), or null
    /// between lanes.
    std::optional<int> TargetLane() const;
    /// Where the match clock stands by the song as heard at this frame's start (its position less
    /// where it started, plus the audio delay), or null while the song does not play. Beside
    /// `time` it shows whether the music and the notes agree.
    std::optional<double> SongClock() const;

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

    /// Speed factor the notes of the chart being played fall with: the chart's, times the
    /// player's note speed (1 with no chart).
    float ChartSpeed() const;
    /// Lanes in use (`lanes.count`), as the chart rules take it.
    int LaneCount() const { return static_cast<int>(lanes.count); }
    /// The player's audio offset (seconds, notes later when positive) and note speed factor
    /// (1 = the chart's), read from the preferences when a play starts.
    double AudioOffset() const { return offsetSeconds; }
    float NoteSpeed() const { return noteSpeed; }
    /// Match-clock time at which `note` leaves the top of its lane so that it still reaches the
    /// target line on its beat: its `timeStart`, later by the audio offset, and moved by the
    /// difference in fall time that the note speed makes.
    double ReleaseTime(const SectionNotes& note) const;
    /// Autoplay for scripts: when on, the target is moved each frame to AutoplayTargetX()
    /// instead of following the pointer (default off).
    void SetAutoplay(bool on) { autoplay = on; }
    bool Autoplay() const { return autoplay; }
    /// Where the target should be to catch the next player note: the lane of the lowest live
    /// player note still above the miss line; a hold being held keeps it until that note is
    /// within AutoplayLeaveHoldDistance of the target line; the target's current x when there is
    /// none.
    float AutoplayTargetX() const;

    /// The fields a prefab sets, by name; reading a prefab and OnCloned both walk this list.
    template <class Field> void Fields(Field&& field) {
        field("noteTemplate", noteTemplate);
        field("objTarget", objTarget);
        field("skeEffectScore", skeEffectScore);
        field("objTut", objTut);
        field("objEffectScore", objEffectScore);
        field("gun", gun);
        field("stageBackground", stageBackground);
        field("effectArrow", effectArrow);
    }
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
    void ReleaseDueNotes();
    /// Releases the next note of `section` if it is due (or skips an empty section); false when
    /// nothing is due yet.
    bool ReleaseNote(const Notes& section);
    void EndOfChart();
    /// The win, once no player hold is still falling or being held.
    void WinWhenHoldsEnd();
    bool HoldInFlight() const;
    void OnWinGame();
    void EndSong();
    void Continue();
    void GiveBackNotes();
    void WarmPools();
    bool CanNextSong() const;
    void StartAudio(float startTime);
    /// The match clock before which the chart does not end although every note is out: the last
    /// note's written release, when the note speed releases notes earlier than written (else 0).
    double WrittenEnd() const;
    /// Moves the match clock toward the song as the player hears it (its playback position less
    /// what still waits in the device's buffers, sampled as the frame starts).
    void FollowMusic(double dt);
    /// At the start of each frame, once its input is seen: the song's heard position, then the
    /// target follows the pointer (or the bot).
    void OnFrameInput();
    void SampleMusic();
    engine::Routine Countdown();
    engine::Routine NextSong();
    engine::Routine CountdownSteps(bool waitForMusic);

    bool autoplay = false;
    bool subscribed = false;
    // The match clock is summed in double and `time` is its float reading: a float sum of 1/60 s
    // drifts by over 10 ms in two minutes, and the song's position does not. A write to `time`
    // from elsewhere (a new chart, a test) is taken up on the next frame.
    double clock = 0;
    double audioStart = 0;    // where in its clip the song of the chart started
    double heardAtFrame = -1; // the song's heard position at the frame's start, seconds (-1: silent)
    double musicRate = 1;     // the song's pace against the frames' steady time, as learnt
    int framesApart = 0;      // frames running the clock has been a frame or more off the song
    int frameInputHook = 0;
    double offsetSeconds = 0;
    float noteSpeed = 1;
};

} // namespace game
