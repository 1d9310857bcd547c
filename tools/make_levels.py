#!/usr/bin/env python3
"""Writes the hand-made test levels (Level_001..003) into
content/AssetBundles/InApp/Part/Levels and the objects that play them (the
thrower, the supporter, the camera rig, the light, the target arrows) into
content/AssetBundles/InApp/Resource/Play.

A level is a row of stages 40 units apart along +z; each stage has a root
marker at its origin (the thrower stands there facing +z) and characters
10 to 14 units ahead. Run:  python3 tools/make_levels.py [content dir]
"""
import json
import os
import sys

SPACING = 40
MAP_OBJECT = 11


def character(name, x, z, target=True, skin=0, motion="Dance00", effect=0, yaw=180, moving=None, rng=2.0):
    fields = {"_is_ignore": not target, "_default_motion": motion, "_friend_died_range": rng}
    if skin:
        fields["_constant_skin_id"] = skin
    if effect:
        fields["_loop_effect_id"] = effect
    components = [{"type": "SubCharacter", "fields": fields}]
    if moving:
        # Walks to and fro across the lane until it is hit or alarmed.
        dx, period = moving
        components.append({"type": "Tween_Position", "fields": {
            "_play_type": 2, "_duration": period, "_ease": "smooth",
            "_from": [x - dx, 0, z], "_to": [x + dx, 0, z]}})
    return {"name": name, "position": [x, 0, z], "rotation": [0, yaw, 0], "components": components}


def crate_stack(name, x, z):
    crates = []
    for i, (cx, cy, cz) in enumerate([(-0.42, 0.4, 0), (0.42, 0.4, 0), (0, 1.2, 0), (-0.42, 0.4, 0.8), (0.42, 0.4, 0.8),
                                      (0, 1.2, 0.8)]):
        crates.append({"name": f"Crate_{i}", "layer": MAP_OBJECT, "position": [cx, cy, cz], "scale": [0.8, 0.8, 0.8],
                       "components": [
                           {"type": "MeshRenderer", "fields": {"mesh": "Box", "materials": [
                               {"name": "crate", "shader": "Toon", "color": "#E0A458" if i % 2 else "#C98B5E"}]}},
                           {"type": "Rigidbody", "fields": {"mass": 1.0, "isKinematic": True}},
                           {"type": "BoxCollider"}]})
    return {"name": name, "layer": MAP_OBJECT, "position": [x, 0, z],
            "components": [{"type": "BreakableObject", "fields": {"_frame_per_break": 3}}], "children": crates}


PROPS = "AssetBundles/InApp/Resource/Props/"


def prop(name, kind, x, z, y=0.0, yaw=0):
    """A coin, key or breakable from tools/make_props.py. Pickups float at the
    pie's flight height (1 unit) so a throw can sweep through them."""
    node = {"name": name, "template": PROPS + kind, "position": [x, y, z]}
    if yaw:
        node["rotation"] = [0, yaw, 0]
    return node


def on_the_way(target_x, target_z, before, y=1.0):
    """A point on the straight line from the thrower to a target, `before` units short of it."""
    z = target_z - before
    return round(target_x * z / target_z, 3), z, y


def stage(number, cast, extra=(), camera=None):
    name = f"Stage_{number:02d}"
    fields = {"_transform": f"{name}/Root"}
    if camera:
        fields.update({"_use_original_camera_position": True, "_camera_neck_position": camera[0],
                       "_camera_neck_eulerangles": camera[1], "_camera_delta_position": camera[2]})
    return {"name": name, "position": [0, 0, SPACING * (number - 1)],
            "components": [{"type": "StageController", "fields": fields}],
            "children": [{"name": "Root"}] + list(cast) + list(extra)}


def level(number, floor, stages):
    return {
        "// generated": "by tools/make_levels.py; edit it there, not here",
        "name": f"Level_{number:03d}",
        "components": [{"type": "LevelController", "fields": {
            "_level": number, "_floor_id": floor, "_stages": [s["name"] for s in stages]}}],
        "children": stages,
    }


def levels():
    # Level 1, forest: one stage, three targets in a row, close enough to knock each other over.
    l1 = level(1, "Forest", [stage(1, [
        character("Target_L", -1.0, 12, skin=2, motion="Dance00"),
        character("Target_C", 0.0, 12.15, skin=3, motion="Dance01"),
        character("Target_R", 1.0, 12, skin=4, motion="Dance00"),
    ], extra=[
        prop("Coin_1", "Coin", *on_the_way(-1.0, 12, 1.0)[:2], y=1.0),
        prop("Coin_2", "Coin", 2.2, 9.0, y=1.0),
        prop("Key_1", "Key", -2.4, 10.0, y=1.0),
        prop("Crates", "Breakable_Crates", 3.2, 14.0, yaw=-15),
    ])])
    # Level 2, sea: bystanders beside the targets, then a target walking across the lane.
    l2 = level(2, "Sea", [
        stage(1, [
            character("Target_1", -0.9, 11.5, skin=5, motion="Dance00"),
            character("Target_2", 1.6, 13, skin=6, motion="Talk00"),
            # Right behind the first target: it goes down with it.
            character("Bystander_1", -0.1, 12.1, target=False, skin=7, motion="Talk00"),
            character("Bystander_2", 0.3, 14.0, target=False, skin=8, motion="Idle", effect=1),
        ], extra=[
            # Right in the way of the first throw: it breaks, and the next throw bends round it.
            prop("Vase", "Breakable_Vase", *on_the_way(-0.9, 11.5, 3.0)[:2]),
            prop("Coin_1", "Coin", *on_the_way(1.6, 13, 1.2)[:2], y=1.0),
            prop("Key_1", "Key", -1.9, 9.5, y=1.0),
        ]),
        stage(2, [
            character("Target_Walker", 0.0, 12, skin=9, motion="Walk00", yaw=90, moving=(2.2, 3.0)),
            character("Bystander_1", 2.8, 14, target=False, skin=10, motion="Dance01"),
        ], extra=[crate_stack("Crates", -3.0, 14.5)]),
    ])
    # Level 3, snow: five stages, ending on a pair for the slow-motion finish.
    l3 = level(3, "Snow", [
        stage(1, [character("Target_1", 0.3, 11, skin=1, motion="Dance00", effect=4)],
              extra=[prop("Key_1", "Key", *on_the_way(0.3, 11, 1.0)[:2], y=1.0),
                     prop("Snowman", "Breakable_Snowman", -2.2, 12.5, yaw=160)]),
        stage(2, [character("Target_1", -1.4, 12, skin=2, motion="Dance01"),
                  character("Target_2", 1.5, 12.5, skin=3, motion="Dance00")]),
        stage(3, [character("Target_1", 0.0, 12.5, skin=4, motion="Talk00", effect=2),
                  character("Bystander_1", -1.3, 12.8, target=False, skin=5, motion="Talk00", effect=102),
                  character("Bystander_2", 1.4, 13.2, target=False, skin=6, motion="Idle", effect=6)],
              extra=[prop("Coin_1", "Coin", *on_the_way(0.0, 12.5, 1.2)[:2], y=1.0)]),
        stage(4, [character("Target_1", -1.0, 12, skin=7, motion="Dance00"),
                  character("Target_2", 0.0, 12.4, skin=8, motion="Dance01"),
                  character("Target_3", 1.0, 12, skin=9, motion="Dance00")]),
        stage(5, [character("Target_1", -0.5, 12.5, skin=10, motion="Dance01"),
                  character("Target_2", 0.55, 12.8, skin=1, motion="Dance00")],
              camera=([0, 0, 7.0], [22, 0, 0], [0, 0, -23])),
    ])
    return {"Level_001": l1, "Level_002": l2, "Level_003": l3}


def tween(kind, target, group, frm, to, duration, ease="ease_out"):
    return {"type": kind, "enabled": False, "fields": {
        "_target_transform": target, "_group_name": group, "_from": frm, "_to": to, "_duration": duration,
        "_ease": ease}}


def camera_rig():
    rest_neck, rest_euler, rest_delta = [0, 0, 6.5], [25, 0, 0], [0, 0, -25]
    # The title shows the thrower and supporter from the front, close up.
    title_neck, title_euler, title_delta = [-0.4, 1.0, 0.4], [8, 180, 0], [0, 0, -5.5]
    skin_neck, skin_euler, skin_delta = [-0.6, 0.9, 0.2], [6, 170, 0], [0, 0, -3.8]
    return {
        "// generated": "by tools/make_levels.py",
        "name": "CameraRig",
        "components": [
            {"type": "SlowMotionCamera", "fields": {
                "_transform": ".", "_neck_transform": "Neck", "_delta_transform": "Neck/MainCamera",
                "_neck_default_localposition": rest_neck, "_neck_default_localeuler": rest_euler,
                "_delta_default_localposition": rest_delta,
                # Fully zoomed: close behind and above the target.
                "_camera_look_localposition": [0, 0.4, -9.0]}},
            tween("Tween_Position", "Neck", "ingame_to_title", rest_neck, title_neck, 0.8),
            tween("Tween_Rotation", "Neck", "ingame_to_title", rest_euler, title_euler, 0.8),
            tween("Tween_Position", "Neck/MainCamera", "ingame_to_title", rest_delta, title_delta, 0.8),
            tween("Tween_Position", "Neck", "title_to_skinselect", title_neck, skin_neck, 0.5),
            tween("Tween_Rotation", "Neck", "title_to_skinselect", title_euler, skin_euler, 0.5),
            tween("Tween_Position", "Neck/MainCamera", "title_to_skinselect", title_delta, skin_delta, 0.5),
        ],
        "children": [{"name": "Neck", "position": rest_neck, "rotation": rest_euler, "children": [
            {"name": "MainCamera", "position": rest_delta, "components": [
                {"type": "Camera", "fields": {"fieldOfView": 27, "nearClipPlane": 0.5, "farClipPlane": 300}},
                {"type": "CameraHolderChild"},
                # Composed for a portrait phone; narrower screens widen the view to keep its width.
                {"type": "CameraScaler", "fields": {"_target_resolution": [1080, 1920], "_default_size": 27}},
            ]}]}],
    }


def light():
    return {"name": "Directional Light", "rotation": [50, -30, 0], "components": [{"type": "Light"}]}


def thrower():
    return {
        "// generated": "by tools/make_levels.py",
        "name": "PlayableCharacter",
        "components": [
            {"type": "PlayableCharacter"},
            tween("Tween_Rotation", "Pivot", "title_to_idle", [0, 180, 0], [0, 0, 0], 0.45),
            tween("Tween_Rotation", "Pivot", "idle_to_throw", [0, 0, 0], [0, -12, 0], 0.2),
            tween("Tween_Rotation", "Pivot", "throw_to_idle", [0, -12, 0], [0, 0, 0], 0.3),
        ],
        "children": [{"name": "Pivot"}],
    }


def supporter():
    return {
        "// generated": "by tools/make_levels.py",
        "name": "SupportCharacter",
        "components": [{"type": "SupportCharacter", "fields": {"_skin_parent": "SkinParent"}}],
        # Beside and a little behind the thrower, turned towards his hand.
        "children": [{"name": "SkinParent", "position": [-1.0, 0, -0.5], "rotation": [0, 55, 0]}],
    }


def arrow(name, colour, height):
    return {
        "// generated": "by tools/make_levels.py",
        "name": name,
        "components": [{"type": "TweenController"}],
        "children": [{"name": "Bob", "position": [0, height, 0], "components": [
            {"type": "Tween_Position", "fields": {"_play_type": 2, "_duration": 0.6, "_ease": "smooth",
                                                   "_from": [0, height, 0], "_to": [0, height + 0.25, 0]}}],
            "children": [
                {"name": "Head", "position": [0, 0, 0], "rotation": [0, 0, 45], "scale": [0.3, 0.3, 0.12],
                 "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "castShadows": False, "materials": [
                     {"name": "arrow", "shader": "Unlit", "color": colour}]}}]},
                {"name": "Shaft", "position": [0, 0.25, 0], "scale": [0.16, 0.35, 0.1],
                 "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "castShadows": False, "materials": [
                     {"name": "arrow", "shader": "Unlit", "color": colour}]}}]}]}],
    }


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    level_dir = os.path.join(root, "AssetBundles", "InApp", "Part", "Levels")
    play_dir = os.path.join(root, "AssetBundles", "InApp", "Resource", "Play")
    os.makedirs(level_dir, exist_ok=True)
    os.makedirs(play_dir, exist_ok=True)
    written = 0
    for name, tree in levels().items():
        with open(os.path.join(level_dir, name + ".template.json"), "w") as f:
            json.dump(tree, f, indent=1)
            f.write("\n")
        written += 1
    objects = {"CameraRig": camera_rig(), "DirectionalLight": light(), "PlayableCharacter": thrower(),
               "SupportCharacter": supporter(), "TargetArrow": arrow("TargetArrow", "#FF5A7A", 1.75),
               "TargetArrowTutorial": arrow("TargetArrowTutorial", "#FFD34E", 1.75)}
    for name, tree in objects.items():
        with open(os.path.join(play_dir, name + ".template.json"), "w") as f:
            json.dump(tree, f, indent=1)
            f.write("\n")
        written += 1
    print(f"wrote {written} templates")


if __name__ == "__main__":
    main()
