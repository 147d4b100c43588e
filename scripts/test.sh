#!/usr/bin/env bash
# Builds everything and runs every test. Installs missing Debian packages first.
#   scripts/test.sh            the normal build and its tests, the Debian
#                              package and its checks, then the whole
#                              suite under AddressSanitizer and
#                              UndefinedBehaviorSanitizer, then each fuzz target
#                              for FUZZ_SECONDS (default 60)
#   scripts/test.sh --quick    the normal build, its tests and the package only
# Environment: BUILD_DIR (default build), JOBS (default: number of cores),
#   FUZZ_SECONDS, PIMO_SOAK_ACTIONS (the soak test's length, default 5000).
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
[ "${1:-}" = "--quick" ] && quick=true

scripts/setup-deps.sh

build_dir=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

echo "== Build and tests"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$jobs"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" | tee "$logs/tests.log"

echo "== Debian package: build, lintian, and the unpacked editor started from elsewhere"
scripts/package-check.sh "$build_dir"

# "... tests passed, N tests failed out of M" -> M
count() { grep -o 'tests failed out of [0-9]*' "$1" | tail -1 | grep -o '[0-9]*$'; }
passed=$(count "$logs/tests.log")

if [ "$quick" = false ]; then
  echo "== The same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  scripts/sanitize.sh | tee "$logs/sanitize.log"
  passed=$((passed + $(count "$logs/sanitize.log")))

  echo "== Fuzzing, ${FUZZ_SECONDS:-60} s a target"
  scripts/fuzz.sh | tee "$logs/fuzz.log"
fi

# Reached only when everything above passed (set -e, pipefail).
echo "all: $passed passed, 0 failed"
