#!/usr/bin/env bash
# A run with a broken skin table leaves the save as it found it, and a record
# whose skins do not match the table (as such a run used to save it: one locked
# skin of id 0, both skin ids 0) has its collection repaired at the next start:
# the starter skins open and equipped, unknown ids dropped, the rest locked.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
fail_logs="*.txt"
fail_lines=20
packer="$(dirname "$game")/tools/pack-packages"

# The tables' package with the skin table cut short; every other package from the built-in store.
params="$work/content/AssetBundles/InApp/Parameter"
mkdir -p "$(dirname "$params")"
cp -r "$source_dir/content/AssetBundles/InApp/Parameter" "$params"
printf '{"skin": [{"id": 1, "sort"' > "$params/skin.json"
"$packer" "$work/content" "$work/data" > "$work/pack.txt" 2>&1 || fail "packing failed"

cat > "$work/title.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_Policy timeout=60
tap Canvas_Policy/Root/Panel/Button_Agree
waitfor menu_open menu=Canvas_Title timeout=60
wait 60
quit
SCRIPT
"$game" --headless --save-dir "$work/save" --data-dir "$work/data" --events "$work/broken.jsonl" \
  --script "$work/title.txt" 2> "$work/broken.txt" || fail "the run with the broken table exited with $?"
grep -q "master data 'skin'" "$work/broken.txt" || fail "the broken skin table was not reported"
grep -q "not written in this run" "$work/broken.txt" || fail "no log line for the held saves"
# The file is still the new record the load created: no collection, nothing equipped.
record | python3 -c "
import json, sys
r = json.load(sys.stdin)
assert not r['skinList'], 'skins saved from a broken table: %s' % r['skinList']
assert not r['isAgreePolicy'], 'the record was saved from a run with a broken table'
" || fail "the run with the broken table saved the record"

# The record as older runs with a broken table saved it, on a player at level 12.
record level=12 isAgreePolicy=true coin_num=700 \
  skinList='[{"id":0,"openCount":0,"isOpen":false,"isNew":false}]' chara_skinId=0 pie_skinId=0 > /dev/null
cat > "$work/again.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_Title timeout=60
wait 30
quit
SCRIPT
"$game" --headless --save-dir "$work/save" --events "$work/good.jsonl" --script "$work/again.txt" \
  2> "$work/good.txt" || fail "the run with good tables exited with $?"
grep -q "skin collection did not match" "$work/good.txt" || fail "the repair was not reported"
cat > "$work/check.py" <<'PY'
import json, sys
r = json.load(sys.stdin)
rows = json.load(open(sys.argv[1]))['skin']
starters = [rows[0]['id']] + [b['id'] for a, b in zip(rows, rows[1:]) if a['type'] != b['type']]
skins = {s['id']: s['isOpen'] for s in r['skinList']}
assert sorted(skins) == sorted(row['id'] for row in rows), 'the collection is not the table: %s' % sorted(skins)
assert [i for i in skins if skins[i]] == starters, 'open skins %s, starters %s' % ([i for i in skins if skins[i]], starters)
assert (r['chara_skinId'], r['pie_skinId']) == (starters[0], starters[-1]), 'equipped %s' % ((r['chara_skinId'], r['pie_skinId']),)
assert r['level'] == 12 and r['coin_num'] == 700 and r['isAgreePolicy'], 'the progress was not kept'
PY
record | python3 "$work/check.py" "$source_dir/content/AssetBundles/InApp/Parameter/skin.json" ||
  fail "the collection was not repaired"
echo "a broken skin table damages no record, and a damaged collection is repaired"
