#!/usr/bin/env bash
# A save with a few numbers no game writes (edited, or damaged in place) still is the
# player's save: each such field is brought into its bounds with a log line naming it,
# and the level, skins, consent and every other field are kept. No ".broken" copy is
# made: that is for files that cannot be read at all.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
# A failure shows more of each log: every corrected field has a line of its own.
fail_lines=15

agree

# A player at level 12 with an upgraded pie count, a second thrower skin and the music
# off; then five fields out of their bounds.
record level=12 bonusPlayedLevel=10 pie_count_level=3 option_flag=1 username='"Pat"'
record | python3 -c "
import json, sys
r = json.load(sys.stdin)
r['skinList'][1]['isOpen'] = True
print(json.dumps(r['skinList']))" > "$work/skins.json"
record skinList="$(cat "$work/skins.json")" chara_skinId="$(record | python3 -c "import json,sys; print(json.load(sys.stdin)['skinList'][1]['id'])")"
record | python3 -c "import json,sys; r=json.load(sys.stdin); [r.pop(k) for k in ('coin_num','stage','retry_count','coin_recoveryrate_level','language')]; print(json.dumps(r, sort_keys=True))" \
  > "$work/kept.json"
record coin_num=2147483647 stage=0 retry_count=-5 coin_recoveryrate_level=99999999999999999999 language=9

printf 'waitfor title_ready timeout=60\nwait 10\nquit\n' > "$work/start.txt"
run start
has start save_load '.*"record":"system".*"outcome":"read"'
has start title_ready '.*"level":12,"coins":1000000000'
for f in coin_num stage retry_count coin_recoveryrate_level language; do
  grep -q "save 'system': field '$f' holds " "$work/start.err" || fail "no log line names the field $f"
done
grep -q unreadable "$work/start.err" && fail "the save was found unreadable"
find "$work/save" -name '*.broken' | grep -q . && fail "a .broken copy was made of a readable save"

# The title saved the record on opening: the five fields now hold their corrected values,
# the others what the player had.
record | python3 -c "
import json, sys
r = json.load(sys.stdin)
want = {'coin_num': 1000000000, 'stage': 1, 'retry_count': 0, 'coin_recoveryrate_level': 100000, 'language': 1}
for k, v in want.items():
    assert r[k] == v, '%s is %r, not %r' % (k, r[k], v)
kept = json.load(open('$work/kept.json'))
for k, v in kept.items():
    if k in ('last_login_day', 'end_game_time', 'attributionTrackedLevel'):
        continue  # the title stores these on every opening
    assert r[k] == v, '%s was %r and is now %r' % (k, v, r[k])
assert r['isAgreePolicy'] and r['level'] == 12 and r['skinList'][1]['isOpen'], 'the progress'
" || fail "the record after the start"

# Its next start reads it without a word.
run start
grep -q "holds " "$work/start.err" && fail "the corrected record still had fields out of bounds"
echo "a save with fields out of bounds keeps the player's progress"
