#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/content/CharacterConfig.h"
#include "game/content/ChartRecords.h"
#include "game/core/ContentIds.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

/// One song.
struct SongConfig {
    /// Identifier and index of the song in every per-song list of the save data (default Tutorial).
    Vexa_Song ID = Vexa_Song::Tutorial;
    /// Title in the free-play list and on the story screen (default empty).
    std::string Name;
    /// The music; a deferred clip, rendered when its data is loaded. None by default.
    std::shared_ptr<engine::AudioClip> Music;
    /// Gold price to unlock the song in free play (default 0).
    int Price = 0;
    /// The opponent who performs the other lanes (default BF).
    Vexa_Character Enemy = Vexa_Character::BF;
    /// One chart per difficulty, EASY, NORMAL, HARD; entry d serves difficulty d. Mutable: a
    /// catalogue song's charts are filled in when it is first played (LoadCharts).
    mutable std::vector<SongDiff> Datas;
    /// Stage background; none (keep the current one) by default.
    std::shared_ptr<const engine::SkeletonData> Background;
    /// The opponent's notes shake the stage background (default false).
    bool EnemyShakeCamera = false;
    /// Sort key in the top-hits list, ascending; negative marks a top hit (default 0).
    int HotIndex = 0;
    /// The character on the player's side; BF means the player's own (default BF).
    Vexa_Character DefaultBF = Vexa_Character::BF;
    /// Characters are swapped for random ones as the chart moves between sections (default false).
    bool IsMashup = false;
    /// The companion is shown on stage during this song (default true).
    bool ShowGF = true;

    /// The opponent's record: ConfigManager::GetCharacter(Enemy), or null.
    const CharacterConfig* EnemyData() const;

    /// A chart file the catalogue has found but not parsed yet (charts are parsed when their song
    /// is played, not at start-up); entry d fills Datas[d].
    struct PendingChart {
        std::string fullPath;
        /// As the record names it ("charts/Tutorial-hard.json").
        std::string file;
        /// For messages: "catalogue/songs.json: records[0] (Tutorial).Datas[2].SongData".
        std::string field;
    };
    mutable std::vector<PendingChart> pendingCharts;

    /// Parses the pending charts into Datas, once; returns why one cannot be used (the file, the
    /// record and the field, as start-up used to say), empty when every chart is ready.
    const std::string& LoadCharts() const;
    /// What LoadCharts found wrong (kept so every later call says the same).
    mutable std::string chartError;
};

} // namespace game
