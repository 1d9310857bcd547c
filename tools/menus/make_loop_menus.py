#!/usr/bin/env python3
"""Writes the templates of the level loop's screens: the play screen's HUD,
the title with its upgrades and options panel, the coin counter, the coin
flight, the key counter, the level result and the level-failed screen, and
the pooled confetti burst and coin sprite.

Same look as the system screens (tools/menus/make_system_menus.py): the
1080 x 1920 portrait reference canvas, rounded cream panels with a darker
lip, strawberry primary buttons, white secondary ones, white text with an
ink outline, coins gold and keys sun-coloured. Nothing essential sits
within 96 px (5 %) of the top or bottom edge.

Run from the repository root: python3 tools/menus/make_loop_menus.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_system_menus import (CREAM, CRUST, DIM, INK, MINT, POOL_DIR, SKY, STRAWBERRY, SUN, WHITE,  # noqa: E402
                               image, label, node, pop_tweens, rect, stretch, text, tween, write)

GOLD = "#F2B233"
LOCKED = "#8E86A3"  # the grey of a locked skin card
SHADE = "#2B214066"
SAFE = 96  # 5 % of the reference height


def caption(message_id):
    """A fixed caption from the message table."""
    return {"type": "SimpleMessage", "fields": {"MessageID": message_id}}


def msg_label(name, message_id, size=56, box=(600, 120), pos=(0, 0), **kw):
    n = label(name, "", size=size, box=box, pos=pos, **kw)
    n["components"].append(caption(message_id))
    return n


def top(size, pos, **kw):
    """A node hanging from the top edge of the screen."""
    return rect(size=size, pos=pos, anchor_min=(0.5, 1), pivot=(0.5, 1), **kw)


def bottom(size, pos):
    return rect(size=size, pos=pos, anchor_min=(0.5, 0), pivot=(0.5, 0))


def pill_button(name, message_id, colour=STRAWBERRY, size=(560, 170), pos=(0, 0), text_size=60, badge=False,
                anchor=None, ink=False, children=()):
    r = rect(size=size, pos=pos) if anchor is None else anchor
    caption_kw = {"color": INK, "outline": 0} if ink else {}
    kids = [msg_label("Text", message_id, size=text_size, box=(size[0] - 60, size[1] - 30),
                      pos=(30 if badge else 0, 6), **caption_kw)]
    if badge:
        # The play badge of an ad-backed action.
        kids.append(node("Badge", [rect(size=(86, 86), pos=(-size[0] / 2 + 70, 6)),
                                   {"type": "Image", "fields": {"sprite": "Play", "raycastTarget": False}}]))
    return node(name, [r, image(colour, radius=size[1] / 2, edge=14, raycast=True),
                       {"type": "Button", "fields": {"pressedScale": 0.92}}], kids + list(children))


def sprite(name, sprite_name, size, pos=(0, 0), colour=WHITE, active=True, extra=()):
    return node(name, [rect(size=size, pos=pos),
                       {"type": "Image", "fields": {"sprite": sprite_name, "color": colour, "raycastTarget": False}}]
                + list(extra), active=active)


# Screens that come and go with the play itself (the counter, the coin flight, the play
# screen) open and close without the screen whoosh, which would sound on every stage.
SILENT = {"_se_open": "", "_se_close": ""}


def canvas(name, menu_type, fields, children, sorting, tweens=(), mask=True, group=True):
    kids = list(children)
    if mask:
        kids.append(node("Mask", [stretch(), {"type": "BlockingGraphic", "fields": {"raycastTarget": False}}]))
    comps = [{"type": "Canvas", "fields": {"sortingOrder": sorting}},
             {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920]}},
             stretch()]
    if group:
        comps.append({"type": "CanvasGroup", "fields": {"alpha": 1}})
    if menu_type:
        comps.append({"type": menu_type, "fields": fields})
    return {"name": name, "components": comps + list(tweens), "children": kids}


def fade_in_out(target=".", t_in=0.2, t_out=0.15):
    return [tween("Tween_Alpha", "in", t_in, {"_target_canvas_group": target, "_from": 0, "_to": 1}, ease="ease_out"),
            tween("Tween_Alpha", "out", t_out, {"_target_canvas_group": target, "_from": 1, "_to": 0})]


def hold_curve():
    """Up quickly, held, then down: a line that shows itself and goes again in one tween."""
    return [{"time": 0, "value": 0}, {"time": 0.15, "value": 1}, {"time": 0.8, "value": 1}, {"time": 1, "value": 0}]


def pop(group, target, duration=0.3, delay=0.0, frm=0.0, to=1.0, ease="pop", **kw):
    f = {"_target_transform": target, "_from": [frm, frm, 1], "_to": [to, to, 1]}
    if delay:
        f["_delay"] = delay
    f.update(kw)
    return tween("Tween_Scale", group, duration, f, ease=ease)


def alpha(group, target, duration, frm, to, delay=0.0, ease="smooth", **kw):
    f = {"_target_canvas_group": target, "_from": frm, "_to": to}
    if delay:
        f["_delay"] = delay
    f.update(kw)
    return tween("Tween_Alpha", group, duration, f, ease=ease)


def slide(group, target, duration, frm, to, ease="ease_out", delay=0.0, **kw):
    f = {"_target_rect_transform": target, "_from": [frm[0], frm[1], 0], "_to": [to[0], to[1], 0]}
    if delay:
        f["_delay"] = delay
    f.update(kw)
    return tween("Tween_Position", group, duration, f, ease=ease)


# ---------------------------------------------------------------- coin counter

def coin_counter():
    pill = node("Top", [rect(size=(300, 110), pos=(-40, -SAFE - 20), anchor_min=(1, 1), pivot=(1, 1)),
                        image(SHADE, radius=55)], [
        sprite("Icon", "Coin", (124, 124), pos=(-110, 0)),
        node("CoinNum", [rect(size=(190, 100), pos=(45, 2))] + text("0", size=64, bold=True), []),
    ])
    root = node("BackGround", [stretch()], [pill])
    tweens = fade_in_out() + [pop("CountUp", "BackGround/Top/Icon", 0.18, frm=1.25, to=1.0, ease="ease_out")]
    # The counters show and take no touch: without an input mask, their coming and going
    # over every screen never holds up a touch meant for the screen below.
    return canvas("Canvas_Coin", "Menu_Coin", {"_coin_num": "BackGround/Top/CoinNum", **SILENT}, [root], sorting=600,
                  tweens=tweens, mask=False)


# ---------------------------------------------------------------- key counter

def key_counter():
    slots = []
    for i in range(3):
        slot = node("KeyIcon%d" % i, [rect(size=(110, 110), pos=(-110 + 120 * i, 0)), image(SHADE, radius=55)], [
            sprite("Empty", "Key", (80, 80), colour="#FFFFFF40"),
            sprite("KeyIcon", "Key", (92, 92), colour=SUN, active=False,
                   extra=[pop("key_pop", ".", 0.35, frm=0.2, to=1.0, _target_transform="BackGround/Top/KeyIcon%d/KeyIcon" % i)]),
        ])
        slots.append(slot)
    bar = node("Top", [rect(size=(360, 130), pos=(40 + 180, -SAFE - 14), anchor_min=(0, 1), pivot=(0.5, 1))], slots)
    return canvas("Canvas_Key", "Menu_Key", {}, [node("BackGround", [stretch()], [bar])], sorting=590,
                  tweens=fade_in_out(), mask=False)


# ---------------------------------------------------------------- coin flight

def coin_sprite(name="Coin"):
    return node(name, [rect(size=(96, 96)),
                       {"type": "Image", "fields": {"sprite": "Coin", "raycastTarget": False}},
                       {"type": "Item_CoinEffect", "fields": {}}], active=False)


def coin_effect():
    area = node("Coins", [stretch()], [coin_sprite()])
    fields = {"spread_radius_min": 90, "spread_radius_max": 240, "spread_time": 0.28, "gather_from_vec_strength": 1.6,
              "gather_to_vec_sterngth": 0.4, "gahter_time": 0.55, "_effect_list": ["Coins/Coin"], **SILENT}
    return canvas("Canvas_CoinEffect", "Menu_CoinEffect", fields, [area], sorting=650, mask=False, group=False)


def coin_effect_item():
    return coin_sprite("Item_CoinEffect")


# ---------------------------------------------------------------- confetti

def confetti():
    """Paper pieces on a canvas of their own above the reward screens (below the counters),
    so a burst is drawn over the screen it celebrates; Item_Confetti throws them."""
    colours = [STRAWBERRY, MINT, SUN, SKY, WHITE]
    pieces = [node("Piece%03d" % i, [rect(size=(30, 18) if i % 3 else (22, 22)),
                                     image(colours[i % len(colours)], radius=0 if i % 3 else 11)], active=False)
              for i in range(110)]
    return canvas("Item_Confetti", "Item_Confetti", {}, [node("Pieces", [stretch()], pieces)], sorting=560,
                  mask=False, group=False)


# ---------------------------------------------------------------- play screen

def stage_icons(count):
    icons = []
    gap = 96
    for i in range(count):
        x = (i - (count - 1) / 2) * gap
        icons.append(node("Stage%d" % i, [rect(size=(64, 64), pos=(x, 0)), image("#FFFFFF55", radius=32),
                                          {"type": "Item_LevelStageIcon"},
                                          pop("stage_start", "Root/NormalOnly/Gauge/Stages/Stage%d" % i, 0.35, frm=0.6, to=1.15),
                                          tween("Tween_Color", "stage_start", 0.2,
                                                {"_target_ui_renderer": "Root/NormalOnly/Gauge/Stages/Stage%d" % i,
                                                 "_from": "#FFFFFF55", "_to": SUN}),
                                          tween("Tween_Color", "stage_complete", 0.25,
                                                {"_target_ui_renderer": "Root/NormalOnly/Gauge/Stages/Stage%d" % i,
                                                 "_from": SUN, "_to": MINT}),
                                          pop("stage_complete", "Root/NormalOnly/Gauge/Stages/Stage%d" % i, 0.3, frm=1.3, to=1.0)]))
    return icons


MAX_STAGES = 6


def gauge_label(value, **kw):
    """A level number in a gauge circle. With every level cleared the play screen shows the word
    for the top at double scale: a box half the circle wide that shrinks what will not fit keeps
    that word inside the circle, and a number of one or two digits close to its own size."""
    label = node("Text", [rect(size=(52, 110), pos=(0, 4))] + text(value, size=60, bold=True, **kw))
    label["components"][1]["fields"].update({"bestFit": True, "minSize": 16, "wrap": False})
    return label


def level_screen():
    gauge = node("Gauge", [top((900, 150), (0, -SAFE - 150))], [
        node("Bar", [rect(size=(700, 40)), image(SHADE, radius=20)]),
        node("From", [rect(size=(140, 140), pos=(-400, 0)), image(STRAWBERRY, radius=70, edge=10)],
             [gauge_label("1")]),
        node("To", [rect(size=(140, 140), pos=(400, 0)), image(WHITE, radius=70, edge=10)],
             [gauge_label("2", color=INK, outline=0)]),
        node("Stages", [rect(size=(640, 80))], stage_icons(MAX_STAGES)),
    ])
    bonus_banner = node("BonusBanner", [top((760, 150), (0, -SAFE - 150)), image(SUN, radius=75, edge=14),
                                        {"type": "CanvasGroup", "fields": {"alpha": 0}}],
                        [msg_label("Text", 1301, size=72, box=(700, 120), pos=(0, 6))], active=False)
    pie_counter = node("PieCountParent", [stretch()], [
        node("PieCount", [rect(size=(210, 110), pos=(-260, -200)), image(WHITE, radius=55, edge=10)], [
            node("Pie", [rect(size=(70, 70), pos=(-55, 4)), image(CRUST, radius=35)],
                 [node("Cream", [rect(size=(56, 40), pos=(0, 10)), image(CREAM, radius=20)])]),
            node("Text", [rect(size=(120, 90), pos=(40, 4))] + text("x3", size=58, bold=True, color=INK, outline=0)),
        ]),
    ])
    flavor = node("Flavor", [rect(size=(960, 200), pos=(0, 80))] +
                  text("Pie-fect!", size=110, bold=True, color=SUN, outline=10) + [{"type": "CanvasGroup", "fields": {"alpha": 0}}])
    game_over = node("GameOver", [rect(size=(820, 200), pos=(0, 200)), image(STRAWBERRY, radius=100, edge=18),
                                  {"type": "CanvasGroup", "fields": {"alpha": 0}}],
                     [msg_label("Text", 1302, size=84, box=(760, 160), pos=(0, 8))])
    ticker = node("BgmTicker", [top((1080, 170), (0, -SAFE - 470)), {"type": "CanvasGroup", "fields": {"alpha": 0}}],
                  [node("Band", [stretch(), image("#2B2140B0"), {"type": "CanvasGroup", "fields": {"alpha": 1}}],
                        [msg_label("Text", 1303, size=90, box=(1000, 150), pos=(0, 6), color=SUN)])])
    hint = node("DragHint", [rect(size=(760, 360), pos=(0, -60)), {"type": "CanvasGroup", "fields": {"alpha": 0}}], [
      node("Body", [stretch(), {"type": "CanvasGroup", "fields": {"alpha": 1}}], [
        node("Track", [rect(size=(560, 16), pos=(0, 40)), image("#FFFFFF80", radius=8)]),
        node("Finger", [rect(size=(120, 120), pos=(0, 40)), image(WHITE, radius=60, edge=10)],
             [node("Tip", [rect(size=(50, 50)), image(STRAWBERRY, radius=25)])]),
        msg_label("Text", 1304, size=50, box=(760, 90), pos=(0, -90)),
    ])])
    # "Throw here": a target lying on the lane ahead of the thrower (white and strawberry rings seen
    # flat), shown while a throw is awaited.
    marker = node("Marker", [rect(size=(180, 72), pos=(0, -230)), {"type": "CanvasGroup", "fields": {"alpha": 0}}],
                  [node("Ring", [stretch(), image("#FFFFFFCC", radius=36)], [
                      node("Band", [rect(size=(126, 50)), image("#FF5A7ACC", radius=25)], [
                          node("Inner", [rect(size=(72, 28)), image("#FFFFFFDD", radius=14)], [
                              node("Bull", [rect(size=(30, 12)), image(STRAWBERRY, radius=6)])])])])])
    add_pie = pill_button("AddPie", 1305, colour=MINT, size=(380, 150), badge=True, text_size=56,
                          anchor=rect(size=(380, 150), pos=(250, SAFE + 120), anchor_min=(0, 0), pivot=(0.5, 0)))
    add_pie["components"].append({"type": "CanvasGroup", "fields": {"alpha": 1}})
    skip = pill_button("Skip", 1306, colour=WHITE, size=(300, 130), badge=True, text_size=52, ink=True,
                       anchor=rect(size=(300, 130), pos=(-40, -SAFE - 320), anchor_min=(1, 1), pivot=(1, 1)))
    root = node("Root", [stretch()], [
        node("NormalOnly", [stretch()], [gauge]),
        bonus_banner,
        marker, pie_counter, flavor, game_over, ticker, hint, add_pie, skip,
    ])
    drag = node("DragArea", [stretch(), {"type": "BlockingGraphic", "fields": {"raycastTarget": False}},
                             {"type": "PointerListener"}])
    P = "Root/"
    tweens = fade_in_out() + [
        # A pop where it stands: coming down from above it would pass under the key counter.
        pop("level_start", P + "NormalOnly/Gauge", 0.4, frm=0.6, to=1.0),
        alpha("bonus_in", P + "BonusBanner", 0.3, 0, 1),
        pop("bonus_start", P + "BonusBanner", 0.5, frm=0.6, to=1.0),
        alpha("marker_in", P + "Marker", 0.25, 0, 1),
        pop("skip_in", P + "Skip", 0.35, frm=0.0, to=1.0),
        pop("add_pie_in", P + "AddPie", 0.35, frm=0.0, to=1.0),
        pop("add_pie_in", P + "AddPie/Badge", 0.8, frm=1.0, to=1.15, _play_type="PingPong", _delay=0.35),
        pop("add_pie_out", P + "AddPie", 0.2, frm=1.0, to=0.0, ease="smooth"),
        pop("pie_count_in", P + "PieCountParent/PieCount", 0.3, frm=0.0, to=1.0),
        pop("pie_count_out", P + "PieCountParent/PieCount", 0.2, frm=1.0, to=0.0, ease="smooth"),
        pop("pie_count_updated", P + "PieCountParent/PieCount/Text", 0.25, frm=1.4, to=1.0, ease="ease_out"),
        tween("Tween_Color", "pie_count_final", 0.5, {"_target_ui_renderer": P + "PieCountParent/PieCount",
                                                      "_from": WHITE, "_to": "#FFC2CE", "_play_type": "PingPong"}),
        pop("flavor", P + "Flavor", 0.35, frm=0.3, to=1.0),
        tween("Tween_Alpha", "flavor", 1.4, {"_target_canvas_group": P + "Flavor", "_from": 0, "_to": 1,
                                             "_curve": hold_curve()}),
        pop("gameover", P + "GameOver", 0.4, frm=0.4, to=1.0),
        alpha("gameover", P + "GameOver", 0.2, 0, 1),
        tween("Tween_NoAction", "gameover", 1.2, {}),
        alpha("drag_in", P + "DragHint", 0.3, 0, 1),
        alpha("drag_in", P + "DragHint/Body", 0.01, 1, 1),
        # Left, right and back to the middle in one sweep, the way a thumb bends the aim.
        tween("Tween_Position", "drag_play", 2.2, {"_target_rect_transform": P + "DragHint/Body/Finger",
                                                   "_from": [-220, 40, 0], "_to": [220, 40, 0],
                                                   "_curve": [{"time": 0, "value": 0.5}, {"time": 0.3, "value": 0},
                                                              {"time": 0.7, "value": 1}, {"time": 1, "value": 0.5}]}),
        alpha("drag_out", P + "DragHint/Body", 0.2, 1, 0),
        alpha("show_bgm_ticker", P + "BgmTicker", 0.3, 0, 1),
        # The winning hit: the line swells once and the band lifts away at once, so it never
        # sits under the hit's own words while the finale music plays on.
        pop("bgm_ticker_in", P + "BgmTicker/Band/Text", 0.25, frm=1.0, to=1.2, ease="ease_out"),
        alpha("bgm_ticker_in", P + "BgmTicker/Band", 0.3, 1, 0, delay=0.15),
        slide("bgm_ticker_in", P + "BgmTicker", 0.45, (0, -SAFE - 470), (0, -SAFE - 350), ease="smooth"),
        # The finale's end: on a miss the line shrinks as the whole ticker fades (show_bgm_ticker
        # played back); after a win the band has already gone, and nothing here shows it again.
        pop("bgm_ticker_out", P + "BgmTicker/Band/Text", 0.3, frm=1.0, to=0.85, ease="smooth"),
    ]
    icons = ["Root/NormalOnly/Gauge/Stages/Stage%d" % i for i in range(MAX_STAGES)]
    fields = {
        "_camera_name": "",
        "_drag_raycaster": "DragArea",
        "_normal_level_off_objects": ["Root/BonusBanner"],
        "_bonus_level_off_objects": ["Root/NormalOnly"],
        "_from_level": "Root/NormalOnly/Gauge/From/Text", "_to_level": "Root/NormalOnly/Gauge/To/Text",
        "_stage_icons": icons,
        "_pie_count_text": "Root/PieCountParent/PieCount/Text",
        "_pie_count_recttransform": "Root/PieCountParent/PieCount",
        "_flavor_text": "Root/Flavor",
        "_add_pie_button": "Root/AddPie", "_skip_button": "Root/Skip",
        **SILENT,
    }
    # The drag area is first, so every button and counter lies in front of it.
    return canvas("Canvas_Level", "Menu_Level", fields, [drag, root], sorting=200, tweens=tweens)


# ---------------------------------------------------------------- title

def stat_icon(stat):
    if stat == "Amount":
        return [node("Crust", [rect(size=(100, 44), pos=(0, -18)), image(CRUST, radius=22, edge=6)]),
                node("Cream", [rect(size=(86, 60), pos=(0, 10)), image(CREAM, radius=30)]),
                node("Cherry", [rect(size=(30, 30), pos=(0, 44)), image(STRAWBERRY, radius=15)])]
    if stat == "Power":
        # A pie flying fast, speed lines trailing it: a play triangle here read as "watch a video".
        return [node("Line%d" % i, [rect(size=(w, 14), pos=(-62 + (44 - w) / 2, 20 - 20 * i)),
                                    image(WHITE, radius=7)]) for i, w in enumerate((36, 52, 36))] + [
            node("Crust", [rect(size=(70, 32), pos=(22, -14)), image(CRUST, radius=16, edge=4)]),
            node("Cream", [rect(size=(60, 42), pos=(22, 6)), image(CREAM, radius=21)]),
            node("Cherry", [rect(size=(22, 22), pos=(22, 30)), image(STRAWBERRY, radius=11)])]
    return [sprite("Coin", "Coin", (100, 100))]


def padlock(pos):
    """A small white padlock: the shackle's arch above a square body."""
    return node("Padlock", [rect(size=(60, 70), pos=pos)], [
        node("Shackle", [rect(size=(38, 44), pos=(0, 14)), image(WHITE, radius=19, raycast=False)], [
            node("Hole", [rect(size=(20, 30), pos=(0, 4)), image(LOCKED, radius=10, raycast=False)])]),
        node("Body", [rect(size=(54, 40), pos=(0, -12)), image(WHITE, radius=8, raycast=False)]),
    ])


def upgrade_button(index, stat, title_id, colour):
    path = "Root/Upgrades/%s" % stat
    face = node("Face", [stretch(), image(WHITE, radius=48, edge=18, raycast=True)], [node("Dimmable", [stretch()], [
        node("Icon", [rect(size=(150, 150), pos=(0, 120)), image(colour, radius=75, edge=10)], stat_icon(stat)),
        msg_label("Title", title_id, size=40, box=(290, 70), pos=(0, 10), color=INK, outline=0),
        node("Value", [rect(size=(300, 80), pos=(0, -55))] + text("3", size=60, bold=True, color=INK, outline=0)),
        node("Coin", [rect(size=(260, 90), pos=(0, -145)), image(STRAWBERRY, radius=45, edge=10)], [
            sprite("Icon", "Coin", (70, 70), pos=(-95, 2)),
            node("Cost", [rect(size=(180, 80), pos=(30, 4))] + text("100", size=50, bold=True)),
        ]),
        node("Ads", [rect(size=(260, 90), pos=(0, -145)), image(MINT, radius=45, edge=10)], [
            sprite("Icon", "Play", (70, 70), pos=(-95, 2)),
            msg_label("Text", 1007, size=50, box=(180, 80), pos=(30, 4)),
        ], active=False),
    ]), 
        # In place of the price while the next level waits for a player level ("LV 4"); outside the
        # dimmed part, so that it reads at full colour on a grey card and says why the card is grey.
        node("Lock", [rect(size=(260, 90), pos=(0, -145)), image(LOCKED, radius=45, edge=10, raycast=False)], [
            padlock(pos=(-95, 0)),
            node("Text", [rect(size=(180, 80), pos=(30, 4))] + text("LV", size=50, bold=True)),
        ], active=False),
    ])
    comps = [rect(size=(300, 400), pos=((index - 1) * 340, 0)), {"type": "Button", "fields": {"pressedScale": 0.92,
                                                                                               "targetGraphic": path + "/Face"}},
             {"type": "Item_TitleParameterButton", "fields": {
                 "_type": stat, "_button": path, "_value_text": path + "/Face/Dimmable/Value",
                 "_cost_text": path + "/Face/Dimmable/Coin/Cost", "_coin_cost_obj": path + "/Face/Dimmable/Coin",
                 "_ads_cost_obj": path + "/Face/Dimmable/Ads", "_lock_obj": path + "/Face/Lock",
                 "_lock_text": path + "/Face/Lock/Text", "_color_out_obj": path + "/Face/Dimmable"}},
             pop("enable", path + "/Face/Dimmable/Icon", 0.7, frm=1.0, to=1.1, ease="smooth", _play_type="PingPong"),
             pop("level_up", path, 0.35, frm=1.25, to=1.0, ease="pop"),
             pop("free_to_ads", path + "/Face/Dimmable/Ads", 0.8, frm=1.0, to=1.08, ease="smooth", _play_type="PingPong")]
    return node(stat, comps, [face])


def switch(name, title_id, pos):
    return node(name, [rect(size=(720, 130), pos=pos)], [
        msg_label("Label", title_id, size=52, box=(380, 110), pos=(-170, 0), color=INK, outline=0, align="MiddleLeft"),
        node("Button", [rect(size=(240, 110), pos=(220, 0)), {"type": "Button", "fields": {"pressedScale": 0.92}}], [
            node("ON", [stretch(), image(MINT, radius=55, edge=10, raycast=True)],
                 [label("Text", "ON", size=48, box=(200, 90))]),
            node("OFF", [stretch(), image("#B9B4C4", radius=55, edge=10, raycast=True)],
                 [label("Text", "OFF", size=48, box=(200, 90))],
                 active=False),
        ]),
    ])


def option_panel():
    P = "Root/Option/Panel"
    panel = node("Panel", [rect(size=(880, 1180), pos=(0, 40)), image(CREAM, radius=56, edge=22)], [
        node("Title", [rect(size=(640, 140), pos=(0, 450)), image(STRAWBERRY, radius=70, edge=14)],
             [msg_label("Text", 1010, size=64, box=(600, 110), pos=(0, 6))]),
        switch("Music", 1011, (0, 270)),
        switch("Vibration", 1013, (0, 120)),
        pill_button("Privacy", 1014, colour=WHITE, size=(560, 110), pos=(0, -40), text_size=44, ink=True),
        pill_button("Terms", 1015, colour=WHITE, size=(560, 110), pos=(0, -170), text_size=44, ink=True),
        pill_button("License", 1016, colour=WHITE, size=(560, 110), pos=(0, -300), text_size=44, ink=True),
        pill_button("Close", 1017, size=(420, 130), pos=(0, -440), text_size=52),
        node("Version", [rect(size=(600, 60), pos=(0, -535))] + text("ver", size=38, color="#6E6A7A", outline=0)),
    ])
    fields = {"_button_bgm": P + "/Music/Button", "_button_vibration": P + "/Vibration/Button",
              "_version": P + "/Version", "_button_terms": P + "/Terms", "_button_privacy": P + "/Privacy",
              "_button_license": P + "/License"}
    return node("Option", [stretch(), {"type": "Item_Option", "fields": fields},
                           pop("option_open", "Root/Option", 0.3, frm=0.0, to=1.0)], [
        node("Dim", [stretch(), image(DIM, raycast=True)]), panel])


def corner_button(name, message_id, pos, colour, icon):
    return node(name, [rect(size=(180, 190), pos=pos, anchor_min=(0, 1), pivot=(0.5, 1)),
                       {"type": "Button", "fields": {"pressedScale": 0.9, "targetGraphic": "Root/%s/Face" % name}}], [
        node("Face", [rect(size=(130, 130), pos=(0, 30)), image(colour, radius=65, edge=12, raycast=True)], icon),
        msg_label("Text", message_id, size=40, box=(220, 60), pos=(0, -64), outline=6),
    ])


def title_screen():
    # Below the strip along the top where the play screen behind shows its level gauge or, on
    # a bonus level, its "BONUS LEVEL!" banner (150 high from SAFE + 150), and above the
    # characters' heads.
    logo = node("Logo", [top((1000, 300), (0, -SAFE - 310))], [
        node("Pie", [rect(size=(150, 150), pos=(0, 75))], [
            node("Crust", [rect(size=(150, 62), pos=(0, -31)), image(CRUST, radius=31, edge=8)]),
            node("Cream", [rect(size=(130, 90), pos=(0, 10)), image(CREAM, radius=45)]),
            node("Cherry", [rect(size=(44, 44), pos=(0, 60)), image(STRAWBERRY, radius=22, edge=4)]),
        ]),
        label("Name", "Pie Party", size=150, box=(1000, 180), pos=(0, -65), outline=10),
    ])
    # Just above the upgrade cards, at the characters' feet rather than across their bellies.
    caption_node = node("Caption", [bottom((800, 110), (0, SAFE + 530))],
                        [msg_label("Text", 1000, size=68, box=(800, 100), color=WHITE, outline=8)])
    # Above the small banner along the bottom edge.
    upgrades = node("Upgrades", [bottom((1040, 400), (0, SAFE + 110))], [
        upgrade_button(0, "Amount", 1002, STRAWBERRY),
        upgrade_button(1, "Power", 1003, SKY),
        upgrade_button(2, "RecoveryRate", 1004, GOLD),
    ])
    tutorial = node("Tutorial", [bottom((200, 200), (-340, SAFE + 490))], [
        node("Finger", [rect(size=(120, 120)), image(WHITE, radius=60, edge=10)],
             [node("Tip", [rect(size=(50, 50), pos=(0, -20)), image(STRAWBERRY, radius=25)])]),
        msg_label("Text", 1308, size=44, box=(560, 80), pos=(160, 110)),
    ], active=False)
    start = node("StartButton", [stretch(), image("#00000000", raycast=True),
                                 {"type": "Button", "fields": {"pressedScale": 1.0}}])
    buy_badge = node("BuyBadge", [rect(size=(50, 50), pos=(52, 88)), image(STRAWBERRY, radius=25, edge=6)],
                     active=False)
    # The corner buttons 200 apart: each caption clears the next button and its badge.
    skin = corner_button("Skin", 1005, (115, -SAFE - 330), MINT, [
        node("Head", [rect(size=(74, 74), pos=(0, 4)), image(CREAM, radius=37)], [
            node("EyeL", [rect(size=(12, 12), pos=(-14, 6)), image(INK, radius=6)]),
            node("EyeR", [rect(size=(12, 12), pos=(14, 6)), image(INK, radius=6)]),
            node("Hat", [rect(size=(80, 24), pos=(0, 38)), image(STRAWBERRY, radius=12)])])])
    skin["children"].append(buy_badge)
    root = node("Root", [stretch()], [
        start, logo, caption_node, upgrades, tutorial,
        corner_button("Options", 1006, (115, -SAFE - 130), WHITE,
                      [node("Bar%d" % i, [rect(size=(70, 14), pos=(0, 22 - 22 * i)), image(INK, radius=7)])
                       for i in range(3)]),
        skin,
        corner_button("MoreGames", 1307, (115, -SAFE - 530), SKY, [sprite("Icon", "Play", (80, 80))]),
        option_panel(),
    ])
    tweens = fade_in_out() + [
        pop("in", "Root/Upgrades", 0.35, frm=0.9, to=1.0),
        slide("in", "Root/Upgrades", 0.35, (0, -200), (0, SAFE + 110)),
        pop("in", "Logo", 0.4, frm=0.8, to=1.0, _target_transform="Root/Logo"),
        pop("tap_to_start", "Root/Caption", 0.8, frm=1.0, to=1.08, ease="smooth", _play_type="PingPong"),
        slide("tutorial_finger", "Root/Tutorial/Finger", 0.6, (0, 40), (0, -20), ease="smooth", _play_type="PingPong"),
        pop("notice", "Root/Skin/BuyBadge", 0.6, frm=1.0, to=1.25, ease="smooth", _play_type="PingPong"),
    ]
    params = [{"type": t, "button": "Root/Upgrades/%s" % t} for t in ("Amount", "Power", "RecoveryRate")]
    item = {"type": "Item_TitleParameterUp", "fields": {"_parameters": params}}
    fields = {"_item_option": "Root/Option", "_item_parameter": ".", "_caption": "Root/Caption",
              "_is_buy_icon": "Root/Skin/BuyBadge", "_tutorial_objects": ["Root/Tutorial"],
              "_start_button": "Root/StartButton", "_skin_button": "Root/Skin", "_option_button": "Root/Options",
              "_option_close_button": "Root/Option/Panel/Close", "_other_game_button": "Root/MoreGames"}
    tree = canvas("Canvas_Title", "Menu_Title", fields, [root], sorting=300, tweens=tweens)
    tree["components"].insert(4, item)
    return tree


# ---------------------------------------------------------------- level result

# The large banner of the ad screen is a rectangle in the middle of the screen
# (about 750 reference pixels tall); the result and failed screens keep their
# content above and below it.
BANNER_HALF = 380


def banner_frame():
    """The place the large banner takes, framed as part of the screen: a cream panel with a sunny
    coin in it, which the banner covers while it shows and which fills the middle when it goes."""
    return node("BannerFrame", [rect(size=(960, 2 * BANNER_HALF + 20)), image(CREAM, radius=56, edge=20)], [
        node("Sun", [rect(size=(460, 460), pos=(0, 20)), image("#FFD34E80", radius=230)]),
        node("Glow", [rect(size=(320, 320), pos=(0, 20)), image(SUN, radius=160)]),
        sprite("Coin", "Coin", (240, 240), pos=(0, 20)),
        sprite("StarL", "Star", (90, 90), pos=(-300, 180), colour=SUN),
        sprite("StarR", "Star", (70, 70), pos=(310, -150), colour=SUN),
    ])


def result_screen():
    B = "BackGround/"
    header_normal = node("NormalRoot", [stretch()], [
        node("Ribbon", [rect(size=(780, 150), pos=(0, 650)), image(STRAWBERRY, radius=75, edge=16)],
             [msg_label("Text", 1020, size=78, box=(740, 120), pos=(0, 8))]),
        node("Level", [rect(size=(500, 80), pos=(0, 530))], [
            msg_label("Caption", 1001, size=52, box=(220, 90), pos=(-70, 0)),
            node("LevelNum", [rect(size=(200, 90), pos=(110, 0))] + text("1", size=68, bold=True, color=SUN, outline=8)),
        ]),
    ])
    header_bonus = node("BonusRoot", [stretch()], [
        node("Ribbon", [rect(size=(780, 150), pos=(0, 650)), image(SUN, radius=75, edge=16)],
             [msg_label("Text", 1309, size=76, box=(740, 120), pos=(0, 8))]),
    ], active=False)
    top_part = node("Top", [stretch()], [header_normal, header_bonus])
    # The code puts the reward row at y 217 of its parent; the row's parts sit above
    # and below the banner from there.
    row_y = 217
    coin_row = node("RewardCoin", [rect(size=(900, 1000), pos=(0, row_y))], [
        node("Coin", [rect(size=(560, 120), pos=(0, 430 - row_y)), image(CREAM, radius=60, edge=14)], [
            sprite("Icon", "Coin", (110, 110), pos=(-190, 0)),
            node("GetNum", [rect(size=(340, 110), pos=(60, 4))] + text("50", size=84, bold=True, color=INK, outline=0)),
            node("Magnification", [rect(size=(180, 100), pos=(300, 40)), image(STRAWBERRY, radius=50, edge=10),
                                   {"type": "CanvasGroup", "fields": {"alpha": 0}}],
                 [node("Text", [rect(size=(170, 90), pos=(0, 4))] + text("x2", size=58, bold=True))]),
        ]),
        # Below the banner's frame: the banner never covers the offer.
        node("Bonus", [rect(size=(800, 220), pos=(0, -525 - row_y))], [
            pill_button("Button", 1024, colour=MINT, size=(600, 150), badge=True, text_size=64, pos=(0, 30)),
            msg_label("Hint", 1021, size=44, box=(900, 60), pos=(0, -82)),
        ]),
    ])
    reward = node("Reward", [stretch()], [coin_row], active=False)
    next_btn = node("Next", [rect(size=(520, 150), pos=(0, -765))], [
        node("Stick", [stretch()], [pill_button("Button", 1300, colour=WHITE, size=(480, 140), text_size=58, ink=True)]),
    ], active=False)
    sparkles = node("Prod", [stretch()], [
        node("Star%d" % i, [rect(size=(70, 70), pos=pos),
                            {"type": "Image", "fields": {"sprite": "Star", "color": SUN, "raycastTarget": False}}])
        for i, pos in enumerate([(-400, 560), (410, 520), (-360, 420), (380, 640), (0, 880)])], active=False)
    bottom_part = node("Bottom", [stretch()], [reward, next_btn, sparkles])
    root = node("BackGround", [stretch()], [node("Dim", [stretch(), image(DIM, raycast=True)]), banner_frame(),
                                            top_part, bottom_part])
    tweens = fade_in_out() + [
        pop("normal_in", B + "Top/NormalRoot/Ribbon", 0.45, frm=0.3, to=1.0),
        pop("normal_in", B + "Top/NormalRoot/Level", 0.35, frm=0.0, to=1.0, delay=0.2),
        pop("bonus_in", B + "Top/BonusRoot/Ribbon", 0.45, frm=0.3, to=1.0),
        pop("reward_in", B + "Bottom/Reward/RewardCoin/Coin", 0.4, frm=0.0, to=1.0, delay=0.25),
        pop("reward_in", B + "Bottom/Prod", 0.6, frm=0.5, to=1.2, ease="ease_out"),
        pop("next", B + "Bottom/Next", 0.3, frm=0.0, to=1.0, delay=0.6),
        pop("bonus_bright", B + "Bottom/Reward/RewardCoin/Bonus/Button", 0.7, frm=1.0, to=1.07, ease="smooth",
            _play_type="PingPong"),
        pop("bonus_reward", B + "Bottom/Reward/RewardCoin/Bonus", 0.35, frm=0.0, to=1.0),
        alpha("ShowMagnification", B + "Bottom/Reward/RewardCoin/Coin/Magnification", 0.2, 0, 1),
        pop("ShowMagnification", B + "Bottom/Reward/RewardCoin/Coin/Magnification", 0.4, frm=2.0, to=1.0),
        alpha("HiddenMagnification", B + "Bottom/Reward/RewardCoin/Coin/Magnification", 0.3, 1, 0),
        pop("count_up", B + "Bottom/Reward/RewardCoin/Coin/GetNum", 0.15, frm=1.15, to=1.0, ease="ease_out"),
    ]
    return canvas("Canvas_CoinResult", "Menu_CoinResult", {}, [root], sorting=350, tweens=tweens)


# ---------------------------------------------------------------- level failed

def sad_face(pos):
    """A thrower's face that missed: dot eyes, brows raised in the middle and a frown (the top of an
    ink ring, its lower half hidden under the chin)."""
    skin = "#FFD9B8"
    return node("Face", [rect(size=(130, 130), pos=pos), image(skin, radius=65, edge=8)], [
        node("EyeL", [rect(size=(16, 16), pos=(-24, 10)), image(INK, radius=8)]),
        node("EyeR", [rect(size=(16, 16), pos=(24, 10)), image(INK, radius=8)]),
        node("Frown", [rect(size=(52, 40), pos=(0, -30)), image(INK, radius=20)],
             [node("Inner", [rect(size=(36, 30), pos=(0, -8)), image(skin, radius=15)])]),
        node("Chin", [rect(size=(60, 22), pos=(0, -50)), image(skin, radius=8)]),
        node("Tear", [rect(size=(14, 22), pos=(-34, -10)), image(SKY, radius=7)]),
    ])


def failed_screen():
    P = "Root/Panel/"
    C = "Root/Choices/"
    # Between the counters at the top and the banner in the middle; the level's pill inside it.
    panel = node("Panel", [rect(size=(900, 300), pos=(0, 545)), image(CREAM, radius=50, edge=20)], [
        node("Ribbon", [rect(size=(460, 100), pos=(60, 70)), image(STRAWBERRY, radius=50, edge=12)], [
            msg_label("Caption", 1001, size=50, box=(240, 90), pos=(-50, 5)),
            node("Level", [rect(size=(160, 90), pos=(120, 5))] + text("1", size=62, bold=True, color=SUN, outline=8)),
        ]),
        sad_face((-300, 70)),
        node("Title", [rect(size=(840, 90), pos=(0, -60))] + text("So close!", size=60, bold=True, color=INK,
                                                                    outline=0)),
    ])
    choices = node("Choices", [stretch()], [
        # The promise of the continue goes with it: on the first stage there is no progress to keep.
        node("ContinueRoot", [rect(size=(860, 180), pos=(0, -470))],
             [pill_button("Continue", 1031, colour=MINT, size=(620, 150), badge=True, text_size=64, pos=(0, 20)),
              msg_label("Hint", 1034, size=40, box=(900, 60), pos=(0, -80))]),
        node("RetryRoot", [rect(size=(860, 180), pos=(0, -470))],
             [pill_button("Retry", 1032, size=(620, 150), text_size=64, pos=(0, 20))], active=False),
        pill_button("Skip", 1033, colour=SUN, size=(500, 120), pos=(0, -655), badge=True, text_size=50),
        node("ContinueRetryRoot", [rect(size=(860, 120), pos=(0, -790)), {"type": "CanvasGroup", "fields": {"alpha": 1}}],
             [pill_button("Retry", 1032, colour=WHITE, size=(380, 120), text_size=46, ink=True)], active=False),
    ])
    children = [node("Dim", [stretch(), image(DIM, raycast=True)]), node("Root", [stretch()], [panel, choices])]
    tweens = pop_tweens() + [
        pop("skip_in", C + "Skip", 0.35, frm=0.0, to=1.0, delay=0.3),
        pop("continue_retry_in", C + "ContinueRetryRoot", 0.35, frm=0.0, to=1.0),
        alpha("continue_retry_in", C + "ContinueRetryRoot", 0.2, 0, 1),
    ]
    fields = {"_title_text": P + "Title", "_level_text": P + "Ribbon/Level", "_continue_object": C + "ContinueRoot",
              "_retry_object": C + "RetryRoot", "_continue_retry_object": C + "ContinueRetryRoot",
              "_continue_button": C + "ContinueRoot/Continue", "_retry_button": C + "RetryRoot/Retry",
              "_continue_retry_button": C + "ContinueRetryRoot/Retry", "_skip_button": C + "Skip"}
    return canvas("Canvas_LevelFailed", "Menu_LevelFailed", fields, children, sorting=350, tweens=tweens)


if __name__ == "__main__":
    for tree in (coin_counter(), key_counter(), coin_effect(), level_screen(), title_screen(), result_screen(),
                 failed_screen()):
        write(POOL_DIR, tree)
    for tree in (coin_effect_item(), confetti()):
        write(POOL_DIR, tree)
