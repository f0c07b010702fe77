/*
 * Writes a WAVE recording and rewrites its header in place after each block. Open creates the file
 * with a header for zero frames, Append adds samples at the end and has WriteHeader refresh the
 * sizes from the frame count, and Close does that a last time. Between calls the file position
 * rests at the end, so Append can write without seeking.
 */
#include "engine/audio/AudioRecorder.h"

#include "engine/audio/AudioFormat.h"

#include <cstring>
#include <filesystem>

namespace engine {
namespace {

void PutU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

void PutU16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

constexpr int HeaderBytes = 44;
constexpr int Channels = 2;
constexpr int BytesPerFrame = Channels * 4;

} // namespace

std::string AudioRecorder::Open(const std::string& target) {
    Close();
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(target).parent_path();
    if (!parent.empty()) {
        // An error here is not reported by itself; the fopen below then fails and supplies the
        // text.
        std::filesystem::create_directories(parent, ec);
    }
    file = std::fopen(target.c_str(), "wb");
    if (!file) {
        return target + ": cannot be written (" + std::strerror(errno) + ")";
    }
    path = target;
    frames = 0;
    WriteHeader();
    return {};
}

void AudioRecorder::WriteHeader() {
    unsigned char h[HeaderBytes];
    const auto dataBytes = static_cast<std::uint32_t>(frames * BytesPerFrame);
    std::memcpy(h, "RIFF", 4);
    // This size leaves out the first 8 bytes of the file, so it is 44 - 8 = 36 plus the data: 800
    // frames make 6400 data bytes and 6436 here.
    PutU32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 3); // IEEE float
    PutU16(h + 22, Channels);
    PutU32(h + 24, AudioSampleRate);
    PutU32(h + 28, AudioSampleRate * BytesPerFrame);
    PutU16(h + 32, BytesPerFrame);
    PutU16(h + 34, 32);
    std::memcpy(h + 36, "data", 4);
    PutU32(h + 40, dataBytes);
    std::fseek(file, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, file);
    // Back to the end, or the next Append would overwrite samples from byte 44 on.
    std::fseek(file, 0, SEEK_END);
}

void AudioRecorder::Append(const float* interleaved, int count) {
    // A WAVE file holds at most 4 GB of data; a recording stops growing there.
    constexpr std::int64_t MaxFrames = (0xFFFFFFFFll - HeaderBytes) / BytesPerFrame;
    // A block that would pass the limit is dropped whole and frames stays as it was, so the header
    // still matches the data.
    if (!file || count <= 0 || frames + count > MaxFrames) {
        return;
    }
    // The file is little-endian float, as the samples are in memory on every target we build.
    std::fwrite(interleaved, BytesPerFrame, static_cast<std::size_t>(count), file);
    frames += count;
    WriteHeader();
    std::fflush(file);
}

void AudioRecorder::Close() {
    if (file) {
        WriteHeader();
        std::fclose(file);
        file = nullptr;
    }
}

} // namespace engine
