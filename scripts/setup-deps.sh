#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Quiet and quick when everything is already there.
#   scripts/setup-deps.sh           everything scripts/test.sh needs
#   scripts/setup-deps.sh --editor  only what building and running the editor
#                                   and pimo-level needs (scripts/run-editor.sh)
set -euo pipefail

# Building the "default" preset (its configure step also looks for the test
# and benchmark libraries) and running the editor and pimo-level.
editor_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libfontconfig-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
)
# What the tests, the sanitizer and fuzz builds, the format check and the
# package check add.
test_packages=(
  clang libclang-rt-dev clang-format git
  xvfb xauth xdotool openbox imagemagick
  man-db desktop-file-utils appstream lintian dpkg-dev file fakeroot strace
  util-linux # setpriv: the permission cases run unprivileged under root
)

packages=("${editor_packages[@]}")
[ "${1:-}" = "--editor" ] || packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
