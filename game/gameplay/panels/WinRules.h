#pragma once

#include "game/core/ContentIds.h"
#include "game/core/Enums.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class ConfigManager;
struct GameData;

/// The rules of a won match: its rank, what it pays, where its best result is kept and what the
/// next button plays. Pure functions of the catalogue and the record, used by the win screen.
struct WinRules {
    /// Rank 1..6 of a perfect ratio: below 0.5 is 1, then one more per tenth, 0.9 and up is 6.
    static int GetTypePerfect(float perfect);
    /// "Perfect:87%" for 0.875: the ratio in percent, truncated toward zero.
    static std::string PerfectText(float perfect);

    /// Where a result is kept: the free-play lists in free play, else the story lists; the
    /// difficulty picks among Easy, Normal and Hard.
    static std::vector<int>& ScoreList(GameData& data, MODE_PLAY mode, Difficult diff);
    static std::vector<int>& RankList(GameData& data, MODE_PLAY mode, Difficult diff);
    /// The list index of a result: the week in story mode, the song otherwise.
    static int ResultIndex(MODE_PLAY mode, Vexa_Song song, Vexa_Week week);
    /// Keeps the higher score and the higher rank at that place (lists too short are grown).
    static void RecordBest(GameData& data, MODE_PLAY mode, Difficult diff, int index, int score, int rank);

    /// Gold a win pays before any tripling: the song's reward at the difficulty in free play,
    /// the sum over the songs of `week` otherwise, plus `gunGoldAdd`.
    static int GoldEarned(const ConfigManager& config, MODE_PLAY mode, Difficult diff, Vexa_Song song,
                          Vexa_Week week, int gunGoldAdd);

    /// What the next button plays.
    struct NextPlay {
        Vexa_Song song = Vexa_Song::Tutorial;
        Vexa_Week week = Vexa_Week::Week0;
        bool unlocked = true;
    };
    /// Free play: the following song of the catalogue, the tutorial after the last one.
    static NextPlay NextSong(const ConfigManager& config, const GameData& data, Vexa_Song song);
    /// Story mode: the following week (week 0 after the last), with its first song; unlocked when
    /// every one of its songs is.
    static NextPlay NextWeek(const ConfigManager& config, const GameData& data, Vexa_Week week);
    /// Endless: a random catalogue song after the first whose opponent can be dated; `pick`
    /// gives a whole number in [lo, hi).
    static NextPlay RandomNextSong(const ConfigManager& config,
                                   const std::function<int(int lo, int hi)>& pick);
};

} // namespace game
