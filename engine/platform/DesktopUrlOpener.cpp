/*
 * Checks an address and hands it to xdg-open in a child process that is not waited for. Open()
 * first collects children that have ended, then applies RefusalReason(), then calls the launcher,
 * which is Spawn() unless a custom one was given. Spawn() records each started pid in the running
 * list, and ReapFinished() removes pids from it, so no zombies pile up between calls.
 */
#include "engine/platform/DesktopUrlOpener.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern "C" char** environ; // as <unistd.h> declares it where it does

namespace engine {
namespace {

constexpr size_t maxUrlLength = 8192;

// Only the text is folded to lower case, so the prefix must be passed in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

// The refused address is shown in the log, so it must not be able to forge log lines.
std::string ForLog(std::string_view url) {
    // At most 80 bytes are shown, and a newline or a non-ASCII byte turns into '?'.
    std::string shown(url.substr(0, 80));
    for (char& c : shown) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            c = '?';
        }
    }
    return shown;
}

} // namespace

std::string DesktopUrlOpener::RefusalReason(std::string_view url) {
    if (url.empty()) {
        return "the address is empty";
    }
    // Exactly 8192 bytes still pass; 8193 are refused.
    if (url.size() > maxUrlLength) {
        return fmt::format("the address is longer than {} bytes", maxUrlLength);
    }
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f) {
            return fmt::format("the address holds a space, control or non-ASCII byte (0x{:02x})", byte);
        }
    }
    size_t schemeLength = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
    if (schemeLength == 0) {
        return "only http:// and https:// addresses are opened";
    }
    auto rest = url.substr(schemeLength);
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
        return "the address has no host";
    }
    return {};
}

// The lambda captures this, which is one reason the class cannot be copied: a copied launcher
// would still call the first object.
DesktopUrlOpener::DesktopUrlOpener() : launcher([this](const auto& argv) { return Spawn(argv); }) {}

DesktopUrlOpener::DesktopUrlOpener(Launcher custom) : launcher(std::move(custom)) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    // Children still running at this point are left alone, as the wait does not block.
    ReapFinished();
}

bool DesktopUrlOpener::Open(std::string_view url) {
    ReapFinished();
    if (auto reason = RefusalReason(url); !reason.empty()) {
        Log::Warning(fmt::format("open url: refused \"{}\": {}", ForLog(url), reason));
        return false;
    }
    return launcher({"xdg-open", std::string(url)});
}

bool DesktopUrlOpener::Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& arg : argv) {
        // The pointers refer to the strings in argv, which outlive the spawn call. The cast only
        // satisfies the char* signature.
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    // The browser must not read the game's standard input.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // Returns the error number directly instead of setting errno, hence strerror(error) below.
    int error = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Warning(fmt::format("open url: cannot start {} ({})", argv[0], std::strerror(error)));
        return false;
    }
    running.push_back(pid);
    return true;
}

void DesktopUrlOpener::ReapFinished() {
    std::erase_if(running, [](pid_t pid) {
        int status = 0;
        // With WNOHANG a result of 0 means the child is still running, so its pid stays in the
        // list.
        pid_t result = ::waitpid(pid, &status, WNOHANG);
        // Gone (reaped by someone else's SIGCHLD handling, ECHILD) counts as finished too.
        return result == pid || (result < 0 && errno != EINTR);
    });
}

} // namespace engine
