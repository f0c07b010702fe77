#pragma once

#include "engine/object/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedClocks.h"
#include "game/content/ConfigManager.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"
#include "game/progress/ProgressHooks.h"
#include "game/progress/SaveDocumentWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {

using namespace std::chrono_literals;

/// Noon UTC, so that the local day of the year is the same in any time zone within ±11 hours.
inline engine::SystemTime TestStart() {
    return std::chrono::sys_days{std::chrono::year{2026} / std::chrono::June / 15} + 12h;
}

/// A fresh data folder with a headless platform over a simulated time line, removed afterwards.
class TestPlatform {
public:
    TestPlatform() : timeline(TestStart()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanefire-progress-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed for " << pattern;
        }
        dir = pattern;
        engine::Platform::Install(engine::Platform::CreateHeadless(dir, timeline));
    }
    ~TestPlatform() {
        engine::Platform::Install(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    engine::PreferenceStore& Prefs() { return engine::Platform::Get().Prefs(); }
    std::filesystem::path PrefsDir() const { return dir / "prefs"; }
    /// Stored files of the preference store, by name.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        std::error_code error;
        for (auto it = std::filesystem::directory_iterator(PrefsDir(), error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            names.push_back(it->path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    /// Counts every completed write of `key` from now on.
    void CountWrites() {
        Prefs().SetBeforeRenameHook([this](const std::filesystem::path& temp) {
            std::string name = temp.filename().string();
            ++writes[name.substr(0, name.find(".tmp-"))];
        });
    }

    std::filesystem::path dir;
    engine::SimulatedTimeline timeline;
    std::map<std::string, int> writes;
};

/// What the progression manager asked of the outside parts, through ProgressHooks.
struct HookLog {
    std::vector<std::pair<std::string, float>> warnings;
    std::vector<std::pair<int, int>> rewards;
    std::vector<std::pair<std::string, ProgressHooks::EventParams>> events;
    int permissionRequests = 0;
    std::vector<std::pair<PushNotificationType, int>> scheduled; // type, seconds
    std::vector<int> cancelled;
    int sceneLoads = 0;
    int adStarts = 0;
    std::vector<int> frameRates;
    int nextNotificationId = 11;

    /// Fills every hook with a recorder into this log.
    void Install() {
        ProgressHooks& hooks = ProgressHooks::Current();
        hooks.showWarning = [this](const std::string& text, float seconds) {
            warnings.emplace_back(text, seconds);
        };
        hooks.showReward = [this](int kind, int count) { rewards.emplace_back(kind, count); };
        hooks.logEvent = [this](const std::string& name, const ProgressHooks::EventParams& params) {
            events.emplace_back(name, params);
        };
        hooks.requestNotificationPermission = [this] { ++permissionRequests; };
        hooks.scheduleNotification = [this](PushNotificationType type, const std::string&, int seconds) {
            scheduled.emplace_back(type, seconds);
            return nextNotificationId++;
        };
        hooks.cancelNotification = [this](int id) { cancelled.push_back(id); };
        hooks.loadGameplayScene = [this] { ++sceneLoads; };
        hooks.startAppOpenAds = [this] { ++adStarts; };
        hooks.requestFrameRate = [this](int fps) { frameRates.push_back(fps); };
    }
};

/// Quest records: every quest with a Require and a GoldReward.
inline std::vector<QuestConfig> DefaultQuests() {
    return {{Vexa_DailyQuest::Online, "Play for a minute", 1, 100},
            {Vexa_DailyQuest::PlayFreeMode, "Play free mode", 3, 200},
            {Vexa_DailyQuest::PlayStoryMode, "Play story mode", 2, 200},
            {Vexa_DailyQuest::GainSRank, "Gain an S rank", 1, 300},
            {Vexa_DailyQuest::SpinWheel, "Spin the wheel", 3, 500},
            {Vexa_DailyQuest::Login, "Log in", 1, 100},
            {Vexa_DailyQuest::PlayUndress, "Play endless", 2, 200}};
}

/// A catalogue of `songCount` songs (identifiers 0 up) and the given quests.
inline ContentCatalogue TestCatalogue(int songCount,
                                      const std::vector<QuestConfig>& quests = DefaultQuests()) {
    ContentCatalogue lists;
    for (int i = 0; i < songCount; ++i) {
        auto song = std::make_shared<SongConfig>();
        song->ID = static_cast<Vexa_Song>(i);
        lists.Songs.push_back(song);
    }
    for (const QuestConfig& quest : quests) {
        lists.Quests.push_back(std::make_shared<QuestConfig>(quest));
    }
    return lists;
}

/// One run of the game: a world whose splash scene holds the catalogue and the progression
/// manager. Starting again replaces the world, as a new process would.
class GameRun {
public:
    /// Creates the splash scene and runs the first frame, in which the manager starts.
    GameManager& Start(ContentCatalogue lists) {
        world.reset();
        world = std::make_unique<engine::World>();
        world->CreateScene("Splash", 0);
        engine::GameObject& holder = world->CreateObject("Managers");
        holder.AddComponent<ConfigManager>(std::move(lists));
        manager = &holder.AddComponent<GameManager>();
        world->Step(1.0 / 60);
        return *manager;
    }
    /// Runs frames of 1/60 s for `seconds` of game time.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            world->Step(1.0 / 60);
        }
    }
    ~GameRun() { world.reset(); }

    std::unique_ptr<engine::World> world;
    GameManager* manager = nullptr;
};

} // namespace game::testing

namespace game {
/// Test failures show a record as its save document.
inline void PrintTo(const GameData& data, std::ostream* out) {
    *out << WriteSaveDocument(data);
}
} // namespace game
