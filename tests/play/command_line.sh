#!/usr/bin/env bash
# Bad options and bad scripts are refused with a clear message and a non-zero exit.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"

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
# What cannot be a script is a bad script: an endless device, a directory.
mkdir -p "$work/folder"
for script in /dev/zero "$work/folder"; do
  timeout 60 "$game" --headless --frames 10 --save-dir "$work/s" --script "$script" 2> "$work/err"; code=$?
  [ $code -eq 2 ] || fail "--script $script exited with $code"
  grep -q "cannot read script '$script'" "$work/err" || fail "no message for --script $script"
done
# An empty path is not the default one (for the save directory: the player's real save).
for option in --save-dir --script; do
  "$game" --headless --frames 10 "$option" "" 2> "$work/err"; code=$?
  [ $code -eq 2 ] || fail "an empty $option exited with $code"
  grep -q -- "$option needs a value" "$work/err" || fail "no message for an empty $option"
done
# A screenshot that cannot be written whole fails the run.
"$game" --headless --frames 5 --save-dir "$work/s" --screenshot /dev/full 2> "$work/err"; code=$?
[ $code -eq 4 ] || fail "a screenshot to a full disk exited with $code"
grep -q "screenshot: cannot write '/dev/full'" "$work/err" || fail "no message for the lost screenshot"
echo "command line checks pass"
