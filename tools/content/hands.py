"""The hand skins: one template per hand under Hands/, each its own model, materials, poses, trail colour
and punch sound. Called from generate.py.

Every hand keeps the rig the Hand component drives (the kinematic "Hand" body with its collider, joints,
trail and audio, and the rest / carry / wind-up / throw points); only the visual under "Hand/hand", its
animator controller and its sounds differ. Models are authored with the business end at the body's
origin facing +Z (the punch direction) and the arm trailing back towards the camera, so what the camera
sees first (the top and the back) carries each hand's look.

A pose sets the local rotation of every moving joint; the four poses match the controller's states:
Fist (rest and punch), Ready (aiming), Grab (carrying) and Launch (thrown).
"""

import math
import random

import clips
import meshes
import sounds
from engine_schema import (animator, asset, audio_source, character_joint, configurable_joint, fixed_joint,
                           mesh_renderer, node, ref, rigidbody, sphere_collider, trail_renderer)

POSES = ("Fist", "Ready", "Grab", "Launch")
# Poses entered on an impact (a landed grab, a throw): they play once and shake the camera.
IMPACT_POSES = ("Grab", "Launch")
# Hands cast no sun shadow: a GroundShadow lies under the fist instead.
NO_SUN_SHADOW = {"castShadows": False}


# --- model building ------------------------------------------------------------------------------

class Model:
    """Collects the nodes, materials and moving joints of one hand."""

    def __init__(self, hand):
        self.hand = hand
        self.materials = {}
        self.joints = []  # paths under "hand/", in creation order
        self.counter = 0

    def mat(self, key, colour, shader="Toon"):
        self.materials[key] = (colour, shader)
        return f"Materials/Hands/{self.hand}_{key}"

    def shape(self, kind, material, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), name=None):
        """A leaf: primitive `kind` ("Sphere" r 0.5, "Cube" 1, "Cylinder" r 0.5 h 2 along Y, "Cone" tip +Y,
        "Capsule") placed and scaled under its joint."""
        self.counter += 1
        return node(name or f"{kind}{self.counter}", position=pos, rotation=rot, scale=scale,
                    components=[mesh_renderer(kind, material)])

    def joint(self, path, pos=(0, 0, 0), rot=(0, 0, 0), children=()):
        """A moving joint; `path` is its full path below "hand/" (parents first)."""
        self.joints.append(path)
        return node(path.split("/")[-1], position=pos, rotation=rot, children=list(children))


def along_z(length, radius_x, radius_y=None):
    """Scale and rotation of a Cylinder/Capsule primitive lying along Z with `length` and radii."""
    return dict(rot=(90, 0, 0), scale=(radius_x * 2, length / 2, (radius_y or radius_x) * 2))


def cone_to(direction, length, radius, flat=1.0):
    """Rotation and scale of a Cone primitive pointing along "+z", "-y", "+y", "-z"."""
    rot = {"+z": (90, 0, 0), "-z": (-90, 0, 0), "-y": (180, 0, 0), "+y": (0, 0, 0)}[direction]
    return dict(rot=rot, scale=(radius * 2, length, radius * 2 * flat))


def curl_pose(joints, angles):
    """The same X rotation on every joint of a chain."""
    return {j: (a, 0, 0) for j, a in zip(joints, angles)}


# --- the hands -----------------------------------------------------------------------------------

def robot(m):
    metal = m.mat("Metal", (0.72, 0.76, 0.82))
    dark = m.mat("Dark", (0.25, 0.28, 0.34))
    joint = m.mat("Joint", (1.0, 0.55, 0.12))
    glow = m.mat("Glow", (0.2, 0.95, 1.0), "Unlit")
    kids = [
        m.shape("Cube", metal, (0, 0, 0), scale=(0.5, 0.3, 0.38)),
        m.shape("Cylinder", glow, (0, 0.155, -0.02), scale=(0.2, 0.01, 0.2)),  # the power core on the back
        m.shape("Cylinder", dark, (0, 0.08, 0.19), rot=(0, 0, 90), scale=(0.13, 0.27, 0.13)),
    ]
    fingers = []
    for k, f in enumerate(("Index", "Middle", "Ring", "Pinky")):
        x = 0.18 - k * 0.12
        base, tip = f"{f}1", f"{f}1/{f}2"
        fingers.append(m.joint(base, (x, 0.07, 0.2), children=[
            m.shape("Sphere", joint, scale=(0.09, 0.09, 0.09)),
            m.shape("Cube", metal, (0, 0, 0.08), scale=(0.095, 0.1, 0.14)),
            m.joint(tip, (0, 0, 0.16), children=[
                m.shape("Sphere", joint, scale=(0.08, 0.08, 0.08)),
                m.shape("Cube", metal, (0, 0, 0.065), scale=(0.09, 0.09, 0.12))]),
        ]))
    thumb = m.joint("Thumb1", (-0.27, -0.02, 0.06), rot=(0, -20, 0), children=[
        m.shape("Sphere", joint, scale=(0.1, 0.1, 0.1)),
        m.shape("Cube", metal, (0, 0, 0.1), scale=(0.11, 0.11, 0.2))])
    arm = [m.shape("Cylinder", dark, (0, 0, -0.62), **along_z(0.85, 0.15)),
           m.shape("Cylinder", glow, (0, 0, -0.35), **along_z(0.04, 0.165)),
           m.shape("Cylinder", glow, (0, 0, -0.75), **along_z(0.04, 0.165)),
           m.shape("Cylinder", metal, (0, 0, -0.2), **along_z(0.12, 0.2))]
    for x in (-0.2, 0.2):  # bolts on the back of the hand
        arm.append(m.shape("Sphere", joint, (x, 0.15, -0.12), scale=(0.06, 0.04, 0.06)))
    chains = [[f"{f}1", f"{f}1/{f}2"] for f in ("Index", "Middle", "Ring", "Pinky")]

    def pose(curl, thumb):
        p = {"Thumb1": (0, -20 - thumb, 0)}
        for c in chains:
            p.update(curl_pose(c, (curl, curl * 1.1)))
        return p
    return kids + fingers + [thumb] + arm, {
        "Fist": pose(92, 30), "Ready": pose(12, 0), "Grab": pose(65, 20), "Launch": pose(0, -10)}


def cat(m):
    fur = m.mat("Fur", (1.0, 0.62, 0.22))
    stripe = m.mat("Stripe", (0.78, 0.36, 0.08))
    pad = m.mat("Pad", (1.0, 0.55, 0.7))
    claw = m.mat("Claw", (1.0, 1.0, 0.96))
    cream = m.mat("Cream", (1.0, 0.92, 0.8))
    kids = [m.shape("Sphere", fur, (0, 0, 0), scale=(0.56, 0.4, 0.5)),
            m.shape("Sphere", pad, (0, -0.17, 0.02), scale=(0.3, 0.08, 0.26))]
    for x in (-0.12, 0.0, 0.12):  # stripes over the back of the paw
        kids.append(m.shape("Cube", stripe, (x, 0.19, -0.05), rot=(0, 0, 0), scale=(0.05, 0.03, 0.3)))
    toes = []
    for k, x in enumerate((-0.19, -0.065, 0.065, 0.19)):
        name = f"Toe{k}"
        toes.append(m.joint(name, (x, 0.02, 0.2), children=[
            m.shape("Sphere", fur, (0, 0, 0.05), scale=(0.16, 0.15, 0.17)),
            m.shape("Sphere", pad, (0, -0.07, 0.07), scale=(0.08, 0.04, 0.08)),
            m.shape("Cone", claw, (0, -0.01, 0.12), **cone_to("+z", 0.1, 0.025))]))
    arm = [m.shape("Capsule", fur, (0, 0, -0.65), **along_z(1.0, 0.17)),
           m.shape("Sphere", cream, (0, -0.06, -0.3), scale=(0.3, 0.2, 0.4))]
    for z in (-0.45, -0.65, -0.85):
        arm.append(m.shape("Cube", stripe, (0, 0.16, z), rot=(0, 0, 0), scale=(0.3, 0.04, 0.06)))
    names = [f"Toe{k}" for k in range(4)]
    splay = (-12, -4, 4, 12)

    def pose(curl, spread):
        return {n: (curl, s * spread, 0) for n, s in zip(names, splay)}
    return kids + toes + arm, {
        "Fist": pose(60, 0.2), "Ready": pose(-25, 1.5), "Grab": pose(45, 0.5), "Launch": pose(-35, 2.0)}


def shark(m):
    skin = m.mat("Skin", (0.42, 0.55, 0.72))
    belly = m.mat("Belly", (0.96, 0.97, 1.0))
    mouth = m.mat("Mouth", (0.85, 0.2, 0.25))
    tooth = m.mat("Tooth", (1, 1, 1), "Unlit")
    eye = m.mat("Eye", (0.04, 0.04, 0.06), "Unlit")
    upper = [m.shape("Sphere", skin, (0, 0.04, 0.08), scale=(0.5, 0.3, 0.58)),
             m.shape("Cone", skin, (0, 0.14, -0.08), rot=(-25, 0, 0), scale=(0.05, 0.42, 0.3), name="DorsalFin")]
    for side in (-1, 1):
        upper.append(m.shape("Sphere", eye, (side * 0.2, 0.08, 0.2), scale=(0.07, 0.07, 0.07)))
    lower = [m.shape("Sphere", belly, (0, -0.08, 0.05), scale=(0.44, 0.18, 0.52)),
             m.shape("Sphere", mouth, (0, -0.02, 0.08), scale=(0.36, 0.08, 0.42))]
    for k in range(7):  # teeth round the front of both jaws
        a = math.radians(-60 + k * 20)
        x, z = 0.19 * math.sin(a), 0.12 + 0.2 * math.cos(a)
        upper.append(m.shape("Cone", tooth, (x, -0.06, z), **cone_to("-y", 0.08, 0.025)))
        lower.append(m.shape("Cone", tooth, (x * 0.9, -0.04, z - 0.02), **cone_to("+y", 0.07, 0.022)))
    body = [m.shape("Sphere", skin, (0, 0, -0.45), scale=(0.42, 0.36, 0.9)),
            m.shape("Sphere", belly, (0, -0.08, -0.45), scale=(0.34, 0.22, 0.8)),
            m.shape("Cone", skin, (0, 0.05, -0.95), rot=(-60, 0, 0), scale=(0.05, 0.38, 0.2), name="TailUp"),
            m.shape("Cone", skin, (0, -0.02, -0.95), rot=(-120, 0, 0), scale=(0.05, 0.26, 0.16), name="TailDown")]
    for side in (-1, 1):
        body.append(m.shape("Cone", skin, (side * 0.2, -0.08, -0.25), rot=(0, 0, -side * 100),
                            scale=(0.2, 0.25, 0.05)))
    kids = [m.joint("UpperJaw", (0, 0.02, -0.12), children=upper),
            m.joint("LowerJaw", (0, -0.02, -0.12), children=lower)] + body

    def pose(open_up, open_down):
        return {"UpperJaw": (-open_up, 0, 0), "LowerJaw": (open_down, 0, 0)}
    return kids, {"Fist": pose(0, 0), "Ready": pose(22, 28), "Grab": pose(5, 8), "Launch": pose(28, 34)}


def magic_grabber(m):
    pole = m.mat("Pole", (0.2, 0.75, 0.35))
    head = m.mat("Head", (1.0, 0.85, 0.1))
    cup = m.mat("Cup", (0.95, 0.2, 0.35))
    grip = m.mat("Grip", (0.55, 0.25, 0.8))
    star = m.mat("Star", (1.0, 0.5, 1.0), "Unlit")
    kids = [m.shape("Cube", head, (0, 0, -0.12), scale=(0.22, 0.16, 0.16)),
            m.shape("Cylinder", pole, (0, 0, -0.7), **along_z(1.1, 0.045)),
            m.shape("Cube", grip, (0, -0.1, -1.15), rot=(20, 0, 0), scale=(0.1, 0.28, 0.12)),
            m.shape("Cube", head, (0, -0.06, -1.02), scale=(0.05, 0.1, 0.05)),
            m.shape("Sphere", star, (0, 0.16, -0.12), scale=(0.12, 0.12, 0.12)),
            m.shape("Sphere", star, (0.08, 0.26, -0.08), scale=(0.05, 0.05, 0.05)),
            m.shape("Sphere", star, (-0.09, 0.23, -0.18), scale=(0.04, 0.04, 0.04))]
    for side, name in ((-1, "JawL"), (1, "JawR")):
        kids.append(m.joint(name, (side * 0.08, 0, -0.06), children=[
            m.shape("Cube", head, (0, 0, 0.15), scale=(0.05, 0.08, 0.3)),
            m.shape("Cylinder", cup, (-side * 0.04, 0, 0.29), rot=(0, 0, 90), scale=(0.14, 0.02, 0.14))]))

    def pose(open_deg):
        return {"JawL": (0, -open_deg, 0), "JawR": (0, open_deg, 0)}
    return kids, {"Fist": pose(0), "Ready": pose(30), "Grab": pose(6), "Launch": pose(40)}


def tongs(m):
    steel = m.mat("Steel", (0.82, 0.84, 0.88))
    rubber = m.mat("Rubber", (0.9, 0.15, 0.15))
    kids = [m.shape("Cylinder", steel, (0, 0, -0.72), scale=(0.16, 0.05, 0.16)),
            m.shape("Cube", steel, (0, 0, -0.78), scale=(0.14, 0.06, 0.08))]
    for side, name in ((-1, "ArmL"), (1, "ArmR")):
        arm = [m.shape("Cube", steel, (0, 0, 0.42), scale=(0.04, 0.08, 0.84)),
               m.shape("Cube", rubber, (0, 0, 0.2), scale=(0.07, 0.11, 0.36)),
               m.shape("Cube", steel, (-side * 0.02, 0, 0.8), scale=(0.04, 0.16, 0.16))]
        for dy in (-0.05, 0, 0.05):  # the scalloped gripping end
            arm.append(m.shape("Cylinder", steel, (-side * 0.045, dy, 0.8), rot=(0, 0, 90),
                               scale=(0.035, 0.02, 0.035)))
        kids.append(m.joint(name, (side * 0.05, 0, -0.72), children=arm))

    def pose(open_deg):
        return {"ArmL": (0, -open_deg, 0), "ArmR": (0, open_deg, 0)}
    return kids, {"Fist": pose(1), "Ready": pose(13), "Grab": pose(3), "Launch": pose(17)}


def robo_crab(m):
    armour = m.mat("Armour", (0.62, 0.65, 0.7))
    red = m.mat("Red", (0.9, 0.18, 0.15))
    dark = m.mat("Dark", (0.2, 0.21, 0.25))
    hazard = m.mat("Hazard", (1.0, 0.82, 0.1))
    eye = m.mat("Eye", (1.0, 0.1, 0.1), "Unlit")
    upper = [m.shape("Cube", armour, (0, 0.05, 0.2), scale=(0.34, 0.14, 0.44)),
             m.shape("Cube", red, (0, 0.13, 0.16), scale=(0.24, 0.04, 0.3)),
             m.shape("Cone", armour, (0, 0.02, 0.42), **cone_to("+z", 0.16, 0.11, flat=0.7))]
    lower = [m.shape("Cube", armour, (0, -0.04, 0.15), scale=(0.24, 0.1, 0.34)),
             m.shape("Cone", armour, (0, -0.02, 0.32), **cone_to("+z", 0.12, 0.08, flat=0.6))]
    for k in range(4):  # square teeth on both jaws
        z = 0.08 + k * 0.08
        upper.append(m.shape("Cube", dark, (0, -0.04, z), scale=(0.2, 0.05, 0.035)))
        lower.append(m.shape("Cube", dark, (0, 0.02, z), scale=(0.16, 0.04, 0.035)))
    base = [m.shape("Cube", armour, (0, 0, -0.12), scale=(0.38, 0.32, 0.3)),
            m.shape("Cube", hazard, (0, 0.165, -0.12), scale=(0.3, 0.01, 0.08)),
            m.shape("Sphere", eye, (0, 0.17, -0.02), scale=(0.08, 0.05, 0.08)),
            m.shape("Cylinder", dark, (0, 0, -0.6), **along_z(0.75, 0.12)),
            m.shape("Cylinder", armour, (0.14, 0.08, -0.55), **along_z(0.6, 0.03)),
            m.shape("Cylinder", armour, (-0.14, 0.08, -0.55), **along_z(0.6, 0.03)),
            m.shape("Cube", red, (0, 0, -0.95), scale=(0.3, 0.3, 0.12))]
    for x in (-0.15, 0.15):
        base.append(m.shape("Sphere", dark, (x, 0.16, -0.22), scale=(0.05, 0.04, 0.05)))
    kids = base + [m.joint("Upper", (0, 0.05, -0.05), children=upper),
                   m.joint("Lower", (0, -0.07, -0.05), children=lower)]

    def pose(up, down):
        return {"Upper": (-up, 0, 0), "Lower": (down, 0, 0)}
    return kids, {"Fist": pose(0, 0), "Ready": pose(25, 18), "Grab": pose(6, 4), "Launch": pose(30, 22)}


def crab(m):
    shell = m.mat("Shell", (0.95, 0.32, 0.18))
    under = m.mat("Under", (1.0, 0.86, 0.7))
    tip = m.mat("Tip", (0.25, 0.12, 0.1))
    bump = m.mat("Bump", (0.85, 0.22, 0.12))
    fixed = [m.shape("Sphere", shell, (0, 0, -0.05), scale=(0.44, 0.36, 0.5)),
             m.shape("Sphere", under, (0, -0.11, -0.05), scale=(0.34, 0.16, 0.4)),
             m.shape("Cone", shell, (0.04, -0.06, 0.15), rot=(82, 0, 0), scale=(0.2, 0.34, 0.14), name="Propodus"),
             m.shape("Cone", tip, (0.04, -0.01, 0.47), rot=(82, 0, 0), scale=(0.06, 0.08, 0.05))]
    for x, z in ((-0.1, -0.1), (0.08, -0.15), (0.0, 0.05), (-0.05, -0.25), (0.12, 0.0)):
        fixed.append(m.shape("Sphere", bump, (x, 0.17, z), scale=(0.07, 0.05, 0.07)))
    dactyl = [m.shape("Cone", shell, (0, 0, 0), rot=(95, 0, 0), scale=(0.15, 0.36, 0.1), name="Finger"),
              m.shape("Cone", tip, (0, -0.03, 0.34), rot=(100, 0, 0), scale=(0.05, 0.08, 0.04))]
    arm = [m.shape("Sphere", shell, (0, -0.02, -0.45), scale=(0.26, 0.24, 0.42)),
           m.shape("Sphere", shell, (0, -0.04, -0.8), scale=(0.22, 0.2, 0.38)),
           m.shape("Sphere", under, (0, -0.1, -0.62), scale=(0.16, 0.1, 0.5))]
    kids = fixed + arm + [m.joint("Dactyl", (-0.03, 0.08, 0.12), children=dactyl)]

    def pose(open_deg):
        return {"Dactyl": (-open_deg, 0, 0)}
    return kids, {"Fist": pose(-4), "Ready": pose(32), "Grab": pose(4), "Launch": pose(40)}


def octopus(m):
    skin = m.mat("Skin", (0.62, 0.3, 0.82))
    sucker = m.mat("Sucker", (1.0, 0.7, 0.85))
    eye_white = m.mat("EyeWhite", (1, 1, 1), "Unlit")
    eye = m.mat("Eye", (0.05, 0.05, 0.08), "Unlit")
    kids = [m.shape("Sphere", skin, (0, 0.12, -0.22), scale=(0.48, 0.5, 0.55), name="Mantle"),
            m.shape("Capsule", skin, (0, 0, -0.75), **along_z(0.8, 0.15))]
    for side in (-1, 1):
        kids.append(m.shape("Sphere", eye_white, (side * 0.13, 0.2, 0.02), scale=(0.14, 0.16, 0.08)))
        kids.append(m.shape("Sphere", eye, (side * 0.13, 0.2, 0.06), scale=(0.07, 0.09, 0.04)))
    chains = []
    for k, (x, y, yaw) in enumerate(((-0.2, -0.05, -24), (-0.07, -0.02, -8), (0.07, -0.02, 8), (0.2, -0.05, 24),
                                     (0, -0.15, 0))):
        paths, radius = [], 0.075
        seg_nodes = None
        for s in range(3):
            path = "/".join(f"T{k}S{i}" for i in range(s + 1))
            paths.append(path)
        # innermost first, so each segment holds the next
        for s in reversed(range(3)):
            r = radius * (1 - 0.25 * s)
            children = [m.shape("Capsule", skin, (0, 0, 0.08), **along_z(0.16, r)),
                        m.shape("Cylinder", sucker, (0, -r * 0.9, 0.08), scale=(r * 1.1, 0.01, r * 1.1))]
            if seg_nodes is not None:
                children.append(seg_nodes)
            pos = (x, y, -0.02) if s == 0 else (0, 0, 0.16)
            rot = (0, yaw, 0) if s == 0 else (0, 0, 0)
            m.joints.append(paths[s])
            seg_nodes = node(paths[s].split("/")[-1], position=pos, rotation=rot, children=children)
        kids.append(seg_nodes)
        chains.append((paths, yaw))

    def pose(curl, spread):
        p = {}
        for paths, yaw in chains:
            p[paths[0]] = (curl * 0.5, yaw * spread, 0)
            p[paths[1]] = (curl, 0, 0)
            p[paths[2]] = (curl * 1.2, 0, 0)
        return p
    return kids, {"Fist": pose(40, 0.6), "Ready": pose(-8, 1.4), "Grab": pose(30, 0.8), "Launch": pose(-15, 1.8)}


def dentures(m):
    gum = m.mat("Gum", (0.98, 0.45, 0.55))
    tooth = m.mat("Tooth", (1, 1, 0.96))
    key = m.mat("Key", (0.95, 0.75, 0.2))
    sleeve = m.mat("Sleeve", (0.3, 0.75, 0.9))
    upper = [m.shape("Sphere", gum, (0, 0.06, 0.15), scale=(0.5, 0.16, 0.46))]
    lower = [m.shape("Sphere", gum, (0, -0.06, 0.15), scale=(0.48, 0.16, 0.44))]
    for k in range(8):  # big square teeth round the arch
        a = math.radians(-70 + k * 20)
        x, z = 0.2 * math.sin(a), 0.15 + 0.19 * math.cos(a)
        upper.append(m.shape("Cube", tooth, (x, -0.03, z), rot=(0, math.degrees(a), 0), scale=(0.075, 0.1, 0.05)))
        lower.append(m.shape("Cube", tooth, (x * 0.95, 0.03, z - 0.01), rot=(0, math.degrees(a), 0),
                             scale=(0.07, 0.09, 0.05)))
    kids = [m.joint("UpperGum", (0, 0.04, -0.1), children=upper),
            m.joint("LowerGum", (0, -0.04, -0.1), children=lower),
            m.shape("Cube", gum, (0, 0, -0.12), scale=(0.3, 0.12, 0.1)),
            # the wind-up key on top of the toy
            m.shape("Cylinder", key, (0, 0.2, -0.12), scale=(0.04, 0.06, 0.04)),
            m.shape("Cube", key, (0, 0.28, -0.12), scale=(0.24, 0.08, 0.03)),
            m.shape("Capsule", sleeve, (0, -0.02, -0.62), **along_z(0.8, 0.15)),
            m.shape("Cylinder", tooth, (0, -0.02, -0.24), **along_z(0.08, 0.18))]

    def pose(open_up, open_down):
        return {"UpperGum": (-open_up, 0, 0), "LowerGum": (open_down, 0, 0)}
    return kids, {"Fist": pose(0, 0), "Ready": pose(25, 25), "Grab": pose(4, 4), "Launch": pose(32, 32)}


def mitten(m):
    knit = m.mat("Knit", (0.9, 0.12, 0.16))
    white = m.mat("White", (1, 1, 1))
    sleeve = m.mat("Sleeve", (0.2, 0.55, 0.3))
    kids = [m.shape("Sphere", knit, (0, 0, -0.02), scale=(0.52, 0.34, 0.46)),
            m.shape("Cube", white, (0, 0.155, -0.05), scale=(0.34, 0.035, 0.06)),
            m.shape("Cube", white, (0, 0.155, -0.05), rot=(0, 60, 0), scale=(0.34, 0.035, 0.06)),
            m.shape("Cube", white, (0, 0.155, -0.05), rot=(0, -60, 0), scale=(0.34, 0.035, 0.06)),
            m.shape("Cylinder", white, (0, 0, -0.3), **along_z(0.16, 0.25, 0.22)),
            m.shape("Capsule", sleeve, (0, 0, -0.72), **along_z(0.75, 0.17)),
            m.joint("Bag", (0, 0.02, 0.14), children=[
                m.shape("Sphere", knit, (0, 0, 0.12), scale=(0.46, 0.3, 0.34))]),
            m.joint("Thumb", (-0.24, -0.03, 0.0), rot=(0, -30, 0), children=[
                m.shape("Capsule", knit, (0, 0, 0.1), **along_z(0.26, 0.08))])]

    def pose(curl, thumb):
        return {"Bag": (curl, 0, 0), "Thumb": (0, -30 + thumb, 0)}
    return kids, {"Fist": pose(80, 25), "Ready": pose(5, -15), "Grab": pose(60, 15), "Launch": pose(-10, -25)}


def elephant(m):
    skin = m.mat("Skin", (0.62, 0.64, 0.7))
    ear = m.mat("Ear", (0.95, 0.7, 0.75))
    tusk = m.mat("Tusk", (1, 0.98, 0.9))
    eye = m.mat("Eye", (0.05, 0.05, 0.07), "Unlit")
    kids = [m.shape("Sphere", skin, (0, 0.12, -0.95), scale=(0.55, 0.5, 0.45), name="Head")]
    for side in (-1, 1):
        kids.append(m.shape("Sphere", skin, (side * 0.36, 0.12, -0.98), rot=(0, side * 15, 0),
                            scale=(0.32, 0.5, 0.06), name="Ear"))
        kids.append(m.shape("Sphere", ear, (side * 0.36, 0.12, -0.95), rot=(0, side * 15, 0),
                            scale=(0.24, 0.4, 0.03)))
        kids.append(m.shape("Sphere", eye, (side * 0.17, 0.25, -0.75), scale=(0.07, 0.07, 0.05)))
        kids.append(m.shape("Cone", tusk, (side * 0.13, -0.06, -0.75), rot=(70, side * 10, 0),
                            scale=(0.08, 0.3, 0.08)))
    segments, n = [], 6
    inner = None
    paths = ["/".join(f"Trunk{i}" for i in range(s + 1)) for s in range(n)]
    for s in reversed(range(n)):
        r = 0.13 * (1 - 0.09 * s)
        children = [m.shape("Cylinder", skin, (0, 0, 0.1), **along_z(0.2, r)),
                    m.shape("Cylinder", skin, (0, 0, 0.2), **along_z(0.03, r * 1.08))]  # the wrinkle rings
        if s == n - 1:
            children.append(m.shape("Cylinder", ear, (0, 0, 0.205), **along_z(0.02, r * 0.8)))
        if inner is not None:
            children.append(inner)
        m.joints.append(paths[s])
        inner = node(f"Trunk{s}", position=(0, 0, 0.2) if s else (0, -0.02, -0.95), children=children)
    kids.append(inner)

    def pose(curl, lift):
        return {p: ((lift if i == 0 else curl), 0, 0) for i, p in enumerate(paths)}
    return kids, {"Fist": pose(9, -6), "Ready": pose(-3, -8), "Grab": pose(18, -4), "Launch": pose(-8, -12)}


FIST_FINGERS = ("Index", "Middle", "Ring", "Pinky")


def fist_meshes():
    """The default fist's skin pieces, each in its bone's space: {mesh name: MeshBuilder}."""
    palm = meshes.MeshBuilder().ellipsoid((0.25, 0.16, 0.22)).ellipsoid((0.21, 0.09, 0.18), (0, -0.09, 0))
    for k in range(len(FIST_FINGERS)):
        palm.ellipsoid((0.055, 0.045, 0.055), (0.165 - k * 0.11, 0.1, 0.14), 8, 6)
    finger2 = meshes.MeshBuilder().capsule_z(0.16, 0.052, 0.056, (0, 0, 0.055))
    finger2.ellipsoid((0.035, 0.0125, 0.03), (0, 0.045, 0.09), 8, 4)  # the nail
    thumb = meshes.MeshBuilder().capsule_z(0.22, 0.068, 0.064, (0, 0, 0.08))
    thumb.ellipsoid((0.0375, 0.014, 0.0325), (0, 0.05, 0.17), 8, 4)
    return {"Hand_Palm": palm,
            "Hand_Finger1": meshes.MeshBuilder().capsule_z(0.19, 0.056, 0.06, (0, 0, 0.07)),
            "Hand_Finger2": finger2,
            "Hand_Thumb": thumb,
            "Hand_Forearm": meshes.MeshBuilder().capsule_z(0.52, 0.12, 0.11, (0, -0.01, -0.36))}


def punch_fist_visual(material, write_mesh):
    """The default hand: a cartoon fist in a shirt sleeve, with round parts everywhere the camera looks
    from behind (knuckles, finger backs, a round wrist, a cuffed sleeve that runs on to a round elbow),
    so it reads as a hand from the back, the side and the top. The skin is one skinned
    renderer over the joints the common hand clips pose ("<Finger>1", "<Finger>1/<Finger>2", "Thumb1");
    the forearm is the first plain renderer ("Arm"), as hand-dressing level scripts expect."""
    for name, builder in fist_meshes().items():
        write_mesh(f"Meshes/{name}.mesh.json", builder)
    m = Model("HandPunch")
    skin = m.mat("Skin", (1.0, 0.78, 0.6))
    shade = m.mat("Shade", (0.93, 0.64, 0.5))
    sleeve = m.mat("Sleeve", (0.22, 0.45, 0.9))
    cuff = m.mat("Cuff", (1.0, 1.0, 1.0))
    for key, (colour, shader) in m.materials.items():
        material(f"Hands/HandPunch_{key}", colour, shader, extra=NO_SUN_SHADOW)
    parts = [{"bone": ref("Hand/hand"), "mesh": asset("Meshes/Hand_Palm")}]
    bones = []
    for k, f in enumerate(FIST_FINGERS):
        x = 0.165 - k * 0.11
        bones.append(node(f"{f}1", position=(x, 0.07, 0.18), rotation=(95, 0, 0),
                          children=[node(f"{f}2", position=(0, 0, 0.15), rotation=(105, 0, 0))]))
        parts.append({"bone": ref(f"Hand/hand/{f}1"), "mesh": asset("Meshes/Hand_Finger1")})
        parts.append({"bone": ref(f"Hand/hand/{f}1/{f}2"), "mesh": asset("Meshes/Hand_Finger2")})
    bones.append(node("Thumb1", position=(-0.24, -0.04, 0.06), rotation=(0, -20, -40)))
    parts.append({"bone": ref("Hand/hand/Thumb1"), "mesh": asset("Meshes/Hand_Thumb")})
    sleeve_parts = [
        # Slimmer than the fist, so the fist frames it from behind. Rounded everywhere: the sleeve runs
        # on past the cuff and ends in a round, narrower elbow, never in an open end or a flat cap,
        # whichever way the hand turns. (A sleeve long enough to leave the screen filled a corner of it
        # whenever the hand carried something high.)
        m.shape("Capsule", cuff, (0, -0.01, -0.5), **along_z(0.2, 0.178, 0.17), name="CuffBand"),
        m.shape("Capsule", sleeve, (0, -0.02, -1.02), **along_z(1.1, 0.165, 0.158), name="Cloth"),
        m.shape("Sphere", sleeve, (0, -0.03, -1.55), scale=(0.3, 0.28, 0.4), name="Elbow")]
    return node("hand", rotation=(0, 180, 0), components=[
        {"type": "SkinnedMeshRenderer", "material": asset(skin), "parts": parts}],
        children=bones + [node("Arm", components=[mesh_renderer("Meshes/Hand_Forearm", skin)]),
                          node("Sleeve", children=sleeve_parts)])


# name: (model builder, trail colour)
HANDS = {
    "HandRobot": (robot, (0.3, 0.95, 1.0, 0.8)),
    "HandCat": (cat, (1.0, 0.65, 0.25, 0.8)),
    "HandShark": (shark, (0.35, 0.6, 1.0, 0.8)),
    "HandMagicGrabber": (magic_grabber, (1.0, 0.45, 1.0, 0.85)),
    "HandTongs": (tongs, (0.9, 0.92, 0.95, 0.7)),
    "HandRoboCrab": (robo_crab, (1.0, 0.2, 0.15, 0.8)),
    "HandCrab": (crab, (1.0, 0.45, 0.2, 0.8)),
    "HandOct": (octopus, (0.75, 0.35, 1.0, 0.8)),
    "HandDentures": (dentures, (1.0, 0.55, 0.65, 0.8)),
    "HandMiton": (mitten, (1.0, 0.25, 0.25, 0.8)),
    "HandElephantNose": (elephant, (0.75, 0.78, 0.85, 0.8)),
}


# --- sounds --------------------------------------------------------------------------------------

def punch_sound(hand):
    """Each hand's punch: the common swoosh with a voice of its own laid over the hit."""
    rng = random.Random(sum(map(ord, hand)))
    base = sounds.punch(seed=len(hand))
    rate = sounds.RATE
    extra = []
    n = int(rate * 0.35)
    for i in range(n):
        t = i / rate
        if hand == "HandRobot":  # servo whirr and a metallic clank
            v = math.sin(2 * math.pi * (300 + 900 * t) * t) * 0.3 * sounds.envelope(t, 0.01, 0.1)
            v += sum(math.sin(2 * math.pi * f * t) for f in (1250, 1870, 2630)) / 3 * sounds.envelope(max(0, t - 0.09), 0.001, 0.08) * (t > 0.09)
        elif hand == "HandCat":  # a short "mew"
            f = 700 + 500 * math.sin(math.pi * min(t / 0.3, 1))
            v = (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t)) * sounds.envelope(t, 0.02, 0.12)
        elif hand == "HandShark":  # a chomp: two low snaps
            v = sum(rng.uniform(-1, 1) * sounds.envelope(max(0, t - s), 0.001, 0.02) * (t > s) for s in (0.08, 0.16))
        elif hand == "HandMagicGrabber":  # a rising sparkle
            v = sum(math.sin(2 * math.pi * (1500 + 600 * k + 3000 * t) * t) for k in range(3)) / 3 * sounds.envelope(t, 0.02, 0.12)
        elif hand == "HandTongs":  # a clack of steel
            v = sum(math.sin(2 * math.pi * f * t) for f in (2100, 3300)) / 2 * sounds.envelope(max(0, t - 0.09), 0.001, 0.05) * (t > 0.09)
        elif hand == "HandRoboCrab":  # hydraulic hiss and a clamp
            v = rng.uniform(-1, 1) * 0.3 * sounds.envelope(t, 0.01, 0.1) + math.sin(2 * math.pi * 160 * t) * sounds.envelope(max(0, t - 0.1), 0.001, 0.06) * (t > 0.1)
        elif hand == "HandCrab":  # clicks
            v = sum(rng.uniform(-1, 1) * sounds.envelope(max(0, t - s), 0.0005, 0.008) * (t > s) for s in (0.06, 0.1, 0.14))
        elif hand == "HandOct":  # a wet squish
            v = math.sin(2 * math.pi * (220 - 200 * t) * t) * sounds.envelope(t, 0.01, 0.1) + rng.uniform(-0.3, 0.3) * sounds.envelope(t, 0.01, 0.05)
        elif hand == "HandDentures":  # chattering teeth
            v = sum(rng.uniform(-1, 1) * sounds.envelope(max(0, t - 0.03 * k), 0.0005, 0.006) * (t > 0.03 * k) for k in range(8))
        elif hand == "HandMiton":  # a soft woolly thump
            v = math.sin(2 * math.pi * 110 * t) * sounds.envelope(max(0, t - 0.08), 0.005, 0.05) * (t > 0.08)
        else:  # HandElephantNose: a little trumpet
            f = 420 + 80 * math.sin(2 * math.pi * 9 * t)
            v = (math.sin(2 * math.pi * f * t) + 0.5 * math.sin(6 * math.pi * f * t)) * sounds.envelope(t, 0.03, 0.14)
        extra.append(v)
    length = max(len(base), len(extra))
    return [(base[i] if i < len(base) else 0) * 0.6 + (extra[i] if i < len(extra) else 0) * 0.8 for i in range(length)]


# --- templates -----------------------------------------------------------------------------------

def hand_rig(name, visual, controller, trail_colour=(1, 1, 1, 0.8), punch_sound_path="Sounds/Punch"):
    """The rig the Hand component drives, around one visual (the "hand" node the poses move)."""
    body = node("Hand", position=(0.45, -0.5, 1.8), rotation=(0, 180, 0), layer="Player", components=[
        rigidbody(mass=5.0, kinematic=True, gravity=False),
        sphere_collider(0.34),
        animator(controller),
        {"type": "HandAnimationEvents"},
        trail_renderer(0.0, 0.42, "Materials/Trail", trail_colour),
        # The top grabber drags what it holds along even at punch speed (projection); the bottom one only
        # steadies it, so the held body is placed from one grab body and the other follows the body.
        character_joint(None, projection=0.02), character_joint(None), character_joint(None),
        fixed_joint(None), configurable_joint(None),
        audio_source(punch_sound_path, 1.0),
    ], children=[visual])
    points = [
        node("RestPoint", position=(0.45, -0.5, 1.8)),
        # A held body hangs about 1.4 m below the hand: carried up and to the right it leaves the middle
        # of the screen (where the targets stand) free; the wind-up pulls it back to the top-right
        # corner, where it stays in sight as a swing about to come.
        node("CarryPoint", position=(0.55, 1.05, 4.2)),
        node("WindUpPoint", position=(0.85, 1.35, 2.6)),
        node("PullBackPoint", position=(0.7, 1.2, 2.8)),
        node("ThrowPoint", position=(0.2, 0.3, 3.2)),
        node("ThrowRotationBase"),
        # The hand casts no sun shadow (it fell far to one side); this one lies under the fist.
        node("Shadow", components=[{"type": "GroundShadow", "follow": ref("Hand"), "size": 0.9, "maxHeight": 6}],
             children=[node("Outer", components=[mesh_renderer("Meshes/ShadowDisc", "Materials/HandShadow")]),
                       node("Inner", scale=(0.6, 0.6, 1), position=(0, 0, 0.003),
                            components=[mesh_renderer("Meshes/ShadowDisc", "Materials/HandShadow")])]),
    ]
    return node(name, components=[{
        "type": "Hand",
        "animator": ref("Hand", "Animator"),
        "trail": ref("Hand", "TrailRenderer"),
        "TRAIL_TIME": 0.3,
        "enableTrail": True,
        "rigidbody": ref("Hand", "RigidBody"),
        "collider": ref("Hand", "SphereCollider"),
        "resetTransform": ref("RestPoint"),
        "audioSource": ref("Hand", "AudioSource"),
        "punchSe": asset(punch_sound_path),
        "breakSE": asset("Sounds/Break"),
        "grabbedTransform": ref("CarryPoint"),
        "pullbackTransformForInstantThrow": ref("WindUpPoint"),
        "pullbackTransform": ref("PullBackPoint"),
        "throwTransform": ref("ThrowPoint"),
        "throwRotationBase": ref("ThrowRotationBase"),
    }], children=[body] + points)


def controller(clip_paths):
    def on(trigger):
        return [{"parameter": trigger, "mode": "If"}]
    return {
        "parameters": [{"name": n, "type": "Trigger"} for n in ("triggerGrabReady", "triggerGrab", "triggerGrabLaunch")],
        "clips": clip_paths,
        "layers": [{"name": "Base", "defaultState": "Fist",
                    "states": [{"name": s, "clip": s} for s in POSES],
                    "transitions": [
                        {"from": "Fist", "to": "Ready", "duration": 0.08, "conditions": on("triggerGrabReady")},
                        {"from": "Launch", "to": "Ready", "duration": 0.08, "conditions": on("triggerGrabReady")},
                        {"from": "Any", "to": "Grab", "duration": 0.06, "conditions": on("triggerGrab")},
                        {"from": "Any", "to": "Launch", "duration": 0.04, "conditions": on("triggerGrabLaunch")},
                        {"from": "Launch", "to": "Fist", "exitTime": 1.0, "duration": 0.15},
                    ]}],
    }


def pose_clip(name, pose, loop, events=()):
    length = 0.15
    curves = [{"path": f"hand/{path}", "property": "rotation",
               "keys": [[0, [round(v, 3) for v in r]], [length, [round(v, 3) for v in r]]]}
              for path, r in sorted(pose.items())]
    return {"name": name, "length": length, "loop": loop, "curves": curves, "events": list(events)}


def generate(write_json, material, out):
    """Writes every hand of HANDS; returns their names."""
    for name, (build, trail) in HANDS.items():
        m = Model(name)
        children, poses = build(m)
        missing = [j for j in m.joints if any(j not in poses[p] for p in POSES)]
        assert not missing, f"{name}: joints without a pose: {missing}"
        for key, (colour, shader) in m.materials.items():
            material(f"Hands/{name}_{key}", colour, shader, extra=NO_SUN_SHADOW)
        clip_paths = {}
        for pose in POSES:
            clip_name = f"{name}_{pose}"
            write_json(f"Animations/Hands/{clip_name}.anim.json",
                       pose_clip(clip_name, poses[pose], loop=pose not in IMPACT_POSES,
                                 events=clips.IMPACT_EVENTS if pose in IMPACT_POSES else ()), compact=True)
            clip_paths[pose] = f"Animations/Hands/{clip_name}"
        write_json(f"Animations/Hands/{name}Controller.controller.json", controller(clip_paths))
        sound = f"Sounds/Hands/{name}Punch"
        sounds.write(out(sound + ".wav"), punch_sound(name))
        write_json(f"Hands/{name}.json", hand_rig(name, node("hand", rotation=(0, 180, 0), children=children),
                                                      f"Animations/Hands/{name}Controller", trail, sound))
    return list(HANDS)
