#!/usr/bin/env bash
# Files planted in the save directory cannot turn the game against the player:
# links at the saves' old temporary names and at device_id are never written
# through (their targets stay as they were, the links are left alone and
# reported), and a FIFO, a link to /dev/zero or a huge file where device_id or
# services.json belongs neither hangs the start-up nor fills the memory.
set -uo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; for f in "$work"/*.txt; do echo "== $f"; tail -20 "$f"; done; exit 1; }
save="$work/save"

cat > "$work/first.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_Policy timeout=60
tap Canvas_Policy/Root/Panel/Button_Agree
waitfor menu_open menu=Canvas_Title timeout=60
quit
SCRIPT
cat > "$work/title.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_Title timeout=60
wait 30
quit
SCRIPT
run() {  # run NAME SCRIPT: one start-up to the title, which saves the record
  timeout 60 "$game" --headless --save-dir "$save" --events "$work/$1.jsonl" --script "$work/$2.txt" \
    2> "$work/$1-log.txt" || fail "run $1 exited with $? (124: it hung)"
}
run first first
[ -f "$save/device_id" ] || fail "no device id was kept"

# Links at every save's temporary name of old and at device_id, each to a file of its own.
n=0
while IFS= read -r file; do
  n=$((n + 1)); printf 'victim\n' > "$work/victim$n"; ln -s "$work/victim$n" "$file.tmp"
done < <(find "$save" -name '*.dat' -type f)
[ "$n" -ge 2 ] || fail "expected both records on disk, found $n"
printf 'victim\n' > "$work/victim_id"
rm "$save/device_id" && ln -s "$work/victim_id" "$save/device_id"
run links title
grep -q '"event":"save".*"record":"system".*"ok":true' "$work/links.jsonl" || fail "the record was not saved"
for victim in "$work"/victim*; do
  [ "$(cat "$victim")" = victim ] || fail "$(basename "$victim") was written through a link"
done
find "$save" -name '*.dat' ! -type f | grep -q . && fail "a save file was replaced by a link"
[ -L "$save/device_id" ] || fail "the link at device_id was not left alone"
grep -q "device id: '.*device_id' is a symbolic link" "$work/links-log.txt" || fail "the link at device_id was not reported"
[ "$(python3 "$(dirname "$0")/save_record.py" "$game" "$save" | python3 -c "import json,sys; print(json.load(sys.stdin)['isAgreePolicy'])")" = True ] ||
  fail "the record does not read back"

# A FIFO where the device id and the settings belong, and no one writing to them.
rm "$save/device_id" && mkfifo "$save/device_id"
mkfifo "$save/services.json"
run fifos title
grep -q "device id: '.*device_id' is a FIFO" "$work/fifos-log.txt" || fail "the FIFO at device_id was not reported"
grep -q "service settings: '.*services.json' is a FIFO" "$work/fifos-log.txt" || fail "the FIFO at services.json was not reported"

# Endless and huge files: a link to /dev/zero, 400 MB of settings (sparse, so the test stays small).
rm "$save/device_id" "$save/services.json"
ln -s /dev/zero "$save/device_id"
truncate -s 400M "$save/services.json"
run endless title
grep -q "service settings: '.*services.json' is 419430400 bytes" "$work/endless-log.txt" ||
  fail "the huge settings file was not refused"
grep -q "device id: '.*device_id' is a symbolic link" "$work/endless-log.txt" || fail "the link to /dev/zero was not reported"

# With the planted files gone, the id is kept again.
rm "$save/device_id" "$save/services.json"
run clean title
[ -f "$save/device_id" ] && [ ! -L "$save/device_id" ] || fail "the device id was not kept again"
echo "planted files in the save directory are left alone and reported"
