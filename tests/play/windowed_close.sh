#!/usr/bin/env bash
# Windowed under Xvfb: the game keeps running until its window is closed, then
# ends cleanly. The close request reaches SDL as a quit event (SIGTERM is what
# the desktop sends when the session closes the window).
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
windowed
fail_logs="log.txt"
fail_lines=+1
xvfb-run -a -s "-screen 0 720x1280x24" "$game" --save-dir "$work/save" --events "$work/events.jsonl" \
  2> "$work/log.txt" &
runner=$!
for _ in $(seq 1 100); do
  pid=$(pgrep -n -f "^$game --save-dir $work/save" || true)
  [ -n "$pid" ] && grep -q part_enter "$work/events.jsonl" 2> /dev/null && break
  sleep 0.1
done
[ -n "${pid:-}" ] || fail "game did not start"
sleep 1
kill -0 "$pid" 2> /dev/null || fail "game ended on its own"
kill -TERM "$pid"
wait "$runner"; code=$?
[ $code -eq 0 ] || fail "game exited with $code after the close request"
echo "window closed cleanly"
