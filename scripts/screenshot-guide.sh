#!/usr/bin/env bash
# Makes the pictures of the window that the README and the guide (F1) show,
# all from one run of the program (scripts/screenshot.sh): docs/screenshot.png
# (the window), the guide's okno.png (the same at half size) and
# ovladanie.png (the panel of controls right of the drawing area, at full
# size). The window's tests compare their menu bars with the window's.
# Usage: screenshot-guide.sh path/to/massspring [docs-folder] [guide-pages-folder]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BINARY=${1:?usage: screenshot-guide.sh path/to/massspring [docs-folder] [guide-pages-folder]}
DOCS=${2:-$HERE/../docs}
PAGES=${3:-$HERE/../src/window/help/pages}

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$HERE/screenshot.sh" "$BINARY" "$WORK/window.png"

# The menu bar's height: the drawing area's first white row, 8 pixels below it.
area_top=$(convert "$WORK/window.png" -crop 1x120+100+0 +repage -depth 8 txt:- |
  awk -F'[,:]' '/#FFFFFF/ && row == "" { row = $2 } END { print row }')
[ -n "$area_top" ] || { echo "FAIL: no drawing area in the picture" >&2; exit 1; }
menu=$((area_top - 8))

# The panel of controls starts 692 pixels in (its design place) and is 195
# wide; its lower 500 pixels from the menu bar down hold every control.
cp "$WORK/window.png" "$DOCS/screenshot.png"
convert "$WORK/window.png" -filter Triangle -resize 50% -strip "$PAGES/okno.png"
convert "$WORK/window.png" -crop "195x500+692+$menu" +repage -strip "$PAGES/ovladanie.png"
echo "wrote $DOCS/screenshot.png, $PAGES/okno.png and $PAGES/ovladanie.png"
