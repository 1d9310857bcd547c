#!/usr/bin/env bash
# The level check passes on the shipped levels and bonus templates, and names
# the level, the stage and the object of a planted fault: a stage without its
# root marker, a stage 35 units on instead of 40, a target out of the curve's
# reach, a target walled off (also by the far end of a turned block), a bystander or
# a breakable in the line from the finale camera to a last target, a bonus stage
# without coins, a bonus coin on the straight throw, two bonus templates alike, a
# missing template.
set -uo pipefail
src="${2:-$(cd "$(dirname "$0")/../.." && pwd)}"
check="$src/tools/check_levels.py"
levels="$src/content/AssetBundles/InApp/Part/Levels"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/out" 2>/dev/null | head -20; exit 1; }

python3 "$check" > "$work/out" || fail "the shipped levels do not pass"
grep -q "checked 131 levels" "$work/out" || fail "not every level was checked: $(tail -1 "$work/out")"

# plant NAME PYTHON: a copy of Level_012 (three stages) broken by PYTHON acting on `t`, checked alone.
plant() {
  rm -rf "$work/lv" && mkdir "$work/lv"
  python3 - "$levels/${3:-Level_012}.template.json" "$work/lv/${3:-Level_012}.template.json" <<PY
import json, sys
t = json.load(open(sys.argv[1]))
stage = lambda n: t["children"][n - 1]
def child(st, prefix): return next(c for c in st["children"] if c["name"].startswith(prefix))
$2
json.dump(t, open(sys.argv[2], "w"))
PY
  if python3 "$check" --levels "$work/lv" > "$work/out"; then fail "$1: a broken level passed"; fi
}
expect() { grep -q -- "$1" "$work/out" || fail "expected '$1'"; }

plant marker 'stage(2)["children"] = [c for c in stage(2)["children"] if c["name"] != "Root"]'
expect "Level_012 Stage_02: has no root marker"
plant spacing 'stage(2)["position"][2] = 35; stage(3)["position"][2] = 70'
expect "Level_012 Stage_02: stands at z = 35, stage 2 belongs at z = 40"
expect "Level_012 Stage_03: stands at z = 70"
plant reach 'child(stage(3), "Target_1")["position"][0] = 4.5'
expect "Level_012 Stage_03/Target_1: at (4.50, .*out of the curve's reach$"
plant wall 'x, _, z = child(stage(1), "Target_1")["position"]; stage(1)["children"] += [{"name": "Wall", "layer": 11, "position": [x * f, 0.8, z * f], "scale": [1.6, 1.6, 0.4]} for f in (0.15, 0.3, 0.45, 0.6, 0.75, 0.9)]'
expect "Level_012 Stage_01/Target_1: .*out of the curve's reach past the bystanders and scenery"
# A deep block turned across the lane: its middle stands clear of every path to Target_1, its far
# end reaches into them.
plant turned 'stage(1)["children"].append({"name": "Turned", "layer": 11, "position": [-0.425, 0.8, 5.75], "rotation": [0, 45, 0], "scale": [0.4, 1.6, 3.0]})'
expect "Level_012 Stage_01/Target_1: .*out of the curve's reach past the bystanders and scenery"
plant nested 'stage(1)["children"].append(stage(3)); t["children"].pop()'
expect "Level_012 Stage_01/Stage_03: a stage that is not a direct child"
plant target 'stage(1)["children"] = [c for c in stage(1)["children"] if not c["name"].startswith("Target")]'
expect "Level_012 Stage_01: no target"
plant template 'stage(1)["children"].append({"name": "Ghost", "template": "AssetBundles/InApp/Resource/Props/Ghost"})'
expect "Level_012 Stage_01/Ghost: names the template AssetBundles/InApp/Resource/Props/Ghost, which does not exist"
plant six 't["children"] += [dict(stage(1), name="Stage_%02d" % n, position=[0, 0, 40 * (n - 1)]) for n in (4, 5, 6)]; t["components"][0]["fields"]["_stages"] = [s["name"] for s in t["children"]]'
expect "Level_012: 6 stages, at most 5"
plant coinless 'stage(2)["children"] = [c for c in stage(2)["children"] if "Coin" not in c.get("template", "")]' Bonus_002
expect "Bonus_002 Stage_02: a bonus stage without a coin"
plant straight 'child(stage(1), "Coin_1")["position"][0] = 0.1' Bonus_002
expect "Bonus_002 Stage_01/Coin_1: at (0.10, .*lies on the straight throw"
# The finale's close-up of the last stage's Target_1 for a throw bent from the right (its camera
# turned to the left of the straight one) hidden by a bystander, then by a breakable, standing off
# the pie's path.
finale_spot='x, _, z = child(stage(3), "Target_1")["position"]; spot = [x - 1.6, 0, z - 2.6]'
plant finale "$finale_spot"'; stage(3)["children"].append({"name": "Bystander_9", "position": spot, "components": [{"type": "SubCharacter", "fields": {"_is_ignore": True}}]})'
expect "Level_012 Stage_03/Target_1: at (.*) is hidden from the finale camera by Bystander_9$"
plant finale_prop "$finale_spot"'; stage(3)["children"].append({"name": "Breakable_9", "template": "AssetBundles/InApp/Resource/Props/Breakable_Snowman", "position": spot})'
expect "Level_012 Stage_03/Target_1: at (.*) is hidden from the finale camera by Breakable_9$"
# Two bonus templates that lay the same coins: a copy of Bonus_002 beside it.
rm -rf "$work/lv" && mkdir "$work/lv"
cp "$levels/Bonus_002.template.json" "$work/lv/"
cp "$levels/Bonus_002.template.json" "$work/lv/Bonus_009.template.json"
if python3 "$check" --levels "$work/lv" > "$work/out"; then fail "alike: two bonus templates alike passed"; fi
expect "Bonus_009: lays the same coins as Bonus_002"
echo "level check: the shipped levels pass, every planted fault is named"
