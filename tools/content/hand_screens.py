"""The hand screens: the HUD's hand button, the hand selection overlay with its list item, the reward
offer window, their icons and the button click sound. Called from spine_content.py, which places the
button and the overlay in the HUD of the main scene.
"""

import math
import os

import media
from engine_schema import asset, rect, ref, rgb

HUD = "HUD"
FONT = "DejaVuSans-Bold"
INK = [0.16, 0.2, 0.33, 1]  # the dark blue of button labels
CLICK = "Sounds/UI/Click"










def centred(pos=(0, 0), size=(100, 100)):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def fill():
    return rect((0, 0), (1, 1), size=(0, 0))


def text(value, size, colour=(1, 1, 1, 1), align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": list(colour),
            "raycastTarget": False, "font": FONT}


def outline(colour=(0.1, 0.12, 0.25, 1), offset=5):
    return {"type": "TextOutline", "color": list(colour), "offset": offset}


def image(colour, sprite="Sprites/Rounded", raycast=False):
    c = {"type": "Image", "color": list(colour), "raycastTarget": raycast}
    if sprite:
        c["sprite"] = asset(sprite)
    if sprite == "Sprites/Rounded":
        c["type_"] = "Sliced"
    return c


def fix_image(c):
    if "type_" in c:
        c["imageType"] = c.pop("type_")
    return c


def ui(name, components, children=None, active=True):
    node = {"name": name, "components": [fix_image(c) for c in components]}
    if not active:
        node["active"] = False
    if children:
        node["children"] = children
    return node


def button(path, colour, pressed=0.78):
    """Tint on press (the pressed state). The click sound is the game's, played for every button's
    click; a sound of the button's own on top played it twice."""
    return [{"type": "Button", "targetGraphic": ref(path, "Image"),
             "pressedColor": [pressed, pressed, pressed, 1]}]


# --- the HUD's hand button and the overlay -------------------------------------------------------

def hand_button():
    path = f"{HUD}/HandButton"
    return ui("HandButton", [rect((1, 1), (1, 1), (-110, -130), (160, 160)), image(rgb("#ffffff", 0.95), raycast=True),
                             {"type": "UiButton"}] + button(path, None), [
        ui("Icon", [rect((0.5, 0.5), (0.5, 0.5), (0, 12), (118, 118)), image([1, 1, 1, 1], "HandImages/Small/HandPunch")]),
        ui("Label", [rect((0, 0), (1, 0), (0, 22), (0, 40)), text("HANDS", 30, INK)]),
    ], active=False)


def select_hand_window():
    path = f"{HUD}/SelectHandWindow"
    close = f"{path}/Panel/CloseButton"
    return ui("SelectHandWindow", [fill(), image(rgb("#0b1026", 0.72), None, raycast=True), {
        "type": "SelectHandWindow",
        "selectHandItemTemplate": asset("Templates/SelectHandItem"),
        "contentRoot": ref(f"{path}/Panel/Content"),
        "closeButton": ref(close, "UiButton")}], [
        ui("Panel", [centred((0, -30), (980, 1480)), image(rgb("#fff4dc"))], [
            ui("Header", [rect((0, 1), (1, 1), (0, -20), (-40, 170), (0.5, 1)), image(rgb("#ff8a3d"))], [
                ui("Title", [fill(), text("HANDS", 96), outline(rgb("#8a3000"), 6)]),
            ]),
            ui("Content", [rect((0.5, 1), (0.5, 1), (0, -230), (940, 1200), (0.5, 1)),
                           {"type": "UiGridLayout", "cellSize": [290, 290], "spacing": [22, 22], "columns": 3}]),
            ui("CloseButton", [rect((1, 1), (1, 1), (-20, 20), (130, 130), (0.5, 0.5)),
                               image(rgb("#e63946"), "Sprites/Circle", raycast=True), {"type": "UiButton"}]
               + button(close, None), [
                ui("Icon", [centred((0, 0), (70, 70)), image([1, 1, 1, 1], "Sprites/Icons/Close")])]),
        ]),
    ], active=False)


def select_hand_item():
    get = "GetButton"
    return ui("SelectHandItem", [rect((0.5, 1), (0.5, 1), size=(290, 290)), {
        "type": "SelectHandItem", "color": [1, 1, 1, 0], "raycastTarget": True,
        "getButtonImage": ref(get, "Image"),
        "unlockLevelObject": ref("Lock"),
        "unlockLevelText": ref("Lock/Level", "Text"),
        "handImage": ref("Hand", "Image"),
        "equippedMark": ref("Equipped")},
        {"type": "Button", "targetGraphic": ref("Card", "Image"),
         "onClick": [{"target": ref("", "SelectHandItem"), "method": "OnSelected"}]}], [
        ui("Card", [fill(), image(rgb("#dbe9ff"))]),
        ui("Equipped", [fill(), image(rgb("#3ddc84"))], [
            ui("Inner", [rect((0, 0), (1, 1), size=(-16, -16)), image(rgb("#dbe9ff"))]),
            ui("Check", [rect((1, 1), (1, 1), (-34, -34), (64, 64)), image([1, 1, 1, 1], "Sprites/Icons/Check")]),
        ], active=False),
        ui("Hand", [centred((0, 12), (236, 236)), image([1, 1, 1, 1], None)]),
        ui("Lock", [rect((0, 0), (1, 0), (0, 44), (-30, 72)), image(rgb("#1d2a44", 0.85))], [
            ui("Icon", [rect((0, 0.5), (0, 0.5), (42, 0), (52, 52)), image([1, 1, 1, 1], "Sprites/Icons/Lock")]),
            ui("Level", [rect((0, 0), (1, 1), (26, 0), (-60, 0)), text("Lv.0", 44), outline()]),
        ], active=False),
        ui(get, [rect((0, 0), (1, 0), (0, 46), (-30, 78)), image(rgb("#2ec27e"), raycast=True),
                 {"type": "Button", "targetGraphic": ref(get, "Image"),
                  "onClick": [{"target": ref("", "SelectHandItem"), "method": "OnGetButtonClicked"}]}], [
            ui("Icon", [rect((0, 0.5), (0, 0.5), (46, 0), (54, 54)), image([1, 1, 1, 1], "Sprites/Icons/Play")]),
            ui("Label", [rect((0, 0), (1, 1), (28, 0), (-60, 0)), text("GET", 46), outline(rgb("#0d5c36"), 4)]),
        ], active=False),
    ])


# --- the reward offer ----------------------------------------------------------------------------

def reward_window():
    return ui("UiRewardHandWindow", [fill(), {
        "type": "UiRewardHandWindow", "root": ref("Panel"),
        "playAdButton": ref("Panel/PlayAdButton", "UiButton"),
        "skipAdButton": ref("Panel/SkipAdButton", "UiButton"),
        "handImage": ref("Panel/Badge/Hand", "Image"),
        "handNameText": ref("Panel/Banner/Name", "Text")}], [
        ui("Panel", [fill()], [
            ui("Banner", [rect((0, 1), (1, 1), (0, -120), (0, 300), (0.5, 1)), image(rgb("#000000", 0.35), None)], [
                ui("Title", [rect((0, 1), (1, 1), (0, -20), (0, 150), (0.5, 1)), text("NEW HAND!", 120, rgb("#ffd23f")),
                             outline(rgb("#8a3000"), 7)]),
                ui("Name", [rect((0, 0), (1, 0), (0, 30), (0, 100), (0.5, 0)), text("", 72), outline()]),
            ]),
            ui("Badge", [rect((0.5, 0), (0.5, 0), (0, 720), (300, 300)), image(rgb("#ffffff", 0.9), "Sprites/Circle")], [
                ui("Hand", [centred((0, 0), (250, 250)), image([1, 1, 1, 1], None)]),
            ]),
            ui("PlayAdButton", [rect((0.5, 0), (0.5, 0), (0, 430), (760, 200)), image(rgb("#2ec27e"), raycast=True),
                                {"type": "UiButton"}] + button("Panel/PlayAdButton", None), [
                ui("Icon", [rect((0, 0.5), (0, 0.5), (110, 0), (120, 120)), image([1, 1, 1, 1], "Sprites/Icons/Play")]),
                ui("Label", [rect((0, 0), (1, 1), (60, 0), (-160, 0)), text("GET IT!", 88), outline(rgb("#0d5c36"), 6)]),
            ]),
            ui("SkipAdButton", [rect((0.5, 0), (0.5, 0), (0, 250), (460, 110)), image(rgb("#000000", 0.3), raycast=True),
                                {"type": "UiButton"}] + button("Panel/SkipAdButton", None), [
                ui("Label", [fill(), text("No, thanks", 52, rgb("#ffffff", 0.9))]),
            ], active=False),
        ], active=False),
    ])


# --- icons and the click ---------------------------------------------------------------------------

def write_png(root, path, size, coverage):
    """A white icon: `coverage(x, y)` in 0..1 over the unit square (y up) gives the alpha."""
    rows = []
    for py in range(size):
        row = b""
        for px in range(size):
            a = 0.0
            for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):  # 4x supersampling
                a += coverage((px + sx) / size, 1 - (py + sy) / size) / 4
            row += bytes((255, 255, 255, int(max(0.0, min(1.0, a)) * 255)))
        rows.append(row)
    media.write_png(os.path.join(root, path), size, size, rows)


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def play(x, y):
    # A right-pointing triangle.
    return 1.0 if 0.22 <= x <= 0.82 and abs(y - 0.5) <= (0.82 - x) * 0.5 / 0.6 * 0.95 else 0.0


def close(x, y):
    d = min(segment_distance(x, y, 0.2, 0.2, 0.8, 0.8), segment_distance(x, y, 0.2, 0.8, 0.8, 0.2))
    return 1.0 if d < 0.09 else 0.0


def check(x, y):
    d = min(segment_distance(x, y, 0.18, 0.52, 0.42, 0.28), segment_distance(x, y, 0.42, 0.28, 0.84, 0.74))
    return 1.0 if d < 0.09 else 0.0


def lock(x, y):
    body = 0.2 <= x <= 0.8 and 0.12 <= y <= 0.56
    shackle = abs(math.hypot(x - 0.5, y - 0.56) - 0.2) < 0.06 and y >= 0.56
    keyhole = math.hypot(x - 0.5, y - 0.36) < 0.06 or (abs(x - 0.5) < 0.025 and 0.2 < y < 0.36)
    return 1.0 if (body and not keyhole) or shackle else 0.0


def centre_circle(x, y):
    return 1.0 if abs(math.hypot(x - 0.5, y - 0.5) - 0.38) < 0.08 or math.hypot(x - 0.5, y - 0.5) < 0.06 else 0.0


def finger(pressed):
    """The recording cursor: a round fingertip, flattened and ringed while pressed."""
    def shape(x, y):
        r = 0.3 if not pressed else 0.27
        tip = math.hypot((x - 0.5) / (1.0 if not pressed else 1.15), y - 0.62) < r
        shaft = abs(x - 0.5) < r * 0.95 and y < 0.62
        return 1.0 if tip or shaft else 0.0
    return shape


def tap_ring(x, y):
    return 1.0 if abs(math.hypot(x - 0.5, y - 0.5) - 0.42) < 0.05 else 0.0


def write_click(root):
    rate = 22050
    samples = []
    for n in range(int(rate * 0.07)):
        t = n / rate
        env = math.exp(-t * 70)
        samples.append(env * (math.sin(2 * math.pi * 1900 * t) * 0.6 + math.sin(2 * math.pi * 950 * t) * 0.4))
    media.write_wav(os.path.join(root, CLICK + ".wav"), rate, [int(s * 0.8 * 32767) for s in samples])


def generate(root, write):
    """Writes the window and item templates, the icons and the click; `write(path, data)` writes JSON."""
    for name, shape in (("Play", play), ("Close", close), ("Check", check), ("Lock", lock)):
        write_png(root, f"Sprites/Icons/{name}.png", 96, shape)
    write_png(root, "Sprites/CenterCircle.png", 64, centre_circle)
    write_png(root, "Sprites/Cursor/Finger.png", 96, finger(False))
    write_png(root, "Sprites/Cursor/FingerPressed.png", 96, finger(True))
    write_png(root, "Sprites/Cursor/TapRing.png", 128, tap_ring)
    write("Settings/CursorSetting.json", {
        "normalHand": "Sprites/Cursor/Finger", "tapedHand": "Sprites/Cursor/FingerPressed", "DisplayType": 2,
        "smooth": 0.6, "scale": 1, "center": [0.5, 0.75], "fadeInSpeed": 10, "fadeOutSpeed": 4,
        "tapedEffect": "Sprites/Cursor/TapRing", "tapedEffectColor": [1, 1, 1, 0.8], "effectSpeed": 1})
    write_click(root)
    write("Templates/SelectHandItem.json", select_hand_item())
    write("Windows/UiRewardHandWindow.json", reward_window())
