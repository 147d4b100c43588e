#!/usr/bin/env bash
# Builds the editor and starts it in the repository's root, where the folder
# "Pic" with the item pictures lies (the "default" preset, in build).
# Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target pimo-editor
exec build/src/editor/pimo-editor "$@"
