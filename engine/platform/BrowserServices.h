#pragma once

#include "engine/platform/PlatformServices.h"

#include <filesystem>
#include <string_view>

namespace engine {

// The browser's counterparts of the desktop services, chosen at build time in the browser build
// (Platform::CreateDesktop). Elsewhere they exist but do nothing (no browser to ask).

/// Reachable when the browser says it is online (navigator.onLine).
class BrowserReachability final : public Reachability {
protected:
    bool ProbeReachable() const override;
};

/// Opens http and https addresses (the same ones DesktopUrlOpener accepts) in a new tab.
class BrowserUrlOpener final : public UrlOpener {
public:
    bool Open(std::string_view url) override;
};

/// The browser's file chooser (an <input type=file> the page keeps hidden): the chosen files are
/// copied into /chosen (a choice replaces the one before), where the importer reads them.
class BrowserFilePicker final : public FilePicker {
public:
    bool HasChooser() const override;
    void Open() override;
    std::string TakeChosen() override;
};

/// The folder of the player's data in the browser: in IndexedDB, mounted by the page before start.
std::filesystem::path BrowserDataDir();

/// Copies the data folder to IndexedDB now (after a file was replaced); one copy at a time, and
/// one more after it when files changed meanwhile.
void PersistBrowserData();

} // namespace engine
