/*
 * Writes bytes to a temporary file with POSIX calls and renames it over the target, so a failure
 * before the rename leaves the target's old contents alone.
 */
#include "engine/app/BareWrite.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

bool BareDurableWrite(const std::filesystem::path& temp, const std::filesystem::path& target,
                      std::string_view bytes) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    // Close comes first in the condition so the descriptor is released even after a failed write.
    ok = ::close(fd) == 0 && ok;
    return ok && std::rename(temp.c_str(), target.c_str()) == 0;
}

} // namespace engine
