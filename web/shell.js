// The page around the game: loading bar, saves in IndexedDB, the service worker, full screen on
// the first tap, and the automation entry (?script=NAME runs a script file served beside the page,
// headless, printing its output, as `lanefire --headless --script` does on the desktop).
"use strict";
var BUILD = "@BUILD@";
var lanefire = window.lanefire = {
  build: BUILD,
  log: [],            // every line the game printed
  started: performance.now(),
  firstFrameMs: null, // page start to the first frame drawn
  frames: 0,
  frameWork: [],      // the game's own milliseconds in each of the last frames (at most 1200)
  exitCode: null,     // a script's exit code once it finished
  scriptDone: false,
  // What the script language's `dump` would write now (screen, match, popups...), or null.
  state: function () {
    if (!Module.calledRun || !Module._lanefire_dump) return null;
    try { return JSON.parse(Module.UTF8ToString(Module._lanefire_dump())); } catch (e) { return null; }
  },
};

var params = new URLSearchParams(location.search);
var scriptName = params.get("script");
// Only plain names of files beside the page: no other origin, no path climbing.
if (scriptName !== null && !/^[A-Za-z0-9_.\-\/]+$/.test(scriptName) || (scriptName || "").indexOf("..") >= 0) {
  scriptName = null;
  console.error("lanefire: ?script= takes a file name beside the page");
}

var statusEl = document.getElementById("status");
var fillEl = document.getElementById("fill");
function setStatus(text) {
  var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
  if (m) fillEl.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))).toFixed(1) + "%";
  if (text) statusEl.textContent = text.replace(/\s*\(.*\)\s*$/, "…");
}
function fail(text) {
  statusEl.textContent = text;
  statusEl.className = "error";
  document.getElementById("loading").classList.remove("done");
}
function line(kind) {
  return function (text) {
    lanefire.log.push(text);
    (kind === "err" ? console.warn : console.log)(text);
  };
}

var Module = window.Module = {
  canvas: document.getElementById("canvas"),
  print: line("out"),
  printErr: line("err"),
  setStatus: setStatus,
  locateFile: function (path) { return path; },
  // Every frame, with the milliseconds the game spent in it; the first takes the loading screen away.
  lanefireFrame: function (workMs) {
    lanefire.frameWork.push(workMs);
    if (lanefire.frameWork.length > 1200) lanefire.frameWork.splice(0, 600);
    if (lanefire.firstFrameMs === null) {
      lanefire.firstFrameMs = performance.now() - lanefire.started;
      document.getElementById("loading").classList.add("done");
      // SDL sizes its window from the canvas's CSS box on a resize: one now, so the game lays out
      // its picture for the real viewport from the first frames.
      window.dispatchEvent(new Event("resize"));
    }
    lanefire.frames++;
  },
  lanefirePersist: function () { saving.asked++; copySaves(); },
  preRun: [function () {
    // The player's data folder lives in IndexedDB: loaded before the game starts, saved after
    // every file the game writes (see the engine's PersistBrowserData, and copySaves below).
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    Module.addRunDependency("saves");
    FS.syncfs(true, function (err) {
      if (err) console.error("lanefire: reading saves from IndexedDB failed: " + err);
      saving.loaded = true;
      Module.removeRunDependency("saves");
      if (saving.asked > saving.saved) copySaves();
    });
    if (scriptName) {
      Module.addRunDependency("script");
      fetch(scriptName, { cache: "no-store" }).then(function (r) {
        if (!r.ok) throw new Error("status " + r.status);
        return r.text();
      }).then(function (text) {
        FS.mkdir("/script");
        FS.writeFile("/script/" + scriptName.replace(/.*\//, ""), text);
        Module.removeRunDependency("script");
      }).catch(function (e) {
        fail("The script " + scriptName + " could not be read (" + e.message + ").");
        lanefire.scriptDone = true;
        lanefire.exitCode = 2;
      });
    }
  }],
  onRuntimeInitialized: function () {
    lanefire.runtimeReadyMs = performance.now() - lanefire.started;
    setStatus("Starting…");
    fillEl.style.width = "100%";
    if (scriptName) {
      var name = "/script/" + scriptName.replace(/.*\//, "");
      var code = 1;
      try {
        code = Module.callMain(["--headless", "--data-dir", "/tmp/script-data", "--script", name]);
      } catch (e) {
        if (e !== "unwind") { console.error(e); }
      }
      lanefire.exitCode = code;
      lanefire.scriptDone = true;
      console.log("lanefire: script finished with exit code " + code);
      document.getElementById("loading").classList.add("done");
      return;
    }
    Module.callMain([]);
  },
  onAbort: function (what) { fail("The game stopped: " + what); },
};

// The player's files (songs, progress, settings) are written to the data folder in memory and
// copied to IndexedDB: at once after every save the game makes (Module.lanefirePersist), and when
// the page goes out of sight (another tab, the phone's home screen: the browser may end a hidden
// page without a word). IDBFS copies only what changed since its last copy. One copy runs at a
// time; one asked for during it runs when it ends. A reload or a closed tab while a save is not
// yet copied would lose it (the browser drops a copy in flight with the page), so until then
// leaving asks the player to confirm, with the browser's own "changes may not be saved" prompt.
var saving = Module.lanefireSync = {
  loaded: false, // the saves were read back (before that a copy would empty IndexedDB)
  busy: false,   // a copy runs
  again: false,  // another copy was asked for while it ran
  asked: 0,      // saves the game made
  saved: 0,      // saves in IndexedDB (all those made before the last copy that ended well began)
  copies: 0,     // copies ended
  lastMs: null,  // how long the last copy took
};
function copySaves() {
  if (!saving.loaded) return; // the read-back asks for it once it is done
  if (saving.busy) { saving.again = true; return; }
  saving.busy = true;
  var covers = saving.asked;
  var start = performance.now();
  FS.syncfs(false, function (err) {
    if (err) console.error("lanefire: saving to IndexedDB failed: " + err);
    else saving.saved = Math.max(saving.saved, covers);
    saving.copies++;
    saving.lastMs = performance.now() - start;
    saving.busy = false;
    if (saving.again) { saving.again = false; copySaves(); }
  });
}
window.addEventListener("beforeunload", function (e) {
  if (saving.asked <= saving.saved) return;
  e.preventDefault();
  e.returnValue = ""; // what older browsers look for; the text shown is the browser's own
});
window.addEventListener("pagehide", copySaves);
document.addEventListener("visibilitychange", function () {
  if (document.visibilityState === "hidden") copySaves();
});

window.addEventListener("error", function (e) {
  if (/WebAssembly|wasm/i.test(String(e.message))) fail("This browser cannot run the game: " + e.message);
});

// Full screen on the first tap, where the browser allows it (phones; not in a desktop window).
document.addEventListener("touchend", function once() {
  document.removeEventListener("touchend", once);
  var el = document.documentElement;
  if (el.requestFullscreen && !document.fullscreenElement && !scriptName) {
    el.requestFullscreen({ navigationUI: "hide" }).catch(function () {});
  }
}, { passive: true });
// Sound: browsers start the audio context suspended and let a page resume it only in an event
// that counts as the player's activation (a touch's end, a click, a key; not a touch's start,
// which is all SDL listens to), so the first of those resumes SDL's context.
function resumeAudio() {
  var ctx = Module.SDL2 && Module.SDL2.audioContext;
  if (ctx && ctx.state === "suspended") ctx.resume().catch(function () {});
}
// The browser's back (a phone's back gesture, the back button) is the game's back button: the page
// keeps one history entry of its own, and a step back off it reaches the game as the back key
// (SDL reads the key "BrowserBack" as AC Back, the engine's "ac_back"). The entry is pushed again
// on the player's next touch or key, not at once: browsers skip entries a page pushed by itself,
// and a back with nothing left to close in the game leaves the page as usual.
var backArmed = false;
function armBack(e) {
  if (backArmed || scriptName || (e && e.isTrusted === false)) return;
  backArmed = true;
  history.pushState({ lanefire: "back" }, "");
}
function sendBackKey() {
  var key = { key: "BrowserBack", code: "BrowserBack", keyCode: 166, which: 166, bubbles: true };
  window.dispatchEvent(new KeyboardEvent("keydown", key));
  // Released a frame later, so that the game sees the press in a frame of its own.
  requestAnimationFrame(function () {
    requestAnimationFrame(function () { window.dispatchEvent(new KeyboardEvent("keyup", key)); });
  });
}
window.addEventListener("popstate", function () {
  if (!backArmed) return;
  backArmed = false;
  sendBackKey();
});
["touchend", "pointerup", "mousedown", "keydown", "click"].forEach(function (t) {
  document.addEventListener(t, resumeAudio, { capture: true, passive: true });
  document.addEventListener(t, armBack, { capture: true, passive: true });
});
// No pinch zoom, double-tap zoom or page scroll.
["gesturestart", "gesturechange", "dblclick"].forEach(function (t) {
  document.addEventListener(t, function (e) { e.preventDefault(); }, { passive: false });
});
document.addEventListener("touchmove", function (e) { e.preventDefault(); }, { passive: false });

// Offline after the first visit.
if ("serviceWorker" in navigator && !scriptName && location.protocol !== "file:") {
  navigator.serviceWorker.register("sw.js").catch(function (e) {
    console.warn("lanefire: no offline copy (" + e.message + ")");
  });
}
