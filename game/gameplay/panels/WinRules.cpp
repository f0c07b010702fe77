/*
 * Works out what a won match is worth and what can follow it, without keeping any state of its
 * own. A perfect ratio becomes a rank, and RecordBest stores that rank and the score at the place
 * that ScoreList, RankList and the index from ResultIndex point to. GoldEarned adds up rewards
 * with SaturatingAdd, so a large sum stops at the limit. NextSong and NextWeek walk the catalogue
 * in order and look up the unlocks, while RandomNextSong draws until an opponent fits.
 */
#include "game/gameplay/panels/WinRules.h"

#include "game/content/ConfigManager.h"
#include "game/progress/GameData.h"
#include "game/progress/SaveLimits.h"

#include <cmath>

namespace game {

// Each bound belongs to the rank above it: 0.6f is not below 0.6f and gives 3, while 0.59 gives 2.
int WinRules::GetTypePerfect(float perfect) {
    if (perfect < 0.5f) {
        return 1;
    }
    if (perfect < 0.6f) {
        return 2;
    }
    if (perfect < 0.7f) {
        return 3;
    }
    if (perfect < 0.8f) {
        return 4;
    }
    if (perfect < 0.9f) {
        return 5;
    }
    return 6;
}

std::string WinRules::PerfectText(float perfect) {
    return "Perfect:" + std::to_string(static_cast<int>(std::trunc(perfect * 100.0f))) + "%";
}

// Returns a reference into the record, so a caller that writes or grows the list changes the
// record itself and not a copy.
std::vector<int>& WinRules::ScoreList(GameData& data, MODE_PLAY mode, Difficult diff) {
    const bool free = mode == MODE_PLAY::FREE_PLAY;
    switch (diff) {
    case Difficult::NORMAL:
        return free ? data.ListScoreFreeNormal : data.ListScoreStoryNormal;
    case Difficult::HARD:
        return free ? data.ListScoreFreeHard : data.ListScoreStoryHard;
    default:
        return free ? data.ListScoreFreeEasy : data.ListScoreStoryEasy;
    }
}

std::vector<int>& WinRules::RankList(GameData& data, MODE_PLAY mode, Difficult diff) {
    const bool free = mode == MODE_PLAY::FREE_PLAY;
    switch (diff) {
    case Difficult::NORMAL:
        return free ? data.ListPerfectFreeNormal : data.ListPerfectStoryNormal;
    case Difficult::HARD:
        return free ? data.ListPerfectFreeHard : data.ListPerfectStoryHard;
    default:
        return free ? data.ListPerfectFreeEasy : data.ListPerfectStoryEasy;
    }
}

int WinRules::ResultIndex(MODE_PLAY mode, Vexa_Song song, Vexa_Week week) {
    return mode == MODE_PLAY::STORY_MODE ? static_cast<int>(week) : static_cast<int>(song);
}

void WinRules::RecordBest(GameData& data, MODE_PLAY mode, Difficult diff, int index, int score, int rank) {
    if (index < 0) {
        return;
    }
    const auto keepHigher = [index](std::vector<int>& list, int value) {
        // Index 5 in a list of 3 grows it to 6 entries filled with zeros, so any positive result
        // then beats the empty place.
        if (static_cast<int>(list.size()) <= index) {
            list.resize(static_cast<std::size_t>(index) + 1, 0); // a record older than the catalogue
        }
        int& stored = list[static_cast<std::size_t>(index)];
        if (stored < value) {
            stored = value;
        }
    };
    keepHigher(ScoreList(data, mode, diff), score);
    keepHigher(RankList(data, mode, diff), rank);
}

namespace {

int RewardOf(const SongConfig* song, Difficult diff) {
    const auto d = static_cast<std::size_t>(diff);
    // A null song, or a difficulty the song has no entry for, pays nothing.
    return song && d < song->Datas.size() ? song->Datas[d].Reward : 0;
}

bool IsUnlocked(const GameData& data, Vexa_Song song) {
    const auto i = static_cast<std::size_t>(song);
    // The tutorial is open whatever the record says; a song past the end of the unlock list counts
    // as locked.
    return song == Vexa_Song::Tutorial || (i < data.ListUnlockSong.size() && data.ListUnlockSong[i]);
}

} // namespace

int WinRules::GoldEarned(const ConfigManager& config, MODE_PLAY mode, Difficult diff, Vexa_Song song,
                         Vexa_Week week, int gunGoldAdd) {
    int gold = 0;
    if (mode == MODE_PLAY::FREE_PLAY) {
        gold = RewardOf(config.GetSong(song), diff);
    } else if (const WeekConfig* w = config.GetWeek(week)) {
        // A week whose songs pay 120 and 80 gives 200, and a gun bonus of 30 makes it 230.
        for (Vexa_Song id : w->ListSongs) {
            gold = SaturatingAdd(gold, RewardOf(config.GetSong(id), diff));
        }
    }
    return SaturatingAdd(gold, gunGoldAdd);
}

WinRules::NextPlay WinRules::NextSong(const ConfigManager& config, const GameData& data, Vexa_Song song) {
    NextPlay next;
    const int i = static_cast<int>(song) + 1;
    next.song = i < static_cast<int>(config.Songs.size()) ? static_cast<Vexa_Song>(i) : Vexa_Song::Tutorial;
    next.unlocked = IsUnlocked(data, next.song);
    return next;
}

WinRules::NextPlay WinRules::NextWeek(const ConfigManager& config, const GameData& data, Vexa_Week week) {
    NextPlay next;
    const int i = static_cast<int>(week) + 1;
    next.week = i < static_cast<int>(config.Weeks.size()) ? static_cast<Vexa_Week>(i) : Vexa_Week::Week0;
    next.unlocked = true;
    if (const WeekConfig* w = config.GetWeek(next.week)) {
        if (!w->ListSongs.empty()) {
            next.song = w->ListSongs.front();
        }
        // Week 0 is open without a look at the record; in a later week one locked song locks the
        // whole week.
        if (next.week != Vexa_Week::Week0) {
            for (Vexa_Song id : w->ListSongs) {
                next.unlocked = next.unlocked && IsUnlocked(data, id);
            }
        }
    }
    return next;
}

WinRules::NextPlay WinRules::RandomNextSong(const ConfigManager& config,
                                            const std::function<int(int lo, int hi)>& pick) {
    NextPlay next;
    // Drawing starts at 1, so the song at index 0 is never picked. With fewer than two songs, or
    // when no draw finds an opponent that can be dated, the defaults stay: the tutorial, unlocked.
    const int count = static_cast<int>(config.Songs.size());
    // Content guarantees a dateable opponent; the cap only keeps bad content from hanging the game.
    for (int attempt = 0; attempt < 10000 && count > 1; ++attempt) {
        const auto& song = config.Songs[static_cast<std::size_t>(pick(1, count))];
        const CharacterConfig* enemy = song ? config.GetCharacter(song->Enemy) : nullptr;
        if (enemy && enemy->CanDate) {
            next.song = song->ID;
            return next;
        }
    }
    return next;
}

} // namespace game
