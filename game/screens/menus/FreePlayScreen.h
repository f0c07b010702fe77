#pragma once

#include "game/core/ContentIds.h"
#include "game/ui/Forward.h"
#include "game/ui/UIPanel.h"

#include "engine/ui/ScrollList.h"

#include <vector>

namespace game {

class FreePlayItem;
struct SongConfig;

/// Every song of the catalogue in a recycling list, with prices, best scores and ranks; in its
/// top-hits variant the same songs sorted by their hot index, with a badge on the hot ones.
class FreePlayScreen : public engine::Cloneable<FreePlayScreen, UIPanel>,
                       public engine::ScrollListDataSource {
public:
    /// Height of an item in the list's units.
    static constexpr float CellViewSize = 330;
    /// Design pixels per list unit.
    static constexpr float ListUnit = 0.5f;

    engine::Handle<engine::Text> txtGold;
    /// Hidden by every Init.
    engine::Handle<engine::GameObject> Ads;
    engine::Handle<engine::ScrollList> itemScrollView;
    /// The item template the list copies (inactive).
    engine::Handle<FreePlayItem> item;
    /// The top-hits variant is shown.
    bool isHot = false;
    /// The songs in top-hits order; rebuilt by every Init of that variant.
    std::vector<const SongConfig*> listHot;
    /// The song whose try button was pressed.
    int level = 0;

    UI_PANEL GetID() const override { return UI_PANEL::FreePlayScreen; }
    /// Opens the list in the plain (false) or top-hits (true) variant; a variant switch rebuilds it.
    static void Show(bool isHot);
    using UIPanel::OnAppear;
    /// The appearance (unless already initialised), then Init(reload).
    void OnAppear(bool reload);
    void Init(bool isReload);
    void ButtonBack();
    /// The speed button: the next practice speed (1x, 0.75x, 0.5x, back to 1x).
    void OnClickSpeed();
    /// The speed the next free-play start plays at (1: normal); a practice speed keeps no best.
    static double PracticeSpeed() { return practiceSpeed; }
    /// Shows the My songs tab (true) or the catalogue (false); the screen keeps the last choice.
    void ShowMySongs(bool mine);
    bool IsShowingMySongs() const { return showingMine; }

    void OnClickPlay(int lvl, FreePlayItem& cell);
    void OnClickBuy(int lvl, FreePlayItem& cell);
    void OnClickAds(int lvl);
    void OnCompleteAds(int result);

    // The list's data source.
    int CellCount() override;
    float CellSize(int index) override;
    engine::GameObject& CellForIndex(engine::ScrollList& list, int index) override;

    /// Songs by hot index, ascending; equal ones keep their catalogue order.
    static std::vector<const SongConfig*> SortHot(const std::vector<const SongConfig*>& songs);

    void OnCloned(const engine::CloneMap& map) override;

    /// Starts `song` at `diff` in free play as the song's play button does: the play context,
    /// the match, the PlayFreeMode quest and "PlaySong". At a practice speed it plays the song's
    /// slowed copy and counts for no quest.
    /// Returns why not (a chart of the song that cannot be read, named with its file and field;
    /// also logged), empty when started.
    static std::string StartSong(Vexa_Song song, Difficult diff);
    /// Starts the imported song `id` at `diff` as its play button on the My songs tab does: it
    /// borrows the stage and opponent of HostSong and keeps its results apart. Returns why not
    /// (no such song, a difficulty it lacks, damaged files), empty when started.
    static std::string StartMySong(const std::string& id, Difficult diff);
    /// The catalogue song whose stage and opponent an imported song borrows.
    static constexpr Vexa_Song HostSong = static_cast<Vexa_Song>(1);

protected:
    void Awake() override;

private:
    const SongConfig* SongAt(int index) const;
    void ShowSpeed();

    bool showingMine = false;
    /// Chosen on this screen; kept while the game runs, never saved.
    static inline double practiceSpeed = 1.0;
};

} // namespace game
