#include "engine/audio/AudioFileDecoder.h"

#include "engine/audio/AudioFormat.h"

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

} // namespace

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

std::string DecodeAudioFile(const std::string& path, Pcm16& out, StopToken stop) {
    out = {};
    SndFile f(path);
    if (!f.file) {
        return OpenError(path);
    }
    const int inChannels = f.info.channels;
    const int channels = std::min(inChannels, 2);
    if (f.info.samplerate <= 0 || inChannels <= 0) {
        return path + ": the file names no sample rate or channels";
    }
    const double ratio = double(AudioSampleRate) / f.info.samplerate;
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_t resampler = nullptr;
    if (f.info.samplerate != AudioSampleRate) {
        resampler = soxr_create(f.info.samplerate, AudioSampleRate, static_cast<unsigned>(channels), &error,
                                &io, &quality, nullptr);
        if (!resampler) {
            return path + ": cannot resample from " + std::to_string(f.info.samplerate) + " Hz: " + error;
        }
    }
    out.channels = channels;
    if (f.info.frames > 0) {
        out.samples.reserve(static_cast<std::size_t>(double(f.info.frames) * ratio + 64) *
                            static_cast<std::size_t>(channels));
    }
    constexpr sf_count_t Block = 8192;
    std::vector<float> in(static_cast<std::size_t>(Block * inChannels));
    std::vector<float> picked(static_cast<std::size_t>(Block * channels));
    std::vector<float> resampled(static_cast<std::size_t>((Block * ratio + 256)) *
                                 static_cast<std::size_t>(channels));
    const auto append = [&](const float* data, std::size_t frames) {
        for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i) {
            out.samples.push_back(Pcm16::Quantize(data[i]));
        }
    };
    std::string problem;
    for (;;) {
        if (stop.stop_requested()) {
            problem = path + ": decoding stopped";
            break;
        }
        const sf_count_t got = sf_readf_float(f.file, in.data(), Block);
        for (sf_count_t i = 0; i < got; ++i) {
            for (int c = 0; c < channels; ++c) {
                picked[static_cast<std::size_t>(i * channels + c)] =
                    in[static_cast<std::size_t>(i * inChannels + c)];
            }
        }
        if (!resampler) {
            append(picked.data(), static_cast<std::size_t>(got));
        } else {
            // A null input flushes the resampler at the end.
            std::size_t used = 0, made = 0;
            const std::size_t room = resampled.size() / static_cast<std::size_t>(channels);
            if (got > 0) {
                error = soxr_process(resampler, picked.data(), static_cast<std::size_t>(got), &used,
                                     resampled.data(), room, &made);
                append(resampled.data(), made);
            }
            if (got <= 0) {
                do {
                    error = soxr_process(resampler, nullptr, 0, nullptr, resampled.data(), room, &made);
                    append(resampled.data(), made);
                } while (!error && made > 0);
            }
            if (error) {
                problem = path + ": resampling failed: " + error;
                break;
            }
        }
        if (got <= 0) {
            break;
        }
    }
    if (resampler) {
        soxr_delete(resampler);
    }
    if (problem.empty() && sf_error(f.file) != SF_ERR_NO_ERROR) {
        problem = path + ": the audio data is damaged: " + sf_strerror(f.file);
    }
    if (problem.empty() && out.samples.empty()) {
        problem = path + ": the file holds no sound";
    }
    if (!problem.empty()) {
        out = {};
    }
    return problem;
}

#else

bool CanDecodeAudioFiles() {
    return false;
}

std::string ProbeAudioFile(const std::string& path, AudioFileInfo&) {
    return path + ": this build cannot read audio files (built without libsndfile)";
}

std::string DecodeAudioFile(const std::string& path, Pcm16& out, StopToken) {
    out = {};
    return path + ": this build cannot read audio files (built without libsndfile)";
}

#endif

std::shared_ptr<AudioClip> DecodedFileClip(const std::string& path) {
    return AudioClip::Deferred(
        path, [path](Pcm16& out, StopToken stop) { return DecodeAudioFile(path, out, stop); });
}

} // namespace engine
