#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>

namespace engine {

/// Reads a RIFF WAVE file: 16-bit integer or 32-bit float PCM, mono or stereo, at AudioSampleRate.
/// On failure `out` is left empty and the returned text names the file and what is wrong.
std::string ReadWav(const std::string& path, PcmData& out);

/// Writes `pcm` as a 16-bit (default) or 32-bit float WAVE file at AudioSampleRate. Returns an
/// error text naming the file, or empty on success.
std::string WriteWav(const std::string& path, const PcmData& pcm, bool asFloat = false);

/// A clip that reads `path` on a worker thread when its data is asked for; named after the file.
std::shared_ptr<AudioClip> WavClip(const std::string& path);

} // namespace engine
