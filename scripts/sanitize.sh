#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (-DPIMO_SANITIZE=ON, benchmarks off) and runs every test under them, leak
# checking included. Installs missing Debian packages first.
#   scripts/sanitize.sh                 the editor too (needs Qt)
#   EDITOR=OFF scripts/sanitize.sh      the engine, the tool and their tests only
# Environment: BUILD_DIR (default build-asan), EDITOR (ON or OFF, default ON),
#   BUILD_TYPE (default RelWithDebInfo), JOBS (default: number of cores),
#   CMAKE_ARGS (more configure options, e.g. "-DCMAKE_CXX_COMPILER=clang++").
# Leaks that third-party libraries make once per process are suppressed in
# scripts/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh

build_dir=${BUILD_DIR:-build-asan}
editor=${EDITOR:-ON}
build_type=${BUILD_TYPE:-RelWithDebInfo}
jobs=${JOBS:-$(nproc)}
read -r -a extra_args <<<"${CMAKE_ARGS:-}"

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
  -DPIMO_SANITIZE=ON -DPIMO_BUILD_BENCH=OFF -DPIMO_BUILD_FUZZ=OFF \
  -DPIMO_BUILD_EDITOR="$editor" "${extra_args[@]}" >/dev/null
cmake --build "$build_dir" -j "$jobs"

# Any report fails the test that caused it.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# The window tests run without a display.
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
