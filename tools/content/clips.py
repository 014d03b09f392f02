"""Animation clips for the enemies and the hands, as keyframed bone curves.

A clip is {"name", "length" (s), "loop", "curves": [{"path", "property", "keys": [[t, [x, y, z]], ...]}],
"events": [{"time", "function"}]}. Rotations are local Euler degrees; positions local metres.
"""

import math

from skeleton import bone_path

HIPS_Y = 0.95


def sample(fn, length, steps):
    return [[round(length * i / steps, 4), [round(v, 3) for v in fn(i / steps)]] for i in range(steps + 1)]


def rot(bone, fn, length, steps=8):
    return {"path": bone_path(bone), "property": "rotation", "keys": sample(fn, length, steps)}


def pos(bone, fn, length, steps=8):
    return {"path": bone_path(bone), "property": "position", "keys": sample(fn, length, steps)}


def wave(p, amp, phase=0.0, base=0.0):
    return base + amp * math.sin(2 * math.pi * (p + phase))


def clip(name, length, curves, loop=True, events=None):
    return {"name": name, "length": length, "loop": loop, "curves": curves, "events": events or []}


def arms_down(p, sway=3.0):
    # Arms hang slightly out from the body, like a toy soldier.
    return [
        rot("mixamorig1_LeftArm", lambda q: (wave(q, sway), 0, -12), 1),
        rot("mixamorig1_RightArm", lambda q: (wave(q, sway, 0.5), 0, 12), 1),
    ]


def idle():
    L = 2.0
    return clip("Idle", L, [
        pos("mixamorig1_Hips", lambda p: (0, HIPS_Y + wave(p, 0.012), 0), L),
        rot("mixamorig1_Spine", lambda p: (wave(p, 2.0), 0, 0), L),
        rot("mixamorig1_Spine2", lambda p: (wave(p, 2.0, 0.1), 0, 0), L),
        rot("mixamorig1_Head", lambda p: (wave(p, 3.0, 0.2), 0, wave(p, 2.0)), L),
        rot("mixamorig1_LeftArm", lambda p: (wave(p, 4.0), 0, -10 + wave(p, 2)), L),
        rot("mixamorig1_RightArm", lambda p: (wave(p, 4.0, 0.5), 0, 10 - wave(p, 2)), L),
        rot("mixamorig1_LeftForeArm", lambda p: (-12 + wave(p, 3), 0, 0), L),
        rot("mixamorig1_RightForeArm", lambda p: (-12 + wave(p, 3, 0.5), 0, 0), L),
    ])


def walk(name="Walk", L=1.0, stride=32.0, bounce=0.04, arm=30.0):
    return clip(name, L, [
        pos("mixamorig1_Hips", lambda p: (0, HIPS_Y + bounce * abs(math.sin(2 * math.pi * p)), 0), L, 16),
        rot("mixamorig1_Hips", lambda p: (0, wave(p, 8), 0), L, 16),
        rot("mixamorig1_Spine", lambda p: (6, wave(p, -6), 0), L, 16),
        rot("mixamorig1_Head", lambda p: (wave(p, 2, 0.25), wave(p, -2), 0), L, 16),
        rot("mixamorig1_LeftUpLeg", lambda p: (wave(p, -stride), 0, 0), L, 16),
        rot("mixamorig1_RightUpLeg", lambda p: (wave(p, stride), 0, 0), L, 16),
        rot("mixamorig1_LeftLeg", lambda p: (max(0.0, wave(p, 45, 0.25)), 0, 0), L, 16),
        rot("mixamorig1_RightLeg", lambda p: (max(0.0, wave(p, 45, 0.75)), 0, 0), L, 16),
        rot("mixamorig1_LeftArm", lambda p: (wave(p, arm), 0, -10), L, 16),
        rot("mixamorig1_RightArm", lambda p: (wave(p, -arm), 0, 10), L, 16),
        rot("mixamorig1_LeftForeArm", lambda p: (-25 + wave(p, 10), 0, 0), L, 16),
        rot("mixamorig1_RightForeArm", lambda p: (-25 - wave(p, 10), 0, 0), L, 16),
    ])


def sitting(name="Sitting", talk=False):
    L = 2.4
    curves = [
        # Seat height 0.5: thighs forward, shins down.
        pos("mixamorig1_Hips", lambda p: (0, 0.52, -0.05), L, 2),
        rot("mixamorig1_LeftUpLeg", lambda p: (-88, -6, 0), L, 2),
        rot("mixamorig1_RightUpLeg", lambda p: (-88, 6, 0), L, 2),
        rot("mixamorig1_LeftLeg", lambda p: (88, 0, 0), L, 2),
        rot("mixamorig1_RightLeg", lambda p: (88, 0, 0), L, 2),
        rot("mixamorig1_Spine", lambda p: (wave(p, 2) - 4, 0, 0), L),
        rot("mixamorig1_LeftArm", lambda p: (-35, 0, -8), L, 2),
        rot("mixamorig1_RightArm", lambda p: (-35, 0, 8), L, 2),
        rot("mixamorig1_LeftForeArm", lambda p: (-30, 0, 0), L, 2),
        rot("mixamorig1_RightForeArm", lambda p: (-30, 0, 0), L, 2),
    ]
    if talk:
        # Chatting: the right arm gestures and the head turns to a neighbour.
        gesture = {
            bone_path("mixamorig1_RightArm"): rot("mixamorig1_RightArm", lambda p: (-60 + wave(p * 2, 20), 0, 20), L, 16),
            bone_path("mixamorig1_RightForeArm"): rot("mixamorig1_RightForeArm",
                                                     lambda p: (-50 + wave(p * 2, 25, 0.2), 0, 0), L, 16),
        }
        curves = [gesture.pop(c["path"], c) for c in curves] + list(gesture.values())
        curves.append(rot("mixamorig1_Head", lambda p: (wave(p * 3, 6), wave(p, 15), 0), L, 16))
    else:
        curves.append(rot("mixamorig1_Head", lambda p: (wave(p, 4), wave(p, 8, 0.3), 0), L))
    return clip(name, L, curves)


def dance():
    L = 1.0
    return clip("Dance", L, [
        pos("mixamorig1_Hips", lambda p: (wave(p, 0.06), HIPS_Y - 0.05 + 0.05 * abs(math.sin(2 * math.pi * p)), 0), L, 16),
        rot("mixamorig1_Spine", lambda p: (0, 0, wave(p, 10)), L, 16),
        rot("mixamorig1_Head", lambda p: (wave(p * 2, 8), 0, wave(p, -10)), L, 16),
        rot("mixamorig1_LeftArm", lambda p: (0, 0, -150 + wave(p * 2, 20)), L, 16),
        rot("mixamorig1_RightArm", lambda p: (0, 0, 150 + wave(p * 2, 20, 0.5)), L, 16),
        rot("mixamorig1_LeftForeArm", lambda p: (-20, 0, wave(p * 2, 30)), L, 16),
        rot("mixamorig1_RightForeArm", lambda p: (-20, 0, wave(p * 2, 30, 0.5)), L, 16),
        rot("mixamorig1_LeftUpLeg", lambda p: (-15 + wave(p, 10), 0, -5), L, 16),
        rot("mixamorig1_RightUpLeg", lambda p: (-15 - wave(p, 10), 0, 5), L, 16),
        rot("mixamorig1_LeftLeg", lambda p: (25 + wave(p, 10), 0, 0), L, 16),
        rot("mixamorig1_RightLeg", lambda p: (25 - wave(p, 10), 0, 0), L, 16),
    ])


def wave_hand():
    L = 1.2
    return clip("Wave", L, [
        rot("mixamorig1_LeftArm", lambda p: (wave(p, 3), 0, -10), L),
        rot("mixamorig1_RightArm", lambda p: (0, 0, 160), L, 2),
        rot("mixamorig1_RightForeArm", lambda p: (0, 0, wave(p, 35)), L, 16),
        rot("mixamorig1_Head", lambda p: (0, 0, wave(p, 6)), L),
        pos("mixamorig1_Hips", lambda p: (0, HIPS_Y + wave(p * 2, 0.01), 0), L),
    ])


def fight():
    # Boxing stance, bobbing: fists up in front of the face.
    L = 0.8
    return clip("Fight", L, [
        pos("mixamorig1_Hips", lambda p: (0, HIPS_Y - 0.06 + wave(p, 0.025), 0), L, 16),
        rot("mixamorig1_Spine", lambda p: (10, wave(p, 8), 0), L, 16),
        rot("mixamorig1_LeftArm", lambda p: (-70 + wave(p, 6), 20, -25), L, 16),
        rot("mixamorig1_RightArm", lambda p: (-70 - wave(p, 6), -20, 25), L, 16),
        rot("mixamorig1_LeftForeArm", lambda p: (-100, 0, 0), L, 2),
        rot("mixamorig1_RightForeArm", lambda p: (-100, 0, 0), L, 2),
        rot("mixamorig1_LeftUpLeg", lambda p: (-20, 0, -6), L, 2),
        rot("mixamorig1_RightUpLeg", lambda p: (10, 0, 6), L, 2),
        rot("mixamorig1_LeftLeg", lambda p: (25, 0, 0), L, 2),
        rot("mixamorig1_RightLeg", lambda p: (15, 0, 0), L, 2),
    ])


def cheer():
    L = 0.7
    return clip("Cheer", L, [
        pos("mixamorig1_Hips", lambda p: (0, HIPS_Y + 0.12 * abs(math.sin(math.pi * p)), 0), L, 14),
        rot("mixamorig1_LeftArm", lambda p: (0, 0, -160 + wave(p, 10)), L, 14),
        rot("mixamorig1_RightArm", lambda p: (0, 0, 160 - wave(p, 10)), L, 14),
        rot("mixamorig1_Head", lambda p: (-10, 0, 0), L, 2),
    ])


def enemy_clips():
    return [idle(), walk(), walk("Run", 0.6, 45, 0.07, 45), sitting(), sitting("SittingTalk", talk=True),
            dance(), wave_hand(), fight(), cheer()]


# --- hand poses ----------------------------------------------------------------------------------

FINGERS = ["Index", "Middle", "Ring", "Pinky"]

# The camera shake of a landed grab and of a throw: the Hand's "Impulse", called at the clip's start.
# Those clips do not loop, so the shake comes once per grab or throw.
IMPACT_EVENTS = [{"time": 0.0, "function": "Impulse"}]


def hand_pose(name, curl, thumb, L=0.15, loop=False, events=None):
    """`curl`: degrees each finger joint bends (0 open, 90 fist); `thumb`: thumb fold."""
    curves = []
    for f in FINGERS:
        curves.append({"path": f"hand/{f}1", "property": "rotation", "keys": [[0, [curl, 0, 0]], [L, [curl, 0, 0]]]})
        curves.append({"path": f"hand/{f}1/{f}2", "property": "rotation",
                       "keys": [[0, [curl * 1.1, 0, 0]], [L, [curl * 1.1, 0, 0]]]})
    curves.append({"path": "hand/Thumb1", "property": "rotation", "keys": [[0, [0, -thumb, 0]], [L, [0, -thumb, 0]]]})
    return clip(name, L, curves, loop, events)


def hand_clips():
    return [
        hand_pose("HandFist", 95, 40, loop=True),       # rest and punch: a tight fist
        hand_pose("HandReady", 20, 5, loop=True),       # aiming: fingers spread, ready to grab
        # carrying: fingers closed round the grab point; entered as the punch lands on what it grabbed
        hand_pose("HandGrab", 70, 30, loop=False, events=IMPACT_EVENTS),
        hand_pose("HandLaunch", 10, 0, loop=False, events=IMPACT_EVENTS),  # thrown: fingers fly open
    ]
