/*
 * Builds the roster that the catalogue, the songs and the README are made from. Titles, weeks,
 * skins and quests come from fixed tables, and gun values from formulas. The seed decides the
 * songs' styles, tempos, target lengths and top hits, and through style and tempo the shake flag.
 * Identifiers come from the game's own enumerations by position, so the order of the tables
 * matters. Songs must be added before weeks, because AddWeeks goes back into them to set guest
 * singers and flags.
 */
#include "tools/songgen/Roster.h"

#include "game/core/ContentIds.h"
#include "tools/songgen/Rng.h"
#include "tools/songgen/Style.h"

#include <algorithm>
#include <cmath>

namespace songgen {
namespace {

// Titles in song identifier order (identifier 0 is the tutorial).
const char* const SongTitles[] = {"Tutorial",
                                  "Streetlight Hum",
                                  "Paper Lantern",
                                  "Copper Kettle",
                                  "Rooftop Radio",
                                  "Velvet Static",
                                  "Lemon Circuit",
                                  "Tin Can Tango",
                                  "Neon Puddles",
                                  "Midnight Laundry",
                                  "Gutter Sparkle",
                                  "Pocket Lightning",
                                  "Marble Run",
                                  "Cactus Cartwheel",
                                  "Glass Harbor",
                                  "Sugar Voltage",
                                  "Pinwheel Panic",
                                  "Tumbleweed Disco",
                                  "Ferris Wheel Fever",
                                  "Dandelion Dynamo",
                                  "Moth and Mirror",
                                  "Cobalt Chase",
                                  "Rust Belt Ballad",
                                  "Hazelnut Heist",
                                  "Overdrive Garden",
                                  "Lighthouse Loop",
                                  "Crooked Compass",
                                  "Bubblegum Riot",
                                  "Satellite Sweetheart",
                                  "Wildfire Hop",
                                  "Clockwork Kisses",
                                  "Gravel Groove",
                                  "Ember Alley",
                                  "Hollow Moon",
                                  "Firefly Freeway",
                                  "Iron Petal",
                                  "Quicksilver Quarrel",
                                  "Raindrop Racket",
                                  "Tidepool Tantrum",
                                  "Comet Tail Crush",
                                  "Moonlit Monorail",
                                  "Thunder in a Teacup",
                                  "Saltwater Sparks",
                                  "Pepper Parade",
                                  "Orbit Overture",
                                  "Winter Arcade",
                                  "Cinder Skyline",
                                  "Honeycomb Heartbeat",
                                  "Last Light Stampede",
                                  "Finale in Feedback"};
// This compares the sizes only. Titles are matched by position, so a new enum member in the middle
// needs its title at the same place.
static_assert(std::size(SongTitles) == game::SongCount, "one title per Vexa_Song member");

// `songs` is the number of consecutive song identifiers the week takes. The counts must add up to
// game::SongCount: with fewer, AddSongs would read past the last week, and with more, AddWeeks
// would hand out identifiers that have no song.
struct WeekText {
    const char* name;
    const char* opponent;
    int songs;
    const char* stage; ///< backgrounds/stages/<stage>.json, drawn by tools/artgen
};
// Story order; the songs of each week follow one another in identifier order.
const WeekText Weeks[] = {{"Porch Light Rehearsal", "Marlo", 3, "rooftop_dusk"},
                          {"Garden Party", "Juniper", 2, "garden"},
                          {"After Hours", "Nyx", 3, "jazz_club"},
                          {"Chess Club Showdown", "Rook", 3, "castle"},
                          {"The Marching Band", "Brass", 3, "skate_park"},
                          {"Velvet Room", "Sable", 2, "opera_house"},
                          {"Carnival Nights", "Tamsin", 3, "carnival"},
                          {"Harbour Lights", "Odessa", 3, "beach"},
                          {"Arcade Rivals", "Kit", 3, "neon_arcade"},
                          {"Tiny Titan", "Pip", 2, "candy_shop"},
                          {"Twilight Train", "Vesper", 3, "subway"},
                          {"Frost and Thorns", "Bramble", 3, "snow_peak"},
                          {"Zig Zag Alley", "Ziggy", 3, "garage"},
                          {"Reef Rave", "Coral", 2, "aquarium"},
                          {"Witching Hour", "Hex", 3, "observatory"},
                          {"Lighthouse Keeper", "Lumen", 3, "lighthouse"},
                          {"Forest Floor", "Moss", 2, "forest"},
                          {"The Last Verse", "Quill", 4, "space"}};
static_assert(std::size(Weeks) == game::WeekCount, "one entry per Vexa_Week member");

// Nearest multiple of `to`, halves away from zero: 323.4 to 50 is 6.468 steps, so 6 steps or 300.
int Round(double value, int to) {
    return static_cast<int>(std::lround(value / to)) * to;
}

// Puts a space before each ASCII capital but the first character, so "AlterEgo" becomes "Alter
// Ego". A run of capitals is split letter by letter.
std::string Spaced(std::string_view member) {
    std::string out;
    for (std::size_t i = 0; i < member.size(); ++i) {
        if (i > 0 && member[i] >= 'A' && member[i] <= 'Z') {
            out += ' ';
        }
        out += member[i];
    }
    return out;
}

// A heart while equipped is worth about what the lives popup charges for that many extra lives.
int LifeValue(int hearts) {
    int total = 0;
    for (int k = 0; k < hearts; ++k) {
        // Counts from the three lives of a new player: the extra hearts are worth 2000, 5000, 8000
        // and so on, so two hearts come to 7000.
        total += 3000 * (3 + k) - 7000;
    }
    return total;
}

// Fills the songs in identifier order while walking through the weeks. The songs share one random
// stream, so an added or moved draw changes the later songs and the top hits as well.
void AddSongs(Roster& r, std::uint64_t seed) {
    Rng rng = Rng(seed).Fork(1);
    const auto songs = game::Members<game::Vexa_Song>();
    int week = 0, inWeek = 0;
    std::vector<int> order;
    int previousStyle = -1;
    const int styleCount = static_cast<int>(Styles().size());
    for (int id = 0; id < game::SongCount; ++id) {
        SongEntry s;
        s.id = id;
        s.member = std::string(songs[id].name);
        s.name = SongTitles[id];
        s.week = week;
        // Runs from 0 in the first week to 1 in the last, which has index 17.
        s.heat = week / 17.0;
        const WeekText& w = Weeks[week];
        s.enemy = id == 0 ? "GF" : w.opponent;
        if (id == 0) {
            s.styleIndex = 1;
            s.tempo = 96; // 24 bars of 2.5 s: one minute
            s.targetSeconds = 58;
            s.gentle = true;
        } else {
            // Styles are dealt from a shuffled bag, so each one turns up once before the bag is
            // refilled.
            if (order.empty()) {
                for (int i = 0; i < styleCount; ++i) {
                    order.push_back(i);
                }
                // A hand-written Fisher-Yates shuffle: the result of std::shuffle may differ
                // between standard libraries, which would change the generated content.
                for (int i = styleCount - 1; i > 0; --i) {
                    std::swap(order[i], order[rng.Range(0, i)]);
                }
                // Styles are taken from the back, so this keeps a new bag from repeating the style
                // just used. For the first bag that is style 1, the tutorial's.
                if (order.back() == previousStyle) {
                    std::swap(order.front(), order.back());
                }
            }
            s.styleIndex = order.back();
            order.pop_back();
            const Style& st = Styles()[s.styleIndex];
            // Stays within 0 to 1: the first week reaches at most 0.35, the last starts at 0.65.
            // In a style of 100 to 140 bpm, a draw of 0.5 in week 0 gives 0.175 and so 107 bpm.
            const double lean =
                0.35 * rng.Unit() + 0.65 * s.heat; // later weeks sit at the fast end of a style
            s.tempo = static_cast<int>(std::lround(st.tempoMin + (st.tempoMax - st.tempoMin) * lean));
            // Between 72 and 100 s, which leaves room inside the 60-110 s that Generate accepts
            // when the length is fitted to whole blocks.
            s.targetSeconds = 72 + 28 * rng.Unit();
        }
        previousStyle = s.styleIndex;
        s.shake = Styles()[s.styleIndex].loud || s.tempo >= 165;
        // Grows by 7.8 % a song and is then rounded to 50, so songs 1 and 2 both cost 300 and song
        // 3 costs 350. The README states the rate as text.
        s.price = id == 0 ? 0 : Round(300 * std::pow(1.078, id - 1), 50);
        s.reward = id == 0 ? std::array<int, 3>{30, 60, 90}
                           : std::array<int, 3>{40 + 10 * week, 80 + 20 * week, 130 + 30 * week};
        // The default place is the story order; the top hits chosen below get negative values,
        // which sort ahead of it.
        s.hotIndex = id;
        r.songs.push_back(s);
        // After the last song `week` steps past the table, but the loop ends before it is used as
        // an index again.
        if (++inWeek == w.songs) {
            ++week;
            inWeek = 0;
        }
    }
    // Ten top hits, one from each stretch of the story so the list is not all late songs, in a
    // shuffled order at the top of the list.
    int rank[10];
    for (int i = 0; i < 10; ++i) {
        rank[i] = i;
    }
    for (int i = 9; i > 0; --i) {
        std::swap(rank[i], rank[rng.Range(0, i)]);
    }
    for (int i = 0; i < 10; ++i) {
        // Integer division cuts songs 1 to 49 into ten ranges without overlap: 1-4, 5-9, 10-14 and
        // so on to 45-49. No song can be picked twice, and the tutorial is left out.
        const int lo = 1 + i * 49 / 10, hi = (i + 1) * 49 / 10;
        // The ranks 0 to 9 become -1 to -10, all below the identifiers used as default.
        r.songs[rng.Range(lo, hi)].hotIndex = -1 - rank[i];
    }
}

// Hands out song identifiers with a running counter, using the same week sizes as AddSongs, so
// both agree on which week a song belongs to.
void AddWeeks(Roster& r) {
    const auto weeks = game::Members<game::Vexa_Week>();
    int id = 0;
    for (int w = 0; w < game::WeekCount; ++w) {
        WeekEntry e{std::string(weeks[w].name), Weeks[w].name, Weeks[w].opponent, {}};
        for (int i = 0; i < Weeks[w].songs; ++i) {
            e.songs.push_back(id++);
        }
        r.weeks.push_back(e);
    }
    // Matches against a character who cannot be dated count for the song's other singer.
    const char* guests[] = {"Rhea", "Sprocket", "Thistle", "Wren", "Yara"};
    // Weeks 4, 9 and 15 are those of Brass, Pip and Lumen, the opponents that CanDate refuses. The
    // counts add up to the five guests, and none exceeds the number of songs in its week.
    const std::pair<int, int> hosts[] = {{4, 2}, {9, 1}, {15, 2}}; // week, songs with a guest
    int g = 0;
    for (const auto& [hostWeek, count] : hosts) {
        for (int i = 0; i < count; ++i) {
            r.songs[r.weeks[hostWeek].songs[i]].defaultBF = guests[g++];
        }
    }
    // These are the closing songs of their weeks: identifiers 15, 26, 37 and 49.
    for (int w : {5, 9, 13, 17}) {
        SongEntry& last = r.songs[r.weeks[w].songs.back()];
        last.mashup = true;
        last.showGF = false;
    }
    for (int id2 : r.weeks[14].songs) {
        r.songs[id2].showGF = false; // the witching hour is played without the companion
    }
}

// Works in two passes: gun values are first made by formula without names, then sorted by price
// and only then given the enum's names. The guns therefore get dearer in enum order, whatever
// pattern produced their values.
void AddGuns(Roster& r) {
    const auto guns = game::Members<game::Vexa_Gun>();
    r.guns.push_back({"Default", "Starter", 0, 0, 0, 0});
    std::vector<GunEntry> pool;
    for (int i = 1; i < game::GunCount; ++i) {
        // Guns come in threes, one of each kind per level: 1, 2 and 3 are level 1, while 4, 5 and
        // 6 are level 2.
        const int kind = i % 3, level = (i + 2) / 3;
        GunEntry g;
        if (kind == 0) { // hearts first
            // One more heart every second level, capped at 5 from level 9 on.
            g.liveAdd = std::min(5, 1 + (level - 1) / 2);
            g.goldAdd = 5 * level;
        } else if (kind == 1) { // gold first
            g.liveAdd = level >= 7 ? 1 : 0;
            g.goldAdd = 20 * level + 10;
        } else { // a bit of both
            g.liveAdd = 1 + (level - 1) / 4;
            g.goldAdd = 10 * level + 5;
        }
        // A gun with 30 extra gold and no heart costs 1.6 x (1800 + 500) = 3680, rounded to 3700.
        // One with a heart and 5 gold costs 1.6 x (700 + 300 + 500) = 2400. The README quotes this
        // formula.
        g.price = Round(1.6 * (0.35 * LifeValue(g.liveAdd) + 60 * g.goldAdd + 500), 100);
        pool.push_back(g);
    }
    // Stable, so guns of equal price keep the order they were made in and the result is the same
    // with any standard library.
    std::stable_sort(pool.begin(), pool.end(),
                     [](const GunEntry& a, const GunEntry& b) { return a.price < b.price; });
    for (int i = 1; i < game::GunCount; ++i) {
        GunEntry g = pool[i - 1];
        g.member = std::string(guns[i].name);
        g.name = Spaced(g.member);
        // Rises by one every three guns: guns 1 to 3 need 2, guns 4 to 6 need 3.
        g.priceAds = 2 + (i - 1) / 3;
        r.guns.push_back(g);
    }
}

void AddSkins(Roster& r) {
    struct Row {
        const char* name;
        int price, ads;
    };
    // Rows are matched to the Vexa_Skin members by position, so a new member needs its own row at
    // the same place.
    const Row rows[] = {{"Classic", 0, 0},      {"Classic", 0, 0},      {"Neon", 2500, 2},
                        {"Neon", 2500, 2},      {"Origin", 5000, 3},    {"Origin", 5000, 3},
                        {"Glam", 8000, 4},      {"Alter Ego", 8000, 4}, {"Alter Ego", 8000, 4},
                        {"Midnight", 12000, 5}, {"Midnight", 12000, 5}, {"Cardboard", 20000, 6}};
    const auto skins = game::Members<game::Vexa_Skin>();
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const std::string member(skins[i].name);
        // The third field is cut from the first two characters of the member's name, so the names
        // must keep that prefix.
        r.skins.push_back({member, rows[i].name, member.substr(0, 2), rows[i].price, rows[i].ads, true});
    }
}

void AddQuests(Roster& r) {
    // The seven rewards add up to 3200 gold, the sum the README gives as a day's quest income.
    r.quests = {{"Online", "Stay in the game for {0} minute", 1, 200},
                {"PlayFreeMode", "Play {0} songs in Free Play", 5, 500},
                {"PlayStoryMode", "Play {0} weeks in Story Mode", 2, 600},
                {"GainSRank", "Win {0} songs with the top rank", 3, 1000},
                {"SpinWheel", "Spin the lucky wheel {0} times", 3, 300},
                {"Login", "Open the game {0} time today", 1, 100},
                {"PlayUndress", "Start {0} Endless runs", 2, 500}};
}

} // namespace

// The three opponents named here have guest singers in some of their songs; keep this list in step
// with `hosts` in AddWeeks.
bool CanDate(const std::string& character) {
    return character != "BF" && character != "GF" && character != "Brass" && character != "Pip" &&
           character != "Lumen";
}

// `week` indexes the table directly and must lie in 0 to 17; week 1 gives
// "backgrounds/stages/garden.json".
std::string StagePath(int week) {
    return std::string("backgrounds/stages/") + Weeks[week].stage + ".json";
}

Roster MakeRoster(std::uint64_t seed) {
    Roster r;
    for (const auto& m : game::Members<game::Vexa_Character>()) {
        // TOTAL is an entry of the enumeration that must not become a character.
        if (m.name != "TOTAL") {
            r.characters.emplace_back(m.name);
        }
    }
    AddSongs(r, seed);
    AddWeeks(r);
    AddGuns(r);
    AddSkins(r);
    AddQuests(r);
    return r;
}

} // namespace songgen
