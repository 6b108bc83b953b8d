#!/usr/bin/env bash
# End-to-end check of the program: start it under a virtual X server, click
# in the drawing area and find the new vertex's black disk at the click on
# the screen. Usage: e2e-click.sh path/to/massspring
set -euo pipefail
BINARY=${1:?usage: e2e-click.sh path/to/massspring}
HERE=$(cd "$(dirname "$0")" && pwd)

# Without the virtual X server and its tools the check cannot run: say so and
# end with the status the test runner reads as skipped.
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "e2e-click: $tool is missing (scripts/setup.sh installs it)"; exit 77; }
done

. "$HERE/window-driver.sh"
rerun_on_xvfb 1280x800x24 "$0" "$@"
trap stop_program EXIT

start_program "$BINARY"
before=$SHOT_DIR/before.png
after=$SHOT_DIR/after.png
CX=300
CY=200
screenshot "$before"
[ "$(pixel "$before" $((AREA_X + CX)) $((AREA_Y + CY)))" = FFFFFF ] || fail "the drawing area is not white at start"

click_area $CX $CY

# The disk is 10 pixels across around the click: black at the click and 3
# pixels to each side; white 8 pixels out. Wait for the repaint.
ok=
for _ in $(seq 1 50); do
  screenshot "$after"
  ok=yes
  for d in "0 0" "3 0" "-3 0" "0 3" "0 -3"; do
    set -- $d
    [ "$(pixel "$after" $((AREA_X + CX + $1)) $((AREA_Y + CY + $2)))" = 000000 ] || ok=
  done
  for d in "8 0" "-9 0" "0 8" "0 -30"; do
    set -- $d
    [ "$(pixel "$after" $((AREA_X + CX + $1)) $((AREA_Y + CY + $2)))" = FFFFFF ] || ok=
  done
  [ -n "$ok" ] && break
  sleep 0.1
done
[ -n "$ok" ] || fail "no black disk at the click (screenshot: $after)"
rm -rf "$SHOT_DIR"
echo "PASS: a click at ($CX, $CY) of the drawing area left a black disk there"
