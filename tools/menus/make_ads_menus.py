#!/usr/bin/env python3
"""Writes the template of the ad screen ("Ads_manager", the pooled object the
screens rent to show banners, interstitials and rewarded videos), and the
drawings of the ad simulator that stands in for the ad services on this
machine: the full-screen advertisement card and the two banners.

The simulator's ads advertise a made-up product, "Sunny Jam", on a dark
backdrop so that they never pass for a screen of the game itself.

Run from the repository root: python3 tools/menus/make_ads_menus.py
"""
from make_system_menus import (CREAM, CRUST, INK, MINT, POOL_DIR, SKY, STRAWBERRY, SUN, WHITE, button, image, label,
                               node, rect, stretch, text, tween, write)

STAND_IN_DIR = "content/StandIns"
NIGHT = "#1C1630"
GLASS = "#FFFFFFB0"


def ads_manager():
    # Nothing to draw: the ads themselves are drawn by the ad services.
    return {"name": "Ads_manager", "components": [{"type": "Menu_Ads", "fields": {}}]}


def jam_jar(name, scale=1.0, pos=(0, 0)):
    """A jar of strawberry jam with a crust-coloured lid and a cream label."""
    def s(v):
        return v * scale
    return node(name, [rect(size=(s(360), s(460)), pos=pos)], [
        node("Glass", [rect(size=(s(340), s(380)), pos=(0, s(-30))), image(GLASS, radius=s(70), edge=s(16),
                                                                           raycast=False)]),
        node("Jam", [rect(size=(s(300), s(300)), pos=(0, s(-50))), image(STRAWBERRY, radius=s(56), edge=s(14),
                                                                         raycast=False)]),
        node("Lid", [rect(size=(s(370), s(100)), pos=(0, s(190))), image(CRUST, radius=s(30), edge=s(14),
                                                                         raycast=False)]),
        node("Label", [rect(size=(s(260), s(140)), pos=(0, s(-40))), image(CREAM, radius=s(24), raycast=False)],
             [node("Text", [rect(size=(s(240), s(120)))] + text("Sunny\nJam", size=s(46), bold=True, color=INK,
                                                                outline=0))]),
    ])


def sun(name, size, pos):
    return node(name, [rect(size=(size, size), pos=pos), image(SUN, radius=size / 2, raycast=False)])


def ad_card():
    """Full screen, above everything else the game draws (the fades sit at 1000, dialogs at 1300)."""
    product = node("Product", [rect(size=(900, 900), pos=(0, 130))], [
        sun("Sun", 760, (0, 60)),
        node("Ray_Left", [rect(size=(60, 220), pos=(-440, 60)), image(SUN, radius=30, raycast=False)]),
        node("Ray_Right", [rect(size=(60, 220), pos=(440, 60)), image(SUN, radius=30, raycast=False)]),
        jam_jar("Jar", scale=1.3, pos=(0, 0)),
    ])
    children = [
        # Swallows every touch: nothing behind the card can be pressed while it is up.
        node("Backdrop", [stretch(), image(NIGHT, raycast=True)]),
        node("Header", [rect(size=(0, 240), anchor_min=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1), pos=(0, -110))],
             [label("Title", "Advertisement", size=96, box=(760, 140), pos=(0, 40), outline=8),
              label("Kind", "", size=44, bold=False, box=(900, 70), pos=(0, -70), color=CREAM, outline=0)]),
        product,
        label("Tagline", "Spread the sunshine!", size=78, box=(980, 130), pos=(0, -360), color=SUN, outline=6),
        label("Countdown", "", size=56, bold=False, box=(900, 100), pos=(0, -540), outline=5),
        node("Bar", [rect(size=(820, 44), pos=(0, -630)), image("#FFFFFF40", radius=22, raycast=False)], [
            node("Fill", [rect(size=(0, 0), anchor_min=(0, 0), anchor_max=(0, 1), pivot=(0, 0.5)),
                          image(SUN, radius=22, raycast=False)])]),
        label("FinePrint", "A pretend ad: nothing here is for sale.", size=44, bold=False, box=(960, 70),
              pos=(0, -760), color=CREAM, outline=0),
        node("Button_Close", [rect(size=(130, 130), anchor_min=(1, 1), pos=(-105, -180)),
                              image(WHITE, radius=75, edge=12, raycast=True),
                              {"type": "Button", "fields": {"pressedScale": 0.9}}],
             [label("Text", "X", size=64, box=(110, 110), pos=(0, 4), color=INK, outline=0)], active=False),
    ]
    comps = [
        {"type": "Canvas", "fields": {"sortingOrder": 2000}},
        {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920]}},
        stretch(),
        # The product pops in when the ad starts, and the close button when it may be used; the sun
        # behind the jar keeps turning while the ad plays.
        tween("Tween_Scale", "in", 0.35, {"_target_transform": "Product", "_from": [0.85, 0.85, 1],
                                          "_to": [1, 1, 1]}, ease="pop"),
        tween("Tween_Scale", "closable", 0.3, {"_target_transform": "Button_Close", "_from": [0.5, 0.5, 1],
                                                "_to": [1, 1, 1]}, ease="pop"),
        tween("Tween_Scale", "playing", 1.2, {"_target_transform": "Product/Jar", "_from": [1, 1, 1],
                                               "_to": [1.04, 1.04, 1], "_play_type": "PingPong"}),
    ]
    return {"name": "AdCard", "components": comps, "children": children, "active": False}


def ad_banners():
    """The small banner (a strip at the bottom) and the rectangle (in the centre); one shows at a time."""
    badge = lambda pos: node("Badge", [rect(size=(90, 56), pos=pos), image(SUN, radius=14, raycast=False)],
                             [label("Text", "AD", size=34, box=(80, 50), color=INK, outline=0)])
    small = node("Small", [rect(size=(0, 170), anchor_min=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0)),
                           image(WHITE, raycast=True)], [
        node("Edge", [rect(size=(0, 8), anchor_min=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1)),
                      image(INK, raycast=False)]),
        jam_jar("Jar", scale=0.3, pos=(-430, 0)),
        node("Text", [rect(size=(760, 120), pos=(0, 0))] +
             text("Sunny Jam - spread the sunshine!", size=42, bold=True, color=INK, outline=0)),
        badge((470, 40)),
    ], active=False)
    # A banner is the ad service's view over the game: touches on it stay there.
    large = node("Large", [rect(size=(900, 750)), image(NIGHT, radius=40, edge=16, raycast=True)], [
        sun("Sun", 420, (0, 110)),
        jam_jar("Jar", scale=0.75, pos=(0, 90)),
        label("Name", "Sunny Jam", size=76, box=(800, 100), pos=(0, -175), outline=6),
        node("Shop", [rect(size=(420, 100), pos=(0, -295)), image(STRAWBERRY, radius=55, edge=10, raycast=False)],
             [label("Text", "Shop now", size=50, box=(380, 90), pos=(0, 4))]),
        badge((380, 320)),
    ], active=False)
    comps = [
        # Above the screens and their fades, below the system dialogs.
        {"type": "Canvas", "fields": {"sortingOrder": 1050}},
        {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920]}},
        stretch(),
    ]
    return {"name": "AdBanner", "components": comps, "children": [small, large]}


def ad_showcase():
    """The --ads-showcase screen: one button per kind of ad, and the last result."""
    # Above and below the centre, which the large banner covers.
    rows = [("Button_Small", "Small banner", True, 720), ("Button_Large", "Large banner", True, 570),
            ("Button_Remove", "No banner", False, 420), ("Button_Rewarded", "Rewarded video", True, -420),
            ("Button_Interstitial", "Interstitial", True, -570)]
    buttons = [button(name, caption, primary=primary, size=(620, 130), pos=(0, y), caption_size=52)
               for name, caption, primary, y in rows]
    children = [
        node("Backdrop", [stretch(), image(SKY, raycast=False)]),
        label("Title", "Ad showcase", size=72, box=(900, 110), pos=(0, 840)),
        node("Buttons", [stretch()], buttons),
        node("Result", [rect(size=(800, 110), pos=(0, -720)), image(MINT, radius=55, edge=12, raycast=False)],
             [label("Text", "", size=52, box=(760, 90), pos=(0, 4))]),
    ]
    fields = {"_button_small": "Buttons/Button_Small", "_button_large": "Buttons/Button_Large",
              "_button_remove": "Buttons/Button_Remove", "_button_rewarded": "Buttons/Button_Rewarded",
              "_button_interstitial": "Buttons/Button_Interstitial", "_result": "Result/Text"}
    comps = [
        {"type": "Canvas", "fields": {"sortingOrder": 10}},
        {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920]}},
        stretch(),
        {"type": "AdShowcase", "fields": fields},
    ]
    return {"name": "AdShowcase", "components": comps, "children": children}


if __name__ == "__main__":
    write(POOL_DIR, ads_manager())
    write(STAND_IN_DIR, ad_card())
    write(STAND_IN_DIR, ad_banners())
    write(STAND_IN_DIR, ad_showcase())
