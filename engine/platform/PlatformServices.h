#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Whether the network can be reached. Real by default; can be forced on or off (by a command-line
/// flag or a script) for testing.
class Reachability {
public:
    virtual ~Reachability() = default;
    bool IsReachable() const { return forced ? *forced : ProbeReachable(); }
    void Force(std::optional<bool> value) { forced = value; }

protected:
    virtual bool ProbeReachable() const = 0;

private:
    std::optional<bool> forced;
};

/// Opens a web page in the user's browser. Only http and https addresses are opened.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// False when the address was refused or nothing could open it.
    virtual bool Open(std::string_view url) = 0;
};

/// Preset haptic patterns.
enum class HapticKind {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

/// Plays haptic patterns: controller rumble on the desktop, nothing when there is none.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticKind kind) = 0;
};

/// Tells listeners when the application goes to the background (true) and returns (false).
class PauseHook {
public:
    using Listener = std::function<void(bool paused)>;
    /// Adds a listener; the returned id removes it.
    int Add(Listener listener);
    void Remove(int id);
    /// Called by the backend on focus loss or minimise (true) and on return (false). Repeats of the
    /// same state are not passed on.
    void Notify(bool paused);
    bool IsPaused() const { return paused; }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners;
    int nextId = 1;
    bool paused = false;
};

} // namespace engine
