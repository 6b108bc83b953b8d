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
for file in "$DESKTOP" "$METAINFO" "$PREFIX/share/icons/hicolor/scalable/apps/massspring.svg" \
  "$PREFIX/share/doc/massspring/copyright" "$PREFIX/share/doc/massspring/changelog.gz"; do
  [ -f "$file" ] || fail "not installed: $file"
done

# The icon in every size the theme and the software centres look for, each
# a PNG of its size (its width and height are bytes 16 to 23).
for size in 16 22 24 32 48 64 128 256; do
  icon=$PREFIX/share/icons/hicolor/${size}x${size}/apps/massspring.png
  [ -f "$icon" ] || fail "not installed: $icon"
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "$icon is no PNG"
  read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$icon")
  [ "$width x $height" = "$size x $size" ] || fail "$icon is $width x $height pixels"
done

# Bash completion of both programs, where bash-completion looks for it.
for program in massspring massspring-sim; do
  completion=$PREFIX/share/bash-completion/completions/$program
  [ -f "$completion" ] || fail "not installed: $completion"
  bash -n "$completion" || fail "$completion is not a bash script"
  grep -q -- "-F _[a-z_]* $program\$" "$completion" || fail "$completion does not complete $program"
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
wm_class=$(sed -n 's/^StartupWMClass=//p' "$DESKTOP")
[ -n "$wm_class" ] || fail "the desktop entry names no StartupWMClass"
# No error and no warning; the pedantic notes are printed.
"$APPSTREAMCLI" validate --pedantic --no-net "$METAINFO" >"$WORK/appstream.log" 2>&1 ||
  { cat "$WORK/appstream.log"; fail "metainfo does not validate"; }
cat "$WORK/appstream.log"
! grep -qE '^[EW]:' "$WORK/appstream.log" || fail "metainfo has errors or warnings"
# A software centre's catalogue made from the installation holds the
# program, with its icon.
"$APPSTREAMCLI" compose --no-net --prefix=/ --origin=massspring --result-root="$WORK/catalogue" "$PREFIX" \
  >"$WORK/compose.log" 2>&1 || { cat "$WORK/compose.log"; fail "appstreamcli compose"; }
catalogue=$(zcat "$WORK/catalogue/share/swcatalog/xml/massspring.xml.gz")
grep -q "<id>$ID</id>" <<<"$catalogue" || fail "the composed catalogue does not hold $ID"
# What a software centre shows of it besides: the project's page, the entry
# that starts it and a screenshot.
for element in '<url type="homepage">https://' "<launchable type=\"desktop-id\">$ID.desktop</launchable>" \
  '<image type="source">https://'; do
  grep -qF "$element" <<<"$catalogue" || fail "the composed catalogue lacks $element"
done
[ -f "$WORK/catalogue/share/swcatalog/icons/massspring/64x64/$ID.png" ] ||
  fail "the composed catalogue has no 64x64 icon of $ID"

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

# On an X server its window is of the class the desktop entry names (so a
# dock puts it under the entry) and carries the icon in the sizes up to 128.
for tool in xvfb-run xdotool xprop; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
timeout 60 xvfb-run -a env -u QT_QPA_PLATFORM bash -c '
  "$1" "$2" >/dev/null 2>&1 &
  window=$(timeout 30 xdotool search --sync --name "^Mass spring system\$" | head -1)
  [ -n "$window" ] && xprop -id "$window" WM_CLASS _NET_WM_ICON | grep -e WM_CLASS -e "Icon ("
  kill $!' _ "$PREFIX/bin/massspring" "$SAMPLES/pendulum.txt" >"$WORK/window.log" || true
grep -q 'WM_CLASS' "$WORK/window.log" || fail "the installed program showed no window on an X server"
grep -qx "WM_CLASS(STRING) = \"massspring\", \"$wm_class\"" "$WORK/window.log" ||
  fail "the window's $(grep WM_CLASS "$WORK/window.log") is not the desktop entry's StartupWMClass=$wm_class"
for size in 16 22 24 32 48 64 128; do
  grep -q "Icon ($size x $size)" "$WORK/window.log" || fail "the window's icon has no $size x $size picture"
done

# The Debian package of the same build: its version; it depends on what the
# programs link and load at start, and only recommends FFmpeg, which is
# loaded when a video is written.
[ -x "$CPACK" ] || fail "cpack is missing"
(cd "$BUILD" && "$CPACK" -G DEB -B "$WORK/package") >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$WORK"/package/*.deb)
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6charts6 libwebp7 libgif7 libimagequant0; do
  grep -q "\b$library\b" <<<"$depends" || fail "the package does not depend on $library, which the programs link"
done
! grep -qE '\b(libav|libswscale|qt6-qpa-plugins)' <<<"$depends" || fail "the package depends on more than it needs: $depends"
grep -q '\blibavformat' <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "the package does not recommend FFmpeg's libraries"

# Its programs are hardened: lintian's hardening tags below, and a stack
# protector, which lintian does not look for. The tool calls fortified
# functions; the window has no call to fortify (its lintian override says
# why), and both are compiled alike.
dpkg-deb -x "$deb" "$WORK/unpacked"
for program in massspring massspring-sim; do
  symbols=$(readelf --dyn-syms --wide "$WORK/unpacked/usr/bin/$program")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
done
symbols=$(readelf --dyn-syms --wide "$WORK/unpacked/usr/bin/massspring-sim")
grep -qE '__[a-z]+_chk@' <<<"$symbols" || fail "massspring-sim calls no fortified function"

# lintian finds no error, no warning and no informational tag (among them
# the hardening's and unneeded sections); what it is told to pass over, the
# package says why (its lintian overrides).
status=0
"$LINTIAN" --fail-on error,warning,info --display-info "$deb" >"$WORK/lintian.log" 2>&1 || status=$?
grep -v -e 'root privileges' "$WORK/lintian.log" || true
! grep -q ' hardening-' "$WORK/lintian.log" || fail "the programs lack some of the distribution's hardening"
[ "$status" -eq 0 ] || fail "lintian reports errors, warnings or informational tags for $(basename "$deb")"
echo "installed into $PREFIX, packaged as $(basename "$deb") and checked"
