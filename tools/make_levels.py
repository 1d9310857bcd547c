#!/usr/bin/env python3
"""Writes the level set (Level_001..099 and the bonus templates, built from
the recipes of tools/level_recipes.py) into content/AssetBundles/InApp/Part/Levels
and the objects that play them (the thrower, the supporter, the camera rig,
the light, the target arrows) into content/AssetBundles/InApp/Resource/Play.

A level is a row of stages 40 units apart along +z; each stage has a root
marker at its origin (the thrower stands there facing +z) and characters
10 to 14 units ahead. Run:  python3 tools/make_levels.py [content dir]
"""
import json
import os
import sys

from level_recipes import level_set


def tween(kind, target, group, frm, to, duration, ease="ease_out", curve=None):
    fields = {"_target_transform": target, "_group_name": group, "_from": frm, "_to": to, "_duration": duration}
    if curve:
        fields["_curve"] = curve
    else:
        fields["_ease"] = ease
    return {"type": kind, "enabled": False, "fields": fields}


def camera_rig():
    rest_neck, rest_euler, rest_delta = [0, 0, 7.8], [22, 0, 0], [0, 0, -24]
    # The title shows the thrower and supporter from the front, close up. Its turn is written
    # as pitched up past the vertical and rolled over ((8, 180, 0) is the same turn as
    # (172, 0, 180)): the camera passes high over the pair between play and the title, where
    # turned round by the side it would sweep low through the trees and houses by the lane.
    title_neck, title_euler, title_delta = [-0.4, 0.85, 0.4], [172, 0, 180], [0, 0, -9.5]
    # The skin list covers the lower part of the screen: the pair stands in the upper part.
    # (170, -2, 180) is (10, 178, 0), written on the title's side of the turn.
    skin_neck, skin_euler, skin_delta = [-0.5, -1.65, 0.2], [170, -2, 180], [0, 0, -15]
    return {
        "// generated": "by tools/make_levels.py",
        "name": "CameraRig",
        "components": [
            {"type": "SlowMotionCamera", "fields": {
                "_transform": ".", "_neck_transform": "Neck", "_delta_transform": "Neck/MainCamera",
                "_neck_default_localposition": rest_neck, "_neck_default_localeuler": rest_euler,
                "_delta_default_localposition": rest_delta,
                # Fully zoomed: close behind and above the target.
                "_camera_look_localposition": [0, 0.6, -12.0]}},
            # The point the camera turns about comes back to the pair early on the way to the
            # title (and leaves them late on the way back), so they stay in the shot as the
            # camera passes over them.
            tween("Tween_Position", "Neck", "ingame_to_title", rest_neck, title_neck, 0.8,
                  curve=[{"time": 0.0, "value": 0.0, "outTangent": 4.5},
                         {"time": 0.35, "value": 1.0}, {"time": 1.0, "value": 1.0}]),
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
            tween("Tween_Rotation", "Pivot", "title_to_idle", [0, 25, 0], [0, 0, 0], 0.45),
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


def arrow(name, colour, height, glow):
    # Every arrow of a kind shares one material, whose colour pulses towards `glow`.
    material = name.lower()
    return {
        "// generated": "by tools/make_levels.py",
        "name": name,
        "components": [{"type": "TweenController"},
                       {"type": "TargetArrowSharedMaterialTween", "fields": {
                           "_play_type": "PingPong", "_duration": 0.45, "_ease": "smooth",
                           "_material_name": material, "_from": colour, "_to": glow}}],
        "children": [{"name": "Bob", "position": [0, height, 0], "components": [
            {"type": "Tween_Position", "fields": {"_play_type": 2, "_duration": 0.6, "_ease": "smooth",
                                                   "_from": [0, height, 0], "_to": [0, height + 0.25, 0]}}],
            "children": [
                {"name": "Head", "position": [0, 0, 0], "rotation": [0, 0, 45], "scale": [0.3, 0.3, 0.12],
                 "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "castShadows": False, "materials": [
                     {"name": material, "shader": "Unlit", "color": colour}]}}]},
                {"name": "Shaft", "position": [0, 0.25, 0], "scale": [0.16, 0.35, 0.1],
                 "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "castShadows": False, "materials": [
                     {"name": material, "shader": "Unlit", "color": colour}]}}]}]}],
    }


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    level_dir = os.path.join(root, "AssetBundles", "InApp", "Part", "Levels")
    play_dir = os.path.join(root, "AssetBundles", "InApp", "Resource", "Play")
    os.makedirs(level_dir, exist_ok=True)
    os.makedirs(play_dir, exist_ok=True)
    written = 0
    for name, tree in level_set().items():
        with open(os.path.join(level_dir, name + ".template.json"), "w") as f:
            json.dump(tree, f, indent=1)
            f.write("\n")
        written += 1
    objects = {"CameraRig": camera_rig(), "DirectionalLight": light(), "PlayableCharacter": thrower(),
               "SupportCharacter": supporter(), "TargetArrow": arrow("TargetArrow", "#FF5A7A", 1.75, "#FF9AB0"),
               "TargetArrowTutorial": arrow("TargetArrowTutorial", "#FFD34E", 1.75, "#FFEB99")}
    for name, tree in objects.items():
        with open(os.path.join(play_dir, name + ".template.json"), "w") as f:
            json.dump(tree, f, indent=1)
            f.write("\n")
        written += 1
    print(f"wrote {written} templates")


if __name__ == "__main__":
    main()
