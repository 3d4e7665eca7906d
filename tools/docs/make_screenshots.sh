#!/usr/bin/env bash
# Renders the pictures in docs/ from the release build: the play scene, each obstacle kind
# (levels in tools/docs/obstacle_levels.txt) and an Endless run.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=build/release/app/vantorix
[ -x "$bin" ] || { cmake --preset release >/dev/null && cmake --build --preset release --target vantorix; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot() { "$bin" screenshot --data-dir "$data/$1" --size 540x960 --out "docs/$1.png" "${@:2}"; echo "docs/$1.png"; }
tap() { printf '{"t":%s,"tap":[1.5,-3.5]}\n' "$1" > "$data/$2.jsonl"; }

tap 1.2 flight
shot play-level-5 --level 5 --at 1.0
shot play-bullet-flight --level 12 --at 1.45 --input "$data/flight.jsonl"
levels=tools/docs/obstacle_levels.txt
shot obstacles-hazards --levels "$levels" --level 1 --at 1.3
printf '{"t":0.6,"drag":[[0,-3.2],[0.5,-4.0]],"duration":2.0}\n' > "$data/drag.jsonl"
shot obstacles-portals-draggable --levels "$levels" --level 2 --at 2.2 --input "$data/drag.jsonl"
shot obstacles-darts-death-ray --levels "$levels" --level 3 --at 2.4
printf '{"t":0.6,"tap":[2.5,-4.3]}\n{"t":1.6,"tap":[2.5,-4.3]}\n{"t":2.6,"tap":[2.5,-4.3]}\n' > "$data/endless.jsonl"
shot endless-run --mode endless --seed 1 --at 3.2 --input "$data/endless.jsonl"
# The end panel with the attempt's GIF looping under it (level 5 won by its solver's taps).
printf '{"t":%s,"tap":[2.2,3.0]}\n' 0.425 0.558333 2.325 2.825 4.975 > "$data/win5.jsonl"
shot hud-end-panel-gif --level 5 --at 8 --input "$data/win5.jsonl"
# A failed attempt: Retry alone, in the middle of the panel.
printf '{"t":0.425,"tap":[0,0]}\n{"t":1.0,"tap":[0,0]}\n' > "$data/fail5.jsonl"
shot hud-fail-panel --level 5 --at 3.5 --input "$data/fail5.jsonl"
# The end of an Endless run: its score where the level's stars would be.
printf '{"t":0.6,"tap":[2.5,-4.3]}\n{"t":1.6,"tap":[2.5,-4.3]}\n{"t":2.6,"tap":[2.5,-4.3]}\n{"t":3.6,"tap":[0,0]}\n{"t":4.2,"tap":[0,0]}\n{"t":4.8,"tap":[0,0]}\n' > "$data/endless-end.jsonl"
shot endless-end-panel --mode endless --seed 1 --at 9 --input "$data/endless-end.jsonl"
# Level 1's hint, clear of the clocks.
shot hud-hint --level 1 --at 0.5
