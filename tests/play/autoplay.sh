#!/usr/bin/env bash
# The autoplay plays on from level to level through the real screens, declining
# advertisements (buying a pie upgrade when the coins reach): six levels from a new save (one of them the bonus level before level 4),
# stopped after three and started again from the same save. Every level is
# cleared (no stage taking more pies than the level's minimal count), the level counter ends on 6, no coin is lost across the restart,
# and the same seed plays the same run.
set -uo pipefail
game="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work"/*.txt 2>/dev/null | tail -20; tail -5 "$work"/*.err 2>/dev/null; exit 1; }
field() { python3 "$here/save_record.py" "$game" "$1" | python3 -c "import json,sys; print(json.load(sys.stdin)['$2'])"; }
# Each run has limits of its own, so that a hang fails here rather than at the suite's: a
# budget of game time (a level takes well under half a minute of it, however fast the build
# runs; a release build runs through a budget in seconds), and for a frame that never ends
# a limit of real time, above what a sanitizer build takes for three levels.
per_level=120
limit=240
play() {  # play SAVE N NAME
  local budget=$(( $2 * per_level + 60 ))
  timeout "$limit" "$game" --headless --autoplay --levels "$2" --seconds "$budget" --seed 11 --save-dir "$1" \
    --events "$work/$3.jsonl" > "$work/$3.txt" 2> "$work/$3.err"
  local rc=$?
  [ "$rc" = 124 ] && fail "$3 did not end within $limit s"
  [ "$rc" = 0 ] || fail "$3 exited with $rc"
  grep -q '"event":"autoplay_done"' "$work/$3.jsonl" || fail "$3 did not play its $2 level(s) within $budget s of game time"
  grep -q '"event":"autoplay_done".*"stuck":false' "$work/$3.jsonl" || fail "$3 got stuck"
}

play "$work/a" 3 first
grep -q "\"event\":\"autoplay_done\".*\"levels\":3,\"cleared\":3,\"over_minimal\":0" "$work/first.jsonl" ||
  fail "not all three levels were cleared within the minimal pie count of each stage"
[ "$(field "$work/a" level)" = 4 ] || fail "after levels 1-3 the save is on level $(field "$work/a" level)"
coins=$(field "$work/a" coin_num)
play "$work/a" 3 second
grep -q "\"event\":\"autoplay_done\".*\"levels\":3,\"cleared\":3" "$work/second.jsonl" || fail "not all three levels were cleared after the restart"
grep -q "\"event\":\"level_start\".*\"level\":4,\"stage\":1,\"bonus\":true" "$work/second.jsonl" || fail "the bonus level before level 4 was not played"
[ "$(field "$work/a" level)" = 6 ] || fail "after levels 1-5 and a bonus level the save is on level $(field "$work/a" level)"
sum() { grep -o "\"event\":\"$1\".*\"$2\":[0-9]*" "$work/second.jsonl" | sed "s/.*\"$2\"://" | paste -sd+ | bc; }
awarded=$(sum coin_award coins)
spent=$(sum upgrade cost)
[ "$(field "$work/a" coin_num)" = $((coins + awarded - ${spent:-0})) ] ||
  fail "coins lost across the restart: $coins + $awarded - ${spent:-0}, saved $(field "$work/a" coin_num)"
grep -q '^1 *level *yes' "$work/first.txt" || fail "no table row for level 1"

play "$work/b" 3 again
diff <(grep -v '"frame":0,' "$work/first.jsonl" | grep -v save) <(grep -v '"frame":0,' "$work/again.jsonl" | grep -v save) > /dev/null ||
  fail "the same seed played another run"
# The chest room on the way: level 8 holds the third key, so its three cards are opened
# and the paid offers after it are declined.
play "$work/c" 1 agree
python3 "$here/save_record.py" "$game" "$work/c" level=8 bonusPlayedLevel=7 rare_coin=2 > /dev/null
play "$work/c" 1 chest
[ "$(grep -c '"event":"chest_card"' "$work/chest.jsonl")" = 3 ] || fail "the chest room did not open three cards"
[ "$(field "$work/c" rare_coin)" = 0 ] || fail "keys left after the chest room: $(field "$work/c" rare_coin)"
[ "$(field "$work/c" level)" = 9 ] || fail "after the chest room the save is on level $(field "$work/c" level)"
# Keys beyond a turn's three: the room opens three cards, as many as a turn takes, and the
# run goes on past it instead of tapping sealed cards for ever.
play "$work/d" 1 agree_more
python3 "$here/save_record.py" "$game" "$work/d" level=8 bonusPlayedLevel=7 rare_coin=4 > /dev/null
play "$work/d" 1 chest_more
[ "$(grep -c '"event":"chest_card"' "$work/chest_more.jsonl")" = 3 ] || fail "four keys did not open three cards"
[ "$(field "$work/d" level)" = 9 ] || fail "after the chest room with four keys the save is on level $(field "$work/d" level)"

# The journey: four levels (and the bonus level before level 4) from a new save as a player
# who misjudges each drag by up to 0.1 and buys the cheapest upgrade the coins reach.
journey() {  # journey SAVE NAME
  timeout "$limit" "$game" --headless --journey --levels 4 --seed 5 --save-dir "$1" --events "$work/$2.jsonl" \
    > "$work/$2.txt" 2> "$work/$2.err" || fail "$2 exited with $?"
}
journey "$work/j" journey
grep -q '"event":"autoplay_done".*"journey":true,"stuck":false' "$work/journey.jsonl" || fail "the journey got stuck"
[ "$(field "$work/j" level)" = 5 ] || fail "after a journey of four levels the save is on level $(field "$work/j" level)"
python3 - "$work/journey.jsonl" <<'CHECK' || fail "the journey's throws or table are wrong"
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
aimed, errors, faults = None, [], []
for e in events:
    if e["event"] == "autoplay_throw":
        aimed = e
        errors.append(e["x"] - e["aim"])
    elif e["event"] == "throw":
        # The screen bends the pie as far as the drag went: the autoplay's drag gives its x exactly.
        if aimed is None or abs(aimed["x"] - e["x"]) > 1e-3:
            faults.append(f"a drag for x = {aimed and aimed['x']} threw x = {e['x']}")
if not errors or max(abs(d) for d in errors) > 0.1 + 1e-6 or len({round(d, 4) for d in errors}) < len(errors) // 2:
    faults.append(f"the aiming errors are not drawn within 0.1: {errors[:8]}")
rows = [e for e in events if e["event"] == "journey_level"]
if [(r["level"], r["bonus"]) for r in rows] != [(1, False), (2, False), (3, False), (4, True), (4, False)]:
    faults.append(f"the table's levels: {[(r['level'], r['bonus']) for r in rows]}")
spent = {}
for e in events:
    if e["event"] == "upgrade":
        spent.setdefault(len([r for r in events[:events.index(e)] if r["event"] == "level_cleared"]), []).append(e["cost"])
for i, (a, b) in enumerate(zip(rows, rows[1:])):
    # What a level ended with, less the upgrades bought then, is what the next one began with.
    if a["coins_after"] - sum(spent.get(i + 1, [])) != b["coins_before"]:
        faults.append(f"coins from level {a['level']} ({a['coins_after']}, spent {spent.get(i + 1)}) to the next ({b['coins_before']})")
    if a["pies_used"] > a["pies_given"] or a["tries"] < 1:
        faults.append(f"level {a['level']}: {a['pies_used']} of {a['pies_given']} pies in {a['tries']} tries")
if not any(r["upgrades"] for r in rows):
    faults.append("no upgrade bought in four levels")
print("\n".join(faults))
sys.exit(1 if faults else 0)
CHECK
grep -q '^4 *bonus' "$work/journey.txt" || fail "the journey's table has no bonus row"
journey "$work/j2" journey_again
diff "$work/journey.txt" "$work/journey_again.txt" > /dev/null || fail "the same seed made another journey"
# A journey needs a new save: on one that has played on it says so and plays nothing.
journey "$work/j" journey_used
grep -q 'journey starts from a fresh save' "$work/journey_used.err" || fail "the journey played on from a used save"
! grep -q '"event":"throw"' "$work/journey_used.jsonl" || fail "the journey threw on a used save"
echo "autoplay checks pass"
