// crashtest: kills lanefire at random instants of a save-heavy script and checks after each kill
// that the save document is the one before or the one after the interrupted save.
#include "tools/crashtest/Child.h"
#include "tools/crashtest/SaveScript.h"
#include "tools/crashtest/StoreAudit.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace crashtest;

namespace {

struct Options {
    fs::path lanefire;
    fs::path assets;
    fs::path work;
    int kills = 20;
    std::uint64_t seed = 1;
    int winEvery = 25; ///< every Nth kill run first wins a song (0: only the first, unkilled run)
};

constexpr const char* Usage =
    "usage: crashtest --lanefire PATH --assets DIR --kills N --seed S --work DIR [--win-every N]\n";

// Arguments are read in pairs, so each pass of the loop consumes a flag and the value after it.
// When a flag is repeated, the later value replaces the earlier one. The three paths have no
// default and must be given.
bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) {
            std::cerr << "crashtest: " << flag << " needs a value\n" << Usage;
            return false;
        }
        const std::string value = argv[++i];
        try {
            if (flag == "--lanefire") {
                o.lanefire = fs::absolute(value);
            } else if (flag == "--assets") {
                o.assets = fs::absolute(value);
            } else if (flag == "--work") {
                o.work = fs::absolute(value);
            } else if (flag == "--kills") {
                o.kills = std::stoi(value);
            } else if (flag == "--seed") {
                o.seed = std::stoull(value);
            } else if (flag == "--win-every") {
                o.winEvery = std::stoi(value);
            } else {
                std::cerr << "crashtest: unknown option " << flag << '\n' << Usage;
                return false;
            }
        } catch (const std::exception&) {
            // The number conversions throw both for text that is no number and for one out of
            // range, so both end up here.
            std::cerr << "crashtest: " << flag << ": '" << value << "' is not a number\n" << Usage;
            return false;
        }
    }
    // Zero kills is accepted: the two timed runs and the closing run still take place. Zero for
    // winEvery is accepted too and means that no kill run wins a song.
    if (o.lanefire.empty() || o.assets.empty() || o.work.empty() || o.kills < 0 || o.winEvery < 0) {
        std::cerr << Usage;
        return false;
    }
    return true;
}

struct Totals {
    int kills = 0;
    int midSave = 0;
    int endedAlone = 0;
    int saves = 0;
    int documentSaves = 0;
    AuditFindings found;
};

// Adds up the counts and leaves the messages out, because runOnce has already printed them with
// their run number.
void Add(AuditFindings& into, const AuditFindings& f) {
    into.torn += f.torn;
    into.lost += f.lost;
    into.unread += f.unread;
    into.piled += f.piled;
    into.keptAside += f.keptAside;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        return 2;
    }
    const fs::path data = o.work / "data";
    const fs::path prefs = data / "prefs";
    const fs::path trace = o.work / "store-trace.txt";
    const fs::path script = o.work / "script.txt";
    const fs::path log = o.work / "run.log";
    // Whatever stood in the work folder is deleted. The trace has to start out absent, since
    // traceOffset begins at 0 and a trace kept from an earlier session would be read as saves of
    // the first run.
    fs::remove_all(o.work);
    fs::create_directories(o.work);

    const auto start = std::chrono::steady_clock::now();
    std::mt19937_64 random(o.seed);
    StoreAudit audit(prefs, "GameData");
    audit.Baseline();
    // Kept across all runs, because they share one trace file: each read starts where the last one
    // stopped and so yields the lines added since.
    std::size_t traceOffset = 0;
    Totals totals;
    bool ok = true;

    // One run and its audit: write the script, run the child, read the new trace lines, count
    // leftovers, then check the folder. Check also makes the present folder the next starting
    // point, so it must be called once per run and after the child has ended. Runs that are meant
    // to finish by themselves pass a killAfter of -1.
    auto runOnce = [&](int run, bool win, double killAfter) {
        // The unnamed stream is closed at the end of this statement, so the script is completely
        // on disk before the child starts.
        std::ofstream(script) << SaveHeavyScript(run, win);
        const std::vector<std::string> argv = {o.lanefire.string(), "--headless",   "--data-dir",
                                               data.string(),       "--assets",     o.assets.string(),
                                               "--script",          script.string()};
        ChildEnd end = RunAndMaybeKill(argv, {{"LANEFIRE_STORE_TRACE", trace.string()}}, log,
                                       std::chrono::duration<double>(killAfter));
        const std::vector<TracedSave> saves = ReadTrace(trace, traceOffset);
        totals.saves += static_cast<int>(saves.size());
        for (const TracedSave& s : saves) {
            totals.documentSaves += s.key == "GameData";
        }
        std::error_code error;
        // A child killed early may not have created the prefs folder yet. With the error code the
        // iterator is then empty instead of throwing.
        for (const auto& entry : fs::directory_iterator(prefs, error)) {
            // A temporary file carrying the killed child's process id, such as "GameData.tmp-4711"
            // for process 4711, shows that a save was under way. Files left by earlier children
            // have another id and add 0.
            totals.midSave +=
                end.killed && entry.path().filename().string().ends_with(fmt::format(".tmp-{}", end.pid));
        }
        const AuditFindings found = audit.Check(saves);
        Add(totals.found, found);
        for (const std::string& message : found.messages) {
            std::cerr << fmt::format("crashtest: run {} ({}): {}\n", run,
                                     end.killed ? fmt::format("killed at {:.3f} s", killAfter) : "not killed",
                                     message);
        }
        // The next run gets the same log path, so the log of a run with findings is copied under
        // its run number.
        if (!found.Passed()) {
            fs::copy_file(log, o.work / fmt::format("run-{}.log", run), fs::copy_options::overwrite_existing);
        }
        return end;
    };

    // Two whole runs first: they must pass, and they time the two kinds of run.
    double runSeconds[2] = {0, 0};
    // Kind 0 is the menu script and kind 1 the winning one. They also serve as run numbers 0 and
    // 1, which is why the kill runs start at 2.
    for (int kind = 0; kind < 2; ++kind) {
        const bool win = kind == 1;
        ChildEnd end = runOnce(kind, win, -1);
        runSeconds[kind] = end.ran.count();
        if (end.exitCode != 0) {
            std::ifstream in(log);
            std::cerr << "crashtest: the " << (win ? "winning" : "menu") << " script failed (exit "
                      << end.exitCode << ") without a kill:\n"
                      << in.rdbuf() << '\n';
            ok = false;
        }
    }

    // Runs go on until N kills have landed. A run that ends before its kill instant says runs are
    // quicker now (the machine got less busy), so later instants are drawn within its length; the
    // cap on attempts only stops a run that never gets killed from looping for ever.
    int run = 2;
    // With 20 kills asked for, at most 80 attempts are made. A failed whole run has cleared ok,
    // and then no kill run starts.
    for (int attempt = 0; totals.kills < o.kills && attempt < 4 * o.kills && ok; ++attempt, ++run) {
        // With winEvery at 25, attempts 24, 49 and 74 win. The test for zero must come first, as
        // it keeps the remainder from dividing by zero.
        const bool win = o.winEvery > 0 && attempt % o.winEvery == o.winEvery - 1;
        // A reference, so that shortening it below also narrows the draw for later runs of the
        // same kind.
        double& length = runSeconds[win ? 1 : 0];
        std::uniform_real_distribution<double> instant(0.0, length);
        const ChildEnd end = runOnce(run, win, instant(random));
        if (end.killed) {
            ++totals.kills;
        } else {
            ++totals.endedAlone;
            // The length can only shrink. If it was 3.0 s and a run ends by itself after 2.4 s,
            // later instants are drawn from 0 to 2.4 s.
            length = std::min(length, end.ran.count());
        }
    }
    // The game must still start and save after the last kill.
    if (ok && runOnce(run, false, -1).exitCode != 0) {
        std::cerr << "crashtest: the game no longer runs the menu script after the last kill\n";
        ok = false;
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const AuditFindings& f = totals.found;
    std::cout << fmt::format(
        "kills {} ({} during a save, {} runs ended before their kill), saves seen {} "
        "({} of GameData), torn={} lost={} unread={} piled-up={} kept-aside={}, {:.0f} s\n",
        totals.kills, totals.midSave, totals.endedAlone, totals.saves, totals.documentSaves, f.torn, f.lost,
        f.unread, f.piled, f.keptAside, seconds);
    // Exit status 0 means no findings and no failed whole run, 1 means either of them, and 2 is
    // kept for bad arguments.
    return ok && f.Passed() ? 0 : 1;
}
