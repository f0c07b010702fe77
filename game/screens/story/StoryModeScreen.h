#pragma once

#include "game/core/ContentIds.h"
#include "game/core/Enums.h"
#include "game/ui/UIPanel.h"

#include "engine/base/Math.h"
#include "engine/object/Handle.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class SkeletonGraphic;
class Text;
} // namespace engine

namespace game {

class Character;
struct WeekConfig;

/// The week selection of story mode: a week (name, cover character, backdrop, songs, best score
/// and best perfect grade at the chosen difficulty) and a difficulty, then the whole week as one
/// match. A week whose songs are not all bought shows a lock and a try button instead of start.
class StoryModeScreen : public engine::Cloneable<StoryModeScreen, UIPanel> {
public:
    /// Number of perfect grades a week can show: 0 (none yet) and the grades 1–6.
    static constexpr int GradeCount = 7;

    // Parts, bound by name when the screen wakes.
    engine::Handle<engine::SkeletonGraphic> Background;
    engine::Handle<engine::Text> txtStoryName;
    engine::Handle<engine::Text> txtScore;
    engine::Handle<engine::Text> txtSong;
    engine::Handle<engine::Text> txtDiff;
    engine::Handle<engine::GameObject> btnStart;
    engine::Handle<engine::GameObject> btnLock;
    engine::Handle<engine::GameObject> btnTry;
    /// The frame of the grade badge.
    engine::Handle<engine::Image> imgPerfect;
    /// One drawn badge per grade 0..6 (children Grade0..Grade6 of imgPerfect); one is shown.
    std::array<engine::Handle<engine::GameObject>, GradeCount> sprPerfect;
    engine::Handle<Character> Cover;

    /// Colour of the difficulty name for EASY, NORMAL, HARD (template: diffEasyColor, diffNormalColor,
    /// diffHardColor).
    std::array<engine::Color, 3> diffColors{
        {engine::Color::Hex(0x7bf1a8), engine::Color::Hex(0xffe066), engine::Color::Hex(0xff6b6b)}};

    /// The chosen week, 0 .. number of weeks − 1 (default 0); kept while the game runs.
    int selectedWeek = 0;
    /// The chosen difficulty (default EASY); kept while the game runs.
    Difficult selectedDiff = Difficult::EASY;
    /// The record of the chosen week, refreshed by every LoadData; null before the first.
    const WeekConfig* weekConfig = nullptr;

    UI_PANEL GetID() const override { return UI_PANEL::StoryModeScreen; }
    /// Opens the screen (made or reused by the GUI manager) on the last chosen week and difficulty.
    static void Show();
    /// The base appearance, then Init; nothing while already initialised. (`dismissTimer` is
    /// ignored: the screen never closes by itself.)
    void OnAppear(float dismissTimer = 0) override;
    /// Starts the menu music unless it is playing, then LoadData.
    void Init();
    /// Shows selectedWeek at selectedDiff from the catalogue and the player's record.
    void LoadData();

    /// Previous / next week, wrapping around the catalogue's weeks.
    void ButtonLeftSong();
    void ButtonRightSong();
    /// Previous / next difficulty, wrapping EASY ↔ HARD.
    void ButtonLeftDiff();
    void ButtonRightDiff();
    /// The confirm sound, then the week starts.
    void ButtonStart();
    /// The touch sound, then a locked week starts at once (the reward gate grants at once).
    void ButtonTry();
    /// The touch sound and the play mode screen.
    void ButtonBack();
    /// Starts the chosen week as one match; `result` is not used.
    void OnCompleteAds(int result);

    /// `week` moved by `step` (±1) among `count` weeks, wrapping; 0 when there are none.
    static int StepWeek(int week, int step, int count);
    /// `d` moved by `step` (±1), wrapping EASY ↔ HARD.
    static Difficult StepDiff(Difficult d, int step);
    /// Week 0 always; any other week when `unlocked` is true for every one of its songs.
    static bool IsWeekOpen(int week, const WeekConfig& config, const std::vector<bool>& unlocked);
    /// The names of the week's songs in order, one a line, without a newline after the last.
    static std::string SongListText(const WeekConfig& config);

    void OnCloned(const engine::CloneMap& map) override;

    /// Starts `week` at `diff` as the start button does: the play context, the match, the
    /// PlayStoryMode quest and "PlaySong" under the week's name. False (logged) for a week without
    /// songs in the catalogue.
    static bool StartWeek(Vexa_Week week, Difficult diff);

protected:
    void Awake() override;

private:
    void ShowGrade(int grade);
};

} // namespace game
