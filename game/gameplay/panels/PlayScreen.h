#pragma once

#include "game/gameplay/panels/MatchTally.h"
#include "game/ui/UIPanel.h"

#include "engine/object/Handle.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class GameObject;
class Image;
class SkeletonAnimation;
class SkeletonGraphic;
class Text;
} // namespace engine

namespace game {

class Character;
class HeartRow;
class ObjectPerfect;
struct CharacterConfig;
struct SongConfig;
struct WeekConfig;

/// The screen of a match: it keeps the score, the hit counter, the perfect counter and the
/// hearts, shows them with the progress bar and the three characters on stage, decides the loss
/// when the hearts run out and opens the win screen when the chart has ended. Notes report every
/// hit, miss and sung note to it; in endless mode it raises the opponent's outfit at a third and
/// two thirds of the song.
class PlayScreen : public engine::Cloneable<PlayScreen, UIPanel> {
public:
    /// The match screen; set by Show.
    static inline engine::Handle<PlayScreen> Instance;

    // Parts, bound by name when the screen wakes.
    engine::Handle<engine::SkeletonGraphic> skeGirlfriend;
    engine::Handle<Character> Enemy;
    engine::Handle<Character> Player;
    engine::Handle<engine::Text> txtScore;
    /// Progress bar of free play and story mode (a filled image).
    engine::Handle<engine::Image> imgProgess;
    engine::Handle<engine::SkeletonGraphic> skeEffectScore;
    /// Template of the grade popup over the lanes.
    engine::Handle<ObjectPerfect> objStateTemplate;
    engine::Handle<engine::GameObject> objProgess;
    /// Hidden at every initialisation; nothing fills it.
    engine::Handle<engine::Text> txtMaxScore;
    engine::Handle<engine::Text> txtHeart;
    /// The heart icons beside txtHeart.
    engine::Handle<HeartRow> hearts;
    /// The stage backdrop behind the lanes (the match scene's, in the world).
    engine::Handle<engine::SkeletonAnimation> Background;
    /// The grade popup in use, taken from the pool on the first initialisation.
    engine::Handle<ObjectPerfect> objStateClone;
    engine::Handle<engine::GameObject> ProgressEndlessGrp;
    engine::Handle<engine::Image> ProgressBarEndless;
    /// Flashes when an endless goal is reached.
    engine::Handle<engine::Image> flashFx;

    /// Score, counters, hearts and endless goals of the match.
    MatchTally tally;
    const SongConfig* currentSong = nullptr;
    /// The opponent shown; null for the tutorial song.
    const CharacterConfig* currentEnemy = nullptr;
    const WeekConfig* currentWeek = nullptr;
    /// The opponent's outfit stage reached in endless mode (0, 1, 2).
    int nextIdleIndexGF = 0;
    /// The song whose character and background were shown last (mash-up songs).
    const SongConfig* tempRandom = nullptr;

    /// Opens the match screen: `isReload` starts a new match (counters cleared), false continues
    /// one (counters kept, hearts refilled).
    static void Show(bool isReload);
    using UIPanel::OnAppear;
    void OnAppear(bool isReload);
    UI_PANEL GetID() const override { return UI_PANEL::PlayScreen; }

    /// The maximum of the hit counter; in endless mode also the goals.
    void SetMaxScore(int max);
    /// A hit, or a passing note that moves the player's character: sing lane `anim`, then idle
    /// after `time` seconds.
    void OnAddMove(int anim, float time);
    /// `sc` points: 500 perfect, 250 good, 30 a hold tick, -3000 a miss.
    void OnAddScore(int sc);
    /// A player note fell past the target: -3000, a heart, maybe the loss.
    void OnMiss();
    /// An opponent note passed the target line.
    void OnEnemyHit(int anim, float time);
    /// A mash-up section change: a random song's character and background.
    void RandomPlayer();
    void RandomEnemy();
    /// The next song of a week has another opponent.
    void ChangeEnemy();
    /// Raises the opponent's outfit stage (endless goals).
    void ShowGirlfriendNextStatus();
    /// The chart has ended: the win screen unless the match is lost.
    void OnWin();
    /// The pause button.
    void ButtonPause();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// The renderer's collector that keeps the grade words ready (-1: none).
    int gradeWordsCollector = -1;
    void Init(bool isReload);
    void GetSongData();
    void InitEnemy();
    void ShowBoyfriend();
    void ShowGirlfriend(bool on);
    void RandomCharacterFromSong();
    void ShowBackground(const SongConfig* song);
    void Shake();
    void SetProgress(float fill, bool animate);
    void ShowHearts();

    engine::TweenHandle scoreTween;
    engine::TweenHandle progressTween;
};

/// Points the gameplay's seams to the match screen (PlayScreen::Instance) and the countdown
/// popup. Called by RegisterMatchPanelComponents and again when the screen wakes.
void InstallMatchHooks();

} // namespace game
