#pragma once

// A small match built in code: a headless platform in a fresh folder, a catalogue of a few songs
// whose charts the test writes, the save record, the event hub and a stage with the controller,
// the target (with its collider on "ObjectTarget"), the gun-less field and the note template.
// MatchHooks record what the match screen would have been told.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/PcmData.h"
#include "engine/object/World.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Layers.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/prefab/Prefab.h"
#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/core/EventGlobalManager.h"
#include "game/core/SimplePool.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/MatchHooks.h"
#include "game/gameplay/ObjectMove.h"
#include "game/gameplay/ObjectTarget.h"
#include "game/gameplay/RegisterGameplayComponents.h"
#include "game/progress/GameManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

namespace game::testing {

/// What the match screen and the countdown were told, with the frame of each call.
struct ScreenLog {
    std::vector<int> maxScores;
    std::vector<std::pair<int, float>> moves; // lane, hold beats
    std::vector<int> scores;
    int misses = 0;
    std::vector<std::pair<int, float>> enemyHits; // lane, hold beats
    std::vector<std::int64_t> winFrames;
    std::vector<std::pair<int, std::int64_t>> countdown; // step, frame
    int enemyChanges = 0;
};

/// A section with notes {timeStart, pos, length ms}.
inline Notes Section(bool mustHit, std::vector<SectionNotes> notes) {
    Notes section;
    section.mustHitSection = mustHit;
    section.sectionData = std::move(notes);
    return section;
}

/// A stereo clip of `seconds` of silence (a song whose playing position the tests follow).
inline std::shared_ptr<engine::AudioClip> Silence(const char* name, double seconds) {
    engine::PcmData pcm;
    pcm.channels = 2;
    pcm.samples.assign(static_cast<std::size_t>(seconds * engine::AudioSampleRate) * 2, 0.0f);
    return engine::AudioClip::FromPcm(name, std::move(pcm));
}

/// A chart at 200 bpm (a 0.5 s countdown beat) and speed 1.
inline Song Chart(std::vector<Notes> sections, float endTime = 0) {
    Song song;
    song.bpm = 200;
    song.speed = 1;
    song.endTime = endTime;
    song.notes = std::move(sections);
    return song;
}

class MatchFixture : public ::testing::Test {
protected:
    MatchFixture() : timeline(std::chrono::sys_days{std::chrono::year{2026} / 6 / 15}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanefire-match-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        dir = pattern;
        engine::Platform::Install(engine::Platform::CreateHeadless(dir, timeline));
        RegisterGameplayComponents();
        MatchHooks::Current() = {};
        Context::isPlaying = false;
        Context::modePlay = MODE_PLAY::FREE_PLAY;
        Context::selectedSong = Vexa_Song::Tutorial;
        Context::selectedDiff = Difficult::EASY;
        Context::selectedWeek = Vexa_Week::Week0;
        HookScreen();
    }
    ~MatchFixture() override {
        world.reset();
        MatchHooks::Current() = {};
        Context::isPlaying = false;
        engine::Platform::Install(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void HookScreen() {
        MatchHooks& h = MatchHooks::Current();
        h.setMaxScore = [this](int n) { log.maxScores.push_back(n); };
        h.onAddMove = [this](int lane, float beats) { log.moves.emplace_back(lane, beats); };
        h.onAddScore = [this](int points) { log.scores.push_back(points); };
        h.onMiss = [this] { ++log.misses; };
        h.onEnemyHit = [this](int lane, float beats) { log.enemyHits.emplace_back(lane, beats); };
        h.onWin = [this] { log.winFrames.push_back(Frame()); };
        h.showCountdown = [this](int step, float) { log.countdown.emplace_back(step, Frame()); };
        h.changeEnemy = [this] { ++log.enemyChanges; };
    }

    /// Songs get the given charts at every difficulty; song i has identifier i.
    void BuildCatalogue(std::vector<Song> charts, std::vector<std::vector<Vexa_Song>> weeks = {}) {
        ContentCatalogue lists;
        auto bf = std::make_shared<CharacterConfig>();
        bf->ID = Vexa_Character::BF;
        bf->CanDate = false;
        auto marlo = std::make_shared<CharacterConfig>();
        marlo->ID = Vexa_Character::Marlo;
        marlo->CanDate = true;
        lists.Characters = {bf, marlo};
        for (std::size_t i = 0; i < charts.size(); ++i) {
            auto song = std::make_shared<SongConfig>();
            song->ID = static_cast<Vexa_Song>(i);
            song->Enemy = i % 2 ? Vexa_Character::BF : Vexa_Character::Marlo;
            for (int d = 0; d < 3; ++d) {
                song->Datas.push_back(SongDiff{10, static_cast<Difficult>(d), charts[i]});
            }
            lists.Songs.push_back(song);
        }
        for (std::size_t w = 0; w < weeks.size(); ++w) {
            auto week = std::make_shared<WeekConfig>();
            week->ID = static_cast<Vexa_Week>(w);
            week->ListSongs = weeks[w];
            lists.Weeks.push_back(week);
        }
        world->CreateObject("Catalogue").AddComponent<ConfigManager>(std::move(lists));
        world->CreateObject("GameManager").AddComponent<GameManager>();
        Singleton<EventGlobalManager>::Instance();
        if (shippedStage) {
            BuildShippedStage();
        } else {
            BuildStage();
        }
        world->Step(1.0 / 60); // the record is created, everything wakes
    }

    void BuildStage() {
        engine::GameObject& templates = world->CreateObject("Templates");
        templates.SetActive(false);
        engine::GameObject& noteObject = world->CreateObject("Note", &templates.GetTransform());
        auto& box = noteObject.AddComponent<engine::BoxCollider2D>();
        box.size = {0.5f, 0.4f};
        engine::GameObject& image = world->CreateObject("Image", &noteObject.GetTransform());
        auto& shape = image.AddComponent<engine::ShapeRenderer>();
        engine::GameObject& trail = world->CreateObject("Trail", &noteObject.GetTransform());
        auto& note = noteObject.AddComponent<ObjectMove>();
        note.img = &shape;
        note.box = &box;
        note.transTrail = &trail.GetTransform();

        engine::GameObject& target = world->CreateObject("Target");
        target.layer = engine::Layers::NameToLayer(ObjectTarget::LayerName);
        target.AddComponent<engine::BoxCollider2D>().size = {0.6f, 0.6f};
        target.AddComponent<ObjectTarget>();
        target.GetTransform().SetPosition({0, GameplayController::TargetY, 0});

        engine::GameObject& stage = world->CreateObject("Stage");
        controller = &stage.AddComponent<GameplayController>();
        controller->noteTemplate = &note;
        controller->objTarget = &target;
    }

    /// The stage as the game ships it (prefabs/Stage.json), for tests of what is drawn.
    void BuildShippedStage() {
        const engine::PrefabLoadResult stage =
            engine::LoadPrefab("prefabs/Stage.json", std::string(LANEFIRE_SOURCE_DIR) + "/assets");
        ASSERT_TRUE(stage) << stage.error;
        engine::GameObject& root = engine::Instantiate(*stage.prefab, *world);
        controller = root.GetComponent<GameplayController>();
        ASSERT_NE(controller, nullptr);
    }

    std::int64_t Frame() const { return world->GetTime().FrameCount(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world->Step(1.0 / 60);
        }
    }
    /// Starts a play as the menus do and runs up to and including the GO frame.
    void StartAndRunToGo() {
        Singleton<EventGlobalManager>::Instance()->OnStartPlay.Dispatch();
        for (int i = 0; i < 600 && !controller->enable; ++i) {
            Step();
        }
        ASSERT_TRUE(controller->enable) << "the countdown never reached GO";
    }
    /// Live notes in flight.
    int LiveNotes() const {
        int n = 0;
        for (const auto& note : controller->lsObjectMove) {
            if (note && note->IsActiveAndEnabled()) {
                ++n;
            }
        }
        return n;
    }
    engine::GameObject& Target() { return *controller->objTarget; }

    std::filesystem::path dir;
    engine::SimulatedTimeline timeline;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    GameplayController* controller = nullptr;
    /// Build the shipped stage instead of the small one (set before BuildCatalogue).
    bool shippedStage = false;
    ScreenLog log;
};

} // namespace game::testing
