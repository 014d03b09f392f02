"""The opening: the first levels teach one idea every level or two, on a slowly rising count of enemies.

    1 punch (one enemy)                 2 throw one into another
    3 an explosive barrel               4 barrels apart: one blast each
    5 a trapdoor over spikes            6 two trapdoors, two buttons
    7 a mover: a pusher sweeps a ledge  8 a reacting enemy: the captain's fall floors his crew
    9 a fan drags a bridge into a pit  10 a black hole opened by a button
   11 a chain reaction: two down and the floor gives way
   12 everything together

Level01 and Level02 live in levels.py (the tests load them by name); the others are here. Every
mechanic waits for the player: a button, a barrel the punch sets off, a kill that sets off a reaction.
"""

import math

from engine_schema import mesh_renderer, nested, node, ref, rigidbody, box_collider
from gimmick_props import TPL, spike_floor
from level_kit import EVENTS, button, call, switch_on
from levels import block, enemy, level, platform

BARREL = TPL + "ExplosiveBarrel"
MOVER = "Materials/Gimmicks/Mover"


def barrel(name, pos):
    return nested(BARREL, name=name, position=pos)


def stage_with_trapdoor(name, centre, size, hole, height=1.2, material="Materials/Platform"):
    """A raised stage of `size` (width, depth) at `centre` (x, z) with a hole of `hole` (width, depth) in
    its middle, covered by a thin trapdoor named `name`, over a spike floor. Returns the parts."""
    cx, cz = centre
    w, d = size
    hw, hd = hole
    side = (w - hw) / 2
    end = (d - hd) / 2
    parts = [
        block(name + "StageL", (cx - (hw + side) / 2, height / 2, cz), (side, height, d), material),
        block(name + "StageR", (cx + (hw + side) / 2, height / 2, cz), (side, height, d), material),
        block(name + "StageFront", (cx, height / 2, cz - (hd + end) / 2), (hw, height, end), material),
        block(name + "StageBack", (cx, height / 2, cz + (hd + end) / 2), (hw, height, end), material),
        block(name, (cx, height - 0.1, cz), (hw, 0.2, hd), "Materials/Wood"),
        spike_floor(name + "Spikes", (cx, 0, cz), (hw, hd), "SpikeField4x4", reach=height - 0.8),
    ]
    return parts


def level03():
    """An explosive barrel stands between two friends; punch it. The walker is the hand's."""
    enemies = [enemy("Left", (-1.1, 0, 7.2), "Idle", "Red", 150), enemy("Right", (1.1, 0, 7.4), "Wave", "Blue", 210),
               enemy("Walker", (2.6, 0, 4.6), "Walk", "Green", 240)]
    return level("Level03", enemies, [barrel("Barrel", (0, 0.5, 7.0))], look="street")


def level04():
    """Two barrels, each by a pair and too far apart to set each other off; a guard stands in front."""
    enemies = [enemy("A1", (-2.8, 0, 8.0), "Idle", "Red"), enemy("A2", (-1.6, 0, 8.8), "Dance", "Purple"),
               enemy("B1", (1.8, 0, 8.6), "Cheer", "Yellow"), enemy("B2", (3.0, 0, 7.8), "Idle", "Blue"),
               enemy("Guard", (0, 0, 4.8), "Fight", "Green")]
    extras = [barrel("BarrelA", (-2.2, 0.5, 7.2)), barrel("BarrelB", (2.4, 0.5, 7.0)),
              block("Crate", (0, 0.4, 9.5), (1.2, 0.8, 1.2), "Materials/Crate")]
    return level("Level04", enemies, extras, look="street")


def level05():
    """Three stand on a trapdoor over spikes; the red button beside the stage drops it. One waits below."""
    enemies = [enemy(f"On{i}", (x, 1.2, 8.0 + dz), anim, colour)
               for i, (x, dz, anim, colour) in enumerate([(-0.7, 0.2, "Idle", "Red"), (0.1, -0.3, "Wave", "Blue"),
                                                          (0.8, 0.3, "Cheer", "Yellow")])]
    enemies.append(enemy("Below", (-2.8, 0, 5.5), "Idle", "Green", 150))
    extras = stage_with_trapdoor("Trapdoor", (0, 8.0), (5.0, 3.0), (2.4, 1.8))
    extras += [switch_on("Drop", "Trapdoor", active=False)]
    extras += button("DropButton", (2.6, 0.9, 5.0), [call("Drop", "ReactionActive", "Reaction")])
    return level("Level05", enemies, extras, look="rooftop")


def level06():
    """Two stages, each with its own trapdoor and button; a bouncer guards the middle."""
    enemies = []
    extras = []
    for side, x, colours in (("L", -2.6, ("Red", "Purple")), ("R", 2.6, ("Blue", "Yellow"))):
        enemies += [enemy(f"{side}{i}", (x + dx, 1.2, 9.0 + dz), anim, colour)
                    for i, (dx, dz, anim, colour) in enumerate([(-0.4, 0.1, "Dance", colours[0]),
                                                                (0.45, -0.2, "Idle", colours[1])])]
        extras += stage_with_trapdoor(f"Trapdoor{side}", (x, 9.0), (3.4, 2.6), (1.8, 1.6))
        extras += [switch_on(f"Drop{side}", f"Trapdoor{side}", active=False)]
        extras += button(f"Button{side}", (x * 0.55, 0.9, 5.6), [call(f"Drop{side}", "ReactionActive", "Reaction")])
    enemies.append(enemy("Bouncer", (0, 0, 7.0), "Fight", "Green"))
    return level("Level06", enemies, extras, look="rooftop")


def level07():
    """A ledge over a spike pit; the button starts a pusher that sweeps the ledge, back and forth."""
    enemies = [enemy(f"E{i}", (x, 1.0, 7.6), anim, colour)
               for i, (x, anim, colour) in enumerate([(-1.0, "Idle", "Red"), (0.2, "Wave", "Blue"),
                                                      (1.3, "Dance", "Purple")])]
    enemies.append(enemy("Keeper", (-3.0, 0, 5.0), "Fight", "Yellow", 140))
    extras = [
        block("Ledge", (0, 0.5, 7.6), (4.4, 1.0, 1.6), "Materials/Platform"),
        spike_floor("Pit", (0, 0, 9.6), (4.4, 2.4), "SpikeField4x4", reach=0.9),
        node("Pusher", active=False, position=(0, 1.55, 6.5), scale=(4.2, 1.1, 0.3), components=[
            rigidbody(kinematic=True, gravity=False), box_collider((1, 1, 1)),
            mesh_renderer("Meshes/UnitCube", MOVER),
            {"type": "SimpleMoveLoop", "_move": [0, 0, 1.8], "_duration": 1.1, "delay1": 0.4, "delay2": 0.6,
             "_ease": "InOutSine"}]),
        switch_on("Start", "Pusher"),
    ] + button("PushButton", (2.9, 0.9, 5.2), [call("Start", "ReactionActive", "Reaction")])
    return level("Level07", enemies, extras, look="beach")


def level08():
    """The captain on his crate holds his crew together: knock him out and they all go down with him."""
    captain = enemy("Captain", (0.4, 1.0, 6.4), "Fight", "Black")
    crew = [enemy(f"Crew{i}", (x, 0, z), anim, colour) for i, (x, z, anim, colour) in enumerate(
        [(-2.2, 8.6, "Idle", "Red"), (-0.8, 9.6, "Cheer", "Blue"), (1.4, 9.4, "Wave", "Green"),
         (2.8, 8.2, "Dance", "Yellow")])]
    extras = [block("CaptainCrate", (0.4, 0.5, 6.4), (1.2, 1.0, 1.2), "Materials/Crate"),
              node("Command", components=[{"type": "Charge", "_enemy": ref("Enemies/Captain", "Enemy"),
                                           "enemyParent": ref("Enemies", "EnemyParent")}])]
    return level("Level08", [captain] + crew, extras, look="park")


def level09():
    """A bridge across a spike gully; a fan at the right end, switched off. Its button is on the left."""
    enemies = [enemy(f"B{i}", (x, 1.2, 8.4 + (0.25 if i % 2 else -0.25)), anim, colour)
               for i, (x, anim, colour) in enumerate([(-2.0, "Idle", "Red"), (-0.8, "Wave", "Purple"),
                                                      (0.4, "Dance", "Blue"), (1.6, "Cheer", "Green")])]
    enemies.append(enemy("Gate", (-2.8, 0, 5.2), "Fight", "Yellow", 150))
    extras = [
        block("Bridge", (0, 0.6, 8.4), (6.4, 1.2, 1.4), "Materials/Wood"),
        spike_floor("GullyNear", (0, 0, 6.9), (6.4, 1.6), "SpikeField4x4", reach=1.0),
        spike_floor("GullyFar", (0, 0, 9.9), (6.4, 1.6), "SpikeField4x4", reach=1.0),
        nested(TPL + "Fan", name="Fan", position=(0, 2.6, 12.6), rotation=(0, 180, 0), scale=(1.4, 1.4, 1.4),
               components=[{"type": "PullInFan", "pullDirection": [0, 0, 1], "mainPullForce": 15,
                            "pullToCenterForce": 2, "pullToCenterMaxRadius": 3, "pullToCenterMinRadius": 0.5}]),
        node("Draught", active=False, position=(0, 2.0, 9.6), components=[
            box_collider((6.6, 2.0, 3.6), trigger=True),
            {"type": "ForceFieldRegistrator", "forceField": ref("Fan", "PullInFan"), "isTriggerExitEnabled": True}]),
        switch_on("FanOn", "Draught"),
    ] + button("FanButton", (-1.2, 0.9, 4.6), [call("FanOn", "ReactionActive", "Reaction")],
               material=EVENTS + "ButtonGreen")
    return level("Level09", enemies, extras, look="beach")


def level10():
    """A black hole, shut, over a party on the left; the green button opens it. The right pair stand out
    of its reach."""
    party = [enemy(f"Party{i}", (-2.4 + 1.1 * math.cos(a), 0, 10.0 + 1.1 * math.sin(a)), "Dance", colour)
             for i, (a, colour) in enumerate(zip((0.3, 2.2, 4.2), ("Red", "Purple", "Yellow")))]
    pair = [enemy("Far0", (2.6, 0, 7.0), "Idle", "Blue", 210), enemy("Far1", (3.2, 0, 8.6), "Wave", "Green", 220)]
    hole = nested(TPL + "BlackHole", name="BlackHole", position=(-2.4, 2.0, 10.0))
    hole["active"] = False
    extras = [hole, switch_on("Opener", "BlackHole")] + button(
        "HoleButton", (-0.6, 0.8, 4.8), [call("Opener", "ReactionActive", "Reaction")], material=EVENTS + "ButtonGreen")
    return level("Level10", party + pair, extras, look="park")


def level11():
    """A crowd on a stage with a trapdoor. No button this time: the stage creaks, and once two of them
    are down the trapdoor gives way under the rest."""
    front = [enemy("Front0", (-2.4, 0, 5.4), "Idle", "Red", 150), enemy("Front1", (2.2, 0, 5.8), "Wave", "Blue", 210)]
    crowd = [enemy(f"Crowd{i}", (x, 1.2, 9.0 + dz), anim, colour)
             for i, (x, dz, anim, colour) in enumerate([(-0.8, 0.2, "Cheer", "Green"), (0.0, -0.3, "Dance", "Yellow"),
                                                        (0.8, 0.25, "Idle", "Purple")])]
    everyone = front + crowd
    for e in everyone:
        e["components"].append({"type": "Death", "enemy": ref(f"Enemies/{e['name']}", "Enemy"),
                                "onDeath": [call("Creak", "ReactionCounter", "OnDeath")]})
    extras = stage_with_trapdoor("Trapdoor", (0, 9.0), (4.6, 3.0), (2.6, 1.8))
    extras += [switch_on("GiveWay", "Trapdoor", active=False),
               node("Creak", components=[{"type": "ReactionCounter", "threshold": 2,
                                          "reactions": [ref("GiveWay", "ReactionActive")]}])]
    return level("Level11", everyone, extras, look="street")


def level12():
    """Everything at once: a barrel among the dancers, a trapdoor with its button, and a captain whose
    fall takes the last of them."""
    dancers = [enemy("D0", (-3.0, 0, 7.4), "Dance", "Red"), enemy("D1", (-2.0, 0, 8.2), "Dance", "Blue")]
    stage = [enemy(f"S{i}", (2.0 + dx, 1.2, 9.0 + dz), "Cheer", colour)
             for i, (dx, dz, colour) in enumerate([(-0.5, 0.1, "Yellow"), (0.4, -0.2, "Purple")])]
    captain = enemy("Captain", (0, 0, 11.0), "Fight", "Black")
    guard = enemy("Guard", (0.2, 0, 5.0), "Fight", "Green")
    extras = [barrel("Barrel", (-2.5, 0.5, 7.0))]
    extras += stage_with_trapdoor("Trapdoor", (2.0, 9.0), (3.4, 2.6), (1.8, 1.6))
    extras += [switch_on("Drop", "Trapdoor", active=False),
               node("Command", components=[{"type": "Charge", "_enemy": ref("Enemies/Captain", "Enemy"),
                                            "enemyParent": ref("Enemies", "EnemyParent")}])]
    extras += button("DropButton", (3.4, 0.9, 5.4), [call("Drop", "ReactionActive", "Reaction")])
    return level("Level12", dancers + stage + [captain, guard], extras, look="rooftop")


LEVELS = [(t["name"], t) for t in (level03(), level04(), level05(), level06(), level07(), level08(), level09(),
                                   level10(), level11(), level12())]
