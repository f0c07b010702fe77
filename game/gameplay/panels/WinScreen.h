#pragma once

#include "game/core/ContentIds.h"
#include "game/ui/Forward.h"
#include "game/ui/RankLooks.h"
#include "game/ui/UIPanel.h"

#include "engine/time/RoutineRunner.h"

namespace game {

struct SongConfig;
struct WeekConfig;

/// The screen of a won match: score, perfect percentage with its rank letter and the gold
/// earned. It keeps the song's best score and rank, counts the win and offers three ways on:
/// collect and return to the menu, triple the gold, collect and play the next song or week, or
/// collect and play the same again. Under the score it shows how the notes were judged.
/// Everything it changes in the record is saved at once.
class WinScreen : public engine::Cloneable<WinScreen, UIPanel> {
public:
    /// Seconds before btnClose appears.
    static constexpr float CloseDelay = 4.0f;
    /// Seconds the gold counts before the screen moves on.
    static constexpr float CollectDelay = 2.0f;

    engine::Handle<engine::Text> txtGoldTotal;
    engine::Handle<engine::Text> txtScore;
    /// "+" and the gold earned.
    engine::Handle<engine::Text> txtGold;
    engine::Handle<engine::Button> btnAds;
    engine::Handle<engine::Button> btnClose;
    engine::Handle<engine::Button> btnNext;
    /// Marks the next button when the next song or week is locked.
    engine::Handle<engine::GameObject> imgAds;
    /// The rank badge and its letter.
    engine::Handle<engine::Image> imgPerfect;
    engine::Handle<engine::Text> txtRank;
    /// Rank looks by rank 0..6 (1..6 are used).
    std::array<RankLook, 7> sprPerfect = RankLooks;
    engine::Handle<engine::Text> txtPerfect;
    /// The match's judgements: grade counts, best combo with accuracy, mean timing ("Stats/...").
    engine::Handle<engine::Text> txtCounts;
    engine::Handle<engine::Text> txtCombo;
    engine::Handle<engine::Text> txtTiming;
    engine::Handle<engine::Button> btnReplay;

    /// Gold earned by this win (tripled once ButtonAds was pressed).
    int gold = 0;
    engine::RoutineId cor;
    /// The gold has been added to the player's gold.
    bool isAddGold = false;
    const WeekConfig* weekConfig = nullptr;
    const SongConfig* songConfig = nullptr;
    Vexa_Week nextWeekCache = Vexa_Week::Week0;
    Vexa_Song nextSongCache = Vexa_Song::Tutorial;
    bool isUnlockNextSong = false;
    /// The rank of this win, 1..6.
    int rank = 0;

    /// Opens the screen for a win with `score` and perfect ratio `perfect` (0..1).
    static void Show(int score, float perfect);
    using UIPanel::OnAppear;
    void OnAppear(int score, float perfect);
    UI_PANEL GetID() const override { return UI_PANEL::WinScreen; }

    /// Collect the gold and return to the menu of the mode.
    void ButtonMainMenu();
    /// Triple the gold (granted at once).
    void ButtonAds();
    /// Collect the gold and play the next song or week.
    void ButtonNext();
    /// Collect the gold and play the same song (or week) at the same difficulty again.
    void ButtonReplay();

protected:
    void Awake() override;

private:
    void PrepareNext();
    void CollectGold(int amount);
    void SetButtonsInteractable(bool on);
    void BackToLastScreen();
    void OnNext();
    void OnReplay();

    bool nextPressed = false;
};

} // namespace game
