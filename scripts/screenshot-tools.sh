#!/usr/bin/env bash
# Makes docs/screenshot-tools.png: the program under a virtual X server with
# samples/pendulum.txt swinging, its last vertex inspected ("Vlastnosti",
# F7) and its height plotted ("Graf", F8).
# Usage: screenshot-tools.sh path/to/massspring [output.png]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BINARY=${1:?usage: screenshot-tools.sh path/to/massspring [output.png]}
OUTPUT=${2:-$HERE/../docs/screenshot-tools.png}

. "$HERE/window-driver.sh"
mkdir -p "$(dirname "$OUTPUT")"
rerun_on_xvfb 1600x1000x24 "$0" "$(realpath "$BINARY")" "$(realpath "$OUTPUT")"
trap stop_program EXIT
start_program_with "$BINARY" "$HERE/../samples/pendulum.txt"

choose_mode 4
click_area 580 140
xdotool key F7
sleep 0.5
xdotool key F8
sleep 0.5
xdotool windowfocus --sync "$WINDOW_ID"
xdotool key F5
sleep 4
import -window root -trim +repage "$OUTPUT"
xdotool key F5
rm -rf "$SHOT_DIR"
echo "wrote $OUTPUT"
