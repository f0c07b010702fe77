/*
 * Makes the generated content as text in memory and, as a separate step, puts such a list on disk.
 * One seed drives it: it yields the roster, then each song is composed from its own forked
 * generator into a score, three charts and a row of statistics. The README comes after the song
 * loop because it needs the statistics of all songs. Both functions report success as an empty
 * string, and after an error the list may still hold the files made so far.
 */
#include "tools/songgen/Generator.h"

#include "tools/songgen/Catalogue.h"
#include "tools/songgen/Charter.h"
#include "tools/songgen/Composer.h"
#include "tools/songgen/Readme.h"
#include "tools/songgen/Rng.h"
#include "tools/songgen/Roster.h"
#include "tools/songgen/ScoreWriter.h"
#include "tools/songgen/Style.h"

#include <fstream>
#include <stdexcept>

namespace songgen {

std::string Generate(std::uint64_t seed, std::vector<OutputFile>& out) {
    out.clear();
    try {
        Styles(); // the data files are read before anything is made
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    const Roster roster = MakeRoster(seed);
    out.push_back({"catalogue/characters.json", CharactersJson(roster)});
    out.push_back({"catalogue/songs.json", SongsJson(roster)});
    out.push_back({"catalogue/weeks.json", WeeksJson(roster)});
    out.push_back({"catalogue/guns.json", GunsJson(roster)});
    out.push_back({"catalogue/skins.json", SkinsJson(roster)});
    out.push_back({"catalogue/quests.json", QuestsJson(roster)});

    std::vector<SongStats> stats;
    const char* files[] = {"easy", "normal", "hard"};
    for (const SongEntry& s : roster.songs) {
        // Forking from a fresh Rng(seed) makes the child depend on the seed and the id alone, so
        // extra draws in one song leave the others unchanged. Salts from 100 up stay clear of the
        // roster's 1 and the menu's 99.
        Rng rng = Rng(seed).Fork(100 + static_cast<std::uint64_t>(s.id));
        SongBrief brief;
        brief.styleIndex = s.styleIndex;
        brief.tempo = s.tempo;
        brief.targetSeconds = s.targetSeconds;
        brief.heat = s.heat;
        brief.gentle = s.gentle;
        const Composition song = Compose(brief, rng);
        out.push_back({"music/" + s.member + ".json", WriteScore(song)});
        SongStats st{song.style->name, song.key, song.form, song.tempo, song.LengthSeconds(), {}, {}, {}};
        const auto charts = MakeCharts(song, s.heat, s.gentle);
        for (int d = 0; d < 3; ++d) {
            const Chart& chart = charts[d];
            st.playerNotes[d] = chart.PlayerNotes();
            st.perMinute[d] = st.playerNotes[d] * 60.0 / st.seconds;
            st.speed[d] = chart.speed;
            out.push_back({"charts/" + s.member + "-" + files[d] + ".json", WriteChart(chart)});
        }
        // The comparison is strict, so equal counts on two difficulties are rejected too.
        if (!(st.perMinute[0] < st.perMinute[1] && st.perMinute[1] < st.perMinute[2])) {
            return "song " + s.member + ": player notes per difficulty do not rise (" +
                   std::to_string(st.playerNotes[0]) + ", " + std::to_string(st.playerNotes[1]) + ", " +
                   std::to_string(st.playerNotes[2]) + ")";
        }
        // The 0.1 s margin keeps rounding from rejecting a song right on a limit, such as 24 bars
        // at 96 bpm, which last 60 s.
        if (st.seconds < 59.9 || st.seconds > 110.1) {
            return "song " + s.member + ": " + std::to_string(st.seconds) + " s is outside 60-110 s";
        }
        // Pushed in roster order: ReadmeText pairs stats[i] with songs[i].
        stats.push_back(st);
    }

    Rng menuRng = Rng(seed).Fork(99);
    SongBrief menu;
    menu.tempo = 80;
    menu.menuLoop = true;
    out.push_back({"music/menu.json", WriteScore(Compose(menu, menuRng))});
    out.push_back({"README.md", ReadmeText(roster, stats)});
    return {};
}

std::string WriteFiles(const std::vector<OutputFile>& files, const std::filesystem::path& assetsDir) {
    for (const OutputFile& f : files) {
        const std::filesystem::path path = assetsDir / f.path;
        std::error_code ec;
        // With `ec` a failure does not throw; it shows when the file below cannot be opened.
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream stream(path, std::ios::binary | std::ios::trunc);
        stream << f.text;
        stream.close();
        // Tested after close(), so a failed open, write or final flush is caught by this one
        // check.
        if (!stream) {
            return path.string() + ": cannot be written";
        }
    }
    return {};
}

} // namespace songgen
