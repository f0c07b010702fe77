/*
 * Turns an audio file into float samples at the mixer's rate, block by block, through one of three
 * readers picked at build time: libsndfile with soxr, the browser's own decoder, or a stub that
 * fails with a message. Open makes a fresh State and has to succeed before Read gives anything;
 * Read then hands out interleaved blocks until it returns false, and Error tells a failure from a
 * clean end. DecodeAudioFile runs that loop into a vector of 16-bit samples, the loader behind
 * DecodedFileClip into a ClipSamplesBuilder. In the browser, AudioNotReady passes through these
 * loops to whoever asked.
 */
#include "engine/audio/AudioFileDecoder.h"

#include "engine/audio/AudioFormat.h"
#include "engine/audio/PcmFile.h"

#include <algorithm>
#include <cmath>
#include <vector>

#ifdef LANEFIRE_HAVE_SNDFILE
#include <sndfile.h>
#include <soxr.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <filesystem>
#endif

namespace engine {

#ifdef LANEFIRE_HAVE_SNDFILE

namespace {

// Owns one libsndfile handle; `file` stays null when the open failed, so callers test it before
// they use `info`.
struct SndFile {
    SNDFILE* file = nullptr;
    SF_INFO info{};
    explicit SndFile(const std::string& path) { file = sf_open(path.c_str(), SFM_READ, &info); }
    ~SndFile() {
        if (file) {
            sf_close(file);
        }
    }
    // A copy would close the same handle a second time.
    SndFile(const SndFile&) = delete;
    SndFile& operator=(const SndFile&) = delete;
};

// Given a null handle, libsndfile describes the last failed open, so this has to run before
// another file is opened.
std::string OpenError(const std::string& path) {
    return path +
           ": not an audio file this game can read (OGG Vorbis, MP3, FLAC or WAV): " + sf_strerror(nullptr);
}

// Stored frames asked for per Read; both sample buffers in State are sized from it.
constexpr sf_count_t Block = 8192;

} // namespace

struct AudioFileReader::State {
    std::string path;
    std::unique_ptr<SndFile> file;
    // Null when the file is already at AudioSampleRate; Read then passes the samples on
    // unresampled.
    soxr_t resampler = nullptr;
    // Channels as stored, the stride through `in`; `channels` below is what Read gives, at most 2.
    int inChannels = 0;
    int channels = 0;
    // Counted at the file's own rate, before resampling, so it compares with StoredFrames.
    std::int64_t framesRead = 0;
    // Once set, Read gives nothing more. A failed Open sets it too, which keeps a later Read away
    // from a missing handle.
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

// The old handle and resampler go with the old State, so one reader can be opened on file after
// file.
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
    // Checked before the channel count sizes the buffers and the rate becomes a divisor in Read.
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
    // `in` holds every stored channel, `picked` only those kept: a six-channel file needs 8192 x 6
    // = 49152 floats here and 16384 there.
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

// True with an empty `out` is possible: the resampler may take in a block before it has output to
// give. Callers therefore go on until false rather than stop at an empty block.
bool AudioFileReader::Read(std::vector<float>& out) {
    State& s = *state;
    out.clear();
    if (s.ended) {
        return false;
    }
    const auto channels = static_cast<std::size_t>(s.channels);
    const sf_count_t got = sf_readf_float(s.file->file, s.in.data(), Block);
    // Keeps the first one or two channels of each frame: with six stored channels, frame 3 is read
    // from in[18] and in[19] and lands in picked[6] and picked[7].
    for (sf_count_t i = 0; i < got; ++i) {
        for (std::size_t c = 0; c < channels; ++c) {
            s.picked[static_cast<std::size_t>(i) * channels + c] =
                s.in[static_cast<std::size_t>(i * s.inChannels) + c];
        }
    }
    s.framesRead += got > 0 ? got : 0;
    // No frames can mean the end of the file or a failure; only the error code tells them apart.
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
    // Room for one resampled block plus a margin of 256 frames: from 44100 Hz, 8192 frames become
    // about 8916, so there is room for 9172.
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
        // The flush takes as many calls as it needs. Only a call that yields nothing marks the
        // end, so the tail held in the resampler is not cut off.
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

// Opens the file just long enough to copy its header fields; on an error `info` is left untouched.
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

#elif defined(__EMSCRIPTEN__)

// The browser decodes: the file's bytes go to WebAudio's decodeAudioData on an offline context
// at the mixer's rate, so every format the browser reads comes out resampled already. It answers
// later (a promise), so the first call for a file starts it and throws AudioNotReady; calls on
// later frames find it decoded. What a file holds is kept by its path, size and time (a changed
// file is decoded again); the samples of only the last file decoded are kept, and only until a
// reader has read them to the end.

// clang-format off
// 1 decoded, 0 under way (started by this call if need be), -1 failed (lanefire_audio_error).
EM_JS(int, lanefire_audio_decode, (const char* keyText, const char* pathText, int rate), {
    var all = Module.lanefireAudio || (Module.lanefireAudio = {});
    var key = UTF8ToString(keyText);
    var entry = all[key];
    if (entry && (entry.state !== 1 || entry.buffer)) return entry.state;
    for (var other in all) {
        // Only the samples go: the entry keeps its state, channels and length, so probing that
        // file again needs no new decode.
        if (all[other].buffer) all[other].buffer = null; // one song's samples at a time
    }
    entry = all[key] = { state: 0, buffer: null, error: "", channels: 0, frames: 0 };
    var fail = function(e) {
        // A failure sticks: later calls with the same key return -1 at once, and a new try needs a
        // new key, as when the file's size or time changes.
        entry.state = -1;
        entry.error = String((e && e.message) || e || "the browser cannot decode it");
    };
    try {
        var bytes = FS.readFile(UTF8ToString(pathText));
        var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
        // Nothing is rendered on this one-frame context; it is here because decodeAudioData
        // resamples to the rate of its context.
        var context = new Offline(2, 1, rate);
        var done = function(buffer) {
            entry.buffer = buffer;
            entry.channels = buffer.numberOfChannels;
            entry.frames = buffer.length;
            entry.state = 1;
        };
        // Both callbacks are passed because older browsers return no promise. Where there is one,
        // `fail` has already dealt with the error, and the empty catch below keeps the rejection
        // from being reported as unhandled.
        var promise = context.decodeAudioData(bytes.buffer, done, fail);
        if (promise && promise.catch) promise.catch(function() {});
    } catch (e) {
        // Reading the file or making the context can throw at once; this sends such errors down
        // the same path as a late decoding failure.
        fail(e);
    }
    return entry.state;
});
EM_JS(void, lanefire_audio_info, (const char* keyText, int* channels, double* frames), {
    var entry = (Module.lanefireAudio || {})[UTF8ToString(keyText)];
    HEAP32[channels >> 2] = entry ? entry.channels : 0;
    HEAPF64[frames >> 3] = entry ? entry.frames : 0;
});
EM_JS(void, lanefire_audio_error, (const char* keyText, char* out, int size), {
    var entry = (Module.lanefireAudio || {})[UTF8ToString(keyText)];
    stringToUTF8(entry ? entry.error : "", out, size);
});
// Copies frames [from, from + count) of the first `channels` channels, interleaved; returns how
// many (-1 when the samples are no longer held).
EM_JS(int, lanefire_audio_read, (const char* keyText, double from, int count, int channels, float* out), {
    var entry = (Module.lanefireAudio || {})[UTF8ToString(keyText)];
    if (!entry || !entry.buffer) return -1;
    var n = Math.max(0, Math.min(count, entry.frames - from));
    var base = out >> 2;
    for (var c = 0; c < channels; c++) {
        var plane = entry.buffer.getChannelData(c);
        // WebAudio keeps one plane per channel, so this interleaves them; `base` is a float index,
        // the byte address divided by four.
        for (var i = 0; i < n; i++) HEAPF32[base + i * channels + c] = plane[from + i];
    }
    return n;
});
// The entry outlives its samples, so channels and length can still be asked for; the next decode
// call for this key starts over.
EM_JS(void, lanefire_audio_release, (const char* keyText), {
    var entry = (Module.lanefireAudio || {})[UTF8ToString(keyText)];
    if (entry) entry.buffer = null;
});
// clang-format on

namespace {

constexpr int Block = 8192;

// The file as the browser's decode of it is known by.
std::string DecodeKey(const std::string& path) {
    // Error codes instead of exceptions: a missing file still gets a key, and Decode then reports
    // it.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    const auto time = std::filesystem::last_write_time(path, ec);
    return path + "|" + std::to_string(ec ? 0 : size) + "|" +
           std::to_string(ec ? 0 : static_cast<long long>(time.time_since_epoch().count()));
}

// Decodes `path` (or finds it decoded): empty when done, else the error; throws AudioNotReady
// while the browser works on it.
std::string Decode(const std::string& path, const std::string& key) {
    std::error_code ec;
    // Tested first, so a missing file gets a plain message and leaves no failed entry behind under
    // its key.
    if (!std::filesystem::is_regular_file(path, ec)) {
        return path + ": not an audio file this game can read (OGG Vorbis, MP3, FLAC or WAV): no such file";
    }
    const int state = lanefire_audio_decode(key.c_str(), path.c_str(), AudioSampleRate);
    if (state == 0) {
        throw AudioNotReady{"decoding " + path};
    }
    if (state < 0) {
        // A longer message from the browser is cut to fit, with its terminating null kept.
        char why[512] = {};
        lanefire_audio_error(key.c_str(), why, sizeof why);
        return path + ": not an audio file this game can read (OGG Vorbis, MP3, FLAC or WAV): " + why;
    }
    return {};
}

} // namespace

struct AudioFileReader::State {
    std::string path;
    std::string key;
    int channels = 0;
    std::int64_t frames = 0;
    // Where the next block starts, in frames at the mixer's rate.
    std::int64_t framesRead = 0;
    // True until Open succeeds, so Read gives nothing after an Open that failed or left with
    // AudioNotReady.
    bool ended = true;
    std::string error;
};

// After AudioNotReady the same call is simply made again: an unchanged file gives the same key,
// which finds the decode already running or done.
std::string AudioFileReader::Open(const std::string& path) {
    state = std::make_unique<State>();
    State& s = *state;
    s.path = path;
    s.key = DecodeKey(path);
    if (std::string problem = Decode(path, s.key); !problem.empty()) {
        return s.error = problem;
    }
    int channels = 0;
    double frames = 0;
    lanefire_audio_info(s.key.c_str(), &channels, &frames);
    if (channels <= 0) {
        return s.error = path + ": the file names no sample rate or channels";
    }
    s.channels = std::min(channels, 2);
    s.frames = static_cast<std::int64_t>(frames);
    s.ended = false;
    return {};
}

int AudioFileReader::Channels() const {
    return state->channels;
}

std::int64_t AudioFileReader::StoredFrames() const {
    return state->frames;
}

bool AudioFileReader::Read(std::vector<float>& out) {
    State& s = *state;
    out.clear();
    if (s.ended) {
        return false;
    }
    out.resize(static_cast<std::size_t>(Block * s.channels));
    // The position crosses into JavaScript as a double, which is exact for whole numbers up to
    // 2^53.
    int got = lanefire_audio_read(s.key.c_str(), double(s.framesRead), Block, s.channels, out.data());
    // Decode may throw AudioNotReady from here. `framesRead` has not moved by then, so the same
    // Read on a later frame goes on at the same place.
    if (got < 0) {
        // Another file was decoded meanwhile: decode this one again (and carry on where it was).
        if (std::string problem = Decode(s.path, s.key); !problem.empty()) {
            s.ended = true;
            s.error = problem;
            out.clear();
            return false;
        }
        got = lanefire_audio_read(s.key.c_str(), double(s.framesRead), Block, s.channels, out.data());
    }
    // Zero comes only after the last block: 20000 frames are read as 8192, 8192, 3616 and then 0.
    // The samples are let go at that point, so a reader abandoned earlier leaves them held.
    if (got <= 0) {
        s.ended = true;
        lanefire_audio_release(s.key.c_str());
        out.clear();
        return false;
    }
    out.resize(static_cast<std::size_t>(got * s.channels));
    s.framesRead += got;
    return true;
}

bool CanDecodeAudioFiles() {
    return true;
}

// Asks for a known length first, which still works once the samples are released; only a file not
// yet decoded starts a decode, and this then throws AudioNotReady.
std::string ProbeAudioFile(const std::string& path, AudioFileInfo& info) {
    const std::string key = DecodeKey(path);
    int channels = 0;
    double frames = 0;
    lanefire_audio_info(key.c_str(), &channels, &frames);
    if (channels <= 0) {
        if (std::string problem = Decode(path, key); !problem.empty()) {
            return problem;
        }
        lanefire_audio_info(key.c_str(), &channels, &frames);
    }
    if (channels <= 0) {
        return path + ": the file names no sample rate or channels";
    }
    // The mixer's rate, not the one stored in the file. `frames` is counted at the same rate, so
    // Seconds() still comes out right.
    info.sampleRate = AudioSampleRate;
    info.channels = channels;
    info.frames = static_cast<std::int64_t>(frames);
    return {};
}

#else

// Holds just what the shared members further down read.
struct AudioFileReader::State {
    std::int64_t framesRead = 0;
    std::string error;
};

std::string AudioFileReader::Open(const std::string& path) {
    return state->error = path + ": this build cannot read audio files (built without libsndfile)";
}
int AudioFileReader::Channels() const {
    return 0;
}
std::int64_t AudioFileReader::StoredFrames() const {
    return 0;
}
bool AudioFileReader::Read(std::vector<float>& out) {
    out.clear();
    return false;
}
bool CanDecodeAudioFiles() {
    return false;
}

std::string ProbeAudioFile(const std::string& path, AudioFileInfo&) {
    return path + ": this build cannot read audio files (built without libsndfile)";
}

#endif

// Each reader above keeps its own State; these read what every one of them has.
AudioFileReader::AudioFileReader() : state(std::make_unique<State>()) {}
// Defined here because unique_ptr needs the complete State to delete it.
AudioFileReader::~AudioFileReader() = default;

std::int64_t AudioFileReader::StoredFramesRead() const {
    return state->framesRead;
}

const std::string& AudioFileReader::Error() const {
    return state->error;
}

namespace {

// Decodes `path` into `builder`, block by block.
std::string DecodeInto(const std::string& path, ClipSamplesBuilder& builder,
                       const std::filesystem::path& folder, StopToken stop) {
    // Local to this call, so an AudioNotReady thrown by Open or Read drops it, and a repeated load
    // reads the file from its beginning.
    AudioFileReader reader;
    if (std::string problem = reader.Open(path); !problem.empty()) {
        return problem;
    }
    if (std::string problem = builder.Begin(reader.Channels(), folder); !problem.empty()) {
        return path + ": " + problem;
    }
    std::vector<float> block;
    while (reader.Read(block)) {
        // Looked at once per block, so a stop request waits for at most the block being read.
        if (stop.stop_requested()) {
            return path + ": decoding stopped";
        }
        // Turns a count of floats into frames; Channels() is at least 1 after a successful Open.
        if (!builder.AppendFloat(block.data(), block.size() / static_cast<std::size_t>(reader.Channels()))) {
            std::string error;
            // Called for the text of the failure; the samples it might return are not wanted.
            builder.Finish(error);
            return path + ": " + error;
        }
    }
    // Read returns false for a clean end and for an error alike, so the two are separated here
    // before the result counts as complete.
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
    // Only a hint that saves regrowth: the count may be an estimate and is at the stored rate, so
    // a 44100 Hz file ends with about 9% more frames and the vector still grows.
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
        // A failure half way leaves the caller no partial samples.
        out = {};
    }
    return problem;
}

std::shared_ptr<AudioClip> DecodedFileClip(const std::string& path,
                                           const std::filesystem::path& scratchFolder) {
    // The path and folder are captured by value because the loader runs later, on a worker, when
    // the caller's strings may be gone. The path also serves as the clip's name.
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
