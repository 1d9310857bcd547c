#!/usr/bin/env bash
# The body viewer shows every motion of a body, knocks it over, stands it up
# again; unknown bodies and names that look like paths are refused.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"

"$game" --headless --viewer Skin_03 --frames 640 --save-dir "$work/s" --events "$work/events.jsonl" 2> "$work/err" ||
    fail "viewer run failed: $(cat "$work/err")"
for motion in Idle Dance00 Dance01 Talk00 LookRight LookLeft LookAround Walk00 Run00 ThrowWait Throw PassWait Pass Sorry; do
    grep -q "\"motion\":\"$motion\"" "$work/events.jsonl" || fail "motion $motion not shown"
done
[ "$(grep -c '"event":"viewer_fall"' "$work/events.jsonl")" -eq 1 ] || fail "the body did not fall exactly once"
# After the fall it stands up and starts over.
[ "$(grep -c '"motion":"Idle"' "$work/events.jsonl")" -eq 2 ] || fail "the show did not start over"

"$game" --headless --viewer Skin_42 --frames 5 --save-dir "$work/s" 2> "$work/err"; code=$?
[ $code -ne 0 ] || fail "a missing body was accepted"
grep -q "no body template" "$work/err" || fail "no message for a missing body"
"$game" --headless --viewer ../../etc/passwd --frames 5 --save-dir "$work/s" 2> "$work/err"; code=$?
[ $code -ne 0 ] || fail "a path was accepted as a body name"
echo "body viewer checks pass"
