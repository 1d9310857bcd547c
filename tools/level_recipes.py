"""The level set: Level_001..Level_099 and the bonus templates, built from one
table of recipes and a seed per level. The same table gives the same levels
byte for byte (the random numbers come from the level's own seed).

A recipe row covers a band of levels and holds the numbers a designer tunes:
how many stages, targets and bystanders, how wide the targets spread (the
largest drag amount the player needs), how deep they stand, and how often a
stage brings a walker, a wall to bend round, a chain, a breakable or a coin.
Each stage is drawn from one of the patterns below; every target is placed on
the pie's real curve (tools/level_geometry.py), so each one can be reached by
some drag amount that passes clear of the bystanders and the scenery; a stage
that comes out otherwise is drawn again.

Hand-placed levels: add a function to HAND_PLACED (level number -> level
tree, built with the helpers here); it replaces the recipe's level of that
number and goes through the same level check. Rerolling one level: give it a
new seed in SEEDS.

Floor plan: six levels per floor, forest, snow, sea, town, round and round.
Keys: one on levels 2, 5 and 8 of every ten, on the path of a throw the stage
needs, so a player who clears what he plays holds three keys (the chest room)
every ten levels.
"""
import math
import random

from level_geometry import (Curve, FinaleCamera, bystander, bystander_silhouette, distance, finale_blocker,
                            prop as prop_obstacle, prop_silhouette, wall as wall_obstacle, wall_silhouette)

SPACING = 40
MAP_OBJECT = 11
PROPS = "AssetBundles/InApp/Resource/Props/"
LEVELS = 99
FLOOR_RUN = 6
FLOOR_ORDER = ["Forest", "Snow", "Sea", "Town"]
KEY_LEVELS = (2, 5, 8)  # last digit of the level number

# first, last, stages, targets per stage (lo, hi), bystanders (lo, hi), widest drag, depth (lo, hi),
# and the chance per stage of: walker, wall, chain, breakable, coin.
RECIPES = [
    # first last stg  targets  bystd   drag  depth        walk  wall  chain brk   coin
    (1,    1,   2,   (1, 1),  (0, 0), 0.0,  (10.5, 12.0), 0.0,  0.0,  0.0,  0.0,  0.0),
    (2,    3,   2,   (1, 2),  (0, 0), 0.45, (10.5, 12.5), 0.0,  0.0,  0.0,  0.0,  0.5),
    (4,    6,   2,   (2, 3),  (0, 1), 0.6,  (10.5, 13.0), 0.0,  0.0,  0.3,  0.3,  0.6),
    (7,    9,   2,   (2, 4),  (1, 2), 0.7,  (10.5, 13.0), 0.0,  0.3,  0.3,  0.3,  0.6),
    (10,   19,  3,   (2, 4),  (1, 2), 0.8,  (10.0, 13.5), 0.2,  0.3,  0.3,  0.4,  0.6),
    (20,   29,  3,   (3, 5),  (1, 3), 0.85, (10.0, 13.5), 0.3,  0.35, 0.35, 0.4,  0.7),
    (30,   44,  4,   (3, 6),  (1, 3), 0.9,  (9.5, 14.0),  0.3,  0.4,  0.35, 0.5,  0.7),
    (45,   59,  4,   (4, 6),  (2, 3), 0.95, (9.5, 14.0),  0.35, 0.4,  0.4,  0.5,  0.7),
    (60,   79,  5,   (5, 7),  (2, 3), 0.95, (9.5, 14.0),  0.4,  0.45, 0.4,  0.5,  0.7),
    (80,   99,  5,   (5, 8),  (2, 4), 1.0,  (9.5, 14.0),  0.45, 0.5,  0.45, 0.5,  0.8),
]

# The fewest pies a level gives, by player level: (from level, pies). The pie upgrades of
# tools/make_tables.py bring a player who buys them to this count a little before it is needed.
MINIMAL_PIES = [(1, 3), (10, 4), (30, 5), (60, 6)]

SEEDS = {74: 2074, 94: 4094}  # level -> seed, to reroll one level; otherwise 1000 + level

# Bonus levels come after level 3, 6, 9, ... and each has a template of its own, drawn from a
# seed like the levels: Bonus_001 follows level 3. Every stage lays its coins where only a bent
# throw goes (a straight one passes more than a coin and a pie away from all of them), in one
# of these patterns:
#   arc     a row along one bend, from near to far
#   apex    a tight bunch where the bend is widest, and a coin or two past it
#   twin    two rows, bent opposite ways: two throws
#   fan     a coin on each of a few bends at about the same distance: a throw each
#   hook    a short row late on a wide bend, the far coins worth reaching
BONUS_COUNT = len(range(3, LEVELS, 3))
BONUS_PATTERNS = ["arc", "apex", "twin", "fan", "hook"]
BONUS_SEED = 5000
BEND = (0.45, 0.95)     # drag amounts a bonus row lies on: enough bend to miss a straight throw
COIN_SPACING = 0.9      # coins of a stage at least this far apart

SKINS = range(1, 11)
TARGET_MOTIONS = ["Dance00", "Dance01", "Talk00"]
BYSTANDER_MOTIONS = ["Talk00", "Idle", "LookAround"]
LOOP_EFFECTS = [0, 0, 0, 1, 2, 4, 6]

# In-lane scenery each floor brings: (name, shape, colour, size). Tall enough to stop a pie.
WALLS = {
    "Snow": ("IceWall", "Box", "#BFE9FF", (1.1, 1.7, 0.5)),
    "Forest": ("Hedge", "Box", "#3E9A4A", (1.1, 1.6, 0.6)),
    "Sea": ("Rock", "Sphere", "#8C8577", (1.1, 1.5, 0.9)),
    "Town": ("BrickWall", "Box", "#C8553D", (1.1, 1.6, 0.4)),
}
BREAKABLES = {"Snow": "Breakable_Snowman", "Forest": "Breakable_Crates", "Sea": "Breakable_Vase",
              "Town": "Breakable_Crates"}

CURVE = Curve()
FINALE_CAMERA = FinaleCamera()


def recipe(level):
    for row in RECIPES:
        if row[0] <= level <= row[1]:
            return row
    raise ValueError(f"no recipe covers level {level}")


def minimal_pies(level):
    return [pies for start, pies in MINIMAL_PIES if level >= start][-1]


def floor_of(level):
    return FLOOR_ORDER[(level - 1) // FLOOR_RUN % len(FLOOR_ORDER)]


# --- template pieces ---------------------------------------------------------------

def character(name, x, z, target=True, skin=1, motion="Dance00", effect=0, yaw=180, moving=None):
    fields = {"_is_ignore": not target, "_default_motion": motion, "_friend_died_range": 2.0,
              "_constant_skin_id": skin}
    if effect:
        fields["_loop_effect_id"] = effect
    components = [{"type": "SubCharacter", "fields": fields}]
    if moving:
        dx, period = moving
        components.append({"type": "Tween_Position", "fields": {
            "_play_type": 2, "_duration": period, "_ease": "smooth",
            "_from": [r3(x - dx), 0, r3(z)], "_to": [r3(x + dx), 0, r3(z)]}})
    return {"name": name, "position": [r3(x), 0, r3(z)], "rotation": [0, yaw, 0], "components": components}


def prop(name, kind, x, z, y=0.0, yaw=0):
    node = {"name": name, "template": PROPS + kind, "position": [r3(x), y, r3(z)]}
    if yaw:
        node["rotation"] = [0, yaw, 0]
    return node


def wall(name, floor, x, z, yaw=0):
    kind, shape, colour, (w, h, d) = WALLS[floor]
    # A rock sits a little into the sand; blocks stand on the ground.
    y = h * 0.42 if shape == "Sphere" else h / 2
    node = {"name": name, "layer": MAP_OBJECT, "position": [r3(x), r3(y), r3(z)], "scale": [w, h, d],
            "components": [
                {"type": "MeshRenderer", "fields": {"mesh": shape, "materials": [
                    {"name": kind.lower(), "shader": "Toon", "color": colour}]}},
                {"type": "BoxCollider"}]}
    if yaw:
        node["rotation"] = [0, yaw, 0]
    return node


def stage(number, children):
    name = f"Stage_{number:02d}"
    return {"name": name, "position": [0, 0, SPACING * (number - 1)],
            "components": [{"type": "StageController", "fields": {"_transform": f"{name}/Root"}}],
            "children": [{"name": "Root"}] + children}


def level(name, number, floor, stages):
    return {
        "// generated": "by tools/make_levels.py from the recipes of tools/level_recipes.py; edit them there",
        "name": name,
        "components": [{"type": "LevelController", "fields": {
            "_level": number, "_floor_id": floor, "_stages": [s["name"] for s in stages]}}],
        "children": stages,
    }


def r3(v):
    return round(v, 3)


# --- drawing a stage -----------------------------------------------------------------

class StagePlan:
    """Where things stand on one stage, before it becomes a template."""

    def __init__(self):
        self.targets = []     # (x, z, drag, moving)
        self.bystanders = []  # (x, z)
        self.walls = []       # (x, z, yaw)
        self.breakables = []  # (x, z)
        self.pickups = []     # (kind, x, z)

    def people(self):
        return [(t[0], t[1]) for t in self.targets] + self.bystanders

    def scenery(self, floor):
        _, _, _, (w, _, d) = WALLS[floor]
        return ([wall_obstacle(x, z, w, d, yaw) for x, z, yaw in self.walls]
                + [prop_obstacle(x, z) for x, z in self.breakables])

    def free(self, x, z, gap):
        spots = self.people() + [(wx, wz) for wx, wz, _ in self.walls] + self.breakables
        return all(distance((x, z), p) >= gap for p in spots)

    def reachable(self, x, z, moving, floor):
        """The target can be reached (at both ends of its walk) by some drag that passes clear of
        the bystanders and scenery (targets standing in front may be hit first: they fall, so
        only bystanders and scenery count)."""
        hard = [bystander(bx, bz) for bx, bz in self.bystanders] + self.scenery(floor)
        spots = [(x, z)] if not moving else [(x - moving, z), (x, z), (x + moving, z)]
        return all(CURVE.clear_drags(px, pz, hard) for px, pz in spots)

    def winnable(self, floor):
        return all(self.reachable(x, z, moving, floor) for x, z, _, moving in self.targets)

    def in_shot(self, floor):
        """What can stand in the finale's close-up: bystanders, walls and breakables."""
        _, shape, _, (w, h, d) = WALLS[floor]
        top = (h * 0.42 if shape == "Sphere" else h / 2) + h / 2
        return ([bystander_silhouette(x, z) for x, z in self.bystanders]
                + [wall_silhouette(x, z, w, top, d, yaw) for x, z, yaw in self.walls]
                + [prop_silhouette(x, z) for x, z in self.breakables])

    def finale_clear(self, floor):
        """On a level's last stage any target may fall last: the slow motion's close-up of each
        (at both ends of a walk, for every drag that reaches it) sees it past all that stands."""
        hard = [bystander(bx, bz) for bx, bz in self.bystanders] + self.scenery(floor)
        shot = self.in_shot(floor)
        for x, z, _, moving in self.targets:
            for px in ([x] if not moving else [x - moving, x, x + moving]):
                if finale_blocker(FINALE_CAMERA, px, z, CURVE.clear_drags(px, z, hard), shot):
                    return False
        return True

    def fits(self, floor, finale):
        return self.winnable(floor) and (not finale or self.finale_clear(floor))


def on_path(drag, z):
    return CURVE.side(drag, z), z


def draw_stage(rng, row, level_no, stage_no, has_key, floor, finale=False):
    _, _, _, targets, bystanders, widest, depth, p_walk, p_wall, p_chain, p_break, p_coin = row
    plan = StagePlan()
    n_targets = rng.randint(*targets)
    n_bystanders = rng.randint(*bystanders)
    # A stage with more targets than the fewest pies the level gives puts them in a chain, so a
    # well-aimed first hit still leaves a pie for each of the rest.
    chain = (rng.random() < p_chain or n_targets > minimal_pies(level_no)) and n_targets >= 2
    walker = rng.random() < p_walk
    walled = rng.random() < p_wall and widest >= 0.5

    def depth_at():
        return rng.uniform(*depth)

    if widest == 0.0:
        # Straight throws only: one target dead ahead.
        plan.targets.append((0.0, depth_at(), 0.0, None))
    else:
        placed = 0
        if chain:
            # A tight cluster: a clever first hit on the front one takes the others down.
            drag = rng.uniform(-widest * 0.5, widest * 0.5)
            z = rng.uniform(depth[0], depth[0] + 1.0)
            cx, _ = on_path(drag, z)
            plan.targets.append((cx, z, drag, None))
            for k in range(1, min(n_targets, 3)):
                plan.targets.append((cx + rng.choice((-0.45, 0.45)) * k, z + 0.55 * k, drag, None))
            placed = len(plan.targets)
        if walled and placed < n_targets:
            # A target behind a wall: the straight line is blocked, the bent path passes.
            drag = rng.choice((-1, 1)) * rng.uniform(widest * 0.7, widest)
            z = depth_at()
            tx, _ = on_path(drag, z)
            if plan.free(tx, z, 1.2):
                # Halfway along the straight line, or a little nearer the thrower if the bent
                # path would scrape it there.
                yaw = rng.randint(-10, 10)
                for share in (0.5, 0.45, 0.4, 0.35):
                    plan.walls.append((tx * share, z * share, yaw))
                    if plan.reachable(tx, z, None, floor):
                        plan.targets.append((tx, z, drag, None))
                        placed += 1
                        break
                    plan.walls.pop()
        if walker and placed < n_targets:
            drag = rng.uniform(-widest * 0.3, widest * 0.3)
            z = depth_at()
            tx, _ = on_path(drag, z)
            if plan.free(tx, z, 2.5):
                plan.targets.append((tx, z, drag, round(rng.uniform(0.5, 0.5 + 0.4 * widest), 2)))
                placed += 1
        tries = 0
        while placed < n_targets and tries < 60:
            tries += 1
            drag = rng.uniform(-widest, widest)
            z = depth_at()
            tx, _ = on_path(drag, z)
            if plan.free(tx, z, 1.3):
                plan.targets.append((tx, z, drag, None))
                placed += 1

    tries = 0
    while len(plan.bystanders) < n_bystanders and tries < 80:
        tries += 1
        # Bystanders stand among the targets, never right behind one (a falling target would take them).
        x, z = rng.uniform(-2.6, 2.6), rng.uniform(depth[0] - 2.5, depth[1] + 0.5)
        if not plan.free(x, z, 1.7):
            continue
        if any(abs(x - tx) < 1.2 and z > tz for tx, tz, _, _ in plan.targets):
            continue
        plan.bystanders.append((x, z))
        if not plan.fits(floor, finale):
            plan.bystanders.pop()

    if rng.random() < p_break:
        for _ in range(30):
            x, z = rng.choice((-1, 1)) * rng.uniform(2.6, 3.6), rng.uniform(12.0, 15.0)
            if not plan.free(x, z, 1.5):
                continue
            plan.breakables.append((x, z))
            if plan.fits(floor, finale):
                break
            plan.breakables.pop()

    # Pickups ride on the path of a throw the stage needs: the coin on a bent one, the key on any.
    bent = [t for t in plan.targets if abs(t[2]) >= 0.3 and not t[3]]
    if bent and rng.random() < p_coin:
        tx, tz, drag, _ = rng.choice(bent)
        plan.pickups.append(("Coin",) + on_path(drag, tz * rng.uniform(0.45, 0.7)))
    if has_key:
        still = [t for t in plan.targets if not t[3]]
        tx, tz, drag, _ = rng.choice(still)
        plan.pickups.append(("Key",) + on_path(drag, tz * rng.uniform(0.5, 0.75)))
    return plan


def build_stage(rng, number, plan, floor):
    children = []
    skins = list(SKINS)
    rng.shuffle(skins)
    for i, (x, z, drag, moving) in enumerate(plan.targets):
        if moving:
            children.append(character(f"Target_{i + 1}", x, z, skin=skins[i % 10], motion="Walk00", yaw=90,
                                      moving=(moving, round(rng.uniform(3.4, 4.2), 2))))
        else:
            children.append(character(f"Target_{i + 1}", x, z, skin=skins[i % 10], motion=rng.choice(TARGET_MOTIONS),
                                      effect=rng.choice(LOOP_EFFECTS)))
    for i, (x, z) in enumerate(plan.bystanders):
        children.append(character(f"Bystander_{i + 1}", x, z, target=False, skin=skins[(i + 5) % 10],
                                  motion=rng.choice(BYSTANDER_MOTIONS), yaw=180 + rng.randint(-25, 25)))
    for i, (x, z, yaw) in enumerate(plan.walls):
        children.append(wall(f"{WALLS[floor][0]}_{i + 1}", floor, x, z, yaw=yaw))
    for i, (x, z) in enumerate(plan.breakables):
        children.append(prop(f"Breakable_{i + 1}", BREAKABLES[floor], x, z, yaw=rng.randint(150, 210)))
    counts = {}
    for kind, x, z in plan.pickups:
        counts[kind] = counts.get(kind, 0) + 1
        children.append(prop(f"{kind}_{counts[kind]}", kind, x, z, y=1.0))
    return stage(number, children)


def stage_count(number):
    """How many stages Level_<number> has; the master data lists stage events for these alone."""
    if number in HAND_PLACED:
        return len(HAND_PLACED[number]()["children"])
    return min(recipe(number)[2], 5)


def make_level(number):
    rng = random.Random(SEEDS.get(number, 1000 + number))
    row = recipe(number)
    floor = floor_of(number)
    n_stages = stage_count(number)
    key_stage = rng.randint(1, n_stages) if number % 10 in KEY_LEVELS else 0
    stages = []
    for s in range(1, n_stages + 1):
        for _ in range(50):
            # The last stage ends the level in the slow motion's close-up.
            finale = s == n_stages
            plan = draw_stage(rng, row, number, s, s == key_stage, floor, finale)
            if plan.targets and plan.fits(floor, finale):
                break
        else:
            raise RuntimeError(f"Level_{number:03d} stage {s}: no winnable stage in 50 draws")
        stages.append(build_stage(rng, s, plan, floor))
    return level(f"Level_{number:03d}", number, floor, stages)


def bonus_rows(rng, pattern):
    """The coin rows of one bonus stage: (drag, first z, last z, count) each."""
    def bend(low=BEND[0], high=BEND[1]):
        return rng.choice((-1, 1)) * round(rng.uniform(low, high), 2)

    if pattern == "arc":
        return [(bend(), rng.uniform(4.5, 6.0), rng.uniform(12.0, 14.0), rng.randint(5, 7))]
    if pattern == "apex":
        drag = bend(0.6, BEND[1])
        _, l, _ = CURVE.shape(drag)
        return [(drag, l - 1.8, l + 1.8, rng.randint(4, 5)), (drag, l + 3.2, l + 4.2, rng.randint(1, 2))]
    if pattern == "twin":
        first = bend()
        return [(first, rng.uniform(4.5, 6.0), rng.uniform(11.5, 13.5), rng.randint(3, 5)),
                (-math.copysign(round(rng.uniform(*BEND), 2), first), rng.uniform(5.0, 7.0),
                 rng.uniform(12.0, 14.0), rng.randint(3, 5))]
    if pattern == "fan":
        side = rng.choice((-1, 1))
        drags = [side * 0.5, side * 0.95] if rng.random() < 0.5 else [-0.95, -0.5, 0.5, 0.95]
        z = rng.uniform(8.5, 11.0)
        return [(d, z, z, 1) for d in drags] + [(drags[-1], z + 2.5, z + 2.5, 1)]
    # hook
    drag = bend(0.7, BEND[1])
    return [(drag, rng.uniform(9.0, 10.5), rng.uniform(13.0, 14.5), rng.randint(3, 4))]


def bonus_coins(rng, pattern):
    """Coin spots (x, z) of one bonus stage, clear of a straight throw and of each other."""
    spots = []
    for drag, z0, z1, count in bonus_rows(rng, pattern):
        for i in range(count):
            z = z0 + (z1 - z0) * i / max(1, count - 1)
            x = CURVE.side(drag, z)
            # Too near the straight path, or on top of another coin: left out.
            if abs(x) < 1.0 or any(math.hypot(x - a, z - b) < COIN_SPACING for a, b in spots):
                continue
            spots.append((x, z))
    return spots


def make_bonus(number):
    rng = random.Random(BONUS_SEED + number)
    # Played under the number of the level after it, on that level's floor.
    floor = floor_of(3 * number + 1)
    n_stages = 3 + (number % 4 == 0) - (number % 7 == 0)
    patterns = rng.sample(BONUS_PATTERNS, n_stages) if n_stages <= len(BONUS_PATTERNS) else BONUS_PATTERNS
    stages = []
    for s, pattern in enumerate(patterns, start=1):
        spots = bonus_coins(rng, pattern)
        children = [prop(f"Coin_{k}", "Coin", x, z, y=1.0) for k, (x, z) in enumerate(spots, start=1)]
        stages.append(stage(s, children))
    return level(f"Bonus_{number:03d}", number, floor, stages)


HAND_PLACED = {}


def level_set():
    out = {}
    for n in range(1, LEVELS + 1):
        out[f"Level_{n:03d}"] = HAND_PLACED[n]() if n in HAND_PLACED else make_level(n)
    for b in range(1, BONUS_COUNT + 1):
        out[f"Bonus_{b:03d}"] = make_bonus(b)
    return out
