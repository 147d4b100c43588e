#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan, UBSan) and runs each one for
# FUZZ_SECONDS on a copy of its seed corpus in fuzz/corpus/<target>/. Fails
# when any target finds a crash or a broken property. See docs/fuzzing.md.
#   scripts/fuzz.sh                       every target, 60 seconds each
#   FUZZ_SECONDS=1800 scripts/fuzz.sh     half an hour each
#   scripts/fuzz.sh fuzz_screen           the named targets only
# The build is the "fuzz" preset, in build-fuzz.
# Environment: FUZZ_SECONDS (default 60),
#   JOBS (build jobs, default: number of cores), FUZZ_ARGS (more libFuzzer
#   options, e.g. "-max_len=20000"), PIMO_WERROR (ON: warnings fail the build;
#   scripts/test.sh sets it).
# What a target finds goes to <build dir>/fuzz-artifacts/<target>/, its log to
# <build dir>/fuzz-logs/<target>.log. The committed corpus is never changed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh

build_dir=build-fuzz
seconds=${FUZZ_SECONDS:-60}
jobs=${JOBS:-$(nproc)}
read -r -a extra_args <<<"${FUZZ_ARGS:-}"

cmake --preset fuzz ${PIMO_WERROR:+-DPIMO_WERROR="$PIMO_WERROR"} >/dev/null
cmake --build --preset fuzz -j "$jobs"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(grep -v '^$' "$build_dir/fuzz/targets.txt")
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build_dir/fuzz-logs"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

summary=()
failed=0
for target in "${targets[@]}"; do
  binary="$build_dir/fuzz/$target"
  if [ ! -x "$binary" ]; then
    echo "fuzz.sh: no target $target in $build_dir/fuzz" >&2
    exit 2
  fi
  # Fuzz a copy: new inputs land in $work, not in the committed seeds.
  corpus="$work/$target"
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$target" ] && cp -R "fuzz/corpus/$target/." "$corpus/"
  artifacts="$build_dir/fuzz-artifacts/$target"
  mkdir -p "$artifacts"
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$artifacts/")
  [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")
  log="$build_dir/fuzz-logs/$target.log"

  echo "== $target: $seconds s"
  status=0
  "$binary" "${options[@]}" "${extra_args[@]}" "$corpus" >"$log" 2>&1 || status=$?

  # libFuzzer ends a run with "#<runs> DONE ..." and "Done <runs> runs in <s> second(s)".
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)
  runs=$(sed -nE 's/^Done ([0-9]+) runs in ([0-9]+) second.*/\1/p' "$log" | tail -n 1)
  took=$(sed -nE 's/^Done ([0-9]+) runs in ([0-9]+) second.*/\2/p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    echo "   ${done_line:-no DONE line}"
    summary+=("$(printf '%-18s %12s runs %6s s  ok' "$target" "${runs:-?}" "${took:-?}")")
  else
    failed=1
    echo "   FAILED (exit $status); the end of $log:"
    tail -n 40 "$log" | sed 's/^/   | /'
    found=$(grep -oE "Test unit written to [^ ]+" "$log" | sed 's/Test unit written to //' || true)
    [ -n "$found" ] && echo "   reproduce: $binary $found"
    summary+=("$(printf '%-18s %12s runs %6s s  FAILED, see %s' "$target" "${runs:-?}" "${took:-?}" "$log")")
  fi
done

echo
echo "Fuzzing summary (FUZZ_SECONDS=$seconds):"
printf '  %s\n' "${summary[@]}"
exit "$failed"
