#!/usr/bin/env bash
# The journey: four levels (and the bonus level before level 4) from a new save as a player
# who misjudges each drag by up to 0.1 and buys the cheapest upgrade the coins reach; the same
# seed makes the same journey, and a used save is refused.
set -uo pipefail
source "$(dirname "$0")/autoplay_runs.bash"

journey "$work/j" journey
grep -q '"event":"autoplay_done".*"journey":true,"stuck":false' "$work/journey.jsonl" || fail "the journey got stuck"
[ "$(field level "$work/j")" = 5 ] || fail "after a journey of four levels the save is on level $(field level "$work/j")"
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
echo "journey checks pass"
