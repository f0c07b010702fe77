/*
 * Runs the importer as a command: the arguments become two paths and an options struct, the input
 * is read whole, converted in memory, and then written out. Failures print a message to the error
 * stream and return 1. Conversion finishes before the output path is touched, which is why bad
 * input leaves an older output intact. The closing summary is counted from the converted JSON, not
 * from the input.
 */
#include "tools/chartimport/ChartImporter.h"

#include "game/content/ChartLoader.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <unistd.h>

namespace chartimport {
namespace {

constexpr const char* Usage =
    "usage: lanefire-chartimport IN.json OUT.json [--note-delay SECONDS] [--start-time SECONDS] [--shift]\n"
    "  Converts a section-based chart ({\"song\": {\"bpm\", \"speed\", \"notes\": [{\"sectionNotes\": [[ms, "
    "lane, "
    "holdMs]], \"mustHitSection\"}]}})\n"
    "  into a Lanefire chart whose notes reach the target line at their authored times.\n"
    "  --note-delay S  extra wait before the audio starts (default 0)\n"
    "  --start-time S  clip position where playback starts (default 0)\n"
    "  --shift         if a note would be released before 0, delay the audio (raise noteDelay) instead of "
    "failing\n";

// Requiring the parse to stop at the end refuses trailing text such as "1.5s". from_chars also
// accepts "inf" and "nan", which isfinite turns away.
bool ParseSeconds(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Writes beside the target and renames over it, so a reader sees the old file or the new one.
std::string WriteAtomically(const std::string& path, const std::string& text) {
    // The temporary name keeps the target's folder, since a rename cannot cross file systems, and
    // the process id keeps two runs from sharing it.
    const std::string temp = path + ".tmp." + std::to_string(::getpid());
    {
        // The inner block closes the file before the rename below.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << text;
        // Buffered data may fail to reach the disk as late as this, so the stream is flushed
        // before its state is tested.
        file.flush();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return "cannot write " + temp;
        }
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) {
        std::filesystem::remove(temp, error);
        return "cannot replace " + path;
    }
    return {};
}

} // namespace

int RunChartImport(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    ImportOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << Usage;
            return 0;
        }
        if (arg == "--shift") {
            options.shift = true;
        } else if (arg == "--note-delay" || arg == "--start-time") {
            double& target = arg == "--note-delay" ? options.noteDelay : options.startTime;
            // A value like "-1" parses here and is refused later by ImportChart.
            if (i + 1 >= args.size() || !ParseSeconds(args[i + 1], target)) {
                err << "lanefire-chartimport: " << arg << " needs a number of seconds\n" << Usage;
                return 1;
            }
            ++i;
        } else if (arg.starts_with("--")) {
            err << "lanefire-chartimport: unknown option " << arg << "\n" << Usage;
            return 1;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) {
        err << "lanefire-chartimport: expected IN.json and OUT.json\n" << Usage;
        return 1;
    }
    std::string text;
    if (!game::ReadWholeFile(files[0], text)) {
        err << "lanefire-chartimport: cannot read " << files[0] << "\n";
        return 1;
    }
    const ImportResult result = ImportChart(text, options);
    if (!result.chart) {
        err << "lanefire-chartimport: " << files[0] << ": " << result.error << "\n";
        return 1;
    }
    if (const std::string problem = WriteAtomically(files[1], result.chart->dump(1) + "\n");
        !problem.empty()) {
        err << "lanefire-chartimport: " << problem << "\n";
        return 1;
    }
    // `result` is const, so these lookups cannot insert a missing key: the chart must hold
    // song.notes, with sectionData in each section.
    std::size_t notes = 0;
    for (const auto& section : (*result.chart)["song"]["notes"]) {
        notes += section["sectionData"].size();
    }
    out << "wrote " << files[1] << ": " << (*result.chart)["song"]["notes"].size() << " sections, " << notes
        << " notes";
    if (result.shiftedBy > 0) {
        out << "; audio delayed by " << result.shiftedBy << " s (noteDelay "
            << (*result.chart)["song"]["noteDelay"].get<double>() << ") so the first note is released at 0";
    }
    out << "\n";
    return 0;
}

} // namespace chartimport
