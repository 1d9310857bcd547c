#!/usr/bin/env python3
"""Writes the character body templates (Skin_NN.template.json) from one table.

Every body is the same jointed chibi figure built from primitives; a skin only
changes colours, the hair shape and one accessory. Run it after changing the
table or the figure:  python3 tools/make_bodies.py [content dir]
"""
import json
import os
import sys

# id: shirt, trousers, skin, hair colour, hair shape, accessory, accessory colour, shoes
SKINS = {
    1: ("#FF5A7A", "#4A6FD9", "#FFD9B8", "#5A3A22", "spiky", "cap", "#FFD34E", "#FFFFFF"),
    2: ("#4ED6B5", "#2B2140", "#F1C29A", "#2B2140", "bob", "glasses", "#2B2140", "#FF7F66"),
    3: ("#FFD34E", "#8B5A2B", "#FFE0C4", "#E0A458", "ponytail", "bow", "#FF5A7A", "#FF5A7A"),
    4: ("#7FD3FF", "#6E6A7A", "#C98B5E", "#1E1B2E", "curly", "headphones", "#FF7F66", "#2B2140"),
    5: ("#9B6BFF", "#FFF4DC", "#FFD9B8", "#FF7F66", "bun", "crown", "#FFD34E", "#9B6BFF"),
    6: ("#3FA34D", "#E0A458", "#8D5A3B", "#2B2140", "mohawk", "scarf", "#FF5A7A", "#6E6A7A"),
    7: ("#FF7F66", "#3EC1E6", "#FFE0C4", "#F6DFA5", "pigtails", "bow", "#4ED6B5", "#FFFFFF"),
    8: ("#2B2140", "#D9694A", "#F1C29A", "#8B5A2B", "bald", "hat", "#2B2140", "#2B2140"),
    9: ("#FFFFFF", "#FF5A7A", "#FFD9B8", "#FFD34E", "spiky", "sunglasses", "#2B2140", "#4A6FD9"),
    10: ("#D9694A", "#4A6FD9", "#C98B5E", "#3A2618", "short", "scarf", "#4ED6B5", "#F4FBFF"),
    # The stage's fallback body: plain and friendly, no accessory.
    99: ("#BFE9FF", "#6E6A7A", "#FFE0C4", "#8B5A2B", "short", "none", "#FFFFFF", "#6E6A7A"),
}

INK = "#2B2140"
MOUTH = "#B8324F"
CHEEK = "#FF9EB0"
CONTROLLER = "AssetBundles/InApp/Resource/Motions/Character.animator.json"
TINT = {"name": "characterskin_00", "shader": "Rim", "color": [0, 0, 0, 0], "renderQueue": 3000}


def renderer(mesh, colour, name, tint=True):
    materials = [{"name": name, "shader": "Toon", "color": colour}]
    if tint:
        materials.append(TINT)
    return {"type": "MeshRenderer", "fields": {"mesh": mesh, "materials": materials}}


def visual(name, mesh, colour, position, scale, rotation=(0, 0, 0), tint=True):
    node = {"name": name, "position": list(position), "scale": list(scale),
            "components": [renderer(mesh, colour, name.lower(), tint)]}
    if any(rotation):
        node["rotation"] = list(rotation)
    return node


# Every ragdoll part knocks over standing characters it strikes just after its body falls.
CHAIN_HIT = {"type": "CharacterChainHit"}


def capsule_part(radius, height, mass):
    # Hangs down from the joint at the object's origin.
    return [
        {"type": "Rigidbody", "fields": {"mass": mass, "isKinematic": True, "angularDrag": 0.5, "drag": 0.05}},
        {"type": "CapsuleCollider", "fields": {"radius": radius, "height": height,
                                               "center": [0, round(-height / 2 + radius, 4), 0]}},
        CHAIN_HIT,
    ]


def cone(connected, axis, limits):
    return {"type": "ConeTwistJoint", "fields": {"connectedBody": connected, "axis": axis, "limits": limits}}


def hinge(connected, limits):
    return {"type": "HingeJoint", "fields": {"connectedBody": connected, "axis": [1, 0, 0], "limits": limits}}


def hair(shape, colour):
    cap = visual("Hair", "Sphere", colour, (0, 0.31, -0.02), (0.56, 0.42, 0.56))
    if shape == "bald":
        return []
    if shape == "short":
        return [cap]
    if shape == "spiky":
        spikes = [visual(f"Spike_{i}", "Capsule", colour, (x, 0.5, z), (0.09, 0.09, 0.09), (rx, 0, rz))
                  for i, (x, z, rx, rz) in enumerate([(0, 0, 0, 0), (-0.12, 0.02, 10, 30), (0.12, 0.02, 10, -30),
                                                       (-0.06, -0.12, -30, 15), (0.06, -0.12, -30, -15)])]
        return [cap] + spikes
    if shape == "bob":
        return [cap, visual("Hair_Back", "Sphere", colour, (0, 0.2, -0.07), (0.6, 0.5, 0.52))]
    if shape == "ponytail":
        return [cap, visual("Hair_Tie", "Sphere", colour, (0, 0.32, -0.27), (0.14, 0.14, 0.14)),
                visual("Ponytail", "Capsule", colour, (0, 0.18, -0.31), (0.13, 0.12, 0.13), (-15, 0, 0))]
    if shape == "curly":
        curls = [visual(f"Curl_{i}", "Sphere", colour, (x, y, z), (0.2, 0.2, 0.2))
                 for i, (x, y, z) in enumerate([(0, 0.5, 0.02), (-0.15, 0.45, 0.04), (0.15, 0.45, 0.04),
                                                 (-0.2, 0.34, -0.08), (0.2, 0.34, -0.08), (0, 0.44, -0.16),
                                                 (-0.1, 0.3, -0.2), (0.1, 0.3, -0.2)])]
        return [cap] + curls
    if shape == "bun":
        return [cap, visual("Bun", "Sphere", colour, (0, 0.53, -0.06), (0.22, 0.22, 0.22))]
    if shape == "mohawk":
        return [visual("Mohawk", "Box", colour, (0, 0.49, -0.02), (0.07, 0.16, 0.42))]
    if shape == "pigtails":
        return [cap, visual("Pigtail_L", "Sphere", colour, (-0.27, 0.28, -0.06), (0.16, 0.2, 0.16)),
                visual("Pigtail_R", "Sphere", colour, (0.27, 0.28, -0.06), (0.16, 0.2, 0.16))]
    raise ValueError(f"unknown hair shape {shape}")


def accessory(kind, colour):
    if kind == "none":
        return []
    if kind == "cap":
        return [visual("Cap", "Sphere", colour, (0, 0.37, 0), (0.57, 0.36, 0.57)),
                visual("Cap_Brim", "Box", colour, (0, 0.4, 0.25), (0.32, 0.03, 0.24), (-8, 0, 0))]
    if kind == "hat":
        return [visual("Hat_Brim", "Cylinder", colour, (0, 0.46, 0), (0.52, 0.015, 0.52)),
                visual("Hat_Top", "Cylinder", colour, (0, 0.6, 0), (0.34, 0.13, 0.34)),
                visual("Hat_Band", "Cylinder", "#FF5A7A", (0, 0.5, 0), (0.35, 0.025, 0.35))]
    if kind == "crown":
        points = [visual(f"Crown_Point_{i}", "Sphere", colour, (x, 0.58, z), (0.07, 0.1, 0.07))
                  for i, (x, z) in enumerate([(0, 0.13), (0.124, 0.04), (0.076, -0.105), (-0.076, -0.105),
                                              (-0.124, 0.04)])]
        return [visual("Crown", "Cylinder", colour, (0, 0.52, 0), (0.3, 0.05, 0.3))] + points + [
            visual("Crown_Jewel", "Sphere", "#FF5A7A", (0, 0.52, 0.15), (0.05, 0.05, 0.03), tint=False)]
    if kind == "bow":
        return [visual("Bow_L", "Sphere", colour, (-0.1, 0.5, 0.06), (0.16, 0.11, 0.07), (0, 0, 20)),
                visual("Bow_R", "Sphere", colour, (0.1, 0.5, 0.06), (0.16, 0.11, 0.07), (0, 0, -20)),
                visual("Bow_Knot", "Sphere", colour, (0, 0.5, 0.07), (0.07, 0.07, 0.07))]
    if kind in ("glasses", "sunglasses"):
        lens = INK if kind == "sunglasses" else "#BFE9FF"
        frame = [visual("Glasses_Bridge", "Box", colour, (0, 0.27, 0.25), (0.07, 0.02, 0.02), tint=False)]
        lenses = [visual(f"Lens_{s}", "Cylinder", lens, (x, 0.27, 0.245), (0.12, 0.01, 0.12), (90, 0, 0), tint=False)
                  for s, x in (("L", -0.09), ("R", 0.09))]
        rims = [visual(f"Rim_{s}", "Cylinder", colour, (x, 0.27, 0.24), (0.14, 0.008, 0.14), (90, 0, 0), tint=False)
                for s, x in (("L", -0.09), ("R", 0.09))]
        return rims + lenses + frame
    if kind == "headphones":
        return [visual("Headphones_Band", "Box", colour, (0, 0.52, 0), (0.5, 0.05, 0.08)),
                visual("Headphones_L", "Cylinder", colour, (-0.265, 0.25, 0), (0.16, 0.04, 0.16), (0, 0, 90)),
                visual("Headphones_R", "Cylinder", colour, (0.265, 0.25, 0), (0.16, 0.04, 0.16), (0, 0, 90))]
    raise ValueError(f"unknown accessory {kind}")


def scarf(colour):
    return [visual("Scarf", "Cylinder", colour, (0, 0.42, 0), (0.38, 0.04, 0.38)),
            visual("Scarf_Tail", "Box", colour, (0.09, 0.3, 0.17), (0.08, 0.2, 0.03), (-10, 0, 8))]


def face(glasses):
    nodes = [visual("Mouth", "Sphere", MOUTH, (0, 0.15, 0.245), (0.09, 0.035, 0.03), tint=False),
             visual("Cheek_L", "Sphere", CHEEK, (-0.15, 0.18, 0.2), (0.07, 0.04, 0.03), tint=False),
             visual("Cheek_R", "Sphere", CHEEK, (0.15, 0.18, 0.2), (0.07, 0.04, 0.03), tint=False)]
    if glasses != "sunglasses":
        nodes += [visual("Eye_L", "Sphere", INK, (-0.085, 0.27, 0.236), (0.06, 0.08, 0.03), tint=False),
                  visual("Eye_R", "Sphere", INK, (0.085, 0.27, 0.236), (0.06, 0.08, 0.03), tint=False)]
    return nodes


def arm(side, shirt, skin):
    x = -0.28 if side == "L" else 0.28
    hand = {"name": f"Hand_{side}", "position": [0, -0.16, 0],
            "components": [{"type": "SphereCollider", "fields": {"radius": 0.075}}],
            "children": [visual(f"Hand_{side}_Mesh", "Sphere", skin, (0, 0, 0), (0.16, 0.16, 0.16))]}
    lower = {"name": f"LowerArm_{side}", "position": [0, -0.17, 0],
             "components": capsule_part(0.06, 0.17, 0.3) + [hinge(f"Torso/UpperArm_{side}", [-120, 5])],
             "children": [visual(f"LowerArm_{side}_Mesh", "Capsule", skin, (0, -0.055, 0), (0.12, 0.085, 0.12)),
                          hand]}
    # Shoulders swing a long way (cartoon flailing) but barely twist.
    return {"name": f"UpperArm_{side}", "position": [x, 0.34, 0],
            "components": capsule_part(0.065, 0.2, 0.35) + [cone("Torso", [0, -1, 0], [80, 80, 40])],
            "children": [visual(f"UpperArm_{side}_Mesh", "Capsule", shirt, (0, -0.06, 0), (0.15, 0.1, 0.15)),
                         lower]}


def leg(side, trousers, shoes):
    x = -0.11 if side == "L" else 0.11
    lower = {"name": f"LowerLeg_{side}", "position": [0, -0.2, 0],
             "components": capsule_part(0.08, 0.2, 0.5) + [hinge(f"Torso/UpperLeg_{side}", [-5, 120])],
             "children": [visual(f"LowerLeg_{side}_Mesh", "Capsule", trousers, (0, -0.06, 0), (0.16, 0.09, 0.16)),
                          visual(f"Shoe_{side}", "Sphere", shoes, (0, -0.15, 0.03), (0.18, 0.11, 0.25))]}
    return {"name": f"UpperLeg_{side}", "position": [x, 0, 0],
            "components": capsule_part(0.085, 0.22, 0.6) + [cone("Torso", [0, -1, 0], [60, 40, 20])],
            "children": [visual(f"UpperLeg_{side}_Mesh", "Capsule", trousers, (0, -0.08, 0), (0.18, 0.11, 0.18)),
                         lower]}


def body(skin_id):
    shirt, trousers, skin, hair_colour, hair_shape, extra, extra_colour, shoes = SKINS[skin_id]
    head_extras = [] if extra == "scarf" else accessory(extra, extra_colour)
    head = {"name": "Head", "position": [0, 0.41, 0],
            "components": [
                {"type": "Rigidbody", "fields": {"mass": 1.2, "isKinematic": True, "angularDrag": 0.5, "drag": 0.05}},
                {"type": "SphereCollider", "fields": {"radius": 0.26, "center": [0, 0.24, 0]}},
                cone("Torso", [0, 1, 0], [30, 30, 40]),
                CHAIN_HIT,
            ],
            "children": [visual("Head_Mesh", "Sphere", skin, (0, 0.24, 0), (0.52, 0.52, 0.52))] + face(extra) +
                        hair(hair_shape, hair_colour) + head_extras}
    torso_children = [visual("Torso_Mesh", "Capsule", shirt, (0, 0.17, 0), (0.38, 0.26, 0.34)),
                      visual("Belt", "Cylinder", trousers, (0, 0.06, 0), (0.37, 0.05, 0.33))]
    if extra == "scarf":
        torso_children += scarf(extra_colour)
    torso = {"name": "Torso", "position": [0, 0.4, 0],
             "components": [
                 {"type": "Rigidbody", "fields": {"mass": 3.0, "isKinematic": True, "angularDrag": 0.5, "drag": 0.05}},
                 {"type": "CapsuleCollider", "fields": {"radius": 0.19, "height": 0.52, "center": [0, 0.17, 0]}},
                 CHAIN_HIT,
             ],
             "children": torso_children + [head, arm("L", shirt, skin), arm("R", shirt, skin),
                                           leg("L", trousers, shoes), leg("R", trousers, shoes)]}
    return {
        "// generated": "by tools/make_bodies.py; edit the table there, not this file",
        "name": f"Skin_{skin_id:02d}",
        "components": [
            {"type": "Ragdoll"},
            {"type": "Animator", "fields": {"controller": CONTROLLER}},
            # The face is where the cream goes.
            {"type": "CharacterRagdollAnimatorController", "fields": {
                "_renderer": "Torso/Head/Head_Mesh", "_main_rigidbody": "Torso",
                "_right_hand_transform": "Torso/UpperArm_R/LowerArm_R/Hand_R"}},
            # The shadow follows the torso, also while the body falls.
            {"type": "CharacterDropShadow", "fields": {"_transform": "Torso", "_shadow_transform": "Shadow"}},
        ],
        "children": [torso, {"name": "Shadow", "rotation": [90, 0, 0], "scale": [0.8, 0.8, 0.8], "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "Quad", "castShadows": False, "receiveShadows": False,
                                                "materials": [{"name": "shadow", "shader": "Unlit",
                                                               "color": [0.17, 0.13, 0.25, 0.45],
                                                               "renderQueue": 3000}]}}]}],
    }


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    out_dir = os.path.join(root, "AssetBundles", "InApp", "Resource")
    os.makedirs(out_dir, exist_ok=True)
    for skin_id in SKINS:
        path = os.path.join(out_dir, f"Skin_{skin_id:02d}.template.json")
        with open(path, "w") as f:
            json.dump(body(skin_id), f, indent=1)
            f.write("\n")
    print(f"wrote {len(SKINS)} bodies to {os.path.normpath(out_dir)}")


if __name__ == "__main__":
    main()
