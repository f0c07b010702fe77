/*
 * Stores each song as a folder named by its id, built out of sight and then renamed into place.
 * StoreAtomically fills a temporary folder through the two durable writers, flushes it and moves
 * it. ContentHash boils file contents down to a short hex text, and IsStored looks for the
 * manifest under an id. The writers return an empty string for success and a readable problem
 * otherwise; the first problem ends the store and the temporary folder is removed.
 */
#include "game/songs/SongStore.h"

#include "engine/platform/DurableFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace game::songs {

namespace fs = std::filesystem;

namespace {

// Syncing a directory makes its entries durable; syncing the files alone saves their bytes but not
// necessarily their names.
bool SyncPath(const fs::path& path, bool directory) {
    const int fd = ::open(path.c_str(), directory ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Writes `size` bytes to a new file and flushes it to disk.
std::string WriteFileDurably(const fs::path& path, const char* data, std::size_t size) {
    // O_EXCL refuses a name that already exists, so two entries with the same name in one song
    // give an error instead of one overwriting the other.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        return path.string() + ": cannot create (" + std::strerror(errno) + ")";
    }
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from `done`. Empty data skips it
    // and leaves an empty, flushed file.
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // The error text is taken before close, which may change errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            return path.string() + ": cannot write (" + why + ")";
        }
        done += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced ? std::string() : path.string() + ": cannot flush to disk";
}

std::string CopyFileDurably(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        return from.string() + ": cannot be read";
    }
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        return to.string() + ": cannot create (" + std::strerror(errno) + ")";
    }
    std::vector<char> buffer(1 << 20);
    std::string problem;
    // The last read usually comes up short and sets the stream's fail state, yet gcount still
    // tells how many bytes arrived, so they are written before the loop ends.
    while (problem.empty() && in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        std::size_t done = 0;
        while (done < got) {
            const ssize_t n = ::write(fd, buffer.data() + done, got - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                problem = to.string() + ": cannot write (" + std::strerror(errno) + ")";
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    // Reaching the end also stops the loop above; only bad() tells a real read error from that.
    if (problem.empty() && in.bad()) {
        problem = from.string() + ": read failed";
    }
    if (problem.empty() && ::fsync(fd) != 0) {
        problem = to.string() + ": cannot flush to disk";
    }
    ::close(fd);
    return problem;
}

} // namespace

fs::path SongsFolder(const fs::path& dataDir) {
    return dataDir / "songs";
}

std::string ContentHash(const std::vector<std::string>& files) {
    std::uint64_t h = 1469598103934665603ULL;
    const auto mix = [&h](const char* data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            h ^= static_cast<unsigned char>(data[i]);
            h *= 1099511628211ULL;
        }
    };
    std::vector<char> buffer(1 << 20);
    // Names do not enter the hash, but the order of the files does. Each file's length is mixed in
    // after its bytes, so "ab" + "c" and "a" + "bc" differ.
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::uint64_t size = 0;
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const auto got = static_cast<std::size_t>(in.gcount());
            mix(buffer.data(), got);
            size += got;
        }
        mix(reinterpret_cast<const char*>(&size), sizeof size);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

bool IsStored(const fs::path& dataDir, const std::string& id) {
    std::error_code ec;
    return fs::is_regular_file(SongsFolder(dataDir) / id / "manifest.json", ec);
}

std::string StoreAtomically(const fs::path& dataDir, const std::string& id,
                            const std::vector<StoredFile>& files) {
    const fs::path songs = SongsFolder(dataDir);
    std::error_code ec;
    fs::create_directories(songs, ec);
    if (ec) {
        return songs.string() + ": cannot create (" + ec.message() + ")";
    }
    // Hidden (a leading dot): the library never lists it, and a crash leaves only this behind.
    const fs::path temp = songs / ("." + id + ".importing-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same pid would mix its files into this song.
    // create_directory also returns false when the folder is still there.
    fs::remove_all(temp, ec);
    if (!fs::create_directory(temp, ec)) {
        return temp.string() + ": cannot create (" + ec.message() + ")";
    }
    std::string problem;
    for (const StoredFile& f : files) {
        problem = f.copyFrom.empty() ? WriteFileDurably(temp / f.name, f.text.data(), f.text.size())
                                     : CopyFileDurably(f.copyFrom, temp / f.name);
        if (!problem.empty()) {
            break;
        }
    }
    // This has to come before the rename, or a crash could leave the final name on a folder whose
    // entries never reached the disk.
    if (problem.empty() && !SyncPath(temp, true)) {
        problem = temp.string() + ": cannot flush to disk";
    }
    if (problem.empty()) {
        // Both paths lie in the same parent folder, so this is one rename and not a copy. It fails
        // when songs/<id> is already there with files in it, which leaves the stored song as it
        // was.
        fs::rename(temp, songs / id, ec);
        if (ec) {
            problem = (songs / id).string() + ": cannot move into place (" + ec.message() + ")";
        }
    }
    if (!problem.empty()) {
        fs::remove_all(temp, ec);
        return problem;
    }
    // The rename itself, flushed (in the browser: the data folder copied to IndexedDB).
    engine::durable::SyncDirectory(songs);
    return {};
}

} // namespace game::songs
