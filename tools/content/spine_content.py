#!/usr/bin/env python3
"""Writes the game spine's content under assets/: the main scene, the level tables, time-limit levels,
sky and ground materials per colour group, effect templates, the reward window, a
few UI sprites and the level-complete jingle. The main levels and hands come from the gameplay content.

Run from the repository root: python3 tools/content/spine_content.py
The output is committed; rerun after changing this script.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import feel_content  # noqa: E402
import hand_screens  # noqa: E402
import media  # noqa: E402
import sounds  # noqa: E402
from engine_schema import asset, rect, ref, rgb  # noqa: E402
from tables import TABLE_A, TABLE_B, TABLE_DEV  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def to_json(value, indent=0):
    """Two-space JSON with short lists and small objects kept on one line, for readable templates."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= 100 or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + to_json(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + to_json(v, indent + 2) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(data if isinstance(data, str) else to_json(data) + "\n")








# --- materials --------------------------------------------------------------------------------------

COLOUR_GROUPS = ["Original", "LotsOfColors", "Yellow65per"]

# Four skies per colour group: (top, horizon, bottom).
SKIES = {
    "Original": [("#3b82d6", "#a9d8ff", "#e8f4ff"), ("#2d6fc2", "#9fd0f5", "#f2f8ff"),
                 ("#4a90e2", "#c4e4ff", "#ffffff"), ("#3567b8", "#8fc1ef", "#dcecff")],
    "LotsOfColors": [("#ff6fb5", "#ffd1e8", "#fff3f9"), ("#8a5cff", "#d5c4ff", "#f4efff"),
                     ("#23c4a6", "#b8f2e6", "#effffb"), ("#ff8a3d", "#ffd7b3", "#fff5ec")],
    "Yellow65per": [("#ffc933", "#fff0b3", "#fffbe8"), ("#f5b700", "#ffe38a", "#fff8db"),
                    ("#ffd85c", "#fff4c7", "#ffffff"), ("#e8a900", "#ffdf80", "#fff3cc")],
}
GROUNDS = {"Original": "#7cc96b", "LotsOfColors": "#f2a65a", "Yellow65per": "#e9d36c"}
BACKDROPS = {"Original": "#5fae55", "LotsOfColors": "#4f9f6a", "Yellow65per": "#8fb64a"}
PROPS = {
    "Crate": "#c68642", "Pillar": "#b8c0cc", "Barrel": "#e4572e", "Platform": "#6c7a89",
    "Block": "#4f9de0", "Ramp": "#f4d35e",
}


def sky_path(group, i):
    return "Materials/Sky/Sky_%s_%d" % (group, i)


def write_materials():
    for group, skies in SKIES.items():
        for i, (top, horizon, bottom) in enumerate(skies):
            write(sky_path(group, i) + ".mat.json", {
                "shader": "Sky",
                "properties": {"_TopColor": rgb(top), "_HorizonColor": rgb(horizon), "_BottomColor": rgb(bottom)},
            })
    write("Materials/Sky/Sky_Challenge.mat.json", {
        "shader": "Sky",
        "properties": {"_TopColor": rgb("#2b1a4f"), "_HorizonColor": rgb("#b3426b"), "_BottomColor": rgb("#ffb37a")},
    })
    for group in COLOUR_GROUPS:
        write("Materials/Ground/Ground_%s.mat.json" % group,
              {"shader": "Toon", "properties": {"_Color": rgb(GROUNDS[group])}})
        write("Materials/Ground/Backdrop_%s.mat.json" % group,
              {"shader": "Toon", "properties": {"_Color": rgb(BACKDROPS[group])}})
    for name, colour in PROPS.items():
        write("Materials/Props/%s.mat.json" % name, {"shader": "Toon", "properties": {"_Color": rgb(colour)}})
    write("Materials/Effects/Spark.mat.json", {"shader": "Particles", "blend": "Additive"})
    write("Materials/Effects/Confetti.mat.json", {"shader": "Particles", "blend": "Alpha"})


def ground_changer(target, prefix):
    return {
        "type": "ABTestMaterialChanger",
        "targetRenderer": ref(target, "MeshRenderer"),
        "materialSetList": [{"colorType": g, "materialList": [asset("Materials/Ground/%s_%s" % (prefix, g))]}
                            for g in COLOUR_GROUPS],
    }


# --- sprites and sound ------------------------------------------------------------------------------

def write_png(path, width, height, pixel):
    rows = [b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height)]
    media.write_png(os.path.join(ROOT, path), width, height, rows)


def write_sprites():
    size = 128

    def circle(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
        a = max(0.0, min(1.0, size / 2 - 1 - d))
        return (255, 255, 255, int(a * 255))

    def rounded(x, y):
        r = 32
        cx = min(max(x + 0.5, r), size - r)
        cy = min(max(y + 0.5, r), size - r)
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        a = max(0.0, min(1.0, r - d))
        return (255, 255, 255, int(a * 255))

    write_png("Sprites/Circle.png", size, size, circle)
    write_png("Sprites/Rounded.png", size, size, rounded)
    write_png(feel_content.STAR_SPRITE, feel_content.STAR_SIZE, feel_content.STAR_SIZE, feel_content.star_pixel)
    write("Sprites/Rounded.sprite.json", {"border": [40, 40, 40, 40]})


def write_jingle():
    # The jingle lives with the other sounds; written here too since this script may run alone.
    sounds.write(os.path.join(ROOT, "Sounds", "Jingle.wav"), sounds.jingle(), 0.8)


# --- effects ----------------------------------------------------------------------------------------

def write_effects():
    write("Effects/HitEffect_A.json", {
        "name": "HitEffect_A",
        "components": [{
            "type": "ParticleSystem", "material": asset("Materials/Effects/Spark"),
            "duration": 0.4, "looping": False, "playOnAwake": True, "maxParticles": 40,
            "startLifetime": [0.2, 0.4], "startSpeed": [3, 6], "startSize": [0.12, 0.25],
            "startColor": [1, 0.93, 0.55, 1], "colorOverLifetimeStart": [1, 1, 1, 1],
            "colorOverLifetimeEnd": [1, 0.5, 0.1, 0], "sizeOverLifetimeEnd": 0.2, "drag": 2,
            "simulationSpace": "World", "stopAction": "Deactivate", "rateOverTime": 0,
            "bursts": [{"time": 0, "count": 16}], "shape": "Sphere", "shapeRadius": 0.1,
        }],
    })
    write("Effects/CompleteParticle.json", complete_particle())


def complete_particle():
    """Confetti in three colours thrown up in front of the camera, falling and fading."""
    def confetti(colour, count, delay, stop="None"):
        # Only the root switches the effect off (which frees it for the pool); the others just stop.
        return {
            "type": "ParticleSystem", "material": asset("Materials/Effects/Confetti"),
            "duration": 1.6, "looping": False, "playOnAwake": True, "maxParticles": 120,
            "startLifetime": [1.0, 1.6], "startSpeed": [4, 8], "startSize": [0.05, 0.11],
            "startColor": colour, "colorOverLifetimeStart": [1, 1, 1, 1],
            "colorOverLifetimeEnd": [1, 1, 1, 0], "gravityModifier": 0.6, "drag": 0.5,
            "simulationSpace": "World", "stopAction": stop, "rateOverTime": 0,
            "bursts": [{"time": delay, "count": count}, {"time": delay + 0.15, "count": count // 2}],
            "shape": "Cone", "shapeAngle": 35, "shapeRadius": 0.3,
        }
    return {"name": "CompleteParticle", "rotation": [-90, 0, 0],
            "components": [confetti([1, 0.85, 0.2, 1], 50, 0, "Deactivate")],
            "children": [{"name": "Pink", "components": [confetti([1, 0.4, 0.65, 1], 40, 0.05)]},
                         {"name": "Cyan", "components": [confetti([0.3, 0.85, 1, 1], 40, 0.1)]}]}


# --- levels -----------------------------------------------------------------------------------------

def prop(kind, pos, scale=(1, 1, 1), rot=(0, 0, 0)):
    meshes = {"Crate": "Cube", "Pillar": "Cylinder", "Barrel": "Cylinder", "Platform": "Cube", "Block": "Cube",
              "Ramp": "Cube"}
    return {"name": kind, "position": list(pos), "rotation": list(rot), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "mesh": meshes[kind], "material": asset("Materials/Props/" + kind)}]}


def crate_stack(x, z, height):
    return [prop("Crate", (x, 0.5 + i, z)) for i in range(height)]


# Time-limit levels: won by lasting until the countdown runs out. They use the rig of the main levels.
TIMED = [
    ("Timed01", 3, [prop("Crate", (0, 0.5, 6))] + crate_stack(-1.5, 7, 2)),
    ("Timed02", 3, [prop("Pillar", (-2, 1, 7), (0.8, 1, 0.8)), prop("Pillar", (2, 1, 7), (0.8, 1, 0.8)),
                    prop("Barrel", (0, 0.5, 5), (0.7, 0.5, 0.7))]),
    ("Timed03", 4, [prop("Platform", (0, 0.75, 8), (4, 1.5, 2))] + crate_stack(0, 8, 1)),
]



def main_level_rig():
    """The player rig and crosshair of the main levels, so every level aims and punches the same way."""
    with open(os.path.join(ROOT, "Levels", "Level01.json"), encoding="utf-8") as f:
        level = json.load(f)
    return [c for c in level["children"] if c.get("name") in ("Player", "Target")]


def level_template(name, time_limit, props, light_rot=(50, -30, 0)):
    return {
        "name": name,
        "components": [
            {"type": "Level", "player": ref("Player", "Player"), "enemyParent": ref("Enemies", "EnemyParent")},
            {"type": "TimeLimitRule", "timeLimit": time_limit, "timeLimitUi": ref("Countdown/Time", "TimeLimitUi")},
        ],
        "children": main_level_rig() + [
            {"name": "Sun", "rotation": list(light_rot),
             "components": [{"type": "Light", "color": [1, 0.97, 0.9, 1], "intensity": 0.85, "shadows": "Soft"}]},
            {"name": "Ground", "scale": [1.6, 1, 2.2], "position": [0, 0, 6],
             "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": asset("Materials/Ground/Ground_Original")},
                            ground_changer("Ground", "Ground")]},
            {"name": "Enemies", "components": [{"type": "EnemyParent"}]},
            {"name": "Props", "children": props},
            countdown_canvas(),
        ],
    }




def text(value, size, colour=(1, 1, 1, 1), align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": list(colour),
            "raycastTarget": False}


def shadow():
    return {"type": "Shadow", "effectColor": [0, 0, 0, 0.45], "effectDistance": [4, -4]}


def canvas_components(order):
    return [{"type": "Canvas", "sortingOrder": order},
            {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
            {"type": "GraphicRaycaster"}]


def countdown_canvas():
    return {"name": "Countdown", "components": canvas_components(2), "children": [
        {"name": "Time", "components": [rect((0.5, 1), (0.5, 1), (0, -330), (360, 150)), text("", 110), shadow(),
                                        {"type": "TimeLimitUi", "countdownText": ref("Countdown/Time", "Text")}]},
    ]}


def write_levels():
    for name, time_limit, props in TIMED:
        write("Levels/Timed/%s.json" % name, level_template(name, time_limit, props))
    write("LevelTables/TableA.txt", "\n".join(TABLE_A) + "\n")
    write("LevelTables/TableB.txt", "\n".join(TABLE_B) + "\n")
    write("LevelTables/Dev.txt", "\n".join(TABLE_DEV) + "\n")
    # The reward showcase level comes from the hands topic (levels_hands.py).
    hand_screens.generate(ROOT, write)


# --- the main scene ---------------------------------------------------------------------------------

def ui(name, components, children=None, active=True):
    node = {"name": name, "components": components}
    if not active:
        node["active"] = False
    if children:
        node["children"] = children
    return node


def image(colour, sprite="Sprites/Rounded", raycast=True):
    c = {"type": "Image", "color": list(colour), "raycastTarget": raycast}
    if sprite:
        c["sprite"] = asset(sprite)
    return c


def kill_headers():
    coin = ui("CoinHeader", [rect((0.5, 1), (0.5, 1), (0, -250), (360, 110)), image(rgb("#000000", 0.35))], [
        ui("Coin", [rect((0, 0.5), (0, 0.5), (60, 0), (80, 80)), image(rgb("#ffd23f"), "Sprites/Circle", False)]),
        ui("Number", [rect((0, 0), (1, 1), (40, 0), (-100, 0)), text("", 64)]),
    ], active=False)
    nagura = ui("NaguraHeader", [rect((0.5, 1), (0.5, 1), (0, -250), (360, 110)), image(rgb("#000000", 0.35))], [
        ui("Fist", [rect((0, 0.5), (0, 0.5), (60, 0), (80, 80)), image(rgb("#ff4d4d"), "Sprites/Circle", False)]),
        ui("Number", [rect((0, 0), (1, 1), (40, 0), (-100, 0)), text("", 64)]),
    ], active=False)
    slots = [ui("Slot%d" % i, [rect((0.5, 0.5), (0.5, 0.5), (-135 + 90 * i, 0), (80, 100)), image(rgb("#1d2a44")),
                               text("", 70)]) for i in range(4)]
    slot = ui("SlotHeader", [rect((0.5, 1), (0.5, 1), (0, -250), (400, 120))], slots, active=False)
    return ui("KillCount", [rect((0, 0), (1, 1), size=(0, 0)), {
        "type": "KillCount",
        "killCountUis": [
            {"Type": "CoinHeader", "RootObj": ref("HUD/KillCount/CoinHeader"),
             "Texts": [ref("HUD/KillCount/CoinHeader/Number", "Text")]},
            {"Type": "NaguraHeader", "RootObj": ref("HUD/KillCount/NaguraHeader"),
             "Texts": [ref("HUD/KillCount/NaguraHeader/Number", "Text")]},
            {"Type": "SlotHeader", "RootObj": ref("HUD/KillCount/SlotHeader"),
             "Texts": [ref("HUD/KillCount/SlotHeader/Slot%d" % i, "Text") for i in range(4)]},
        ]}], [coin, nagura, slot])


def hud():
    return ui("HUD", canvas_components(1) + [{
        "type": "MainUi",
        "levelComplete": ref("HUD/LevelComplete", "LevelComplete"),
        "levelResetButton": ref("HUD/LevelResetButton"),
        "levelText": ref("HUD/LevelText", "Text"),
        "killCountUi": ref("HUD/KillCount", "KillCount"),
        "fingerUi": ref("HUD/FingerHint"),
        "windowRoot": ref("HUD/WindowRoot"),
        "levelCountAbTest": ref("HUD/LevelText", "LevelCountABTest"),
    }], [
        ui("LevelText", [rect((0.5, 1), (0.5, 1), (0, -130), (700, 130)), text("", 86), shadow(),
                         {"type": "LevelCountABTest", "levelCountText": ref("HUD/LevelText", "Text"),
                          "textShadow": ref("HUD/LevelText", "Shadow"),
                          "defaultTextColor": [1, 1, 1, 1], "pastelTextColor": rgb("#5b4b8a")}]),
        kill_headers(),
        ui("LevelResetButton", [rect((0, 1), (0, 1), (110, -130), (150, 150)), image(rgb("#ffffff", 0.9)),
                                {"type": "Button", "onClick": [{"target": ref("Main", "Main"), "method": "LevelReset"}]}],
           [ui("Label", [rect((0, 0), (1, 1), size=(0, 0)), text("RETRY", 34, rgb("#2d3a55"))])]),
        hand_screens.hand_button(),
        # The whole move in two lines: the punch grabs, the next tap throws.
        ui("FingerHint", [rect((0.5, 0), (0.5, 0), (0, 340), (900, 210)), image(rgb("#000000", 0.28), None, False)],
           [ui("Label", [rect((0, 0), (1, 1), size=(0, 0)), text("Hold, aim, release: GRAB!\nTap again: THROW!", 56)])]),
        level_complete_banner(),
        ui("WindowRoot", [rect((0, 0), (1, 1), size=(0, 0))]),
        hand_screens.select_hand_window(),
        # Over everything: the short dip between a cleared level and the next.
        ui("ScreenFade", [rect((0, 0), (1, 1), size=(0, 0)), image(rgb("#fff6e0"), None, False),
                          {"type": "ScreenFade", "graphic": ref("HUD/ScreenFade", "Image")}]),
    ])


def level_complete_banner():
    """A ribbon with the title, a star over it and two beside it; everything springs in when shown."""
    def star(name, pos, size, spin, delay, colour="#ffd23f"):
        return ui(name, [rect((0.5, 0.5), (0.5, 0.5), pos, (size, size)), image(rgb(colour), "Sprites/Star", False),
                         {"type": "BannerPop", "fromScale": 0.0, "duration": 0.35, "delay": delay, "spin": spin}])
    content = ui("Content", [rect((0, 0), (1, 1), size=(0, 0)),
                             {"type": "BannerPop", "fromScale": 0.3, "duration": 0.3}], [
        ui("RibbonShadow", [rect((0, 0), (1, 1), (0, -14), (0, 0)), image(rgb("#8a2b3a"), "Sprites/Rounded", False)]),
        ui("Ribbon", [rect((0, 0), (1, 1), size=(0, 0)), image(rgb("#ff5a6e"), "Sprites/Rounded", False)]),
        ui("Band", [rect((0, 0.5), (1, 0.5), (0, -50), (-60, 18)), image(rgb("#ffffff", 0.35), "Sprites/Rounded", False)]),
        ui("Title", [rect((0, 0), (1, 1), (0, 6), (0, 0)), text("LEVEL COMPLETE!", 96, rgb("#fff3c4")),
                     {"type": "Shadow", "effectColor": [0.45, 0.08, 0.12, 0.9], "effectDistance": [5, -6]}]),
        star("StarTop", (0, 170), 170, 180, 0.12),
        star("StarLeft", (-420, 130), 110, -120, 0.2),
        star("StarRight", (420, 130), 110, 120, 0.26),
    ], active=False)
    return ui("LevelComplete", [rect((0.5, 0.5), (0.5, 0.5), (0, 330), (900, 200)),
                                {"type": "LevelComplete", "image": ref("HUD/LevelComplete/Content/Title", "Text"),
                                 "content": ref("HUD/LevelComplete/Content")}], [content])


def write_scene():
    sky_sets = [{"colorType": g, "materialList": [asset(sky_path(g, i)) for i in range(4)]} for g in COLOUR_GROUPS]
    write("Scenes/Main.json", {
        "name": "Game",
        "children": [
            # The kit whole, from its own template: the service, the ad service and sound manager, and the
            # kit canvas over everything (ad overlay, emergency button, hidden command, level buttons).
            {"name": "SystemService", "template": "Tamzo/HyperCasual/Templates/SystemService"},
            {"name": "CpiTestKit", "components": [{"type": "CpiTestKit"}]},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}, {"type": "MultiPointerInputModule"}]},
            # The pointer surface: an invisible full-screen element under the HUD, so HUD buttons win.
            ui("InputCanvas", canvas_components(0), [
                ui("Input", [rect((0, 0), (1, 1), size=(0, 0)), {"type": "InputManager", "color": [0, 0, 0, 0]}]),
            ]),
            {"name": "SkyColors", "components": [{"type": "ABTestMaterialChanger", "materialSetList": sky_sets}]},
            {"name": "Backdrop", "position": [0, -0.05, 20], "scale": [12, 1, 12],
             "components": [{"type": "MeshRenderer", "mesh": "Plane",
                             "material": asset("Materials/Ground/Backdrop_Original")},
                            ground_changer("Backdrop", "Backdrop")]},
            {"name": "Effects", "components": [{"type": "EffectManager", "templates": [
                asset("Effects/HitEffect_A"), asset("Effects/CompleteParticle")] +
                [asset(e) for e in feel_content.EFFECTS]}]},
            hud(),
            {"name": "Main", "components": [
                {"type": "Main",
                 "mainUi": ref("HUD", "MainUi"), "effect": ref("Effects", "EffectManager"),
                 "input": ref("InputCanvas/Input", "InputManager"), "cpiTestKit": ref("CpiTestKit", "CpiTestKit"),
                 "audioSource": ref("Main", "AudioSource"), "systemService": ref("SystemService", "SystemService"),
                 "sceneSetting": ref("Main", "SceneSetting"), "selectHandButton": ref("HUD/HandButton", "UiButton"),
                 "selectHandWindow": ref("HUD/SelectHandWindow", "SelectHandWindow"),
                 "screenFade": ref("HUD/ScreenFade", "ScreenFade"),
                 "levelTables": [asset("LevelTables/TableA"), asset("LevelTables/TableB")],
                 "devLevelTable": asset("LevelTables/Dev")},
                {"type": "SceneSetting",
                 "skyBoxMaterials": [asset(sky_path("Original", i)) for i in range(4)],
                 "challengeMaterial": asset("Materials/Sky/Sky_Challenge"),
                 "abTestMaterialChanger": ref("SkyColors", "ABTestMaterialChanger"),
                 "groundAbTestMaterialChanger": ref("Backdrop", "ABTestMaterialChanger")},
                {"type": "AudioSource", "clip": asset("Sounds/Jingle")},
            ]},
        ],
    })


if __name__ == "__main__":
    write_materials()
    write_sprites()
    write_jingle()
    write_effects()
    write_levels()
    write_scene()
