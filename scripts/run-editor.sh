#!/usr/bin/env bash
# Builds the editor and pimo-level (the "default" preset, in build/), says
# where they are, and starts the editor with the arguments given, in the
# folder it was called from: a relative LEVEL is found from there, and the
# item pictures are the source tree's "Pic" (unless that folder has its own).
# Installs missing Debian packages first.
#   scripts/run-editor.sh [LEVEL]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

(
  cd "$root"
  scripts/setup-deps.sh --editor
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(nproc)" --target pimo-editor pimo-level
) >&2

cat >&2 <<EOF
Built: $root/build/src/editor/pimo-editor
       $root/build/tools/pimo-level/pimo-level
Put pimo-level on the PATH: export PATH="$root/build/tools/pimo-level:\$PATH"
EOF
exec "$root/build/src/editor/pimo-editor" "$@"
