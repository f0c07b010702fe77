/*
 * Runs the free-play song list and starts matches from it. Show opens the panel in the plain or
 * top-hits variant, OnAppear leads to Init, and Init has the scroll list ask this class, as its
 * data source, for cells. CellForIndex fills a reused or cloned FreePlayItem and binds its buttons
 * to the click handlers, which end in StartSong or a purchase. StartMySong does the same job for
 * imported songs. Both starters hand the match its settings through the shared state in Context
 * and ImportedSongPlay, which must be complete before EnterMatch. The practice speed is static, so
 * it outlives the panel.
 */
#include "game/screens/menus/FreePlayScreen.h"

#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/core/EventGlobalManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/ImportedSongPlay.h"
#include "game/gameplay/panels/MatchAnalytics.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"
#include "game/screens/menus/FreePlayItem.h"
#include "game/screens/menus/MenuActions.h"
#include "game/screens/menus/MenuParts.h"
#include "game/screens/menus/PlayModeScreen.h"
#include "game/songs/MySongs.h"
#include "game/songs/PracticeSpeed.h"
#include "game/ui/GUIManager.h"

#include "engine/object/CloneMap.h"
#include "engine/object/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace game {

void FreePlayScreen::Show(bool isHot) {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    auto* panel = gui ? dynamic_cast<FreePlayScreen*>(gui->NewPanel(UI_PANEL::FreePlayScreen)) : nullptr;
    if (!panel) {
        engine::Log::Error("[FreePlayScreen] no FreePlayScreen panel to show");
        return;
    }
    // The comparison has to come before isHot is overwritten, and isHot must be set before
    // OnAppear, because Init and SongAt read it to choose the order of songs.
    const bool reload = panel->isHot != isHot;
    panel->isHot = isHot;
    panel->OnAppear(reload);
}

void FreePlayScreen::Awake() {
    UIPanel::Awake();
    txtGold = FindPart<engine::Text>(*this, "Top/Gold/txtGold");
    Ads = FindPartObject(*this, "Top/Ads");
    itemScrollView = FindPart<engine::ScrollList>(*this, "List");
    item = FindPart<FreePlayItem>(*this, "ItemTemplate");
    BindButton(*this, "Top/ButtonBack", [this] { ButtonBack(); });
    BindButton(*this, "Tabs/ButtonTabSongs", [this] {
        AudioAssistant::Shot(TYPE_SOUND::TOUCH);
        ShowMySongs(false);
    });
    BindButton(*this, "Tabs/ButtonTabMine", [this] {
        AudioAssistant::Shot(TYPE_SOUND::TOUCH);
        ShowMySongs(true);
    });
    BindButton(*this, "Top/ButtonSpeed", [this] { OnClickSpeed(); });
    // The speed is shared by all instances, so a new panel may start with a practice speed already
    // chosen and must show it at once.
    ShowSpeed();
}

void FreePlayScreen::OnClickSpeed() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    const std::vector<double> speeds = songs::PracticeSpeed::Offered();
    const auto at = std::find(speeds.begin(), speeds.end(), practiceSpeed);
    // Steps to the next offered speed and from the last one back to the first; a speed that is not
    // in the list also goes to the first. With 1, 0.75 and 0.5 offered, 0.75 leads to 0.5 and 0.5
    // to 1. At least one speed must be offered, as front() needs an element.
    practiceSpeed = at == speeds.end() || std::next(at) == speeds.end() ? speeds.front() : *std::next(at);
    ShowSpeed();
}

void FreePlayScreen::ShowSpeed() {
    const std::vector<double> speeds = songs::PracticeSpeed::Offered();
    // A speed that is no longer offered falls back to normal before anything is drawn, so the
    // label and the practice note agree with what a start will use.
    if (std::find(speeds.begin(), speeds.end(), practiceSpeed) == speeds.end()) {
        practiceSpeed = 1.0;
    }
    if (engine::Transform* button = GetTransform().Find("Top/ButtonSpeed")) {
        // Without the time-stretcher there is one speed: nothing to choose.
        button->GetGameObject().SetActive(speeds.size() > 1);
        if (engine::Transform* label = button->Find("txtSpeed")) {
            if (auto* text = label->GetGameObject().GetComponent<engine::Text>()) {
                text->SetText(songs::PracticeSpeed::Label(practiceSpeed));
            }
        }
    }
    if (engine::Transform* note = GetTransform().Find("Top/txtPractice")) {
        // The note is visible only at a speed other than 1, when results are not kept.
        note->GetGameObject().SetActive(practiceSpeed != 1.0);
        if (auto* text = note->GetGameObject().GetComponent<engine::Text>()) {
            text->SetText("Practice at " + songs::PracticeSpeed::Label(practiceSpeed) +
                          " \u2014 not saved as a best");
        }
    }
}

// Switches by toggling the two subtrees, so the catalogue list is not reloaded when the player
// returns to it. A missing part is skipped.
void FreePlayScreen::ShowMySongs(bool mine) {
    showingMine = mine;
    if (engine::Transform* list = GetTransform().Find("List")) {
        list->GetGameObject().SetActive(!mine);
    }
    if (engine::Transform* tab = GetTransform().Find("MySongs")) {
        tab->GetGameObject().SetActive(mine);
    }
    // The chosen tab glows orange, the other one waits in violet.
    const auto look = [](std::string_view path, bool on, engine::Transform& root) {
        if (engine::Transform* t = root.Find(path)) {
            if (auto* image = t->GetGameObject().GetComponent<engine::Image>()) {
                image->SetColor(on ? engine::Color::Hex(0xff8a3d) : engine::Color::Hex(0x3a2a6e));
                image->gradient.to = on ? engine::Color::Hex(0xffb347) : engine::Color::Hex(0x4d3a8c);
            }
        }
    };
    look("Tabs/ButtonTabSongs", !mine, GetTransform());
    look("Tabs/ButtonTabMine", mine, GetTransform());
}

// The copied handles still refer to the parts of the source object. Remapping points them at the
// clone's own parts; a new handle member that refers to a child needs a line here too.
void FreePlayScreen::OnCloned(const engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    txtGold = map.Remap(txtGold);
    Ads = map.Remap(Ads);
    itemScrollView = map.Remap(itemScrollView);
    item = map.Remap(item);
}

void FreePlayScreen::OnAppear(bool reload) {
    // An appearance that has already been initialised is left alone, so a second call neither
    // unloads audio nor rebuilds the list.
    if (isInited) {
        return;
    }
    // Back from a match of an imported song: its decoded audio (up to some 200 MB for a long
    // song) is let go; the song itself stays, since the match still points at its charts.
    if (ImportedSongPlay::song && ImportedSongPlay::song->Music) {
        ImportedSongPlay::song->Music->UnloadAudioData();
    }
    UIPanel::OnAppear(0);
    Init(reload);
}

std::vector<const SongConfig*> FreePlayScreen::SortHot(const std::vector<const SongConfig*>& songs) {
    std::vector<const SongConfig*> sorted = songs;
    // Sorts a copy and leaves the argument untouched. Indices 3, -1, 3, 0 come out as -1, 0, 3, 3,
    // with the two 3s in their original order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SongConfig* a, const SongConfig* b) { return a->HotIndex < b->HotIndex; });
    return sorted;
}

// Also called after a purchase, with false, to refresh the gold text without rebuilding the list.
void FreePlayScreen::Init(bool isReload) {
    if (engine::GameObject* ads = Ads.Get()) {
        ads->SetActive(false);
    }
    if (engine::Text* gold = txtGold.Get()) {
        const GameData* data = MenuActions::Record();
        gold->SetText(std::to_string(data ? data->Gold : 0));
    }
    MenuActions::PlayMenuMusic();
    // The sorted list must be ready before ReloadData below, since the cells get their songs from
    // it through SongAt. It holds plain pointers; the catalogue keeps ownership.
    if (isHot) {
        std::vector<const SongConfig*> songs;
        if (ConfigManager* catalogue = Singleton<ConfigManager>::Instance()) {
            for (const auto& song : catalogue->Songs) {
                songs.push_back(song.get());
            }
        }
        listHot = SortHot(songs);
    }
    // The list is rebuilt on the first visit or when the caller asks, as Show does after a change
    // of variant. Otherwise it keeps the cells it has. The first-visit flag is used up here.
    if (Context::FistTimeInFree || isReload) {
        Context::FistTimeInFree = false;
        if (engine::ScrollList* list = itemScrollView.Get()) {
            list->SetDataSource(this);
            list->ReloadData();
        }
    }
}

int FreePlayScreen::CellCount() {
    ConfigManager* catalogue = Singleton<ConfigManager>::Instance();
    // The same count serves both variants, because listHot has one entry for each catalogue song.
    return catalogue ? static_cast<int>(catalogue->Songs.size()) : 0;
}

float FreePlayScreen::CellSize(int index) {
    (void)index;
    // Each row has the same height: 330 units at 0.5 pixels make 165 design pixels.
    return CellViewSize * ListUnit;
}

// Turns a row into a song in the order of the current variant. A row outside the list, or a
// missing catalogue, gives null, which CellForIndex has to allow for.
const SongConfig* FreePlayScreen::SongAt(int index) const {
    if (isHot) {
        return index >= 0 && index < static_cast<int>(listHot.size())
                   ? listHot[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    ConfigManager* catalogue = Singleton<ConfigManager>::Instance();
    if (!catalogue || index < 0 || index >= static_cast<int>(catalogue->Songs.size())) {
        return nullptr;
    }
    return catalogue->Songs[static_cast<std::size_t>(index)].get();
}

// Takes a cell that scrolled out of use if there is one, and clones the template only when there
// is none. Either way the cell is then filled completely, since a reused one still carries another
// song's state.
engine::GameObject& FreePlayScreen::CellForIndex(engine::ScrollList& list, int index) {
    engine::GameObject* cellObject = list.DequeueReusableCell();
    if (!cellObject) {
        ENGINE_ASSERT(item.Get() != nullptr,
                      "the free-play template needs an ItemTemplate with a FreePlayItem");
        cellObject = &GetWorld().Instantiate(item->GetGameObject(), list.Content());
        // The template is inactive, so its clone has to be switched on.
        cellObject->SetActive(true);
    }
    FreePlayItem* cell = cellObject->GetComponent<FreePlayItem>();
    const SongConfig* song = SongAt(index);
    cell->Init(song);
    // Resets a difficulty chosen for the cell's previous song. It follows Init because SetDiff
    // reads the scores through the orderNum that Init sets.
    cell->SetDiff(Difficult::EASY);
    // The handlers work with the song's ID, not its row: in the top-hits variant the two differ.
    // The row is used only when there is no song.
    const int x = song ? static_cast<int>(song->ID) : index;
    // Without this a reused cell would still run the handlers of the songs it showed before, and
    // one press could start or buy several.
    for (engine::Button* b : {cell->btnAds.Get(), cell->btnBuy.Get(), cell->btnPlay.Get()}) {
        if (b) {
            b->onClick.RemoveAllListeners();
        }
    }
    // The handlers capture a handle instead of a reference, look the cell up at the moment of the
    // press and do nothing if it yields null.
    engine::Handle<FreePlayItem> bound(cell);
    if (engine::Button* b = cell->btnAds.Get()) {
        b->onClick.AddListener([this, x] { OnClickAds(x); });
    }
    if (engine::Button* b = cell->btnBuy.Get()) {
        b->onClick.AddListener([this, x, bound] {
            if (FreePlayItem* c = bound.Get()) {
                OnClickBuy(x, *c);
            }
        });
    }
    if (engine::Button* b = cell->btnPlay.Get()) {
        b->onClick.AddListener([this, x, bound] {
            if (FreePlayItem* c = bound.Get()) {
                OnClickPlay(x, *c);
            }
        });
    }
    return *cellObject;
}

std::string FreePlayScreen::StartSong(Vexa_Song song, Difficult diff) {
    // Drops what an earlier imported or slowed song left behind, so that a catalogue song at
    // normal speed does not run into it.
    ImportedSongPlay::Clear();
    ConfigManager* catalogue = Singleton<ConfigManager>::Instance();
    const SongConfig* config = catalogue ? catalogue->GetSong(song) : nullptr;
    // Its charts are parsed now, the first time it is played; a broken one stops it here.
    if (const std::string& problem = config ? config->LoadCharts() : std::string(); !problem.empty()) {
        engine::Log::Error("[FreePlayScreen] " + problem);
        return problem;
    }
    // Practice needs the song's config to make the slowed copy from. The same flag later holds
    // back quest progress.
    const bool practice = practiceSpeed != 1.0 && config;
    if (practice) {
        // The slowed copy plays in the catalogue song's place, on its stage; its stretched music
        // waits in a scratch file in the data folder.
        ImportedSongPlay::song =
            songs::PracticeSpeed::SongAt(*config, practiceSpeed, songs::MySongs::DataDir());
        ImportedSongPlay::speed = practiceSpeed;
    }
    // The match takes its mode, song and difficulty from Context, so these are set before
    // EnterMatch.
    Context::modePlay = MODE_PLAY::FREE_PLAY;
    Context::selectedSong = song;
    Context::selectedDiff = diff;
    MenuActions::EnterMatch();
    if (GameManager* manager = Singleton<GameManager>::Instance(); manager && !practice) {
        manager->ProgressQuest(Vexa_DailyQuest::PlayFreeMode, 1, true);
    }
    MatchAnalytics::LogSong("PlaySong", ToString(song), MODE_PLAY::FREE_PLAY, Context::selectedDiff);
    return {};
}

// Each check that can refuse the song comes before the first write to ImportedSongPlay or Context,
// so a refused start leaves both as they were.
std::string FreePlayScreen::StartMySong(const std::string& id, Difficult diff) {
    const std::unique_ptr<songs::MySong> found = songs::MySongs::Find(songs::MySongs::DataDir(), id);
    if (!found) {
        return "no imported song with the id '" + id + "'";
    }
    if (!found->has[static_cast<std::size_t>(diff)]) {
        return "\"" + found->title + "\" has no " + std::string(ToString(diff)) + " chart";
    }
    std::string error;
    std::shared_ptr<SongConfig> song = songs::MySongs::Load(*found, error);
    if (!song) {
        return error;
    }
    // The stage and opponent are filled in before the practice copy is made, because that copy is
    // built from this song. Without a host song the loaded values stay.
    if (ConfigManager* catalogue = Singleton<ConfigManager>::Instance()) {
        if (const SongConfig* host = catalogue->GetSong(HostSong)) {
            song->Enemy = host->Enemy;
            song->Background = host->Background;
            song->DefaultBF = host->DefaultBF;
        }
    }
    const bool practice = practiceSpeed != 1.0;
    if (practice) {
        song = songs::PracticeSpeed::SongAt(*song, practiceSpeed, found->folder);
    }
    ImportedSongPlay::song = std::move(song);
    ImportedSongPlay::id = id;
    ImportedSongPlay::speed = practiceSpeed;
    Context::modePlay = MODE_PLAY::FREE_PLAY;
    // Context names songs by catalogue ID, which an imported song lacks, so the host's ID stands
    // in and ImportedSongPlay carries the song itself.
    Context::selectedSong = HostSong;
    Context::selectedDiff = diff;
    MenuActions::EnterMatch();
    if (GameManager* manager = Singleton<GameManager>::Instance(); manager && !practice) {
        manager->ProgressQuest(Vexa_DailyQuest::PlayFreeMode, 1, true);
    }
    // Imported songs are logged under one fixed name; neither title nor id is passed on.
    MatchAnalytics::LogSong("PlaySong", "MySong", MODE_PLAY::FREE_PLAY, diff);
    return {};
}

void FreePlayScreen::OnClickPlay(int lvl, FreePlayItem& cell) {
    AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
    // The difficulty is read from the cell at the press, so it includes the arrow clicks made
    // since the cell was filled. The returned reason is not needed here, as StartSong has already
    // logged it.
    StartSong(static_cast<Vexa_Song>(lvl), cell.diff);
}

void FreePlayScreen::OnClickBuy(int lvl, FreePlayItem& cell) {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    GameData* data = MenuActions::Record();
    // lvl indexes the unlock list below, so it must lie inside it. Any failed check leaves before
    // gold is touched.
    if (!data || !cell.songConfig || lvl < 0 || lvl >= static_cast<int>(data->ListUnlockSong.size())) {
        return;
    }
    // The button is only interactable when the gold suffices; a press that slips past that (a
    // price change in between) buys nothing rather than leaving a negative balance.
    const int price = cell.songConfig->Price;
    if (price < 0 || data->Gold < price) {
        return;
    }
    // Payment and unlock are both in the record before the event goes out, because the listeners
    // read the new balance from there. With 1200 gold and a price of 500 they see 700. Saving
    // comes after both changes, so the two are stored together.
    data->Gold -= price;
    data->ListUnlockSong[static_cast<std::size_t>(lvl)] = true;
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnUpdateGold.Dispatch();
    }
    Database::SaveData();
    Init(false);
    // Init again with the same song finds it unlocked and swaps the faces.
    cell.Init(cell.songConfig);
}

void FreePlayScreen::OnClickAds(int lvl) {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    // Keeps the song's ID for OnCompleteAds, whose only parameter is a result.
    level = lvl;
    OnCompleteAds(0);
}

void FreePlayScreen::OnCompleteAds(int result) {
    (void)result;
    AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
    // Starts at NORMAL whatever the cell shows, and changes neither gold nor the unlock list, so
    // the song stays locked.
    StartSong(static_cast<Vexa_Song>(level), Difficult::NORMAL);
}

void FreePlayScreen::ButtonBack() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    PlayModeScreen::Show();
}

} // namespace game
