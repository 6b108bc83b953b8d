#!/usr/bin/env bash
# Makes docs/screenshot.png: the program under a virtual X server with a
# small scene built by clicking, animated for a moment.
# Usage: screenshot.sh path/to/massspring [output.png]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BINARY=${1:?usage: screenshot.sh path/to/massspring [output.png]}
OUTPUT=${2:-$HERE/../docs/screenshot.png}

. "$HERE/window-driver.sh"
mkdir -p "$(dirname "$OUTPUT")"
rerun_on_xvfb 1280x800x24 "$0" "$BINARY" "$(realpath "$OUTPUT")"
trap stop_program EXIT
start_program "$BINARY"

# A bridge: two fixed vertices and a deck of four vertices between them,
# with a weight hanging below; springs 50 pixels long at rest.
choose_mode 3
click_area 120 140
click_area 560 140
choose_mode 1
for x in 200 280 360 440; do click_area $x 150; done
click_area 320 260
choose_mode 2
join() { click_area "$1" "$2"; click_area "$3" "$4"; }
join 120 140 200 150
join 200 150 280 150
join 280 150 360 150
join 360 150 440 150
join 440 150 560 140
join 280 150 320 260
join 360 150 320 260

# Let it sag for a moment, then stop.
xdotool key F5
sleep 0.8
xdotool key F5
sleep 0.2
choose_mode 1

eval "$(xdotool getwindowgeometry --shell "$WINDOW_ID")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$OUTPUT"
rm -rf "$SHOT_DIR"
echo "wrote $OUTPUT"
