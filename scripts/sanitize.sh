#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (the
# "asan" preset, in build-asan) and runs every test under them, leak checking
# included. Installs missing Debian packages first.
#   scripts/sanitize.sh                 the editor too (needs Qt)
#   EDITOR=OFF scripts/sanitize.sh      the engine, the tool and their tests only
# Environment: EDITOR (ON or OFF, default ON), BUILD_TYPE (default
#   RelWithDebInfo), JOBS (default: number of cores), CMAKE_ARGS (more
#   configure options, e.g. "-DCMAKE_CXX_COMPILER=clang++"), PIMO_WERROR (ON:
#   warnings fail the build; scripts/test.sh sets it).
# The sanitizer options are in the "asan" test preset; leaks that third-party
# libraries make once per process are suppressed in scripts/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh

editor=${EDITOR:-ON}
build_type=${BUILD_TYPE:-RelWithDebInfo}
jobs=${JOBS:-$(nproc)}
read -r -a extra_args <<<"${CMAKE_ARGS:-}"

cmake --preset asan -DCMAKE_BUILD_TYPE="$build_type" -DPIMO_BUILD_EDITOR="$editor" \
  ${PIMO_WERROR:+-DPIMO_WERROR="$PIMO_WERROR"} "${extra_args[@]}" >/dev/null
cmake --build --preset asan -j "$jobs"

# The window tests run without a display (the preset sets the platform).
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

# Any report fails the test that caused it.
ctest --preset asan -j "$jobs"
