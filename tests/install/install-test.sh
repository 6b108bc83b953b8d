#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop
# expects of it: the files in their standard places, the desktop entry and
# the software centre's description valid, the tool and the program working
# from there with an installed sample scene.
# Usage: install-test.sh BUILD_DIR DESKTOP_FILE_VALIDATE APPSTREAMCLI
set -euo pipefail
BUILD=${1:?usage: install-test.sh BUILD_DIR DESKTOP_FILE_VALIDATE APPSTREAMCLI}
VALIDATE_DESKTOP=${2:-}
APPSTREAMCLI=${3:-}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ -x "$VALIDATE_DESKTOP" ] || fail "desktop-file-validate is missing (package desktop-file-utils; scripts/setup.sh installs it)"
[ -x "$APPSTREAMCLI" ] || fail "appstreamcli is missing (package appstream; scripts/setup.sh installs it)"

PREFIX=$(mktemp -d)
trap 'rm -rf "$PREFIX"' EXIT
cmake --install "$BUILD" --prefix "$PREFIX" >"$PREFIX.log" 2>&1 || { cat "$PREFIX.log"; rm -f "$PREFIX.log"; fail "cmake --install"; }
rm -f "$PREFIX.log"

ID=sk.massspring.MassSpring
DESKTOP=$PREFIX/share/applications/$ID.desktop
METAINFO=$PREFIX/share/metainfo/$ID.metainfo.xml
SAMPLES=$PREFIX/share/massspring/samples
for file in "$PREFIX/bin/massspring" "$PREFIX/bin/massspring-sim"; do
  [ -x "$file" ] || fail "not installed as a program: $file"
done
for file in "$DESKTOP" "$METAINFO" "$PREFIX/share/icons/hicolor/32x32/apps/massspring.png" \
  "$SAMPLES/cloth.txt" "$SAMPLES/bridge.txt" "$SAMPLES/pendulum.txt"; do
  [ -f "$file" ] || fail "not installed: $file"
done

"$VALIDATE_DESKTOP" "$DESKTOP" || fail "desktop entry does not validate"
grep -qx 'Exec=massspring %f' "$DESKTOP" || fail "the desktop entry does not pass the file (Exec=massspring %f)"
grep -qx 'Icon=massspring' "$DESKTOP" || fail "the desktop entry does not name the installed icon"
"$APPSTREAMCLI" validate --no-net "$METAINFO" || fail "metainfo does not validate"

# The installed tool runs every installed sample under both separators.
for sample in "$SAMPLES"/*.txt; do
  for separator in . ,; do
    "$PREFIX/bin/massspring-sim" step "$sample" --steps 10 --decimal-separator "$separator" >/dev/null ||
      fail "massspring-sim does not run $sample with '$separator'"
  done
done

# The installed program starts offscreen with a sample and keeps running
# until it is stopped: timeout's 124 says it was still up after 3 seconds.
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$PREFIX/bin/massspring" "$SAMPLES/pendulum.txt" >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the installed program ended with status $status instead of running"
echo "installed into $PREFIX and checked"
