#!/usr/bin/env bash
# Files planted in the save directory cannot turn the game against the player:
# links at the saves' old temporary names and at device_id are never written
# through (their targets stay as they were, the links are left alone and
# reported), and a FIFO, a link to /dev/zero or a huge file where device_id or
# services.json belongs neither hangs the start-up nor fills the memory.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
fail_lines=20
# Each run is a start-up to the title, which saves the record; one held up by a planted file
# ends at the limit and fails.
run_options=()
run_limit=60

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
grep -q "device id: '.*device_id' is a symbolic link" "$work/links.err" || fail "the link at device_id was not reported"
[ "$(field isAgreePolicy)" = True ] ||
  fail "the record does not read back"

# A FIFO where the device id and the settings belong, and no one writing to them.
rm "$save/device_id" && mkfifo "$save/device_id"
mkfifo "$save/services.json"
run fifos title
grep -q "device id: '.*device_id' is a FIFO" "$work/fifos.err" || fail "the FIFO at device_id was not reported"
grep -q "service settings: '.*services.json' is a FIFO" "$work/fifos.err" || fail "the FIFO at services.json was not reported"

# Endless and huge files: a link to /dev/zero, 400 MB of settings (sparse, so the test stays small).
rm "$save/device_id" "$save/services.json"
ln -s /dev/zero "$save/device_id"
truncate -s 400M "$save/services.json"
run endless title
grep -q "service settings: '.*services.json' is 419430400 bytes" "$work/endless.err" ||
  fail "the huge settings file was not refused"
grep -q "device id: '.*device_id' is a symbolic link" "$work/endless.err" || fail "the link to /dev/zero was not reported"

# With the planted files gone, the id is kept again.
rm "$save/device_id" "$save/services.json"
run clean title
[ -f "$save/device_id" ] && [ ! -L "$save/device_id" ] || fail "the device id was not kept again"
echo "planted files in the save directory are left alone and reported"
