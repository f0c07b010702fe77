#include "engine/platform/BrowserServices.h"

#include "engine/platform/DesktopUrlOpener.h"

#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(int, lanefire_online, (), {
    return (typeof navigator === "undefined" || navigator.onLine !== false) ? 1 : 0;
});
EM_JS(int, lanefire_open_tab, (const char* url), {
    var w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
});
EM_JS(void, lanefire_persist, (), {
    // One copy at a time; a request during a copy asks for one more when it ends.
    var s = Module.lanefireSync || (Module.lanefireSync = { busy: false, again: false, done: 0 });
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    FS.syncfs(false, function run(err) {
        if (err) console.error("lanefire: saving to IndexedDB failed: " + err);
        s.done++;
        if (s.again) { s.again = false; FS.syncfs(false, run); return; }
        s.busy = false;
    });
});
// clang-format on
#endif

namespace engine {

bool BrowserReachability::ProbeReachable() const {
#ifdef __EMSCRIPTEN__
    return lanefire_online() != 0;
#else
    return false;
#endif
}

bool BrowserUrlOpener::Open(std::string_view url) {
    if (!DesktopUrlOpener::RefusalReason(url).empty()) {
        return false;
    }
#ifdef __EMSCRIPTEN__
    const std::string text(url);
    return lanefire_open_tab(text.c_str()) != 0;
#else
    return false;
#endif
}

std::filesystem::path BrowserDataDir() {
    return "/data/lanefire"; // the page mounts IndexedDB at /data (web/shell.html)
}

void PersistBrowserData() {
#ifdef __EMSCRIPTEN__
    lanefire_persist();
#endif
}

} // namespace engine
