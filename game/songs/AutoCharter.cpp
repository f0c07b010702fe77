/*
 * Turns a plain audio file into three charts by tracking its beats and onsets. Step decodes
 * blocks, mixes them to mono and pushes the samples into Trackers, which adds beats, onsets and a
 * loudness per hop to Analysis. Finish runs Step to the end of the file, picks the times for EASY,
 * NORMAL and HARD, each list starting from the one before, and has Chart give them lanes and
 * holds. Built without aubio, CanChartAudio is false and the constructor and ChartAudio throw.
 */
#include "game/songs/AutoCharter.h"

#include "engine/audio/AudioFileDecoder.h"
#include "engine/audio/AudioFormat.h"
#include "game/content/NoteGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#ifdef LANEFIRE_HAVE_AUBIO
#include <aubio/aubio.h>
#endif

namespace game::songs {

#ifdef LANEFIRE_HAVE_AUBIO

namespace {

constexpr unsigned Window = 1024;
constexpr unsigned Hop = 256;

// Grows as the file is read. loudness[h] covers the hop starting at h * Hop / AudioSampleRate
// seconds, which is how Chart finds the sound under a note.
struct Analysis {
    std::vector<double> beats;   // seconds
    std::vector<double> onsets;  // seconds
    std::vector<float> loudness; // RMS per hop
    double bpm = 120;
};

// Aubio's trackers, fed one hop of the mono mix at a time as the file is decoded, so the whole
// song is never held: only the beats, the onsets and a loudness value a hop.
struct Trackers {
    aubio_tempo_t* tempo = nullptr;
    aubio_onset_t* onset = nullptr;
    fvec_t* in = nullptr;
    fvec_t* beat = nullptr;
    fvec_t* hit = nullptr;
    uint_t filled = 0;
    double energy = 0;

    Trackers() {
        const auto rate = static_cast<uint_t>(engine::AudioSampleRate);
        tempo = new_aubio_tempo("default", Window, Hop, rate);
        onset = new_aubio_onset("default", Window, Hop, rate);
        in = new_fvec(Hop);
        beat = new_fvec(1);
        hit = new_fvec(1);
        aubio_onset_set_minioi_ms(onset, 60);
    }
    ~Trackers() {
        del_fvec(hit);
        del_fvec(beat);
        del_fvec(in);
        del_aubio_onset(onset);
        del_aubio_tempo(tempo);
    }
    Trackers(const Trackers&) = delete;
    Trackers& operator=(const Trackers&) = delete;

    // One mono sample; a full hop runs the trackers.
    void Push(float v, Analysis& a) {
        in->data[filled++] = v;
        energy += double(v) * v;
        // A hop left unfilled at the end of the file is not analysed, so a file of fewer than 256
        // mono samples gives no loudness and Finish throws.
        if (filled < Hop) {
            return;
        }
        a.loudness.push_back(static_cast<float>(std::sqrt(energy / Hop)));
        aubio_tempo_do(tempo, in, beat);
        if (beat->data[0] != 0) {
            a.beats.push_back(aubio_tempo_get_last_s(tempo));
        }
        aubio_onset_do(onset, in, hit);
        if (hit->data[0] != 0) {
            a.onsets.push_back(aubio_onset_get_last_s(onset));
        }
        filled = 0;
        energy = 0;
    }

    // Keeps a tempo of zero or a wild one out of the chart, since BuildChart divides by bpm.
    double Bpm() const {
        const double bpm = aubio_tempo_get_bpm(tempo);
        return bpm > 30 && bpm < 400 ? bpm : 120;
    }
};

// The onset nearest `t` within `window` seconds, else `t`.
double Snap(const std::vector<double>& onsets, double t, double window) {
    // Needs sorted onsets. The nearest is either the first at or after t or the one before it: for
    // onsets 1.00 and 1.10, t = 1.03 and a window of 0.04, 1.10 is too far and 1.00 is taken.
    const auto it = std::lower_bound(onsets.begin(), onsets.end(), t);
    double best = t, distance = window;
    for (auto i : {it, it == onsets.begin() ? it : std::prev(it)}) {
        if (i != onsets.end() && std::fabs(*i - t) <= distance) {
            distance = std::fabs(*i - t);
            best = *i;
        }
    }
    return best;
}

// Times at least `gap` apart, earliest kept.
std::vector<double> Thin(std::vector<double> times, double gap) {
    std::sort(times.begin(), times.end());
    std::vector<double> kept;
    // The gap counts from the last time kept, not the last one seen: with a gap of 1, the times 0,
    // 0.6 and 1.2 leave 0 and 1.2.
    for (double t : times) {
        if (kept.empty() || t - kept.back() >= gap) {
            kept.push_back(t);
        }
    }
    return kept;
}

RawChart Chart(const std::vector<double>& times, const Analysis& a, double speed, const char* label) {
    RawChart chart;
    chart.bpm = a.bpm;
    chart.speed = speed;
    chart.label = label;
    // With four lanes the notes go 1, 2, 3, 2, 1, 0, 1, 0: the edges turn the walk after the third
    // and sixth notes, i % 7 == 6 after the seventh. An edge lane is reached only heading
    // outwards, so the single flip there points back inside.
    int lane = 1;
    int direction = 1;
    const double hopSeconds = double(Hop) / engine::AudioSampleRate;
    for (std::size_t i = 0; i < times.size(); ++i) {
        RawNote note;
        note.timeMs = times[i] * 1000.0;
        note.pos = lane;
        note.where = "the note at " + std::to_string(times[i]) + " s";
        // Held sound: loudness near its peak until shortly before the next note.
        const auto first = static_cast<std::size_t>(times[i] / hopSeconds);
        // The peak is taken over the note's first 8 hops, and the search for the end starts behind
        // them. A peak of 0.02 or less counts as silence and gives no hold.
        float peak = 0;
        for (std::size_t h = first; h < a.loudness.size() && h < first + 8; ++h) {
            peak = std::max(peak, a.loudness[h]);
        }
        std::size_t end = first + 8;
        while (end < a.loudness.size() && a.loudness[end] > 0.5f * peak && peak > 0.02f) {
            ++end;
        }
        const double sustain = double(end) * hopSeconds - times[i];
        const double next = i + 1 < times.size() ? times[i + 1] - times[i] : 1e9;
        // A sustain of 0.5 s needs the next note at least 0.65 s away, so sound that runs on into
        // the next note gives no hold. The last note has only the 0.45 s to pass.
        if (sustain >= 0.45 && sustain + 0.15 <= next) {
            note.holdMs = sustain * 1000.0;
        }
        chart.notes.push_back(std::move(note));
        // Walk one lane at a time, turning at the edges (and now and then in between).
        if (lane + direction < 0 || lane + direction >= static_cast<int>(NoteGeometry::LaneCount) ||
            (i % 7) == 6) {
            direction = -direction;
        }
        lane += direction;
    }
    return chart;
}

} // namespace

// Aubio alone is not enough: the build must also be able to decode audio files.
bool CanChartAudio() {
    return engine::CanDecodeAudioFiles();
}

struct AudioCharter::State {
    std::string path;
    engine::AudioFileReader reader;
    Trackers trackers;
    Analysis analysis;
    std::vector<float> block;
    bool done = false;
};

AudioCharter::AudioCharter(const std::string& path) : state(std::make_unique<State>()) {
    state->path = path;
    if (std::string problem = state->reader.Open(path); !problem.empty()) {
        throw ImportError(problem);
    }
}

AudioCharter::~AudioCharter() = default;

bool AudioCharter::Step(int blocks) {
    State& s = *state;
    const int channels = s.reader.Channels();
    for (int i = 0; i < blocks && !s.done; ++i) {
        // Read returns false at the end and on damage alike; Error tells them apart.
        if (!s.reader.Read(s.block)) {
            if (!s.reader.Error().empty()) {
                throw ImportError(s.reader.Error());
            }
            s.done = true;
            break;
        }
        // The mono mix of the 16-bit samples a clip of the song would hold.
        for (std::size_t f = 0; f + static_cast<std::size_t>(channels) <= s.block.size();
             f += static_cast<std::size_t>(channels)) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) {
                sum += static_cast<float>(engine::Pcm16::Quantize(s.block[f + static_cast<std::size_t>(c)]));
            }
            s.trackers.Push(sum * engine::Pcm16::Step / static_cast<float>(channels), s.analysis);
        }
    }
    return s.done;
}

// When the reader gives no total this stays at 0 until the file is done, then jumps to 1.
double AudioCharter::Fraction() const {
    const std::int64_t total = state->reader.StoredFrames();
    return state->done ? 1.0
           : total > 0 ? std::min(1.0, double(state->reader.StoredFramesRead()) / double(total))
                       : 0.0;
}

ReadSong AudioCharter::Finish() {
    while (!Step(1 << 20)) {
    }
    Analysis& a = state->analysis;
    a.bpm = state->trackers.Bpm();
    const std::string& path = state->path;
    if (a.loudness.empty()) {
        throw ImportError(path + ": the file holds no sound");
    }
    if (a.onsets.empty() && a.beats.empty()) {
        throw ImportError(path + ": no beats or onsets found to chart");
    }
    // The gaps give about the shipped charts' densities (player notes a minute, median over the
    // catalogue: EASY 46, NORMAL 70, HARD 141).
    // EASY follows the beats where they fall on sounds; when the tracker's beats mostly miss
    // the sounds (a half-beat phase, sparse music) it follows the sounds instead.
    std::vector<double> easy;
    std::size_t onSound = 0;
    for (double beat : a.beats) {
        const double snapped = Snap(a.onsets, beat, 0.04);
        onSound += snapped != beat ? 1 : 0;
        easy.push_back(snapped);
    }
    // onSound counts the beats that Snap moved. Of 100 beats, 49 moved make 98 < 100 and EASY
    // takes the onsets; 50 keep it on the beats.
    if (a.onsets.size() >= 2 && onSound * 2 < a.beats.size()) {
        easy = a.onsets;
    }
    // Thin also sorts, which the lower_bound on easy below relies on.
    easy = Thin(easy, 1.0);
    std::vector<double> normal = easy;
    for (double t : a.onsets) {
        // An onset within 0.2 s of an EASY time is left out. With EASY at 10.0 and 11.5, an onset
        // at 10.8 goes in; Thin then keeps 10.8 and drops 11.5, only 0.7 s later, so NORMAL may
        // lack an EASY note.
        const auto near = std::lower_bound(easy.begin(), easy.end(), t - 0.2);
        if (near == easy.end() || *near > t + 0.2) {
            normal.push_back(t);
        }
    }
    normal = Thin(normal, 0.75);
    std::vector<double> hard = normal;
    // Onsets already in normal come in twice here; the copies are 0 s apart, so Thin drops them.
    hard.insert(hard.end(), a.onsets.begin(), a.onsets.end());
    hard = Thin(hard, 0.38);

    ReadSong song;
    song.format = "audio";
    song.title = std::filesystem::path(path).stem().string();
    song.audioPath = path;
    song.charts[0] = Chart(easy, a, 1.8, "auto EASY");
    song.charts[1] = Chart(normal, a, 2.0, "auto NORMAL");
    song.charts[2] = Chart(hard, a, 2.4, "auto HARD");
    return song;
}

ReadSong ChartAudio(const std::string& path) {
    AudioCharter charter(path);
    return charter.Finish();
}

#else

bool CanChartAudio() {
    return false;
}

// Empty but complete, as unique_ptr needs for the destructor below.
struct AudioCharter::State {};

// Always throws, so no AudioCharter exists in this build and the members below are there only to
// link.
AudioCharter::AudioCharter(const std::string& path) {
    throw ImportError(path +
                      ": this build cannot chart plain audio (built without aubio); import a chart with it");
}
AudioCharter::~AudioCharter() = default;
bool AudioCharter::Step(int) {
    return true;
}
double AudioCharter::Fraction() const {
    return 1;
}
ReadSong AudioCharter::Finish() {
    return {};
}

ReadSong ChartAudio(const std::string& path) {
    throw ImportError(path +
                      ": this build cannot chart plain audio (built without aubio); import a chart with it");
}

#endif

} // namespace game::songs
