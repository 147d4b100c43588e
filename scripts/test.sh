#!/usr/bin/env bash
# Builds everything and runs every test. Installs missing Debian packages first.
#   scripts/test.sh            the format check (clang-format), the layer
#                              check (check-layers.sh), the "default" preset,
#                              --help held against the man pages and
#                              completion, its tests, the Debian package built
#                              from it and checked, the
#                              "engine-only" preset (no Qt) and its tests, the
#                              "release" preset's programs and benchmarks
#                              built (at -O3), then the whole suite under AddressSanitizer and
#                              UndefinedBehaviorSanitizer ("asan"), then each
#                              fuzz target for FUZZ_SECONDS (default 60, "fuzz")
#   scripts/test.sh --quick    the same without the release build, the
#                              sanitizer run and fuzzing
# Warnings fail every build here: PIMO_WERROR=ON unless the environment says
# PIMO_WERROR=OFF; sanitize.sh and fuzz.sh take it from the environment too.
# Environment: JOBS (default: number of cores), FUZZ_SECONDS,
#   PIMO_SOAK_ACTIONS (the soak test's length, default 5000).
# Add ccache with CMAKE_CXX_COMPILER_LAUNCHER=ccache in the environment.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'EOF'
Usage: scripts/test.sh [--quick]
Builds everything and runs every test, installing missing Debian packages
first: the format and layer checks, the "default" preset with its tests and
the Debian package, the "engine-only" preset (no Qt) with its tests, the
"release" build, the whole suite under AddressSanitizer and
UndefinedBehaviorSanitizer, and each fuzz target for FUZZ_SECONDS (60).
--quick leaves out the release build, the sanitizer run and fuzzing.
EOF
}
quick=false
case "${1:-}" in
  "") ;;
  --quick) quick=true ;;
  --help | -h) usage; exit 0 ;;
  *) usage >&2; exit 2 ;;
esac

scripts/setup-deps.sh

jobs=${JOBS:-$(nproc)}
export PIMO_WERROR=${PIMO_WERROR:-ON}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# "... tests passed, N tests failed out of M" -> M
count() { grep -o 'tests failed out of [0-9]*' "$1" | tail -1 | grep -o '[0-9]*$'; }

echo "== Format (.clang-format)"
# Every tracked C++ file as clang-format writes it; "clang-format -i FILE" mends one.
# Outside a git checkout, every C++ file outside the build folders.
sources() {
  git ls-files -- '*.cpp' '*.h' 2>/dev/null ||
    find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print
}
sources | xargs clang-format --dry-run -Werror

echo "== Layers (src/README.md)"
scripts/check-layers.sh

echo "== Build and tests"
cmake --preset default -DPIMO_WERROR="$PIMO_WERROR" >/dev/null
cmake --build --preset default -j "$jobs"
scripts/check-help-docs.sh build
ctest --preset default -j "$jobs" | tee "$logs/tests.log"
passed=$(count "$logs/tests.log")

echo "== Debian package: build, lintian, and the unpacked editor started from elsewhere"
scripts/package-check.sh build

echo "== The engine and pimo-level without Qt"
cmake --preset engine-only -DPIMO_WERROR="$PIMO_WERROR" >/dev/null
cmake --build --preset engine-only -j "$jobs"
ctest --preset engine-only -j "$jobs" | tee "$logs/engine-only.log"
passed=$((passed + $(count "$logs/engine-only.log")))

if [ "$quick" = false ]; then
  echo "== The release build (the benchmarks'), warnings as errors there too"
  # The programs and benchmarks only: the tests were built and run above, and
  # run again under the sanitizers below.
  cmake --preset release -DPIMO_WERROR="$PIMO_WERROR" -DPIMO_BUILD_TESTS=OFF >/dev/null
  cmake --build --preset release -j "$jobs"

  echo "== The same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  scripts/sanitize.sh | tee "$logs/sanitize.log"
  passed=$((passed + $(count "$logs/sanitize.log")))

  echo "== Fuzzing, ${FUZZ_SECONDS:-60} s a target"
  scripts/fuzz.sh | tee "$logs/fuzz.log"
fi

# Reached only when everything above passed (set -e, pipefail).
echo "all: $passed passed, 0 failed"
