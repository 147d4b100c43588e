#!/usr/bin/env bash
# Builds the Debian package from a configured and built build folder, unpacks
# it into a temporary root, runs lintian on it and checks the unpacked tree
# with check-installed.sh.
#   scripts/package-check.sh [BUILD_DIR]     (default: build)
# Leaves the package in BUILD_DIR/package/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}

rm -rf "$build_dir/package"
(cd "$build_dir" && cpack -G DEB -B package >/dev/null)
deb=$(ls "$build_dir"/package/pimo-editor_*.deb)
echo "package: $deb"
dpkg-deb -I "$deb" | grep -E '^ (Depends|Version):'

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

# Errors fail the stage; warnings and notes are printed. lintian refuses to
# run as root without being told.
lintian --no-cfg --fail-on error --allow-root "$deb"

scripts/check-installed.sh "$root/usr"
