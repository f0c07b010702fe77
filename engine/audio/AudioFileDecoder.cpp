#include "engine/audio/AudioFileDecoder.h"

#include "engine/audio/AudioFormat.h"
#include "engine/audio/PcmFile.h"

#include <algorithm>
#include <cmath>
#include <vector>

#ifdef LANEFIRE_HAVE_SNDFILE
#include <sndfile.h>
#include <soxr.h>
#endif

namespace engine {

#ifdef LANEFIRE_HAVE_SNDFILE

namespace {

struct SndFile {
    SNDFILE* file = nullptr;
    SF_INFO info{};
    explicit SndFile(const std::string& path) { file = sf_open(path.c_str(), SFM_READ, &info); }
    ~SndFile() {
        if (file) {
            sf_close(file);
        }
    }
    SndFile(const SndFile&) = delete;
    SndFile& operator=(const SndFile&) = delete;
};

std::string OpenError(const std::string& path) {
    return path +
           ": not an audio file this game can read (OGG Vorbis, MP3, FLAC or WAV): " + sf_strerror(nullptr);
}

constexpr sf_count_t Block = 8192;

} // namespace

struct AudioFileReader::State {
    std::string path;
    std::unique_ptr<SndFile> file;
    soxr_t resampler = nullptr;
    int inChannels = 0;
    int channels = 0;
    std::int64_t framesRead = 0;
    bool ended = false;
    bool flushed = false;
    std::string error;
    std::vector<float> in;
    std::vector<float> picked;

    ~State() {
        if (resampler) {
            soxr_delete(resampler);
        }
    }
};

AudioFileReader::AudioFileReader() : state(std::make_unique<State>()) {}
AudioFileReader::~AudioFileReader() = default;

std::string AudioFileReader::Open(const std::string& path) {
    state = std::make_unique<State>();
    State& s = *state;
    s.path = path;
    s.file = std::make_unique<SndFile>(path);
    if (!s.file->file) {
        s.ended = true;
        return s.error = OpenError(path);
    }
    const SF_INFO& info = s.file->info;
    if (info.samplerate <= 0 || info.channels <= 0) {
        s.ended = true;
        return s.error = path + ": the file names no sample rate or channels";
    }
    s.inChannels = info.channels;
    s.channels = std::min(info.channels, 2);
    if (info.samplerate != AudioSampleRate) {
        soxr_error_t error = nullptr;
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        s.resampler = soxr_create(info.samplerate, AudioSampleRate, static_cast<unsigned>(s.channels), &error,
                                  &io, &quality, nullptr);
        if (!s.resampler) {
            s.ended = true;
            return s.error =
                       path + ": cannot resample from " + std::to_string(info.samplerate) + " Hz: " + error;
        }
    }
    s.in.resize(static_cast<std::size_t>(Block * s.inChannels));
    s.picked.resize(static_cast<std::size_t>(Block * s.channels));
    return {};
}

int AudioFileReader::Channels() const {
    return state->channels;
}

std::int64_t AudioFileReader::StoredFrames() const {
    return state->file && state->file->file ? state->file->info.frames : 0;
}

std::int64_t AudioFileReader::StoredFramesRead() const {
    return state->framesRead;
}

const std::string& AudioFileReader::Error() const {
    return state->error;
}

bool AudioFileReader::Read(std::vector<float>& out) {
    State& s = *state;
    out.clear();
    if (s.ended) {
        return false;
    }
    const auto channels = static_cast<std::size_t>(s.channels);
    const sf_count_t got = sf_readf_float(s.file->file, s.in.data(), Block);
    for (sf_count_t i = 0; i < got; ++i) {
        for (std::size_t c = 0; c < channels; ++c) {
            s.picked[static_cast<std::size_t>(i) * channels + c] =
                s.in[static_cast<std::size_t>(i * s.inChannels) + c];
        }
    }
    s.framesRead += got > 0 ? got : 0;
    if (got <= 0 && sf_error(s.file->file) != SF_ERR_NO_ERROR) {
        s.ended = true;
        s.error = s.path + ": the audio data is damaged: " + sf_strerror(s.file->file);
        return false;
    }
    if (!s.resampler) {
        if (got <= 0) {
            s.ended = true;
            return false;
        }
        out.assign(s.picked.begin(), s.picked.begin() + static_cast<std::ptrdiff_t>(got) * s.channels);
        return true;
    }
    const double ratio = double(AudioSampleRate) / s.file->info.samplerate;
    const std::size_t room = static_cast<std::size_t>(double(Block) * ratio + 256);
    out.resize(room * channels);
    std::size_t made = 0;
    soxr_error_t error = nullptr;
    if (got > 0) {
        std::size_t used = 0;
        error = soxr_process(s.resampler, s.picked.data(), static_cast<std::size_t>(got), &used, out.data(),
                             room, &made);
    } else {
        // A null input flushes what the resampler still holds, one block at a time.
        error = soxr_process(s.resampler, nullptr, 0, nullptr, out.data(), room, &made);
        if (made == 0) {
            s.ended = true;
        }
    }
    if (error) {
        s.ended = true;
        s.error = s.path + ": resampling failed: " + error;
        out.clear();
        return false;
    }
    out.resize(made * channels);
    return !s.ended || made > 0;
}

bool CanDecodeAudioFiles() {
    return true;
}

std::string ProbeAudioFile(const std::string& path, AudioFileInfo& info) {
    SndFile f(path);
    if (!f.file) {
        return OpenError(path);
    }
    if (f.info.samplerate <= 0 || f.info.channels <= 0) {
        return path + ": the file names no sample rate or channels";
    }
    info.sampleRate = f.info.samplerate;
    info.channels = f.info.channels;
    info.frames = f.info.frames;
    return {};
}

#else

struct AudioFileReader::State {
    std::string error;
};

AudioFileReader::AudioFileReader() : state(std::make_unique<State>()) {}
AudioFileReader::~AudioFileReader() = default;

std::string AudioFileReader::Open(const std::string& path) {
    return state->error = path + ": this build cannot read audio files (built without libsndfile)";
}
int AudioFileReader::Channels() const {
    return 0;
}
std::int64_t AudioFileReader::StoredFrames() const {
    return 0;
}
std::int64_t AudioFileReader::StoredFramesRead() const {
    return 0;
}
bool AudioFileReader::Read(std::vector<float>& out) {
    out.clear();
    return false;
}
const std::string& AudioFileReader::Error() const {
    return state->error;
}

bool CanDecodeAudioFiles() {
    return false;
}

std::string ProbeAudioFile(const std::string& path, AudioFileInfo&) {
    return path + ": this build cannot read audio files (built without libsndfile)";
}

#endif

namespace {

// Decodes `path` into `builder`, block by block.
std::string DecodeInto(const std::string& path, ClipSamplesBuilder& builder,
                       const std::filesystem::path& folder, StopToken stop) {
    AudioFileReader reader;
    if (std::string problem = reader.Open(path); !problem.empty()) {
        return problem;
    }
    if (std::string problem = builder.Begin(reader.Channels(), folder); !problem.empty()) {
        return path + ": " + problem;
    }
    std::vector<float> block;
    while (reader.Read(block)) {
        if (stop.stop_requested()) {
            return path + ": decoding stopped";
        }
        if (!builder.AppendFloat(block.data(), block.size() / static_cast<std::size_t>(reader.Channels()))) {
            std::string error;
            builder.Finish(error);
            return path + ": " + error;
        }
    }
    if (!reader.Error().empty()) {
        return reader.Error();
    }
    if (builder.Frames() == 0) {
        return path + ": the file holds no sound";
    }
    return {};
}

} // namespace

std::string DecodeAudioFile(const std::string& path, Pcm16& out, StopToken stop) {
    out = {};
    AudioFileReader reader;
    if (std::string problem = reader.Open(path); !problem.empty()) {
        return problem;
    }
    out.channels = reader.Channels();
    if (reader.StoredFrames() > 0) {
        out.samples.reserve(static_cast<std::size_t>(reader.StoredFrames() + 64) *
                            static_cast<std::size_t>(out.channels));
    }
    std::vector<float> block;
    while (reader.Read(block)) {
        if (stop.stop_requested()) {
            out = {};
            return path + ": decoding stopped";
        }
        for (float v : block) {
            out.samples.push_back(Pcm16::Quantize(v));
        }
    }
    std::string problem = reader.Error();
    if (problem.empty() && out.samples.empty()) {
        problem = path + ": the file holds no sound";
    }
    if (!problem.empty()) {
        out = {};
    }
    return problem;
}

std::shared_ptr<AudioClip> DecodedFileClip(const std::string& path,
                                           const std::filesystem::path& scratchFolder) {
    return AudioClip::DeferredSamples(
        path, [path, scratchFolder](std::shared_ptr<const ClipSamples>& out, StopToken stop) -> std::string {
            ClipSamplesBuilder builder;
            if (std::string problem = DecodeInto(path, builder, scratchFolder, stop); !problem.empty()) {
                return problem;
            }
            std::string error;
            out = builder.Finish(error);
            return out ? std::string() : path + ": " + error;
        });
}

} // namespace engine
