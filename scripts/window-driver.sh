# Shell helpers that drive the program's window on an X display (sourced by
# the screenshot and end-to-end scripts). Needs xdotool and ImageMagick.
#
# After start_program: PROGRAM_PID, WINDOW_ID, WINDOW_X/Y (top-left of the
# window's client area on the screen) and AREA_X/AREA_Y (top-left pixel of
# the drawing area on the screen).

SHOT_DIR=${SHOT_DIR:-$(mktemp -d)}

# Runs the calling script again under a virtual X server with a screen of
# the given size (the script and its arguments follow), unless it runs
# there already; there, the program is to use the X server.
rerun_on_xvfb() { # screen script arguments...
  if [ -z "${MASSSPRING_ON_XVFB:-}" ]; then
    local screen=$1
    shift
    exec env MASSSPRING_ON_XVFB=1 SHOT_DIR="$SHOT_DIR" timeout 100 xvfb-run -a -s "-screen 0 $screen" "$@"
  fi
  unset QT_QPA_PLATFORM
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The colour of one pixel of a PNG, as RRGGBB.
pixel() { # file x y
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 -format '%[hex:p{0,0}]' info:- | cut -c1-6
}

screenshot() { # file
  import -window root "$1"
}

# Starts the program and waits until its window shows the drawing area.
start_program() { # binary
  "$1" &
  PROGRAM_PID=$!
  WINDOW_ID=$(timeout 30 xdotool search --sync --onlyvisible --name '^Mass spring system$' | awk 'NR == 1') ||
    fail "the window \"Mass spring system\" did not appear within 30 s"
  [ -n "$WINDOW_ID" ] || fail "no window found"
  eval "$(xdotool getwindowgeometry --shell "$WINDOW_ID")"
  WINDOW_X=$X
  WINDOW_Y=$Y
  # The drawing area is the first pure white pixel below the menu bar,
  # 8 pixels in from the left; wait until it has been painted.
  local probe=$SHOT_DIR/probe.png row
  for _ in $(seq 1 100); do
    screenshot "$probe"
    row=$(convert "$probe" -crop "1x120+$((WINDOW_X + 100))+$WINDOW_Y" +repage -depth 8 txt:- |
      awk -F'[,:]' '/#FFFFFF/ && row == "" { row = $2 } END { print row }')
    if [ -n "$row" ]; then
      AREA_X=$((WINDOW_X + 8))
      AREA_Y=$((WINDOW_Y + row))
      return 0
    fi
    sleep 0.1
  done
  fail "the drawing area was never painted"
}

stop_program() {
  if [ -n "${PROGRAM_PID:-}" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
    kill "$PROGRAM_PID" 2>/dev/null || true
    wait "$PROGRAM_PID" 2>/dev/null || true
  fi
}

# A click at a point of the drawing area (its own pixel coordinates).
click_area() { # x y
  xdotool mousemove --sync $((AREA_X + $1)) $((AREA_Y + $2)) click 1
  sleep 0.05
}

# A click at a point of the client area (below the menu bar: add the menu
# bar's height, which is AREA_Y - WINDOW_Y - 8).
click_client() { # x y
  xdotool mousemove --sync $((WINDOW_X + $1)) $((AREA_Y - 8 + $2)) click 1
  sleep 0.05
}

# The radio buttons of the vertex group, by their design places.
choose_mode() { # 1..5 as in RadioButton1..5
  local top
  case $1 in
    1) top=24 ;; 2) top=48 ;; 5) top=72 ;; 3) top=96 ;; 4) top=120 ;;
    *) fail "no mode $1" ;;
  esac
  click_client $((694 + 8 + 7)) $((160 + top + 8))
}

# Starts the program with a scene file on its command line and moves its
# window to (20, 20) on the screen, keeping the places above up to date.
start_program_with() { # binary scene
  local launcher=$SHOT_DIR/launch.sh
  printf '#!/bin/sh\nexec "%s" "%s"\n' "$1" "$2" >"$launcher"
  chmod +x "$launcher"
  start_program "$launcher"
  xdotool windowmove "$WINDOW_ID" 20 20
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$WINDOW_ID")"
  AREA_X=$((AREA_X - WINDOW_X + X))
  AREA_Y=$((AREA_Y - WINDOW_Y + Y))
  WINDOW_X=$X
  WINDOW_Y=$Y
}
