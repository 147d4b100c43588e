#!/usr/bin/env bash
# Builds the editor and starts it in the repository's root, where the folder
# "Pic" with the item pictures lies. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target pimo-editor
exec "$build_dir/src/editor/pimo-editor" "$@"
