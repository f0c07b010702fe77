#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace songgen {

/// One song of the roster with everything the catalogue and the music need.
struct SongEntry {
    int id = 0;
    std::string member; ///< the Vexa_Song member name
    std::string name;   ///< the title players see
    int week = 0;
    std::string enemy, defaultBF = "BF";
    bool mashup = false, showGF = true, shake = false;
    int price = 0, hotIndex = 0;
    std::array<int, 3> reward{}; ///< gold for a win at EASY, NORMAL, HARD
    int styleIndex = 0, tempo = 120;
    double targetSeconds = 90, heat = 0;
    bool gentle = false;
};

/// One story week.
struct WeekEntry {
    std::string member, name, cover;
    std::vector<int> songs;
};

/// One gun of the shop.
struct GunEntry {
    std::string member, name;
    int price = 0, priceAds = 0, liveAdd = 0, goldAdd = 0;
};

/// One BF or GF skin.
struct SkinEntry {
    std::string member, name, type;
    int price = 0, priceAds = 0;
    bool canBuy = true;
};

/// One daily quest.
struct QuestEntry {
    std::string member, content;
    int require = 0, goldReward = 0;
};

/// The whole roster, decided from one seed.
struct Roster {
    std::vector<SongEntry> songs;
    std::vector<WeekEntry> weeks;
    std::vector<std::string> characters; ///< Vexa_Character members in order
    std::vector<GunEntry> guns;
    std::vector<SkinEntry> skins;
    std::vector<QuestEntry> quests;
};

/// The characters that cannot be dated (their matches count for the song's DefaultBF instead).
bool CanDate(const std::string& character);

/// Builds the roster: names, weeks, opponents, prices, rewards, styles and tempi.
Roster MakeRoster(std::uint64_t seed);

/// The stage backdrop of a week, relative to assets/.
std::string StagePath(int week);

} // namespace songgen
