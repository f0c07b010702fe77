#include "game/gameplay/GameplayController.h"

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/object/FieldList.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera2D.h"
#include "game/content/ChartMath.h"
#include "game/content/ConfigManager.h"
#include "game/content/NoteGeometry.h"
#include "game/core/AutoDestroy.h"
#include "game/core/Context.h"
#include "game/core/EventGlobalManager.h"
#include "game/core/SimplePool.h"
#include "game/core/ZelDebug.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/GunController.h"
#include "game/gameplay/ImportedSongPlay.h"
#include "game/gameplay/MatchHooks.h"
#include "game/gameplay/ObjectMove.h"
#include "game/gameplay/TextTut.h"
#include "game/gameplay/TimingSettings.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"
#include "game/progress/SaveLimits.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/CloneMap.h"

namespace game {

void GameplayController::Awake() {
    // Notes are judged by their contact with the target: found once a frame, right after the
    // frame's input has moved the target, a hit is judged in the frame whose input made it.
    GetWorld().Service<engine::Physics2D>().SetContactsEachFrame(true);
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
    if (frameInputHook == 0) {
        GetWorld().Service<engine::Input>(); // its frame starts first, so the hook sees this frame's input
        frameInputHook = GetWorld().AddPhaseHook(engine::FramePhase::Input, [this] { OnFrameInput(); });
    }
    Instance = this;
    EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance();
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
    if (frameInputHook != 0) {
        GetWorld().RemovePhaseHook(frameInputHook);
        frameInputHook = 0;
    }
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Existing(); hub && subscribed) {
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
    return song ? song->speed * noteSpeed : 1.0f;
}

double GameplayController::WrittenEnd() const {
    if (offsetSeconds == 0 && noteSpeed == 1) {
        return 0;
    }
    for (auto section = song->notes.rbegin(); section != song->notes.rend(); ++section) {
        if (!section->sectionData.empty()) {
            return section->sectionData.back().timeStart;
        }
    }
    return 0;
}

double GameplayController::ReleaseTime(const SectionNotes& note) const {
    double at = note.timeStart;
    if (offsetSeconds != 0 || noteSpeed != 1) {
        at += offsetSeconds + NoteGeometry::TravelSeconds(song->speed) -
              NoteGeometry::TravelSeconds(static_cast<double>(song->speed) * noteSpeed);
    }
    return at;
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
    const double fall = (NoteGeometry::ReleaseY - ObjectMove::MissY) / speed + 0.25;
    std::vector<std::pair<double, int>> notes;
    std::array<std::vector<std::pair<double, int>>, LaneTable::Capacity> effects;
    std::array<double, LaneTable::Capacity> effectLife{};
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
            const LaneReading reading =
                ChartMath::ReadLaneCode(note.pos, section.mustHitSection, LaneCount());
            const std::size_t lane = LaneSlot(reading.laneValue);
            effects[lane].emplace_back(note.timeStart, 1);
            effects[lane].emplace_back(note.timeStart + effectLife[lane], -1);
        }
    }
    const int notesAtOnce = MostAtOnce(notes) + 1;
    SimplePool::Warm(prefab->GetGameObject(), notesAtOnce);
    // Each note the pool hands out is listed once: room for all of them now, not mid-match.
    lsObjectMove.reserve(lsObjectMove.size() + static_cast<std::size_t>(notesAtOnce));
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (engine::GameObject* effect = prefab->effectArrow[i].Get(); effect && !effects[i].empty()) {
            SimplePool::Warm(*effect, MostAtOnce(effects[i]) + 1);
        }
    }
}

void GameplayController::OnPlay() {
    GiveBackNotes();
    indexSong = 0;
    ConfigManager* catalogue = Singleton<ConfigManager>::Instance();
    const std::size_t diff = static_cast<std::size_t>(Context::selectedDiff);
    if (Context::modePlay == MODE_PLAY::STORY_MODE) {
        weekConfig = catalogue->GetWeek(Context::selectedWeek);
    }
    songConfig =
        ImportedSongPlay::Active() ? ImportedSongPlay::song.get() : catalogue->GetSong(Context::selectedSong);
    songConfig->LoadCharts(); // the catalogue parses a song's charts when it is first played
    song = &songConfig->Datas[diff].SongData;

    int count = 0;
    if (Context::modePlay == MODE_PLAY::STORY_MODE) {
        for (int i = 0; i < static_cast<int>(weekConfig->ListSongs.size()); ++i) {
            weekConfig->GetSongConfig(i)->LoadCharts();
            count +=
                ChartMath::PlayerNoteCount(weekConfig->GetSongConfig(i)->Datas[diff].SongData, LaneCount());
        }
    } else {
        count = ChartMath::PlayerNoteCount(*song, LaneCount());
    }
    MatchHooks::Current().setMaxScore(count);

    index = 0;
    index2 = 0;
    time = 0;
    offsetSeconds = TimingSettings::OffsetMs() / 1000.0;
    noteSpeed = static_cast<float>(TimingSettings::NoteSpeedPercent()) / 100.0f;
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

void GameplayController::OnFrameInput() {
    SampleMusic();
    if (!Context::isPlaying || !IsActiveAndEnabled()) {
        return;
    }
    // The target moves as soon as the frame's input is seen, before the fixed steps: the contacts
    // that judge notes this frame see it where this input put it, and it is drawn there too.
    FollowInput(GetWorld().Service<engine::Input>());
}

void GameplayController::SampleMusic() {
    heardAtFrame = -1;
    AudioAssistant* audio = AudioAssistant::instance.Get();
    const engine::AudioSource* music = audio ? audio->songMusic.Get() : nullptr;
    if (!music || !music->IsPlaying()) {
        return;
    }
    const engine::AudioMixer* mixer = GetWorld().FindService<engine::AudioMixer>();
    const std::int64_t heard =
        mixer ? mixer->HeardSamples(*music, engine::AudioMixer::SteadyNanos()) : music->TimeSamples();
    heardAtFrame = static_cast<double>(heard) / engine::AudioSampleRate;
}

std::optional<double> GameplayController::SongClock() const {
    if (heardAtFrame < 0) {
        return std::nullopt;
    }
    return heardAtFrame - audioStart + timeDelay;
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
    if (!enable) {
        return;
    }

    if (static_cast<float>(clock) != time) {
        clock = time;
    }
    const double dt = GetWorld().GetTime().DeltaTime();
    clock += dt;
    FollowMusic(dt);
    time = static_cast<float>(clock);
    const int sections = static_cast<int>(song->notes.size());
    if (index >= sections && time < WrittenEnd()) {
        return; // notes released early for a slow note speed are still falling to their beats
    }
    if (index >= sections || (song->endTime > 0 && time > song->endTime)) {
        EndOfChart();
        return;
    }
    ReleaseDueNotes();
}

// Every note due by now goes out in this frame, chords and empty sections included: a note held
// back a frame would land a frame late, and a dense stretch would fall further and further behind.
void GameplayController::ReleaseDueNotes() {
    const int sections = static_cast<int>(song->notes.size());
    while (index < sections && ReleaseNote(song->notes[static_cast<std::size_t>(index)])) {
    }
}

bool GameplayController::ReleaseNote(const Notes& section) {
    if (section.sectionData.empty()) {
        ++index;
        return true;
    }
    const SectionNotes& note = section.sectionData[static_cast<std::size_t>(index2)];
    const double due = ReleaseTime(note);
    if (time < due) {
        return false;
    }
    const LaneReading reading = ChartMath::ReadLaneCode(note.pos, section.mustHitSection, LaneCount());
    mustHit = reading.ownerIsPlayer;
    if (ObjectMove* prefab = noteTemplate.Get()) {
        engine::Vector2 start{lanes.x[LaneSlot(reading.lane)], NoteGeometry::ReleaseY};
        const float beats = static_cast<float>(ChartMath::HoldLengthInBeats(note, song->bpm));
        if (due < 0) {
            // Due before GO (a slow note speed or an early offset on a chart's first beats): it
            // starts as far down its lane as it would be had it left on time.
            start.y -= static_cast<float>((time - due) * NoteGeometry::SpeedMoveDefault * ChartSpeed());
        }
        ObjectMove* spawned = SimplePool::Spawn(*prefab, engine::Vector3(start.x, start.y, 0), 0, true);
        // A hold's trail grows with the note speed, so it is held as long as the music holds it.
        spawned->SetActive(reading.laneValue, beats * noteSpeed, ChartSpeed(), mustHit);
        spawned->_time = beats;
        const engine::Handle<ObjectMove> handle(spawned);
        if (std::find(lsObjectMove.begin(), lsObjectMove.end(), handle) == lsObjectMove.end()) {
            lsObjectMove.push_back(handle);
        }
    }
    ++index2;
    if (index2 < static_cast<int>(section.sectionData.size())) {
        return true;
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
    return true;
}

void GameplayController::FollowMusic(double dt) {
    // Only a clock that runs at the music's own pace follows it: not while paused (the time scale
    // is 0) or slowed, and only while the song plays.
    const double heard = heardAtFrame;
    if (dt <= 0 || heard < 0 || GetWorld().GetTime().TimeScale() != 1.0f) {
        return;
    }
    if (heard <= audioStart) {
        return; // the first samples are still on their way to the speaker
    }
    // Where the clock stands when the player hears `heard`: the song started `timeDelay` after GO.
    const double target = heard - audioStart + timeDelay;
    // The clock runs on the frames' steady time at the device's own pace, learnt below (a device
    // may play a little faster or slower than the steady clock), and eases toward the song.
    clock += (musicRate - 1) * dt;
    const double gap = target - clock;
    framesApart = std::abs(gap) >= dt ? framesApart + 1 : 0;
    if (framesApart >= 2) {
        // A frame or more apart twice running (the song has just started, the device stalled):
        // caught up, but each frame's step stays between half and one and a half frames, so the
        // clock never stands still or steps back. Once is not enough: a single late reading
        // (a buffer that came late) would shake the clock for nothing.
        clock += std::clamp(gap, -dt / 2, dt / 2);
        return;
    }
    // Otherwise most of the gap, at most half a frame, is closed each frame, and the pace learns
    // what stays (from at most MusicPaceGapLimit of it, so one odd reading barely moves it). The
    // device's own timing wanders (a late wake-up of its thread delays every later buffer), so
    // the clock keeps close to it rather than smoothing over it: notes stay on the music.
    clock += MusicFollowRate * std::clamp(gap, -dt / 2, dt / 2);
    const double paceGap = std::clamp(gap, -MusicPaceGapLimit, MusicPaceGapLimit);
    musicRate = std::clamp(musicRate + MusicPaceRate * paceGap / dt, 1 - MusicPaceLimit, 1 + MusicPaceLimit);
}

bool GameplayController::CanNextSong() const {
    const WeekConfig* week = Singleton<ConfigManager>::Instance()->GetWeek(Context::selectedWeek);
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
    Invoke("OnWinGame", WinDelay, [this] { WinWhenHoldsEnd(); });
    if (audio) {
        audio->FadeOutMusic();
    }
    EndSong();
}

// A hold released near the end of a chart may outlast the pause before the win (a long final
// note, or any hold at a practice speed): the win waits for it, so it scores to its end. The wait
// keeps the win's name, so a loss meanwhile cancels it as before.
void GameplayController::WinWhenHoldsEnd() {
    if (HoldInFlight()) {
        Invoke("OnWinGame", HoldEndCheck, [this] { WinWhenHoldsEnd(); });
        return;
    }
    OnWinGame();
}

bool GameplayController::HoldInFlight() const {
    for (const auto& handle : lsObjectMove) {
        const ObjectMove* note = handle.Get();
        if (note && note->IsActiveAndEnabled() &&
            (note->isBonusScore || (note->active && note->ishit && note->_time > 0))) {
            return true;
        }
    }
    return false;
}

void GameplayController::OnWinGame() {
    OnEnd(false);
    MatchHooks::Current().onWin();
    OnEnEffectBonus();
}

void GameplayController::EndSong() {
    ConfigManager* catalogue = Singleton<ConfigManager>::Instance();
    GameManager* manager = Singleton<GameManager>::Instance();
    // Imported songs advance no dating: their charts are whatever the player brings.
    if (!manager || !manager->Data || ImportedSongPlay::Active()) {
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
        data.Progress1 = SaturatingAdd(data.Progress1, 1);
    } else if (Context::selectedDiff == Difficult::HARD) {
        data.Progress2 = SaturatingAdd(data.Progress2, 1);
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
    engine::RemapReferences(*this, map);
}

} // namespace game
