/*
 * Forks, turns the child into the wanted program, and polls it from the parent until it ends or
 * its time is up. The clock starts before the fork, so the child's own setup counts towards the
 * limit. A failed fork or wait ends the whole tool with code 2, while a failed exec shows up as
 * the child's exit code 127.
 */
#include "tools/crashtest/Child.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace crashtest {
namespace {

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    // Follows the shell's convention: a program ended by SIGKILL, signal 9, gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 255;
}

} // namespace

ChildEnd RunAndMaybeKill(const std::vector<std::string>& argv,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         const std::filesystem::path& log, std::chrono::duration<double> killAfter) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("crashtest: fork");
        std::exit(2);
    }
    if (child == 0) {
        for (const auto& [name, value] : env) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        // This descriptor closes on exec, while the copies dup2 makes stay open as the program's
        // stdout and stderr.
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        }
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        // Reached only when exec fails, since a successful one never returns; _exit then leaves
        // without running the parent's exit handlers or flushing its copied buffers.
        std::perror("crashtest: exec");
        ::_exit(127);
    }

    ChildEnd end;
    end.pid = child;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            end.exitCode = ExitCodeOf(status);
            break;
        }
        if (done < 0 && errno != EINTR) {
            std::perror("crashtest: waitpid");
            std::exit(2);
        }
        // The poll above comes first, so even a limit of zero looks at the child once before
        // killing it.
        const std::chrono::duration<double> left = killAfter - (std::chrono::steady_clock::now() - start);
        if (killAfter.count() >= 0 && left.count() <= 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            // It may have ended on its own in the same instant; then it was not killed.
            end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            end.exitCode = ExitCodeOf(status);
            break;
        }
        // Short naps near the instant, so kills spread over saves that take well under a millisecond.
        const std::chrono::duration<double> nap = std::chrono::milliseconds(2);
        std::this_thread::sleep_for(killAfter.count() >= 0 && left < nap ? left : nap);
    }
    end.ran = std::chrono::steady_clock::now() - start;
    return end;
}

} // namespace crashtest
