/*
 * Lets the player step through the story weeks and difficulties, shows the best result for the
 * chosen pair and starts the match. Show gets the panel from the GUI manager and calls OnAppear,
 * which sets it up once; after that the arrow handlers change the selected week or difficulty and
 * LoadData redraws everything from the catalogue and the player record. Awake binds the parts by
 * path and must have run before LoadData fills them. Both start buttons end in StartWeek, which
 * checks the week before it writes the selection to Context and opens the match screen.
 */
#include "game/screens/story/StoryModeScreen.h"

#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/core/EventGlobalManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/panels/MatchAnalytics.h"
#include "game/gameplay/panels/MenuRoutes.h"
#include "game/gameplay/panels/PlayScreen.h"
#include "game/progress/GameManager.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PanelParts.h"

#include "engine/base/Log.h"
#include "engine/object/CloneMap.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <string_view>

namespace game {
namespace {

using parts::Part;
using parts::PartObject;
using parts::SetShown;

// The start and try buttons are shown and hidden as whole objects.
engine::GameObject* Bind(const StoryModeScreen& screen, std::string_view path,
                         std::function<void()> handler) {
    engine::Button* button = parts::Bind(screen, path, std::move(handler)).Get();
    // A template without this button gives null, and the caller's handle then stays empty.
    return button ? &button->GetGameObject() : nullptr;
}

// A part missing from the template is skipped, so the rest of the screen still fills.
void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) {
        t->SetText(value);
    }
}

// Reads 0 for a week the record has no entry for, such as week 5 in a list of five, so a short
// list means no score yet.
int At(const std::vector<int>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                       : 0;
}

// Null while there is no manager or its record is not loaded; LoadData then shows zeros and counts
// no song as unlocked.
GameData* Record() {
    GameManager* manager = Singleton<GameManager>::Instance();
    return manager && manager->Data ? &*manager->Data : nullptr;
}

// Gives 0 without a catalogue, which StepWeek turns into week 0.
int WeekCountInCatalogue() {
    ConfigManager* catalogue = Singleton<ConfigManager>::Instance();
    return catalogue ? static_cast<int>(catalogue->Weeks.size()) : 0;
}

} // namespace

void StoryModeScreen::Show() {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    // The cast also yields null when NewPanel returns nothing, so one check below covers a missing
    // manager, a missing panel and one of another type.
    auto* panel = gui ? dynamic_cast<StoryModeScreen*>(gui->NewPanel(UI_PANEL::StoryModeScreen)) : nullptr;
    if (!panel) {
        engine::Log::Error("[StoryModeScreen] no StoryModeScreen panel to show (is its template loaded?)");
        return;
    }
    panel->OnAppear();
}

void StoryModeScreen::Awake() {
    UIPanel::Awake();
    Background = Part<engine::SkeletonGraphic>(*this, "Background");
    if (engine::SkeletonGraphic* backdrop = Background.Get()) {
        // The backdrop is authored in stage units and scaled up to the screen: keep its soft
        // edges about one pixel wide, as on the match stage.
        const float scale = std::abs(backdrop->GetTransform().LocalScale().x);
        // The feather is in stage units and is multiplied by the scale on screen: at scale 2 it
        // becomes 0.5, and 0.5 * 2 is one pixel. A mirrored backdrop has a negative scale, hence
        // abs above; a scale of zero would divide by zero and gets 1.
        backdrop->feather = scale > 0 ? 1.0f / scale : 1.0f;
    }
    txtStoryName = Part<engine::Text>(*this, "Week/txtStoryName");
    Cover = Part<Character>(*this, "Stage/Cover");
    btnLock = PartObject(*this, "Stage/btnLock");
    txtScore = Part<engine::Text>(*this, "Best/txtScore");
    imgPerfect = Part<engine::Image>(*this, "Best/imgPerfect");
    // The child's number is the grade it stands for, and ShowGrade relies on the array having the
    // same order.
    for (int g = 0; g < GradeCount; ++g) {
        sprPerfect[static_cast<std::size_t>(g)] =
            PartObject(*this, "Best/imgPerfect/Grade" + std::to_string(g));
    }
    txtSong = Part<engine::Text>(*this, "Songs/txtSong");
    txtDiff = Part<engine::Text>(*this, "Diff/txtDiff");
    Bind(*this, "Top/ButtonBack", [this] { ButtonBack(); });
    Bind(*this, "Week/ButtonLeftSong", [this] { ButtonLeftSong(); });
    Bind(*this, "Week/ButtonRightSong", [this] { ButtonRightSong(); });
    Bind(*this, "Diff/ButtonLeftDiff", [this] { ButtonLeftDiff(); });
    Bind(*this, "Diff/ButtonRightDiff", [this] { ButtonRightDiff(); });
    // These two handles are kept, unlike those of the arrows, because LoadData shows one or the
    // other depending on the lock.
    btnStart = Bind(*this, "ButtonStart", [this] { ButtonStart(); });
    btnTry = Bind(*this, "ButtonTry", [this] { ButtonTry(); });
}

// After copying, the handles still point at the parts of the source panel; Remap moves each to the
// matching part of the copy. A new handle member has to be added here too, or the copy would
// change the source's part.
void StoryModeScreen::OnCloned(const engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    Background = map.Remap(Background);
    txtStoryName = map.Remap(txtStoryName);
    txtScore = map.Remap(txtScore);
    txtSong = map.Remap(txtSong);
    txtDiff = map.Remap(txtDiff);
    btnStart = map.Remap(btnStart);
    btnLock = map.Remap(btnLock);
    btnTry = map.Remap(btnTry);
    imgPerfect = map.Remap(imgPerfect);
    for (auto& grade : sprPerfect) {
        grade = map.Remap(grade);
    }
    Cover = map.Remap(Cover);
    // Not carried over to the copy; LoadData looks the week up again.
    weekConfig = nullptr;
}

void StoryModeScreen::OnAppear(float dismissTimer) {
    (void)dismissTimer;
    // A repeated call on a panel already set up ends here, so it neither starts the music again
    // nor reloads the week.
    if (isInited) {
        return;
    }
    // The base gets 0 whatever timer the caller passed.
    UIPanel::OnAppear(0);
    Init();
}

void StoryModeScreen::Init() {
    if (AudioAssistant* audio = AudioAssistant::instance.Get()) {
        audio->PlayBackgroundMusic();
    }
    LoadData();
}

int StoryModeScreen::StepWeek(int week, int step, int count) {
    // Without weeks the modulo below would divide by zero.
    if (count <= 0) {
        return 0;
    }
    // The remainder of a negative number is negative in C++, so count is added before the second
    // modulo. With 5 weeks, a step back from 0 gives -1, then 4, then 4; a step on from 4 gives 0.
    return ((week + step) % count + count) % count;
}

// Wraps as StepWeek does, over three difficulties: a step of -1 from value 0 gives 2.
Difficult StoryModeScreen::StepDiff(Difficult d, int step) {
    constexpr int count = 3;
    return static_cast<Difficult>(((static_cast<int>(d) + step) % count + count) % count);
}

// The first week is open to everyone; a later one needs each of its songs unlocked. A week with an
// empty song list passes the loop and counts as open, though StartWeek refuses it.
bool StoryModeScreen::IsWeekOpen(int week, const WeekConfig& config, const std::vector<bool>& unlocked) {
    if (week == 0) {
        return true;
    }
    for (Vexa_Song song : config.ListSongs) {
        const auto index = static_cast<std::size_t>(song);
        // A song beyond the end of the list counts as locked. A negative value becomes a huge
        // index in the conversion above and is caught here too.
        if (index >= unlocked.size() || !unlocked[index]) {
            return false;
        }
    }
    return true;
}

std::string StoryModeScreen::SongListText(const WeekConfig& config) {
    std::string text;
    for (int i = 0; i < static_cast<int>(config.ListSongs.size()); ++i) {
        if (i > 0) {
            text += '\n';
        }
        const SongConfig* song = config.GetSongConfig(i);
        // A song without a configuration is listed under its enum name, so the number of lines
        // still matches the week.
        text += song ? song->Name : std::string(ToString(config.ListSongs[static_cast<std::size_t>(i)]));
    }
    return text;
}

// Redraws the whole screen for the current week and difficulty. It is the only place that fills
// the parts, so each change of the selection has to be followed by a call.
void StoryModeScreen::LoadData() {
    ConfigManager* catalogue = Singleton<ConfigManager>::Instance();
    weekConfig = catalogue ? catalogue->GetWeek(static_cast<Vexa_Week>(selectedWeek)) : nullptr;
    // Returns before any part is touched, so the screen keeps what it showed before.
    if (!weekConfig) {
        engine::Log::Error("[StoryModeScreen] the catalogue has no week " + std::to_string(selectedWeek));
        return;
    }
    const WeekConfig& week = *weekConfig;
    engine::SkeletonGraphic* backdrop = Background.Get();
    // The skeleton is replaced only when it differs. Changing just the difficulty keeps the same
    // week, and its backdrop goes on moving without a restart.
    if (backdrop && week.Background && backdrop->skeletonData != week.Background) {
        backdrop->SetSkeletonData(week.Background);
        backdrop->Initialize(true);
        // Looked up first because a backdrop may have no such animation; it then gets none.
        if (week.Background->FindAnimation("idle")) {
            backdrop->GetAnimationState().SetAnimation(0, "idle", true);
        }
    }
    SetText(txtStoryName, week.Name);

    const GameData* data = Record();
    int score = 0;
    int grade = 0;
    if (data) {
        switch (selectedDiff) {
        case Difficult::NORMAL:
            score = At(data->ListScoreStoryNormal, selectedWeek);
            grade = At(data->ListPerfectStoryNormal, selectedWeek);
            break;
        case Difficult::HARD:
            score = At(data->ListScoreStoryHard, selectedWeek);
            grade = At(data->ListPerfectStoryHard, selectedWeek);
            break;
        // Covers easy and any unexpected value, so score and grade always come from the same pair
        // of lists.
        default:
            score = At(data->ListScoreStoryEasy, selectedWeek);
            grade = At(data->ListPerfectStoryEasy, selectedWeek);
            break;
        }
    }
    SetText(txtScore, std::to_string(score));
    ShowGrade(grade);
    SetText(txtSong, SongListText(week));
    SetText(txtDiff, std::string(ToString(selectedDiff)));
    if (engine::Text* diff = txtDiff.Get();
        diff && static_cast<std::size_t>(selectedDiff) < diffColors.size()) {
        diff->SetColor(diffColors[static_cast<std::size_t>(selectedDiff)]);
    }

    // Must be a named object: with a temporary in the choice below, the record's list would be
    // copied on each redraw. Empty means no song is unlocked.
    static const std::vector<bool> nothingUnlocked;
    const bool open = IsWeekOpen(selectedWeek, week, data ? data->ListUnlockSong : nothingUnlocked);
    // An open week offers the start button alone; a locked one shows the lock and the try button
    // instead.
    SetShown(btnStart.Get(), open);
    SetShown(btnLock.Get(), !open);
    SetShown(btnTry.Get(), !open);

    if (Character* cover = Cover.Get(); cover && catalogue) {
        cover->Init(catalogue->GetCharacter(week.Cover), 1, -1);
    }
}

void StoryModeScreen::ShowGrade(int grade) {
    if (grade < 0 || grade >= GradeCount) {
        // The record is fitted to the catalogue at start; a value out of range shows no grade.
        engine::Log::Warning("[StoryModeScreen] stored perfect grade " + std::to_string(grade) +
                             " is not 0-6; showing none");
        grade = 0;
    }
    // Goes through all grade objects, so the one of the previous week is hidden again. Grade 0 has
    // an object of its own.
    for (int g = 0; g < GradeCount; ++g) {
        SetShown(sprPerfect[static_cast<std::size_t>(g)].Get(), g == grade);
    }
}

// Despite the name it moves by whole weeks; from week 0 it wraps to the last one. The difficulty
// is kept.
void StoryModeScreen::ButtonLeftSong() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    selectedWeek = StepWeek(selectedWeek, -1, WeekCountInCatalogue());
    LoadData();
}

void StoryModeScreen::ButtonRightSong() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    selectedWeek = StepWeek(selectedWeek, 1, WeekCountInCatalogue());
    LoadData();
}

// Keeps the week and shows its result for the previous difficulty, wrapping past the first.
void StoryModeScreen::ButtonLeftDiff() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    selectedDiff = StepDiff(selectedDiff, -1);
    LoadData();
}

void StoryModeScreen::ButtonRightDiff() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    selectedDiff = StepDiff(selectedDiff, 1);
    LoadData();
}

void StoryModeScreen::ButtonStart() {
    AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
    StartWeek(static_cast<Vexa_Week>(selectedWeek), selectedDiff);
}

// Shown for a locked week and starts it at once. Nothing on this path marks the songs as unlocked.
void StoryModeScreen::ButtonTry() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    OnCompleteAds(0);
}

// The result is not looked at: any value starts the selected week.
void StoryModeScreen::OnCompleteAds(int result) {
    (void)result;
    StartWeek(static_cast<Vexa_Week>(selectedWeek), selectedDiff);
}

// Returns false before anything has changed when the week is missing, empty or has a broken chart,
// so the player stays on this screen with the old Context. On success it returns true with the
// match already shown.
bool StoryModeScreen::StartWeek(Vexa_Week id, Difficult diff) {
    ConfigManager* catalogue = Singleton<ConfigManager>::Instance();
    const WeekConfig* week = catalogue ? catalogue->GetWeek(id) : nullptr;
    if (!week || week->ListSongs.empty()) {
        engine::Log::Error("[StoryModeScreen] week " + std::to_string(static_cast<int>(id)) +
                           " has no songs in the catalogue; nothing to start");
        return false;
    }
    // The week's charts are parsed now, the first time they are played; a broken one stops it.
    for (int i = 0; i < static_cast<int>(week->ListSongs.size()); ++i) {
        const SongConfig* song = week->GetSongConfig(i);
        // LoadCharts reports a problem as text, and empty means the charts are usable. A song
        // without a configuration has nothing to load and is passed over.
        if (const std::string& problem = song ? song->LoadCharts() : std::string(); !problem.empty()) {
            engine::Log::Error("[StoryModeScreen] " + problem);
            return false;
        }
    }
    // Context has to be complete before PlayScreen::Show, which is called without any arguments
    // naming the week or song.
    Context::modePlay = MODE_PLAY::STORY_MODE;
    Context::selectedWeek = id;
    // A story match begins with the first song; the check for an empty list above makes front()
    // valid.
    Context::selectedSong = week->ListSongs.front();
    Context::selectedDiff = diff;
    // Entering a match, as every menu does: the match screen fresh, the hub told, menu music off.
    PlayScreen::Show(true);
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnStartPlay.Dispatch();
    }
    if (AudioAssistant* audio = AudioAssistant::instance.Get()) {
        audio->StopBackgroundMusic();
    }
    // Reached only after a successful start, so a refused week adds nothing to the quest and logs
    // no event.
    if (GameManager* manager = Singleton<GameManager>::Instance()) {
        manager->ProgressQuest(Vexa_DailyQuest::PlayStoryMode, 1, true);
    }
    // Logs the week's name where the event is called PlaySong, since a story match covers a whole
    // week.
    MatchAnalytics::LogSong("PlaySong", ToString(week->ID), MODE_PLAY::STORY_MODE, diff);
    return true;
}

void StoryModeScreen::ButtonBack() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    // Leaves through the route, so this screen needs to know nothing of the class behind it.
    MenuRoutes::Current().showPlayMode();
}

} // namespace game
