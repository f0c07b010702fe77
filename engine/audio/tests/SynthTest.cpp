/*
 * Renders scores and effect presets to samples and checks that the result is repeatable, within
 * its peak limit and the right length. A score goes from JSON text through ParseScore or
 * LoadScoreFile into a Score, and from there to float or 16-bit samples; parsing returns an empty
 * string or an error that names the field. Song clips run the same path on a worker when they are
 * loaded. Hash compares whole renders bit for bit, and Measure gives their peak and loudness.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>

using namespace engine;

namespace {

// Small but varied: it covers both ways to write a note, pitches by name and by number, repeated
// patterns, a noise instrument and a drum track.
const char* const ShortScore = R"({
  "tempo": 150, "key": "E minor", "lengthBeats": 8,
  "instruments": {
    "lead": {"wave": "square", "lowpass": 3000, "vibrato": {"rate": 5, "depth": 0.2}, "pan": 0.3},
    "fizz": {"wave": "noise", "attack": 0.001, "decay": 0.05, "sustain": 0, "volume": 0.2}
  },
  "tracks": [
    {"instrument": "lead", "repeat": {"every": 2, "times": 4},
     "notes": [[0, 0.5, "E4"], {"beat": 1, "length": 0.5, "pitch": 71, "velocity": 0.7}]},
    {"instrument": "fizz", "notes": [[0.5, 0.25, 60]]},
    {"drums": true, "repeat": {"every": 1, "times": 8}, "notes": [[0, "kick"], [0.5, "hat", 0.6]]}
  ]
})";

// Works on the bits and not on the values, so even a difference in the last bit of one sample
// counts as a change.
std::uint64_t Hash(const PcmData& pcm) {
    std::uint64_t h = 1469598103934665603ull; // FNV-1a over the bits of every sample
    for (float s : pcm.samples) {
        std::uint32_t bits;
        std::memcpy(&bits, &s, 4);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

struct Level {
    float peak = 0;
    double rms = 0;
};
Level Measure(const PcmData& pcm) {
    Level l;
    for (float s : pcm.samples) {
        l.peak = std::max(l.peak, std::abs(s));
        l.rms += double(s) * s;
    }
    // Until here rms holds the sum of squares. The divisor is at least 1, so an empty buffer gives
    // 0 and not a division by zero.
    l.rms = std::sqrt(l.rms / double(std::max<std::size_t>(pcm.samples.size(), 1)));
    return l;
}

} // namespace

TEST(Synth, SameScoreGivesTheSameSamples) {
    Score score;
    ASSERT_EQ(ParseScore(ShortScore, "short", score), "");
    // The lead track has 2 notes repeated 4 times, and parsing writes the repeats out as separate
    // notes, which makes 8.
    EXPECT_EQ(score.tracks[0].notes.size(), 8u) << "the pattern repeats 4 times";
    const PcmData first = Synth::RenderScore(score);
    // 8 beats at 150 a minute last 3.2 s, or 153600 frames; release tails must not make the render
    // longer.
    EXPECT_EQ(first.Frames(), 8 * 60 * AudioSampleRate / 150) << "exactly lengthBeats long";
    // Rendered again on another thread, the samples are the same bit for bit.
    const PcmData second = std::async(std::launch::async, [&] { return Synth::RenderScore(score); }).get();
    EXPECT_EQ(Hash(first), Hash(second));
    const Level level = Measure(first);
    EXPECT_GT(level.rms, 0.02);
    EXPECT_LE(level.peak, 0.95f);

    score.tracks[0].notes[3].pitch += 1; // and the hash does see a change of one note
    EXPECT_NE(Hash(Synth::RenderScore(score)), Hash(first));
}

TEST(Synth, SixteenBitRenderIsTheFloatRenderQuantized) {
    Score shortScore, quiet, sample;
    ASSERT_EQ(ParseScore(ShortScore, "short", shortScore), "");
    quiet = shortScore;
    // Quiet enough to stay under the peak limit, so that the render without scaling down is
    // compared as well.
    quiet.volume = 0.05f;
    ASSERT_EQ(
        LoadScoreFile(std::string(LANEFIRE_SOURCE_DIR) + "/engine/audio/tests/data/sample_song.json", sample),
        "");
    // Dividing by the length of a beat makes the song last 21.3 s whatever its tempo is.
    sample.lengthBeats = 21.3 / sample.SecondsPerBeat(); // several windows, pieces cut mid-note
    const struct {
        const char* name;
        const Score& score;
        bool atCeiling; // scaled down to the 0.95 peak
    } cases[] = {{"short", shortScore, true}, {"quiet", quiet, false}, {"sample song", sample, true}};
    for (const auto& c : cases) {
        const PcmData whole = Synth::RenderScore(c.score);
        // A render that had to be scaled down peaks at 0.95 almost exactly. This confirms that
        // each case really takes the path it is meant for.
        EXPECT_EQ(std::abs(Measure(whole).peak - 0.95f) < 1e-6f, c.atCeiling) << c.name;
        const Pcm16 expected = Pcm16::From(whole);
        const Pcm16 pcm = Synth::RenderScorePcm16(c.score);
        EXPECT_EQ(pcm.channels, 2) << c.name;
        ASSERT_EQ(pcm.samples.size(), expected.samples.size()) << c.name;
        // This form of std::mismatch does not know where the second range ends, so the sizes have
        // to be asserted equal first.
        const auto differ = std::mismatch(pcm.samples.begin(), pcm.samples.end(), expected.samples.begin());
        // The message dereferences both iterators, which would be invalid at the end of the range.
        // GoogleTest evaluates it only when the check fails, and then both point at a differing
        // sample.
        EXPECT_EQ(differ.first, pcm.samples.end())
            << c.name << ": sample " << (differ.first - pcm.samples.begin()) << " is " << *differ.first
            << " instead of " << *differ.second;
    }
}

TEST(Synth, SampleSongParses) {
    Score score;
    ASSERT_EQ(
        LoadScoreFile(std::string(LANEFIRE_SOURCE_DIR) + "/engine/audio/tests/data/sample_song.json", score),
        "");
    // The clip tests below rely on this length of two minutes.
    EXPECT_DOUBLE_EQ(score.lengthBeats * score.SecondsPerBeat(), 120.0);
    EXPECT_EQ(score.key, "A minor");
}

TEST(Synth, BadScoresNameTheFieldAndNeverAbort) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"[1,2]", "song.json: not a JSON object"},
        {R"({"tempo": 120})", "tempo and lengthBeats are required"},
        {R"({"tempo": -5, "lengthBeats": 4, "tracks": []})", "song.json: tempo must be a number from 20"},
        {R"({"tempo": 120, "lengthBeats": 4, "instruments": {"a": {"wave": "organ"}}, "tracks": []})",
         "instruments.a: wave must be one of"},
        {R"({"tempo": 120, "lengthBeats": 4, "tracks": [{"instrument": "ghost", "notes": []}]})",
         "tracks[0]: instrument 'ghost'"},
        {R"({"tempo": 120, "lengthBeats": 4, "instruments": {"a": {}}, "tracks": [{"instrument": "a", "notes": [[0, 1, "C4"], [1, 1, "H4"]]}]})",
         "tracks[0].notes[1]: pitch must be"},
        {R"({"tempo": 120, "lengthBeats": 4, "tracks": [{"drums": true, "notes": [[0, "cowbell"]]}]})",
         "tracks[0].notes[0]: drum must be one of"},
    };
    for (const auto& c : cases) {
        Score score;
        const std::string error = ParseScore(c.text, "song.json", score);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\n -> " << error;
        // Holds for errors found late as well: in the case with pitch H4 the first note is valid,
        // yet no half-read track is left in the score.
        EXPECT_TRUE(score.tracks.empty());
    }
}

TEST(Synth, NoteNames) {
    // The minus sign belongs to the octave, so C-1 is note 0 while C- lacks its number. G9 is 127,
    // the top of the MIDI range; A9 would be 129 and gives -1, as names that cannot be read do.
    const struct {
        const char* name;
        int midi;
    } cases[] = {{"C4", 60},  {"A4", 69}, {"C#4", 61}, {"Db4", 61}, {"B3", 59}, {"C-1", 0},
                 {"G9", 127}, {"H4", -1}, {"C", -1},   {"C#", -1},  {"A9", -1}, {"C-", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParseNoteName(c.name), c.midi) << c.name;
    }
}

TEST(Synth, EveryEffectPresetSoundsWithoutClipping) {
    // The count is fixed on purpose of the check: adding or removing a preset means changing it
    // here too.
    ASSERT_EQ(Synth::EffectNames().size(), 16u);
    for (std::string_view name : Synth::EffectNames()) {
        const auto pcm = Synth::RenderEffect(name);
        ASSERT_TRUE(pcm) << name;
        const double seconds = double(pcm->Frames()) / AudioSampleRate;
        EXPECT_GE(seconds, 0.05) << name;
        EXPECT_LE(seconds, 2.0) << name;
        const Level level = Measure(*pcm);
        EXPECT_GT(level.rms, 0.05) << name;
        EXPECT_LT(level.peak, 0.99f) << name;
        // The last sample must be close to zero, because a jump from a loud sample to silence is
        // heard as a click.
        EXPECT_LT(std::abs(pcm->samples.back()), 0.05f) << name << " ends without a click";
        // The preset is rendered a second time and must match bit for bit, so a noise source has
        // to start from the same state on each call.
        EXPECT_EQ(Hash(*pcm), Hash(*Synth::RenderEffect(name))) << name;
    }
    EXPECT_FALSE(Synth::RenderEffect("kazoo"));
}

TEST(Synth, SongClipLoadsFromItsScoreFile) {
    auto clip = Synth::SongClip("sample", std::string(LANEFIRE_SOURCE_DIR) +
                                              "/engine/audio/tests/data/sample_song.json");
    clip->LoadAudioData();
    clip->WaitForLoad();
    ASSERT_TRUE(clip->IsLoaded());
    // Two minutes at 48 kHz are 5760000 frames.
    EXPECT_EQ(clip->LengthSamples(), 120 * AudioSampleRate);

    // Making a clip for a file that does not exist succeeds; the failure shows up only when it is
    // loaded, as the Failed state with the path in LoadError.
    auto missing = Synth::SongClip("missing", "/nonexistent/song.json");
    missing->LoadAudioData();
    missing->WaitForLoad();
    EXPECT_EQ(missing->LoadState(), AudioDataLoadState::Failed);
    EXPECT_NE(missing->LoadError().find("/nonexistent/song.json"), std::string::npos);
}

// A song started early is handed, already loading, to the first call for the same name and file,
// and only to it: another name or file, or a second call, makes a clip of its own.
TEST(Synth, ASongStartedEarlyGoesToTheFirstCallForItsNameAndFile) {
    const std::string path = std::string(LANEFIRE_SOURCE_DIR) + "/engine/audio/tests/data/sample_song.json";
    Synth::StartSongEarly("menu", path);
    // The two calls that must not match come first, so they would be caught taking the early clip
    // while it is still there to be taken.
    EXPECT_EQ(Synth::SongClip("other", path)->LoadState(), AudioDataLoadState::Unloaded);
    EXPECT_EQ(Synth::SongClip("menu", path + ".missing")->LoadState(), AudioDataLoadState::Unloaded);
    auto early = Synth::SongClip("menu", path);
    // Compared with Unloaded and not with Loading, since the worker may have finished by now.
    EXPECT_NE(early->LoadState(), AudioDataLoadState::Unloaded);
    EXPECT_EQ(Synth::SongClip("menu", path)->LoadState(), AudioDataLoadState::Unloaded);
    early->WaitForLoad();
    ASSERT_TRUE(early->IsLoaded());
    EXPECT_EQ(early->LengthSamples(), 120 * AudioSampleRate);
}
