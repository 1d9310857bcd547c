#!/usr/bin/env python3
"""Writes the pie skins (BallSkin_01..10), the pie in flight (BallController)
and the dotted aiming curve (BallCurve) into content/.../Resource/Play.

Every pie is the same crust with a cream dome, a topping and loose cream
pieces; a flavour changes the colours, and its cream colour is also the
paint it leaves on a character. Run:  python3 tools/make_pies.py [content dir]
"""
import json
import os
import sys

CRUST = "#E0A458"
CRUST_DARK = "#B87A3A"
BALL_LAYER = 15
CHARACTER_LAYERS = (1 << 24)  # the dotted preview stops at standing characters ...
MAP_LAYERS = (1 << 10) | (1 << 11)  # ... and at the ground and scenery

# id: name, cream colour (also the paint), topping colour, topping shape
FLAVOURS = {
    1: ("cream", "#FFF4DC", "#FF3B5C", "cherry"),
    2: ("chocolate", "#7A4A2A", "#FFF4DC", "swirl"),
    3: ("strawberry", "#FF8FA8", "#E8223F", "berry"),
    4: ("blueberry", "#8A7BFF", "#3A2E9E", "berries"),
    5: ("lemon", "#FFE86A", "#FFD34E", "slice"),
    6: ("mint", "#9FF0D8", "#4A2E1E", "chips"),
    7: ("orange", "#FFB35C", "#FF7F1E", "slice"),
    8: ("caramel", "#E8B070", "#8B5A2B", "swirl"),
    9: ("matcha", "#A8D86A", "#FFF4DC", "swirl"),
    10: ("raspberry", "#E85A9E", "#B0125E", "berries"),
}


def mesh(shape, colour, name, shader="Toon"):
    return {"type": "MeshRenderer", "fields": {"mesh": shape, "materials": [
        {"name": name, "shader": shader, "color": colour}]}}


def piece(name, kind, shape, colour, position, scale, radius=0.05, rotation=(0, 0, 0), active=True):
    node = {"name": name, "layer": BALL_LAYER, "position": list(position), "scale": list(scale),
            "components": [
                mesh(shape, colour, name.lower()),
                {"type": "Rigidbody", "fields": {"mass": 0.05, "isKinematic": True, "drag": 0.3,
                                                 "collisionDetection": "Continuous"}},
                {"type": "SphereCollider", "enabled": False, "fields": {"radius": radius}},
                {"type": "BallBullet", "fields": {"_type": kind}},
            ]}
    if any(rotation):
        node["rotation"] = list(rotation)
    if not active:
        node["active"] = False
    return node


def topping(shape, colour):
    if shape == "cherry":
        return [piece("Topping", "Disappear", "Sphere", colour, (0, 0.16, 0), (0.11, 0.11, 0.11)),
                piece("Stem", "Disappear", "Capsule", "#3FA34D", (0.02, 0.23, 0), (0.02, 0.05, 0.02), rotation=(0, 0, -20))]
    if shape == "berry":
        return [piece("Topping", "Disappear", "Sphere", colour, (0, 0.15, 0), (0.12, 0.1, 0.14)),
                piece("Leaf", "Disappear", "Sphere", "#3FA34D", (0, 0.2, -0.04), (0.08, 0.02, 0.06))]
    if shape == "berries":
        return [piece(f"Topping_{i}", "Disappear", "Sphere", colour, (x, 0.14, z), (0.07, 0.07, 0.07))
                for i, (x, z) in enumerate([(0, 0), (0.06, 0.04), (-0.06, 0.03), (0.01, -0.06)])]
    if shape == "slice":
        return [piece("Topping", "Disappear", "Cylinder", colour, (0, 0.15, 0), (0.14, 0.02, 0.14), rotation=(70, 0, 0))]
    if shape == "chips":
        return [piece(f"Topping_{i}", "Disappear", "Box", colour, (x, 0.13, z), (0.04, 0.02, 0.04), rotation=(0, 30 * i, 0))
                for i, (x, z) in enumerate([(0, 0), (0.08, 0.05), (-0.07, 0.04), (0.03, -0.08), (-0.05, -0.06)])]
    if shape == "swirl":
        return [piece("Topping", "Disappear", "Sphere", colour, (0, 0.15, 0), (0.13, 0.08, 0.13)),
                piece("Topping_Tip", "Disappear", "Sphere", colour, (0, 0.2, 0), (0.06, 0.06, 0.06))]
    raise ValueError(shape)


def pie(skin_id):
    name, cream, top, shape = FLAVOURS[skin_id]
    pieces = [
        # The crust falls and settles where the pie burst.
        piece("Crust", "Counter", "Cylinder", CRUST, (0, 0, 0), (0.44, 0.07, 0.44), radius=0.08),
        piece("Crust_Rim", "Disappear", "Cylinder", CRUST_DARK, (0, 0.02, 0), (0.46, 0.035, 0.46)),
        piece("Cream", "Disappear", "Sphere", cream, (0, 0.05, 0), (0.38, 0.16, 0.38)),
    ]
    # Cream that sticks where it lands: on a face, a shoulder, the ground.
    for i, (x, z) in enumerate([(0.12, 0.06), (-0.11, 0.07), (0.02, -0.13), (-0.04, 0.14), (0.1, -0.08)]):
        pieces.append(piece(f"Cream_Bind_{i}", "Bind", "Sphere", cream, (x, 0.07, z), (0.13, 0.09, 0.13), radius=0.05))
    # Crumbs and dollops that bounce off and lie still.
    for i, (x, z) in enumerate([(0.16, -0.02), (-0.15, -0.05), (0.0, 0.17)]):
        pieces.append(piece(f"Crumb_{i}", "Counter", "Box", CRUST_DARK, (x, 0.02, z), (0.06, 0.04, 0.05), radius=0.03))
    pieces += topping(shape, top)
    return {
        "// generated": "by tools/make_pies.py; edit the table there, not this file",
        "name": f"BallSkin_{skin_id:02d}",
        "layer": BALL_LAYER,
        "components": [{"type": "BallSkin", "fields": {
            "_decal_color": cream,
            "_ui_euler_angles": [-30, 0, 0],
            # In the thrower's palm, cream up, a little forward of the hand.
            "_hand_position": [0, 0.02, 0.1],
            "_hand_euler_angles": [90, 0, 0],
            "_supporter_hand_position": [0, 0.03, 0.08],
            "_supporter_hand_euler_angles": [0, 0, 0],
        }}],
        "children": pieces,
    }


def ball_controller():
    trail = {"name": "Trail", "active": False, "components": [{"type": "ParticleSystem", "fields": {
        "looping": True, "playOnAwake": True, "duration": 1.0, "rate": 40, "maxParticles": 64,
        "lifetime": {"min": 0.25, "max": 0.35}, "speed": {"min": 0.0, "max": 0.2},
        "size": {"min": 0.12, "max": 0.18}, "worldSpace": True, "shape": "Sphere", "radius": 0.06,
        "gravity": 0.0, "sizeOverLife": [[0, 1], [1, 0.2]],
        "colorOverLife": [{"time": 0, "color": [1, 1, 1, 0.8]}, {"time": 1, "color": [1, 0.96, 0.86, 0]}],
    }}]}
    # The paint projector rides a little behind the pie, looking where it flies,
    # so at the hit its view starts in front of the struck surface.
    paint = {"name": "Paint", "active": False, "position": [0, 0, -0.5], "components": [
        {"type": "Projector", "fields": {"orthographic": True, "orthographicSize": 0.3, "nearClipPlane": 0.05,
                                         "farClipPlane": 1.6}},
        {"type": "PaintDecal", "fields": {"_projector": "Paint", "_decal_size": 0.3}}]}
    return {
        "// generated": "by tools/make_pies.py",
        "name": "BallController",
        "layer": BALL_LAYER,
        "components": [
            {"type": "Rigidbody", "fields": {"mass": 0.3, "isKinematic": True, "useGravity": False,
                                             "collisionDetection": "Continuous"}},
            {"type": "SphereCollider", "enabled": False, "fields": {"radius": 0.25, "isTrigger": True}},
            {"type": "BallController", "fields": {"_trail_effect": "Trail", "_decal_projector": "Paint"}},
        ],
        "children": [trail, paint],
    }


def ball_curve(dot_count=28):
    dots = []
    for i in range(dot_count):
        # The dots shrink a little towards the far end of the throw.
        s = round(0.16 - 0.06 * i / (dot_count - 1), 3)
        dots.append({"name": f"Dot_{i:02d}", "scale": [s, s, s],
                     "components": [mesh("Sphere", "#FFFFFF", "dot", shader="Unlit")]})
    return {
        "// generated": "by tools/make_pies.py",
        "name": "BallCurve",
        "components": [{"type": "BallCurveLine", "fields": {
            "_dot_content": "Dots",
            "_dots": [f"Dots/Dot_{i:02d}" for i in range(dot_count)],
            "_target_layer": CHARACTER_LAYERS | MAP_LAYERS,
            "_length": 16.0,
            # Sideways bend at the vertex, by drag amount (screen widths x slope).
            "_w_curve": [{"time": 0, "value": 0, "outTangent": 3.2}, {"time": 0.5, "value": 1.6, "inTangent": 3.2, "outTangent": 2.4},
                         {"time": 1, "value": 2.8, "inTangent": 2.0}, {"time": 2, "value": 4.0}],
            # Distance at which the pie is back on the centre line.
            "_l_curve": [{"time": 0, "value": 22}, {"time": 0.5, "value": 20}, {"time": 1, "value": 18},
                         {"time": 2, "value": 16}],
        }}],
        "children": [{"name": "Dots", "active": False, "children": dots}],
    }


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    out_dir = os.path.join(root, "AssetBundles", "InApp", "Resource", "Play")
    os.makedirs(out_dir, exist_ok=True)
    files = {f"BallSkin_{i:02d}": pie(i) for i in FLAVOURS}
    files["BallController"] = ball_controller()
    files["BallCurve"] = ball_curve()
    for name, tree in files.items():
        with open(os.path.join(out_dir, name + ".template.json"), "w") as f:
            json.dump(tree, f, indent=1)
            f.write("\n")
    print(f"wrote {len(files)} templates to {os.path.normpath(out_dir)}")


if __name__ == "__main__":
    main()
