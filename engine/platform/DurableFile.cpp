/*
 * Reads whole files and replaces them so that a crash leaves either the old or the new content
 * under the target name. ReplaceFile() gets this from its order of steps: write a temporary file,
 * flush it, close it, rename it, then flush the folder through SyncDirectory(). Each failing step
 * is turned into a Result by Fail(), which reads errno and so must run before another call can
 * change it.
 */
#include "engine/platform/DurableFile.h"

#include "engine/platform/BrowserServices.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::durable {
namespace {

Result Fail(const char* step) {
    // An errno of 0 becomes EIO, because a Result with error 0 would read as success.
    return Result{errno != 0 ? errno : EIO, step};
}

// Retries interrupted and short writes: a signal must not leave half a document on disk.
bool WriteAllTo(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // After a short write, say 100 of 300 bytes, the loop goes on with the remaining 200.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

std::optional<std::string> ReadAll(const std::filesystem::path& file, Result& result) {
    result = {};
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result = Fail("open");
        return std::nullopt;
    }
    std::string bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // The size is only a hint to avoid regrowth; the loop reads until end of file whatever
        // fstat reported.
        bytes.reserve(static_cast<size_t>(info.st_size));
    }
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            result = Fail("read");
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

Result SyncDirectory(const std::filesystem::path& folder) {
#ifdef __EMSCRIPTEN__
    // Comes before the open, so the copy is requested even when the folder cannot be opened.
    PersistBrowserData(); // the browser's files live in memory until copied to IndexedDB
#endif
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return Fail("open folder");
    }
    Result result;
    if (::fsync(fd) != 0) {
        result = Fail("fsync folder");
    }
    ::close(fd);
    return result;
}

Result ReplaceFile(const std::filesystem::path& temp, const std::filesystem::path& target,
                   std::string_view bytes,
                   const std::function<void(const std::filesystem::path&)>& beforeRename,
                   const std::filesystem::path* folder) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Fail("open");
    }
    Result result;
    if (!WriteAllTo(fd, bytes)) {
        result = Fail("write");
    } else if (::fsync(fd) != 0) {
        // Flushed before the rename, or a crash could leave the target name pointing at incomplete
        // content.
        result = Fail("fsync");
    }
    // close() can report a deferred write error (NFS, quota), so it counts as a step.
    if (::close(fd) != 0 && result) {
        result = Fail("close");
    }
    if (result) {
        if (beforeRename) {
            // The temporary file is complete and closed when the callback sees it.
            beforeRename(temp);
        }
        if (::rename(temp.c_str(), target.c_str()) != 0) {
            result = Fail("rename");
        }
    }
    if (!result) {
        ::unlink(temp.c_str());
        return result;
    }
    // The rename has already taken effect here, so an error from this step comes with the new
    // content in place.
    return folder ? SyncDirectory(*folder) : SyncDirectory(target.parent_path());
}

} // namespace engine::durable
