#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace crashtest {

/// How a started program ended.
struct ChildEnd {
    pid_t pid = 0;
    bool killed = false; ///< we killed it (SIGKILL) before it ended on its own
    int exitCode = 0;    ///< its exit code when it ended on its own (128 + signal if a signal ended it)
    std::chrono::duration<double> ran{}; ///< wall time from start to end
};

/// Starts `argv` with `env` added to the environment, stdout and stderr going to `log`, waits
/// up to `killAfter` and kills it with SIGKILL if it is still running. A negative `killAfter`
/// waits for the end.
ChildEnd RunAndMaybeKill(const std::vector<std::string>& argv,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         const std::filesystem::path& log, std::chrono::duration<double> killAfter);

} // namespace crashtest
