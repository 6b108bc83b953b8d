#!/usr/bin/env bash
# Makes docs/screenshot-selection.png: the program under a virtual X server
# with samples/cloth.txt, a selection frame drawn over part of the cloth in
# "Presúvať vrcholy" and the marked vertices moved a little to the right.
# Usage: screenshot-selection.sh path/to/massspring [output.png]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BINARY=${1:?usage: screenshot-selection.sh path/to/massspring [output.png]}
OUTPUT=${2:-$HERE/../docs/screenshot-selection.png}

. "$HERE/window-driver.sh"
mkdir -p "$(dirname "$OUTPUT")"
rerun_on_xvfb 1600x1000x24 "$0" "$(realpath "$BINARY")" "$(realpath "$OUTPUT")"
trap stop_program EXIT
start_program_with "$BINARY" "$HERE/../samples/cloth.txt"

choose_mode 4
# A frame from the upper left of the cloth's right half down to its middle.
xdotool mousemove --sync $((AREA_X + 330)) $((AREA_Y + 40))
xdotool mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove --sync $((AREA_X + 330 + step * 30)) $((AREA_Y + 40 + step * 30))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.3
# The marked vertices dragged 40 pixels to the right by their first one.
xdotool mousemove --sync $((AREA_X + 350)) $((AREA_Y + 60))
xdotool mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove --sync $((AREA_X + 350 + step * 10)) $((AREA_Y + 60))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.5
import -window "$WINDOW_ID" "$OUTPUT"
rm -rf "$SHOT_DIR"
echo "wrote $OUTPUT"
