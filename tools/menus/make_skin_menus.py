#!/usr/bin/env python3
"""Writes the templates of the skin screens: the skin list with its tab, page,
card, page dot and key icon, and the new-skin offer.

Same look as the loop's screens (tools/menus/make_loop_menus.py): the 1080 x
1920 portrait reference canvas, rounded cream panels with a darker lip,
strawberry primary buttons. The skin list covers the lower part of the screen
only, so the thrower and the supporter's pie stand in the scene above it and
show the skin being previewed. Each card is a rounded tile with the skin's
model in it: white when open, mint and raised when equipped, dusk-grey with a
price tag when locked.

The skin models are 3D: each screen carries two cameras of its own, one that
draws the screen's cards ("ListCamera") and, after it, one that draws only the
System layer ("SystemCamera") where the models stand over their cards.

Run from the repository root: python3 tools/menus/make_skin_menus.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_system_menus import (CREAM, CRUST, DIM, INK, MINT, POOL_DIR, SKY, STRAWBERRY, SUN, WHITE,  # noqa: E402
                               image, label, node, rect, stretch, text, tween, write)
from make_loop_menus import (GOLD, SAFE, SHADE, alpha, caption, msg_label, pill_button, pop,  # noqa: E402
                             sprite)

LOCKED = "#8E86A3"
LOCKED_LIP = "#6F6886"
PANEL = "#FFF4DC"
SYSTEM_LAYER = 8
# Centre of the skin list's panel: its bottom clears the small banner (about 170 reference pixels).
PANEL_Y = -300

CARD = (280, 280)
GRID_SPACING = 28
PAGE = (960, 600)
PAGE_SPACING = 60


def cameras(depth):
    """The screen's card camera and its model camera, far below the play scene."""
    list_camera = node("ListCamera", [{"type": "Camera", "fields": {
        "depth": depth, "clearFlags": "Depth", "cullingMask": 1, "nearClipPlane": 0.3, "farClipPlane": 1}}])
    list_camera["position"] = [0, -5000, -400]
    model_camera = node("SystemCamera", [{"type": "Camera", "fields": {
        "depth": depth + 1, "clearFlags": "Depth", "cullingMask": 1 << SYSTEM_LAYER, "orthographic": True,
        "orthographicSize": 10, "nearClipPlane": 0.1, "farClipPlane": 200}}])
    model_camera["position"] = [0, -5000, 0]
    return [list_camera, model_camera]


def camera_canvas(name, menu_type, fields, children, sorting, tweens):
    kids = list(children) + cameras(20 + sorting / 100.0)
    kids.append(node("Mask", [stretch(), {"type": "BlockingGraphic", "fields": {"raycastTarget": False}}]))
    comps = [{"type": "Canvas", "fields": {"sortingOrder": sorting, "renderMode": "ScreenSpaceCamera",
                                           "worldCamera": "ListCamera"}},
             {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920]}},
             stretch(), {"type": "CanvasGroup", "fields": {"alpha": 1}},
             {"type": menu_type, "fields": fields}]
    return {"name": name, "components": comps + list(tweens), "children": kids}


# ---------------------------------------------------------------- parts

def skin_card():
    """One skin: backgrounds, the model's holder, the price tag and the can-buy marker."""
    w, h = CARD
    return {"name": "Item_SkinItem", "components": [
        rect(size=CARD), {"type": "Button", "fields": {"pressedScale": 0.94, "targetGraphic": "Default"}},
        {"type": "Item_SkinItem", "fields": {
            "_Is_buy_skin": "CanBuy", "_coincostObj": "Price", "_select_skin_image": "Select",
            "_lock_skin_image": "Lock", "_default_skin_image": "Default", "_button": ".",
            "_skin_icomObj": "Icon", "_skin_icon_size": 150, "_pie_icon_magnification": 3}}],
        "children": [
            # The card's face, open or locked, is where it is tapped.
            node("Default", [stretch(), image(WHITE, radius=44, edge=14, raycast=True)]),
            node("Lock", [stretch(), image(LOCKED, radius=44, edge=14, raycast=True)], [
                node("Shade", [rect(size=(w - 40, h - 120), pos=(0, 20)), image("#FFFFFF22", radius=30, raycast=False)]),
            ], active=False),
            # Equipped, or lit by the roulette: raised, mint, with a sun ring (the face that takes taps then).
            node("Select", [rect(size=(w + 20, h + 20), pos=(0, 10)), image(SUN, radius=52, edge=0, raycast=True)], [
                node("Face", [rect(size=(w - 4, h - 4)), image(MINT, radius=44, edge=14, raycast=False)]),
                node("Tick", [rect(size=(64, 64), pos=(w / 2 - 34, h / 2 - 30)), image(WHITE, radius=32, edge=6,
                                                                                      raycast=False)],
                     [node("Dot", [rect(size=(30, 30)), image(MINT, radius=15, raycast=False)])]),
            ], active=False),
            node("Icon", [rect(size=(w - 40, h - 90), pos=(0, 34))]),
            node("Price", [rect(size=(220, 70), pos=(0, -h / 2 + 46)), image(INK + "CC", radius=35, raycast=False)], [
                sprite("Coin", "Coin", (54, 54), pos=(-72, 0)),
                node("text", [rect(size=(150, 64), pos=(24, 2))] + text("0", size=42, bold=True, outline=0)),
            ], active=False),
            node("CanBuy", [rect(size=(58, 58), pos=(-w / 2 + 34, h / 2 - 30)), image(STRAWBERRY, radius=29, edge=6,
                                                                                     raycast=False)],
                 [label("Text", "!", size=40, box=(50, 50), pos=(0, 2), outline=4)], active=False),
        ]}


def skin_page():
    """A page: a grid of cards, three to a row."""
    grid = node("Grid", [rect(size=PAGE, anchor_min=(0.5, 1), pivot=(0.5, 1)),
                         {"type": "LayoutGroup", "fields": {"axis": "Grid", "spacing": GRID_SPACING,
                                                            "cellSize": list(CARD), "constraintCount": 3,
                                                            "padding": [(PAGE[0] - 3 * CARD[0] - 2 * GRID_SPACING) / 2,
                                                                        0, 10, 0]}}])
    return {"name": "Item_SkinPage", "components": [
        # Clear, and touchable: a swipe between the cards turns the page.
        rect(size=PAGE, pivot=(0, 0.5)), image("#FFFFFF00", raycast=True),
        {"type": "Item_BaseSkinPage", "fields": {"_item_origin": "Menus/Item_SkinItem", "_item_parent": "Grid",
                                                 "_rect": "."}}],
        "children": [grid]}


def tab_button():
    """The selector of a tab: a pill with the tab's lit and unlit icon and its name. The
    current tab's selector is not interactable and shows its lit icon on a sun pill."""
    def look(name, message_id, lit, face):
        kids = []
        if lit:
            kids.append(node("Lit", [stretch(), image(SUN, radius=65, edge=12, raycast=False)]))
        kids.append(node("Face", [rect(size=(84, 84), pos=(-125, 4))], face(lit)))
        kids.append(msg_label("Text", message_id, size=48, box=(260, 90), pos=(45, 0),
                              color=INK if lit else "#6E6A7A", outline=0))
        return node(name, [stretch()], kids, active=False)

    def chara(lit):
        return [node("Head", [stretch(), image(CREAM if lit else "#E4DFEC", radius=42, raycast=False)]),
                node("EyeL", [rect(size=(12, 12), pos=(-14, 4)), image(INK, radius=6, raycast=False)]),
                node("EyeR", [rect(size=(12, 12), pos=(14, 4)), image(INK, radius=6, raycast=False)]),
                node("Hat", [rect(size=(90, 26), pos=(0, 40)), image(STRAWBERRY if lit else "#B9B4C4", radius=13,
                                                                      raycast=False)])]

    def pie(lit):
        return [node("Crust", [rect(size=(84, 36), pos=(0, -16)), image(CRUST if lit else "#C9C2D6", radius=18,
                                                                         raycast=False)]),
                node("Cream", [rect(size=(70, 48), pos=(0, 10)), image(CREAM if lit else "#EEEAF3", radius=24,
                                                                        raycast=False)]),
                node("Cherry", [rect(size=(26, 26), pos=(0, 38)), image(STRAWBERRY if lit else "#B9B4C4", radius=13,
                                                                         raycast=False)])]

    return {"name": "Item_SkinTabButton", "components": [
        rect(size=(420, 130)), image(WHITE, radius=65, edge=12, raycast=True),
        {"type": "Button", "fields": {"pressedScale": 0.94, "disabledTint": "#FFFFFF"}}],
        "children": [look("CharaIcon", 1101, True, chara), look("CharaIconOff", 1101, False, chara),
                     look("PieIcon", 1102, True, pie), look("PieIconOff", 1102, False, pie)]}


def skin_tab(index):
    """A tab: its strip of three pages and where its selector goes."""
    return {"name": "Item_SkinListTab", "components": [
        stretch(), {"type": "Item_SkinListTab", "fields": {
            "_page_origin": "Menus/Item_SkinPage", "_strip": "Viewport/Strip",
            "_changebutton_origin": "Menus/Item_SkinTabButton"}}],
        "children": [
            node("Viewport", [rect(size=(PAGE[0], PAGE[1]), pos=(0, 30)), {"type": "RectMask"}], [
                node("Strip", [rect(size=(3 * PAGE[0] + 2 * PAGE_SPACING, PAGE[1]), anchor_min=(0, 0.5), pivot=(0, 0.5)),
                               {"type": "LayoutGroup", "fields": {"axis": "Horizontal", "spacing": PAGE_SPACING}}]),
            ]),
        ]}


def page_dot():
    return {"name": "Item_SkinPageDot", "components": [rect(size=(44, 44))], "children": [
        node("default", [rect(size=(26, 26)), image("#2B214040", radius=13, raycast=False)]),
        node("select", [rect(size=(40, 40)), image(STRAWBERRY, radius=20, edge=4, raycast=False)], active=False),
    ]}


def key_icon():
    return {"name": "Item_SkinKeyIcon", "components": [rect(size=(92, 92)), image(SHADE, radius=46, raycast=False)],
            "children": [
                sprite("off", "Key", (64, 64), colour="#FFFFFF40"),
                sprite("on", "Key", (74, 74), colour=SUN, active=False),
            ]}


def arrow(name, x, flip):
    glyph = "<" if flip else ">"
    return node(name, [rect(size=(80, 150), pos=(x, 30)), image(WHITE + "E6", radius=40, edge=10, raycast=True),
                       {"type": "Button", "fields": {"pressedScale": 0.9}}],
                [label("Text", glyph, size=72, box=(80, 120), pos=(0, 4), color=INK, outline=0)])


# ---------------------------------------------------------------- skin list

def skin_list():
    P = "Panel/"
    # Tab selectors sit above the panel; the panel holds caption, pages, dots and the actions.
    tabs_row = node("Tabs", [rect(size=(870, 130), pos=(0, 320)),
                             {"type": "LayoutGroup", "fields": {"axis": "Horizontal", "spacing": 30,
                                                                "cellSize": [420, 130]}}])
    actions_y = -408
    coin_area = node("CoinReward", [rect(size=(1000, 170), pos=(0, actions_y))], [
        pill_button("Buy", 1103, size=(500, 160), pos=(-215, 0), text_size=60),
        node("GetCoin", [rect(size=(380, 160), pos=(265, 0)), image(MINT, radius=80, edge=14, raycast=True),
                         {"type": "Button", "fields": {"pressedScale": 0.92}}], [
            node("Badge", [rect(size=(74, 74), pos=(-130, 4)),
                           {"type": "Image", "fields": {"sprite": "Play", "raycastTarget": False}}]),
            sprite("Coin", "Coin", (64, 64), pos=(-50, 4)),
            label("Plus", "+", size=56, box=(50, 100), pos=(10, 6)),
            node("Num", [rect(size=(150, 100), pos=(90, 6))] + text("100", size=56, bold=True, align="MiddleLeft")),
        ]),
    ])
    ads_area = node("AdsReward", [rect(size=(1000, 170), pos=(0, actions_y))], [
        pill_button("Random", 1104, colour=SKY, size=(760, 160), badge=True, text_size=54),
    ], active=False)
    # One line beside the key: a longer wording shrinks to fit rather than leave a word alone below.
    chest_hint = msg_label("Text", 1950, size=42, box=(720, 110), pos=(45, 4), color=INK, outline=0)
    chest_hint["components"][1]["fields"].update({"bestFit": True, "minSize": 36, "wrap": False})
    chest_area = node("ChestReward", [rect(size=(1000, 170), pos=(0, actions_y))], [
        node("Hint", [rect(size=(880, 130)), image(WHITE, radius=65, edge=10)], [
            sprite("Key", "Key", (80, 80), pos=(-355, 4), colour=SUN),
            chest_hint,
        ]),
    ], active=False)
    # From just above the small banner along the bottom edge to the middle of the screen.
    panel = node("Panel", [rect(size=(1060, 1000), pos=(0, PANEL_Y)), image(PANEL, radius=64, edge=24)], [
        node("Caption", [rect(size=(900, 80), pos=(0, 415))] + text("", size=48, bold=True, color=INK, outline=0)),
        # Swiped sideways: the current tab's strip is its content.
        node("Tabs", [stretch(), {"type": "ScrollRect", "fields": {"horizontal": True, "vertical": False,
                                                                  "inertia": True, "movementType": "Elastic",
                                                                  "elasticity": 0.1}}]),
        node("Dots", [rect(size=(180, 50), pos=(0, -298)),
                      {"type": "LayoutGroup", "fields": {"axis": "Horizontal", "spacing": 24, "cellSize": [44, 44]}}]),
        # Inside the screen's edges, beside the cards.
        arrow("Left", -495, True), arrow("Right", 495, False),
        coin_area, ads_area, chest_area,
    ])
    top = node("Top", [rect(size=(1080, 150), pos=(0, -SAFE - 20), anchor_min=(0.5, 1), pivot=(0.5, 1))], [
        node("Back", [rect(size=(130, 130), pos=(-440, -10)), image(WHITE, radius=65, edge=12, raycast=True),
                      {"type": "Button", "fields": {"pressedScale": 0.9}}],
             [label("Text", "<", size=80, box=(110, 110), pos=(-4, 4), color=INK, outline=0)]),
    ])
    # A column down the right edge under the coin counter, with it the player's purse: the pair
    # this screen dresses stands in the scene across the top, the thrower's head at the top left.
    keys = node("Keys", [rect(size=(92, 300), pos=(-40, -SAFE - 20 - 110 - 18), anchor_min=(1, 1), pivot=(1, 1)),
                         {"type": "LayoutGroup", "fields": {"axis": "Vertical", "spacing": 12, "cellSize": [92, 92]}}])
    title = node("Title", [rect(size=(520, 120), pos=(0, PANEL_Y + 500)), image(STRAWBERRY, radius=60, edge=14)],
                 [msg_label("Text", 1100, size=70, box=(520, 110), pos=(0, 6))])
    background = node("TabBg", [rect(size=(1080, 1200), pos=(0, -360)), image("#FFFFFF00", raycast=False)])
    root = node("Root", [stretch()], [background, node("TabRow", [stretch()], [tabs_row]), panel, title, top, keys])
    tweens = [
        alpha("in", ".", 0.2, 0, 1, ease="ease_out"),
        tween("Tween_Position", "in", 0.35, {"_target_rect_transform": "Root/Panel", "_from": [0, -1400, 0],
                                             "_to": [0, PANEL_Y, 0]}, ease="ease_out"),
        pop("in", "Root/Title", 0.4, frm=0.4, to=1.0, delay=0.15),
        alpha("out", ".", 0.15, 1, 0),
        tween("Tween_Position", "out", 0.2, {"_target_rect_transform": "Root/Panel", "_from": [0, PANEL_Y, 0],
                                             "_to": [0, -1400, 0]}),
        pop("notice", "Root/Panel/AdsReward/Random/Badge", 0.8, frm=1.0, to=1.15, ease="smooth",
            _play_type="PingPong"),
    ]
    fields = {
        "_camera_name": "", "_allocate_to_camera_nearclip": False,
        "_tab_origin": "Menus/Item_SkinListTab", "_tab_parent": "Root/Panel/Tabs",
        "_tab_button_parent": "Root/TabRow/Tabs",
        "_pagebar_origin": "Menus/Item_SkinPageDot", "_pagebar_parent": "Root/Panel/Dots",
        "_keyIcon_origin": "Menus/Item_SkinKeyIcon", "_keyIcon_parent": "Root/Keys",
        "_rewardTypeText": "Root/Panel/Caption", "_scroll": "Root/Panel/Tabs",
        "_coinRewardObj": "Root/Panel/CoinReward", "_adsRewardObj": "Root/Panel/AdsReward",
        "_chestRewardObj": "Root/Panel/ChestReward",
        "_GetCoinText": "Root/Panel/CoinReward/GetCoin/Num", "_buyButton": "Root/Panel/CoinReward/Buy",
        "_getCoinButton": "Root/Panel/CoinReward/GetCoin", "_randomButton": "Root/Panel/AdsReward/Random",
        "_backButton": "Root/Top/Back",
        "_leftArrow": "Root/Panel/Left", "_rightArrow": "Root/Panel/Right",
        "_tab_bg": "Root/TabBg", "_chara_bg_color": "#FFE7C2", "_ball_bg_color": "#D6F3FF",
        "_AdsGetCoinNum": 100, "production_time": 3, "select_wait_time": 0.2,
        "_reposition_time": 0.35, "_reposition_power": 0.2,
    }
    return camera_canvas("Canvas_SkinList", "Menu_SkinList", fields, [root], sorting=320, tweens=tweens)


# ---------------------------------------------------------------- new-skin offer

def new_skin():
    B = "BackGround/"
    card = node("SkinRoot", [rect(size=(520, 560), pos=(0, 60))], [
        node("Glow", [rect(size=(600, 600)), image(SUN + "66", radius=300, raycast=False)]),
        node("Item", [stretch(), image(WHITE, radius=60, edge=18, raycast=False)], [
            node("Icon", [rect(size=(440, 430), pos=(0, 40))]),
            node("Price", [rect(size=(280, 90), pos=(0, -230)), image(INK + "CC", radius=45, raycast=False)], [
                sprite("Coin", "Coin", (66, 66), pos=(-90, 0)),
                node("Text", [rect(size=(170, 80), pos=(30, 2))] + text("0", size=52, bold=True, outline=0)),
            ]),
        ]),
        {"name": "Item_NewSkin", "components": [stretch(), {"type": "Item_NewSkin", "fields": {
            "_skin_root": B + "SkinRoot/Item/Icon"}}]},
    ])
    ribbon = node("Ribbon", [rect(size=(760, 150), pos=(0, 520)), image(STRAWBERRY, radius=75, edge=16)],
                  [msg_label("Text", 1070, size=78, box=(720, 120), pos=(0, 8))])
    get = pill_button("Get", 1071, size=(560, 170), pos=(0, -420), text_size=64)
    get["children"].append(sprite("Coin", "Coin", (70, 70), pos=(-200, 6)))
    later = pill_button("Later", 1022, colour=WHITE, size=(400, 120), pos=(0, -600), text_size=46, ink=True)
    root = node("BackGround", [stretch()], [node("Dim", [stretch(), image(DIM, raycast=True)]), ribbon, card, get,
                                            later])
    tweens = [
        alpha("in", ".", 0.2, 0, 1, ease="ease_out"),
        alpha("out", ".", 0.2, 1, 0),
        pop("on_open_menu", B + "SkinRoot", 0.45, frm=0.3, to=1.0),
        pop("on_open_menu", B + "Ribbon", 0.4, frm=0.5, to=1.0, delay=0.1),
        pop("on_open_menu", B + "Get", 0.35, frm=0.0, to=1.0, delay=0.3),
        pop("on_open_menu", B + "Later", 0.35, frm=0.0, to=1.0, delay=0.45),
        tween("Tween_Rotation", "on_open_menu", 6.0, {"_target_transform": B + "SkinRoot/Glow", "_from": [0, 0, 0],
                                                       "_to": [0, 0, 360], "_play_type": "Loop"}, ease="linear"),
    ]
    fields = {"_camera_name": "", "_allocate_to_camera_nearclip": False,
              "_get_button": B + "Get", "_later_button": B + "Later",
              "_skin_icon": B + "SkinRoot/Item_NewSkin", "_coin_num": B + "SkinRoot/Item/Price/Text"}
    return camera_canvas("Canvas_NewSkin", "Menu_NewSkin", fields, [root], sorting=360, tweens=tweens)


if __name__ == "__main__":
    for tree in (skin_card(), skin_page(), tab_button(), skin_tab(0), page_dot(), key_icon(), skin_list(),
                 new_skin()):
        write(POOL_DIR, tree)
