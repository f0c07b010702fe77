#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// False where sound cannot be kept in a mapped scratch file (the browser build); there a
/// ClipSamplesBuilder keeps everything in memory.
bool CanMapPcmFiles();

/// A read-only mapping of a scratch file of 16-bit samples. The file has no name: it goes away
/// with the mapping, and with the process if that ends first.
class PcmMapping {
public:
    PcmMapping(const void* base, std::size_t bytes) : base(base), bytes(bytes) {}
    ~PcmMapping();
    PcmMapping(const PcmMapping&) = delete;
    PcmMapping& operator=(const PcmMapping&) = delete;

    const std::int16_t* Samples() const { return static_cast<const std::int16_t*>(base); }
    std::size_t Size() const { return bytes; }
    /// Hands the whole pages within [from, to) bytes back to the system; a later read brings them
    /// back from the file.
    void Release(std::size_t from, std::size_t to) const;

private:
    const void* base;
    std::size_t bytes;
};

/// Builds a clip's samples block by block: in memory, or, given a folder, in an unnamed scratch
/// file there that is mapped once complete, so a long song never sits in memory whole (a 20 minute
/// stereo song is 230 MB of samples; mapped, only the part near the playback position is).
class ClipSamplesBuilder {
public:
    ClipSamplesBuilder() = default;
    ~ClipSamplesBuilder();
    ClipSamplesBuilder(const ClipSamplesBuilder&) = delete;
    ClipSamplesBuilder& operator=(const ClipSamplesBuilder&) = delete;

    /// Starts `channels` (1 or 2) channels, in a scratch file in `folder` when it is not empty and
    /// the build can map files, else in memory. Returns an error text, or empty.
    std::string Begin(int channels, const std::filesystem::path& folder);
    /// Adds `frames` interleaved frames. Returns false when the scratch file cannot take them.
    bool Append(const std::int16_t* samples, std::size_t frames);
    /// Adds float frames, each sample quantized (Pcm16::Quantize).
    bool AppendFloat(const float* samples, std::size_t frames);
    std::int64_t Frames() const { return frames; }
    int Channels() const { return channels; }
    /// The samples, or null with `error` set.
    std::shared_ptr<const ClipSamples> Finish(std::string& error);

private:
    bool Flush();

    int channels = 0;
    std::int64_t frames = 0;
    int fd = -1;
    bool failed = false;
    std::string fileError;
    Pcm16 memory;
    std::vector<std::int16_t> pending; // file mode: written out when full
};

} // namespace engine
