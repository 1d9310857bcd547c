#!/usr/bin/env bash
# Attribution events as the outbox in the save directory receives them, headless from a
# save. An outbox that cannot be written keeps the reporting where it was (nothing is
# lost) and nothing lands in the working directory; a bonus level reports its stage 0
# alone; a torn last line is dropped before the next append; and events sent again after
# their progress was lost carry the numbers they had.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
# Every run starts in a working directory of its own, where nothing may land.
mkdir "$work/cwd" && cd "$work/cwd" || exit 1
left_empty() {  # left_empty NAME: after run NAME
  [ -z "$(ls -A)" ] || fail "run $1 wrote into the working directory: $(ls -A)"
}
outbox="$work/save/attribution_outbox.jsonl"
# The run's attribution events as "kind level-stage", one a line.
sent() { grep '"event":"attribution"' "$work/$1.jsonl" |
  sed 's/.*"kind":"\([a-z_]*\)".*"level":\([0-9]*\),"stage":\([0-9]*\).*/\1 \2-\3/'; }

agree
left_empty agree

# Level 4 comes first as a bonus level; everything up to level 3 is reported.
record level=4 stage=1 bonusPlayedLevel=1 attributionTrackedLevel=3
record --record=attribution in_code=39 out_code=39
start='waitfor title_ready timeout=60\ntap Canvas_Title/Root/StartButton\nwaitfor level_start timeout=20\n'

# A directory where the outbox file goes: the level start's event cannot be written.
mkdir "$outbox"
printf "${start}wait 30\nquit\n" > "$work/blocked.txt"
run blocked
left_empty blocked
grep -q "attribution: '.*attribution_outbox.jsonl' is a directory" "$work/blocked.err" || fail "the failed write was not logged"
[ -z "$(sent blocked)" ] || fail "an event that was never written was reported: $(sent blocked)"
[ "$(codes)" = "39 39" ] || fail "the reporting moved past an event that was never written: $(codes)"
rmdir "$outbox"

# The bonus level played through: every pie thrown until the result. All of it is stage 0.
{ printf "$start"; for _ in $(seq 12); do printf 'wait 90\ndrag 360 900 360 600 0.3\nwait 60\n'; done
  printf 'waitfor menu_open menu=Canvas_CoinResult timeout=30\nquit\n'; } > "$work/bonus.txt"
run bonus
left_empty bonus
[ "$(grep -c '"event":"stage_cleared","frame":[0-9]*,"level":4' "$work/bonus.jsonl")" = 3 ] ||
  fail "the bonus level's three stages were not played"
[ "$(sent bonus | tr '\n' ,)" = "stage_in 4-0,stage_out 4-0," ] || fail "the bonus level reported: $(sent bonus | tr '\n' ,)"
[ "$(codes)" = "40 40" ] || fail "the bonus level's codes are $(codes)"

# Level 1 stage 1 cleared and stage 2 entered, over an outbox whose last line was cut off.
record level=1 stage=1 bonusPlayedLevel=1 attributionTrackedLevel=0
record --record=attribution in_code=9 out_code=9
cp -r "$work/save" "$work/before"
printf '{"kind":"stage_in","level":9,"se' >> "$outbox"
printf "${start}wait 90\ndrag 360 900 360 600 0.3\nwaitfor stage_start timeout=20\nwait 30\nquit\n" > "$work/level1.txt"
run level1
left_empty level1
grep -q 'attribution: dropped a torn last line' "$work/level1.err" || fail "the torn line was not logged"
[ "$(sent level1 | tr '\n' ,)" = "stage_in 1-1,stage_out 1-1,stage_in 1-2," ] ||
  fail "level 1 reported: $(sent level1 | tr '\n' ,)"

# The same again from the records of before, as after a kill that came between the outbox
# append and the saves: the events go out again, each with the number it had.
rm -rf "$work/save/m"* && cp -r "$work/before/m"* "$work/save/"
run level1
left_empty level1
python3 - "$outbox" <<'PY' || fail "the outbox does not read as one event per number"
import json, sys
seq_of, event_of, lines = {}, {}, 0
for line in open(sys.argv[1]):
    event = json.loads(line)  # a torn or glued line fails here
    key = (event["kind"], event["token"])
    assert seq_of.setdefault(key, event["seq"]) == event["seq"], f"{key} carries {event['seq']} and {seq_of[key]}"
    assert event_of.setdefault(event["seq"], key) == key, f"{event['seq']} is {key} and {event_of[event['seq']]}"
    lines += 1
assert lines == 2 + 6 and len(seq_of) == 2 + 3, f"{lines} lines, {len(seq_of)} events"
PY
echo "attribution: nothing lost or torn, nothing outside the save directory, repeats known by their number"
