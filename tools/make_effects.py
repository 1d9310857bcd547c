#!/usr/bin/env python3
"""Writes the pooled effect templates (Resource/Effects/EffNNN.template.json)
and their pools at the end of the resource scene.

Looping effects float above a character's head while it stands on a stage:
sprites that face the camera, moved by looping tweens. One-shot effects are
bursts of particles (cream for hits, a puff for a skin change) with a flat
splat or stars that a tween controller plays whenever the effect is shown.
All colours come from the palette. Run it after changing an effect:
    python3 tools/make_effects.py [content dir]
"""
import json
import math
import os
import sys

CREAM = "#FFF4DC"
CRUST = "#E0A458"
STRAWBERRY = "#FF5A7A"
MINT = "#4ED6B5"
SKY = "#7FD3FF"
SUN = "#FFD34E"
INK = "#2B2140"
WHITE = "#FFFFFF"

# Where a head is above a character's feet (the bodies are about 1.3 tall).
HEAD = 1.65
COPIES = 4  # pooled copies made up front; more are made when a stage needs them


def rgba(hex_colour, alpha=1.0):
    h = hex_colour.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 4) for i in (0, 2, 4)] + [alpha]


def curve(*points):
    """Easing keys (time, value) joined by straight lines."""
    keys = []
    for i, (t, v) in enumerate(points):
        before = points[i - 1] if i > 0 else None
        after = points[i + 1] if i + 1 < len(points) else None
        slope_in = (v - before[1]) / (t - before[0]) if before else 0.0
        slope_out = (after[1] - v) / (after[0] - t) if after else 0.0
        keys.append({"time": t, "value": v, "inTangent": round(slope_in, 4), "outTangent": round(slope_out, 4)})
    return keys


def tween(kind, duration, play_type="PlayOnce", ease="smooth", delay=0.0, keys=None, enabled=False, **fields):
    f = {"_play_type": play_type, "_duration": duration}
    if keys:
        f["_curve"] = keys
    else:
        f["_ease"] = ease
    if delay:
        f["_delay"] = delay
    f.update(fields)
    return {"type": kind, "enabled": enabled, "fields": f}


def sprite(name, picture, colour, position, size, tweens=(), flip=False, order=0):
    fields = {"sprite": picture, "color": rgba(colour), "sortingOrder": order}
    if flip:
        fields["flipX"] = True
    return {"name": name, "position": list(position), "scale": [size, size, 1],
            "components": [{"type": "SpriteRenderer", "fields": fields}] + list(tweens)}


def billboard(position, children):
    return {"name": "Billboard", "position": list(position),
            "components": [{"type": "LookToCamera"}], "children": children}


def fade(colour, duration, play_type="Loop", delay=0.0, keys=None, enabled=False):
    return tween("Tween_SpriteRendererColor", duration, play_type, delay=delay, enabled=enabled,
                 keys=keys or curve((0, 0), (0.65, 0.25), (1, 1)),
                 _from=rgba(colour, 1.0), _to=rgba(colour, 0.0))


def rise(start, end, duration, play_type="Loop", ease="ease_out", enabled=False):
    return tween("Tween_Position", duration, play_type, ease=ease, enabled=enabled, _from=list(start), _to=list(end))


def pulse(small, big, duration, enabled=False):
    return tween("Tween_Scale", duration, "PingPong", enabled=enabled,
                 _from=[small, small, 1], _to=[big, big, 1])


def floating(picture, colours, side, size, height=HEAD, flip=False):
    """Two pictures that rise, sway and fade, out of step with each other."""
    x = 0.4 * side
    a, b = colours
    return [billboard((x, height, 0), [
        sprite("A", picture, a, (0, 0, 0), size, [
            rise((0, 0, 0), (0.15 * side, 0.7, 0), 1.4), fade(a, 1.4), pulse(size * 0.9, size * 1.1, 0.35)],
            flip=flip),
        sprite("B", picture, b, (0.25 * side, 0.15, 0), size * 0.8, [
            rise((0.25 * side, 0.1, 0), (0.4 * side, 0.85, 0), 1.9), fade(b, 1.9)], flip=flip, order=1),
    ])]


def talk(side):
    s = 0.9
    return [billboard((0.5 * side, HEAD + 0.05, 0), [
        sprite("Bubble", "Bubble", WHITE, (0, 0, 0), s, [
            pulse(s * 0.92, s * 1.06, 0.45),
            tween("Tween_Position", 0.9, "PingPong", _from=[0, -0.03, 0], _to=[0, 0.05, 0])],
               # A character faces the camera, so its right is the screen's left: the tail points back at it.
               flip=side > 0),
    ])]


def sweat(side):
    s = 0.36
    x = 0.34 * side
    return [billboard((x, HEAD - 0.12, 0), [
        sprite("Drop", "Drop", SKY, (0, 0, 0), s, [
            rise((0, 0.05, 0), (0.06 * side, -0.3, 0), 0.9, ease="smooth"), fade(SKY, 0.9)]),
        sprite("Drop2", "Drop", SKY, (0.12 * side, 0.12, 0), s * 0.7, [
            rise((0.12 * side, 0.12, 0), (0.2 * side, -0.2, 0), 1.3, ease="smooth"), fade(SKY, 1.3)], order=1),
    ])]


def phone():
    s = 0.7
    return [billboard((0.45, HEAD + 0.05, 0), [
        sprite("Bell", "Bell", SUN, (0, 0, 0), s, [
            tween("Tween_Rotation", 0.09, "PingPong", _from=[0, 0, -16], _to=[0, 0, 16]),
            pulse(s * 0.95, s * 1.08, 0.5)]),
        sprite("RingL", "Sparkle", SUN, (-0.42, 0.25, 0), 0.24, [fade(SUN, 0.5)], order=1),
        sprite("RingR", "Sparkle", SUN, (0.42, 0.3, 0), 0.2, [fade(SUN, 0.6)], order=1),
    ])]


def exclamation():
    s = 0.8
    # Beside the head, clear of a target's arrow above it.
    return [billboard((-0.45, HEAD - 0.1, 0), [
        sprite("Mark", "Exclamation", SUN, (0, 0, 0), s, [
            tween("Tween_Scale", 0.3, ease="pop", _from=[0.2, 0.2, 1], _to=[s, s, 1]),
            tween("Tween_Position", 0.3, ease="ease_out", _from=[0, -0.15, 0], _to=[0, 0, 0]),
            fade(SUN, 0.25, "PlayOnce", delay=0.95, keys=curve((0, 0), (1, 1)))]),
    ])]


def controller(tweens):
    """Plays every tween under it each time the effect is shown."""
    return {"type": "TweenController", "fields": {"_tweens": tweens, "_on_enabled_action": "PlayForward"}}


def particles(colours, count, speed, size, life, gravity=0.5, drag=1.6, seed_shape="Sphere", fade_at=0.6,
              grow=1.0, radius=0.05, angle=25.0, looping=False, rate=0.0):
    f = {"duration": 0.4, "looping": looping, "playOnAwake": False, "maxParticles": max(count * 2, 64),
         "lifetime": {"min": life[0], "max": life[1]}, "speed": {"min": speed[0], "max": speed[1]},
         "size": {"min": size[0], "max": size[1]}, "colors": [rgba(c) for c in colours], "gravity": gravity,
         "drag": drag, "shape": seed_shape, "radius": radius, "angle": angle,
         "sizeOverLife": [[0, 0.5], [0.15, grow], [1, grow * 0.75]],
         "colorOverLife": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": fade_at, "color": [1, 1, 1, 1]},
                           {"time": 1, "color": [1, 1, 1, 0]}]}
    if rate:
        f["rate"] = rate
    else:
        f["bursts"] = [{"time": 0, "count": count}]
    return {"type": "ParticleSystem", "fields": f}


def flat_piece(name, picture, colour, size, duration, end=(0, 0, 0), spin=0.0, burst=0.3):
    """A flat picture that flies out (or bursts open), turns and fades.

    One tween per object, so the effect's controller can name each by its path:
    the piece moves, its "Turn" child rolls, its "Grow" child opens and the
    "Picture" fades."""
    picture_node = sprite("Picture", picture, colour, (0, 0, 0), size, [
        fade(colour, duration, "PlayOnce", keys=curve((0, 0), (0.55, 0.1), (1, 1)))], order=2)
    grow = {"name": "Grow", "components": [
        tween("Tween_Scale", duration * 0.6, ease="ease_out", _from=[burst, burst, 1], _to=[1, 1, 1])],
        "children": [picture_node]}
    turn = {"name": "Turn", "components": [
        tween("Tween_Rotation", duration, ease="ease_out", _from=[0, 0, 0], _to=[0, 0, spin])],
        "children": [grow]}
    piece = {"name": name, "components": [
        tween("Tween_Position", duration, ease="ease_out", _from=[0, 0, 0], _to=list(end))],
        "children": [turn]}
    base = f"Billboard/{name}"
    paths = [base, f"{base}/Turn", f"{base}/Turn/Grow", f"{base}/Turn/Grow/Picture"]
    return piece, paths


def hit(cream_count, speed, size, splat_size, star_count, star_distance, star_size):
    """Cream flying out of the point of impact, a flat splat, and stars."""
    pieces, paths = [], []
    node, node_paths = flat_piece("Splat", "Splat", CREAM, splat_size, 0.4, spin=40.0)
    pieces.append(node)
    paths += node_paths
    for i in range(star_count):
        a = math.tau * (i + 0.25) / star_count
        end = (round(math.cos(a) * star_distance, 3), round(math.sin(a) * star_distance, 3), 0)
        node, node_paths = flat_piece(f"Star{i}", "Star", SUN, star_size, 0.55, end, spin=220.0, burst=0.5)
        pieces.append(node)
        paths += node_paths
    return {
        "components": [particles([CREAM, CREAM, WHITE, STRAWBERRY], cream_count, speed, size, (0.45, 0.85))],
        "children": [
            {"name": "Crumbs", "components": [particles([CRUST, SUN], max(4, cream_count // 4),
                                                        (speed[0] * 0.6, speed[1] * 0.8),
                                                        (size[0] * 0.5, size[1] * 0.6), (0.4, 0.7), gravity=1.0)]},
            {"name": "Billboard", "components": [{"type": "LookToCamera"}, controller(paths)],
             "children": pieces},
        ],
    }


def puff(colours, count, size, sparkle_colour):
    return {
        "components": [particles(colours, count, (0.6, 1.4), size, (0.35, 0.6), gravity=-0.15, drag=2.5,
                                 fade_at=0.3, grow=1.6, radius=0.1)],
        "children": [
            {"name": "Sparkles", "components": [particles([sparkle_colour, WHITE], max(4, count // 2), (1.2, 2.2),
                                                          (0.05, 0.09), (0.3, 0.5), gravity=0.0, drag=1.0)]},
        ],
    }


def upgrade_burst():
    return {"components": [particles([SUN, WHITE, SUN], 24, (1.5, 3.0), (0.06, 0.14), (0.4, 0.7), gravity=0.4,
                                     seed_shape="Hemisphere")]}


def upgrade_ring():
    return {"components": [particles([MINT, WHITE], 18, (0.3, 0.6), (0.08, 0.14), (0.5, 0.8), gravity=-0.6,
                                     drag=0.5, seed_shape="Cone", angle=80.0, radius=0.25, grow=1.2)]}


def pickup_pop(picture, colours):
    """The picture jumps up out of the pickup, grows and fades among sparkles."""
    node, paths = flat_piece("Picture", picture, WHITE, 0.6, 0.55, (0, 0.8, 0), spin=0.0, burst=0.6)
    return {
        "components": [particles(colours, 16, (1.6, 2.8), (0.07, 0.13), (0.3, 0.5), gravity=0.3, drag=2.0,
                                 fade_at=0.4)],
        "children": [{"name": "Billboard", "components": [{"type": "LookToCamera"}, controller(paths)],
                      "children": [node]}],
    }


def coin_pop():
    return pickup_pop("Coin", [SUN, "#FFF0B8", WHITE])


def key_pop():
    return pickup_pop("Key", [SUN, CRUST, WHITE])


# id: (what it is, builder)
EFFECTS = {
    1: ("music notes", lambda: {"children": floating("Note", (STRAWBERRY, SKY), 1, 0.52)}),
    2: ("talking, to the right", lambda: {"children": talk(1)}),
    3: ("alarmed", lambda: {"children": exclamation()}),
    4: ("hearts", lambda: {"children": floating("Heart", (STRAWBERRY, "#FF9EB0"), 1, 0.5)}),
    5: ("sweating, to the right", lambda: {"children": sweat(1)}),
    6: ("a ringing phone", lambda: {"children": phone()}),
    11: ("the decisive hit", lambda: hit(50, (3.5, 7.0), (0.14, 0.32), 1.9, 6, 1.4, 0.45)),
    12: ("a hit", lambda: hit(26, (2.5, 4.5), (0.1, 0.24), 1.2, 4, 0.9, 0.32)),
    13: ("a skin change in the preview", lambda: puff([WHITE, CREAM, SKY], 10, (0.1, 0.18), SUN)),
    21: ("a coin collected", coin_pop),
    22: ("a key collected", key_pop),
    102: ("talking, to the left", lambda: {"children": talk(-1)}),
    105: ("sweating, to the left", lambda: {"children": sweat(-1)}),
    201: ("a stat upgraded: sparks", upgrade_burst),
    202: ("a stat upgraded: rising ring", upgrade_ring),
}


def template(effect_id):
    what, build = EFFECTS[effect_id]
    body = build()
    out = {"// generated": "by tools/make_effects.py; edit it there, not here", "// effect": what,
           "name": f"Eff{effect_id:03d}", "active": False}
    if body.get("components"):
        out["components"] = body["components"]
    if body.get("children"):
        out["children"] = body["children"]
    return out


def update_resource_scene(scene_path):
    with open(scene_path) as f:
        scene = json.load(f)
    table = scene["objects"][0]["components"][0]["fields"]["_resource_table"]
    table[:] = [p for p in table if not p.get("template", "").startswith("Effects/")]
    for effect_id in sorted(EFFECTS):
        table.append({"template": f"Effects/Eff{effect_id:03d}", "parent": "ResourcePack/Objects",
                      "is_enable_multi_instance": True, "prewarm": COPIES})
    with open(scene_path, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    resource = os.path.join(root, "AssetBundles", "InApp", "Resource")
    out_dir = os.path.join(resource, "Effects")
    os.makedirs(out_dir, exist_ok=True)
    for effect_id in EFFECTS:
        with open(os.path.join(out_dir, f"Eff{effect_id:03d}.template.json"), "w") as f:
            json.dump(template(effect_id), f, indent=1)
            f.write("\n")
    update_resource_scene(os.path.join(resource, "resource.scene.json"))
    print(f"wrote {len(EFFECTS)} effects to {os.path.normpath(out_dir)}")


if __name__ == "__main__":
    main()
