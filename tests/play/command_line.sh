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
echo "command line checks pass"
