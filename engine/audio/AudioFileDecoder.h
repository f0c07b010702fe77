#pragma once

#include "engine/audio/AudioClip.h"

#include "engine/base/Task.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// What an audio file holds, read from its header without decoding it.
struct AudioFileInfo {
    /// Frames per second as stored.
    int sampleRate = 0;
    int channels = 0;
    /// Frames as stored (MP3: the decoder's estimate).
    std::int64_t frames = 0;
    /// Length, seconds.
    double Seconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0; }
};

/// False when this build was made without the audio file decoder (every call below then fails
/// with a message saying so).
bool CanDecodeAudioFiles();

/// Reads the header of an OGG Vorbis, MP3, FLAC or WAV file. Returns an error text naming the
/// file ("x.ogg: not an audio file this game can read (...)"), or empty on success.
std::string ProbeAudioFile(const std::string& path, AudioFileInfo& info);

/// Reads an audio file a block at a time, resampled to AudioSampleRate as float (mono stays mono,
/// more than two channels keep the first two), so a caller can decode a long file in slices and
/// keep only what it needs of it.
class AudioFileReader {
public:
    AudioFileReader();
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    /// Opens `path`; returns an error text naming the file, or empty.
    std::string Open(const std::string& path);
    /// Channels of what Read gives (1 or 2).
    int Channels() const;
    /// Frames of the file as stored, and how many of them have been read (for progress).
    std::int64_t StoredFrames() const;
    std::int64_t StoredFramesRead() const;
    /// The next block: up to some thousands of frames at AudioSampleRate, interleaved, in
    /// `out` (replaced). Returns false at the end or on an error (Error() then says which).
    bool Read(std::vector<float>& out);
    /// Why reading stopped, empty at a clean end.
    const std::string& Error() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

/// Decodes the whole file and resamples it to AudioSampleRate (16-bit, mono stays mono, more
/// than two channels keep the first two). Stops early, with an error, when `stop` is requested.
std::string DecodeAudioFile(const std::string& path, Pcm16& out, StopToken stop = {});

/// A clip that decodes `path` on a worker thread when its data is asked for. Given a
/// `scratchFolder`, the samples are kept in an unnamed file there and mapped (PcmFile.h) instead
/// of in memory: a long song then costs little memory while it plays.
std::shared_ptr<AudioClip> DecodedFileClip(const std::string& path,
                                           const std::filesystem::path& scratchFolder = {});

} // namespace engine
