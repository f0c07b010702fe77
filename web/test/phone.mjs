// Drives Debian's chromium, headless, as a phone (390x844 CSS pixels, device pixel ratio 3, touch)
// over the DevTools protocol on a pipe, and checks the browser build the way a player meets it:
// only touches and keys reach the game; the page's window.lanefire.state() is read (the same
// document as the script language's dump), never written.
//
//   node web/test/phone.mjs --url http://127.0.0.1:PORT/ --out DIR [--chromium PATH]
//
// Prints one line per check ("ok ..." / "FAIL ..."), the figures, and exits non-zero on a failure.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const args = Object.fromEntries(
  process.argv.slice(2).reduce((acc, a, i, all) => (a.startsWith("--") ? [...acc, [a.slice(2), all[i + 1]]] : acc), []));
const base = args.url;
const out = args.out;
const chromium = args.chromium || "/usr/bin/chromium";
if (!base || !out) {
  console.error("usage: phone.mjs --url URL --out DIR [--chromium PATH]");
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

const Viewport = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };
const Design = { width: 540, height: 960 };

// --- DevTools protocol over --remote-debugging-pipe (fd 3 in, fd 4 out, NUL-separated JSON) -----
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lanefire-chromium-"));
const browser = spawn(chromium, [
  "--headless=new", "--remote-debugging-pipe", `--user-data-dir=${profile}`, "--no-first-run",
  "--no-default-browser-check", "--no-sandbox", "--disable-dev-shm-usage", "--mute-audio",
  "--autoplay-policy=document-user-activation-required", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  "--ignore-gpu-blocklist", "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
  `--window-size=${Viewport.width},${Viewport.height}`, "about:blank",
], { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
let browserLog = "";
browser.stderr.on("data", (d) => { browserLog += d; });
const toBrowser = browser.stdio[3];
const fromBrowser = browser.stdio[4];

let nextId = 1;
const pending = new Map();
const listeners = [];
let buffer = Buffer.alloc(0);
fromBrowser.on("data", (chunk) => {
  buffer = Buffer.concat([buffer, chunk]);
  let end;
  while ((end = buffer.indexOf(0)) >= 0) {
    const message = JSON.parse(buffer.subarray(0, end).toString("utf8"));
    buffer = buffer.subarray(end + 1);
    if (message.id && pending.has(message.id)) {
      const { resolve, reject, method } = pending.get(message.id);
      pending.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
    } else if (message.method) {
      for (const l of listeners) l(message);
    }
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  const message = { id, method, params };
  if (sessionId) message.sessionId = sessionId;
  toBrowser.write(JSON.stringify(message) + "\0");
  return new Promise((resolve, reject) => pending.set(id, { resolve, reject, method }));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const results = [];
const figures = {};
function check(ok, what, detail = "") {
  results.push({ ok, what });
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ` (${detail})` : ""}`);
  return ok;
}

// --- One page (a tab) ----------------------------------------------------------------------
class Page {
  async open() {
    const { targetId } = await send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
    this.targetId = targetId;
    this.session = sessionId;
    this.console = [];
    // The browser's "leave this page?" prompts, answered as a player who reads it would: stay
    // (the page asks while it is still saving the player's files), then try again (navigate).
    this.prompts = [];
    listeners.push((m) => {
      if (m.sessionId !== this.session) return;
      if (m.method === "Page.javascriptDialogOpening") {
        this.prompts.push({ type: m.params.type, url: m.params.url, at: Date.now() });
        this.cmd("Page.handleJavaScriptDialog", { accept: m.params.type !== "beforeunload" }).catch(() => {});
      } else if (m.method === "Runtime.consoleAPICalled") {
        this.console.push(m.params.args.map((a) => a.value ?? a.description ?? "").join(" "));
      } else if (m.method === "Runtime.exceptionThrown") {
        this.console.push("exception: " + (m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text));
      }
    });
    await this.cmd("Runtime.enable");
    await this.cmd("Page.enable");
    await this.cmd("Network.enable");
    await this.cmd("Emulation.setDeviceMetricsOverride", Viewport);
    await this.cmd("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    return this;
  }
  cmd(method, params) { return send(method, params, this.session); }
  async eval(expression) {
    const r = await this.cmd("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }
  // Goes to `url`; where the page asks to stay, stays and tries again a moment later, as a player
  // would. Returns how many times it was asked.
  async navigate(url) {
    for (let asked = 0; ; asked++) {
      const before = this.prompts.length;
      await this.cmd("Page.navigate", { url });
      await sleep(100); // a prompt's event may follow the command's answer
      if (this.prompts.length === before) return asked;
      if (asked >= 20) throw new Error(`the page still asks to stay after ${asked} tries to leave it`);
      await sleep(500);
    }
  }
  async waitFor(expression, timeoutMs, what) {
    const start = Date.now();
    for (;;) {
      let value;
      try { value = await this.eval(expression); } catch { value = undefined; }
      if (value) return value;
      if (Date.now() - start > timeoutMs) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what || expression}`);
      await sleep(50);
    }
  }
  state() { return this.eval("window.lanefire && window.lanefire.state()"); }
  async waitForState(test, timeoutMs, what) {
    const start = Date.now();
    let last = null;
    for (;;) {
      last = await this.state().catch(() => null);
      if (last && test(last)) return last;
      if (Date.now() - start > timeoutMs) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}; last screen ${last && last.screen}`);
      await sleep(100);
    }
  }
  // Design coordinates (540x960, the game's portrait picture) to the page's CSS pixels: the
  // picture is letterboxed into the viewport, as the game draws it.
  toPage(x, y) {
    const scale = Math.min(Viewport.width / Design.width, Viewport.height / Design.height);
    const ox = (Viewport.width - Design.width * scale) / 2;
    const oy = (Viewport.height - Design.height * scale) / 2;
    return { x: ox + x * scale, y: oy + y * scale };
  }
  async touch(type, points) {
    await this.cmd("Input.dispatchTouchEvent", { type, touchPoints: points.map((p) => ({ ...p, id: 1, radiusX: 4, radiusY: 4, force: 1 })) });
  }
  async tap(x, y) {
    const p = this.toPage(x, y);
    await this.touch("touchStart", [p]);
    await sleep(80);
    await this.touch("touchEnd", []);
    await sleep(120);
  }
  async drag(from, to, steps = 12) {
    const a = this.toPage(...from);
    const b = this.toPage(...to);
    await this.touch("touchStart", [a]);
    for (let i = 1; i <= steps; i++) {
      await sleep(30);
      await this.touch("touchMove", [{ x: a.x + (b.x - a.x) * i / steps, y: a.y + (b.y - a.y) * i / steps }]);
    }
    await sleep(200);
    return async () => { await this.touch("touchEnd", []); };
  }
  async screenshot(file) {
    const { data } = await this.cmd("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(path.join(out, file), Buffer.from(data, "base64"));
    return path.join(out, file);
  }
  async close() { await send("Target.closeTarget", { targetId: this.targetId }); }
  // Closes the tab as a player does (its leave prompt runs first); where the page asks to stay,
  // stays and tries again a moment later. Returns how many times it was asked.
  async closeAsPlayer() {
    for (let asked = 0; ; asked++) {
      const before = this.prompts.length;
      await this.cmd("Page.close");
      await sleep(300);
      if (this.prompts.length === before) return asked;
      if (asked >= 20) throw new Error(`the page still asks to stay after ${asked} tries to close it`);
      await sleep(500);
    }
  }
}

async function main() {
  await send("Target.setDiscoverTargets", { discover: false }).catch(() => {});
  let page = await new Page().open();
  currentPage = page;

  // --- First visit: load, first frame, main screen ---
  const t0 = Date.now();
  await page.navigate(base);
  const firstFrame = await page.waitFor("window.lanefire && window.lanefire.firstFrameMs", 20000, "the first frame");
  figures.firstFrameMs = Math.round(firstFrame);
  figures.runtimeReadyMs = Math.round(await page.eval("window.lanefire.runtimeReadyMs"));
  const main = await page.waitForState((s) => s.screen === "MainScreen", 20000, "the main screen");
  figures.mainScreenMs = Date.now() - t0;
  await sleep(1200); // let its entry animation finish for the picture
  await page.screenshot("main.png");
  check(main.screen === "MainScreen", "the main screen appears", `first frame ${figures.firstFrameMs} ms, main screen ${figures.mainScreenMs} ms after navigation`);
  // Start-up against its budgets (first frame 3 s, main screen 5 s): figures, not checks, as speed
  // is shown by measurements; on a busy machine the same build takes twice as long.
  console.log(`figure first frame ${figures.firstFrameMs} ms (budget 3000: ${figures.firstFrameMs <= 3000 ? "within" : "OVER"}), ` +
              `main screen ${figures.mainScreenMs} ms (budget 5000: ${figures.mainScreenMs <= 5000 ? "within" : "OVER"}), ` +
              `load ${fs.readFileSync("/proc/loadavg", "utf8").split(" ")[0]}`);

  // The canvas fills the viewport, and its pixels hold the game's picture at its design size
  // letterboxed (the browser scales the canvas to the screen): the design width or height exactly,
  // the other side in the viewport's proportions, never more pixels than the screen has.
  const canvas = await page.eval(`(() => { const c = document.getElementById("canvas"); const r = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, dpr: devicePixelRatio }; })()`);
  const fit = Math.min(Viewport.width / Design.width, Viewport.height / Design.height);
  const want = { w: Math.floor(Viewport.width / fit), h: Math.floor(Viewport.height / fit) };
  check(canvas.cssW === Viewport.width && canvas.cssH === Viewport.height && Math.abs(canvas.w - want.w) <= 1 && Math.abs(canvas.h - want.h) <= 1 &&
        (canvas.w === Design.width || canvas.h === Design.height) && canvas.w <= Viewport.width * Viewport.deviceScaleFactor,
        "the canvas fills the viewport and holds the picture at its design size", `${JSON.stringify(canvas)}, expected ${want.w}x${want.h}`);

  // --- Sound: suspended until the first touch, running after it ---
  const audioBefore = await page.eval("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");

  // --- By touch only: PLAY -> FREE PLAY -> Tutorial -> the match ---
  await page.tap(270, 770); // PLAY
  await page.waitForState((s) => s.screen === "PlayModeScreen", 5000, "the play mode screen");
  const audioAfter = await page.waitFor("Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running' && 'running'", 3000, "the audio context to run").catch(() =>
    page.eval("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"));
  check(audioAfter === "running", "the audio context runs after the first tap", `before: ${audioBefore}, after: ${audioAfter}`);
  await sleep(600);
  await page.tap(270, 260); // FREE PLAY
  await page.waitForState((s) => s.screen === "FreePlayScreen", 5000, "the song list");
  await sleep(800);

  // --- The browser's back (a phone's back gesture) is the game's back button ---
  await page.eval("history.back(), 1");
  const backed = await page.waitForState((s) => s.screen === "PlayModeScreen", 5000, "the play mode screen after the browser's back").catch((e) => e);
  check(!(backed instanceof Error), "the browser's back leaves the song list", backed instanceof Error ? backed.message : "back on the play mode screen");
  await sleep(600);
  await page.tap(270, 260); // FREE PLAY again
  await page.waitForState((s) => s.screen === "FreePlayScreen", 5000, "the song list");
  await sleep(800);

  await page.tap(446, 320); // PLAY beside the Tutorial
  const inMatch = await page.waitForState((s) => s.screen === "PlayScreen" && s.match, 8000, "the match screen");
  // --- The match waits for the sound ---
  // The browser holds the page's sound again while the count runs (as it does before the first
  // touch, and phones do during a call): GO must wait, or the song would start late.
  await page.eval("Module.SDL2.audioContext.suspend().then(() => 1)");
  await sleep(5000); // longer than the count
  const held = await page.state();
  check(held && held.match && held.match.isPlaying === false && held.match.songClock === null, "GO waits while the sound is held",
        held && held.match ? `isPlaying ${held.match.isPlaying}, clock ${held.match.clock}, song ${held.match.songClock}` : "no match");
  await page.tap(270, 600); // a touch lets the sound run again
  const running = await page.waitForState((s) => s.match && s.match.isPlaying, 15000, "the match to run").catch((e) => e);
  check(inMatch && running && running.match && running.match.isPlaying === true, "a route of taps reaches a running match",
        running instanceof Error ? running.message : `screen ${running.screen}, frame ${running.frame}`);
  // The song as heard and the match clock, read together in one document, over a few seconds.
  let worstGap = null, samples = 0;
  for (let i = 0; i < 60 && samples < 25; i++) {
    const s = await page.state();
    if (s && s.match && typeof s.match.songClock === "number") {
      const gap = Math.abs(s.match.clock - s.match.songClock);
      if (s.match.clock > 0.5) { worstGap = Math.max(worstGap ?? 0, gap); samples++; }
    }
    await sleep(120);
  }
  figures.clockGapMs = worstGap === null ? null : Math.round(worstGap * 1000 * 10) / 10;
  // Within a tenth of a second: a song started before the sound ran would be behind by the whole
  // wait (seconds); a busy machine delays the browser's audio callbacks by a few frames.
  check(samples >= 10 && worstGap <= 0.1, "the song position and the match clock agree",
        `${samples} readings, largest gap ${figures.clockGapMs} ms`);
  await page.screenshot("match.png");

  // --- Escape opens the pause, the browser's back closes it ---
  const key = (type) => page.cmd("Input.dispatchKeyEvent", { type, key: "Escape", code: "Escape", windowsVirtualKeyCode: 27, nativeVirtualKeyCode: 27 });
  const escape = async () => { await key("keyDown"); await sleep(60); await key("keyUp"); };
  // In full screen (the first tap asked for it) the browser keeps the first Escape to leave it.
  const fullscreen = await page.eval("!!document.fullscreenElement");
  await escape();
  if (fullscreen) {
    await sleep(400);
    await escape();
  }
  const paused = await page.waitForState((s) => s.popups && s.popups.length > 0, 5000, "a popup after Escape").catch((e) => e);
  await sleep(800);
  await page.eval("history.back(), 1");
  const resumed = await page.waitForState((s) => s.popups && s.popups.length === 0, 5000, "the popup to close after the browser's back").catch((e) => e);
  check(!(paused instanceof Error) && !(resumed instanceof Error), "Escape opens a popup and the browser's back closes it",
        paused instanceof Error ? paused.message : resumed instanceof Error ? resumed.message : `opened ${JSON.stringify(paused.popups)}${fullscreen ? " (after leaving full screen)" : ""}, then none`);
  await page.waitForState((s) => s.match && s.match.isPlaying, 10000, "the match to run again").catch(() => null);

  // --- A drag moves the target ---
  // The target sits on the row of lane rings near the bottom; the rest of the match moves by
  // itself, so only that band is compared, against the same band over the same time untouched.
  const band = [800, 880];
  const still0 = await page.screenshot("still-0.png");
  await sleep(560);
  const still1 = await page.screenshot("still-1.png");
  await page.eval(`window.__seen = {}; ["touchstart","touchmove","touchend"].forEach(t => document.getElementById("canvas").addEventListener(t, () => { window.__seen[t] = (window.__seen[t] || 0) + 1; }, { passive: true })); 1`);
  const before = await page.screenshot("drag-before.png");
  const release = await page.drag([270, 840], [430, 840]);
  const after = await page.screenshot("drag-after.png");
  await release();
  const seen = await page.eval("window.__seen");
  figures.dragBandChange = bandChange(before, after, page, band);
  figures.stillBandChange = bandChange(still0, still1, page, band);
  check(figures.dragBandChange > 0.01 && figures.dragBandChange > 3 * figures.stillBandChange, "a drag moves the target",
        `the target's band changed ${(100 * figures.dragBandChange).toFixed(2)}% of its pixels, untouched ${(100 * figures.stillBandChange).toFixed(2)}%; canvas saw ${JSON.stringify(seen)}`);

  // --- A save survives a reload ---
  const saveBefore = (await page.state()).save;
  await sleep(500);
  await page.navigate(base);
  await page.waitForState((s) => s.screen === "MainScreen", 20000, "the main screen after reload");
  const saveAfter = (await page.state()).save;
  const parse = (s) => { try { return JSON.parse(s); } catch { return null; } };
  const a = parse(saveBefore), b = parse(saveAfter);
  // Every start counts itself in the comeback reminder's index, so a page that got its saves back
  // shows the count before the reload plus one; a page that lost them would start again at 1.
  const launches = (d) => d && d.AndroidPNIndexes ? d.AndroidPNIndexes.REMIND_COMEBACK : undefined;
  const rest = (d) => JSON.stringify({ ...d, AndroidPNIndexes: undefined });
  const same = a && b && rest(a) === rest(b);
  check(same && launches(b) === launches(a) + 1, "the save survives a reload",
        a && b ? `${saveAfter.length} bytes back, starts counted ${launches(a)} -> ${launches(b)}, other fields ${same ? "equal" : "differ"}` : "no save document");

  // --- Offline on the second load ---
  const controlled = await page.waitFor("navigator.serviceWorker && navigator.serviceWorker.controller !== null", 10000, "the service worker").catch(() => false);
  await page.cmd("Network.emulateNetworkConditions", { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await page.navigate(base);
  const offline = await page.waitForState((s) => s.screen === "MainScreen", 20000, "the main screen offline").catch((e) => e);
  check(controlled && !(offline instanceof Error), "the page works offline on the second load",
        offline instanceof Error ? offline.message : "main screen drawn with the network off");
  await page.cmd("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

  // --- The script language on the web ---
  await page.navigate(base + "?script=tests/smoke.txt");
  await page.waitFor("window.lanefire && window.lanefire.scriptDone", 60000, "the script");
  const exit = await page.eval("window.lanefire.exitCode");
  const printed = await page.eval("window.lanefire.log.join('\\n')");
  fs.writeFileSync(path.join(out, "script-output.txt"), printed + "\n");
  // `dump -` prints the document over several lines, from a line "{" to a line "}".
  const lines = printed.split("\n");
  const first = lines.indexOf("{"), last = lines.indexOf("}", first);
  let dumped = null;
  try { dumped = JSON.parse(lines.slice(first, last + 1).join("\n")); } catch { dumped = null; }
  check(exit === 0 && dumped && dumped.screen === "MainScreen", "?script= runs the script language and prints its dump",
        `exit ${exit}, dump screen ${dumped && dumped.screen}`);

  // --- Reminders: through the browser's notifications only when the player allows them ---
  // A day passes in a script; first with notifications not allowed (the browser's default here),
  // then after the player allowed them (the browser's permission, as its prompt would set it).
  const shown = () => page.eval(`navigator.serviceWorker.getRegistration().then((r) => r ? r.getNotifications() : [])
      .then((list) => list.map((n) => n.title + ": " + n.body))`);
  const reminderRun = async () => {
    await page.navigate(base + "?script=tests/reminder.txt");
    await page.waitFor("window.lanefire && window.lanefire.scriptDone", 60000, "the reminder script");
    await sleep(500); // the service worker shows it asynchronously
    return { exit: await page.eval("window.lanefire.exitCode"), log: await page.eval("window.lanefire.log.join('\\n')"), shown: await shown() };
  };
  const permission0 = await page.eval("typeof Notification === 'undefined' ? 'none' : Notification.permission");
  const refused = await reminderRun();
  check(refused.exit === 0 && refused.shown.length === 0 && /not allowed this page to show notifications/.test(refused.log),
        "no reminder is shown while notifications are not allowed", `permission ${permission0}, ${refused.shown.length} shown`);
  await send("Browser.grantPermissions", { origin: new URL(base).origin, permissions: ["notifications"] });
  const allowed = await reminderRun();
  figures.reminderShown = allowed.shown;
  check(allowed.exit === 0 && allowed.shown.length === 1 && /Lanefire/.test(allowed.shown[0]), "the reminder is shown once notifications are allowed",
        JSON.stringify(allowed.shown));
  await send("Browser.resetPermissions", {});

  // --- Frame rate in a HARD match (a figure: headless chromium draws with a software GL here) ---
  await openSongList(page);
  await page.tap(338, 320); // the Tutorial's difficulty: EASY -> NORMAL
  await sleep(400);
  await page.tap(338, 320); // -> HARD
  await sleep(400);
  await page.tap(446, 320);
  const hard = await page.waitForState((s) => s.match && s.match.isPlaying, 15000, "the HARD match to run").catch((e) => e);
  if (!(hard instanceof Error)) {
    const framesBefore = await page.eval("window.lanefire.frames");
    const times = await page.eval(`new Promise((done) => { const t = []; const f = (now) => { t.push(now);
        if (now - t[0] < 8000) requestAnimationFrame(f); else done(t); }; requestAnimationFrame(f); })`);
    const gaps = times.slice(1).map((t, i) => t - times[i]).sort((x, y) => x - y);
    const after = await page.state();
    // The game's own part of each frame (its step, drawing and the frame's upload), as the page
    // timed it around every frame the browser called.
    const work = (await page.eval(`window.lanefire.frameWork.slice(-(window.lanefire.frames - ${framesBefore}))`)).sort((x, y) => x - y);
    figures.hardMatch = {
      difficulty: hard.context.selectedDiff,
      fps: Math.round(10 * gaps.length / ((times[times.length - 1] - times[0]) / 1000)) / 10,
      medianMs: Math.round(10 * gaps[Math.floor(gaps.length / 2)]) / 10,
      p95Ms: Math.round(10 * gaps[Math.floor(gaps.length * 0.95)]) / 10,
      over25Ms: gaps.filter((g) => g > 25).length,
      frames: gaps.length,
      workMedianMs: work.length ? Math.round(10 * work[Math.floor(work.length / 2)]) / 10 : null,
      workP95Ms: work.length ? Math.round(10 * work[Math.floor(work.length * 0.95)]) / 10 : null,
      stillPlaying: !!(after && after.match && after.match.isPlaying),
    };
    console.log(`figure HARD match frame rate: ${JSON.stringify(figures.hardMatch)}`);
  } else {
    check(false, "a HARD match runs for the frame rate figure", hard.message);
  }

  page = await mySongs(page); // it closes the tab once and goes on in a new one

  // --- Other windows: the canvas follows a resize, holds the picture at its design size, and never
  // has more pixels than the screen ---
  const canvasSize = `(() => { const c = document.getElementById("canvas"); const r = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cssW: r.width, cssH: r.height }; })()`;
  for (const window of [
    { width: 1280, height: 720, deviceScaleFactor: 1, want: { w: 1280, h: 720 }, what: "a landscape desktop window lower than the picture: the screen's own pixels" },
    { width: 1500, height: 1200, deviceScaleFactor: 2, want: { w: 1200, h: 960 }, what: "a large high-DPI window: the picture's design height" },
  ]) {
    await page.cmd("Emulation.setDeviceMetricsOverride", { width: window.width, height: window.height, deviceScaleFactor: window.deviceScaleFactor, mobile: false });
    const seen = await page.waitFor(`(() => { const s = ${canvasSize}; return s.w === ${window.want.w} && s.h === ${window.want.h} && s; })()`, 3000, "the canvas to follow")
      .catch(() => page.eval(canvasSize));
    check(seen.cssW === window.width && seen.cssH === window.height && seen.w === window.want.w && seen.h === window.want.h,
          `the canvas in ${window.what}`, `${window.width}x${window.height} at ${window.deviceScaleFactor}: ${JSON.stringify(seen)}, expected ${window.want.w}x${window.want.h}`);
    await sleep(300);
    await page.screenshot(`window-${window.width}x${window.height}.png`);
  }

  await page.close();
}

// --- Songs of one's own: Import opens the browser's file chooser, which is answered with files
// made for the purpose (web-test.sh); the song appears, a reload keeps it, its PLAY starts its
// match, and at the 0.5x practice speed too. ---
// A fresh page load, then PLAY and FREE PLAY by taps: the song list.
async function openSongList(page) {
  return { asked: await page.navigate(base), ...await songListByTaps(page) };
}
// From a page being loaded: PLAY and FREE PLAY by taps once the main screen is up.
async function songListByTaps(page) {
  await page.waitForState((s) => s.screen === "MainScreen", 20000, "the main screen");
  await sleep(1200);
  await page.tap(270, 770); // PLAY
  await page.waitForState((s) => s.screen === "PlayModeScreen", 5000, "the play mode screen");
  await sleep(600);
  await page.tap(270, 260); // FREE PLAY
  const list = await page.waitForState((s) => s.screen === "FreePlayScreen", 5000, "the song list");
  await sleep(800);
  return list;
}

async function mySongs(page) {
  // Returns the tab it ends in.
  const fixtures = path.join(out, "fixtures");
  // A reload and the taps to the My songs tab; `waitMs` for the page's copy to IndexedDB first.
  const toMySongs = async (waitMs = 10000) => {
    if (waitMs > 0) await page.waitFor("!Module.lanefireSync || !Module.lanefireSync.busy", waitMs, "the copy to IndexedDB").catch(() => null);
    const { asked } = await openSongList(page);
    await page.tap(400, 146); // MY SONGS
    await sleep(600);
    return asked;
  };
  const chooser = [];
  listeners.push((m) => { if (m.sessionId === page.session && m.method === "Page.fileChooserOpened") chooser.push(m.params); });
  await page.cmd("Page.setInterceptFileChooserDialog", { enabled: true });
  await toMySongs();
  const known = new Set((await page.state()).mySongs.map((s) => s.id));
  // One plain audio file (charted by its onsets), a file named as audio that the browser cannot
  // decode (refused, nothing stored; Import then chooses again), and a chart chosen together
  // with its audio. The first is followed by a reload at once, the moment it is listed, the last
  // by closing the tab at once: the page stores a song in memory and copies it to IndexedDB, and
  // leaving during the copy must not lose it.
  const cases = [
    { what: "a click track (OGG)", files: ["click.ogg"], title: "click", leave: "reload" },
    { what: "a text file named .ogg", files: ["not_audio.ogg"], refused: /not_audio\.ogg: not an audio file this game can read/ },
    { what: "a chart with its audio (SSC + OGG)", files: ["song.ssc", "click.ogg"], title: "Phone Clicks", leave: "close" },
  ];
  const imported = [];
  for (const c of cases) {
    chooser.length = 0;
    await page.tap(440, 288); // Import
    const opened = await page.waitFor("1", 10, "").then(async () => {
      for (let i = 0; i < 50 && !chooser.length; i++) await sleep(100);
      return chooser[0];
    });
    if (!check(!!opened, `Import opens the browser's file chooser for ${c.what}`, opened ? `mode ${opened.mode}` : "no chooser")) continue;
    await page.cmd("DOM.setFileInputFiles", { files: c.files.map((f) => path.join(fixtures, f)), backendNodeId: opened.backendNodeId });
    if (c.refused) {
      const said = await page.waitFor(`window.lanefire.log.find((l) => /my songs: /.test(l) && ${c.refused}.test(l))`, 30000, "the refusal").catch((e) => e);
      await sleep(300);
      const now = (await page.state()).mySongs;
      await page.screenshot("mysongs-refused.png");
      check(!(said instanceof Error) && now.length === known.size, `${c.what} chosen in the file chooser is refused with a message`,
            said instanceof Error ? said.message : `${said.slice(0, 160)}; ${now.length} songs`);
      continue;
    }
    const after = await page.waitForState((s) => s.mySongs.some((m) => !known.has(m.id)), 30000, `the song from ${c.what}`).catch((e) => e);
    const added = after instanceof Error ? null : after.mySongs.find((m) => !known.has(m.id));
    check(added && added.title === c.title, `${c.what} chosen in the file chooser is imported`,
          added ? `"${added.title}" as ${added.id}` : after.message);
    if (added) { known.add(added.id); imported.push(added); }
    if (added && c.leave) {
      let asked = 0;
      if (c.leave === "close") {
        asked = await page.closeAsPlayer();
        page = currentPage = await new Page().open();
      }
      asked += await toMySongs(0);
      const back = (await page.state()).mySongs;
      const kept = back.some((m) => m.id === added.id);
      check(kept, `${c.what} is still listed after ${c.leave === "close" ? "closing its tab" : "a reload"} the moment it was imported${c.leave === "close" ? ", in a new tab" : ""}`,
            `${asked ? `the page asked to stay ${asked} time(s), then let the player leave` : "the page did not ask to stay"}; listed: ${back.map((m) => m.title).join(", ") || "nothing"}`);
      if (!kept) { known.delete(added.id); imported.pop(); } // the checks below count what is there
    }
    await sleep(600);
  }
  await page.cmd("Page.setInterceptFileChooserDialog", { enabled: false });
  if (!imported.length) return page;

  // The first cell's PLAY starts its match (the list goes by title).
  const byTitle = (a, b) => (a.title < b.title ? -1 : a.title > b.title ? 1 : a.id < b.id ? -1 : 1);
  const first = [...(await page.state()).mySongs].sort(byTitle)[0];
  const play = async (what, speed) => {
    await page.tap(450, 437); // the first song's PLAY
    const match = await page.waitForState((s) => s.match && s.match.isPlaying, 30000, what).catch((e) => e);
    let ok = !(match instanceof Error) && match.match.mySong === first.id && match.match.speed === speed;
    // Its music plays (decoded by the browser, stretched at a practice speed) and keeps with the
    // match clock, as the catalogue's songs do above.
    let worst = null, readings = 0;
    const heard = ok && await page.waitForState((s) => s.match && typeof s.match.songClock === "number" && s.match.clock > 0.5,
                                                20000, "its music").catch(() => false);
    for (let i = 0; heard && i < 20 && readings < 8; i++) {
      const s = await page.state();
      if (s && s.match && typeof s.match.songClock === "number" && s.match.clock > 0.5) {
        worst = Math.max(worst ?? 0, Math.abs(s.match.clock - s.match.songClock));
        readings++;
      }
      await sleep(120);
    }
    if (ok && speed !== 1) await page.screenshot("mysong-practice.png");
    ok = ok && readings >= 5 && worst <= 0.1;
    check(ok, what, match instanceof Error ? match.message
      : `song ${match.match.mySong}, speed ${match.match.speed}; ${readings} readings of its music, largest gap to the match clock ${worst === null ? "-" : Math.round(worst * 1000)} ms`);
  };
  await play(`PLAY on "${first.title}" starts its match`, 1);

  // A reload finds them (the data folder in IndexedDB), listed in the tab; with every copy done,
  // the page lets the reload go without asking.
  figures.lastCopyMs = await page.eval("Module.lanefireSync && Math.round(Module.lanefireSync.lastMs)");
  const asked = await toMySongs();
  const back = (await page.state()).mySongs;
  await page.screenshot("mysongs-reloaded.png");
  check(imported.every((m) => back.some((b) => b.id === m.id)) && asked === 0, "imported songs survive a reload, which the page lets go at once",
        `${back.map((b) => b.title).join(", ")}; the page asked to stay ${asked} time(s); the last copy to IndexedDB took ${figures.lastCopyMs} ms`);

  // At the 0.5x practice speed.
  await page.tap(135, 62); // the speed: 1x -> 0.75x
  await sleep(400);
  await page.tap(135, 62); // -> 0.5x
  await sleep(400);
  await page.screenshot("mysongs-speed.png");
  await play(`at 0.5x, PLAY on "${first.title}" starts a practice match`, 0.5);
  return page;
}

// The share of pixels that differ (by more than a little, any channel) between two screenshots,
// in the rows of the design-space band [y0, y1).
function bandChange(fileA, fileB, page, [y0, y1]) {
  const a = decodePng(fileA), b = decodePng(fileB);
  if (a.width !== b.width || a.height !== b.height) return 1;
  const top = Math.round(page.toPage(0, y0).y * Viewport.deviceScaleFactor);
  const bottom = Math.round(page.toPage(0, y1).y * Viewport.deviceScaleFactor);
  let differ = 0, total = 0;
  for (let y = Math.max(0, top); y < Math.min(a.height, bottom); y++) {
    for (let x = 0; x < a.width; x++) {
      const i = (y * a.width + x) * a.channels;
      let d = 0;
      for (let c = 0; c < 3; c++) d = Math.max(d, Math.abs(a.pixels[i + c] - b.pixels[i + c]));
      if (d > 24) differ++;
      total++;
    }
  }
  return total ? differ / total : 0;
}

// A PNG's pixels (8-bit RGB or RGBA, not interlaced: what the browser's screenshots are).
function decodePng(file) {
  const data = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, channels = 4;
  const parts = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const type = data.toString("ascii", at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") parts.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(parts));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = y * (stride + 1) + 1;
    for (let x = 0; x < stride; x++) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = raw[src + x];
      if (filter === 1) v += left;
      else if (filter === 2) v += up;
      else if (filter === 3) v += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        v += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, pixels };
}
import zlib from "node:zlib";

let currentPage = null;
const watchdog = setTimeout(() => { console.error("FAIL the test took longer than 360 s"); finish(1); }, 360000);
function finish(code) {
  clearTimeout(watchdog);
  console.log("figures " + JSON.stringify(figures));
  if (currentPage) fs.writeFileSync(path.join(out, "console.txt"), currentPage.console.join("\n") + "\n");
  try { browser.kill("SIGTERM"); } catch {}
  try { fs.rmSync(profile, { recursive: true, force: true }); } catch {}
  process.exit(code);
}
main().then(() => finish(results.every((r) => r.ok) ? 0 : 1)).catch((e) => {
  console.log(`FAIL ${e.message}`);
  if (browserLog) fs.writeFileSync(path.join(out, "chromium.log"), browserLog);
  finish(1);
});
