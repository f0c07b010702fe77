#pragma once

#include "engine/platform/PlatformServices.h"

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace engine {

/// Opens http and https addresses with the desktop's `xdg-open`, started directly (never through
/// a shell) with the address as its one argument. The launch is not waited for; finished
/// launchers are reaped on the next call and at destruction, without blocking.
class DesktopUrlOpener final : public UrlOpener {
public:
    /// Starts `argv` (argv[0] is looked up on PATH); false when it could not be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    /// Why `url` would be refused, or empty when it is acceptable: an http:// or https:// scheme
    /// (any case) with a host, printable ASCII only (no spaces or control characters), at most 8 KB.
    static std::string RefusalReason(std::string_view url);

    /// Launches with posix_spawnp.
    DesktopUrlOpener();
    /// Launches with `launcher` instead (tests, headless runs).
    explicit DesktopUrlOpener(Launcher launcher);
    ~DesktopUrlOpener() override;
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

    bool Open(std::string_view url) override;

private:
    bool Spawn(const std::vector<std::string>& argv);
    void ReapFinished();

    Launcher launcher;
    std::vector<pid_t> running;
};

} // namespace engine
