#!/usr/bin/env python3
"""Writes the four floor templates (Floor_01 snow, Floor_02 forest, Floor_03
sea, Floor_04 town) into content/AssetBundles/InApp/Resource/Floors (pooled by the resource pack).

A floor is a ground with its own edge and a few props that say where we are,
repeated beside every stage position (stages lie 40 units apart along +z) so
that each lane is framed without anything standing in it. A low wall behind
each stage stops pies that miss. Run:  python3 tools/make_floors.py [content dir]
"""
import json
import os
import sys

MAP = 10
STAGES = 5
SPACING = 40
LANE = 5.2  # props stand outside |x| < LANE
SHORE = 3.9  # the sea floor's water begins here, right of the lane


def solid(name, shape, colour, position, scale, rotation=(0, 0, 0), shader="Toon", collider=False, layer=None):
    node = {"name": name, "position": [round(v, 3) for v in position], "scale": list(scale),
            "components": [{"type": "MeshRenderer", "fields": {"mesh": shape, "materials": [
                {"name": name.lower(), "shader": shader, "color": colour}]}}]}
    if any(rotation):
        node["rotation"] = list(rotation)
    if collider:
        node["components"].append({"type": "BoxCollider"})
        node["layer"] = MAP
    if layer is not None:
        node["layer"] = layer
    return node


def group(name, position, children, rotation=(0, 0, 0)):
    node = {"name": name, "position": [round(v, 3) for v in position], "children": children}
    if any(rotation):
        node["rotation"] = list(rotation)
    return node


# --- props, each built around its own origin on the ground -------------------------------

def pine(n, p, s=1.0):
    return group(f"Pine_{n}", p, [
        solid("Trunk", "Cylinder", "#8B5A2B", (0, 0.3 * s, 0), (0.22 * s, 0.6 * s, 0.22 * s)),
        solid("Needles_Low", "Sphere", "#2E8B57", (0, 0.95 * s, 0), (1.3 * s, 0.8 * s, 1.3 * s)),
        solid("Needles_Mid", "Sphere", "#2E8B57", (0, 1.55 * s, 0), (0.95 * s, 0.7 * s, 0.95 * s)),
        solid("Needles_Top", "Sphere", "#2E8B57", (0, 2.05 * s, 0), (0.55 * s, 0.6 * s, 0.55 * s)),
        solid("Snowcap", "Sphere", "#F4FBFF", (0, 2.3 * s, 0), (0.35 * s, 0.22 * s, 0.35 * s)),
    ])


def snowman(n, p):
    return group(f"Snowman_{n}", p, [
        solid("Base", "Sphere", "#FFFFFF", (0, 0.4, 0), (0.8, 0.8, 0.8)),
        solid("Middle", "Sphere", "#FFFFFF", (0, 0.95, 0), (0.58, 0.58, 0.58)),
        solid("Head", "Sphere", "#FFFFFF", (0, 1.38, 0), (0.42, 0.42, 0.42)),
        solid("Nose", "Capsule", "#FF7F1E", (0, 1.38, -0.24), (0.07, 0.1, 0.07), (90, 0, 0)),
        solid("Hat", "Cylinder", "#2B2140", (0, 1.62, 0), (0.3, 0.25, 0.3)),
        solid("Scarf", "Cylinder", "#FF5A7A", (0, 1.18, 0), (0.45, 0.08, 0.45)),
    ], rotation=(0, 180, 0))


def igloo(n, p):
    return group(f"Igloo_{n}", p, [
        solid("Dome", "Sphere", "#F4FBFF", (0, 0, 0), (2.4, 1.9, 2.4)),
        solid("Door", "Sphere", "#BFE9FF", (0, 0.1, -1.05), (0.8, 1.0, 0.5)),
    ])


def ice_block(n, p, r=0):
    return solid(f"Ice_{n}", "Box", "#BFE9FF", (p[0], 0.3, p[2]), (0.7, 0.6, 0.7), (0, r, 0))


def sledge(n, p):
    return group(f"Sledge_{n}", p, [
        solid("Seat", "Box", "#D9694A", (0, 0.3, 0), (0.6, 0.08, 1.2)),
        solid("Runner_L", "Box", "#8B5A2B", (-0.25, 0.12, 0), (0.06, 0.06, 1.3)),
        solid("Runner_R", "Box", "#8B5A2B", (0.25, 0.12, 0), (0.06, 0.06, 1.3)),
    ], rotation=(0, 20, 0))


def round_tree(n, p, s=1.0):
    return group(f"Tree_{n}", p, [
        solid("Trunk", "Cylinder", "#8B5A2B", (0, 0.55 * s, 0), (0.3 * s, 1.1 * s, 0.3 * s)),
        solid("Crown", "Sphere", "#3FA34D", (0, 1.7 * s, 0), (1.8 * s, 1.6 * s, 1.8 * s)),
        solid("Crown_Top", "Sphere", "#56B85F", (0.2 * s, 2.2 * s, -0.1 * s), (1.0 * s, 0.9 * s, 1.0 * s)),
    ])


def mushroom(n, p, s=1.0):
    return group(f"Mushroom_{n}", p, [
        solid("Stem", "Cylinder", "#FFF4DC", (0, 0.2 * s, 0), (0.22 * s, 0.4 * s, 0.22 * s)),
        solid("Cap", "Sphere", "#FF5A7A", (0, 0.42 * s, 0), (0.7 * s, 0.38 * s, 0.7 * s)),
        solid("Dot_1", "Sphere", "#FFFFFF", (0.15 * s, 0.55 * s, -0.12 * s), (0.12 * s, 0.06 * s, 0.12 * s)),
        solid("Dot_2", "Sphere", "#FFFFFF", (-0.14 * s, 0.56 * s, 0.05 * s), (0.1 * s, 0.05 * s, 0.1 * s)),
    ])


def log(n, p, r=0):
    return solid(f"Log_{n}", "Cylinder", "#8B5A2B", (p[0], 0.22, p[2]), (0.44, 1.6, 0.44), (90, r, 0))


def tent(n, p):
    return group(f"Tent_{n}", p, [
        solid("Side_L", "Box", "#FF7F66", (-0.45, 0.6, 0), (0.06, 1.5, 1.6), (0, 0, -35)),
        solid("Side_R", "Box", "#FF7F66", (0.45, 0.6, 0), (0.06, 1.5, 1.6), (0, 0, 35)),
        solid("Door", "Box", "#2B2140", (0, 0.4, -0.78), (0.5, 0.7, 0.04)),
    ], rotation=(0, 90, 0))


def palm(n, p):
    trunk = [solid(f"Trunk_{i}", "Capsule", "#B87A3A", (0.12 * i, 0.35 + 0.6 * i, 0), (0.28, 0.4, 0.28), (0, 0, -8 * i))
             for i in range(4)]
    leaves = [solid(f"Leaf_{i}", "Sphere", "#3FA34D", (0.5 + 0.7 * dx, 2.6, 0.7 * dz), (1.3, 0.12, 0.45), (0, a, -15))
              for i, (dx, dz, a) in enumerate([(1, 0, 0), (-1, 0, 180), (0, 1, -90), (0, -1, 90), (0.7, 0.7, -45)])]
    return group(f"Palm_{n}", p, trunk + leaves + [solid("Coconut", "Sphere", "#8B5A2B", (0.45, 2.45, 0), (0.25, 0.25, 0.25))])


def umbrella(n, p, colour):
    # A domed canopy with two white panels across it and a scalloped hem, tilted a
    # little towards the sun: from the high camera it reads as a round shade, not a plate.
    return group(f"Umbrella_{n}", p, [
        solid("Pole", "Cylinder", "#FFFFFF", (0, 1.0, 0), (0.08, 1.0, 0.08)),
        solid("Pole_Band", "Cylinder", colour, (0, 0.55, 0), (0.09, 0.12, 0.09)),
        solid("Shade", "Sphere", colour, (0, 1.95, 0), (2.0, 0.85, 2.0)),
        solid("Panel_A", "Sphere", "#FFFFFF", (0, 1.955, 0), (2.02, 0.86, 0.55)),
        solid("Panel_B", "Sphere", "#FFFFFF", (0, 1.955, 0), (0.55, 0.86, 2.02)),
    ] + [solid(f"Hem_{i}", "Sphere", colour, (0.92 * x, 1.9, 0.92 * z), (0.36, 0.22, 0.36))
         for i, (x, z) in enumerate([(1, 0), (0.7, 0.7), (0, 1), (-0.7, 0.7), (-1, 0), (-0.7, -0.7), (0, -1), (0.7, -0.7)])]
      + [solid("Tip", "Sphere", "#FFFFFF", (0, 2.42, 0), (0.16, 0.16, 0.16))], rotation=(0, 0, -8))


def beach_ball(n, p):
    return group(f"BeachBall_{n}", p, [
        solid("Ball", "Sphere", "#FFFFFF", (0, 0.35, 0), (0.7, 0.7, 0.7)),
        solid("Band_A", "Sphere", "#FF5A7A", (0, 0.35, 0), (0.71, 0.71, 0.24)),
        solid("Band_B", "Sphere", "#4ED6B5", (0, 0.35, 0), (0.24, 0.71, 0.71)),
        solid("Band_C", "Sphere", "#FFD34E", (0, 0.35, 0), (0.71, 0.24, 0.71)),
    ], rotation=(20, 30, 0))


def sand_castle(n, p):
    towers = [solid(f"Tower_{i}", "Cylinder", "#EBCB85", (0.55 * x, 0.4, 0.55 * z), (0.42, 0.4, 0.42))
              for i, (x, z) in enumerate([(1, 1), (-1, 1), (1, -1), (-1, -1)])]
    tops = [solid(f"Top_{i}", "Cylinder", "#F6DFA5", (0.55 * x, 0.84, 0.55 * z), (0.48, 0.06, 0.48))
            for i, (x, z) in enumerate([(1, 1), (-1, 1), (1, -1), (-1, -1)])]
    return group(f"SandCastle_{n}", p, towers + tops + [
        solid("Keep", "Box", "#EBCB85", (0, 0.45, 0), (1.0, 0.9, 1.0)),
        solid("Keep_Top", "Cylinder", "#F6DFA5", (0, 1.05, 0), (0.5, 0.18, 0.5)),
        solid("Door", "Sphere", "#C9A25E", (0, 0.2, -0.5), (0.3, 0.4, 0.08)),
        solid("Flag_Pole", "Cylinder", "#FFFFFF", (0, 1.45, 0), (0.03, 0.3, 0.03)),
        solid("Flag", "Box", "#FF5A7A", (0.14, 1.62, 0), (0.26, 0.16, 0.03)),
    ], rotation=(0, 20, 0))


def rock(n, p, s=1.0):
    return group(f"Rock_{n}", p, [
        solid("Stone", "Sphere", "#8C8577", (0, 0.0, 0), (1.3 * s, 0.9 * s, 1.1 * s)),
        solid("Stone_Small", "Sphere", "#A39C8E", (0.7 * s, -0.1, 0.4 * s), (0.7 * s, 0.5 * s, 0.6 * s)),
        solid("Foam", "Cylinder", "#FFFFFF", (0.2 * s, -0.19, 0.1 * s), (1.9 * s, 0.02, 1.6 * s)),
    ])


def island(n, p):
    """A round of sand in the water with a palm on it."""
    return group(f"Island_{n}", p, [
        solid("Foam", "Cylinder", "#FFFFFF", (0, -0.19, 0), (3.7, 0.02, 3.7)),
        solid("Sand", "Cylinder", "#F6DFA5", (0, -0.15, 0), (3.2, 0.15, 3.2)),
        group("Palm", (0, 0, 0), [palm(n, (0, 0, 0))]),
    ])


def deck_chair(n, p):
    return group(f"Chair_{n}", p, [
        solid("Seat", "Box", "#FF7F66", (0, 0.3, 0), (0.6, 0.06, 0.9), (15, 0, 0)),
        solid("Back", "Box", "#FF7F66", (0, 0.6, 0.45), (0.6, 0.06, 0.6), (-50, 0, 0)),
        solid("Frame", "Box", "#FFFFFF", (0, 0.15, 0), (0.64, 0.3, 0.05)),
    ], rotation=(0, 160, 0))


def lifebuoy(n, p):
    ring = [solid(f"Ring_{i}", "Sphere", "#FF5A7A" if i % 2 else "#FFFFFF",
                  (0.35 * x, 0.45 + 0.35 * y, 0), (0.2, 0.2, 0.2))
            for i, (x, y) in enumerate([(1, 0), (0.7, 0.7), (0, 1), (-0.7, 0.7), (-1, 0), (-0.7, -0.7), (0, -1), (0.7, -0.7)])]
    return group(f"Lifebuoy_{n}", p, [solid("Post", "Cylinder", "#8B5A2B", (0, 0.5, 0.12), (0.12, 1.0, 0.12))] + ring)


def boat(n, p):
    return group(f"Boat_{n}", p, [
        solid("Hull", "Capsule", "#FFFFFF", (0, 0.0, 0), (1.0, 1.4, 0.7), (90, 0, 0)),
        solid("Stripe", "Box", "#4A6FD9", (0, 0.15, 0), (1.02, 0.1, 2.0)),
        solid("Mast", "Cylinder", "#8B5A2B", (0, 1.1, 0), (0.07, 2.0, 0.07)),
        solid("Sail", "Box", "#FFF4DC", (0, 1.2, 0.35), (0.04, 1.4, 0.7)),
    ])


def house(n, p, wall, roof, r=0):
    return group(f"House_{n}", p, [
        solid("Walls", "Box", wall, (0, 1.0, 0), (2.6, 2.0, 2.4)),
        solid("Roof_L", "Box", roof, (-0.68, 2.45, 0), (1.75, 0.18, 2.6), (0, 0, 38)),
        solid("Roof_R", "Box", roof, (0.68, 2.45, 0), (1.75, 0.18, 2.6), (0, 0, -38)),
        solid("Door", "Box", "#8B5A2B", (0, 0.55, -1.21), (0.6, 1.1, 0.04)),
        solid("Window_L", "Box", "#BFE9FF", (-0.8, 1.35, -1.21), (0.5, 0.5, 0.04)),
        solid("Window_R", "Box", "#BFE9FF", (0.8, 1.35, -1.21), (0.5, 0.5, 0.04)),
    ], rotation=(0, r, 0))


def lamp(n, p):
    return group(f"Lamp_{n}", p, [
        solid("Post", "Cylinder", "#2B2140", (0, 1.2, 0), (0.1, 2.4, 0.1)),
        solid("Light", "Sphere", "#FFD34E", (0, 2.5, 0), (0.32, 0.32, 0.32), shader="Unlit"),
    ])


def bench(n, p, r=0):
    return group(f"Bench_{n}", p, [
        solid("Seat", "Box", "#8B5A2B", (0, 0.42, 0), (1.5, 0.08, 0.45)),
        solid("Back", "Box", "#8B5A2B", (0, 0.72, 0.2), (1.5, 0.35, 0.06)),
        solid("Leg_L", "Box", "#2B2140", (-0.6, 0.2, 0), (0.08, 0.4, 0.4)),
        solid("Leg_R", "Box", "#2B2140", (0.6, 0.2, 0), (0.08, 0.4, 0.4)),
    ], rotation=(0, r, 0))


def hydrant(n, p):
    return group(f"Hydrant_{n}", p, [
        solid("Body", "Cylinder", "#FF5A7A", (0, 0.35, 0), (0.3, 0.7, 0.3)),
        solid("Top", "Sphere", "#FF5A7A", (0, 0.72, 0), (0.3, 0.22, 0.3)),
        solid("Arms", "Cylinder", "#D9694A", (0, 0.45, 0), (0.12, 0.5, 0.12), (0, 0, 90)),
    ])


def car(n, p, colour, r=0):
    return group(f"Car_{n}", p, [
        solid("Body", "Box", colour, (0, 0.45, 0), (1.4, 0.5, 2.6)),
        solid("Cabin", "Box", colour, (0, 0.9, 0.15), (1.2, 0.45, 1.4)),
        solid("Glass", "Box", "#BFE9FF", (0, 0.9, -0.57), (1.1, 0.35, 0.04)),
    ] + [solid(f"Wheel_{i}", "Cylinder", "#2B2140", (x, 0.22, z), (0.44, 0.25, 0.44), (0, 0, 90))
         for i, (x, z) in enumerate([(-0.7, 0.85), (0.7, 0.85), (-0.7, -0.85), (0.7, -0.85)])],
        rotation=(0, r, 0))


def hedge(n, p, colour, width=14):
    return solid(f"Hedge_{n}", "Box", colour, (p[0], 0.6, p[2]), (width, 1.2, 0.8), collider=True)


# --- floors --------------------------------------------------------------------------------

def stage_props(floor, k, z):
    """The props beside and behind stage k (at z)."""
    L, R = -1, 1
    if floor == 1:
        return [pine(f"{k}a", (-6.2, 0, z + 4), 1.2), pine(f"{k}b", (6.5, 0, z + 9), 1.4), pine(f"{k}c", (-7.0, 0, z + 16), 1.5),
                snowman(k, (5.8, 0, z + 2)), igloo(k, (-7.5, 0, z + 10)), ice_block(f"{k}a", (5.6, 0, z + 14), 20),
                ice_block(f"{k}b", (6.3, 0, z + 14.6), 50), sledge(k, (-5.6, 0, z - 1)), pine(f"{k}d", (7.5, 0, z + 20), 1.6)]
    if floor == 2:
        return [round_tree(f"{k}a", (-6.3, 0, z + 5), 1.1), round_tree(f"{k}b", (6.6, 0, z + 10), 1.3),
                round_tree(f"{k}c", (-7.2, 0, z + 17), 1.5), round_tree(f"{k}d", (7.4, 0, z + 21), 1.4),
                mushroom(f"{k}a", (5.6, 0, z + 3)), mushroom(f"{k}b", (-5.5, 0, z + 12), 1.3),
                log(k, (6.0, 0, z + 15), 20), tent(k, (-6.8, 0, z - 2))]
    if floor == 3:
        # The beach on the left, the sea on the right (from SHORE on).
        return [palm(f"{k}a", (-6.0, 0, z + 6)), palm(f"{k}c", (-6.8, 0, z + 18)),
                umbrella(f"{k}a", (-5.9, 0, z + 1.5), "#FF7F66"), umbrella(f"{k}b", (-6.0, 0, z + 12.5), "#4ED6B5"),
                deck_chair(k, (-7.4, 0, z + 3.0)), sand_castle(k, (-5.8, 0, z + 9)), beach_ball(k, (-5.4, 0, z + 15.5)),
                island(k, (11.0, 0, z + 13)), rock(f"{k}a", (6.4, 0, z + 4), 0.9), rock(f"{k}b", (7.2, 0, z + 21), 1.2),
                boat(k, (12.0, 0, z + 27))]
    return [house(f"{k}a", (-7.2, 0, z + 6), "#D9694A", "#4A6FD9", 90), house(f"{k}b", (7.4, 0, z + 13), "#FFF4DC", "#D9694A", -90),
            house(f"{k}c", (-7.4, 0, z + 18), "#FFD34E", "#4A6FD9", 90),
            lamp(f"{k}a", (5.4, 0, z + 2)), lamp(f"{k}b", (-5.4, 0, z + 11)), bench(k, (5.8, 0, z + 7), -90),
            hydrant(k, (5.5, 0, z + 16)), car(k, (-5.9, 0, z - 2), "#4ED6B5", 10)]


def middle_props(floor, k, z):
    """Small things beside the lane, level with the targets, clear of every throw."""
    if floor == 1:
        return [ice_block(f"{k}m1", (-3.6, 0, z + 10), 35), solid(f"Mound_{k}", "Sphere", "#FFFFFF", (3.7, -0.1, z + 9),
                                                                  (1.4, 0.6, 1.1)),
                snowman(f"{k}m", (4.1, 0, z + 16))]
    if floor == 2:
        return [mushroom(f"{k}m1", (-3.5, 0, z + 9), 0.9), mushroom(f"{k}m2", (3.6, 0, z + 11), 1.1),
                log(f"{k}m", (-3.8, 0, z + 13.5), 70)]
    if floor == 3:
        return [lifebuoy(f"{k}m", (3.5, 0, z + 9)), umbrella(f"{k}m", (-3.9, 0, z + 12.5), "#FFD34E")]
    return [hydrant(f"{k}m", (3.4, 0, z + 9)), bench(f"{k}m", (-3.7, 0, z + 12), 90)]


FLOORS = {
    # id: name, ground, edge, back wall, sky top, sky bottom
    1: ("Snow", "#C9E2F2", "#BFE9FF", "#9FD4F0", "#5CB8F0", "#CDEBFF"),
    2: ("Forest", "#7CCB5B", "#8B5A2B", "#3FA34D", "#7FD3FF", "#D8F5C8"),
    3: ("Sea", "#F6DFA5", "#3EC1E6", "#F6DFA5", "#5CC8FF", "#D6F4FF"),
    4: ("Town", "#6E6A7A", "#C9C3D1", "#D9694A", "#7FD3FF", "#FFE9D6"),
}


def floor(floor_id):
    name, ground, edge, wall, sky_top, sky_bottom = FLOORS[floor_id]
    length = SPACING * STAGES + 40
    centre = length / 2 - 30
    children = [solid("Ground", "Box", ground, (0, -0.5, centre), (80, 1, length), collider=True)]
    if floor_id == 3:
        # A beach along the lane's left, the sea along its right from SHORE on: a wet band and
        # a line of foam at the water's edge, lighter wave crests out on the water, and the
        # water a little below the sand so the shore shows as an edge.
        left = -40
        children[0] = solid("Ground", "Box", ground, ((left + SHORE) / 2, -0.5, centre), (SHORE - left, 1, length),
                            collider=True)
        children += [solid("Water", "Box", edge, (SHORE + 30, -0.7, centre), (60, 1, length), collider=True),
                     solid("Water_Deep", "Box", "#2FA8D8", (SHORE + 36, -0.695, centre), (48, 1, length)),
                     solid("Wet_Sand", "Box", "#E6C88A", (SHORE - 0.45, 0.004, centre), (0.9, 0.02, length)),
                     solid("Foam", "Box", "#FFFFFF", (SHORE + 0.2, -0.17, centre), (0.45, 0.06, length))]
        crests = [(1.6, 0.0, 3.0), (3.4, 9.0, 4.0), (2.4, 19.0, 2.5), (5.0, 4.0, 3.5), (6.6, 14.0, 3.0),
                  (4.2, 27.0, 4.5), (8.0, 24.0, 3.0), (2.0, 33.0, 3.5)]
        for k in range(STAGES):
            for i, (dx, dz, w) in enumerate(crests):
                children.append(solid(f"Crest_{k + 1}_{i + 1}", "Box", "#A6E6F7",
                                      (SHORE + dx, -0.195, SPACING * k + dz - 4), (w, 0.02, 0.18), (0, 12 - 7 * (i % 3), 0)))
    elif floor_id == 1:
        # Cliff edges of ice either side of the snowfield.
        children += [solid("Path", "Box", "#DCEDF8", (0, -0.48, centre), (7, 1, length)),
                     solid("Edge_L", "Box", edge, (-10.5, 0.2, centre), (1.6, 0.8, length)),
                     solid("Edge_R", "Box", edge, (10.5, 0.2, centre), (1.6, 0.8, length))]
    elif floor_id == 2:
        children += [solid("Path", "Box", "#A8DC7C", (0, -0.48, centre), (8, 1, length)),
                     solid("Fence_L", "Box", edge, (-9.5, 0.5, centre), (0.15, 0.15, length)),
                     solid("Fence_R", "Box", edge, (9.5, 0.5, centre), (0.15, 0.15, length))]
    else:
        children += [solid("Kerb_L", "Box", edge, (-5.0, 0.08, centre), (0.5, 0.16, length)),
                     solid("Kerb_R", "Box", edge, (5.0, 0.08, centre), (0.5, 0.16, length)),
                     solid("Sidewalk_L", "Box", "#C9C3D1", (-8.0, 0.05, centre), (5.5, 0.1, length)),
                     solid("Sidewalk_R", "Box", "#C9C3D1", (8.0, 0.05, centre), (5.5, 0.1, length))]
        children += [solid(f"Lane_Mark_{i}", "Box", "#FFFFFF", (0, 0.005, -20 + 6 * i), (0.25, 0.02, 2.5))
                     for i in range(int(length / 6))]
    for k in range(STAGES):
        z = SPACING * k
        props = stage_props(floor_id, k + 1, z) + middle_props(floor_id, k + 1, z)
        for prop in props:
            # A portrait screen sees little to the sides: the props behind the
            # targets close in so they frame the far end of the lane.
            px, py, pz = prop["position"]
            if pz - z > 12:
                prop["position"] = [round(px * 0.62, 3), py, pz]
        children.append(group(f"Stage_{k + 1}_Props", (0, 0, 0), props))
        # A low wall behind the targets stops the pies that miss.
        children.append(hedge(k + 1, (0, 0, z + 26), wall, width=18))
    return {
        "// generated": "by tools/make_floors.py; edit it there, not here",
        "name": f"Floor_{floor_id:02d}",
        "components": [{"type": "FloorController", "fields": {"_floor_id": name}},
                       {"type": "SkyGradient", "fields": {"topColor": sky_top, "bottomColor": sky_bottom}}],
        "children": children,
    }


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    out_dir = os.path.join(root, "AssetBundles", "InApp", "Resource", "Floors")
    os.makedirs(out_dir, exist_ok=True)
    for floor_id in FLOORS:
        with open(os.path.join(out_dir, f"Floor_{floor_id:02d}.template.json"), "w") as f:
            json.dump(floor(floor_id), f, indent=1)
            f.write("\n")
    print(f"wrote {len(FLOORS)} floors to {os.path.normpath(out_dir)}")


if __name__ == "__main__":
    main()
