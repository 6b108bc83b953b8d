#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop
# expects of it: the files in their standard places, every sample scene, the
# manual pages true to --help, the desktop entry and the software centre's
# description valid, one version everywhere, the tool and the program working
# from there with an installed sample scene. Then makes the Debian package
# and checks it with lintian.
# Usage: install-test.sh BUILD_DIR SAMPLES_DIR DESKTOP_FILE_VALIDATE APPSTREAMCLI LINTIAN CPACK
set -euo pipefail
BUILD=${1:?usage: install-test.sh BUILD_DIR SAMPLES_DIR DESKTOP_FILE_VALIDATE APPSTREAMCLI LINTIAN CPACK}
SOURCE_SAMPLES=${2:?}
VALIDATE_DESKTOP=${3:-}
APPSTREAMCLI=${4:-}
LINTIAN=${5:-}
CPACK=${6:-}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ -x "$VALIDATE_DESKTOP" ] || fail "desktop-file-validate is missing (package desktop-file-utils; scripts/setup.sh installs it)"
[ -x "$APPSTREAMCLI" ] || fail "appstreamcli is missing (package appstream; scripts/setup.sh installs it)"
[ -x "$LINTIAN" ] || fail "lintian is missing (package lintian; scripts/setup.sh installs it)"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PREFIX=$WORK/prefix
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "cmake --install"; }

ID=sk.massspring.MassSpring
DESKTOP=$PREFIX/share/applications/$ID.desktop
METAINFO=$PREFIX/share/metainfo/$ID.metainfo.xml
SAMPLES=$PREFIX/share/massspring/samples
for file in "$PREFIX/bin/massspring" "$PREFIX/bin/massspring-sim"; do
  [ -x "$file" ] || fail "not installed as a program: $file"
done
for file in "$DESKTOP" "$METAINFO" "$PREFIX/share/icons/hicolor/32x32/apps/massspring.png" \
  "$PREFIX/share/doc/massspring/copyright" "$PREFIX/share/doc/massspring/changelog.gz"; do
  [ -f "$file" ] || fail "not installed: $file"
done

# Every sample scene of the source folder, and nothing else.
installed=$(cd "$SAMPLES" && ls)
expected=$(cd "$SOURCE_SAMPLES" && ls -- *.txt)
[ "$installed" = "$expected" ] || fail "installed samples ($(echo $installed)) are not the folder's ($(echo $expected))"

# The manual pages, English and Slovak, name every option --help names.
for program in massspring massspring-sim; do
  options=$(QT_QPA_PLATFORM=offscreen "$PREFIX/bin/$program" --help | grep -oE -- '(^|[ [|])--?[a-z][a-z-]*' |
    sed 's/^[ [|]//' | sort -u)
  [ -n "$options" ] || fail "$program --help names no option"
  for page in "$PREFIX/share/man/man1/$program.1.gz" "$PREFIX/share/man/sk/man1/$program.1.gz"; do
    [ -f "$page" ] || fail "not installed: $page"
    text=$(zcat "$page" | sed 's/\\-/-/g')
    for option in $options; do
      grep -qe "$option" <<<"$text" || fail "$page does not name $option of $program --help"
    done
  done
done

"$VALIDATE_DESKTOP" "$DESKTOP" || fail "desktop entry does not validate"
grep -qx 'Exec=massspring %f' "$DESKTOP" || fail "the desktop entry does not pass the file (Exec=massspring %f)"
grep -qx 'Icon=massspring' "$DESKTOP" || fail "the desktop entry does not name the installed icon"
# No error and no warning; the pedantic notes are printed.
"$APPSTREAMCLI" validate --pedantic --no-net "$METAINFO" >"$WORK/appstream.log" 2>&1 ||
  { cat "$WORK/appstream.log"; fail "metainfo does not validate"; }
cat "$WORK/appstream.log"
! grep -qE '^[EW]:' "$WORK/appstream.log" || fail "metainfo has errors or warnings"

# One version: what both programs print, the metainfo's newest release.
version=$(QT_QPA_PLATFORM=offscreen "$PREFIX/bin/massspring" --version | sed -n '1s/.* //p')
[ -n "$version" ] || fail "massspring --version prints no version"
"$PREFIX/bin/massspring-sim" --version | head -1 | grep -qx "massspring-sim (Mass spring system) $version" ||
  fail "massspring-sim --version is not $version"
grep -q "<release version=\"$version\"" "$METAINFO" || fail "the metainfo's release is not $version"

# Both licences, the source's and the built programs', wherever the
# licence is stated: --version, the manual pages and the copyright file.
for program in massspring massspring-sim; do
  QT_QPA_PLATFORM=offscreen "$PREFIX/bin/$program" --version |
    grep -qx 'Licencia: zdrojový kód MIT, zostavený program GPL-3.0-or-later' ||
    fail "$program --version does not state both licences"
  for page in "$PREFIX/share/man/man1/$program.1.gz" "$PREFIX/share/man/sk/man1/$program.1.gz"; do
    zcat "$page" | grep -q 'GPL-3.0-or-later' && zcat "$page" | grep -q 'MIT' ||
      fail "$page does not state both licences"
  done
done
grep -qx 'License: GPL-3.0-or-later' "$PREFIX/share/doc/massspring/copyright" &&
  grep -qx 'License: MIT' "$PREFIX/share/doc/massspring/copyright" ||
  fail "the copyright file does not state both licences"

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

# The Debian package of the same build: its version, and lintian finds no
# error and no warning (its informational notes are printed).
[ -x "$CPACK" ] || fail "cpack is missing"
(cd "$BUILD" && "$CPACK" -G DEB -B "$WORK/package") >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$WORK"/package/*.deb)
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
status=0
"$LINTIAN" --fail-on error,warning --info "$deb" >"$WORK/lintian.log" 2>&1 || status=$?
grep -v -e 'root privileges' -e '^N:' "$WORK/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings for $(basename "$deb")"
echo "installed into $PREFIX, packaged as $(basename "$deb") and checked"
