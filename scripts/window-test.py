#!/usr/bin/env python3
"""The game in a real window, played with real X input.

Starts a private X server (Xvfb), opens `lanefire` in it and plays as a person would, with the
mouse and keyboard driven by xdotool: PLAY, FREE PLAY (after the window was resized to a landscape
shape, so the picture is letterboxed), the Tutorial's PLAY, and in the running match a drag and a
lane key that each move the target. The game runs an automation script that only waits and writes
its state (`dump`) every few frames; this test reads that state to know when to act, and never
tells the game what to do. Screenshots of the whole X screen are kept in the work folder.

    scripts/window-test.py --lanefire build/rel/app/lanefire --assets assets --work /tmp/window-test
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import time

DESIGN_W, DESIGN_H = 540, 960


class Failure(Exception):
    pass


def start_x_server():
    """A private Xvfb on a free display; returns (process, display)."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        raise Failure("Xvfb did not start")
    return server, ":" + number


class Window:
    """The game's window and the mapping from design pixels to X screen pixels."""

    def __init__(self, env):
        self.env = env
        found = self.xdotool("search", "--sync", "--onlyvisible", "--name", "^Lanefire$").split()
        if not found:
            raise Failure("no Lanefire window appeared")
        self.id = found[0]

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True,
                              text=True, timeout=30).stdout

    def geometry(self):
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", self.id).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def to_screen(self, x, y):
        """Design pixels to X screen pixels, through the letterbox of the window's current size."""
        wx, wy, ww, wh = self.geometry()
        scale = min(ww / DESIGN_W, wh / DESIGN_H)
        left = (ww - round(DESIGN_W * scale)) // 2
        top = (wh - round(DESIGN_H * scale)) // 2
        return round(wx + left + x * scale), round(wy + top + y * scale)

    def move(self, x, y):
        sx, sy = self.to_screen(x, y)
        self.xdotool("mousemove", "--sync", str(sx), str(sy))

    def click(self, x, y):
        self.move(x, y)
        self.xdotool("mousedown", "1")
        time.sleep(0.08)
        self.xdotool("mouseup", "1")

    def key(self, name):
        self.xdotool("key", "--window", self.id, name)

    def resize(self, width, height):
        self.xdotool("windowsize", "--sync", self.id, str(width), str(height))

    def picture_box(self):
        """Where the picture should be on the X screen: (left, top, width, height)."""
        wx, wy, ww, wh = self.geometry()
        scale = min(ww / DESIGN_W, wh / DESIGN_H)
        w, h = round(DESIGN_W * scale), round(DESIGN_H * scale)
        return wx + (ww - w) // 2, wy + (wh - h) // 2, w, h


def pixel(png, x, y, env):
    """The (r, g, b) of one pixel of a PNG."""
    out = subprocess.run(["convert", png, "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"], env=env,
                         check=True, capture_output=True, text=True, timeout=30).stdout
    rgb = out.splitlines()[-1].split("(")[1].split(")")[0].split(",")[:3]
    return tuple(int(float(v)) for v in rgb)


def letterbox_fault(png, window, env):
    """Why the picture does not fit the window with its shape kept (bars beside it black, the
    picture reaching from the window's top to its bottom, nothing cropped), or None when it does."""
    wx, wy, ww, wh = window.geometry()
    left, top, w, h = window.picture_box()
    for x in (wx + (left - wx) // 2, left + w + (wx + ww - left - w) // 2):  # the middle of each bar
        for y in (wy + 5, wy + wh // 2, wy + wh - 5):
            if max(pixel(png, x, y, env)) > 8:
                return f"{png}: the bar at ({x}, {y}) is not black: the picture is not letterboxed"
    for y in (top + 3, top + h // 2, top + h - 3):  # the picture's own background, top to bottom
        if max(pixel(png, left + w // 2, y, env)) <= 8:
            return f"{png}: the picture is missing at ({left + w // 2}, {y}): cropped or not scaled"
    return None


def read_state(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None  # not written yet, or caught half way through a write


def wait_for(path, what, test, seconds=30):
    deadline = time.monotonic() + seconds
    last = None
    while time.monotonic() < deadline:
        state = read_state(path)
        if state is not None:
            last = state
            if test(state):
                return state
        time.sleep(0.05)
    summary = None if last is None else {k: last.get(k) for k in ("frame", "screen", "popups", "match")}
    raise Failure(f"waited {seconds} s for {what}; last state: {summary}")


def play_moves(window, state_file, shot):
    """In the match: a press held through the countdown, a drag across the lanes and three lane
    keys, each seen to move the target. Returns the x the drag put the target at."""
    # Press during the countdown and keep the button down: the target follows once play starts.
    window.move(195, 700)
    window.xdotool("mousedown", "1")
    wait_for(state_file, "the match to start", lambda s: (s.get("match") or {}).get("isPlaying"))
    wait_for(state_file, "the held press to put the target on lane 1",
             lambda s: (s.get("match") or {}).get("targetLane") == 0)
    for x in range(195, 350, 10):  # drag across to lane 4
        window.move(x, 700)
        time.sleep(0.02)
    state = wait_for(state_file, "the drag to put the target on lane 4",
                     lambda s: (s.get("match") or {}).get("targetLane") == 3)
    dragged_x = state["match"]["targetX"]
    shot("3-match-dragged.png")
    window.xdotool("mouseup", "1")

    for key, lane, name in (("f", 1, "the F key"), ("Right", 3, "the right arrow"), ("j", 2, "the J key")):
        window.key(key)
        wait_for(state_file, f"{name} to put the target on lane {lane + 1}",
                 lambda s, lane=lane: (s.get("match") or {}).get("targetLane") == lane)
    shot("4-match-key.png")
    return dragged_x


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lanefire", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()

    work = os.path.abspath(args.work)
    lanefire = os.path.abspath(args.lanefire)
    assets = os.path.abspath(args.assets)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "data"))
    state_file = os.path.join(work, "state.json")
    # The game's own script only watches: it writes its state every five frames for two minutes.
    with open(os.path.join(work, "watch.txt"), "w") as script:
        script.write("# Writes the state for the window test to read; it presses nothing.\n")
        script.write(f"frames 5\ndump {state_file}\n" * (60 * 120 // 5))
        script.write("quit\n")

    server, display = start_x_server()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    log = open(os.path.join(work, "game.log"), "w")
    game = subprocess.Popen([lanefire, "--data-dir", os.path.join(work, "data"), "--assets", assets,
                             "--script", os.path.join(work, "watch.txt")],
                            env=env, cwd=work, stdout=log, stderr=subprocess.STDOUT)

    def shot(name):
        subprocess.run(["import", "-window", "root", os.path.join(work, name)], env=env, check=False,
                       capture_output=True, timeout=30)

    try:
        window = Window(env)
        wait_for(state_file, "the main screen", lambda s: s.get("screen") == "MainScreen")
        time.sleep(1.5)  # the main screen's entrance
        shot("1-main.png")

        window.click(270, 770)  # PLAY
        wait_for(state_file, "the play mode screen after a click on PLAY",
                 lambda s: s.get("screen") == "PlayModeScreen")
        time.sleep(1)

        # A landscape window: the picture keeps its shape between bars, and clicks still land.
        window.resize(1000, 700)
        # The game draws the new shape on its next frames; a busy machine may take a while.
        deadline = time.monotonic() + 10
        while True:
            time.sleep(0.5)
            shot("2-mode-landscape.png")
            fault = letterbox_fault(os.path.join(work, "2-mode-landscape.png"), window, env)
            if fault is None:
                break
            if time.monotonic() > deadline:
                raise Failure(fault)
        window.click(90, 300)  # FREE PLAY, near its lower left corner
        wait_for(state_file, "the song list after a click on FREE PLAY in a 1000x700 window",
                 lambda s: s.get("screen") == "FreePlayScreen")
        time.sleep(1)
        window.resize(540, 960)
        time.sleep(0.5)
        window.click(445, 320)  # the Tutorial's PLAY
        wait_for(state_file, "the match", lambda s: s.get("screen") == "PlayScreen")

        # On a slow machine the test may take so long between its moves that the notes it lets
        # fall past use up the hearts; then it does what a player would: REPLAY, and try again.
        for attempt in range(3):
            try:
                dragged_x = play_moves(window, state_file, shot)
                break
            except Failure:
                state = read_state(state_file) or {}
                if state.get("screen") != "LoseScreen" or attempt == 2:
                    raise
                print("window test: the match was lost before the moves were seen; REPLAY", file=sys.stderr)
                window.move(20, 940)  # let go of the button away from the lose screen's buttons
                window.xdotool("mouseup", "1")
                time.sleep(1)
                window.click(270, 615)  # the lose screen's REPLAY
                wait_for(state_file, "the match again after REPLAY", lambda s: s.get("screen") == "PlayScreen")

        window.key("Escape")
        wait_for(state_file, "Escape to pause the match", lambda s: (s.get("popups") or [None])[-1] == "PopupPause")
        shot("5-paused.png")
        print(f"window test: passed (dragged to x {dragged_x:.3f}; screenshots in {work})")
        return 0
    except (Failure, subprocess.SubprocessError) as e:
        shot("failure.png")
        log.flush()
        print(f"window test: FAILED: {e}", file=sys.stderr)
        with open(os.path.join(work, "game.log")) as f:
            sys.stderr.write(f.read()[-3000:])
        return 1
    finally:
        game.kill()
        game.wait()
        server.kill()
        server.wait()
        log.close()


if __name__ == "__main__":
    sys.exit(main())
