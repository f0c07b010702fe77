/*
 * Turns the lists of a Roster into the text of the catalogue files. Each public function builds
 * one string per entry by plain concatenation, in roster order, and hands the rows to Records,
 * which adds the wrapper and the separators. Member names double as file names, so a record's ID
 * and the paths in it stay in step.
 */
#include "tools/songgen/Catalogue.h"

#include "tools/songgen/Format.h"

namespace songgen {
namespace {

// Only the last row goes without a comma, since JSON allows none before the closing bracket. With
// no rows the result is an empty array, which still parses.
std::string Records(const std::vector<std::string>& rows) {
    std::string s = "{\"records\": [\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        s += rows[i] + (i + 1 < rows.size() ? ",\n" : "\n");
    }
    return s + "]}\n";
}

const char* Bool(bool b) {
    return b ? "true" : "false";
}

std::string Int(int v) {
    return std::to_string(v);
}

} // namespace

std::string SongsJson(const Roster& r) {
    std::vector<std::string> rows;
    // Both arrays and s.reward share one index, so their order must match: d = 1 pairs reward[1]
    // with "NORMAL" and the -normal.json chart.
    const char* diffs[] = {"EASY", "NORMAL", "HARD"};
    const char* files[] = {"easy", "normal", "hard"};
    for (const SongEntry& s : r.songs) {
        std::string datas;
        for (int d = 0; d < 3; ++d) {
            // The std::string is needed because two char pointers cannot be added. The member
            // enters the paths without Quote, so it must hold no quote mark or backslash.
            datas += std::string(d ? ", " : "") + "{\"Reward\": " + Int(s.reward[d]) + ", \"Diff\": \"" +
                     diffs[d] + "\", \"SongData\": \"charts/" + s.member + "-" + files[d] + ".json\"}";
        }
        rows.push_back("{\"ID\": " + Quote(s.member) + ", \"Name\": " + Quote(s.name) +
                       ", \"Music\": \"music/" + s.member + ".json\", \"Price\": " + Int(s.price) +
                       ", \"Enemy\": " + Quote(s.enemy) + ", \"Datas\": [" + datas + "], \"Background\": " +
                       Quote(StagePath(s.week)) + ", \"EnemyShakeCamera\": " + Bool(s.shake) +
                       ", \"HotIndex\": " + Int(s.hotIndex) + ", \"DefaultBF\": " + Quote(s.defaultBF) +
                       ", \"IsMashup\": " + Bool(s.mashup) + ", \"ShowGF\": " + Bool(s.showGF) + "}");
    }
    return Records(rows);
}

std::string WeeksJson(const Roster& r) {
    std::vector<std::string> rows;
    for (std::size_t w = 0; w < r.weeks.size(); ++w) {
        const WeekEntry& e = r.weeks[w];
        std::string list;
        for (std::size_t i = 0; i < e.songs.size(); ++i) {
            // e.songs holds indices into r.songs, not IDs, and each must be in range.
            list += (i ? ", " : "") + Quote(r.songs[e.songs[i]].member);
        }
        // The week's position picks the stage, whereas SongsJson passes s.week; the two agree only
        // while s.week is that same zero-based position.
        rows.push_back("{\"ID\": " + Quote(e.member) + ", \"Name\": " + Quote(e.name) + ", \"Cover\": " +
                       Quote(e.cover) + ", \"Background\": " + Quote(StagePath(static_cast<int>(w))) +
                       ", \"ListSongs\": [" + list + "]}");
    }
    return Records(rows);
}

std::string CharactersJson(const Roster& r) {
    std::vector<std::string> rows;
    for (const std::string& c : r.characters) {
        std::string row = "{\"ID\": " + Quote(c);
        // BF gets neither path, GF only the skeleton, and the others both.
        if (c != "BF" && c != "GF") {
            row += ", \"BG\": \"backgrounds/dates/" + c + ".json\"";
        }
        if (c != "BF") { // BF is drawn from the equipped BF skin
            row += ", \"SkeletonData\": \"skeletons/characters/" + c + ".json\"";
        }
        rows.push_back(row + ", \"CanDate\": " + Bool(CanDate(c)) + "}");
    }
    return Records(rows);
}

std::string GunsJson(const Roster& r) {
    std::vector<std::string> rows;
    for (const GunEntry& g : r.guns) {
        // Skeleton and crosshair share the member, so a gun needs a file of that name in both
        // folders.
        rows.push_back("{\"ID\": " + Quote(g.member) + ", \"Name\": " + Quote(g.name) +
                       ", \"SkeletonData\": \"skeletons/guns/" + g.member +
                       ".json\", \"Price\": " + Int(g.price) + ", \"PriceAds\": " + Int(g.priceAds) +
                       ", \"LiveAdd\": " + Int(g.liveAdd) + ", \"GoldAdd\": " + Int(g.goldAdd) +
                       ", \"Crosshair\": \"skeletons/crosshairs/" + g.member + ".json\"}");
    }
    return Records(rows);
}

std::string SkinsJson(const Roster& r) {
    std::vector<std::string> rows;
    for (const SkinEntry& s : r.skins) {
        rows.push_back("{\"ID\": " + Quote(s.member) + ", \"Type\": " + Quote(s.type) +
                       ", \"Name\": " + Quote(s.name) + ", \"SkeletonData\": \"skeletons/skins/" + s.member +
                       ".json\", \"Price\": " + Int(s.price) + ", \"PriceAds\": " + Int(s.priceAds) +
                       ", \"CanBuy\": " + Bool(s.canBuy) + "}");
    }
    return Records(rows);
}

std::string QuestsJson(const Roster& r) {
    std::vector<std::string> rows;
    for (const QuestEntry& q : r.quests) {
        rows.push_back("{\"ID\": " + Quote(q.member) + ", \"Content\": " + Quote(q.content) +
                       ", \"Require\": " + Int(q.require) + ", \"GoldReward\": " + Int(q.goldReward) + "}");
    }
    return Records(rows);
}

} // namespace songgen
