#!/usr/bin/env bash
# Start-up to the window shown and idle memory, under Xvfb, against a plain
# empty Qt window of the same size measured in the same run.
#   bench/startup.sh [BUILD_DIR] [RUNS]
# BUILD_DIR defaults to build-release, the "release" preset's
# (cmake --preset release && cmake --build --preset release --target startup_probe).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
runs=${2:-15}
probe="$build/bench/editor/startup_probe"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
display=:$((100 + RANDOM % 100))
Xvfb "$display" -screen 0 2800x1600x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$display
unset QT_QPA_PLATFORM
for kind in baseline editor; do
  arg=""; [ "$kind" = baseline ] && arg=--baseline
  for _ in $(seq "$runs"); do "$probe" $arg; done |
    sed -e 's/.*shown_ms=\([0-9.]*\) rss_mb=\([0-9.]*\)/\1 \2/' | sort -n |
    awk -v kind="$kind" '{ t[NR] = $1; m += $2 }
      END { printf "%s: median start-up %.1f ms, mean idle RSS %.1f MB (%d runs)\n",
            kind, t[int((NR + 1) / 2)], m / NR, NR }'
done
