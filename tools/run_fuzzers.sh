#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while, some at a time; the first
# crash fails the run with the end of its log.
#   tools/run_fuzzers.sh BUILD_DIR SECONDS PARALLEL
set -uo pipefail
build="$1" seconds="$2" parallel="$3"
pids=() names=()
wait_one() {
  local pid="${pids[0]}" name="${names[0]}"
  pids=("${pids[@]:1}") names=("${names[@]:1}")
  wait "$pid" && return 0
  tail -40 "$build/$name.log"; echo "$name found a crash"; return 1
}
failed=0
for fuzzer in "$build"/fuzz/fuzz-*; do
  [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
  name="$(basename "$fuzzer")"
  mkdir -p "$build/corpus/$name"
  echo "fuzzing $name"
  "$fuzzer" -max_total_time="$seconds" -print_final_stats=0 "$build/corpus/$name" > "$build/$name.log" 2>&1 &
  pids+=($!) names+=("$name")
  if [ ${#pids[@]} -ge "$parallel" ]; then wait_one || failed=1; fi
done
while [ ${#pids[@]} -gt 0 ]; do wait_one || failed=1; done
exit $failed
