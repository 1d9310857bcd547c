#!/usr/bin/env python3
"""Writes the stage props a pie can collect or break (Resource/Props/*.template.json).

A coin and a key float a little above the ground; the coin spins slowly, the
key turns to the camera and rocks, so it never shows its thin edge; a pie that
flies through them collects them. The breakables are stacks of loose parts on
the MapObject layer, held still until a pie hits them. Everything is made of
primitives in the palette, like the floors. Levels place them by name:
    {"name": "Coin_1", "template": "AssetBundles/InApp/Resource/Props/Coin", "position": [...]}
Run it after changing a prop:  python3 tools/make_props.py [content dir]
"""
import json
import os
import sys

MAP_OBJECT = 11  # the layer a pie breaks things on
PICKUP = 12      # coins and keys: met by the pie's hit volume

GOLD_EDGE = "#E09A2E"
GOLD = "#F2B739"
SUN = "#FFD34E"
PALE_GOLD = "#FFF0B8"
CRUST = "#E0A458"
BARK = "#8B5A2B"
CORAL = "#FF7F66"
WHITE = "#FFFFFF"
SNOW = "#F4FBFF"
ICE = "#BFE9FF"
INK = "#2B2140"
STRAWBERRY = "#FF5A7A"
MINT = "#4ED6B5"


def mesh(name, primitive, colour, position=(0, 0, 0), scale=(1, 1, 1), rotation=(0, 0, 0), shader="Toon"):
    node = {"name": name, "position": list(position), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "fields": {
                "mesh": primitive, "materials": [{"name": name.lower(), "shader": shader, "color": colour}]}}]}
    if any(rotation):
        node["rotation"] = list(rotation)
    return node


def loop_tween(kind, duration, play_type, start, end, ease="linear"):
    return {"type": kind, "enabled": False, "fields": {
        "_play_type": play_type, "_duration": duration, "_ease": ease, "_group_name": "start",
        "_from": list(start), "_to": list(end)}}


def pickup(name, component, model, glint=None, size=1.0, facing=False):
    # A coin turns right round; a key faces the camera and rocks a little either side.
    if facing:
        turning = {"name": "Face", "components": [{"type": "LookToCamera"}], "children": [
            {"name": "Spin", "components": [
                loop_tween("Tween_Rotation", 1.6, "PingPong", (0, -28, 0), (0, 28, 0), "smooth")],
             "children": model}]}
    else:
        turning = {"name": "Spin", "components": [
            loop_tween("Tween_Rotation", 2.4, "Loop", (0, 0, 0), (0, 360, 0))], "children": model}
    float_node = {"name": "Float", "scale": [size, size, size], "components": [
        loop_tween("Tween_Position", 0.9, "PingPong", (0, 0, 0), (0, 0.12, 0), "smooth")],
        "children": [turning]}
    children = [float_node]
    if glint:
        children.append(glint)
    return {"// generated": "by tools/make_props.py; edit it there, not here", "name": name, "layer": PICKUP,
            "components": [{"type": component},
                           {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.38}}],
            "children": children}


def coin():
    # A primitive cylinder is two units tall: scale y is half the thickness. Three
    # discs step up from a dark rim through a bevel to the raised face, and a star
    # sits on each side of the face.
    face_half = 0.075
    star = {"name": "Star_Front", "position": [0, 0, -(face_half + 0.004)], "scale": [0.27, 0.27, 1],
            "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Star", "color": GOLD_EDGE}}]}
    back = dict(star, name="Star_Back", position=[0, 0, face_half + 0.004], rotation=[0, 180, 0])
    model = [mesh("Rim", "Cylinder", GOLD_EDGE, scale=(0.5, 0.055, 0.5), rotation=(90, 0, 0)),
             mesh("Bevel", "Cylinder", GOLD, scale=(0.45, 0.066, 0.45), rotation=(90, 0, 0)),
             mesh("Face", "Cylinder", SUN, scale=(0.38, face_half, 0.38), rotation=(90, 0, 0)), star, back]
    return pickup("Coin", "CoinObject", model, size=1.3)


def key():
    model = [
        mesh("Bow", "Cylinder", SUN, (-0.17, 0, 0), (0.28, 0.07, 0.28), (90, 0, 0)),
        mesh("Hole", "Cylinder", CRUST, (-0.17, 0, 0), (0.12, 0.075, 0.12), (90, 0, 0)),
        mesh("Shaft", "Box", SUN, (0.1, 0, 0), (0.32, 0.07, 0.06)),
        mesh("Tooth_1", "Box", SUN, (0.17, -0.07, 0), (0.05, 0.1, 0.06)),
        mesh("Tooth_2", "Box", SUN, (0.24, -0.06, 0), (0.05, 0.08, 0.06)),
    ]
    glint = {"name": "Glint", "position": [-0.05, 0.16, -0.06], "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "Sparkle", "color": WHITE, "sortingOrder": 1}},
        loop_tween("Tween_Scale", 0.7, "PingPong", (0.02, 0.02, 1), (0.16, 0.16, 1), "smooth")]}
    return pickup("Key", "KeyObject", model, glint, size=1.5, facing=True)


def part(name, position, collider, looks, mass=0.6):
    return {"name": name, "position": list(position), "layer": MAP_OBJECT,
            "components": [{"type": "Rigidbody", "fields": {"mass": mass, "isKinematic": True,
                                                            "angularDrag": 0.3, "drag": 0.1}}, collider],
            "children": looks}


def box(size):
    return {"type": "BoxCollider", "fields": {"size": list(size)}}


def sphere(radius):
    return {"type": "SphereCollider", "fields": {"radius": radius}}


def breakable(name, parts, frames=3, scatter=2.2):
    return {"// generated": "by tools/make_props.py; edit it there, not here", "name": name, "layer": MAP_OBJECT,
            "components": [{"type": "BreakableObject", "fields": {"_frame_per_break": frames,
                                                                  "_scatter_speed": scatter}}],
            "children": parts}


def crate(name, position, colour):
    s = 0.42
    looks = [mesh("Box", "Box", colour, scale=(s, s, s)),
             mesh("Band_Top", "Box", BARK, (0, s * 0.38, 0), (s * 1.02, s * 0.12, s * 1.02)),
             mesh("Band_Bottom", "Box", BARK, (0, -s * 0.38, 0), (s * 1.02, s * 0.12, s * 1.02)),
             mesh("Slat", "Box", BARK, (0, 0, -s * 0.5), (s * 0.12, s * 0.8, 0.02), (0, 0, 45))]
    return part(name, position, box((s, s, s)), looks)


def crates():
    s = 0.43
    places = [(-s, 0.21, 0), (0, 0.21, 0), (s, 0.21, 0), (-s / 2, 0.21 + s, 0), (s / 2, 0.21 + s, 0),
              (0, 0.21 + 2 * s, 0)]
    colours = [CRUST, "#D99A4E", CRUST, "#D99A4E", CRUST, "#D99A4E"]
    return breakable("Breakable_Crates", [crate(f"Crate_{i}", p, c) for i, (p, c) in enumerate(zip(places, colours))])


def vase():
    pieces = [
        part("Foot", (0, 0.06, 0), box((0.3, 0.12, 0.3)),
             [mesh("Foot", "Cylinder", CORAL, scale=(0.3, 0.12, 0.3))], 0.4),
        # Two overlapping halves read as one round pot until they fall apart.
        part("Belly_L", (-0.09, 0.32, 0), box((0.26, 0.4, 0.44)),
             [mesh("Belly", "Sphere", CORAL, scale=(0.32, 0.46, 0.48)),
              mesh("Band", "Sphere", WHITE, (0, 0.02, 0), (0.325, 0.06, 0.485)),
              mesh("Spot", "Sphere", MINT, (-0.02, 0.1, -0.22), (0.08, 0.08, 0.04))], 0.4),
        part("Belly_R", (0.09, 0.32, 0), box((0.26, 0.4, 0.44)),
             [mesh("Belly", "Sphere", CORAL, scale=(0.32, 0.46, 0.48)),
              mesh("Band", "Sphere", WHITE, (0, 0.02, 0), (0.325, 0.06, 0.485)),
              mesh("Spot", "Sphere", MINT, (0.04, -0.08, -0.22), (0.07, 0.07, 0.04))], 0.4),
        part("Neck", (0, 0.6, 0), box((0.18, 0.18, 0.18)),
             [mesh("Neck", "Cylinder", CORAL, scale=(0.18, 0.18, 0.18))], 0.2),
        part("Lip", (0, 0.71, 0), box((0.26, 0.05, 0.26)),
             [mesh("Lip", "Cylinder", WHITE, scale=(0.26, 0.05, 0.26))], 0.1),
    ]
    return breakable("Breakable_Vase", pieces)


def snowman():
    parts = [
        part("Bottom", (0, 0.3, 0), sphere(0.3), [mesh("Ball", "Sphere", SNOW, scale=(0.6, 0.58, 0.6))], 1.2),
        part("Middle", (0, 0.74, 0), sphere(0.22), [mesh("Ball", "Sphere", SNOW, scale=(0.44, 0.42, 0.44)),
                                                     mesh("Button_1", "Sphere", INK, (0, 0.06, -0.21), (0.05, 0.05, 0.03)),
                                                     mesh("Button_2", "Sphere", INK, (0, -0.06, -0.215), (0.05, 0.05, 0.03))], 0.8),
        part("Head", (0, 1.08, 0), sphere(0.16), [
            mesh("Ball", "Sphere", SNOW, scale=(0.32, 0.32, 0.32)),
            mesh("Eye_L", "Sphere", INK, (-0.06, 0.04, -0.145), (0.04, 0.04, 0.02)),
            mesh("Eye_R", "Sphere", INK, (0.06, 0.04, -0.145), (0.04, 0.04, 0.02)),
            mesh("Nose", "Capsule", "#FF8A3D", (0, -0.01, -0.2), (0.05, 0.09, 0.05), (90, 0, 0))], 0.5),
        part("Hat", (0, 1.3, 0), box((0.24, 0.2, 0.24)), [
            mesh("Brim", "Cylinder", INK, (0, -0.08, 0), (0.3, 0.03, 0.3)),
            mesh("Top", "Cylinder", INK, (0, 0.02, 0), (0.2, 0.18, 0.2)),
            mesh("Ribbon", "Cylinder", STRAWBERRY, (0, -0.04, 0), (0.205, 0.04, 0.205))], 0.2),
        part("Scarf", (0, 0.93, 0), box((0.34, 0.06, 0.34)), [
            mesh("Wrap", "Cylinder", STRAWBERRY, scale=(0.34, 0.06, 0.34)),
            mesh("Tail", "Box", STRAWBERRY, (0.1, -0.1, -0.15), (0.07, 0.18, 0.03), (0, 0, 10))], 0.1),
        part("Arm_L", (-0.3, 0.8, 0), box((0.3, 0.04, 0.04)),
             [mesh("Stick", "Box", BARK, scale=(0.3, 0.035, 0.035), rotation=(0, 0, -25))], 0.1),
        part("Arm_R", (0.3, 0.8, 0), box((0.3, 0.04, 0.04)),
             [mesh("Stick", "Box", BARK, scale=(0.3, 0.035, 0.035), rotation=(0, 0, 25))], 0.1),
    ]
    return breakable("Breakable_Snowman", parts)


PROPS = {"Coin": coin, "Key": key, "Breakable_Crates": crates, "Breakable_Vase": vase,
         "Breakable_Snowman": snowman}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    out_dir = os.path.join(root, "AssetBundles", "InApp", "Resource", "Props")
    os.makedirs(out_dir, exist_ok=True)
    for name, build in PROPS.items():
        with open(os.path.join(out_dir, f"{name}.template.json"), "w") as f:
            json.dump(build(), f, indent=1)
            f.write("\n")
    print(f"wrote {len(PROPS)} props to {os.path.normpath(out_dir)}")


if __name__ == "__main__":
    main()
