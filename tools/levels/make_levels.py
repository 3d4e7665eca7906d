#!/usr/bin/env python3
"""Writes resources/LevelsData.txt from the level designs below.

Each level is a list of objects; every barrel is reachable from the one before it along a
clear line, so a well-timed tap always gets through. From level 7 on each level carries a
gem, built only in gem attempts: it sits beside a leg of a winning line, so a player can
take it with a well-aimed shot and still solve the level (tools/levels/gem_routes.py
proves each one; rerun it after moving anything). Run from the project root:
    python3 tools/levels/make_levels.py && build/release/app/vantorix levels check
"""
import json
import math
import pathlib

NORMAL, HAZARD, WALL_HAZARD, STAR, CHANGEDIR180, CHANGEDIR90, RANDOM, NINETYBACK = 0, 6, 7, 8, 9, 10, 11, 12
MORNING, REFLECTWALL, GEM = 13, 14, 17
CW, CCW = 0, 1


def obj(kind, x, y, angle=0.0, shooting=False, speed=3.0, direction=CW, scale=0.85, move=(0, 0), wait=0.0):
    half = math.radians(angle) / 2
    return {
        "rotation": {"x": 0, "y": 0, "z": round(math.sin(half), 6), "w": round(math.cos(half), 6)},
        "isShootingClock": shooting,
        "clockType": kind,
        "arrowRoratingDirection": direction,
        "movementVector": {"x": move[0], "y": move[1], "z": 0},
        "movementVelocity": 0,
        "waitTime": wait,
        "arrowRotatingSpeed": speed,
        "position": {"x": x, "y": y},
        "scale": {"x": scale, "y": scale, "z": 1},
        "portals": [],
    }


def barrel(x, y, **kw):
    return obj(NORMAL, x, y, **kw)


def start(x, y, **kw):
    return obj(NORMAL, x, y, shooting=True, **kw)


LEVELS = [
    # 1-5: learn to time the shot.
    (10, [start(0, -3, speed=4), barrel(0, 2.5)]),
    (10, [start(-1.2, -3, speed=3.5), barrel(1.2, 0), barrel(-1, 3, direction=CCW)]),
    (12, [start(0, -3.2), barrel(-1.6, -0.5, direction=CCW), obj(STAR, 0, 1.3, scale=1), barrel(1.6, 3)]),
    (12, [start(1.5, -3), barrel(-1.5, -1.5, direction=CCW), barrel(1.5, 0.5), barrel(-1.5, 2.5, direction=CCW),
          obj(STAR, -1.5, 0.5, scale=1)]),
    (14, [start(0, -3.3, speed=2.5), barrel(-1.8, -1), barrel(1.8, 0.3, direction=CCW), barrel(-1.2, 2.2),
          barrel(1.2, 3.6, direction=CCW)]),
    # 6-10: the quarter-turn barrel and the first saws.
    (12, [start(-1.5, -3), obj(CHANGEDIR90, -1.5, 0, direction=CCW), barrel(1.5, 0), obj(STAR, 0, 0, scale=1)]),
    (14, [start(0, -3), obj(HAZARD, 0, -0.3, scale=0.9), barrel(-1.8, -0.3), obj(CHANGEDIR90, 1.8, 2.5),
          barrel(-1.8, 2.5, direction=CCW), obj(GEM, 0.3, 2.1, scale=1)]),
    (14, [start(1.6, -3.2), barrel(1.6, 0), obj(HAZARD, 0, 1.5, scale=0.8), barrel(-1.6, 0, direction=CCW),
          barrel(-1.6, 3), obj(STAR, 1.6, 1.5, scale=1), obj(GEM, 0, 0.4, scale=1)]),
    (15, [start(0, -3.5, speed=2.5), obj(REFLECTWALL, 0, 3.6), barrel(-1.7, 0.5), barrel(1.7, 0.5, direction=CCW),
          obj(HAZARD, 0, 0.5, scale=0.7), barrel(0, 2.4), obj(GEM, -0.6, 1.2, scale=1)]),
    (16, [start(-1.7, -3), obj(CHANGEDIR90, 1.7, -3, direction=CCW), obj(CHANGEDIR90, 1.7, 1), barrel(-1.7, 1),
          obj(HAZARD, 0, -1, scale=0.8), obj(STAR, 0, 1, scale=1), obj(GEM, 1.3, -1.0, scale=1)]),
    # 11-15: half-turn and random barrels, moving barrels.
    (14, [start(0, -3.2), obj(CHANGEDIR180, 0, 0, speed=0.6), barrel(-1.8, 3), barrel(1.8, 3, direction=CCW),
          obj(GEM, 1.05, 1.4, scale=1)]),
    (15, [start(-1.5, -3.2), obj(RANDOM, 1.5, -1), obj(RANDOM, -1.5, 1.2), barrel(1.5, 3.2),
          obj(STAR, 0, 0.1, scale=1), obj(GEM, 1.1, 1.1, scale=1)]),
    (15, [start(0, -3.3), barrel(0, 0, move=(1.6, 0), wait=0.4), barrel(0, 3.2, direction=CCW),
          obj(GEM, 0.5, 1.8, scale=1)]),
    (16, [start(-1.6, -3.2), barrel(1.6, -1.6, direction=CCW), obj(HAZARD, 0, 0.2, scale=0.9, move=(1.4, 0)),
          barrel(-1.6, 1.6), barrel(1.6, 3.3, direction=CCW), obj(GEM, 1.2, 1.0, scale=1)]),
    (18, [start(0, -3.5, speed=2.5), obj(CHANGEDIR180, -1.7, -1, speed=0.5), obj(RANDOM, 1.7, 1),
          obj(CHANGEDIR90, -1.7, 3, direction=CCW), barrel(1.7, 3.5), obj(STAR, 0, 3.2, scale=1),
          obj(GEM, -1.3, 1.0, scale=1)]),
    # 16-20: the swing barrel, bladed walls and morning stars.
    (15, [start(0, -3.3), obj(NINETYBACK, 0, 0, speed=1, direction=CCW), barrel(-2, 0), barrel(0, 3.4),
          obj(GEM, -0.7, 1.5, scale=1)]),
    (16, [start(-1.6, -3.3), obj(WALL_HAZARD, 0, -0.8, move=(0, 0.8), wait=0.5), barrel(-1.6, 1),
          barrel(1.6, 1, direction=CCW), barrel(0, 3.5), obj(GEM, -0.5, 2.05, scale=1)]),
    (16, [start(1.8, -3.3), obj(MORNING, 0, -0.5, scale=0.9), barrel(-1.8, -0.5, direction=CCW), barrel(1.8, 2),
          obj(NINETYBACK, -1.8, 3.3, speed=1.2), obj(GEM, 0.7, 1.65, scale=1)]),
    (18, [start(0, -3.6, speed=2.2), barrel(-1.9, -1.5, move=(0, 1.2), wait=0.3), obj(HAZARD, 0, 0.6, scale=0.8),
          barrel(1.9, 1, direction=CCW), obj(RANDOM, -1.2, 3.2), barrel(1.5, 3.6), obj(STAR, 0, 2.3, scale=1),
          obj(GEM, 1.3, 2.25, scale=1)]),
    (18, [start(-1.8, -3.4), obj(CHANGEDIR90, 1.8, -3.4), obj(CHANGEDIR90, 1.8, 0, direction=CCW),
          obj(CHANGEDIR90, -1.8, 0), obj(CHANGEDIR90, -1.8, 3.4, direction=CCW), barrel(1.8, 3.4),
          obj(HAZARD, 0, -1.7, scale=0.7), obj(HAZARD, 0, 1.7, scale=0.7), obj(GEM, 1.4, 1.7, scale=1)]),
    # 21-25: everything together.
    (18, [start(0, -3.5), obj(REFLECTWALL, 0, -1.2), barrel(-1.9, -2.2, direction=CCW), barrel(1.9, -2.2),
          obj(CHANGEDIR180, 0, 1.5, speed=0.5), barrel(0, 3.6, direction=CCW), obj(GEM, -1.25, -0.2, scale=1)]),
    (20, [start(1.7, -3.5), obj(MORNING, 0, -2, scale=0.8), barrel(-1.7, -2, direction=CCW),
          obj(NINETYBACK, -1.7, 1, speed=0.8), barrel(1.7, 1, move=(-1.2, 0), wait=0.6), obj(RANDOM, 0, 3.4),
          obj(STAR, 0, 1, scale=1), obj(GEM, -1.15, 2.4, scale=1)]),
    (20, [start(0, -3.6, speed=2), barrel(-1.8, -1.8, direction=CCW), barrel(1.8, -0.4), barrel(-1.8, 1,
          direction=CCW), barrel(1.8, 2.4), barrel(0, 3.7, direction=CCW), obj(HAZARD, 0, -1.1, scale=0.6),
          obj(HAZARD, 0, 1.7, scale=0.6), obj(GEM, -0.6, 2.15, scale=1)]),
    (22, [start(-1.8, -3.5), obj(WALL_HAZARD, 0, -2, move=(0, 0.6), wait=0.2), obj(CHANGEDIR180, 1.8, -1, speed=0.4),
          obj(RANDOM, -1.8, 1), obj(MORNING, 0, 1, scale=0.7), obj(NINETYBACK, 1.8, 3, speed=0.9), barrel(-1.6, 3.7),
          obj(STAR, 1.8, 1, scale=1), obj(GEM, -1.4, -1.2, scale=1)]),
    (25, [start(0, -3.6, speed=1.8), obj(CHANGEDIR90, -1.9, -2.2, direction=CCW), obj(CHANGEDIR90, 1.9, -2.2),
          barrel(0, -0.6, move=(1.5, 0), wait=0.2), obj(HAZARD, -1.5, 1, scale=0.7), obj(HAZARD, 1.5, 1, scale=0.7),
          obj(RANDOM, 0, 1.8), obj(NINETYBACK, -1.8, 3.6, speed=0.8), barrel(1.8, 3.6, direction=CCW),
          obj(GEM, 0.9, 2.3, scale=1)]),
]


def main():
    out = []
    for number, (star_time, objects) in enumerate(LEVELS, start=1):
        record = {"levelNumber": number, "getStarTime": star_time, "bulletTimeShoots": 6 if number < 10 else 4,
                  "listClockData": objects}
        out.append(json.dumps(record, separators=(",", ":")) + ";")
    path = pathlib.Path(__file__).resolve().parents[2] / "resources" / "LevelsData.txt"
    path.write_text("\n".join(out) + "\n")
    print(f"wrote {len(LEVELS)} levels to {path}")


if __name__ == "__main__":
    main()
