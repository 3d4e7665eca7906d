#!/usr/bin/env python3
"""Writes resources/LevelsData.txt from the level designs in islands/island1.py to island6.py.

Each island module holds LEVELS, its 25 levels in order, each one (countdown, objects), the
objects built with levelkit. Every barrel is reachable from the one before it along a clear
line, every level has a star pick-up a winning route can take, and from level 7 on a gem,
built only in gem attempts, beside a leg of a winning line (tools/levels/gem_routes.py
proves each one; rerun it after moving anything). Run from the project root:
    python3 tools/levels/make_levels.py && build/release/app/vantorix levels check
    build/release/app/vantorix levels solve --from A --to B
"""
import argparse
import importlib
import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ISLANDS = 6
PER_ISLAND = 25


def levels(pad):
    sys.path.insert(0, str(HERE))
    sys.path.insert(0, str(HERE / "islands"))
    found, first = [], None
    for n in range(1, ISLANDS + 1):
        island = importlib.import_module(f"island{n}").LEVELS
        if island and len(island) != PER_ISLAND:
            sys.exit(f"make_levels: island {n} has {len(island)} levels, not {PER_ISLAND}")
        first = first or island
        if island and len(found) != (n - 1) * PER_ISLAND:
            if not pad:
                sys.exit(f"make_levels: island {n} follows an island that is not full (--pad fills it)")
            while len(found) < (n - 1) * PER_ISLAND:
                found.extend(first[:(n - 1) * PER_ISLAND - len(found)])
        found.extend(island)
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--pad", action="store_true",
                    help="fill an empty island before a designed one with island 1's levels, to try it out")
    args = ap.parse_args()
    out = []
    for number, (star_time, objects) in enumerate(levels(args.pad), start=1):
        record = {"levelNumber": number, "getStarTime": star_time, "bulletTimeShoots": 6 if number < 10 else 4,
                  "listClockData": objects}
        out.append(json.dumps(record, separators=(",", ":")) + ";")
    path = HERE.parents[1] / "resources" / "LevelsData.txt"
    path.write_text("\n".join(out) + "\n")
    print(f"wrote {len(out)} levels to {path}")


if __name__ == "__main__":
    main()
