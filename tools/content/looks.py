"""Level looks: the ground pattern, the background props and the horizon of a level.

Each look is a tiling ground texture (written here as a PNG), a few props behind and beside the play
area (drawn only: no colliders, so nothing in them changes how a level plays), a band at the horizon
and the colour of the sun. The sky is the scene's (it cycles with the level number) unless the look
hangs its own sky card far behind the horizon (night, snow).
"""

import math
import os
import random
import zlib

import media
import sounds
from engine_schema import mesh_renderer, node

NAMES = ["park", "street", "rooftop", "beach", "night", "snow"]


def _png(path, size, pixel):
    media.write_png(path, size, size, [b"".join(bytes(pixel(x, y)) for x in range(size)) for y in range(size)])


def _shade(colour, k):
    return tuple(max(0, min(255, int(c * k))) for c in colour) + (255,)


def _grass(x, y, rng_table):
    # Mowing stripes with a little speckle.
    base = (124, 201, 107) if (y // 16) % 2 == 0 else (108, 186, 94)
    return _shade(base, 0.94 + 0.1 * rng_table[(x * 7 + y * 13) % len(rng_table)])


def _asphalt(x, y, rng_table):
    k = 0.9 + 0.15 * rng_table[(x * 31 + y * 17) % len(rng_table)]
    if 124 <= x <= 131 and (y // 16) % 2 == 0:  # the dashed centre line
        return _shade((245, 240, 225), k)
    return _shade((88, 92, 100), k)


def _tiles(x, y, rng_table):
    k = 0.95 + 0.08 * rng_table[(x * 5 + y * 11) % len(rng_table)]
    if x % 32 in (0, 1) or y % 32 in (0, 1):  # grout
        return _shade((150, 146, 140), k)
    checker = ((x // 32) + (y // 32)) % 2
    return _shade((205, 200, 190) if checker else (190, 184, 174), k)


def _sand(x, y, rng_table):
    ripple = 0.5 + 0.5 * math.sin((y + 3 * math.sin(x / 10.0)) / 4.0)
    return _shade((238, 214, 160), 0.93 + 0.07 * ripple + 0.05 * rng_table[(x * 3 + y * 29) % len(rng_table)])


def _cobbles(x, y, rng_table):
    # Dark cobbles in moonlight, with pale mortar.
    cx, cy = x % 24, (y + (12 if (x // 24) % 2 else 0)) % 24
    if cx < 2 or cy < 2:
        return _shade((70, 78, 104), 1.0)
    return _shade((42, 48, 72), 0.9 + 0.2 * rng_table[(x // 24 * 7 + y // 24 * 13) % len(rng_table)])


def _snow(x, y, rng_table):
    drift = 0.5 + 0.5 * math.sin((x + 2 * math.sin(y / 14.0)) / 9.0)
    sparkle = 1.08 if rng_table[(x * 17 + y * 23) % len(rng_table)] > 0.985 else 1.0
    return _shade((232, 240, 250), (0.9 + 0.08 * drift) * sparkle)


PATTERNS = {"park": _grass, "street": _asphalt, "rooftop": _tiles, "beach": _sand, "night": _cobbles,
            "snow": _snow}

# Per look: (horizon colour, prop materials {name: colour}).
STYLE = {
    "park": ((0.36, 0.62, 0.36), {"Trunk": (0.48, 0.32, 0.2), "Leaves": (0.3, 0.66, 0.3),
                                          "Bush": (0.4, 0.74, 0.35)}),
    "street": ((0.55, 0.58, 0.66), {"Building": (0.86, 0.62, 0.48), "BuildingB": (0.62, 0.7, 0.84),
                                            "Window": (0.98, 0.93, 0.7), "Pole": (0.3, 0.32, 0.36),
                                            "Kerb": (0.82, 0.82, 0.8)}),
    "rooftop": ((0.45, 0.52, 0.68), {"Tower": (0.56, 0.62, 0.74), "TowerB": (0.7, 0.74, 0.82),
                                               "Tank": (0.62, 0.42, 0.3), "Parapet": (0.74, 0.7, 0.64)}),
    "beach": ((0.2, 0.55, 0.85), {"Palm": (0.55, 0.4, 0.25), "Frond": (0.28, 0.7, 0.35),
                                          "Umbrella": (0.95, 0.35, 0.35), "Foam": (0.95, 0.98, 1.0)}),
    "night": ((0.08, 0.1, 0.2), {"House": (0.16, 0.18, 0.3), "Window": (1.0, 0.82, 0.4), "Moon": (0.98, 0.96, 0.85),
                                 "Star": (0.9, 0.92, 1.0), "Lamp": (1.0, 0.9, 0.55), "Pole": (0.1, 0.1, 0.14)}),
    "snow": ((0.82, 0.88, 0.95), {"Pine": (0.16, 0.42, 0.3), "Trunk": (0.4, 0.28, 0.2), "Cap": (0.97, 0.98, 1.0),
                                  "Rock": (0.55, 0.6, 0.68), "Ice": (0.7, 0.88, 0.98)}),
}

# Per look: the sun's colour and intensity.
LIGHT = {"park": ((1, 1, 1), 1.0), "street": ((1, 0.97, 0.92), 1.0), "rooftop": ((1, 0.95, 0.88), 1.05),
         "beach": ((1, 0.96, 0.85), 1.1), "night": ((0.55, 0.62, 0.95), 0.7), "snow": ((0.9, 0.95, 1.0), 1.05)}

# Looks that bring their own sky: (lower colour, upper colour) of the card behind the horizon.
SKY = {"night": ((0.1, 0.12, 0.3), (0.02, 0.02, 0.08)), "snow": ((0.86, 0.9, 0.96), (0.55, 0.68, 0.86))}


def music(look):
    """The music loop a level of this look plays: the look's own when sounds.py writes one for it, else
    the default loop."""
    return sounds.music_path(look) if look in sounds.MUSIC_STYLES else sounds.music_path("park")


def material_path(look, part):
    return f"Materials/Looks/{look}_{part}"


def generate(root, write_json):
    """Writes the textures and materials of every look."""
    rng = random.Random(5)
    table = [rng.random() for _ in range(997)]
    for look in NAMES:
        horizon, parts = STYLE[look]
        # Textures clamp at their edges, so the repeats are drawn into one large texture.
        _png(os.path.join(root, f"Textures/Looks/{look}_ground.png"), 256,
             lambda x, y, p=PATTERNS[look]: p(x, y, table))
        write_json(material_path(look, "Ground") + ".mat.json", {"shader": "Toon", "properties": {
            "_Color": [1, 1, 1, 1], "_MainTex": f"Textures/Looks/{look}_ground",
            "_MainTex_ST": [1, 1, 0, 0]}})
        write_json(material_path(look, "Horizon") + ".mat.json",
                   {"shader": "Toon", "castShadows": False, "properties": {"_Color": list(horizon) + [1]}})
        for part, colour in parts.items():
            shader = "Unlit" if part in ("Window", "Moon", "Star", "Lamp") else "Toon"
            write_json(material_path(look, part) + ".mat.json",
                       {"shader": shader, "castShadows": shader == "Toon", "properties": {"_Color": list(colour) + [1]}})
        if look in SKY:
            for i, colour in enumerate(SKY[look]):
                write_json(material_path(look, f"Sky{i}") + ".mat.json",
                           {"shader": "Unlit", "castShadows": False, "properties": {"_Color": list(colour) + [1]}})


def _show(name, mesh, material, pos, scale, rotation=None):
    return node(name, position=pos, rotation=rotation, scale=scale, components=[mesh_renderer(mesh, material)])


def _park(m):
    props = []
    for i, (x, z, h) in enumerate([(-7, 16, 2.6), (-4.5, 21, 3.2), (5, 18, 2.8), (8, 23, 3.4), (1.5, 25, 3.0),
                                   (-9, 9, 2.4), (9, 10, 2.6)]):
        props.append(_show(f"Trunk{i}", "Cylinder", m("Trunk"), (x, h / 4, z), (0.35, h / 4, 0.35)))
        props.append(_show(f"Leaves{i}", "Sphere", m("Leaves"), (x, h * 0.6 + 0.6, z), (2.0, 1.8, 2.0)))
    for i, (x, z) in enumerate([(-3, 15), (3.2, 14.5), (-6.5, 12), (6.5, 13)]):
        props.append(_show(f"Bush{i}", "Sphere", m("Bush"), (x, 0.25, z), (1.6, 0.9, 1.2)))
    return props


def _street(m):
    props = [_show("KerbL", "Cube", m("Kerb"), (-6.2, 0.08, 8), (0.4, 0.16, 36)),
             _show("KerbR", "Cube", m("Kerb"), (6.2, 0.08, 8), (0.4, 0.16, 36))]
    for i, (x, w, h, z) in enumerate([(-9, 5, 8, 14), (-8.5, 4, 12, 22), (9, 5, 10, 15), (8.5, 4, 7, 23),
                                      (-3, 6, 14, 28), (4, 6, 11, 29)]):
        mat = m("Building") if i % 2 == 0 else m("BuildingB")
        props.append(_show(f"Building{i}", "Cube", mat, (x, h / 2, z), (w, h, 4)))
        for row in range(1, int(h / 2.5)):
            props.append(_show(f"Window{i}_{row}", "Cube", m("Window"), (x, row * 2.5, z - 2.02), (w * 0.7, 0.7, 0.05)))
    for i, z in enumerate([5, 12, 19]):
        for side in (-1, 1):
            props.append(_show(f"Lamp{i}{'LR'[side > 0]}", "Cylinder", m("Pole"), (side * 6.8, 1.6, z), (0.15, 1.6, 0.15)))
    return props


def _rooftop(m):
    props = [_show("ParapetL", "Cube", m("Parapet"), (-12, 0.45, 8), (0.5, 0.9, 36)),
             _show("ParapetR", "Cube", m("Parapet"), (12, 0.45, 8), (0.5, 0.9, 36)),
             _show("ParapetBack", "Cube", m("Parapet"), (0, 0.45, 25.8), (24, 0.9, 0.5))]
    rng = random.Random(11)
    for i in range(12):
        x = -30 + i * 5.5 + rng.uniform(-1, 1)
        h = rng.uniform(8, 22)
        props.append(_show(f"Tower{i}", "Cube", m("Tower") if i % 2 else m("TowerB"),
                           (x, h / 2 - 12, 48 + rng.uniform(-3, 6)), (4.5, h, 4.5)))
    props.append(_show("Tank", "Cylinder", m("Tank"), (-8, 1.6, 20), (2.2, 1.2, 2.2)))
    props.append(_show("TankLegs", "Cube", m("Parapet"), (-8, 0.2, 20), (2, 0.4, 2)))
    props.append(_show("Vent", "Cube", m("Parapet"), (8, 0.6, 19), (2, 1.2, 1.4)))
    return props


def _beach(m):
    props = [_show("Foam", "Cube", m("Foam"), (0, -0.45, 26.5), (60, 0.1, 1.2))]
    for i, (x, z, lean) in enumerate([(-8, 14, 10), (-6, 22, -8), (8, 16, -12), (7, 24, 6)]):
        props.append(_show(f"Palm{i}", "Cylinder", m("Palm"), (x, 2.0, z), (0.3, 2.0, 0.3), (0, 0, lean)))
        for k in range(4):
            props.append(_show(f"Frond{i}_{k}", "Cube", m("Frond"), (x - lean * 0.04, 4.1, z),
                               (3.0, 0.08, 0.6), (0, 45 * k, -15)))
    for i, (x, z) in enumerate([(-4.5, 13), (5, 12)]):
        props.append(_show(f"Pole{i}", "Cylinder", m("Palm"), (x, 1.1, z), (0.06, 1.1, 0.06)))
        props.append(_show(f"Umbrella{i}", "Cone", m("Umbrella"), (x, 2.3, z), (2.2, 0.5, 2.2)))
    return props


def _night(m):
    props = [_show("Moon", "Sphere", m("Moon"), (9, 22, 95), (6, 6, 1))]
    rng = random.Random(23)
    for i in range(28):
        props.append(_show(f"Star{i}", "Sphere", m("Star"), (rng.uniform(-60, 60), rng.uniform(12, 45), 97),
                           (0.35, 0.35, 0.1)))
    for i, (x, w, h, z) in enumerate([(-9, 5, 6, 15), (-8, 4, 9, 22), (9, 5, 7, 16), (8.5, 4, 10, 23), (0, 7, 8, 29)]):
        props.append(_show(f"House{i}", "Cube", m("House"), (x, h / 2, z), (w, h, 4)))
        for row in range(1, int(h / 2.2)):
            if (i + row) % 3:
                props.append(_show(f"Window{i}_{row}", "Cube", m("Window"), (x - w * 0.2, row * 2.2, z - 2.02),
                                   (w * 0.25, 0.6, 0.05)))
    for i, z in enumerate([6, 14]):
        for side in (-1, 1):
            props.append(_show(f"Pole{i}{'LR'[side > 0]}", "Cylinder", m("Pole"), (side * 6.5, 1.8, z), (0.12, 1.8, 0.12)))
            props.append(_show(f"Lamp{i}{'LR'[side > 0]}", "Sphere", m("Lamp"), (side * 6.5, 3.7, z), (0.45, 0.45, 0.45)))
    return props


def _snow_props(m):
    props = []
    for i, (x, z, h) in enumerate([(-8, 14, 3.2), (-5.5, 20, 4.0), (6, 16, 3.6), (8.5, 22, 4.4), (0.5, 26, 3.8),
                                   (-10, 8, 3.0), (10, 9, 3.2), (-3, 27, 3.4)]):
        props.append(_show(f"Trunk{i}", "Cylinder", m("Trunk"), (x, 0.4, z), (0.25, 0.4, 0.25)))
        for k, (y, r) in enumerate([(1.0, 1.2), (1.9, 0.9), (2.7, 0.6)]):
            props.append(_show(f"Pine{i}_{k}", "Cone", m("Pine"), (x, y * h / 3.2, z), (r * 2, 0.9 * h / 3.2, r * 2)))
        props.append(_show(f"Cap{i}", "Cone", m("Cap"), (x, 3.1 * h / 3.2, z), (0.6, 0.35, 0.6)))
    for i, (x, z, s) in enumerate([(-4, 13, 1.2), (4.5, 12.5, 1.0), (-7, 10.5, 0.8)]):
        props.append(_show(f"Rock{i}", "Sphere", m("Rock"), (x, 0.2, z), (s * 1.4, s * 0.8, s)))
    props.append(_show("Pond", "Cylinder", m("Ice"), (7, 0.01, 11), (3.5, 0.01, 2.2)))
    return props


PROPS = {"park": _park, "street": _street, "rooftop": _rooftop, "beach": _beach, "night": _night,
         "snow": _snow_props}


def dressing(look):
    """The look's background: its props and a horizon band, all under one node."""
    def m(part):
        return material_path(look, part)

    # Just above the scene's own backdrop plane, from the far edge of the ground to the horizon.
    horizon = _show("Horizon", "Cube", m("Horizon"), (0, -0.02, 62), (200, 0.02, 72))
    sky = []
    if look in SKY:
        # Two bands far behind everything: the lower one the glow at the horizon.
        sky = [_show("SkyLow", "Cube", m("Sky0"), (0, 12, 99), (260, 26, 0.2)),
               _show("SkyHigh", "Cube", m("Sky1"), (0, 60, 99.5), (260, 80, 0.2))]
    return node("Backdrop", children=[horizon] + sky + PROPS[look](m))


def sun(look):
    colour, intensity = LIGHT[look]
    return {"type": "Light", "color": list(colour) + [1], "intensity": intensity}


def pick(name):
    """The default look of a level: by its number when the name ends in one, else by a stable hash."""
    digits = ""
    for ch in reversed(name):
        if not ch.isdigit():
            break
        digits = ch + digits
    index = int(digits) - 1 if digits else zlib.crc32(name.encode())
    return NAMES[index % len(NAMES)]
