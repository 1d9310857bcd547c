#!/usr/bin/env bash
# A file-size limit (ulimit -f) is a failed write like a full disk: the game is
# not killed by the signal, says in the log and the events that the save was not
# written, keeps the previous save file as it was and plays on.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
fail_logs="*.txt"
fail_lines=20

cat > "$work/first.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_Policy timeout=60
tap Canvas_Policy/Root/Panel/Button_Agree
waitfor menu_open menu=Canvas_Title timeout=60
quit
SCRIPT
"$game" --headless --save-dir "$save" --script "$work/first.txt" 2> "$work/first-log.txt" || fail "first run exited with $?"
record level=5 > /dev/null
before="$(find "$save" -name '*.dat' -type f -exec md5sum {} + | sort)"

cat > "$work/title.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_Title timeout=60
wait 30
quit
SCRIPT
# Events and log lines go through a pipe, which the limit does not bound; the saves are files.
( ulimit -f 1; exec "$game" --headless --save-dir "$save" --events - --script "$work/title.txt" ) 2>&1 |
  cat > "$work/limited.txt"
code=${PIPESTATUS[0]}
[ $code -eq 0 ] || fail "the run under a file-size limit exited with $code"
grep -q '"event":"menu_open".*"menu":"Canvas_Title"' "$work/limited.txt" || fail "the game did not play on to the title"
grep -q '"event":"save".*"record":"system".*"ok":false' "$work/limited.txt" || fail "no event for the failed save"
grep -q "save 'system' not written: .*File too large" "$work/limited.txt" || fail "no log line for the failed save"
[ "$(find "$save" -name '*.dat' -type f -exec md5sum {} + | sort)" = "$before" ] || fail "the previous save files changed"
find "$save" -name '*.tmp*' | grep -q . && fail "a temporary file was left behind"
[ "$(field level)" = 5 ] ||
  fail "the previous record does not read back"
echo "a file-size limit fails the save and nothing else"
