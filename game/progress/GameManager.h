#pragma once

#include "game/core/ContentIds.h"
#include "game/core/Singleton.h"
#include "game/progress/GameData.h"

#include <optional>

namespace game {

/// Owns the player's record and the daily cycle around it. Placed in the splash scene; at its
/// start it loads or creates the record, fits it to the catalogue, refreshes the quest day, counts
/// the login and hands over to scene loading. The outside parts it calls go through
/// ProgressHooks; the clocks are the platform's (`engine::Platform::Get()`).
class GameManager : public Singleton<GameManager> {
public:
    static constexpr const char* TypeName = "GameManager";

    /// Seconds from start-up to the one-minute mark.
    static constexpr float MinuteMarkDelay = 60.0f;
    /// Frame rate asked of the engine at start-up.
    static constexpr int FrameRate = 60;
    /// The notice shown when a daily quest completes (not the login one), and for how long.
    static constexpr const char* QuestCompletedNotice = "A daily quest has been completed!";
    static constexpr float QuestCompletedSeconds = 2.0f;

    /// The live player record; none until start-up has loaded or created it.
    std::optional<GameData> Data;
    /// Set from the remote configuration (default 0.1); nothing else reads it.
    float min_value_revenue = 0.1f;
    /// Set from the remote configuration (default 1); nothing else reads it.
    int config_max_day_send_revenue = 1;

    /// The one-minute mark: dispatches the event hub's UpdatePerMinute, then counts the Online quest.
    void UpdatePerMinute();
    /// Starts a new quest day when the device's day of the year differs from Data->LastDayLogin.
    void RefreshNewDay();
    /// Every quest of the catalogue back to progress 0 and DOING (entries added as needed); saves.
    void ResetQuest();
    /// Advances quest `id` to `value` (added to its progress when `isRelative`); at its Require it
    /// is DONE, announced by the notice popup except for Login. DONE and CLAIMED quests ignore it.
    void ProgressQuest(Vexa_DailyQuest id, int value, bool isRelative);
    /// Pays a DONE quest's gold, marks it CLAIMED, shows the reward and reports "FinishQuest".
    void ClaimQuestReward(Vexa_DailyQuest id);
    /// While notifications are enabled, replaces the come-back reminder with one 24 hours from now.
    void SetupOfflinePN();

protected:
    /// The start-up sequence (load or create, fit, notifications, day, login, scene, ads, pacing).
    void Start() override;

private:
    void CreateRecord(int songCount);
    void FitRecord(int songCount);
    bool HasRecord(const char* operation) const;
};

} // namespace game
