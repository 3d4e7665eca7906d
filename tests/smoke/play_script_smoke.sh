#!/usr/bin/env bash
# Starts the game exactly as the README's play command does (scripts/play, which builds
# nothing when the release build is current) under a virtual display, and checks that a
# frame reached the window and the program quit cleanly. Exit 77 marks it skipped.
set -uo pipefail
root=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

if command -v xvfb-run >/dev/null 2>&1; then
  display=(xvfb-run -a -s '-screen 0 720x1280x24')
elif [ -n "${DISPLAY:-}" ]; then
  display=()
else
  echo "no virtual display (xvfb-run) and no DISPLAY: skipped"
  exit 77
fi

# The play command's own status is kept in a file: xvfb-run exits 5 on its own when its
# clean-up fails, whatever the command did.
TMPDIR="$data" SDL_AUDIODRIVER=dummy "${display[@]}" sh -c '"$@"; echo $? >"$0/status"' "$data" \
  "$root/scripts/play" --data-dir "$data" --quit-after 3 >"$data/out.txt" 2>&1
shell=$?
status=$(cat "$data/status" 2>/dev/null || echo "$shell")
if [ "$status" -ne 0 ]; then
  cat "$data/out.txt"
  echo "scripts/play exited with $status"
  exit 1
fi
if ! grep -q "first frame shown" "$data/vantorix.log"; then
  cat "$data/out.txt" "$data/vantorix.log"
  echo "no frame reached the window"
  exit 1
fi
echo "window drew its first frame and quit cleanly: $(grep -m1 -o 'first frame shown.*' "$data/vantorix.log")"
