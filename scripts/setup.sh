#!/usr/bin/env bash
# Installs everything the build, the tests and the program need, from Debian's packages only.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libqt6opengl6-dev qt6-translations-l10n
  libsdl2-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-ipafont-mincho fonts-ipafont-gothic fontconfig
  xvfb xauth
  poppler-utils
  qt6-translations-l10n
  debhelper dpkg-dev fakeroot lintian desktop-file-utils appstream librsvg2-bin
  debootstrap
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
