#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan, UBSan) and runs each one for
# FUZZ_SECONDS on a copy of its seed corpus in fuzz/corpus/<target>/. Fails
# when any target finds a crash or a broken property. See docs/fuzzing.md.
#   scripts/fuzz.sh                       every target, 60 seconds each
#   FUZZ_SECONDS=1800 scripts/fuzz.sh     half an hour each
#   scripts/fuzz.sh fuzz_screen           the named targets only
# The build is the "fuzz" preset, in build-fuzz.
# Environment: FUZZ_SECONDS (default 60),
#   JOBS (build jobs and targets fuzzed at a time, default: number of cores), FUZZ_ARGS (more libFuzzer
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

# One target's run: its options, its log, its exit status in $work/<target>.status.
fuzz_one() {
  local target=$1 binary corpus artifacts log status=0
  binary="$build_dir/fuzz/$target"
  # Fuzz a copy: new inputs land in $work, not in the committed seeds.
  corpus="$work/$target"
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$target" ] && cp -R "fuzz/corpus/$target/." "$corpus/"
  artifacts="$build_dir/fuzz-artifacts/$target"
  mkdir -p "$artifacts"
  local options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$artifacts/")
  [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")
  log="$build_dir/fuzz-logs/$target.log"
  "$binary" "${options[@]}" "${extra_args[@]}" "$corpus" >"$log" 2>&1 || status=$?
  echo "$status" >"$work/$target.status"
}

for target in "${targets[@]}"; do
  if [ ! -x "$build_dir/fuzz/$target" ]; then
    echo "fuzz.sh: no target $target in $build_dir/fuzz" >&2
    exit 2
  fi
done

# libFuzzer runs on one core: as many targets at a time as there are build
# jobs, each for its full FUZZ_SECONDS.
echo "== ${targets[*]}: $seconds s each, $jobs at a time"
running=0
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

summary=()
failed=0
for target in "${targets[@]}"; do
  binary="$build_dir/fuzz/$target"
  log="$build_dir/fuzz-logs/$target.log"
  status=$(cat "$work/$target.status" 2>/dev/null || echo 1)

  echo "== $target: $seconds s"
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
