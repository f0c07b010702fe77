/*
 * Converts between WAVE files and PcmData by way of a byte buffer holding the whole file. The
 * reader walks the chunks first, noting the format fields and where the sound data lies, and
 * checks and decodes them only after the walk, so the order of the two chunks does not matter. The
 * writer lays out a fixed 44-byte header followed by the samples. The clip factory puts the reader
 * behind a deferred loader, so the file is opened only when that loader runs.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {
namespace {

// Built from single bytes by shifting, so the result is little-endian on any host and `p` needs no
// alignment.
std::uint32_t ReadU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
std::uint16_t ReadU16(const unsigned char* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}

// Low byte first, the mirror of ReadU32: 0x1234 goes out as 34 12 00 00.
void PutU32(std::vector<unsigned char>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back((v >> (8 * i)) & 0xff);
    }
}
void PutU16(std::vector<unsigned char>& b, std::uint16_t v) {
    b.push_back(v & 0xff);
    b.push_back(v >> 8);
}

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xfffe;

} // namespace

std::string ReadWav(const std::string& path, PcmData& out) {
    out = {};
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return path + ": cannot open file";
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    // The size test comes first, as it keeps both comparisons inside the buffer. The RIFF size
    // field at offset 4 is not consulted; the walk is bounded by the bytes really read.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return path + ": not a RIFF WAVE file";
    }
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = ReadU32(chunk + 4);
        const std::size_t body = std::min(size, bytes.size() - at - 8); // a truncated last chunk still reads
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (body < 16) {
                return path + ": 'fmt ' chunk is too short";
            }
            format = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            rate = ReadU32(chunk + 12);
            bits = ReadU16(chunk + 22);
            // The sub-format starts 24 bytes into the body, so two bytes of it need a body of 26.
            // With a shorter one the extensible code stays and is refused below as unsupported.
            if (format == FormatExtensible && body >= 26) {
                format = ReadU16(chunk + 8 + 24); // the sub-format's first two bytes are the plain code
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = body;
        }
        // Chunks are padded to an even length that their size leaves out: a size of 5 moves on by
        // 8 + 5 + 1 = 14. The stated size is used, not `body`, so a truncated chunk ends the loop.
        at += 8 + size + (size & 1);
    }
    // Also catches a 'fmt ' chunk that states zero channels, which keeps the division by
    // `channels` below valid.
    if (channels == 0) {
        return path + ": no 'fmt ' chunk";
    }
    if (!data) {
        return path + ": no 'data' chunk";
    }
    if (channels > 2) {
        return path + ": 'fmt ' channels is " + std::to_string(channels) + " (mono or stereo expected)";
    }
    if (rate != AudioSampleRate) {
        return path + ": 'fmt ' sample rate is " + std::to_string(rate) + " Hz (" +
               std::to_string(AudioSampleRate) + " Hz expected)";
    }
    const bool int16 = format == FormatPcm && bits == 16;
    const bool float32 = format == FormatFloat && bits == 32;
    if (!int16 && !float32) {
        return path + ": 'fmt ' format " + std::to_string(format) + " with " + std::to_string(bits) +
               " bits is not supported (16-bit PCM or 32-bit float)";
    }
    // Rounds down to whole frames: 10 bytes of 16-bit stereo are 5 samples, of which 4 (2 frames)
    // are kept.
    const std::size_t count = dataSize / (bits / 8) / channels * channels;
    out.channels = channels;
    out.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (int16) {
            // The cast to a signed type restores negative values: 0x8000 becomes -32768, then
            // -1.0.
            out.samples[i] = float(std::int16_t(ReadU16(data + 2 * i))) / 32768.0f;
        } else {
            // The bits are copied unchanged, so float samples beyond -1..1 are not clamped.
            const std::uint32_t raw = ReadU32(data + 4 * i);
            std::memcpy(&out.samples[i], &raw, 4);
        }
    }
    return {};
}

std::string WriteWav(const std::string& path, const PcmData& pcm, bool asFloat) {
    const std::uint16_t bits = asFloat ? 32 : 16;
    const std::uint32_t dataSize = std::uint32_t(pcm.samples.size() * (bits / 8));
    std::vector<unsigned char> b;
    b.reserve(44 + dataSize);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The size of all that follows this field: 4 for "WAVE", 24 for the 'fmt ' chunk and 8 for the
    // 'data' header make 36, plus the samples.
    PutU32(b, 36 + dataSize);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(b, 16);
    PutU16(b, asFloat ? FormatFloat : FormatPcm);
    PutU16(b, std::uint16_t(pcm.channels));
    PutU32(b, AudioSampleRate);
    // Bytes per second, then bytes per frame: 16-bit stereo has 4 bytes a frame, so four times the
    // sample rate.
    PutU32(b, AudioSampleRate * pcm.channels * (bits / 8));
    PutU16(b, std::uint16_t(pcm.channels * (bits / 8)));
    PutU16(b, bits);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    PutU32(b, dataSize);
    for (float s : pcm.samples) {
        if (asFloat) {
            std::uint32_t raw;
            std::memcpy(&raw, &s, 4);
            PutU32(b, raw);
        } else {
            // The same scale as the reader, so a round trip is off by at most half a step.
            PutU16(b, std::uint16_t(Pcm16::Quantize(s)));
        }
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // The flush forces buffered bytes out here, so that a failure then is reported too.
    if (!file.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size())) || !file.flush()) {
        return path + ": cannot write file";
    }
    return {};
}

std::shared_ptr<AudioClip> WavClip(const std::string& path) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    // `path` is captured by value because the loader may run after the caller's string is gone. On
    // a failed read `read` is empty, and the error text is what tells the failure.
    return AudioClip::Deferred(std::move(name), [path](Pcm16& out, StopToken) {
        PcmData read;
        std::string error = ReadWav(path, read);
        out = Pcm16::From(read);
        return error;
    });
}

} // namespace engine
