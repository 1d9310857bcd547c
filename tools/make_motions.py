#!/usr/bin/env python3
"""Writes the character motions and their state machine into
content/AssetBundles/InApp/Resource/Motions.

Every motion is a few poses on a timeline, written here compactly; edit them,
run this script, and commit the script together with the JSON it writes:
    python3 tools/make_motions.py

The skeleton (rest pose: standing, arms down, facing +z, y up, +x right):
    Skin_NN / Torso / {Head, UpperArm_L / LowerArm_L / Hand_L, UpperArm_R / LowerArm_R / Hand_R,
                       UpperLeg_L / LowerLeg_L, UpperLeg_R / LowerLeg_R}
Angles are [pitch, yaw, roll] in degrees relative to the rest pose, applied Z, X, Y.
What the signs do on this body:
    arms    pitch < 0 swings the arm forward and up (-180 straight up); roll > 0 lifts the
            right arm out to the side, roll < 0 the left one
    elbows  LowerArm pitch < 0 bends the forearm forward
    legs    UpperLeg pitch < 0 swings the leg forward; LowerLeg pitch > 0 bends the knee
    torso   pitch > 0 leans forward, yaw > 0 turns right, roll > 0 leans left
    head    pitch > 0 looks down, yaw > 0 looks right, roll > 0 tilts left
The legs hang from the torso, so by default a pose keeps the feet planted: the
torso's turn and lean are taken back out of the upper legs (see plant()).
Torso "pos" is an offset of the whole body in its own units (bob, hop, crouch).
"""
import json
import math
import re
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "AssetBundles", "InApp",
                   "Resource", "Motions")

UPPER_BODY = ["Head", "UpperArm_L", "LowerArm_L", "Hand_L", "UpperArm_R", "LowerArm_R", "Hand_R"]


# --- Rotations, the engine's way: q = qy * qx * qz -------------------------------------------

def quat_mul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def axis_angle(axis, degrees):
    h = math.radians(degrees) * 0.5
    s = math.sin(h)
    return (math.cos(h), axis[0] * s, axis[1] * s, axis[2] * s)


def euler_to_quat(e):
    qx = axis_angle((1, 0, 0), e[0])
    qy = axis_angle((0, 1, 0), e[1])
    qz = axis_angle((0, 0, 1), e[2])
    return quat_mul(quat_mul(qy, qx), qz)


def quat_to_euler(q):
    w, x, y, z = q
    # Rotation matrix entries of R = Ry Rx Rz (row, column).
    r12 = 2 * (y * z - w * x)
    r02 = 2 * (x * z + w * y)
    r22 = 1 - 2 * (x * x + y * y)
    r10 = 2 * (x * y + w * z)
    r11 = 1 - 2 * (x * x + z * z)
    pitch = math.degrees(math.asin(max(-1.0, min(1.0, -r12))))
    yaw = math.degrees(math.atan2(r02, r22))
    roll = math.degrees(math.atan2(r10, r11))
    return [round(pitch, 2), round(yaw, 2), round(roll, 2)]


def inverse(q):
    return (q[0], -q[1], -q[2], -q[3])


# --- Poses -------------------------------------------------------------------------------------

def mirror(pose):
    """The same pose for the other side: left and right swap, turns and tilts flip."""
    out = {}
    for joint, value in pose.items():
        if joint == "pos":
            out["pos"] = [-value[0], value[1], value[2]]
            continue
        other = joint.replace("_L", "_X").replace("_R", "_L").replace("_X", "_R")
        out[other] = [value[0], -value[1], -value[2]]
    return out


def plant(pose):
    """Takes the torso's rotation back out of the upper legs so the feet stay put."""
    torso = pose.get("Torso")
    if not torso:
        return pose
    undo = inverse(euler_to_quat(torso))
    out = dict(pose)
    for leg in ("UpperLeg_L", "UpperLeg_R"):
        own = euler_to_quat(pose.get(leg, [0, 0, 0]))
        out[leg] = quat_to_euler(quat_mul(undo, own))
    return out


def merge(*poses):
    out = {}
    for p in poses:
        out.update(p)
    return out


def clip(name, length, keys, loop, events=(), planted=True):
    """keys: [(time, pose)]; a looping clip closes on its first key by itself."""
    out_keys = []
    keys = [(t, plant(p) if planted else p) for t, p in keys]
    joints = sorted({j for _, p in keys for j in p if j != "pos"})
    for t, pose in keys:
        key = {"t": round(t, 4), "rot": {}}
        for j in joints:
            # Every joint keyed at every pose: a joint left out would drift between poses.
            key["rot"][j] = [round(v, 2) for v in pose.get(j, [0, 0, 0])]
        if any("pos" in p for _, p in keys):
            key["pos"] = {"Torso": [round(v, 4) for v in pose.get("pos", [0, 0, 0])]}
        out_keys.append(key)
    doc = {"name": name, "length": length, "loop": loop, "keys": out_keys}
    if events:
        doc["events"] = [{"t": t, "name": n} for t, n in events]
    return doc


# --- The motions -------------------------------------------------------------------------------

REST_ARMS = {"UpperArm_L": [0, 0, -7], "UpperArm_R": [0, 0, 7], "LowerArm_L": [-10, 0, 0],
             "LowerArm_R": [-10, 0, 0]}

IDLE = clip("Idle", 2.0, [
    (0.0, merge(REST_ARMS, {"Torso": [2, 0, 0], "Head": [0, 0, 0], "pos": [0, 0, 0]})),
    (1.0, merge(REST_ARMS, {"Torso": [0, 0, 0], "Head": [-3, 0, 2], "UpperArm_L": [0, 0, -10],
                            "UpperArm_R": [0, 0, 10], "LowerArm_L": [-14, 0, 0], "LowerArm_R": [-14, 0, 0],
                            "pos": [0, 0.012, 0]})),
], loop=True)

# Pie held high behind the head, the free arm pointing down the lane.
THROW_READY = {
    "Torso": [-4, 25, 0], "Head": [0, -20, 0],
    "UpperArm_R": [-150, 0, 25], "LowerArm_R": [-60, 0, 0], "Hand_R": [10, 0, 0],
    "UpperArm_L": [-75, 0, -10], "LowerArm_L": [-15, 0, 0],
    "UpperLeg_L": [-10, 0, -4], "UpperLeg_R": [6, 0, 4], "LowerLeg_L": [10, 0, 0], "LowerLeg_R": [10, 0, 0],
    "pos": [0, 0, 0],
}
THROW_WAIT = clip("ThrowWait", 1.2, [
    (0.0, THROW_READY),
    (0.6, merge(THROW_READY, {"UpperArm_R": [-156, 0, 27], "LowerArm_R": [-66, 0, 0], "UpperLeg_L": [-14, 0, -4],
                              "LowerLeg_L": [18, 0, 0], "LowerLeg_R": [16, 0, 0], "Head": [2, -20, 0],
                              "pos": [0, -0.015, 0]})),
], loop=True)

THROW = clip("Throw", 0.75, [
    (0.0, THROW_READY),
    # Wind-up: further back, weight on the back foot.
    (0.12, merge(THROW_READY, {"Torso": [-8, 35, 0], "Head": [0, -28, 0], "UpperArm_R": [-170, 0, 30],
                               "LowerArm_R": [-85, 0, 0], "UpperArm_L": [-60, 0, -15],
                               "UpperLeg_R": [10, 0, 4], "pos": [0, -0.01, -0.02]})),
    # Release: arm whips forward and high, body turns into the throw.
    (0.24, {"Torso": [12, -20, 0], "Head": [5, 15, 0], "UpperArm_R": [-110, 0, 10], "LowerArm_R": [-10, 0, 0],
            "Hand_R": [-20, 0, 0], "UpperArm_L": [-20, 0, -20], "LowerArm_L": [-30, 0, 0],
            "UpperLeg_L": [-20, 0, -4], "UpperLeg_R": [15, 0, 4], "LowerLeg_L": [8, 0, 0],
            "LowerLeg_R": [25, 0, 0], "pos": [0, -0.02, 0.03]}),
    # Follow-through.
    (0.38, {"Torso": [22, -30, 0], "Head": [8, 25, 0], "UpperArm_R": [-45, 0, -5], "LowerArm_R": [-15, 0, 0],
            "Hand_R": [0, 0, 0], "UpperArm_L": [10, 0, -25], "LowerArm_L": [-20, 0, 0],
            "UpperLeg_L": [-25, 0, -4], "UpperLeg_R": [20, 0, 4], "LowerLeg_L": [10, 0, 0],
            "LowerLeg_R": [35, 0, 0], "pos": [0, -0.03, 0.04]}),
    # Settles close to the idle pose it blends into.
    (0.75, merge(REST_ARMS, {"Torso": [3, 0, 0], "Head": [0, 0, 0], "pos": [0, 0, 0]})),
], loop=False, events=[(0.24, "OnThrowTiming")])

PASS_READY = {"Torso": [0, 0, 0], "Head": [6, 0, 0], "UpperArm_R": [-25, 0, 10], "LowerArm_R": [-70, 0, 0],
              "Hand_R": [-10, 0, 0], "UpperArm_L": [0, 0, -8], "LowerArm_L": [-20, 0, 0],
              "UpperLeg_L": [0, 0, 0], "UpperLeg_R": [0, 0, 0], "LowerLeg_L": [0, 0, 0], "LowerLeg_R": [0, 0, 0],
              "pos": [0, 0, 0]}
PASS_WAIT = clip("PassWait", 1.4, [
    (0.0, PASS_READY),
    (0.7, merge(PASS_READY, {"UpperArm_R": [-28, 0, 10], "LowerArm_R": [-76, 0, 0], "Head": [8, 0, -3],
                             "pos": [0, -0.01, 0]})),
], loop=True)

# Underhand toss: swing back with a dip, scoop forward and up, let go near the top.
PASS = clip("Pass", 0.7, [
    (0.0, PASS_READY),
    (0.15, merge(PASS_READY, {"Torso": [8, 10, 0], "UpperArm_R": [30, 0, 12], "LowerArm_R": [-30, 0, 0],
                              "UpperLeg_L": [-12, 0, 0], "UpperLeg_R": [-12, 0, 0], "LowerLeg_L": [22, 0, 0],
                              "LowerLeg_R": [22, 0, 0], "pos": [0, -0.03, 0]})),
    (0.3, merge(PASS_READY, {"Torso": [-6, -8, 0], "Head": [-8, 0, 0], "UpperArm_R": [-100, 0, 5],
                             "LowerArm_R": [-20, 0, 0], "Hand_R": [-30, 0, 0], "pos": [0, 0.01, 0]})),
    (0.45, merge(PASS_READY, {"Torso": [-4, -5, 0], "Head": [-4, 0, 0], "UpperArm_R": [-120, 0, 5],
                              "LowerArm_R": [-10, 0, 0], "Hand_R": [-20, 0, 0]})),
    (0.7, PASS_READY),
], loop=False, events=[(0.3, "OnThrowTiming")])

# Side to side on the beat, dipping between, both arms waving overhead.
DANCE_LEFT = {"Torso": [0, 0, 8], "Head": [0, 0, -6], "UpperArm_R": [0, 0, 150], "UpperArm_L": [0, 0, -150],
              "LowerArm_R": [0, 0, 25], "LowerArm_L": [0, 0, -25], "Hand_R": [0, 0, 20], "Hand_L": [0, 0, -10],
              "LowerLeg_L": [0, 0, 0],
              "LowerLeg_R": [0, 0, 0], "pos": [0, 0, 0]}
DANCE_DIP = {"Torso": [4, 0, 0], "Head": [3, 0, 0], "UpperArm_R": [0, 0, 140], "UpperArm_L": [0, 0, -140],
             "LowerArm_R": [0, 0, 0], "LowerArm_L": [0, 0, 0], "Hand_R": [0, 0, 0], "Hand_L": [0, 0, 0],
             "UpperLeg_L": [-16, 0, 0],
             "UpperLeg_R": [-16, 0, 0], "LowerLeg_L": [28, 0, 0], "LowerLeg_R": [28, 0, 0], "pos": [0, -0.04, 0]}
DANCE00 = clip("Dance00", 1.0, [
    (0.0, DANCE_LEFT), (0.25, DANCE_DIP), (0.5, mirror(DANCE_LEFT)), (0.75, DANCE_DIP),
], loop=True)

# Fist pumps, one arm then the other, with a twist and a hop on each.
PUMP = {"Torso": [0, 15, 0], "Head": [0, -10, 0], "UpperArm_R": [-160, 0, 10], "LowerArm_R": [-30, 0, 0],
        "UpperArm_L": [-20, 0, -10], "LowerArm_L": [-90, 0, 0], "UpperLeg_L": [0, 0, 0], "UpperLeg_R": [0, 0, 0],
        "LowerLeg_L": [6, 0, 0], "LowerLeg_R": [6, 0, 0], "pos": [0, 0.05, 0]}
LAND = {"Torso": [6, 0, 0], "Head": [4, 0, 0], "UpperArm_R": [-90, 0, 10], "LowerArm_R": [-70, 0, 0],
        "UpperArm_L": [-90, 0, -10], "LowerArm_L": [-70, 0, 0], "UpperLeg_L": [-14, 0, 0],
        "UpperLeg_R": [-14, 0, 0], "LowerLeg_L": [26, 0, 0], "LowerLeg_R": [26, 0, 0], "pos": [0, -0.02, 0]}
DANCE01 = clip("Dance01", 0.8, [(0.0, PUMP), (0.2, LAND), (0.4, mirror(PUMP)), (0.6, LAND)], loop=True)

# One hand does the talking, the other rests on the hip; the head nods along.
TALK = {"Torso": [0, 0, 0], "Head": [0, 0, 0], "UpperArm_R": [-35, 0, 15], "LowerArm_R": [-70, 0, 0],
        "Hand_R": [0, 0, -20], "UpperArm_L": [0, 0, -25], "LowerArm_L": [-60, 0, 0], "Hand_L": [0, 0, 15]}
TALK00 = clip("Talk00", 1.6, [
    (0.0, TALK),
    (0.4, merge(TALK, {"UpperArm_R": [-55, 0, 25], "LowerArm_R": [-50, 0, 0], "Hand_R": [0, 0, 10],
                       "Head": [8, 10, -4], "Torso": [2, 4, 0]})),
    (0.8, merge(TALK, {"UpperArm_R": [-30, 0, 10], "LowerArm_R": [-85, 0, 0], "Head": [-4, 0, 2]})),
    (1.2, merge(TALK, {"UpperArm_R": [-50, 0, 30], "LowerArm_R": [-40, 0, 0], "Hand_R": [0, 0, 5],
                       "Head": [6, -8, 4], "Torso": [2, -4, 0]})),
], loop=True)

# Additive glances: only the difference from whatever the body is doing.
LOOK_RIGHT = clip("LookRight", 1.0, [
    (0.0, {"Head": [-4, 55, -6]}),
    (1.0, {"Head": [-4, 55, -6]}),
], loop=True, planted=False)
LOOK_LEFT = clip("LookLeft", 1.0, [
    (0.0, mirror({"Head": [-4, 55, -6]})),
    (1.0, mirror({"Head": [-4, 55, -6]})),
], loop=True, planted=False)

# Running: big opposite swings, leaning in, a bounce at every passing step.
RUN_STRIDE = {"Torso": [15, -8, 0], "Head": [-10, 8, 0], "UpperLeg_L": [-50, 0, 0], "LowerLeg_L": [20, 0, 0],
              "UpperLeg_R": [35, 0, 0], "LowerLeg_R": [80, 0, 0], "UpperArm_L": [45, 0, -10],
              "LowerArm_L": [-70, 0, 0], "UpperArm_R": [-55, 0, 10], "LowerArm_R": [-90, 0, 0], "pos": [0, 0, 0]}
RUN_PASS = {"Torso": [15, 0, 0], "Head": [-10, 0, 0], "UpperLeg_L": [0, 0, 0], "LowerLeg_L": [20, 0, 0],
            "UpperLeg_R": [-10, 0, 0], "LowerLeg_R": [70, 0, 0], "UpperArm_L": [0, 0, -10],
            "LowerArm_L": [-80, 0, 0], "UpperArm_R": [0, 0, 10], "LowerArm_R": [-80, 0, 0], "pos": [0, 0.04, 0]}
RUN00 = clip("Run00", 0.5, [
    (0.0, RUN_STRIDE), (0.125, RUN_PASS), (0.25, mirror(RUN_STRIDE)), (0.375, mirror(RUN_PASS)),
], loop=True)

WALK_STRIDE = {"Torso": [4, -4, 0], "Head": [-2, 4, 0], "UpperLeg_L": [-25, 0, 0], "LowerLeg_L": [5, 0, 0],
               "UpperLeg_R": [20, 0, 0], "LowerLeg_R": [25, 0, 0], "UpperArm_L": [20, 0, -6],
               "LowerArm_L": [-15, 0, 0], "UpperArm_R": [-25, 0, 6], "LowerArm_R": [-20, 0, 0], "pos": [0, 0, 0]}
WALK_PASS = {"Torso": [4, 0, 0], "Head": [-2, 0, 0], "UpperLeg_L": [0, 0, 0], "LowerLeg_L": [5, 0, 0],
             "UpperLeg_R": [-5, 0, 0], "LowerLeg_R": [35, 0, 0], "UpperArm_L": [0, 0, -6],
             "LowerArm_L": [-15, 0, 0], "UpperArm_R": [0, 0, 6], "LowerArm_R": [-15, 0, 0], "pos": [0, 0.02, 0]}
WALK00 = clip("Walk00", 1.0, [
    (0.0, WALK_STRIDE), (0.25, WALK_PASS), (0.5, mirror(WALK_STRIDE)), (0.75, mirror(WALK_PASS)),
], loop=True)

# A deep bow, hands together in front, the head shaking in shame.
BOW = {"Torso": [28, 0, 0], "Head": [20, 0, 0], "UpperArm_R": [-30, 0, -25], "UpperArm_L": [-30, 0, 25],
       "LowerArm_R": [-40, 0, 0], "LowerArm_L": [-40, 0, 0], "pos": [0, -0.01, 0]}
SORRY = clip("Sorry", 2.0, [
    (0.0, BOW),
    (0.5, merge(BOW, {"Head": [25, 12, 0]})),
    (1.0, merge(BOW, {"Torso": [32, 0, 0]})),
    (1.5, merge(BOW, {"Head": [25, -12, 0]})),
], loop=True)

# Startled: hands up, turning to look one way, then the other.
STARTLED = {"Head": [-5, 58, 0], "Torso": [0, 8, 0], "UpperArm_L": [-20, 0, -30], "UpperArm_R": [-20, 0, 30],
            "LowerArm_L": [-60, 0, 0], "LowerArm_R": [-60, 0, 0], "pos": [0, 0, 0]}
LOOK_AROUND = clip("LookAround", 2.4, [
    (0.0, STARTLED),
    (0.6, merge(STARTLED, {"Head": [-5, 0, 0], "Torso": [0, 0, 0], "pos": [0, 0.015, 0]})),
    (1.2, mirror(STARTLED)),
    (1.8, merge(STARTLED, {"Head": [-5, 0, 0], "Torso": [0, 0, 0], "pos": [0, 0.015, 0]})),
], loop=True)

CLIPS = [IDLE, THROW_WAIT, THROW, PASS_WAIT, PASS, DANCE00, DANCE01, TALK00, LOOK_RIGHT, LOOK_LEFT, RUN00, WALK00,
         SORRY, LOOK_AROUND]


def state(name, fade=None, next_state=None, next_fade=None):
    s = {"name": name, "clip": name, "trigger": name}
    if fade is not None:
        s["fade"] = fade
    if next_state:
        s["next"] = next_state
    if next_fade is not None:
        s["nextFade"] = next_fade
    return s


CONTROLLER = {
    "fade": 0.2,
    "layers": [
        {"name": "Base", "default": "Idle", "states": [
            state("Idle"), state("ThrowWait", 0.15), state("Throw", 0.06, "Idle", 0.25), state("PassWait"),
            state("Pass", 0.08, "PassWait", 0.2), state("Dance00"), state("Dance01"), state("Talk00"),
            state("Run00", 0.15), state("Walk00"), state("Sorry", 0.3), state("LookAround", 0.12),
        ]},
        # Index 1: the talking gestures over whatever the body does.
        {"name": "UpperBodyOverride", "blend": "override", "weight": 0, "mask": UPPER_BODY, "default": "Empty",
         "states": [{"name": "Empty"}, state("Talk00")]},
        # Index 2: glances added on top.
        {"name": "UpperBodyAdditive", "blend": "additive", "weight": 0, "mask": UPPER_BODY, "default": "Empty",
         "states": [{"name": "Empty"}, state("LookRight", 0.1), state("LookLeft", 0.1)]},
    ],
}


def write(name, doc):
    text = json.dumps({"generated_by": "tools/make_motions.py", **doc}, indent=1)
    # One line per vector and per short list of names keeps the files readable.
    text = re.sub(r"\[\s+([^\[\]{}]*?)\s+\]", lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]",
                  text)
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    for c in CLIPS:
        write(c["name"] + ".json", c)
    write("Character.animator.json", CONTROLLER)


if __name__ == "__main__":
    main()
