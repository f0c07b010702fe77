#include "game/gameplay/GameplayController.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/Camera2D.h"
#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/core/EventGlobalManager.h"
#include "game/core/AutoDestroy.h"
#include "game/core/SimplePool.h"
#include "game/core/ZelDebug.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/ChartMath.h"
#include "game/gameplay/GunController.h"
#include "game/gameplay/MatchHooks.h"
#include "game/gameplay/ObjectMove.h"
#include "game/gameplay/TextTut.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/CloneMap.h"

namespace game {

void GameplayController::Awake() {
    if (engine::SkeletonAnimation* backdrop = stageBackground.Get()) {
        // Authored in world units: the soft edge must be about one screen pixel wide.
        backdrop->feather = 1.0f / GetWorld().Service<engine::Camera2D>().PixelsPerUnit();
    }
    // The note template is authored apart from the effects; it takes the scene's hit effects
    // unless it was given its own.
    if (ObjectMove* note = noteTemplate.Get()) {
        for (std::size_t i = 0; i < effectArrow.size(); ++i) {
            if (!note->effectArrow[i]) {
                note->effectArrow[i] = effectArrow[i];
            }
        }
    }
}

void GameplayController::OnEnable() {
    Instance = this;
    EventGlobalManager* hub = EventGlobalManager::Instance();
    if (!hub || subscribed) {
        return;
    }
    subscribed = true;
    hub->OnStartPlay.AddListener(this, &GameplayController::OnPlay);
    hub->OnEndPlay.AddListener(this, &GameplayController::OnEnd);
    hub->OnActiveTarget.AddListener(this, &GameplayController::OnActiveTarget);
    hub->OnActiveEffectScore.AddListener(this, &GameplayController::ActiveEffectScore);
    hub->OnContinue.AddListener(this, &GameplayController::OnContinue);
    hub->OnStartEffectBonus.AddListener(this, &GameplayController::OnStartEffectBonus);
    hub->OnEndEffectBonus.AddListener(this, &GameplayController::OnEnEffectBonus);
    hub->OnBackToMenu.AddListener(this, &GameplayController::OnBackToMenu);
}

// The subscriptions stay for the controller's whole life; they go only with the object, so the
// hub never calls a destroyed controller.
void GameplayController::OnDestroy() {
    if (EventGlobalManager* hub = EventGlobalManager::Existing(); hub && subscribed) {
        hub->OnStartPlay.RemoveListenersOf(this);
        hub->OnEndPlay.RemoveListenersOf(this);
        hub->OnActiveTarget.RemoveListenersOf(this);
        hub->OnActiveEffectScore.RemoveListenersOf(this);
        hub->OnContinue.RemoveListenersOf(this);
        hub->OnStartEffectBonus.RemoveListenersOf(this);
        hub->OnEndEffectBonus.RemoveListenersOf(this);
        hub->OnBackToMenu.RemoveListenersOf(this);
    }
}

void GameplayController::SetStageBackground(std::shared_ptr<const engine::SkeletonData> backdrop) {
    engine::SkeletonAnimation* view = stageBackground.Get();
    if (!view || !backdrop || view->skeletonData == backdrop) {
        return;
    }
    view->SetSkeletonData(std::move(backdrop));
    view->Initialize(true);
    view->GetAnimationState().SetAnimation(0, "idle", true);
}

float GameplayController::ChartSpeed() const {
    return song ? song->speed : 1.0f;
}

void GameplayController::GiveBackNotes() {
    for (const engine::Handle<ObjectMove>& note : lsObjectMove) {
        if (ObjectMove* n = note.Get(); n && n->IsActiveAndEnabled()) {
            SimplePool::Despawn(&n->GetGameObject());
        }
    }
}

namespace {

// The most intervals [start, start + length) open at once.
int MostAtOnce(std::vector<std::pair<double, int>>& events) {
    std::sort(events.begin(), events.end()); // an end (-1) sorts before a start (+1) at the same time
    int open = 0;
    int most = 0;
    for (const auto& [at, change] : events) {
        open += change;
        most = std::max(most, open);
    }
    return most;
}

} // namespace

// A pool clones a template when it is empty, and a clone allocates: the notes and hit effects
// this chart can have out at once are made before it starts, so the match itself makes none.
void GameplayController::WarmPools() {
    ObjectMove* prefab = noteTemplate.Get();
    if (!prefab || !song) {
        return;
    }
    const double speed = std::abs(ChartMath::NoteSpeed(prefab->speedMoveDefault, ChartSpeed()));
    if (!(speed > 0)) {
        return;
    }
    // Released at the top, a note lives until it is hit (given back 0.1 s later), held to its
    // end, or falls past the miss line; a little slack on top.
    const double fall = (posStart[0].y - ObjectMove::MissY) / speed + 0.25;
    std::vector<std::pair<double, int>> notes;
    std::array<std::vector<std::pair<double, int>>, 4> effects;
    std::array<double, 4> effectLife{};
    for (std::size_t i = 0; i < effects.size(); ++i) {
        engine::GameObject* effect = prefab->effectArrow[i].Get();
        const AutoDestroy* timer = effect ? effect->GetComponent<AutoDestroy>() : nullptr;
        effectLife[i] = (timer ? timer->timeOut : 1.0) + 0.25;
    }
    for (const Notes& section : song->notes) {
        for (const SectionNotes& note : section.sectionData) {
            const double hold = std::max(0.0, double(note.length)) / 1000.0;
            notes.emplace_back(note.timeStart, 1);
            notes.emplace_back(note.timeStart + fall + hold, -1);
            const LaneReading reading = ChartMath::ReadLaneCode(note.pos, section.mustHitSection);
            const std::size_t lane = static_cast<std::size_t>(std::abs(reading.laneValue) % 4);
            effects[lane].emplace_back(note.timeStart, 1);
            effects[lane].emplace_back(note.timeStart + effectLife[lane], -1);
        }
    }
    SimplePool::Warm(prefab->GetGameObject(), MostAtOnce(notes) + 1);
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (engine::GameObject* effect = prefab->effectArrow[i].Get(); effect && !effects[i].empty()) {
            SimplePool::Warm(*effect, MostAtOnce(effects[i]) + 1);
        }
    }
}

void GameplayController::OnPlay() {
    GiveBackNotes();
    indexSong = 0;
    ConfigManager* catalogue = ConfigManager::Instance();
    const std::size_t diff = static_cast<std::size_t>(Context::selectedDiff);
    if (Context::modePlay == MODE_PLAY::STORY_MODE) {
        weekConfig = catalogue->GetWeek(Context::selectedWeek);
    }
    songConfig = catalogue->GetSong(Context::selectedSong);
    song = &songConfig->Datas[diff].SongData;

    int count = 0;
    if (Context::modePlay == MODE_PLAY::STORY_MODE) {
        for (int i = 0; i < static_cast<int>(weekConfig->ListSongs.size()); ++i) {
            count += ChartMath::PlayerNoteCount(weekConfig->GetSongConfig(i)->Datas[diff].SongData);
        }
    } else {
        count = ChartMath::PlayerNoteCount(*song);
    }
    MatchHooks::Current().setMaxScore(count);

    index = 0;
    index2 = 0;
    time = 0;
    OnEnEffectBonus();
    GunReposition();
    // The song renders on a worker while the countdown runs; GO waits for it (see CountdownSteps).
    if (songConfig->Music) {
        songConfig->Music->LoadAudioData();
    }
    WarmPools();
    if (corStart) {
        StopRoutine(corStart);
    }
    corStart = StartRoutine(Countdown());
}

void GameplayController::Update() {
    engine::Input& input = GetWorld().Service<engine::Input>();
    // A live match reads the gamepad's buttons as lanes; everywhere else its stick and d-pad move
    // the menus' pointer.
    input.SetGamepadDrivesPointer(!Context::isPlaying);
    if (input.GetKeyDown("space")) {
        ZelDebug::Log("=>>>>>>>> TIME: " + std::to_string(time));
    }
    if (!Context::isPlaying) {
        return;
    }
    FollowInput(input);
    if (!enable) {
        return;
    }

    if (static_cast<float>(clock) != time) {
        clock = time;
    }
    clock += GetWorld().GetTime().DeltaTime();
    time = static_cast<float>(clock);
    const int sections = static_cast<int>(song->notes.size());
    if (index >= sections || (song->endTime > 0 && time > song->endTime)) {
        EndOfChart();
        return;
    }
    ReleaseNote(song->notes[static_cast<std::size_t>(index)]);
}

void GameplayController::ReleaseNote(const Notes& section) {
    if (section.sectionData.empty()) {
        ++index;
        return;
    }
    const SectionNotes& note = section.sectionData[static_cast<std::size_t>(index2)];
    if (time < note.timeStart) {
        return;
    }
    const LaneReading reading = ChartMath::ReadLaneCode(note.pos, section.mustHitSection);
    mustHit = reading.ownerIsPlayer;
    if (ObjectMove* prefab = noteTemplate.Get()) {
        const engine::Vector2 start = posStart[static_cast<std::size_t>(reading.lane)];
        ObjectMove* spawned = SimplePool::Spawn(*prefab, engine::Vector3(start.x, start.y, 0), 0, true);
        spawned->SetActive(reading.laneValue,
                           static_cast<float>(ChartMath::HoldLengthInBeats(note, song->bpm)), song->speed,
                           mustHit);
        const engine::Handle<ObjectMove> handle(spawned);
        if (std::find(lsObjectMove.begin(), lsObjectMove.end(), handle) == lsObjectMove.end()) {
            lsObjectMove.push_back(handle);
        }
    }
    ++index2;
    if (index2 < static_cast<int>(section.sectionData.size())) {
        return;
    }
    ++index;
    index2 = 0;
    if (index >= 2 && songConfig->IsMashup && index < static_cast<int>(song->notes.size())) {
        if (song->notes[static_cast<std::size_t>(index)].mustHitSection) {
            MatchHooks::Current().randomPlayer();
        } else {
            MatchHooks::Current().randomEnemy();
        }
    }
}

bool GameplayController::CanNextSong() const {
    const WeekConfig* week = ConfigManager::Instance()->GetWeek(Context::selectedWeek);
    return week && indexSong + 1 < static_cast<int>(week->ListSongs.size());
}

void GameplayController::EndOfChart() {
    AudioAssistant* audio = AudioAssistant::instance.Get();
    if (audio) {
        audio->FadeOutMusic();
    }
    enable = false;
    if (Context::modePlay == MODE_PLAY::STORY_MODE && CanNextSong()) {
        ++indexSong;
        StartRoutine(NextSong());
        return;
    }
    Invoke("OnWinGame", WinDelay, [this] { OnWinGame(); });
    if (audio) {
        audio->FadeOutMusic();
    }
    EndSong();
}

void GameplayController::OnWinGame() {
    OnEnd(false);
    MatchHooks::Current().onWin();
    OnEnEffectBonus();
}

void GameplayController::EndSong() {
    ConfigManager* catalogue = ConfigManager::Instance();
    GameManager* manager = GameManager::Instance();
    if (!manager || !manager->Data) {
        return;
    }
    Vexa_Character character;
    if (const CharacterConfig* enemy = catalogue->GetCharacter(songConfig->Enemy); enemy && enemy->CanDate) {
        character = songConfig->Enemy;
    } else if (const CharacterConfig* bf = catalogue->GetCharacter(songConfig->DefaultBF);
               bf && bf->CanDate) {
        character = songConfig->DefaultBF;
    } else {
        return;
    }
    CharacterData& data = manager->Data->GetCharData(character);
    if (Context::selectedDiff == Difficult::NORMAL) {
        ++data.Progress1;
    } else if (Context::selectedDiff == Difficult::HARD) {
        ++data.Progress2;
    }
    Database::SaveData();
}

void GameplayController::OnEnd(bool isPause) {
    if (GunController* g = gun.Get()) {
        g->GetGameObject().SetActive(false);
    }
    CancelInvoke("OnWinGame");
    GiveBackNotes();
    enable = false;
    Context::isPlaying = false;
    if (AudioAssistant* audio = AudioAssistant::instance.Get()) {
        if (isPause) {
            audio->PauseGame();
        } else {
            audio->StopGame();
        }
    }
    OnActiveTarget(false);
    if (corStart) {
        StopRoutine(corStart);
        corStart = {};
    }
}

void GameplayController::OnContinue() {
    Invoke("Continue", 1.0f, [this] { Continue(); });
    OnActiveTarget(true);
}

void GameplayController::Continue() {
    Context::isPlaying = true;
    enable = true;
    if (AudioAssistant* audio = AudioAssistant::instance.Get()) {
        audio->ResumeGame();
    }
}

void GameplayController::OnBackToMenu() {
    CancelInvoke();
    StopAllRoutines();
    corStart = {};
}

void GameplayController::OnCloned(const engine::CloneMap& map) {
    noteTemplate = map.Remap(noteTemplate);
    objTarget = map.Remap(objTarget);
    skeEffectScore = map.Remap(skeEffectScore);
    objTut = map.Remap(objTut);
    gun = map.Remap(gun);
    stageBackground = map.Remap(stageBackground);
    for (auto& effect : objEffectScore) {
        effect = map.Remap(effect);
    }
    for (auto& effect : effectArrow) {
        effect = map.Remap(effect);
    }
}

} // namespace game
