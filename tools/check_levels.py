#!/usr/bin/env python3
"""The level check: loads every level and bonus template and checks its
structure, naming the level, the stage and the object of each fault.

- stages are direct children of the level root, 40 units apart along z, at
  most 5, each with its root marker and listed in the LevelController;
- every normal stage has at least one target, every bonus stage a coin;
- every target (at both ends of a walk) can be reached by some drag amount
  that passes clear of the bystanders and the scenery, every bonus coin lies
  on some path but off the straight throw (a bonus rewards a bend), and no
  two bonus templates lay the same coins;
- on a normal level's last stage, the slow motion's close-up of every target
  (whichever falls last, for every drag that reaches it) sees it past the
  bystanders and the scenery;
- the floor's ground lies under every reachable path;
- no character overlaps another or the scenery;
- every template a level names exists, and every pool it rents from (skins,
  loop effects, the floor) is in the resource pack.

Run:  python3 tools/check_levels.py [--content DIR] [--levels DIR] [NAME ...]
Exit status 0 when every level passes, 1 otherwise.
"""
import argparse
import glob
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from level_geometry import (CONTENT, Curve, FinaleCamera, PIE_RADIUS, bystander, bystander_silhouette,  # noqa: E402
                            distance, finale_blocker, prop, prop_silhouette, wall, wall_silhouette)

SPACING = 40.0
MAX_STAGES = 5
FLOORS = {"Snow": 1, "Forest": 2, "Sea": 3, "Town": 4}
COIN_RADIUS = 0.38
OVERLAP = 0.6  # two characters closer than this stand inside each other
SCENERY_LAYER = 11


def component(node, kind):
    return next((c for c in node.get("components", []) if c.get("type") == kind), None)


def fields(node, kind):
    c = component(node, kind)
    return (c.get("fields") or {}) if c else None


def walk(node, path=""):
    for child in node.get("children", []):
        name = f"{path}/{child.get('name', '?')}" if path else child.get("name", "?")
        yield name, child
        yield from walk(child, name)


class Checker:
    def __init__(self, content):
        self.content = content
        self.curve = Curve(content)
        self.finale_camera = FinaleCamera(content)
        self.pools = set()
        scene = os.path.join(content, "AssetBundles", "InApp", "Resource", "resource.scene.json")
        with open(scene) as f:
            text = f.read()
        for obj in json.loads(text).get("objects", []):
            for c in obj.get("components", []):
                for row in (c.get("fields") or {}).get("_resource_table", []):
                    self.pools.add(os.path.basename(row.get("template", "")))
        self.grounds = {}
        self.bonus_layouts = {}  # coin spots of each bonus template checked, by name

    def ground(self, floor_id):
        """The floor's walkable boxes as (x0, x1, z0, z1), from its Ground node."""
        if floor_id not in self.grounds:
            path = os.path.join(self.content, "AssetBundles", "InApp", "Resource", "Floors",
                                f"Floor_{floor_id:02d}.template.json")
            boxes = []
            try:
                with open(path) as f:
                    tree = json.load(f)
                for _, node in walk(tree):
                    if node.get("name") == "Ground":
                        (x, _, z), (sx, _, sz) = node.get("position", [0, 0, 0]), node.get("scale", [1, 1, 1])
                        boxes.append((x - sx / 2, x + sx / 2, z - sz / 2, z + sz / 2))
            except (OSError, ValueError):
                pass
            self.grounds[floor_id] = boxes
        return self.grounds[floor_id]

    def check(self, name, tree):
        errors = []

        def fault(where, text):
            errors.append(f"{name} {where}: {text}" if where else f"{name}: {text}")

        bonus = name.startswith("Bonus_")
        lc = fields(tree, "LevelController")
        if lc is None:
            fault("", "the root has no LevelController")
            return errors
        floor = lc.get("_floor_id", "Town")
        floor_id = FLOORS.get(floor, floor if isinstance(floor, int) else 0)
        if floor_id not in FLOORS.values():
            fault("", f"unknown floor {floor!r}")
        elif f"Floor_{floor_id:02d}" not in self.pools:
            fault("", f"the floor pool Floor_{floor_id:02d} is not in the resource pack")
        stages = [c for c in tree.get("children", []) if component(c, "StageController")]
        for path, node in walk(tree):
            if component(node, "StageController") and node not in stages:
                fault(path, "a stage that is not a direct child of the level root")
        if not stages:
            fault("", "no stages")
        if len(stages) > MAX_STAGES:
            fault("", f"{len(stages)} stages, at most {MAX_STAGES}")
        listed = lc.get("_stages", [])
        if listed != [s.get("name") for s in stages]:
            fault("", f"the LevelController lists {listed}, the level holds {[s.get('name') for s in stages]}")
        grounds = self.ground(floor_id) if floor_id in FLOORS.values() else []
        for i, st in enumerate(stages):
            errors += self.check_stage(name, i, st, bonus, grounds, finale=not bonus and i == len(stages) - 1)
        if bonus:
            self.bonus_layouts[name] = tuple(
                tuple(sorted((round(n["position"][0], 1), round(n["position"][2], 1)) for _, n in walk(st)
                             if n.get("template", "").endswith("/Coin") and "position" in n))
                for st in stages)
        for path, node in walk(tree):
            ref = node.get("template")
            if ref and not os.path.exists(os.path.join(self.content, ref + ".template.json")):
                fault(path, f"names the template {ref}, which does not exist")
            sub = fields(node, "SubCharacter")
            if sub is not None:
                skin = sub.get("_constant_skin_id", 0)
                if skin and f"Skin_{skin:02d}" not in self.pools:
                    fault(path, f"rents skin Skin_{skin:02d}, which is not in the resource pack")
                effect = sub.get("_loop_effect_id", 0)
                if effect and f"Eff{effect:03d}" not in self.pools:
                    fault(path, f"plays effect Eff{effect:03d}, which is not in the resource pack")
        return errors

    def check_repeats(self):
        """No two bonus templates lay the same coins."""
        errors, seen = [], {}
        for name, layout in sorted(self.bonus_layouts.items()):
            if layout in seen:
                errors.append(f"{name}: lays the same coins as {seen[layout]}")
            else:
                seen[layout] = name
        return errors

    def check_tables(self, folder):
        """Every level of the level table and every bonus template the bonus table names exists."""
        errors = []
        tables = os.path.join(self.content, "AssetBundles", "InApp", "Parameter")
        try:
            with open(os.path.join(tables, "bonus_level_data.json")) as f:
                bonus_rows = json.load(f).get("bonusLevelData", [])
            with open(os.path.join(tables, "level_data.json")) as f:
                level_rows = json.load(f).get("levelData", [])
        except (OSError, ValueError) as e:
            return [f"tables: unreadable ({e})"]
        wanted = {f"Bonus_{r.get('bonus_level', 0):03d}": f"bonus_level_data row {r.get('id')}" for r in bonus_rows}
        wanted.update({f"Level_{r.get('level', 0):03d}": f"level_data row {r.get('id')}" for r in level_rows})
        for name, row in sorted(wanted.items()):
            if not os.path.exists(os.path.join(folder, name + ".template.json")):
                errors.append(f"{row}: names {name}, which does not exist")
        return errors

    def check_stage(self, name, index, st, bonus, grounds, finale=False):
        errors = []
        sname = st.get("name", f"stage {index + 1}")

        def fault(where, text):
            errors.append(f"{name} {sname}{'/' + where if where else ''}: {text}")

        x0, _, z0 = (st.get("position") or [0, 0, 0]) + [0, 0, 0][len(st.get("position") or []):]
        if abs(z0 - SPACING * index) > 0.01:
            fault("", f"stands at z = {z0:g}, stage {index + 1} belongs at z = {SPACING * index:g} (40 apart)")
        marker = (fields(st, "StageController") or {}).get("_transform", "")
        own = marker.split("/", 1)[1] if "/" in marker else ""
        if not marker or not own or not any(p == own for p, _ in walk(st)):
            fault("", f"has no root marker ({marker or 'none named'})")

        targets, bystanders, scenery, coins = [], [], [], []
        in_shot = []  # (path, silhouette): what can stand in the finale's close-up
        for path, node in walk(st):
            pos = node.get("position", [0, 0, 0])
            sub = fields(node, "SubCharacter")
            if sub is not None:
                spot = (pos[0], pos[2])
                tween = fields(node, "Tween_Position")
                walk_ends = [(tween["_from"][0], tween["_from"][2]), (tween["_to"][0], tween["_to"][2])] if tween else []
                (bystanders if sub.get("_is_ignore") else targets).append((path, spot, walk_ends))
                if sub.get("_is_ignore"):
                    in_shot.append((path, bystander_silhouette(*spot)))
            elif (node.get("layer") == SCENERY_LAYER or "/Breakable_" in node.get("template", "")) and "/" not in path:
                scale = node.get("scale", [1, 1, 1])
                yaw = (node.get("rotation") or [0, 0, 0])[1]
                if "template" in node:
                    scenery.append((path, (pos[0], pos[2]), 0.45, prop(pos[0], pos[2])))
                    in_shot.append((path, prop_silhouette(pos[0], pos[2])))
                else:
                    scenery.append((path, (pos[0], pos[2]), scale[0] / 2 + 0.1,
                                    wall(pos[0], pos[2], scale[0], scale[2], yaw)))
                    in_shot.append((path, wall_silhouette(pos[0], pos[2], scale[0], pos[1] + scale[1] / 2,
                                                          scale[2], yaw)))
            elif node.get("template", "").endswith("/Coin") or node.get("template", "").endswith("/Key"):
                coins.append((path, (pos[0], pos[2]), node["template"].endswith("/Coin")))

        if bonus and not any(is_coin for _, _, is_coin in coins):
            fault("", "a bonus stage without a coin")
        if not bonus and not targets:
            fault("", "no target")

        hard = [bystander(p[0], p[1]) for _, p, _ in bystanders] + [o for _, _, _, o in scenery]
        drags = []
        for path, spot, ends in targets:
            for px, pz in [spot] + ends:
                found = self.curve.clear_drags(px, pz, hard)
                if not found:
                    fault(path, f"at ({px:.2f}, {pz:.2f}) is out of the curve's reach"
                          + (" past the bystanders and scenery" if self.curve.clear_drags(px, pz, []) else ""))
                    break
                drags.append((found[len(found) // 2], pz))
                if finale:
                    blocker = finale_blocker(self.finale_camera, px, pz, found, [s for _, s in in_shot])
                    if blocker:
                        fault(path, f"at ({px:.2f}, {pz:.2f}) is hidden from the finale camera by "
                              + next(p for p, s in in_shot if s is blocker))
                        break
        for path, (px, pz), _ in coins:
            _, miss = self.curve.drag_for(px, pz)
            if pz > self.curve.length or miss > COIN_RADIUS + PIE_RADIUS:
                fault(path, f"at ({px:.2f}, {pz:.2f}) lies on no path of the pie")
            elif bonus and abs(self.curve.side(0.0, pz) - px) <= COIN_RADIUS + PIE_RADIUS:
                fault(path, f"at ({px:.2f}, {pz:.2f}) lies on the straight throw: a bonus coin wants a bend")
            drags.append((self.curve.drag_for(px, pz)[0], pz))

        for drag, until in drags:
            for px, pz in self.curve.path(drag, step=1.0, until=until):
                wx, wz = x0 + px, z0 + pz
                if not any(a <= wx <= b and c <= wz <= d for a, b, c, d in grounds):
                    fault("", f"no ground under the path of drag {drag:+.2f} at ({px:.2f}, {pz:.2f})")
                    break

        people = [(p, s) for p, s, _ in targets + bystanders]
        for i, (pa, a) in enumerate(people):
            for pb, b in people[i + 1:]:
                if distance(a, b) < OVERLAP:
                    fault(pa, f"overlaps {pb} ({distance(a, b):.2f} apart)")
            for pb, b, r, _ in scenery:
                if distance(a, b) < r + 0.3:
                    fault(pa, f"stands inside {pb}")
        return errors


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--content", default=CONTENT)
    ap.add_argument("--levels", help="folder of level templates (default: the content's Levels package)")
    ap.add_argument("names", nargs="*", help="level or bonus template names (default: all)")
    args = ap.parse_args(argv)
    folder = args.levels or os.path.join(args.content, "AssetBundles", "InApp", "Part", "Levels")
    start = time.monotonic()
    checker = Checker(args.content)
    files = sorted(glob.glob(os.path.join(folder, "*.template.json")))
    if args.names:
        files = [f for f in files if os.path.basename(f).split(".")[0] in args.names]
    errors, checked = [], 0
    for path in files:
        name = os.path.basename(path).split(".")[0]
        try:
            with open(path) as f:
                tree = json.load(f)
        except (OSError, ValueError) as e:
            errors.append(f"{name}: unreadable ({e})")
            continue
        errors += checker.check(name, tree)
        checked += 1
    errors += checker.check_repeats()
    if not args.names and not args.levels:
        errors += checker.check_tables(folder)
    for e in errors:
        print(e)
    print(f"checked {checked} levels in {time.monotonic() - start:.2f} s: "
          + ("all pass" if not errors else f"{len(errors)} faults"))
    return 1 if errors or not checked else 0


if __name__ == "__main__":
    sys.exit(main())
