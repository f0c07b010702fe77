// lanefire-songgen: writes the song roster, catalogue, scores and charts into an assets folder.
//   lanefire-songgen [--seed N] [--out DIR]      generate (default: the committed seed, ./assets)
//   lanefire-songgen --render SCORE.json OUT.wav render a score to a WAVE file, to listen to it

#include "engine/audio/Score.h"
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"
#include "tools/songgen/Generator.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Loads the score, synthesizes it and writes the sound. Both engine calls report failure as a
// non-empty text, which is printed and turned into exit code 1.
int Render(const std::string& scorePath, const std::string& wavPath) {
    engine::Score score;
    if (std::string error = engine::LoadScoreFile(scorePath, score); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (std::string error = engine::WriteWav(wavPath, engine::Synth::RenderScore(score)); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Returns exit code 2 for a wrong command line, apart from the 1 used when the work itself fails.
int Usage() {
    std::fprintf(stderr, "usage: lanefire-songgen [--seed N] [--out DIR] | --render SCORE.json OUT.wav\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = songgen::DefaultSeed;
    std::string out = "assets";
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Rendering is accepted only as the first argument with exactly two paths after it. In
        // other cases the word matches no option below and ends in Usage.
        if (args[i] == "--render" && i == 0 && args.size() == 3) {
            return Render(args[1], args[2]);
        }
        // The bounds check makes the ++i below valid; a trailing --seed without a value falls
        // through to Usage.
        if (args[i] == "--seed" && i + 1 < args.size()) {
            char* end = nullptr;
            seed = std::strtoull(args[++i].c_str(), &end, 10);
            // strtoull stops at the first character it cannot use, so "12a" leaves end at the 'a'
            // and is refused.
            if (end == nullptr || *end != '\0') {
                std::fprintf(stderr, "--seed: '%s' is not a whole number\n", args[i].c_str());
                return 2;
            }
        } else if (args[i] == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else {
            return Usage();
        }
    }
    std::vector<songgen::OutputFile> files;
    if (std::string error = songgen::Generate(seed, files); !error.empty()) {
        std::fprintf(stderr, "lanefire-songgen: %s\n", error.c_str());
        return 1;
    }
    // Reached only when Generate reported no error, so a failed generation never gets to
    // WriteFiles.
    if (std::string error = songgen::WriteFiles(files, out); !error.empty()) {
        std::fprintf(stderr, "lanefire-songgen: %s\n", error.c_str());
        return 1;
    }
    // The cast matches %llu on platforms where std::uint64_t is unsigned long.
    std::printf("lanefire-songgen: wrote %zu files to %s (seed %llu)\n", files.size(), out.c_str(),
                static_cast<unsigned long long>(seed));
    return 0;
}
