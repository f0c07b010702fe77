#pragma once

#include "game/songs/ImportTypes.h"

#include <memory>
#include <string>

namespace game::songs {

/// False when this build was made without the beat and onset tracker (aubio).
bool CanChartAudio();

/// Charts a plain audio file: the tempo and beats tracked and the onsets found by aubio, then
/// EASY on the beats (each moved onto an onset within 40 ms) at least 1 s apart, NORMAL adding
/// the onsets between them at least 0.75 s apart, HARD every onset at least 0.38 s apart (about
/// the shipped charts' densities); a note whose sound is held (its loudness stays above half its peak for
/// 0.45 s or more before the next note) becomes a hold. Lanes walk by one, left and right, so every chart is
/// comfortable for one target. Throws ImportError naming the file when it cannot.
ReadSong ChartAudio(const std::string& path);

/// ChartAudio in slices: the file is decoded and fed to the trackers a block at a time, so a
/// long song is analysed without holding it and without holding up a frame.
class AudioCharter {
public:
    /// Opens `path`; throws ImportError naming it when it cannot be read.
    explicit AudioCharter(const std::string& path);
    ~AudioCharter();
    AudioCharter(const AudioCharter&) = delete;
    AudioCharter& operator=(const AudioCharter&) = delete;

    /// Decodes and analyses up to `blocks` blocks (some thousands of frames each); true once the
    /// whole file is in. Throws ImportError when the audio data is damaged.
    bool Step(int blocks);
    /// How much of the file is analysed, 0..1.
    double Fraction() const;
    /// The charts (the rest of the file analysed first). Throws ImportError when nothing in
    /// it can be charted.
    ReadSong Finish();

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace game::songs
