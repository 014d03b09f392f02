"""Levels of the hands topic: the stage the reward showcase demonstrates a hand on, and a level of
see-through ghost enemies drawn from a capture of the scene.

LEVELS lists (name, template) pairs written under Levels/; TABLE_A and TABLE_B are the names, in play
order, appended to the two level tables after the first levels. The reward showcase level
(RewardLevels/RewardLevel) is the same stage with a DemoLevel that replays a finger track recorded by
playing "HandStage":

    build/app/fistful --headless --autoplay --levels 1 --dt 0.0166667 --seed 1 \\
        --data-dir DIR_WITH_PROGRESS_AT_HANDSTAGE --record-input tools/content/tracks/HandStage.json
"""

import json
import os

from engine_schema import asset, nested, node, ref
from levels import block, enemy, level

TRACKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tracks")

# The stage: three enemies on a low podium, close enough for every hand to reach.
STAGE_ENEMIES = [("Left", (-1.5, 0, 5.5), "Idle", "Blue", 200), ("Middle", (0, 0, 6.3), "Wave", "Red", 180),
                 ("Right", (1.5, 0, 5.5), "Cheer", "Yellow", 160)]


def stage_extras():
    return [block("Podium", (0, -0.05, 6), (5.5, 0.2, 3.2), "Materials/Platform")]


def hand_stage():
    return level("HandStage", [enemy(n, p, a, c, yaw) for n, p, a, c, yaw in STAGE_ENEMIES], stage_extras())


def load_track(name):
    path = os.path.join(TRACKS, name + ".json")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return json.load(f)


def reward_level():
    """The stage without enemies of its own: the demo spawns them from its inactive templates and the
    recorded track punches and throws them, again and again. A time limit no one reaches keeps the level
    from completing while the offer is open."""
    templates = [enemy(n, p, a, c, yaw) for n, p, a, c, yaw in STAGE_ENEMIES]
    for t in templates:
        t["active"] = False
    root = level("RewardLevel", [], stage_extras() + [node("DemoEnemies", children=templates)])
    root["components"] += [
        {"type": "TimeLimitRule", "timeLimit": 3600},
        {"type": "DemoLevel", "level": ref("", "Level"), "timeScale": 1, "handTimeScale": 1,
         "enemyTemplates": [ref(f"DemoEnemies/{n}", "Enemy") for n, *_ in STAGE_ENEMIES],
         "inputs": load_track("HandStage")},
    ]
    return root


def ghost_level():
    """Ghost enemies: their material shows the scene behind them, captured every frame without them."""
    ghosts = [enemy("GhostA", (-1.3, 0, 5.5), "Walk", "Purple"), enemy("GhostB", (1.2, 0, 6.5), "Idle", "Blue"),
              enemy("Solid", (0, 0, 8), "Wave", "Red")]
    # Layers left out of the capture: dead and living ragdoll parts, enemy bodies and the hand.
    mask = 0xFFFFFFFF & ~((1 << 6) | (1 << 9) | (1 << 10) | (1 << 7))
    capture = node("SceneCapture", components=[
        {"type": "Camera", "depth": -1, "cullingMask": mask, "clearFlags": "Skybox"},
        {"type": "CaptureSceneCamera", "selfCamera": ref("SceneCapture", "Camera")},
        {"type": "AttachSceneTextureToEnemy", "captureSceneCamera": ref("SceneCapture", "CaptureSceneCamera"),
         "enemies": [ref("Enemies/GhostA", "Enemy"), ref("Enemies/GhostB", "Enemy")], "blend": 0.8}])
    pillars = [block(f"Pillar{k}", (x, 1.2, 9), (0.6, 2.4, 0.6), "Materials/Wood") for k, x in enumerate((-2.4, 2.4))]
    return level("HandGhosts", ghosts, pillars + [capture])


LEVELS = [("HandStage", hand_stage()), ("HandGhosts", ghost_level())]
TABLE_A = [name for name, _ in LEVELS]
TABLE_B = list(TABLE_A)


def write_extras(write_json):
    """The showcase level, which lives outside Levels/."""
    write_json("RewardLevels/RewardLevel.json", reward_level())
