/*
 * Lists the player's imported songs and runs imports one at a time. A path reaches Import from
 * typing, a dropped file or the platform's chooser. Update then polls the running import until it
 * yields an outcome, and Imported shows the result and, on success, reloads the list. Refresh
 * fills songs and tells the scroll list to reload, which takes its rows from CellCount and
 * CellForIndex. The difficulty shown for each song is kept by id in chosen, apart from songs, so a
 * reload does not reset it.
 */
#include "game/screens/menus/MySongsTab.h"

#include "game/core/EnumText.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/screens/menus/FreePlayScreen.h"
#include "game/screens/menus/MenuParts.h"
#include "game/songs/SongImporter.h"

#include "engine/base/Assert.h"
#include "engine/input/Input.h"
#include "engine/object/CloneMap.h"
#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace game {

namespace {

constexpr const char* Hint = "Type a path, or drop a file on the window";
// Where the platform has a file chooser of its own (the browser's).
constexpr const char* ChooserHint = "Tap Import to choose a song, or type a path";

// The platform's file chooser, when it has one.
engine::FilePicker* Chooser() {
    // No installed platform counts the same as one without a chooser, so callers need only test
    // for null and fall back to the typed path.
    if (!engine::Platform::IsInstalled()) {
        return nullptr;
    }
    engine::FilePicker& picker = engine::Platform::Get().Picker();
    return picker.HasChooser() ? &picker : nullptr;
}
// Counted in bytes, and applied to typing only: a dropped or chosen path is taken whole.
constexpr std::size_t MaxPath = 4096;

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) {
        t->SetText(value);
    }
}

// Unlike FindPart this logs nothing when the part is absent; callers get null and skip it.
engine::Text* TextAt(engine::GameObject& cell, std::string_view path) {
    engine::Transform* t = cell.GetTransform().Find(path);
    return t ? t->GetGameObject().GetComponent<engine::Text>() : nullptr;
}

engine::Button* ButtonAt(engine::GameObject& cell, std::string_view path) {
    engine::Transform* t = cell.GetTransform().Find(path);
    return t ? t->GetGameObject().GetComponent<engine::Button>() : nullptr;
}

// The next difficulty the song has, `step` = +1 or -1, wrapping around.
Difficult Step(const songs::MySong& song, Difficult from, int step) {
    int d = static_cast<int>(from);
    for (int i = 0; i < 3; ++i) {
        // The + 3 keeps the sum from going negative: from 0 with step -1 it gives 2, and from 2
        // with step +1 it gives 0. The third pass is back at the starting value, so a song with a
        // single difficulty keeps it, and one with none ends where it began.
        d = (d + step + 3) % 3;
        if (song.has[static_cast<std::size_t>(d)]) {
            break;
        }
    }
    return static_cast<Difficult>(d);
}

} // namespace

void MySongsTab::Awake() {
    txtPath = FindPart<engine::Text>(*this, "PathField/txtPath");
    txtStatus = FindPart<engine::Text>(*this, "txtStatus");
    txtEmpty = FindPartObject(*this, "txtEmpty");
    mineList = FindPart<engine::ScrollList>(*this, "MineList");
    // The item template sits beside the tab, under its parent, while the other parts are below the
    // tab. If it is absent nothing is logged here; the assert in CellForIndex catches it when the
    // first cell has to be made.
    if (engine::Transform* panel = GetTransform().Parent()) {
        if (engine::Transform* t = panel->Find("MineItemTemplate")) {
            itemTemplate = &t->GetGameObject();
        }
    }
    progress = FindPartObject(*this, "Progress");
    progressFill = FindPart<engine::Image>(*this, "Progress/Bar/Fill");
    txtProgress = FindPart<engine::Text>(*this, "Progress/txtProgress");
    buttonImport = FindPartObject(*this, "ButtonImport");
    BindButton(*this, "ButtonImport", [this] { OnClickImport(); });
    BindButton(*this, "Progress/ButtonCancel", [this] { OnClickCancel(); });
}

void MySongsTab::OnCloned(const engine::CloneMap& map) {
    // Each handle member has its line here. A new one needs its own too, or the copy would keep
    // the handle it was copied with.
    txtPath = map.Remap(txtPath);
    txtStatus = map.Remap(txtStatus);
    txtEmpty = map.Remap(txtEmpty);
    mineList = map.Remap(mineList);
    itemTemplate = map.Remap(itemTemplate);
    progress = map.Remap(progress);
    progressFill = map.Remap(progressFill);
    txtProgress = map.Remap(txtProgress);
    buttonImport = map.Remap(buttonImport);
    import.reset(); // a copy starts with no import of its own
}

void MySongsTab::OnEnable() {
    // The path field takes typed letters while the tab shows.
    if (auto* input = GetWorld().FindService<engine::Input>()) {
        input->SetTextEntry(true);
    }
    Refresh();
    ShowPath();
    // OnDisable leaves a running import alone, so on return the tab has to pick the bar or the
    // status line from the import's actual state.
    ShowImporting(Importing());
}

void MySongsTab::OnDisable() {
    if (auto* input = GetWorld().FindService<engine::Input>()) {
        input->SetTextEntry(false);
    }
}

void MySongsTab::Update() {
    if (Importing()) {
        if (std::optional<songs::ImportOutcome> outcome = import->Poll()) {
            // The status line is hidden during an import, so it is brought back before Imported
            // writes the result into it.
            ShowImporting(false);
            Imported(*outcome);
        } else {
            ShowProgress();
        }
    }
    engine::Input& input = GetWorld().Service<engine::Input>();
    // A dropped file is imported at once: dropping it is the whole gesture; so are files chosen in
    // the platform's chooser.
    std::string chosen = input.DroppedFiles().empty() ? std::string() : input.DroppedFiles().back();
    bool fromChooser = false;
    // (Chosen files wait in the chooser while an import runs: one at a time.)
    if (engine::FilePicker* chooser = Chooser(); chosen.empty() && chooser && !Importing()) {
        // Here chosen is the local string, which hides the member of the same name that holds the
        // difficulties. A dropped file goes first; the chooser is asked only when there is none.
        chosen = chooser->TakeChosen();
        fromChooser = !chosen.empty();
    }
    if (!chosen.empty()) {
        path = chosen;
        // A dropped path counts as typed: if its import fails it stays in the field to be
        // corrected, while a chosen one is cleared by Imported.
        pathChosen = fromChooser;
        ShowPath();
        Import(path);
        // Text or Enter arriving in the same frame as the file is left unread, so it cannot alter
        // the path just set.
        return;
    }
    bool changed = false;
    for (const char c : input.TextTyped()) {
        // Control characters are left out. The cast matters where char is signed: the bytes of
        // non-ASCII letters would be negative there and fail the test.
        if (static_cast<unsigned char>(c) >= 0x20 && path.size() < MaxPath) {
            path += c;
            changed = true;
        }
    }
    if (input.GetKeyDown("backspace") && !path.empty()) {
        // Whole UTF-8 characters: drop continuation bytes with their lead byte.
        while (!path.empty() && (static_cast<unsigned char>(path.back()) & 0xC0) == 0x80) {
            path.pop_back();
        }
        if (!path.empty()) {
            // This removes the lead byte, or a plain ASCII character. For "é", bytes C3 A9, the
            // loop above drops A9 and this drops C3; for "a" the loop drops nothing.
            path.pop_back();
        }
        changed = true;
    }
    if (changed) {
        // Once edited, the path is the player's own text, so a failed import must not clear it.
        pathChosen = false;
        ShowPath();
    }
    if (input.GetKeyDown("return") || input.GetKeyDown("enter")) {
        OnClickImport();
    }
}

void MySongsTab::ShowPath() {
    if (engine::Text* t = txtPath.Get()) {
        // The underscore is a caret for display only and never becomes part of path. An empty path
        // shows a hint instead, in a dimmer colour.
        t->SetText(path.empty() ? (Chooser() ? ChooserHint : Hint) : path + "_");
        t->SetColor(path.empty() ? engine::Color::Hex(0xb9a8e8) : engine::Color::White());
    }
}

// Text without a line break is shown whole, because find then returns npos and substr runs to the
// end. "Bad chart\nline 3" shows as "Bad chart".
void MySongsTab::SetStatus(const std::string& text) {
    // One line: the first of the importer's message (its warnings are in the log).
    SetText(txtStatus, text.substr(0, text.find('\n')));
}

void MySongsTab::OnClickImport() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    if (path.empty()) {
        if (engine::FilePicker* chooser = Chooser()) {
            // Nothing is imported yet: the file the player picks is collected by Update in a later
            // frame.
            chooser->Open();
            SetStatus("Choose a song's audio, or a chart with its audio");
            return;
        }
        SetStatus("Type the path of a chart or a song folder first");
        return;
    }
    Import(path);
}

void MySongsTab::OnClickCancel() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    if (Importing()) {
        import->Cancel();
    }
}

void MySongsTab::Import(const std::string& what) {
    if (Importing()) {
        return; // one at a time: the Import button is hidden meanwhile, but a drop can still come
    }
    // Made on the first import and used again for later ones.
    if (!import) {
        import = std::make_shared<songs::BackgroundImport>();
    }
    import->Start(what, "", songs::MySongs::DataDir());
    ShowImporting(true);
}

void MySongsTab::ShowImporting(bool on) {
    if (engine::GameObject* bar = progress.Get()) {
        bar->SetActive(on);
    }
    if (engine::GameObject* button = buttonImport.Get()) {
        button->SetActive(!on);
    }
    if (engine::Text* status = txtStatus.Get()) {
        status->GetGameObject().SetActive(!on);
    }
    // Filled in at once, so the bar does not appear with the previous import's last values until
    // the next Update.
    if (on) {
        ShowProgress();
    }
}

void MySongsTab::ShowProgress() {
    // Before the first import a default ImportProgress is shown. The percentage is cut, not
    // rounded: a fraction of 0.456 reads 45%, and 100% appears only when the fraction reaches 1.
    const songs::ImportProgress now = import ? import->Progress() : songs::ImportProgress{};
    if (engine::Image* fill = progressFill.Get()) {
        fill->SetFillAmount(now.fraction);
    }
    SetText(txtProgress, std::string(songs::ImportStageText(now.stage)) + " " +
                             std::to_string(static_cast<int>(now.fraction * 100.0f)) + "%");
}

void MySongsTab::Imported(const songs::ImportOutcome& outcome) {
    if (outcome.ok) {
        engine::Log::Info("my songs: " + outcome.message);
        SetStatus(outcome.already ? "\"" + outcome.title + "\" is already in your songs"
                                  : "Imported \"" + outcome.title + "\"");
        path.clear();
        ShowPath();
        Refresh();
    } else {
        engine::Log::Warning("my songs: " + outcome.message);
        SetStatus(outcome.message);
        if (pathChosen) {
            // Nothing to correct in a chosen file's path: the next Import chooses again.
            path.clear();
            pathChosen = false;
            ShowPath();
        }
    }
}

void MySongsTab::Refresh() {
    // The new songs must be in place before ReloadData, since the list's count and cells are read
    // from this vector.
    songs = songs::MySongs::List(songs::MySongs::DataDir());
    if (engine::GameObject* empty = txtEmpty.Get()) {
        empty->SetActive(songs.empty());
    }
    if (engine::ScrollList* list = mineList.Get()) {
        list->SetDataSource(this);
        list->ReloadData();
    }
}

int MySongsTab::CellCount() {
    return static_cast<int>(songs.size());
}

float MySongsTab::CellSize(int) {
    return CellHeight;
}

engine::GameObject& MySongsTab::CellForIndex(engine::ScrollList& list, int index) {
    // A reused cell may still show another song and carry its handlers, so texts and listeners are
    // set again below for this index.
    engine::GameObject* cell = list.DequeueReusableCell();
    if (!cell) {
        ENGINE_ASSERT(itemTemplate.Get() != nullptr, "the free-play template needs a MineItemTemplate");
        cell = &GetWorld().Instantiate(*itemTemplate, list.Content());
        cell->SetActive(true);
    }
    const songs::MySong& song = songs[static_cast<std::size_t>(index)];
    auto found =
        std::find_if(chosen.begin(), chosen.end(), [&](const auto& c) { return c.first == song.id; });
    // An id met before keeps the difficulty the player last turned to. A new one starts one step
    // past HARD, which wraps round to the first it has: a song with only NORMAL opens at NORMAL.
    if (found == chosen.end()) {
        chosen.emplace_back(song.id, Step(song, Difficult::HARD, 1)); // the easiest it has
        found = std::prev(chosen.end());
    }
    // A copy, because the handlers outlive this call and Refresh replaces the songs vector, which
    // would leave a reference into it dangling.
    const std::string id = song.id;
    // Both entries are looked up by id at each call, since an iterator kept here would not survive
    // a Refresh or growth of chosen. If the song is no longer listed the cell is left as it is.
    const auto show = [this, id](engine::GameObject& c) {
        auto it = std::find_if(chosen.begin(), chosen.end(), [&](const auto& x) { return x.first == id; });
        auto s = std::find_if(songs.begin(), songs.end(), [&](const auto& x) { return x.id == id; });
        if (it == chosen.end() || s == songs.end()) {
            return;
        }
        const auto d = static_cast<std::size_t>(it->second);
        if (engine::Text* t = TextAt(c, "Diff/txtDiff")) {
            t->SetText(std::string(ToString(it->second)));
        }
        if (engine::Text* t = TextAt(c, "txtScore")) {
            t->SetText("Score : " + std::to_string(songs::MySongs::Best(id, it->second).first));
        }
        if (engine::Text* t = TextAt(c, "txtInfo")) {
            t->SetText((s->artist.empty() ? std::string() : s->artist + " \u2022 ") +
                       std::to_string(s->notes[d]) + " notes");
        }
    };
    if (engine::Text* t = TextAt(*cell, "txtName")) {
        t->SetText(song.title);
    }
    show(*cell);
    const engine::Handle<engine::GameObject> bound(cell);
    const auto bind = [&](std::string_view part, std::function<void()> handler) {
        if (engine::Button* b = ButtonAt(*cell, part)) {
            // Without this a reused cell would also run the handlers of the song it showed before.
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener(std::move(handler));
        }
    };
    // Shared by both arrows: it stores the new difficulty, then redraws this one cell without
    // reloading the list.
    const auto turn = [this, id, bound, show](int step) {
        AudioAssistant::Shot(TYPE_SOUND::TOUCH);
        auto it = std::find_if(chosen.begin(), chosen.end(), [&](const auto& x) { return x.first == id; });
        auto s = std::find_if(songs.begin(), songs.end(), [&](const auto& x) { return x.id == id; });
        if (it != chosen.end() && s != songs.end()) {
            it->second = Step(*s, it->second, step);
        }
        if (engine::GameObject* c = bound.Get()) {
            show(*c);
        }
    };
    bind("Diff/btnDiffLeft", [turn] { turn(-1); });
    bind("Diff/btnDiffRight", [turn] { turn(1); });
    bind("btnPlay", [this, id] {
        AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
        auto it = std::find_if(chosen.begin(), chosen.end(), [&](const auto& x) { return x.first == id; });
        // An empty answer means there is nothing to report; any other text goes to the status
        // line.
        const std::string problem =
            FreePlayScreen::StartMySong(id, it != chosen.end() ? it->second : Difficult::EASY);
        if (!problem.empty()) {
            SetStatus(problem);
        }
    });
    return *cell;
}

} // namespace game
