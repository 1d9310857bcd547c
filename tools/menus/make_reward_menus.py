#!/usr/bin/env python3
"""Writes the templates of the reward screens: the chest room with its nine
cards, the spin wheel, the gift box, the come-back bonus and the upgrade
offer.

Same look as the loop's screens (tools/menus/make_loop_menus.py): the
1080 x 1920 portrait reference canvas, rounded cream panels with a darker
lip, strawberry primary buttons, white secondary ones, mint ad-backed ones
with a play badge, coins gold and keys sun-coloured. Cards turn over
through their edge, the wheel's pointer nods at every segment edge, the gift
box shakes before it opens. Nothing essential sits within 96 px (5 %) of the
top or bottom edge, and the small banner's strip at the bottom stays free.

Run from the repository root: python3 tools/menus/make_reward_menus.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_loop_menus import (GOLD, SHADE, alpha, canvas, msg_label, pill_button, pop, slide, sprite)  # noqa: E402
from make_system_menus import (CREAM, CRUST, INK, MINT, POOL_DIR, SKY, STRAWBERRY, SUN, WHITE,  # noqa: E402
                               image, label, node, rect, stretch, text, tween, write)

SORTING = 400  # above the result screen, below the coin and key counters
DIVISION_NUM = 20
CARD = (250, 280)
CARD_GAP = (275, 295)
CARD_TOP = 115  # the first row's middle, clear of the prompt above it
BUTTON_ROW = -705  # keys and buttons, between the last row and the banner
# Darker than the dialogs' dim: the stage behind a reward screen is busy.
BACKDROP = "#2B2140D8"
# The wheel comes over the result screen, whose texts and buttons would show through a
# lighter dim right where the wheel's own hint is.
WHEEL_BACKDROP = "#2B2140F2"
TOP_ROW = 640  # the ribbons, clear of the coin and key counters


def ribbon(message_id, colour=STRAWBERRY, pos=(0, 700), width=780):
    return node("Ribbon", [rect(size=(width, 150), pos=pos), image(colour, radius=75, edge=16)],
                [msg_label("Text", message_id, size=74, box=(width - 40, 120), pos=(0, 8))])


def rotate(group, target, duration, frm, to, ease="smooth", **kw):
    f = {"_target_transform": target, "_from": [0, 0, frm], "_to": [0, 0, to]}
    f.update(kw)
    return tween("Tween_Rotation", group, duration, f, ease=ease)


def skin_glyphs(scale=1.0):
    """A pie and a little body, one of which the prize shows for a skin (the model comes on top)."""
    s = scale
    pie = node("Pie", [rect(size=(160 * s, 120 * s), pos=(0, 10 * s))], [
        node("Crust", [rect(size=(160 * s, 60 * s), pos=(0, -30 * s)), image(CRUST, radius=30 * s, edge=8 * s,
                                                                             raycast=False)]),
        node("Cream", [rect(size=(136 * s, 84 * s), pos=(0, 8 * s)), image(CREAM, radius=42 * s, raycast=False)]),
        node("Cherry", [rect(size=(40 * s, 40 * s), pos=(0, 56 * s)), image(STRAWBERRY, radius=20 * s, raycast=False)]),
    ], active=False)
    figure = node("Body", [rect(size=(150 * s, 170 * s), pos=(0, 10 * s))], [
        node("Torso", [rect(size=(96 * s, 80 * s), pos=(0, -40 * s)), image(SKY, radius=36 * s, edge=8 * s,
                                                                            raycast=False)]),
        node("Head", [rect(size=(100 * s, 100 * s), pos=(0, 40 * s)), image(CREAM, radius=50 * s, raycast=False)], [
            node("EyeL", [rect(size=(14 * s, 14 * s), pos=(-18 * s, 6 * s)), image(INK, radius=7 * s, raycast=False)]),
            node("EyeR", [rect(size=(14 * s, 14 * s), pos=(18 * s, 6 * s)), image(INK, radius=7 * s, raycast=False)]),
            node("Cap", [rect(size=(104 * s, 30 * s), pos=(0, 46 * s)), image(STRAWBERRY, radius=15 * s,
                                                                              raycast=False)]),
        ]),
    ], active=False)
    # The prize model, drawn by a camera of its own (the glyphs stand in until it shows).
    view = node("View", [rect(size=(230 * s, 230 * s), pos=(0, 10 * s)),
                         {"type": "RawImage", "fields": {"raycastTarget": False}}], active=False)
    return [pie, figure, view]


def coin_amount(name, size=64, icon=96, pos=(0, 0)):
    return node(name, [rect(size=(240, 200), pos=pos),
                       {"type": "Image", "fields": {"sprite": "Coin", "color": "#FFFFFF00", "raycastTarget": False}}], [
        sprite("Icon", "Coin", (icon, icon), pos=(0, 30)),
        node("Count", [rect(size=(230, 80), pos=(0, -50))] + text("25", size=size, bold=True, color=INK, outline=0)),
    ], active=False)


# ---------------------------------------------------------------- chest room

def chest_card(i):
    col, row = i % 3, i // 3
    pos = ((col - 1) * CARD_GAP[0], CARD_TOP - row * CARD_GAP[1])
    path = "BackGround/Background/Middle/Background/Prizes/Item_Chest_%d" % i
    button = path + "/PrizeInfo/Button"
    seal = node("Scratch", [stretch(), image(STRAWBERRY, radius=36, edge=14, raycast=False),
                            {"type": "CanvasGroup", "fields": {"alpha": 1}}], [
        node("Band", [rect(size=(250, 40), pos=(0, 20)), image("#FF86A0", raycast=False)]),
        node("Star", [rect(size=(110, 110), pos=(0, 20)),
                      {"type": "Image", "fields": {"sprite": "Star", "color": SUN, "raycastTarget": False}}]),
        node("Mark", [rect(size=(200, 70), pos=(0, -88))] + text("?", size=64, bold=True)),
    ])
    opened = node("Scratched", [stretch(), image(WHITE, radius=36, edge=14, raycast=False),
                                {"type": "CanvasGroup", "fields": {"alpha": 1}}], [
        node("Shine", [rect(size=(210, 210), pos=(0, 20)),
                       {"type": "Image", "fields": {"sprite": "Star", "color": "#FFD34E55", "raycastTarget": False}}]),
    ], active=False)
    skin = node("SkinPrize", [rect(size=(240, 260))],
                skin_glyphs(0.85) + [msg_label("New", 1854, size=38, box=(240, 50), pos=(0, -100), color=INK,
                                              outline=0)], active=False)
    # The card turns over in code (narrowing to its edge and widening again with the other face).
    face = node("Button", [stretch(), image(CREAM, radius=36, edge=14, raycast=True),
                           {"type": "Button", "fields": {"pressedScale": 0.94}}],
                [opened, coin_amount("Prize"), skin, seal])
    card = node("Item_Chest_%d" % i, [rect(size=CARD, pos=pos), {"type": "Item_Chest", "fields": {}}],
                [node("PrizeInfo", [stretch()], [face])])
    return card


def key_slot(k):
    path = "BackGround/Background/Bottom/KeyRoot/Key%d" % k
    return node("Key%d" % k, [rect(size=(130, 130), pos=((k - 1) * 150, 0)), image(SHADE, radius=65)], [
        sprite("Empty", "Key", (92, 92), colour="#FFFFFF40"),
        sprite("Icon", "Key", (104, 104), colour=SUN, extra=[
            # Spent: shrinks and fades. Given back: pops in.
            pop("key%d_lost" % k, path + "/Icon", 0.3, frm=1.0, to=0.0, ease="smooth"),
            pop("key%d_get" % k, path + "/Icon", 0.4, frm=0.0, to=1.0),
        ]),
    ])


def centre_beside_badge(button, width, right=0):
    """Centres a badged button's caption in the room between its play badge and its right end
    (less `right`, room kept for something else there), so the two read as one group."""
    left = -width / 2 + 70 + 43 + 10
    end = width / 2 - 30 - right
    caption = button["children"][0]
    for c in caption["components"]:
        if c["type"] == "RectTransform":
            c["fields"]["anchoredPosition"] = [(left + end) / 2, 6]
            c["fields"]["sizeDelta"] = [end - left, c["fields"]["sizeDelta"][1]]
    return button


def chest_button(name, message_id, colour, pos, badge=False, ink=False, size=(600, 160)):
    path = "BackGround/Background/Bottom/ButtonRoot/" + name
    button = pill_button("Button", message_id, colour=colour, size=size, badge=badge, text_size=52, ink=ink)
    if badge:
        centre_beside_badge(button, size[0])
    b = node(name, [rect(size=size, pos=pos), {"type": "Item_ChestButton", "fields": {"_btn": path + "/Button"}},
                    pop("show", path, 0.3, frm=0.0, to=1.0)], [button], active=False)
    return b


def chest_screen():
    M = "BackGround/Background/Middle/Background/"
    best = node("BestReward", [rect(size=(520, 210), pos=(0, 450)), image(WHITE, radius=40, edge=14),
                               {"type": "Item_PrizeBase", "fields": {}}], [
        # White on a strawberry tag, outlined in ink: strawberry alone on white is too faint to read.
        node("Tag", [rect(size=(300, 60), pos=(0, 74)), image(STRAWBERRY, radius=30)], [
            msg_label("Caption", 1850, size=38, box=(280, 56), pos=(0, 3), outline=4),
        ]),
        node("Background", [stretch()], [node("Mask", [stretch()], [
            coin_amount("CoinRoot", size=52, icon=80, pos=(0, -25)),
            node("SkinRoot", [rect(size=(200, 160), pos=(0, -30))], skin_glyphs(0.75), active=False),
        ])]),
    ])
    prompt = msg_label("Text", 1041, size=44, box=(900, 60), pos=(0, 300))
    middle = node("Middle", [stretch()], [node("Background", [stretch()], [
        best, prompt, node("Prizes", [stretch()], [chest_card(i) for i in range(9)])])])
    keys = node("KeyRoot", [rect(size=(600, 140), pos=(0, BUTTON_ROW))], [key_slot(k) for k in range(3)])
    buttons = node("ButtonRoot", [stretch()], [
        # Side by side in the strip between the cards and the banner, the pair no wider than
        # the cards above them.
        chest_button("Get", 1851, MINT, (-165, BUTTON_ROW), badge=True, size=(440, 150)),
        chest_button("NoThanks", 1022, WHITE, (235, BUTTON_ROW), ink=True, size=(320, 130)),
        chest_button("Next", 1300, STRAWBERRY, (0, BUTTON_ROW), size=(520, 150)),
    ], active=False)
    bottom_part = node("Bottom", [stretch()], [keys, buttons])
    top_part = node("Top", [stretch()], [ribbon(1040, pos=(0, TOP_ROW), width=640)])
    panel = node("Background", [stretch()], [top_part, middle, bottom_part])
    root = node("BackGround", [stretch()], [node("Dim", [stretch(), image(BACKDROP, raycast=True)]), panel])
    tweens = [
        pop("in", "BackGround/Background", 0.3, frm=0.9, to=1.0),
        alpha("in", ".", 0.15, 0, 1, ease="ease_out"),
        pop("out", "BackGround/Background", 0.2, frm=1.0, to=0.9, ease="smooth"),
        alpha("out", ".", 0.2, 1, 0),
        pop("best_reward", M + "BestReward", 0.9, frm=1.0, to=1.06, ease="smooth", _play_type="PingPong"),
        slide("bottom_in", "BackGround/Background/Bottom/KeyRoot", 0.35, (0, -900), (0, BUTTON_ROW)),
    ]
    return canvas("Canvas_Chest", "Menu_Chest", {}, [root], sorting=SORTING, tweens=tweens)


# ---------------------------------------------------------------- spin wheel

def wheel_segment(i):
    # Each slice is a radial fill of the disc from the top, clockwise; the code sets its
    # width and turn from the wheel's row. The fill is cut round by the rounded shape, whose
    # edge is smoothed at any size, rather than by a small circle texture stretched up.
    return node("Segment_%02d" % i, [rect(size=(780, 780)),
                                      {"type": "Image", "fields": {
                                          "color": STRAWBERRY, "cornerRadius": 390, "type": "Filled",
                                          "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0.2,
                                          "fillClockwise": True, "raycastTarget": False}},
                                      {"type": "Item_SpinReward", "fields": {}}], [
        node("Image", [rect(size=(10, 380), pos=(0, 195)), image("#FFFFFF90", radius=5, raycast=False)]),
        node("CoinValue", [rect(size=(140, 74), pos=(0, 270)), image(WHITE, radius=37, edge=6, raycast=False)], [
            node("Number", [rect(size=(140, 70), pos=(0, 3))] + text("x2", size=46, bold=True, color=INK, outline=0)),
        ]),
    ], active=False)


def spin_screen():
    W = "Root/Wheel/"
    studs = []
    for i in range(DIVISION_NUM):
        a = math.radians(i * 360 / DIVISION_NUM)
        studs.append(node("Stud%02d" % i, [rect(size=(26, 26), pos=(math.sin(a) * 412, math.cos(a) * 412)),
                                           image(WHITE, radius=13, raycast=False)]))
    stars = []
    # Around the rim, clear of the header above the wheel.
    for i, (x, y) in enumerate([(-440, 400), (445, 350), (-420, -330), (430, -380)]):
        path = W + "Stars/Star%d" % i
        stars.append(node("Star%d" % i, [rect(size=(80, 80), pos=(x, y)),
                                         {"type": "Image", "fields": {"sprite": "Star", "color": SUN,
                                                                      "raycastTarget": False}},
                                         pop("Star", path, 0.6 + 0.1 * i, frm=0.7, to=1.15, ease="smooth",
                                             _play_type="PingPong")]))
    pointer = node("Pointer", [rect(size=(120, 150), pos=(0, 455))], [
        node("Tip", [rect(size=(84, 84), pos=(0, -20)), image(STRAWBERRY, radius=14, edge=6, raycast=False),
                     rotate("tick", W + "Pointer/Tip", 0.12, 45 + 18, 45, ease="ease_out"),
                     rotate("in", W + "Pointer/Tip", 0.01, 45, 45)]),
        node("Cap", [rect(size=(110, 110), pos=(0, 30)), image(WHITE, radius=55, edge=10, raycast=False)],
             [node("Dot", [rect(size=(50, 50)), image(STRAWBERRY, radius=25, raycast=False)])]),
    ])
    # The win: sun rays turning behind the rim and the multiplier popping up over the disc.
    win = node("Win", [rect(size=(420, 200), pos=(0, 0)), image(STRAWBERRY, radius=100, edge=18, raycast=False),
                       pop("win", W + "Win", 0.45, frm=0.0, to=1.0)], [
        node("Text", [rect(size=(400, 170), pos=(0, 10))] + text("x2!", size=120, bold=True, outline=10)),
    ], active=False)
    wheel = node("Wheel", [rect(size=(900, 900), pos=(0, 20))], [
        node("Bright", [rect(size=(1240, 1240)),
                        {"type": "Image", "fields": {"sprite": "Star", "color": "#FFE38AD0", "raycastTarget": False}},
                        rotate("spin_bright", W + "Bright", 8.0, 0, -360, ease="linear", _play_type="Loop")],
             active=False),
        node("Rim", [rect(size=(880, 880)), image(SUN, radius=440, edge=18, raycast=False)], studs),
        node("Disc", [rect(size=(780, 780)), image(WHITE, radius=390, raycast=False)],
             [wheel_segment(i) for i in range(DIVISION_NUM)]),
        node("Hub", [rect(size=(170, 170)), image(WHITE, radius=85, edge=12, raycast=False)],
             [sprite("Icon", "Coin", (110, 110))]),
        pointer,
        node("Stars", [stretch()], stars),
        win,
    ])
    # The hint sits on a pill of its own: behind it is the result screen's bonus button.
    hint = node("Hint", [rect(size=(560, 100), pos=(0, -560)), image(CREAM, radius=50, edge=10)], [
        msg_label("Text", 1856, size=46, box=(520, 70), pos=(0, 4), color=INK, outline=0),
    ])
    root = node("Root", [stretch()], [
        ribbon(1855, colour=MINT, pos=(0, TOP_ROW), width=640),
        wheel,
        hint,
    ])
    tweens = [
        pop("in", "Root/Wheel", 0.35, frm=0.6, to=1.0),
        alpha("in", ".", 0.15, 0, 1, ease="ease_out"),
        pop("out", "Root/Wheel", 0.2, frm=1.0, to=0.9, ease="smooth"),
        alpha("out", ".", 0.2, 1, 0),
    ]
    fields = {"_roulette": W + "Disc", "_bright_object": W + "Bright", "_pointer": W + "Pointer",
              "_base_reward_items": [W + "Disc/Segment_%02d" % i for i in range(DIVISION_NUM)]}
    return canvas("Canvas_Spin", "Menu_Spin", fields, [node("Dim", [stretch(), image(WHEEL_BACKDROP, raycast=True)]), root],
                  sorting=SORTING + 50, tweens=tweens)


# ---------------------------------------------------------------- gift box

def scaled(tree, k):
    """The tree drawn k times larger: sizes, places, corners, lips and type."""
    for c in tree["components"]:
        f = c["fields"]
        if c["type"] == "RectTransform":
            f["sizeDelta"] = [v * k for v in f["sizeDelta"]]
            f["anchoredPosition"] = [v * k for v in f["anchoredPosition"]]
        for key in ("cornerRadius", "bottomEdge", "fontSize"):
            if key in f:
                f[key] = round(f[key] * k)
    for child in tree.get("children", []):
        scaled(child, k)
    return tree


GIFT_SCALE = 1.3  # the box fills the middle of the screen: it is what the screen is about


def gift_box_art():
    closed = node("BoxIcon", [rect(size=(420, 420))], [
        node("Body", [rect(size=(340, 250), pos=(0, -70)), image(STRAWBERRY, radius=24, edge=18, raycast=False)]),
        node("RibbonV", [rect(size=(70, 250), pos=(0, -70)), image(SUN, raycast=False)]),
        node("Lid", [rect(size=(390, 100), pos=(0, 85)), image("#FF7A93", radius=20, edge=14, raycast=False)]),
        node("RibbonL", [rect(size=(70, 100), pos=(0, 85)), image(SUN, raycast=False)]),
        node("BowL", [rect(size=(110, 80), pos=(-55, 165)), image(SUN, radius=40, edge=8, raycast=False)]),
        node("BowR", [rect(size=(110, 80), pos=(55, 165)), image(SUN, radius=40, edge=8, raycast=False)]),
        node("Knot", [rect(size=(56, 56), pos=(0, 160)), image(GOLD, radius=28, raycast=False)]),
    ])
    opened = node("OpenBox", [rect(size=(420, 420))], [
        node("Body", [rect(size=(340, 250), pos=(0, -120)), image(STRAWBERRY, radius=24, edge=18, raycast=False)]),
        node("RibbonV", [rect(size=(70, 250), pos=(0, -120)), image(SUN, raycast=False)]),
        node("Lid", [rect(size=(390, 100), pos=(-170, 120)), image("#FF7A93", radius=20, edge=14, raycast=False),
                     rotate("box_open", "BackGround/BoxRoot/OpenBox/Lid", 0.35, 0, 30, ease="pop")]),
    ], active=False)
    rays = node("OpenEffect", [rect(size=(760, 760), pos=(0, 40)),
                               {"type": "Image", "fields": {"sprite": "Star", "color": "#FFD34E80",
                                                            "raycastTarget": False}},
                               rotate("box_open", "BackGround/BoxRoot/OpenEffect", 6.0, 0, -360, ease="linear",
                                      _play_type="Loop")], active=False)
    glitter = node("Glitter", [stretch()], [
        node("Spark%d" % i, [rect(size=(60, 60), pos=pos),
                             {"type": "Image", "fields": {"sprite": "Star", "color": WHITE, "raycastTarget": False}},
                             pop("box_open", "BackGround/BoxRoot/Glitter/Spark%d" % i, 0.5 + 0.15 * i, frm=0.4,
                                 to=1.2, ease="smooth", _play_type="PingPong")])
        for i, pos in enumerate([(-260, 200), (250, 250), (-220, -180), (270, -140)])], active=False)
    coin = node("CoinRoot", [rect(size=(320, 260), pos=(0, 130))], [
        sprite("Icon", "Coin", (170, 170), pos=(0, 40)),
        node("Count", [rect(size=(320, 100), pos=(0, -90))] + text("200", size=88, bold=True, outline=8)),
    ], active=False)
    skin = node("SkinRoot", [rect(size=(320, 300), pos=(0, 140))],
                skin_glyphs(1.6) + [msg_label("New", 1854, size=50, box=(320, 70), pos=(0, -150), color=SUN)],
                active=False)
    # A pool of light on the floor under the box, so it stands in the scene rather than floats.
    shadow = node("Shadow", [rect(size=(520, 110), pos=(0, -215)), image("#FFF4DC24", radius=55, raycast=False)])
    parts = [scaled(p, GIFT_SCALE) for p in (rays, shadow, closed, opened, glitter, coin, skin)]
    return node("BoxRoot", [rect(size=(600, 600), pos=(0, 40)), {"type": "Item_Gift", "fields": {}},
                            # The shake before it opens.
                            rotate("on_open_box", "BackGround/BoxRoot/BoxIcon", 0.07, -7, 7, ease="smooth",
                                   _play_type="PingPong"),
                            pop("on_open_menu", "BackGround/BoxRoot", 0.45, frm=0.3, to=1.0),
                            pop("idle", "BackGround/BoxRoot/BoxIcon", 0.9, frm=1.0, to=1.04, ease="smooth",
                                _play_type="PingPong", _is_play_on_awake=True)],
                parts)


def gift_screen():
    root = node("BackGround", [stretch()], [
        node("Dim", [stretch(), image(BACKDROP, raycast=True)]),
        gift_box_art(),
        ribbon(1050, colour=SUN, pos=(0, TOP_ROW), width=640),  # over the box's rays
        pill_button("GetFirst", 1051, size=(600, 170), pos=(0, -520), text_size=64),
        pill_button("Get", 1051, colour=MINT, size=(600, 170), pos=(0, -520), badge=True, text_size=64),
        pill_button("Next", 1022, colour=WHITE, size=(460, 130), pos=(0, -700), text_size=50, ink=True),
    ])
    tweens = [
        pop("in", "BackGround", 0.3, frm=0.9, to=1.0),
        alpha("in", ".", 0.15, 0, 1, ease="ease_out"),
        pop("out", "BackGround", 0.2, frm=1.0, to=0.9, ease="smooth"),
        alpha("out", ".", 0.2, 1, 0),
        pop("button_show", "BackGround/Next", 0.3, frm=0.0, to=1.0),
    ]
    return canvas("Canvas_GiftBox", "Menu_GiftBox", {}, [root], sorting=SORTING, tweens=tweens)


# ---------------------------------------------------------------- come-back bonus

def comeback_screen():
    # The play badge at the left end, the x3 badge inside the right end, the caption between.
    bonus = centre_beside_badge(pill_button("Bonus", 1852, colour=MINT, size=(660, 170), pos=(0, -260), badge=True,
                                            text_size=56), 660, right=130)
    bonus["children"].append(node("Times", [rect(size=(124, 124), pos=(245, 6)), image(SUN, radius=62, edge=10)], [
        msg_label("X", 24, size=44, box=(50, 70), pos=(-26, 2), color=INK, outline=0),
    ]))
    # The multiplier, written by the screen, on the badge.
    bonus["children"].append(node("Value", [rect(size=(70, 90), pos=(263, 10))] +
                                  text("3", size=64, bold=True, color=INK, outline=0)))
    panel = node("Panel", [rect(size=(900, 820), pos=(0, 230)), image(CREAM, radius=56, edge=22)], [
        ribbon(1080, pos=(0, 400), width=700),
        node("Text", [rect(size=(820, 130), pos=(0, 240))] +
             text("", size=46, color=INK, outline=0) + [{"type": "SimpleMessage", "fields": {"MessageID": 1081}}]),
        node("Shine", [rect(size=(360, 360), pos=(0, 20)),
                       {"type": "Image", "fields": {"sprite": "Star", "color": "#FFD34E66", "raycastTarget": False}},
                       rotate("on_open_menu", "BackGround/Panel/Shine", 8.0, 0, -360, ease="linear",
                              _play_type="Loop")]),
        sprite("Coin", "Coin", (200, 200), pos=(0, 40)),
    ])
    root = node("BackGround", [stretch()], [
        node("Dim", [stretch(), image(BACKDROP, raycast=True)]),
        panel,
        node("Coin", [rect(size=(600, 130), pos=(0, -60))] + text("0", size=110, bold=True, color=GOLD, outline=10)),
        bonus,
        pill_button("Next", 1082, colour=WHITE, size=(460, 130), pos=(0, -450), text_size=50, ink=True),
    ])
    tweens = [
        pop("in", "BackGround", 0.3, frm=0.9, to=1.0),
        alpha("in", ".", 0.15, 0, 1, ease="ease_out"),
        pop("out", "BackGround", 0.2, frm=1.0, to=0.9, ease="smooth"),
        alpha("out", ".", 0.2, 1, 0),
        pop("on_open_menu", "BackGround/Coin", 0.5, frm=0.2, to=1.0, _delay=0.15),
        pop("on_open_menu", "BackGround/Bonus/Times", 0.8, frm=1.0, to=1.08, ease="smooth", _play_type="PingPong"),
    ]
    return canvas("Canvas_ComeBack", "Menu_ComeBack", {}, [root], sorting=SORTING + 100, tweens=tweens)


# ---------------------------------------------------------------- upgrade offer

def parameter_up_screen():
    P = "BackGround/Panel/"
    pie = node("Pie", [rect(size=(300, 260), pos=(0, 70))], [
        node("Crust", [rect(size=(300, 110), pos=(0, -60)), image(CRUST, radius=55, edge=16, raycast=False)]),
        node("Cream", [rect(size=(260, 160), pos=(0, 15)), image(WHITE, radius=80, edge=10, raycast=False)]),
        node("Cherry", [rect(size=(70, 70), pos=(0, 110)), image(STRAWBERRY, radius=35, edge=6, raycast=False)]),
        node("Badge", [rect(size=(150, 150), pos=(150, 90)), image(STRAWBERRY, radius=75, edge=12, raycast=False)], [
            node("Value", [rect(size=(140, 110), pos=(0, 6))] + text("4", size=84, bold=True, outline=8)),
        ]),
    ])
    panel = node("Panel", [rect(size=(900, 900), pos=(0, 160)), image(CREAM, radius=56, edge=22)], [
        ribbon(1060, colour=STRAWBERRY, pos=(0, TOP_ROW - 160), width=640),
        node("Bright", [rect(size=(520, 520), pos=(0, 70)),
                        {"type": "Image", "fields": {"sprite": "Star", "color": "#FFD34E90", "raycastTarget": False}},
                        rotate("param_bright", P + "Bright", 4.0, 0, -360, ease="linear", _play_type="Loop")],
             active=False),
        pie,
        msg_label("Caption", 1853, size=50, box=(800, 70), pos=(0, -120), color=INK, outline=0),
        node("Value", [rect(size=(300, 110), pos=(0, -205))] + text("4", size=96, bold=True, color=STRAWBERRY,
                                                                    outline=6)),
        node("Cost", [rect(size=(330, 100), pos=(0, -330)), image(INK, radius=50)], [
            sprite("Icon", "Coin", (80, 80), pos=(-110, 2)),
            node("Text", [rect(size=(200, 90), pos=(40, 4))] + text("300", size=56, bold=True)),
            node("Strike", [rect(size=(300, 10), pos=(0, 4)), image(STRAWBERRY, radius=5, raycast=False)]),
        ]),
    ])
    root = node("BackGround", [stretch()], [
        node("Dim", [stretch(), image(BACKDROP, raycast=True)]),
        panel,
        msg_label("Hint", 1061, size=42, box=(900, 70), pos=(0, -360)),
        pill_button("Claim", 1023, colour=MINT, size=(600, 170), pos=(0, -490), badge=True, text_size=64),
        pill_button("Later", 1098, colour=WHITE, size=(460, 130), pos=(0, -660), text_size=50, ink=True),
    ])
    tweens = [
        pop("in", "BackGround", 0.3, frm=0.9, to=1.0),
        alpha("in", ".", 0.15, 0, 1, ease="ease_out"),
        pop("out", "BackGround", 0.2, frm=1.0, to=0.9, ease="smooth"),
        alpha("out", ".", 0.2, 1, 0),
        pop("on_open_menu", P + "Pie", 0.45, frm=0.4, to=1.0, _delay=0.1),
        pop("level_up", P + "Pie/Badge", 0.4, frm=1.6, to=1.0, ease="pop"),
        pop("level_up", P + "Value", 0.4, frm=1.5, to=1.0, ease="pop"),
    ]
    return canvas("Canvas_ParameterUp", "Menu_ParameterUp", {}, [root], sorting=SORTING, tweens=tweens)


if __name__ == "__main__":
    for tree in (chest_screen(), spin_screen(), gift_screen(), comeback_screen(), parameter_up_screen()):
        write(POOL_DIR, tree)
