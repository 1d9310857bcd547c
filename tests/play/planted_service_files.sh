#!/usr/bin/env bash
# Files planted where the reminder store and the attribution outbox live in the
# save directory cannot turn them against the player: links at notifications.json,
# at its temporary name of old and at attribution_outbox.jsonl are never written
# through (their targets stay as they were, the links are left alone and each is
# reported once); a FIFO at either never holds up the start-up; a link to
# /dev/zero or a huge notifications.json is refused without filling the memory,
# and the huge file is replaced by the store's own.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
fail_lines=20
# A run held up by a planted file ends at this limit and fails.
run_limit=60
notes="$save/notifications.json"
outbox="$save/attribution_outbox.jsonl"
# What notifications.json holds scheduled: the message ids in order.
scheduled() {
  python3 -c "import json,sys; print(' '.join(str(s['message']) for s in json.load(open(sys.argv[1]))['scheduled']))" "$notes"
}
reported() {  # reported RUN PATTERN: how many log lines of the run match
  grep -c "$2" "$work/$1.err"
}

agree
# A player with reminders on (the store opens at start-up) about to enter level 1 (an outbox line).
record level=1 stage=1 bonusPlayedLevel=1 firstLocalNoticed=true attributionTrackedLevel=0
record --record=attribution in_code=9 out_code=9
# Into the level (its stage is entered: an outbox append), then to the background (the reminders).
printf 'waitfor title_ready timeout=60\ntap Canvas_Title/Root/StartButton\nwaitfor level_start timeout=20\nwait 30\npause\nwait 10\nquit\n' \
  > "$work/level.txt"

# Links at both files and at the store's temporary name of old, each to a file of its own.
for name in notes tmp outbox; do printf 'victim\n' > "$work/victim_$name"; done
ln -s "$work/victim_notes" "$notes"
ln -s "$work/victim_tmp" "$notes.tmp"
ln -s "$work/victim_outbox" "$outbox"
run links level
for name in notes tmp outbox; do
  [ "$(cat "$work/victim_$name")" = victim ] || fail "victim_$name was written through a link"
done
[ -L "$notes" ] && [ -L "$outbox" ] || fail "a planted link was replaced"
[ "$(reported links "notifications: '.*notifications.json' is a symbolic link")" = 1 ] ||
  fail "the link at notifications.json was not reported once"
[ "$(reported links "attribution: '.*attribution_outbox.jsonl' is a symbolic link")" = 1 ] ||
  fail "the link at the outbox was not reported once"
grep -q '"event":"notification_scheduled"' "$work/links.jsonl" || fail "the reminders were not scheduled in memory"
grep -q '"event":"attribution"' "$work/links.jsonl" && fail "an event that was never written was reported"
[ "$(codes)" = "9 9" ] || fail "the reporting moved past an event that was never written: $(codes)"
rm "$notes" "$notes.tmp" "$outbox"

# FIFOs at both, and no one writing to them: the start-up goes on, both are reported and left alone.
mkfifo "$notes" "$outbox"
run fifos level
[ -p "$notes" ] && [ -p "$outbox" ] || fail "a FIFO was replaced"
[ "$(reported fifos "notifications: '.*notifications.json' is a FIFO")" = 1 ] ||
  fail "the FIFO at notifications.json was not reported once"
grep -q "attribution: '.*attribution_outbox.jsonl' is a FIFO" "$work/fifos.err" || fail "the FIFO at the outbox was not reported"
[ "$(codes)" = "9 9" ] || fail "the reporting moved past an event that was never written: $(codes)"
rm "$notes" "$outbox"

# An endless file and a huge one (sparse, so the test stays small) where the store's file goes.
ln -s /dev/zero "$notes"
run endless level
[ "$(reported endless "notifications: '.*notifications.json' is a symbolic link")" = 1 ] ||
  fail "the link to /dev/zero was not reported once"
rm "$notes"
truncate -s 400M "$notes"
run huge level
grep -q "notifications: '.*notifications.json' is 419430400 bytes" "$work/huge.err" || fail "the huge file was not refused"
[ "$(stat -c %s "$notes")" -lt 100000 ] && [ "$(scheduled)" = "200 201 202" ] ||
  fail "the huge file was not replaced by the store's own"

# With nothing planted, both files are written.
rm "$notes"
record --record=attribution in_code=9 out_code=9
run clean level
[ -f "$outbox" ] && [ ! -L "$outbox" ] && grep -q '"kind":"stage_in"' "$outbox" || fail "the outbox was not written"
[ "$(scheduled)" = "200 201 202" ] || fail "notifications.json holds: $(scheduled)"
echo "planted reminder store and outbox files are left alone and reported; no hang, no runaway read"
