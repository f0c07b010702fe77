#pragma once

#include "game/core/ContentIds.h"
#include "game/core/Enums.h"

namespace game {

struct QuestConfig;

/// Today's state of one daily quest.
struct QuestData {
    /// Which quest (default Online).
    Vexa_DailyQuest ID = Vexa_DailyQuest::Online;
    /// Progress made today (default 0).
    int Progress = 0;
    /// DOING until the progress reaches the quest's Require, then DONE, then CLAIMED (default DOING).
    QuestStatus Status = QuestStatus::DOING;

    /// A quest entry for Online, progress 0, DOING.
    QuestData() = default;
    /// An entry for `id`, progress 0, DOING.
    explicit QuestData(Vexa_DailyQuest id) : ID(id) {}

    /// The quest's record in the catalogue, or null when the catalogue has none.
    const QuestConfig* GetConfig() const;
    /// Sort key for the quest list: CLAIMED -1; DONE Progress / Require + 1; DOING Progress / Require.
    float GetPercentComplete() const;

    /// The members as the save document names them, in its order (see GameData::SaveMembers).
    template <class Visit, class... Records> static void SaveMembers(Visit&& visit, Records&... r) {
        visit("ID", r.ID...);
        visit("Progress", r.Progress...);
        visit("Status", r.Status...);
    }

    bool operator==(const QuestData&) const = default;
};

} // namespace game
