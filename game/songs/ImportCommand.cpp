/*
 * Turns the words of an import command line into calls to ImportSong and an exit code. The whole
 * line is parsed and checked before the first import starts, so a bad option at the very end stops
 * the command with nothing imported. Successes are printed to `out` and problems to `err`.
 */
#include "game/songs/ImportCommand.h"

#include "game/songs/SongImporter.h"

#include <vector>

namespace game::songs {

namespace {

constexpr const char* Usage =
    "usage: lanefire import PATH... [--audio FILE] [--data-dir DIR]\n"
    "  PATH: a StepMania song folder or .ssc/.sm file, an osu!mania 4-key .osu file or a folder of\n"
    "        them, or a section-based .json chart with its audio beside it\n"
    "  --audio FILE    the audio of a chart that does not name it\n"
    "  --data-dir DIR  the player's data folder (the songs go to DIR/songs)\n";

} // namespace

int RunImportCommand(std::span<const std::string> args, const std::filesystem::path& defaultDataDir,
                     std::ostream& out, std::ostream& err) {
    std::vector<std::string> paths;
    std::string audio;
    std::filesystem::path dataDir = defaultDataDir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << Usage;
            return 0;
        }
        if (a == "--audio" || a == "--data-dir") {
            // An empty value counts as missing. Otherwise the next word is taken as it stands, so
            // `--audio --help` names a file called `--help`.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                err << "lanefire import: " << a << " needs a value\n" << Usage;
                return 2;
            }
            if (a == "--audio") {
                audio = args[i + 1];
            } else {
                dataDir = args[i + 1];
            }
            ++i;
        } else if (a.starts_with("--")) {
            // Only two dashes mark an unknown option; a word like `-x` falls through to the paths.
            err << "lanefire import: unknown option " << a << "\n" << Usage;
            return 2;
        } else {
            paths.push_back(a);
        }
    }
    if (paths.empty()) {
        err << "lanefire import: nothing to import\n" << Usage;
        return 2;
    }
    if (!audio.empty() && paths.size() > 1) {
        err << "lanefire import: --audio goes with one PATH\n";
        return 2;
    }
    // A failure sets the code to 1 without leaving the loop, and a later success does not reset
    // it: if the second of three paths fails, the third is still tried.
    int code = 0;
    for (const std::string& path : paths) {
        const ImportOutcome outcome = ImportSong(path, audio, dataDir);
        if (outcome.ok) {
            out << outcome.message << "\n";
        } else {
            err << "lanefire import: " << outcome.message << "\n";
            code = 1;
        }
    }
    return code;
}

} // namespace game::songs
