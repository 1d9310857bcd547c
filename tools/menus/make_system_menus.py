#!/usr/bin/env python3
"""Writes the templates of the system screens (logo, common dialog, policy,
error, licence, review prompt) and of the screen fades.

Layout is for the 1080 x 1920 portrait reference canvas: rounded cream
panels with a darker bottom lip, strawberry primary buttons, white
secondary buttons, white text with an ink outline. Screens pop in
(scale 0.9 -> 1.05 -> 1 over 0.3 s) and leave in 0.2 s.

Run from the repository root: python3 tools/menus/make_system_menus.py
"""
import json
import os

CREAM = "#FFF4DC"
CRUST = "#E0A458"
STRAWBERRY = "#FF5A7A"
MINT = "#4ED6B5"
SKY = "#7FD3FF"
SUN = "#FFD34E"
INK = "#2B2140"
WHITE = "#FFFFFF"
DIM = "#2B2140A0"

LOGO_DIR = "content/AssetBundles/InApp/Part/Logo"
POOL_DIR = "content/AssetBundles/InApp/Resource/Menus"


def rect(size=(100, 100), pos=(0, 0), anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
        "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}}


def stretch():
    return rect(size=(0, 0), anchor_min=(0, 0), anchor_max=(1, 1))


# Touches: only what a player is meant to touch catches them (buttons, the play screen's
# drag area, scrolled strips), and the full-screen backdrop of a modal screen, so that
# nothing behind it can be pressed. Everything else is drawing and lets touches through.
def image(color, radius=0, edge=0, raycast=False):
    fields = {"color": color, "raycastTarget": raycast}
    if radius:
        fields["cornerRadius"] = radius
    if edge:
        fields["bottomEdge"] = edge
    return {"type": "Image", "fields": fields}


def text(value, size=56, bold=False, color=WHITE, align="MiddleCenter", outline=6):
    comps = [{"type": "Text", "fields": {
        "text": value, "fontSize": size, "bold": bold, "color": color, "alignment": align,
        "raycastTarget": False}}]
    if outline:
        comps.append({"type": "Outline", "fields": {"effectColor": INK, "effectDistance": [outline, -outline]}})
    return comps


def node(name, components, children=(), active=True):
    n = {"name": name, "components": list(components)}
    if not active:
        n["active"] = False
    if children:
        n["children"] = list(children)
    return n


def body(name, value, size=50, box=(780, 300), pos=(0, 0), align="MiddleCenter"):
    """Running text on a cream panel: ink, so that longer sentences stay easy to read."""
    return node(name, [rect(size=box, pos=pos)] + text(value, size=size, color=INK, align=align, outline=0))


def label(name, value, size=56, bold=True, box=(600, 120), pos=(0, 0), **kw):
    return node(name, [rect(size=box, pos=pos)] + text(value, size=size, bold=bold, **kw))


def button(name, caption, primary=True, size=(560, 170), pos=(0, 0), caption_name="Text", caption_size=60):
    colour = STRAWBERRY if primary else WHITE
    # Secondary buttons are white, so their captions are ink rather than outlined white.
    caption_style = {} if primary else {"color": INK, "outline": 0}
    return node(name, [rect(size=size, pos=pos), image(colour, radius=size[1] / 2, edge=14, raycast=True),
                       {"type": "Button", "fields": {"pressedScale": 0.92}}],
                [label(caption_name, caption, size=caption_size, box=(size[0] - 40, size[1] - 30), pos=(0, 6),
                       **caption_style)])


def tween(kind, group, duration, fields, ease="smooth", ignore_timescale=True):
    f = {"_group_name": group, "_duration": duration, "_ease": ease, "_is_ignore_timescale": ignore_timescale}
    f.update(fields)
    if "_curve" in fields:
        # Fields load in key order, so a named ease would replace the drawn curve.
        del f["_ease"]
    return {"type": kind, "enabled": False, "fields": f}


def pop_tweens(target="Root"):
    """The screens' entrance and exit on the panel, and the fade of the whole canvas."""
    return [
        tween("Tween_Scale", "in", 0.3, {"_target_transform": target, "_from": [0.9, 0.9, 1], "_to": [1, 1, 1]},
              ease="pop"),
        tween("Tween_Alpha", "in", 0.15, {"_target_canvas_group": ".", "_from": 0, "_to": 1}, ease="ease_out"),
        tween("Tween_Scale", "out", 0.2, {"_target_transform": target, "_from": [1, 1, 1], "_to": [0.9, 0.9, 1]}),
        tween("Tween_Alpha", "out", 0.2, {"_target_canvas_group": ".", "_from": 1, "_to": 0}),
    ]


# Drawing order: screens below 1000, the fades at 1000, and the system dialogs above
# them, since the consent and the error dialog can come up while a fade covers the game.
def screen(name, menu_type, menu_fields, panel_children, sorting, panel_size=(920, 1100), panel_pos=(0, 0),
           dim=DIM, extra_tweens=(), backdrop=None):
    """A full-screen menu: dim backdrop, a rounded panel in "Root", and the input mask last (frontmost)."""
    children = []
    if backdrop:
        children.append(backdrop)
    if dim:
        children.append(node("Dim", [stretch(), image(dim, raycast=True)]))
    children.append(node("Root", [rect(size=(0, 0), anchor_min=(0, 0), anchor_max=(1, 1))], [
        node("Panel", [rect(size=panel_size, pos=panel_pos), image(CREAM, radius=56, edge=22)], panel_children)]))
    children.append(node("Mask", [stretch(), {"type": "BlockingGraphic", "fields": {"raycastTarget": False}}]))
    comps = [
        {"type": "Canvas", "fields": {"sortingOrder": sorting}},
        {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920]}},
        stretch(),
        {"type": "CanvasGroup", "fields": {"alpha": 1}},
        {"type": menu_type, "fields": menu_fields},
    ] + pop_tweens() + list(extra_tweens)
    return {"name": name, "components": comps, "children": children}


def ribbon(value, width=760, pos=(0, 0)):
    """The title band across the top of a panel."""
    return node("Title", [rect(size=(width, 150), pos=pos), image(STRAWBERRY, radius=75, edge=14)],
                [label("Text", value, size=68, box=(width - 60, 120), pos=(0, 8))])


def common():
    top = 550 - 110
    panel = [
        node("Title", [rect(size=(760, 150), pos=(0, top)), image(STRAWBERRY, radius=75, edge=14)],
             [label("Text", "Notice", size=68, box=(700, 120), pos=(0, 8))]),
        body("Message", "", size=52, box=(780, 520), pos=(0, 60)),
        node("OnlyOk", [rect(size=(860, 200), pos=(0, -400))], [button("Button_Ok", "OK")]),
        node("YesBack", [rect(size=(860, 200), pos=(0, -400))], [
            button("Button_Back", "Back", primary=False, size=(380, 170), pos=(-205, 0)),
            button("Button_Yes", "OK", size=(380, 170), pos=(205, 0))], active=False),
    ]
    fields = {
        "_title_object": "Root/Panel/Title", "_title_text": "Root/Panel/Title/Text",
        "_message_text": "Root/Panel/Message",
        "_onlyok_object": "Root/Panel/OnlyOk", "_yes_back_object": "Root/Panel/YesBack",
        "_onlyok_text": "Root/Panel/OnlyOk/Button_Ok/Text", "_yes_text": "Root/Panel/YesBack/Button_Yes/Text",
        "_back_text": "Root/Panel/YesBack/Button_Back/Text",
        "_onlyok_button": "Root/Panel/OnlyOk/Button_Ok", "_yes_button": "Root/Panel/YesBack/Button_Yes",
        "_back_button": "Root/Panel/YesBack/Button_Back",
    }
    return screen("Canvas_Common", "Menu_Common", fields, panel, sorting=1200)


def error():
    panel = [
        ribbon("No connection", pos=(0, 330)),
        # A little unplugged cable: two rounded plugs that do not meet.
        node("Plug_Left", [rect(size=(150, 90), pos=(-110, 150)), image(SKY, radius=30, edge=10)]),
        node("Plug_Right", [rect(size=(150, 90), pos=(110, 150)), image(SKY, radius=30, edge=10)]),
        body("Message", "We couldn't reach the internet.\nPlease check your connection\nand try again.",
             box=(780, 300), pos=(0, -60)),
        button("Button_Ok", "OK", pos=(0, -300)),
    ]
    on_open = [tween("Tween_Rotation", "on_open_menu", 0.6,
                     {"_target_transform": "Root/Panel/Plug_Right", "_from": [0, 0, -8], "_to": [0, 0, 8],
                      "_play_type": "PingPong"})]
    return screen("Canvas_Error", "Menu_Error", {"_ok_button": "Root/Panel/Button_Ok"}, panel, sorting=1300,
                  panel_size=(920, 900), extra_tweens=on_open)


def policy():
    panel = [
        ribbon("Welcome!", pos=(0, 560)),
        # A pie with a cherry, so the first thing a new player sees is the game's own look.
        node("Pie", [rect(size=(300, 300), pos=(0, 310))], [
            node("Crust", [rect(size=(300, 120), pos=(0, -60)), image(CRUST, radius=60, edge=14)]),
            node("Cream", [rect(size=(260, 190), pos=(0, 20)), image(WHITE, radius=95, edge=0)]),
            node("Cherry", [rect(size=(90, 90), pos=(0, 120)), image(STRAWBERRY, radius=45, edge=8)]),
        ]),
        body("Message",
             "Before you start throwing pies,\nplease read our Privacy Policy\nand Terms of Use.\n\n"
             "Tap \"Agree\" if you accept them.",
             size=50, box=(820, 420), pos=(0, -20)),
        button("Button_Policy", "Privacy Policy", primary=False, size=(390, 130), pos=(-205, -300),
               caption_size=44),
        button("Button_Terms", "Terms of Use", primary=False, size=(390, 130), pos=(205, -300), caption_size=44),
        button("Button_Agree", "Agree", size=(640, 180), pos=(0, -520), caption_size=68),
    ]
    on_open = [tween("Tween_Scale", "on_open_menu", 0.8,
                     {"_target_transform": "Root/Panel/Button_Agree", "_from": [1, 1, 1], "_to": [1.06, 1.06, 1],
                      "_play_type": "PingPong"})]
    fields = {"_agree_button": "Root/Panel/Button_Agree", "_policy_button": "Root/Panel/Button_Policy",
              "_terms_button": "Root/Panel/Button_Terms"}
    clouds = [node("Cloud_%d" % i, [rect(size=size, pos=pos), image("#FFFFFFCC", radius=size[1] / 2)])
              for i, (size, pos) in enumerate([((360, 120), (-330, 830)), ((260, 90), (360, 760)),
                                               ((300, 100), (-380, -800)), ((380, 130), (300, -860))])]
    # The consent stands alone: nothing behind it can be pressed.
    backdrop = node("Backdrop", [stretch(), image(SKY, raycast=True)], clouds)
    return screen("Canvas_Policy", "Menu_Policy", fields, panel, sorting=1100, panel_size=(940, 1340),
                  extra_tweens=on_open, backdrop=backdrop, dim=None)


LICENSE_TEXT = (
    "Pie Party is made with these\nlibraries and this font.\nThank you to their authors!\n\n"
    "SDL2 - zlib licence\nlibepoxy - MIT licence\nBullet Physics - zlib licence\n"
    "OpenAL Soft - LGPL 2 or later\nnlohmann/json - MIT licence\nOpenSSL - Apache licence 2.0\n"
    "GLM - MIT licence\nstb - public domain / MIT\nlibzip - BSD 3-clause licence\n"
    "Comfortaa - SIL Open Font\nLicence 1.1\n\n"
    "The full licence texts come\nwith each package in\n/usr/share/doc.")


def license_menu():
    panel = [
        ribbon("Licences", pos=(0, 640)),
        node("Scroll", [rect(size=(820, 1060), pos=(0, 0)), image("#FFFFFF80", radius=32, raycast=True),
                        {"type": "RectMask"},
                        {"type": "ScrollRect", "fields": {"content": "Root/Panel/Scroll/Content",
                                                          "viewport": "Root/Panel/Scroll", "horizontal": False}}],
             [node("Content", [rect(size=(780, 1500), anchor_min=(0.5, 1), pivot=(0.5, 1), pos=(0, -20))],
                   [node("Text", [stretch()] + text(LICENSE_TEXT, size=40, color=INK, align="UpperCenter", outline=0))])]),
        button("Button_Close", "Close", pos=(0, -650)),
    ]
    fields = {"_scroll_rect": "Root/Panel/Scroll", "_close_button": "Root/Panel/Button_Close"}
    return screen("Canvas_License", "Menu_License", fields, panel, sorting=420, panel_size=(940, 1500))


def app_review():
    stars = [node("Star_%d" % i, [rect(size=(110, 110), pos=(-240 + 120 * i, 190)), image(SUN, radius=55, edge=10)])
             for i in range(5)]
    panel = [ribbon("Enjoying Pie Party?", width=820, pos=(0, 420))] + stars + [
        body("Message", "If you like the game, a review\nin the store helps a lot!", box=(800, 220), pos=(0, 10)),
        button("Button_Review", "Write a review", size=(640, 170), pos=(0, -200)),
        button("Button_Close", "Not now", primary=False, size=(480, 140), pos=(0, -390), caption_size=50),
    ]
    twinkle = [tween("Tween_Scale", "in", 0.4, {"_target_transform": "Root/Panel/Star_%d" % i,
                                               "_from": [0.4, 0.4, 1], "_to": [1, 1, 1], "_delay": 0.06 * i},
                     ease="pop") for i in range(5)]
    fields = {"_review_button": "Root/Panel/Button_Review", "_close_button": "Root/Panel/Button_Close"}
    return screen("Canvas_AppReview", "Menu_AppReview", fields, panel, sorting=420, panel_size=(920, 1040),
                  extra_tweens=twinkle)


def logo():
    pie = node("Pie", [rect(size=(420, 420), pos=(0, 200))], [
        node("Crust", [rect(size=(420, 170), pos=(0, -80)), image(CRUST, radius=85, edge=20)]),
        node("Cream", [rect(size=(360, 260), pos=(0, 30)), image(WHITE, radius=130)]),
        node("Cherry", [rect(size=(120, 120), pos=(0, 170)), image(STRAWBERRY, radius=60, edge=10)]),
    ])
    logo0 = node("Logo_0", [stretch()], [
        pie,
        label("Name", "Pie Party", size=150, box=(1000, 220), pos=(0, -130), outline=10),
        label("Tagline", "throw. splat. giggle.", size=54, bold=False, box=(900, 100), pos=(0, -280), color=INK,
              outline=0),
    ])
    star = node("Star", [rect(size=(90, 90), pos=(300, 430)), image(SUN, radius=45, edge=8)], active=False)
    comps = [
        {"type": "Canvas", "fields": {"sortingOrder": 100}},
        {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920]}},
        stretch(),
        {"type": "CanvasGroup", "fields": {"alpha": 1}},
        {"type": "Menu_Logo", "fields": {"_logo_objects": ["Logo_0"], "_wait_time": 3.0, "_star_object": "Star",
                                            # The logos chime on their own; the screen itself opens quietly.
                                            "_se_open": "", "_se_close": ""}},
        tween("Tween_Scale", "in", 0.3, {"_target_transform": "Logo_0/Pie", "_from": [0.9, 0.9, 1],
                                         "_to": [1, 1, 1]}, ease="pop"),
        tween("Tween_Rotation", "in", 0.3, {"_target_transform": "Star", "_from": [0, 0, -30], "_to": [0, 0, 0]},
              ease="ease_out"),
    ]
    return {"name": "Canvas_Logo", "components": comps,
            "children": [node("Backdrop", [stretch(), image(CREAM)]), logo0, star]}


def fades():
    """The colour fade and the pie wipe, over everything else."""
    # Both cover the screen while they run, so no touch reaches a screen that is changing.
    colour = node("Fade", [stretch(), image("#00000000", raycast=True),
                           {"type": "Fade", "fields": {"_image": "Fade", "_duration": 0.5}}], active=False)
    pie = node("PieFade", [stretch(), {"type": "PieFade"},
                           tween("Tween_Scale", "start", 0.45, {"_target_transform": "PieFade/Pie",
                                                               "_from": [0, 0, 1], "_to": [1, 1, 1]}, ease="ease_out"),
                           tween("Tween_Rotation", "start", 0.45, {"_target_transform": "PieFade/Pie",
                                                                   "_from": [0, 0, -180], "_to": [0, 0, 0]},
                                 ease="ease_out"),
                           tween("Tween_Scale", "end", 0.35, {"_target_transform": "PieFade/Pie",
                                                             "_from": [1, 1, 1], "_to": [0, 0, 1]}),
                           tween("Tween_Rotation", "end", 0.35, {"_target_transform": "PieFade/Pie",
                                                                 "_from": [0, 0, 0], "_to": [0, 0, 180]})],
               [node("Pie", [rect(size=(2400, 2400)), image(CRUST, radius=1200, raycast=True)], [
                   node("Cream", [rect(size=(2040, 2040)), image(CREAM, radius=1020)]),
                   node("Cherry", [rect(size=(480, 480), pos=(0, 200)), image(STRAWBERRY, radius=240)])])],
               active=False)
    comps = [{"type": "Canvas", "fields": {"sortingOrder": 1000}},
             {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920]}}, stretch()]
    return {"name": "Canvas_Fade", "components": comps, "children": [colour, pie]}


def write(directory, tree):
    os.makedirs(directory, exist_ok=True)
    path = os.path.join(directory, tree["name"] + ".template.json")
    with open(path, "w") as out:
        json.dump(tree, out, indent=1)
        out.write("\n")
    print("wrote", path)


if __name__ == "__main__":
    for tree in (logo(), common(), policy(), error(), fades()):
        write(LOGO_DIR, tree)
    for tree in (license_menu(), app_review()):
        write(POOL_DIR, tree)
