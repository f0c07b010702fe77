#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include "engine/base/Task.h"
#include <string>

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

/// Decodes the whole file and resamples it to AudioSampleRate (16-bit, mono stays mono, more
/// than two channels keep the first two). Stops early, with an error, when `stop` is requested.
std::string DecodeAudioFile(const std::string& path, Pcm16& out, StopToken stop = {});

/// A clip that decodes `path` on a worker thread when its data is asked for.
std::shared_ptr<AudioClip> DecodedFileClip(const std::string& path);

} // namespace engine
