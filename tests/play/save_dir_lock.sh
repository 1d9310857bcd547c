#!/usr/bin/env bash
# One game per save directory: while a copy runs on it, a second copy says so
# and stops with exit code 7 before it reads or writes anything there; once the
# first copy is gone (even killed), the directory is free again.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
fail_logs="*.txt"
fail_lines=20
# A first copy still running at the end is stopped before its save directory goes.
first=""
trap '[ -n "$first" ] && kill -9 "$first" 2> /dev/null; rm -rf "$work"' EXIT

# The first copy: a first run, waiting on the consent screen for as long as it is let.
"$game" --headless --frames 1000000000 --save-dir "$save" --events "$work/first.jsonl" 2> "$work/first.txt" &
first=$!
for _ in $(seq 300); do
  grep -q '"event":"save_load".*"record":"attribution"' "$work/first.jsonl" 2> /dev/null && break
  sleep 0.1
done
grep -q '"event":"save_load".*"record":"attribution"' "$work/first.jsonl" || fail "the first copy did not load its save"
before="$(cd "$save" && find . -type f ! -name game.lock -exec md5sum {} + | sort)"

# The second copy on the same directory.
timeout 60 "$game" --headless --frames 300 --save-dir "$save" --events "$work/second.jsonl" 2> "$work/second.txt"
code=$?
[ $code -eq 7 ] || fail "the second copy exited with $code, not 7"
grep -q "already running on '$save' (process $first)" "$work/second.txt" || fail "the second copy did not say why"
[ -s "$work/second.jsonl" ] && fail "the second copy went on to write events"
[ "$(cd "$save" && find . -type f ! -name game.lock -exec md5sum {} + | sort)" = "$before" ] ||
  fail "the second copy changed the save directory"
kill -0 "$first" 2> /dev/null || fail "the first copy did not keep running"

# Another directory is no one's.
timeout 60 "$game" --headless --frames 30 --save-dir "$work/other" 2> "$work/other.txt" ||
  fail "a copy on another directory exited with $?"

# A copy that dies holds nothing: the kernel drops its lock.
kill -9 "$first"
wait "$first" 2> /dev/null
first=""
timeout 60 "$game" --headless --frames 300 --save-dir "$save" --events "$work/third.jsonl" 2> "$work/third.txt" ||
  fail "after the first copy died, the next copy exited with $?"
grep -q '"event":"save_load".*"record":"system"' "$work/third.jsonl" || fail "the next copy did not load the save"
echo "one copy of the game per save directory"
