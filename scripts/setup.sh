#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need,
# only those that are missing. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n qt6-qpa-plugins qt6-charts-dev libqt6opengl6-dev
  libwebp-dev libgif-dev libimagequant-dev qt6-image-formats-plugins
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3 fonts-dejavu-core
  xvfb xauth xdotool x11-utils imagemagick
  clang-14 libclang-rt-14-dev
  desktop-file-utils appstream appstream-compose lintian librsvg2-bin
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
