/*
 * Collects 16-bit samples block by block and hands them over as one finished clip, held either in
 * a vector or in a mapped scratch file. The descriptor is the switch: a negative fd means memory
 * mode in Append and Finish. In file mode samples gather in a pending buffer that Flush writes
 * out, and the first failed write latches an error that Finish reports. Begin must come first,
 * because the other steps divide and multiply by its channel count.
 */
#include "engine/audio/PcmFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#define LANEFIRE_MAPPED_PCM 1
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

// 65536 samples, so a full buffer asks for one 128 KiB write.
constexpr std::size_t PendingSamples = 1 << 16;

#ifdef LANEFIRE_MAPPED_PCM
std::size_t PageSize() {
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// An unnamed file in `folder`: O_TMPFILE where the file system has it, else a name removed at
// once, so nothing is left behind either way.
int OpenScratch(const std::filesystem::path& folder, std::string& error) {
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        return fd;
    }
    // mkostemp overwrites the X characters in place, so the name needs a writable string, and
    // unlink below gets the real name.
    std::string name = (folder / ".pcm-XXXXXX").string();
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error =
            folder.string() + ": cannot make a scratch file for the decoded sound: " + std::strerror(errno);
        return -1;
    }
    unlink(name.c_str());
    return fd;
}
#endif

} // namespace

bool CanMapPcmFiles() {
#ifdef LANEFIRE_MAPPED_PCM
    return true;
#else
    return false;
#endif
}

PcmMapping::~PcmMapping() {
#ifdef LANEFIRE_MAPPED_PCM
    if (base && bytes > 0) {
        munmap(const_cast<void*>(base), bytes);
    }
#endif
}

void PcmMapping::Release(std::size_t from, std::size_t to) const {
#ifdef LANEFIRE_MAPPED_PCM
    const std::size_t page = PageSize();
    // Rounds inward, since a page shared with samples outside the range may still be in use: with
    // 4096-byte pages, 5000 to 20000 becomes 8192 to 16384. The file's last partial page stays.
    from = (from + page - 1) / page * page;
    to = std::min(to, bytes) / page * page;
    if (to > from) {
        // Nothing is lost because the mapping is backed by the file; private anonymous memory
        // would read as zeros afterwards.
        madvise(static_cast<char*>(const_cast<void*>(base)) + from, to - from, MADV_DONTNEED);
    }
#else
    (void)from;
    (void)to;
#endif
}

ClipSamplesBuilder::~ClipSamplesBuilder() {
#ifdef LANEFIRE_MAPPED_PCM
    if (fd >= 0) {
        close(fd);
    }
#endif
}

std::string ClipSamplesBuilder::Begin(int channels_, const std::filesystem::path& folder) {
    channels = channels_;
    frames = 0;
    memory = {};
    memory.channels = channels;
    if (channels < 1 || channels > 2) {
        return "sound of " + std::to_string(channels) + " channels (1 or 2 expected)";
    }
#ifdef LANEFIRE_MAPPED_PCM
    if (!folder.empty()) {
        std::string error;
        fd = OpenScratch(folder, error);
        if (fd < 0) {
            return error;
        }
        pending.reserve(PendingSamples);
    }
#else
    (void)folder;
#endif
    return {};
}

bool ClipSamplesBuilder::Flush() {
#ifdef LANEFIRE_MAPPED_PCM
    const char* at = reinterpret_cast<const char*>(pending.data());
    std::size_t left = pending.size() * sizeof(std::int16_t);
    // A write may take only part of the buffer or be interrupted by a signal, so the loop moves on
    // by what was accepted and retries on EINTR.
    while (left > 0) {
        const ssize_t wrote = write(fd, at, left);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            failed = true;
            fileError = std::string("cannot write the decoded sound: ") + std::strerror(errno);
            return false;
        }
        at += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
#endif
    pending.clear();
    return true;
}

bool ClipSamplesBuilder::Append(const std::int16_t* samples, std::size_t count) {
    if (failed) {
        return false;
    }
    const std::size_t values = count * static_cast<std::size_t>(channels);
    frames += static_cast<std::int64_t>(count);
    if (fd < 0) {
        memory.samples.insert(memory.samples.end(), samples, samples + values);
        return true;
    }
    for (std::size_t i = 0; i < values;) {
        // Fills the buffer exactly before each flush, so it never outgrows its reserve: with 65000
        // samples waiting, 2000 new ones split into 536, a flush, then 1464.
        const std::size_t take = std::min(values - i, PendingSamples - pending.size());
        pending.insert(pending.end(), samples + i, samples + i + take);
        i += take;
        if (pending.size() == PendingSamples && !Flush()) {
            return false;
        }
    }
    return true;
}

bool ClipSamplesBuilder::AppendFloat(const float* samples, std::size_t count) {
    std::int16_t block[2048];
    // Whole frames only, as Append counts in frames: 1024 stereo or 2048 mono.
    const std::size_t perBlock = sizeof block / sizeof block[0] / static_cast<std::size_t>(channels);
    for (std::size_t done = 0; done < count;) {
        const std::size_t take = std::min(count - done, perBlock);
        const std::size_t values = take * static_cast<std::size_t>(channels);
        for (std::size_t i = 0; i < values; ++i) {
            block[i] = Pcm16::Quantize(samples[done * static_cast<std::size_t>(channels) + i]);
        }
        if (!Append(block, take)) {
            return false;
        }
        done += take;
    }
    return true;
}

std::shared_ptr<const ClipSamples> ClipSamplesBuilder::Finish(std::string& error) {
    if (fd < 0) {
        memory.samples.shrink_to_fit();
        return std::make_shared<const ClipSamples>(std::move(memory));
    }
#ifdef LANEFIRE_MAPPED_PCM
    if (!failed) {
        // The result can be ignored, because a failed write sets `failed`, which is tested next.
        Flush();
    }
    if (failed) {
        error = fileError;
        return nullptr;
    }
    const std::size_t bytes = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels) * 2;
    void* base = nullptr;
    // mmap refuses a zero length, so a clip without frames keeps a null base.
    if (bytes > 0) {
        base = mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, 0);
        if (base == MAP_FAILED) {
            error = std::string("cannot map the decoded sound: ") + std::strerror(errno);
            return nullptr;
        }
    }
    // The mapping now keeps the file alive by itself; -1 stops the destructor from closing the
    // descriptor a second time.
    close(fd);
    fd = -1;
    return std::make_shared<const ClipSamples>(std::make_unique<PcmMapping>(base, bytes), channels, frames);
#else
    error = "no scratch files in this build";
    return nullptr;
#endif
}

} // namespace engine
