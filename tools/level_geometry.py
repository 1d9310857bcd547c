"""The pie's curve as the level tools see it: the same parabola the game flies
(read from the BallCurve template, so retuning the curve retunes the tools),
and the questions a level author asks of it: where does a drag amount take
the pie, which drag amount reaches this point, and does that path pass clear
of everything else standing on the stage.

Stage-local coordinates throughout: the thrower stands at the origin facing
+z, the pie glides at height 1.
"""
import json
import math
import os

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
CURVE_TEMPLATE = os.path.join("AssetBundles", "InApp", "Resource", "Play", "BallCurve.template.json")
RIG_TEMPLATE = os.path.join("AssetBundles", "InApp", "Resource", "Play", "CameraRig.template.json")
SETTINGS = os.path.join("AssetBundles", "InApp", "Settings", "GameSettings.json")

# The game's autoplay aims with the same numbers (src/app/ThrowAim.cpp): keep them together.
PIE_RADIUS = 0.25        # the pie's hit sphere
REACH = 0.3              # a path this near a target's middle hits it for sure (the autoplay aims so)
BYSTANDER_CLEAR = 1.3    # and passes no nearer than this to a bystander's middle (hands swing a metre out)
SCENERY_MARGIN = 0.1     # room kept between the pie and a wall's face
PROP_EXTENT = 0.65       # the widest breakable prop's pieces reach this far from its middle
PATH_STEPS = 200         # the autoplay follows a path in steps of length / PATH_STEPS,
PATH_SAMPLES = 240       # this many of them
DRAG_LIMIT = 1.0         # a drag from the middle of the screen to its edge
DRAG_STEP = 0.01
PIE_HEIGHT = 1.0
# What stands in the finale's close-up, seen as upright cylinders: a bystander (arms and a hat
# included) and a breakable prop; the shot looks at the target's feet, middle and head.
BYSTANDER_SILHOUETTE = (0.6, 2.3)   # radius, height
PROP_SILHOUETTE = (PROP_EXTENT, 1.8)
SHOT_HEIGHTS = (0.2, 0.9, 1.6)
SIGHT_STEPS = 48


def _hermite(keys, time):
    if not keys:
        return 0.0
    keys = sorted(keys, key=lambda k: k["time"])
    if len(keys) == 1 or time <= keys[0]["time"]:
        return keys[0]["value"]
    if time >= keys[-1]["time"]:
        return keys[-1]["value"]
    for k0, k1 in zip(keys, keys[1:]):
        if k0["time"] <= time < k1["time"]:
            span = k1["time"] - k0["time"]
            if span <= 1e-6:
                return k1["value"]
            s = (time - k0["time"]) / span
            s2, s3 = s * s, s * s * s
            return ((2 * s3 - 3 * s2 + 1) * k0["value"] + (s3 - 2 * s2 + s) * span * k0.get("outTangent", 0.0)
                    + (-2 * s3 + 3 * s2) * k1["value"] + (s3 - s2) * span * k1.get("inTangent", 0.0))
    return keys[-1]["value"]


class Curve:
    """The gliding path for a drag amount x: sideways h at distance l, back on
    the centre line at 2l, `length` units of glide in all."""

    def __init__(self, content=CONTENT):
        with open(os.path.join(content, CURVE_TEMPLATE)) as f:
            tree = json.load(f)
        fields = next(c["fields"] for c in tree["components"] if c["type"] == "BallCurveLine")
        self.length = float(fields.get("_length", 16.0))
        self._w = fields.get("_w_curve", [])
        self._l = fields.get("_l_curve", [])
        self._cache = {}

    def shape(self, x):
        key = round(x, 4)
        if key not in self._cache:
            s = abs(x)
            h = _hermite(self._w, s) * (1 if x >= 0 else -1)
            l = _hermite(self._l, s) * 0.5
            self._cache[key] = (h, l, h / l / l if abs(l) > 1e-4 else 0.0)
        return self._cache[key]

    def side(self, x, z):
        """Sideways position of the pie at forward distance z for drag x."""
        h, l, a = self.shape(x)
        return h - a * (z - l) ** 2

    def path(self, x, step=0.25, until=None):
        """Points (x, z) along the glide, every `step` units forward."""
        end = self.length if until is None else min(until, self.length)
        n = int(end / step)
        return [(self.side(x, i * step), i * step) for i in range(1, n + 1)]

    def drag_for(self, px, pz):
        """The drag amount whose path passes nearest to (px, pz), and the miss."""
        best, miss = 0.0, 1e9
        for i in range(-int(DRAG_LIMIT / DRAG_STEP), int(DRAG_LIMIT / DRAG_STEP) + 1):
            x = i * DRAG_STEP
            d = abs(self.side(x, pz) - px)
            if d < miss:
                best, miss = x, d
        return best, miss

    def clear_drags(self, px, pz, obstacles, tolerance=REACH):
        """Every drag amount (within the drag limit) whose path comes within `tolerance` of
        (px, pz) without first touching an obstacle (see `Obstacle`). The path is followed in
        the steps the game's autoplay takes, so a drag found here is one it can throw."""
        if pz > self.length:
            return []
        steps = [self.length * k / PATH_STEPS for k in range(1, PATH_SAMPLES + 1)]
        # Only the steps up to the aim point can meet anything, each obstacle only near its own z.
        first = next((k for k, z in enumerate(steps) if z >= pz - tolerance), len(steps))
        last = next((k for k, z in enumerate(steps) if z > pz + tolerance), len(steps))
        nearby = [(o, [k for k in range(last) if abs(steps[k] - o.z) <= o.reach]) for o in obstacles]
        nearby = [(o, ks) for o, ks in nearby if ks]
        found = []
        for i in range(-int(DRAG_LIMIT / DRAG_STEP), int(DRAG_LIMIT / DRAG_STEP) + 1):
            x = i * DRAG_STEP
            h, l, a = self.shape(x)
            if abs(h - a * (pz - l) ** 2 - px) > tolerance:
                continue
            arrive = next((k for k in range(first, last)
                           if math.hypot(h - a * (steps[k] - l) ** 2 - px, steps[k] - pz) < tolerance), None)
            if arrive is None:
                continue
            if not any(o.overlap(h - a * (steps[k] - l) ** 2, steps[k]) > 0
                       for o, ks in nearby for k in ks if k < arrive):
                found.append(x)
        return found


class Obstacle:
    """Something the pie must not touch before its aim point, seen from above: a rectangle
    (half extents along its own turned axes; zero for a point) that the pie's middle keeps
    `clearance` away from."""

    def __init__(self, x, z, clearance, half_width=0.0, half_depth=0.0, yaw=0.0):
        self.x, self.z, self.clearance = x, z, clearance
        self.half_width, self.half_depth = half_width, half_depth
        a = math.radians(yaw)
        self._right = (math.cos(a), -math.sin(a))
        self._forward = (math.sin(a), math.cos(a))
        self.reach = math.hypot(half_width, half_depth) + clearance

    def overlap(self, px, pz):
        dx, dz = px - self.x, pz - self.z
        if abs(dx) > self.reach or abs(dz) > self.reach:
            return -1.0
        along_right = abs(dx * self._right[0] + dz * self._right[1])
        along_forward = abs(dx * self._forward[0] + dz * self._forward[1])
        return self.clearance - math.hypot(max(0.0, along_right - self.half_width),
                                           max(0.0, along_forward - self.half_depth))


def bystander(x, z):
    """A bystander standing at (x, z): the pie keeps its middle this far from theirs."""
    return Obstacle(x, z, BYSTANDER_CLEAR)


def wall(x, z, width, depth, yaw=0.0):
    """A box of scenery standing at (x, z), turned by yaw degrees about the vertical."""
    return Obstacle(x, z, PIE_RADIUS + SCENERY_MARGIN, width / 2, depth / 2, yaw)


def prop(x, z):
    """A breakable prop (a template of small pieces) standing at (x, z)."""
    return Obstacle(x, z, PROP_EXTENT + PIE_RADIUS + SCENERY_MARGIN)


def distance(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


class FinaleCamera:
    """Where the slow motion's camera stands once fully zoomed on a target: the rig's neck
    moves over the target (1 unit past it), turns by the yaw the throw's drag gives, and the
    camera hangs at its zoomed offset under the neck (read from the rig and the settings, so
    retuning the rig retunes the tools)."""

    def __init__(self, content=CONTENT):
        with open(os.path.join(content, RIG_TEMPLATE)) as f:
            rig = json.load(f)
        fields = next(c["fields"] for c in rig["components"] if c["type"] == "SlowMotionCamera")
        self.offset = fields.get("_camera_look_localposition", [0.0, 0.6, -12.0])
        with open(os.path.join(content, SETTINGS)) as f:
            settings = json.load(f)
        self.neck_y = settings.get("CameraDefaultNeckPosition", [0, 0, 7.8])[1]
        self.pitch = settings.get("CameraDefaultNeckEulerAngles", [22, 0, 0])[0]

    @staticmethod
    def yaws(drags):
        """The yaws the camera may turn to for a target reached by these drags: the pie's
        look-ahead turns it by (30 - |x| * 30) * sign(x), a hit it did not see coming by none."""
        return sorted({0.0} | {round((30.0 - abs(x) * 30.0) * (1 if x >= 0 else -1), 1) for x in drags})

    def position(self, tx, tz, yaw):
        ox, oy, oz = self.offset
        p, y = math.radians(self.pitch), math.radians(yaw)
        # The neck turns by pitch about x, then by yaw about the vertical.
        ry, rz = oy * math.cos(p) - oz * math.sin(p), oy * math.sin(p) + oz * math.cos(p)
        return (tx + ox * math.cos(y) + rz * math.sin(y), self.neck_y + ry, tz + 1.0 - ox * math.sin(y) + rz * math.cos(y))


class Silhouette:
    """Something standing in a shot: an upright cylinder, or a turned box (an `Obstacle`
    with no clearance), up to `height`."""

    def __init__(self, footprint, height):
        self.footprint, self.height = footprint, height

    def hides(self, a, b):
        """Whether the straight line of sight from a to b (x, y, z) passes through it."""
        for k in range(1, SIGHT_STEPS):
            t = k / SIGHT_STEPS
            y = a[1] + (b[1] - a[1]) * t
            if y <= self.height and self.footprint.overlap(a[0] + (b[0] - a[0]) * t, a[2] + (b[2] - a[2]) * t) > 0:
                return True
        return False


def bystander_silhouette(x, z):
    radius, height = BYSTANDER_SILHOUETTE
    return Silhouette(Obstacle(x, z, radius), height)


def prop_silhouette(x, z):
    radius, height = PROP_SILHOUETTE
    return Silhouette(Obstacle(x, z, radius), height)


def wall_silhouette(x, z, width, height, depth, yaw=0.0):
    return Silhouette(Obstacle(x, z, 0.05, width / 2, depth / 2, yaw), height)


def finale_blocker(camera, tx, tz, drags, silhouettes):
    """The first silhouette that stands between the finale camera and the target at (tx, tz)
    for any yaw these drags give, or None when every shot is clear."""
    for yaw in camera.yaws(drags):
        eye = camera.position(tx, tz, yaw)
        for s in silhouettes:
            if any(s.hides(eye, (tx, h, tz)) for h in SHOT_HEIGHTS):
                return s
    return None
