#!/usr/bin/env python3
"""Fills the shipped-levels table of docs/levels.md from a `vantorix levels solve` output.

The mechanic column is read from the level file (what each level holds besides plain
barrels and its pick-ups); best time, countdown and forgiveness come from the solver. Run
from the project root after scripts/test (which keeps the solver's output in the build):
    python3 tools/levels/solver_table.py build/release/solutions/solve.jsonl
"""
import json
import pathlib
import statistics
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
PER_ISLAND = 25
NAMES = {
    1: "big-bullet clock", 2: "fill-grid clock", 3: "speed-up clock", 4: "speed-down clock", 5: "wall clock",
    6: "saw", 7: "bladed wall", 9: "half-turn", 10: "quarter-turn", 11: "random", 12: "swing",
    13: "morning star", 14: "reflecting wall", 15: "dart clock", 16: "portal", 18: "saw clock",
    19: "death ray", 20: "dart launcher", 21: "draggable", 22: "portals",
}
PICKUPS = {8, 17}


def mechanic(record):
    kinds, barrels, moving = [], 0, False
    for c in record.get("listClockData", []):
        kind = c.get("clockType", 0)
        m = c.get("movementVector", {})
        if kind == 0:
            barrels += 1
            moving = moving or bool(m.get("x") or m.get("y"))
        elif kind not in PICKUPS and NAMES.get(kind) not in kinds:
            kinds.append(NAMES.get(kind, f"type {kind}"))
    parts = [f"{barrels} barrel{'s' if barrels != 1 else ''}" + (" (moving)" if moving else "")] if barrels else []
    return ", ".join(parts + kinds)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    solved = {}
    for line in pathlib.Path(sys.argv[1]).read_text().splitlines():
        if line.strip():
            s = json.loads(line)
            solved[s["level"]] = s
    pieces = (ROOT / "resources" / "LevelsData.txt").read_text().split(";")[:-1]
    records = [json.loads(p) for p in pieces]

    rows = ["| Level | Mechanic | Best time | Countdown | Margin | Win share |", "|---|---|---|---|---|---|"]
    shares = {}
    for n, record in enumerate(records, start=1):
        s = solved.get(n)
        if not s or not s.get("solvable"):
            rows.append(f"| {n} | {mechanic(record)} | unsolved | {record.get('getStarTime', 0):g} s | | |")
            continue
        best, countdown = s["bestTime"], s["starTime"]
        rows.append(f"| {n} | {mechanic(record)} | {best:.2f} s | {countdown:g} s | {countdown - best:.2f} s | "
                    f"{s['winShare']:.3f} |")
        shares.setdefault((n - 1) // PER_ISLAND + 1, []).append(s["winShare"])
    medians = ", ".join(f"island {i} {statistics.median(v):.3f}" for i, v in sorted(shares.items()))

    doc = ROOT / "docs" / "levels.md"
    text = doc.read_text()
    head = text[:text.index("## Shipped levels")]
    doc.write_text(head + "## Shipped levels\n\n"
                   "Filled by `tools/levels/solver_table.py` from the solver's output. The margin is the\n"
                   "countdown less the best time found; the win share is the share of first taps (a tap each\n"
                   "frame over one turn of the shooting arrow) from which a win was found, and narrows island\n"
                   f"by island (median: {medians}).\n\n" + "\n".join(rows) + "\n")
    print(f"wrote the table of {len(records)} levels to {doc}")


if __name__ == "__main__":
    main()
