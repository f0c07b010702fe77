#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

/// Writes what a mixer plays into a WAVE file: 32-bit float, stereo, AudioSampleRate. Each block
/// is appended as it is mixed and the header is brought up to date after it, so the file is a
/// whole, readable recording at any moment (a run that stops early leaves what it played).
/// Used on the thread that renders the mix; headless that is the main thread.
class AudioRecorder {
public:
    AudioRecorder() = default;
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;
    ~AudioRecorder() { Close(); }

    /// Starts a new recording at `path` (missing folders are created; an open one is closed
    /// first). Returns an error text naming the file, or empty on success.
    std::string Open(const std::string& path);
    /// Appends `frames` interleaved stereo frames.
    void Append(const float* interleaved, int frames);
    /// Finishes the file; nothing happens when none is open.
    void Close();
    bool IsOpen() const { return file != nullptr; }
    /// Frames written to the open (or last) recording.
    std::int64_t Frames() const { return frames; }

private:
    void WriteHeader();

    std::FILE* file = nullptr;
    std::int64_t frames = 0;
    std::string path;
};

} // namespace engine
