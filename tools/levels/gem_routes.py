#!/usr/bin/env python3
"""Finds, for each level, a run of taps that takes the level's gem and solves the level.

The level is played with `vantorix simulate --reward gem`, so its gem record is built. The
search fires the bullet at every frame of a few seconds after the bullet was taken, groups
neighbouring tap frames that end alike (the clock reached, gem taken or not, solved or
failed) and follows the groups that took the gem first, tapping in the middle of a group so
that the route does not hang on a single frame. A found route is checked once more the way
it is stored (`--until-end`, the gem counted from the trace) and written as one JSON line:
    {"level": 7, "input": [{"t": 0.7417, "tap": [2.2, -4.0]}, ...], "gemWindow": 9}
`gemWindow` is how many tap frames of the gem shot take it (a human needs a few); it is
negative when every shot along that leg takes the gem, so that the gem is no detour.

The runs start as a player who has seen the tutorials of levels 7, 9 and 100, so nothing pauses
the game; the test replaying the routes seeds the same keys.

Run from the project root after a build:
    python3 tools/levels/gem_routes.py --from 7 --to 25 --out tools/levels/gem_routes.jsonl
    python3 tools/levels/gem_routes.py --check tools/levels/gem_routes.jsonl
Without a gem record in a level it reports a winning route and the legs it takes, which
shows where a gem can go.
"""
import argparse
import concurrent.futures
import json
import math
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
FPS = 60
GEM, STAR = 17, 8
# Kinds that count toward solving (the others are hazards, pick-ups and walls).
NOT_COUNTABLE = {6, 7, 8, 13, 14, 15, 16, 17, 19, 20, 22}
FLIGHT = 2.0  # seconds a shot is followed: enough to cross the view after a bounce
SCALE_UP = 0.3  # the first shot is allowed once the clocks have scaled in
GOOD_WINDOW = 6  # tap frames: a gem shot this forgiving ends the search for a wider one


def frame_time(frame):
    # Half a frame early, so the tap is delivered in exactly that frame.
    return round((frame - 0.5) / FPS, 4)


class Level:
    def __init__(self, record):
        self.number = record["levelNumber"]
        self.objects = record["listClockData"]
        self.countable = [i for i, o in enumerate(self.objects) if o.get("clockType", 0) not in NOT_COUNTABLE]
        self.has_gem = any(o.get("clockType") == GEM for o in self.objects)
        self.tap_point = self._quiet_point()

    def _spots(self):
        for o in self.objects:
            p = o["position"]
            m = o.get("movementVector", {})
            yield p["x"], p["y"]
            yield p["x"] + m.get("x", 0), p["y"] + m.get("y", 0)
            yield p["x"] - m.get("x", 0), p["y"] - m.get("y", 0)

    def _quiet_point(self):
        # A tap on an object is taken by it (the shooting clock starts bullet time), so tap
        # where nothing is, inside the play area and below the HUD.
        best, best_d = None, -1.0
        for gx in range(-22, 23, 2):
            for gy in range(-40, 31, 2):
                x, y = gx / 10, gy / 10
                d = min(math.hypot(x - sx, y - sy) for sx, sy in self._spots())
                if d > best_d + 1e-9:
                    best, best_d = [x, y], d
        return best

    def record_at(self, pos):
        """Index of the countable record whose path passes nearest to pos."""
        def dist(i):
            o = self.objects[i]
            p, m = o["position"], o.get("movementVector", {})
            ax, ay = p["x"] - m.get("x", 0), p["y"] - m.get("y", 0)
            bx, by = p["x"] + m.get("x", 0), p["y"] + m.get("y", 0)
            vx, vy = bx - ax, by - ay
            L = vx * vx + vy * vy
            k = 0 if L == 0 else max(0.0, min(1.0, ((pos[0] - ax) * vx + (pos[1] - ay) * vy) / L))
            return math.hypot(pos[0] - ax - k * vx, pos[1] - ay - k * vy)
        return min(self.countable, key=dist)


def read_levels(path):
    levels = {}
    pieces = pathlib.Path(path).read_text().split(";")
    for piece in pieces[:-1]:
        record = json.loads(piece)
        levels[record["levelNumber"]] = Level(record)
    return levels


class Runner:
    def __init__(self, exe, levels_file):
        self.exe = str(exe)
        self.levels_file = str(levels_file)
        # Each run writes its preference database; in memory (when there is /dev/shm) the
        # syncs do not wait for a disk.
        shm = "/dev/shm" if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) else None
        self.tmp = pathlib.Path(tempfile.mkdtemp(prefix="vx-gem-routes-", dir=shm))
        # A profile that has seen the tutorials of levels 7, 9 and 100: none pauses the game.
        self.profile = self.tmp / "profile"
        for seen in (9, 100) if len(read_levels(levels_file)) >= 100 else (9,):
            subprocess.run([self.exe, "simulate", "--data-dir", str(self.profile), "--levels", self.levels_file,
                            "--level", str(seen), "--seconds", "0.1"], check=True, capture_output=True)
        self.count = 0

    def close(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def run(self, level, inputs, seconds=None, dump_at=None):
        self.count += 1
        work = pathlib.Path(tempfile.mkdtemp(dir=self.tmp))
        try:
            data = work / "data"
            data.mkdir()
            for name in ("prefs.db", "verify.key"):
                shutil.copy(self.profile / name, data / name)
            script = work / "input.jsonl"
            script.write_text("".join(json.dumps(i) + "\n" for i in inputs))
            cmd = [self.exe, "simulate", "--data-dir", str(data), "--levels", self.levels_file, "--level",
                   str(level), "--reward", "gem", "--input", str(script)]
            cmd += ["--seconds", f"{seconds:.4f}"] if seconds is not None else ["--until-end"]
            if dump_at is not None:
                cmd += ["--dump-at", f"{dump_at:.4f}"]
            out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
        finally:
            shutil.rmtree(work, ignore_errors=True)
        return Trace(out)


class Trace(list):
    """The lines of a run, parsed, except a dump, which is kept as its text."""

    def __init__(self, out):
        super().__init__()
        self.dump = ""
        for line in out.splitlines():
            if '"event":"dump"' in line:
                self.dump = line
            else:
                self.append(json.loads(line))


def gems_taken(lines):
    """Gems reached in a finished run: every pick-up plays coinCollect, the star is counted apart."""
    summary = lines[-1]
    picks = sum(1 for l in lines if l["event"] == "sound" and l["cue"] == "coinCollect")
    return picks - (1 if summary["stars"]["scenario"] else 0)


SHOOTER = re.compile(r'\{[^{}]*"isShootingClock":true[^{}]*\}')


def shot_outcome(level, lines, tap_t):
    """What one tap did: ('win'|'fail'|'clock'|'none', record reached, time it ended, gem left?)."""
    after = [l for l in lines if l["t"] >= tap_t - 1e-6]
    if not any(l["event"] == "sound" and l["cue"] == "cannonShot" for l in after):
        return ("none", None, None, None)
    dump = lines.dump  # read as text: a whole scene per sweep frame is the slow part
    gem_left = '"name":"Gem"' in dump
    for l in after:
        if l["event"] == "GameStateChanged" and l["new"] in ("LevelCompleted", "GameOver"):
            return ("win" if l["new"] == "LevelCompleted" else "fail", None, l["t"], gem_left)
        if l["event"] == "sound" and l["cue"] == "hitUnNormalClock":
            shooters = [json.loads(m) for m in SHOOTER.findall(dump)]
            shooter = [o for o in shooters if o.get("clockType", 0) not in NOT_COUNTABLE]
            reached = level.record_at(shooter[0]["position"]) if shooter else None
            return ("clock", reached, l["t"], gem_left)
    return ("none", None, None, None)


class Search:
    def __init__(self, runner, level, pool, window, max_nodes):
        self.runner, self.level, self.pool = runner, level, pool
        self.window, self.max_nodes = window, max_nodes
        self.nodes = 0
        self.plain_win = None  # a route that solves the level without the gem

    def tap(self, t):
        return {"t": t, "tap": self.level.tap_point}

    def sweep(self, inputs, ready):
        first = max(int(math.ceil(ready * FPS)) + 1, 1)
        frames = range(first, first + int(self.window * FPS))

        def one(frame):
            t = frame_time(frame)
            lines = self.runner.run(self.level.number, inputs + [self.tap(t)], seconds=t + FLIGHT, dump_at=t + FLIGHT - 0.02)
            return frame, shot_outcome(self.level, lines, t)

        results = list(self.pool.map(one, frames))
        groups = []  # [key, [frames], end times]
        for frame, (kind, reached, ended, gem_left) in results:
            key = (kind, reached, gem_left)
            if groups and groups[-1][0] == key and groups[-1][1][-1] == frame - 1:
                groups[-1][1].append(frame)
                groups[-1][2].append(ended)
            else:
                groups.append([key, [frame], [ended]])
        return groups

    def explore(self, inputs, ready, gem_left, window_so_far, path):
        """Depth first; returns (inputs, gem window, legs) of a route that takes the gem and wins.

        The gem window is negative when every shot of that leg takes the gem (no detour).
        Until the gem is taken every branch is tried and the route with the best gem window
        kept; after it the first win will do."""
        if self.nodes >= self.max_nodes:
            return None
        self.nodes += 1
        groups = self.sweep(inputs, ready)
        useful = [g for g in groups if g[0][0] in ("win", "clock")]
        # The gem first, then the widest windows.
        useful.sort(key=lambda g: (g[0][2] if self.level.has_gem else False, g[0][0] != "win", -len(g[1])))
        best = None
        for (kind, reached, left), frames, ends in useful:
            mid = len(frames) // 2
            t = frame_time(frames[mid])
            took_now = gem_left is True and left is False
            window = window_so_far
            if took_now:
                missable = any(g[0][:2] == (kind, reached) and g[0][2] for g in groups)
                window = len(frames) if missable else -len(frames)
            here = inputs + [self.tap(t)]
            legs = path + [reached if kind == "clock" else "last"]
            if kind == "win":
                if self.level.has_gem and left:
                    if self.plain_win is None:
                        self.plain_win = (here, legs)
                    continue
                found = (here, window, legs)
            else:
                found = self.explore(here, ends[mid], left, window, legs)
            if found and (best is None or score(found[1]) > score(best[1])):
                best = found
            if best and (gem_left is not True or score(best[1]) >= score(GOOD_WINDOW)):
                break
        return best


def score(window):
    """Missable gems first, then the widest windows."""
    return (window > 0, abs(window))


def route_line(level, inputs, window):
    return json.dumps({"level": level, "input": inputs, "gemWindow": window}, separators=(", ", ": "))


def verify(runner, level, inputs):
    lines = runner.run(level, inputs)
    return lines[-1]["state"] == "LevelCompleted", gems_taken(lines)


def store(out, routes):
    """Adds or replaces the routes of some levels, one line a level in level order."""
    kept = {}
    if out.exists():
        for line in out.read_text().splitlines():
            kept[json.loads(line)["level"]] = line
    kept.update(routes)
    out.write_text("".join(kept[k] + "\n" for k in sorted(kept)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--preset", default="debug")
    ap.add_argument("--exe", help="the vantorix program to run (default: the preset's build)")
    ap.add_argument("--levels", default=str(ROOT / "resources" / "LevelsData.txt"))
    ap.add_argument("--level", type=int)
    ap.add_argument("--from", dest="first", type=int, default=7)
    ap.add_argument("--to", dest="last", type=int)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--window", type=float, default=4.0, help="seconds of tap times tried after each arrival")
    ap.add_argument("--max-nodes", type=int, default=24, help="sweeps tried per level before giving up")
    ap.add_argument("--out", help="write (or update) the found routes in this file, one line a level")
    ap.add_argument("--check", metavar="FILE", help="replay the stored routes of FILE instead of searching")
    args = ap.parse_args()

    exe = pathlib.Path(args.exe) if args.exe else ROOT / "build" / args.preset / "app" / "vantorix"
    if not exe.exists():
        sys.exit(f"gem_routes: {exe} is missing; build the {args.preset} preset first")
    levels = read_levels(args.levels)
    runner = Runner(exe, args.levels)
    failed = 0
    try:
        if args.check:
            for line in pathlib.Path(args.check).read_text().splitlines():
                route = json.loads(line)
                won, gems = verify(runner, route["level"], route["input"])
                ok = won and gems == 1
                failed += not ok
                print(f"level {route['level']}: {'ok' if ok else 'FAILS'} (solved {won}, gems {gems})")
            sys.exit(1 if failed else 0)

        numbers = [args.level] if args.level else range(args.first, (args.last or max(levels)) + 1)
        found = {}
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for n in numbers:
                level = levels[n]
                search = Search(runner, level, pool, args.window, args.max_nodes)
                result = search.explore([], SCALE_UP, level.has_gem or None, 0, [])
                if not result:
                    failed += 1
                    plain = f"; it solves without it by legs {search.plain_win[1]}" if search.plain_win else ""
                    print(f"level {n}: no route takes the gem ({search.nodes} sweeps){plain}", flush=True)
                    continue
                inputs, window, legs = result
                won, gems = verify(runner, n, inputs)
                if not won or (level.has_gem and gems != 1):
                    failed += 1
                    print(f"level {n}: the route found does not replay (solved {won}, gems {gems})", flush=True)
                    continue
                found[n] = route_line(n, inputs, window)
                what = f"gem window {window} frames" if level.has_gem else "no gem record"
                print(f"level {n}: solved, {what}, legs {legs} ({search.nodes} sweeps)", flush=True)
                if args.out and level.has_gem:
                    store(pathlib.Path(args.out), {n: found[n]})
    finally:
        runner.close()
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
