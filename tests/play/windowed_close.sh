#!/usr/bin/env bash
# Windowed under Xvfb: the game keeps running until its window is closed, then
# ends cleanly. The close request reaches SDL as a quit event (SIGTERM is what
# the desktop sends when the session closes the window).
set -uo pipefail
game="$1"
if ! command -v xvfb-run > /dev/null; then echo "skipped: xvfb-run is not installed"; exit 0; fi
# System X11, D-Bus and GL driver libraries keep (and unload) allocations at
# exit; leaks in the game's own code are caught by the headless runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
xvfb-run -a -s "-screen 0 720x1280x24" "$game" --save-dir "$work/save" --events "$work/events.jsonl" \
  2> "$work/log.txt" &
runner=$!
for _ in $(seq 1 100); do
  pid=$(pgrep -n -f "^$game --save-dir $work/save" || true)
  [ -n "$pid" ] && grep -q part_enter "$work/events.jsonl" 2> /dev/null && break
  sleep 0.1
done
[ -n "${pid:-}" ] || { echo "game did not start"; cat "$work/log.txt"; exit 1; }
sleep 1
kill -0 "$pid" 2> /dev/null || { echo "game ended on its own"; cat "$work/log.txt"; exit 1; }
kill -TERM "$pid"
wait "$runner"; code=$?
[ $code -eq 0 ] || { echo "game exited with $code after the close request"; cat "$work/log.txt"; exit 1; }
echo "window closed cleanly"
