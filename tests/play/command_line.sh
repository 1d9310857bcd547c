#!/usr/bin/env bash
# Bad options and bad scripts are refused with a clear message and a non-zero exit.
set -uo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$game" --help | grep -q -- "--headless" || fail "--help does not list the options"

"$game" --fly 2> "$work/err"; code=$?
[ $code -ne 0 ] || fail "unknown option accepted"
grep -q "unknown option '--fly'" "$work/err" || fail "no message for an unknown option"

printf 'wait 2\njump 3 4\n' > "$work/bad.txt"
"$game" --headless --frames 10 --save-dir "$work/s" --script "$work/bad.txt" 2> "$work/err"; code=$?
[ $code -ne 0 ] || fail "bad script accepted"
grep -q "script line 2: unknown command 'jump'" "$work/err" || fail "script error does not name the line"

printf 'waitfor never timeout=1\n' > "$work/slow.txt"
"$game" --headless --frames 1000 --save-dir "$work/s" --script "$work/slow.txt" 2> "$work/err"; code=$?
[ $code -eq 3 ] || fail "timed-out wait exited with $code"
grep -q "script line 1: timed out" "$work/err" || fail "time-out message missing"
# Numbers that are not finite are refused like any other bad value.
"$game" --headless --seconds nan 2> "$work/err"; code=$?
[ $code -eq 2 ] || fail "--seconds nan exited with $code"
printf 'wait nans\n' > "$work/nan.txt"
"$game" --headless --frames 10 --save-dir "$work/s" --script "$work/nan.txt" 2> "$work/err"; code=$?
[ $code -eq 2 ] || fail "'wait nans' exited with $code"
grep -q "script line 1: bad number of seconds" "$work/err" || fail "no message for 'wait nans'"

# An event log that cannot be written is said once and fails the run.
"$game" --headless --frames 30 --save-dir "$work/s" --events /dev/full 2> "$work/err"; code=$?
[ $code -eq 5 ] || fail "a lost event log exited with $code"
[ "$(grep -c "events: cannot write to '/dev/full'" "$work/err")" -eq 1 ] || fail "the lost event log is not said once"
echo "command line checks pass"
