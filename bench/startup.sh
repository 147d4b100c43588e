#!/usr/bin/env bash
# Start-up to the window shown and idle memory, under Xvfb, against a plain
# empty Qt window of the same size measured in the same run.
#   bench/startup.sh [BUILD_DIR] [RUNS]
# BUILD_DIR defaults to build-release, the "release" preset's
# (cmake --preset release && cmake --build --preset release --target startup_probe).
# The two alternate run by run, so that a machine that slows down or speeds
# up during the run weighs on both alike; each run's time counts from the
# moment this script launched it, to the microsecond.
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
export LC_ALL=C # a decimal point in EPOCHREALTIME
for _ in $(seq "$runs"); do
  PIMO_PROBE_LAUNCHED=$EPOCHREALTIME "$probe" --baseline
  PIMO_PROBE_LAUNCHED=$EPOCHREALTIME "$probe"
done |
  sed -e 's/^\([a-z]*\) .*shown_ms=\([0-9.]*\) rss_mb=\([0-9.]*\)/\1 \2 \3/' |
  awk '{ n[$1]++; t[$1, n[$1]] = $2; m[$1] += $3 }
    function median(kind,   i, j, v, count) {
      count = n[kind]
      for (i = 1; i <= count; i++) v[i] = t[kind, i]
      for (i = 2; i <= count; i++)
        for (j = i; j > 1 && v[j - 1] > v[j]; j--) { x = v[j]; v[j] = v[j - 1]; v[j - 1] = x }
      return v[int((count + 1) / 2)]
    }
    END {
      for (k = 1; k <= 2; k++) {
        kind = k == 1 ? "baseline" : "editor"
        med[kind] = median(kind)
        printf "%s: median start-up %.1f ms, mean idle RSS %.1f MB (%d runs)\n",
          kind, med[kind], m[kind] / n[kind], n[kind]
      }
      printf "editor: %.2f x the plain window'"'"'s start-up\n", med["editor"] / med["baseline"]
    }'
