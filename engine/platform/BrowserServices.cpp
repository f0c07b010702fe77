/*
 * Bridges the engine's reachability, link, file chooser and storage services to the web page
 * through small EM_JS functions. File choosing is asynchronous: Open() only shows the chooser, a
 * change listener later copies the files into the in-memory file system, and TakeChosen() hands
 * over the resulting path once. Module holds the state that lives between those calls, namely the
 * input element and the pending path. Without Emscripten the bodies shrink to negative or empty
 * answers.
 */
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
    // The page copies the data folder to IndexedDB (web/shell.js).
    if (Module.lanefirePersist) Module.lanefirePersist();
});
// Shows the chooser; the choice's files are read and written into /chosen (emptied first), and
// Module.lanefireChosen names the file (one) or the folder (several) once all are there.
EM_JS(void, lanefire_choose_files, (), {
    var input = Module.lanefireChooser;
    if (!input) {
        // Kept on Module so that later calls reuse the element; creating it again would also
        // register a second change listener.
        input = Module.lanefireChooser = document.createElement("input");
        input.type = "file";
        input.multiple = true;
        input.id = "lanefire-chooser";
        input.style.display = "none";
        document.body.appendChild(input);
        // Deletes depth first, because rmdir only accepts an empty folder. A path that does not
        // exist is ignored, which covers the first choice.
        var removeTree = function(path) {
            if (!FS.analyzePath(path).exists) return;
            if (FS.isDir(FS.stat(path).mode)) {
                FS.readdir(path).forEach(function(name) {
                    if (name !== "." && name !== "..") removeTree(path + "/" + name);
                });
                FS.rmdir(path);
            } else {
                FS.unlink(path);
            }
        };
        input.addEventListener("change", function() {
            var files = Array.prototype.slice.call(input.files || []);
            // An empty selection leaves the previous choice and its files as they were.
            if (!files.length) return;
            Promise.all(files.map(function(file) { return file.arrayBuffer(); })).then(function(buffers) {
                var folder = "/chosen";
                // Runs only after every file has been read, so a failed read leaves the earlier
                // files in place.
                removeTree(folder);
                FS.mkdirTree(folder);
                var used = {};
                var paths = files.map(function(file, i) {
                    // The name only, as a file name of this folder: no folders, no control characters.
                    var given = String(file.name);
                    // Cuts after the last slash or backslash (character 92): "dir/a.txt" has its
                    // slash at 3 and is sliced from 4. Without a separator, -1 + 1 keeps the whole
                    // name.
                    given = given.slice(Math.max(given.lastIndexOf("/"), given.lastIndexOf(String.fromCharCode(92))) + 1);
                    var name = "";
                    for (var k = 0; k < given.length; k++) name += given.charCodeAt(k) < 32 ? "_" : given.charAt(k);
                    if (name === "" || name === "." || name === "..") name = "file";
                    while (used[name]) name = "_" + name;
                    // Two files named "a.txt" end up as "a.txt" and "_a.txt" instead of one
                    // overwriting the other.
                    used[name] = true;
                    FS.writeFile(folder + "/" + name, new Uint8Array(buffers[i]));
                    return folder + "/" + name;
                });
                // Set after all writes, so a caller polling TakeChosen() never sees a half-filled
                // folder.
                Module.lanefireChosen = paths.length === 1 ? paths[0] : folder;
                // Clearing the value lets the same file be picked again; otherwise the browser
                // sees no change and fires no event.
                input.value = "";
            }, function(e) {
                console.error("lanefire: reading the chosen files failed: " + e);
                input.value = "";
            });
        });
    }
    input.click();
});
// Returns the malloc'ed path of the last choice not taken yet, or null.
EM_JS(char*, lanefire_take_chosen, (), {
    var path = Module.lanefireChosen;
    if (!path) return 0;
    Module.lanefireChosen = "";
    var size = lengthBytesUTF8(path) + 1;
    var ptr = _malloc(size);
    stringToUTF8(path, ptr, size);
    return ptr;
});
// clang-format on
#include <cstdlib>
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
    // The script reads up to a terminating zero, which a string_view does not promise.
    const std::string text(url);
    return lanefire_open_tab(text.c_str()) != 0;
#else
    return false;
#endif
}

bool BrowserFilePicker::HasChooser() const {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

void BrowserFilePicker::Open() {
#ifdef __EMSCRIPTEN__
    lanefire_choose_files();
#endif
}

std::string BrowserFilePicker::TakeChosen() {
#ifdef __EMSCRIPTEN__
    if (char* path = lanefire_take_chosen()) {
        // Copied before the free, since the buffer from _malloc belongs to this caller.
        std::string chosen(path);
        std::free(path);
        return chosen;
    }
#endif
    return {};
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
