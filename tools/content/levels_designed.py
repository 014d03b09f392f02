"""Levels built around one mechanic each, in families that return with a new layout and a new twist:
trapdoors, pushers, fans, captains, floors that give way, barrels apart, black holes. Two of them frame
the action with the follow camera.

Every mechanic waits for the player (a button, a barrel to punch, a kill that sets off a reaction), so
none plays itself; each level also keeps one or two enemies for the hand.
"""

import math

from engine_schema import box_collider, mesh_renderer, nested, node, ref, rigidbody
from gimmick_props import TPL, spike_floor
from level_kit import EVENTS, button, call, switch_on
from levels import block, enemy, level, platform
from levels_opening import MOVER, barrel, stage_with_trapdoor

COLOURS = ["Red", "Blue", "Green", "Yellow", "Purple", "Orange", "Pink"]
ANIMS = ["Idle", "Wave", "Dance", "Cheer", "Fight"]


def crowd(prefix, spots, y=0.0, yaw=180, start=0):
    return [enemy(f"{prefix}{i}", (x, y, z), ANIMS[(i + start) % len(ANIMS)], COLOURS[(i + start) % len(COLOURS)], yaw)
            for i, (x, z) in enumerate(spots)]


def drop_button(name, pos, target, material=EVENTS + "ButtonRed"):
    """A button that switches `target` off (a trapdoor drops)."""
    return [switch_on(name + "Drop", target, active=False)] + button(
        name, pos, [call(name + "Drop", "ReactionActive", "Reaction")], material=material)


def on_button(name, pos, target, material=EVENTS + "ButtonGreen"):
    """A button that switches `target` on (a fan's draught, a pusher, a black hole)."""
    return [switch_on(name + "On", target)] + button(name, pos, [call(name + "On", "ReactionActive", "Reaction")],
                                                     material=material)


def pusher(name, pos, size, move, duration=1.1):
    return node(name, active=False, position=pos, scale=size, components=[
        rigidbody(kinematic=True, gravity=False), box_collider((1, 1, 1)), mesh_renderer("Meshes/UnitCube", MOVER),
        {"type": "SimpleMoveLoop", "_move": list(move), "_duration": duration, "delay1": 0.4, "delay2": 0.6,
         "_ease": "InOutSine"}])


def fan(name, pos, yaw, axis, force=15):
    return nested(TPL + "Fan", name=name, position=pos, rotation=(0, yaw, 0), scale=(1.4, 1.4, 1.4), components=[
        {"type": "PullInFan", "pullDirection": list(axis), "mainPullForce": force, "pullToCenterForce": 2,
         "pullToCenterMaxRadius": 3, "pullToCenterMinRadius": 0.5}])


def draught(name, fan_name, pos, size):
    return node(name, active=False, position=pos, components=[
        box_collider(size, trigger=True),
        {"type": "ForceFieldRegistrator", "forceField": ref(fan_name, "PullInFan"), "isTriggerExitEnabled": True}])


def captain(name, pos, crate=True):
    parts = [node(name + "Command", components=[{"type": "Charge", "_enemy": ref(f"Enemies/{name}", "Enemy"),
                                                 "enemyParent": ref("Enemies", "EnemyParent")}])]
    if crate:
        parts.append(block(name + "Crate", (pos[0], pos[1] / 2, pos[2]), (1.2, pos[1], 1.2), "Materials/Crate"))
    return parts


def give_way(everyone, counter, threshold, target):
    """Every enemy's death counts towards `threshold`; at it, `target` (a trapdoor) is switched off."""
    for e in everyone:
        e["components"].append({"type": "Death", "enemy": ref(f"Enemies/{e['name']}", "Enemy"),
                                "onDeath": [call(counter, "ReactionCounter", "OnDeath")]})
    return [switch_on(counter + "Drop", target, active=False),
            node(counter, components=[{"type": "ReactionCounter", "threshold": threshold,
                                       "reactions": [ref(counter + "Drop", "ReactionActive")]}])]


def follow_camera(focus_path, offset, damping=0.6):
    """The follow camera frames the action: the main camera keeps `offset` from the focus and looks at it."""
    return node("CameraRig", components=[{"type": "FollowCamera", "follow": ref(focus_path), "lookAt": ref(focus_path),
                                          "camera": ref("Player/Main Camera"), "followOffset": list(offset),
                                          "damping": damping, "fieldOfView": 60}])


# --- trapdoors ---------------------------------------------------------------------------------------

def trap_gallery():
    """Three small stages in an arc, each with its own trapdoor; one button drops all three."""
    enemies, extras = [], []
    calls = []
    for i, (x, z) in enumerate([(-3.0, 8.0), (0, 9.6), (3.0, 8.0)]):
        enemies += crowd(f"S{i}_", [(x - 0.35, z), (x + 0.35, z + 0.2)], y=1.2, start=i)
        extras += stage_with_trapdoor(f"Trapdoor{i}", (x, z), (2.6, 2.2), (1.4, 1.4))
        extras.append(switch_on(f"Drop{i}", f"Trapdoor{i}", active=False, delay=0.1 + 0.25 * i))
        calls.append(call(f"Drop{i}", "ReactionActive", "Reaction"))
    # The usher starts his dance over when the button goes, and the bell by him rings (shakes) a moment later.
    usher = crowd("Usher", [(0.4, 5.2)], start=4)[0]
    usher["components"].append({"type": "PlayAnimation", "delayDuration": 0.4, "_simpleShake": ref("Bell", "SimpleShake")})
    enemies.append(usher)
    calls.append(call("Enemies/Usher0", "PlayAnimation", "DelayAndPlay"))
    extras.append(node("Bell", position=(1.6, 2.2, 5.6), components=[
        {"type": "SimpleShake", "behaveDuration": 0.8, "strength": 0.2, "vibrato": 18, "randomness": 90}], children=[
        node("Cup", scale=(0.5, 0.45, 0.5), components=[mesh_renderer("Cone", "Materials/Events/Gong")]),
        node("Post", position=(0, -1.1, 0), scale=(0.08, 1.1, 0.08), components=[mesh_renderer("Cylinder", "Materials/Metal")])]))
    extras += button("GalleryButton", (-1.6, 0.9, 4.6), calls)
    return level("TrapGallery", enemies, extras, look="night")


def trap_walkway():
    """A long walkway across the view, its middle a trapdoor; the guards at the ends stay dry."""
    enemies = crowd("Mid", [(-0.7, 9.0), (0.0, 8.8), (0.7, 9.1)], y=1.2, start=1)
    enemies += crowd("End", [(-3.6, 9.0), (3.6, 9.0)], y=1.2, start=3)
    extras = stage_with_trapdoor("Trapdoor", (0, 9.0), (8.4, 1.8), (2.4, 1.4))
    extras += drop_button("WalkwayButton", (0, 0.9, 5.6), "Trapdoor")
    return level("TrapWalkway", enemies, extras, look="snow")


def trap_tiers():
    """Two stages, a low one in front and a tall one behind; each trapdoor has its button on its own side."""
    enemies = crowd("Low", [(-1.8, 6.8), (-1.1, 7.1)], y=0.9, start=0)
    enemies += crowd("High", [(1.6, 10.0), (2.3, 10.2), (1.9, 9.6)], y=2.2, start=2)
    extras = stage_with_trapdoor("LowDoor", (-1.5, 7.0), (2.6, 2.0), (1.6, 1.2), height=0.9)
    extras += stage_with_trapdoor("HighDoor", (2.0, 10.0), (2.8, 2.2), (1.8, 1.4), height=2.2)
    extras += drop_button("LowButton", (-3.4, 0.9, 5.0), "LowDoor")
    extras += drop_button("HighButton", (3.6, 0.9, 6.2), "HighDoor", material=EVENTS + "ButtonGreen")
    return level("TrapTiers", enemies, extras, look="rooftop")


# --- pushers -------------------------------------------------------------------------------------------

def pusher_side():
    """A ledge along the view with a spike pit at its right; the pusher sweeps from the left."""
    enemies = crowd("L", [(-1.4, 8.0), (-0.3, 8.3), (0.8, 7.9)], y=1.0, start=1)
    enemies += crowd("Watch", [(-3.2, 5.0)], start=4)
    extras = [block("Ledge", (0, 0.5, 8.0), (5.0, 1.0, 1.8), "Materials/Platform"),
              spike_floor("Pit", (3.6, 0, 8.0), (2.2, 2.6), "SpikeField4x4", reach=0.9),
              # It sweeps the whole ledge: a shorter stroke only bunches the crowd in the middle.
              pusher("Pusher", (-2.7, 1.55, 8.0), (0.3, 1.1, 1.7), (5.2, 0, 0), 1.6)]
    extras += on_button("PushButton", (2.6, 0.9, 4.8), "Pusher")
    return level("PusherSide", enemies, extras, look="street")


def pusher_twin():
    """Two ledges with a pit between; one button starts two pushers that sweep them towards each other."""
    enemies = crowd("A", [(-3.0, 8.2), (-2.0, 8.0)], y=1.0, start=0)
    enemies += crowd("B", [(2.0, 8.1), (3.0, 8.3)], y=1.0, start=2)
    enemies += crowd("Front", [(0.2, 4.8)], start=4)
    extras = [block("LedgeL", (-2.6, 0.5, 8.0), (2.6, 1.0, 1.8), "Materials/Platform"),
              block("LedgeR", (2.6, 0.5, 8.0), (2.6, 1.0, 1.8), "Materials/Platform"),
              spike_floor("Pit", (0, 0, 8.0), (2.6, 2.6), "SpikeField4x4", reach=0.9),
              pusher("PusherL", (-3.75, 1.55, 8.0), (0.3, 1.1, 1.7), (2.4, 0, 0), 1.3),
              pusher("PusherR", (3.75, 1.55, 8.0), (0.3, 1.1, 1.7), (-2.4, 0, 0), 1.3)]
    calls_on = [switch_on("PushOnL", "PusherL"), switch_on("PushOnR", "PusherR")]
    extras += calls_on + button("TwinButton", (-1.2, 0.9, 4.6), [call("PushOnL", "ReactionActive", "Reaction"),
                                                                 call("PushOnR", "ReactionActive", "Reaction")])
    return level("PusherTwin", enemies, extras, look="beach")


def pusher_roof():
    """A high roof edge over spikes; the pusher comes from the back. The camera follows the pusher."""
    enemies = crowd("Roof", [(-1.2, 9.6), (0.0, 9.4), (1.2, 9.7), (0.6, 10.4)], y=2.4, start=3)
    enemies += crowd("Street", [(-2.8, 5.2), (2.9, 5.6)], start=0)
    extras = [block("Roof", (0, 1.2, 10.2), (4.6, 2.4, 2.6), "Materials/Platform"),
              spike_floor("Street", (0, 0, 7.8), (4.6, 2.2), "SpikeField4x4", reach=1.6),
              pusher("Pusher", (0, 2.95, 11.3), (4.4, 1.1, 0.3), (0, 0, -2.2), 1.4),
              node("Focus", position=(0, 1.2, 8.6)),
              follow_camera("Focus", (0, 2.4, -15.0), damping=0)]
    extras += on_button("RoofButton", (2.4, 0.9, 4.6), "Pusher")
    return level("PusherRoof", enemies, extras, look="night")


# --- fans ----------------------------------------------------------------------------------------------

def fan_side():
    """A fan at the right end of a platform pulls the crowd along it into the pit at its foot."""
    enemies = crowd("P", [(-2.2, 8.0), (-1.0, 8.3), (0.2, 7.9), (1.2, 8.2)], y=1.0, start=2)
    enemies += crowd("Keeper", [(-3.0, 5.0)], start=4)
    extras = [block("Platform", (-0.6, 0.5, 8.0), (4.6, 1.0, 1.8), "Materials/Platform"),
              spike_floor("Pit", (2.7, 0, 8.0), (1.8, 2.6), "SpikeField4x4", reach=1.0),
              fan("Fan", (5.0, 2.0, 8.0), -90, (-1, 0, 0)),
              draught("Draught", "Fan", (1.0, 1.8, 8.0), (7.0, 2.0, 2.4))]
    extras += on_button("FanButton", (1.6, 0.9, 4.8), "Draught")
    return level("FanSide", enemies, extras, look="snow")


def fan_pair():
    """Two stages, each with a fan behind it and a button of its own colour."""
    enemies, extras = [], []
    for side, x, colour in (("L", -2.5, EVENTS + "ButtonRed"), ("R", 2.5, EVENTS + "ButtonGreen")):
        enemies += crowd(side, [(x - 0.5, 7.6), (x + 0.5, 7.8)], y=1.2, start=0 if side == "L" else 3)
        extras += [block(f"Stage{side}", (x, 0.6, 7.6), (2.4, 1.2, 1.8), "Materials/Platform"),
                   spike_floor(f"Pit{side}", (x, 0, 9.6), (2.4, 2.2), "SpikeField4x4", reach=1.4),
                   fan(f"Fan{side}", (x, 2.6, 11.8), 180, (0, 0, 1)),
                   draught(f"Draught{side}", f"Fan{side}", (x, 2.0, 8.8), (2.6, 2.0, 4.0))]
        extras += on_button(f"Button{side}", (x * 0.5, 0.9, 4.8), f"Draught{side}", material=colour)
    enemies += crowd("Ref", [(0, 6.0)], start=4)
    return level("FanPair", enemies, extras, look="rooftop")


# --- captains --------------------------------------------------------------------------------------------

def captain_circle():
    """A captain in the middle of a ring of six: reach him through the ring and the ring falls."""
    ring = [(2.4 * math.cos(a), 9.0 + 1.8 * math.sin(a)) for a in [i * math.pi / 3 + 0.3 for i in range(6)]]
    enemies = [enemy("Captain", (0, 1.0, 9.0), "Fight", "Black")] + crowd("Ring", ring, start=1)
    return level("CaptainCircle", enemies, captain("Captain", (0, 1.0, 9.0)), look="park")


def captain_barrels():
    """A captain behind two barrels; his crew on either side. Barrels first, or the captain."""
    enemies = [enemy("Captain", (0, 0, 10.0), "Fight", "Black")]
    enemies += crowd("Crew", [(-3.0, 7.4), (-2.0, 8.4), (2.2, 8.2), (3.2, 7.2), (0.2, 12.0)], start=2)
    extras = captain("Captain", (0, 0, 10.0), crate=False)
    extras += [barrel("BarrelL", (-2.5, 0.5, 6.8)), barrel("BarrelR", (2.6, 0.5, 6.6))]
    return level("CaptainBarrels", enemies, extras, look="street")


# --- floors that give way -----------------------------------------------------------------------------------

def creaking_bridge():
    """A rope bridge whose middle gives way after the first kill; the crowd on it goes down."""
    front = crowd("Front", [(-2.6, 5.0), (2.8, 5.4)], start=0)
    on = crowd("Bridge", [(-0.6, 9.0), (0.1, 9.2), (0.7, 8.9)], y=1.2, start=2)
    extras = stage_with_trapdoor("Planks", (0, 9.0), (7.0, 1.6), (2.2, 1.2), material="Materials/Wood")
    extras += give_way(front + on, "Creak", 1, "Planks")
    return level("CreakingBridge", front + on, extras, look="beach")


def heavy_stage():
    """The stage holds until three are down; seven wait, four of them on it."""
    front = crowd("Front", [(-2.8, 5.2), (-1.0, 4.6), (1.2, 4.8)], start=3)
    on = crowd("Stage", [(-0.7, 9.2), (0.2, 8.9), (0.9, 9.3), (-0.1, 9.8)], y=1.2, start=0)
    extras = stage_with_trapdoor("Floor", (0, 9.2), (4.4, 3.0), (2.6, 1.8))
    extras += give_way(front + on, "Load", 3, "Floor")
    return level("HeavyStage", front + on, extras, look="night")


# --- barrels -----------------------------------------------------------------------------------------------------

def barrel_shelves():
    """A warehouse: barrels on shelves at three heights, each by its own pair of workers."""
    enemies, extras = [], []
    for i, (x, y, z) in enumerate([(-3.0, 0.0, 8.0), (0.0, 1.4, 10.0), (3.0, 0.7, 8.4)]):
        if y > 0:
            extras.append(platform(f"Shelf{i}", (x, y, z), (2.4, y, 1.6)))
        enemies += crowd(f"W{i}_", [(x - 0.5, z + 0.2), (x + 0.6, z)], y=y, start=i * 2)
        extras.append(barrel(f"Barrel{i}", (x, y + 0.5, z - 0.5)))
    enemies += crowd("Foreman", [(0.3, 5.0)], start=4)
    return level("BarrelShelves", enemies, extras, look="snow")


def barrel_trap():
    """A barrel on a trapdoor stage: drop the floor, or blow the barrel; the button is on the left."""
    on = crowd("On", [(-0.8, 9.0), (0.8, 9.1)], y=1.2, start=1)
    side = crowd("Side", [(-3.2, 7.4), (3.2, 7.6), (2.4, 8.6)], start=3)
    extras = stage_with_trapdoor("Trapdoor", (0, 9.0), (4.2, 2.6), (2.4, 1.6))
    extras += [barrel("Barrel", (2.8, 0.5, 7.0))]
    extras += drop_button("TrapButton", (-2.4, 0.9, 5.0), "Trapdoor")
    return level("BarrelTrap", on + side, extras, look="beach")


def barrel_row():
    """Five enemies in a row along the view, a barrel between every second pair."""
    enemies = crowd("Row", [(-3.6, 7.6), (-1.8, 8.2), (0, 8.6), (1.8, 8.2), (3.6, 7.6)], start=0)
    extras = [barrel("BarrelL", (-2.7, 0.5, 7.2)), barrel("BarrelR", (2.7, 0.5, 7.2))]
    enemies += crowd("Back", [(0, 11.5)], start=4)
    return level("BarrelRow", enemies, extras, look="park")


# --- black holes -----------------------------------------------------------------------------------------------------

def black_hole_pit():
    """A black hole shut behind a ledge of dancers, opened by the button on the right; the camera
    follows the hole's side of the room."""
    dancers = crowd("Ledge", [(-1.2, 10.0), (0.0, 10.3), (1.2, 10.0)], y=1.0, start=2)
    front = crowd("Front", [(-2.6, 5.4), (2.4, 5.0)], start=0)
    hole = nested(TPL + "BlackHole", name="BlackHole", position=(0, 2.6, 12.4))
    hole["active"] = False
    extras = [block("Ledge", (0, 0.5, 10.2), (4.2, 1.0, 1.6), "Materials/Platform"), hole,
              node("Focus", position=(0, 1.0, 9.0)), follow_camera("Focus", (0.5, 2.6, -14.5), damping=0)]
    extras += on_button("HoleButton", (2.8, 0.9, 6.4), "BlackHole")
    return level("BlackHolePit", dancers + front, extras, look="street")


def trap_corners():
    """Four corner stages; the red button drops the left pair, the green one the right pair."""
    enemies, extras = [], []
    for i, (x, z) in enumerate([(-3.0, 6.8), (-2.4, 10.4), (2.4, 10.4), (3.0, 6.8)]):
        enemies += crowd(f"C{i}_", [(x - 0.3, z), (x + 0.35, z + 0.15)], y=1.0, start=i)
        extras += stage_with_trapdoor(f"Corner{i}", (x, z), (2.2, 2.0), (1.4, 1.2), height=1.0)
        extras.append(switch_on(f"Drop{i}", f"Corner{i}", active=False))
    extras += button("LeftButton", (-0.9, 0.9, 4.8), [call(f"Drop{i}", "ReactionActive", "Reaction") for i in (0, 1)])
    extras += button("RightButton", (0.9, 0.9, 4.8), [call(f"Drop{i}", "ReactionActive", "Reaction") for i in (2, 3)],
                     material=EVENTS + "ButtonGreen")
    enemies += crowd("Middle", [(0, 8.6)], start=4)
    return level("TrapCorners", enemies, extras, look="park")


def pusher_steps():
    """Two ledges, a low one on the left and a high one on the right, each swept by its own pusher
    towards the spike strip in front of it; one button starts both."""
    enemies = crowd("Low", [(-2.6, 8.4), (-1.6, 8.6)], y=0.8, start=1) + crowd("High", [(1.6, 9.4), (2.6, 9.6)], y=1.8, start=3)
    enemies += crowd("Stray", [(0, 5.0)], start=0)
    extras = [block("LowLedge", (-2.1, 0.4, 8.6), (2.8, 0.8, 1.6), "Materials/Platform"),
              block("HighLedge", (2.1, 0.9, 9.6), (2.8, 1.8, 1.6), "Materials/Platform"),
              spike_floor("LowPit", (-2.1, 0, 7.0), (2.8, 1.6), "SpikeField4x4", reach=0.7),
              spike_floor("HighPit", (2.1, 0, 8.0), (2.8, 1.6), "SpikeField4x4", reach=1.5),
              pusher("LowPusher", (-2.1, 1.35, 9.55), (2.6, 1.1, 0.3), (0, 0, -1.9), 1.2),
              pusher("HighPusher", (2.1, 2.35, 10.55), (2.6, 1.1, 0.3), (0, 0, -1.9), 1.2),
              switch_on("LowOn", "LowPusher"), switch_on("HighOn", "HighPusher")]
    extras += button("StepButton", (-0.4, 0.9, 4.4), [call("LowOn", "ReactionActive", "Reaction"),
                                                      call("HighOn", "ReactionActive", "Reaction")])
    return level("PusherSteps", enemies, extras, look="snow")


def barrel_ring():
    """A ring of four barrels round a huddle; two lookouts stand outside it."""
    enemies = crowd("Huddle", [(-0.5, 8.6), (0.5, 8.8), (0, 9.5)], start=0)
    enemies += crowd("Out", [(-3.6, 6.0), (3.6, 6.4)], start=3)
    extras = [barrel(f"Barrel{i}", (1.8 * math.cos(a), 0.5, 9.0 + 1.8 * math.sin(a)))
              for i, a in enumerate([math.pi / 4 + i * math.pi / 2 for i in range(4)])]
    return level("BarrelRing", enemies, extras, look="night")


def captain_stage():
    """The captain on a trapdoor stage with his crew around it on the ground: drop him, or reach him."""
    enemies = [enemy("Captain", (0, 1.2, 9.4), "Fight", "Black")]
    enemies += crowd("Crew", [(-2.8, 8.0), (-2.2, 10.4), (2.4, 10.6), (3.0, 8.2)], start=1)
    extras = stage_with_trapdoor("CaptainDoor", (0, 9.4), (2.6, 2.2), (1.4, 1.2))
    extras += captain("Captain", (0, 1.2, 9.4), crate=False)
    extras += drop_button("CaptainButton", (0.2, 0.9, 5.2), "CaptainDoor")
    return level("CaptainStage", enemies, extras, look="beach")


LEVELS = [(t["name"], t) for t in (trap_corners(), pusher_steps(), barrel_ring(), captain_stage(),trap_gallery(), trap_walkway(), trap_tiers(), pusher_side(), pusher_twin(),
                                   pusher_roof(), fan_side(), fan_pair(), captain_circle(), captain_barrels(),
                                   creaking_bridge(), heavy_stage(), barrel_shelves(), barrel_trap(), barrel_row(),
                                   black_hole_pit())]
TABLE_A = [name for name, _ in LEVELS]
# Families interleaved differently: a level of each family in turn.
TABLE_B = ["PusherSide", "CaptainCircle", "TrapWalkway", "FanSide", "BarrelRow", "CreakingBridge", "TrapGallery",
           "BlackHolePit", "PusherTwin", "CaptainBarrels", "FanPair", "BarrelShelves", "TrapTiers", "HeavyStage",
           "PusherRoof", "BarrelTrap", "CaptainStage", "BarrelRing", "TrapCorners", "PusherSteps"]
