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

/// Lets the player choose files of their own to bring in (songs). Where the platform has a
/// chooser of its own (the browser's), Open shows it and the chosen files arrive a few frames
/// later, copied into the program's file system; elsewhere (the desktop) there is none: the caller
/// takes a typed path or a dropped file instead.
class FilePicker {
public:
    virtual ~FilePicker() = default;
    /// True when Open shows the platform's chooser.
    virtual bool HasChooser() const { return false; }
    /// Shows the chooser. Call it on a tap or click: browsers show it only right after one.
    virtual void Open() {}
    /// What the last choice left, once: the path of the one file chosen, or of a folder holding
    /// the files chosen together (a chart and its audio); empty while nothing new is there (also
    /// after the chooser was closed without a choice).
    virtual std::string TakeChosen() { return {}; }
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
