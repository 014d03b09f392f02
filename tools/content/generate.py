#!/usr/bin/env python3
"""Writes the game's generated content into assets/: meshes, materials, clips, controllers, sounds,
the enemy, the hand, the grab point, props, effects and levels. Run from anywhere:

    python3 tools/content/generate.py

The output is committed; rerun after changing any script here.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import clips
import feel_content
import hands
import meshes
import sounds
from engine_schema import (animator, asset, audio_source, box_collider, capsule_collider, character_joint,
                           fixed_joint, mesh_renderer, nested, node, ref, rigidbody)
from skeleton import BONES, DETAILS, bone_path

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))

# Body colours. The first is the classic look; the colour test draws the others.
ENEMY_COLOURS = [
    ("Red", (0.93, 0.22, 0.20)),
    ("Blue", (0.20, 0.47, 0.95)),
    ("Green", (0.25, 0.78, 0.30)),
    ("Yellow", (0.98, 0.80, 0.15)),
    ("Purple", (0.62, 0.30, 0.85)),
    ("Pink", (0.98, 0.45, 0.70)),
    ("Black", (0.16, 0.16, 0.20)),
    ("Orange", (0.98, 0.52, 0.12)),
]


# Metres a ragdoll or grab-point joint may stretch before it is snapped back together.
RAGDOLL_PROJECTION = 0.02


HELD_ALPHA = 0.55


def held_colour(body):
    """The "dead" material shows while an enemy is held and for the few steps of its death: the body
    colour flushed towards white, so the enemy stays recognisable (a grey body read as a broken model)."""
    return tuple(c + (1 - c) * 0.38 for c in body)


def out(path):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    return full


def write_json(path, data, compact=False):
    with open(out(path), "w") as f:
        if compact:
            json.dump(data, f, separators=(",", ":"))
        else:
            json.dump(data, f, indent=1)
        f.write("\n")


def material(name, colour, shader="Toon", alpha=1.0, extra=None):
    m = {"shader": shader, "properties": {"_Color": [round(c, 4) for c in colour] + [alpha]}}
    if alpha < 1.0:
        m["blend"] = "Alpha"
    if extra:
        m.update(extra)
    write_json(f"Materials/{name}.mat.json", m)


def write_materials():
    for name, body in ENEMY_COLOURS:
        material(f"Enemy_{name}", body)
        # Half see-through: a held body hangs between the camera and the next target.
        material(f"Enemy_{name}_Dead", held_colour(body), alpha=HELD_ALPHA)
    material("EnemyDark", (0.12, 0.12, 0.14))
    material("EyeWhite", (1, 1, 1), "Unlit")
    material("EyeBlack", (0.05, 0.05, 0.07), "Unlit")
    material("HandSleeve", (0.22, 0.35, 0.85))
    material("HandCuff", (1, 1, 1))
    material("Trail", (1, 1, 1), "Particles", alpha=0.7, extra={"blend": "Additive"})
    # Drawn over the scene, after everything else: the ring marks the aimed point and never sinks into
    # the ground or a body it lies on.
    # A light core inside a dark rim: one of the two stands out on every enemy colour and every ground.
    material("Crosshair", (1.0, 0.25, 0.2), "Unlit", extra={"castShadows": False, "zTest": False, "queue": 4001})
    material("CrosshairCore", (1.0, 0.97, 0.88), "Unlit", extra={"castShadows": False, "zTest": False, "queue": 4001})
    material("CrosshairRim", (0.07, 0.05, 0.06), "Unlit", extra={"castShadows": False, "zTest": False, "queue": 4000})
    # The hand's drop shadow: two soft discs, the inner one darkening the middle.
    material("HandShadow", (0.05, 0.05, 0.1), "Unlit", alpha=0.2,
             extra={"castShadows": False, "zWrite": False, "queue": 3000})
    material("Ground", (0.55, 0.82, 0.45))
    material("Platform", (0.95, 0.93, 0.88))
    material("PlatformSide", (0.78, 0.70, 0.62))
    material("Wood", (0.80, 0.55, 0.30))
    material("Barrel", (0.85, 0.30, 0.22))
    material("Metal", (0.65, 0.68, 0.72))
    material("Crate", (0.88, 0.66, 0.36))


# --- meshes --------------------------------------------------------------------------------------

def mesh_path(name):
    return f"Meshes/{name}"


def write_meshes():
    for bone, parent, pos, size, centre, mass, limits in BONES:
        short = bone.replace("mixamorig1_", "")
        taper = 0.85 if short.endswith(("Leg", "Arm")) else 1.0
        meshes.write(out(f"Meshes/Enemy_{short}.mesh.json"),
                     meshes.MeshBuilder().chamfer_box(size, centre, bevel=0.35, taper=taper))
    for bone, name, size, centre, role in DETAILS:
        meshes.write(out(f"Meshes/Enemy_{name}.mesh.json"), meshes.MeshBuilder().chamfer_box(size, centre, 0.4))
    meshes.write(out("Meshes/EyeWhite.mesh.json"), meshes.MeshBuilder().disc(0.075, 0.02, 14))
    meshes.write(out("Meshes/EyePupil.mesh.json"), meshes.MeshBuilder().disc(0.04, 0.02, 10))
    meshes.write(out("Meshes/Crosshair.mesh.json"), meshes.MeshBuilder().ring(0.22, 0.3, 0.02, 28))
    meshes.write(out("Meshes/CrosshairDot.mesh.json"), meshes.MeshBuilder().disc(0.06, 0.02, 12))
    meshes.write(out("Meshes/ShadowDisc.mesh.json"), meshes.MeshBuilder().disc(0.5, 0.002, 20))
    meshes.write(out("Meshes/CrosshairRim.mesh.json"), meshes.MeshBuilder().ring(0.195, 0.325, 0.02, 28))
    meshes.write(out("Meshes/CrosshairDotRim.mesh.json"), meshes.MeshBuilder().disc(0.085, 0.02, 12))
    meshes.write(out("Meshes/UnitCube.mesh.json"), meshes.MeshBuilder().chamfer_box((1, 1, 1), (0, 0, 0), 0.06))
    meshes.write(out("Meshes/Crate.mesh.json"), meshes.MeshBuilder().chamfer_box((0.8, 0.8, 0.8), (0, 0, 0), 0.2))
    barrel = meshes.MeshBuilder()
    import math
    seg = 10
    ring = [(0.35 * math.cos(2 * math.pi * i / seg), 0.35 * math.sin(2 * math.pi * i / seg)) for i in range(seg)]
    top = [(x, 0.5, z) for x, z in ring]
    bottom = [(x, -0.5, z) for x, z in ring]
    barrel.polygon(top)
    barrel.polygon(bottom)
    for i in range(seg):
        j = (i + 1) % seg
        barrel.polygon([top[i], top[j], bottom[j], bottom[i]])
    meshes.write(out("Meshes/Barrel.mesh.json"), barrel)


# --- clips and controllers -----------------------------------------------------------------------

def write_clips():
    for c in clips.enemy_clips() + clips.hand_clips():
        write_json(f"Animations/{c['name']}.anim.json", c, compact=True)
    # Scripts switch a living enemy's pose with these bools (a walker walks while it moves, a fighter
    # squares up, one who gives up stands idle); "Default" is the clip each enemy is given.
    poses = ("Idle", "Walk", "Fight")
    write_json("Animations/EnemyController.controller.json", {
        "parameters": [{"name": p, "type": "Bool"} for p in poses],
        "clips": {"Default": "Animations/Idle", **{p: f"Animations/{p}" for p in poses}},
        "layers": [{"name": "Base", "defaultState": "Default",
                    "states": [{"name": "Default", "clip": "Default", "speed": 1.0}]
                    + [{"name": p, "clip": p, "speed": 1.0} for p in poses],
                    "transitions": [{"from": "Default", "to": p, "duration": 0.15,
                                     "conditions": [{"parameter": p, "mode": "If"}]} for p in poses]
                    + [{"from": "Walk", "to": "Default", "duration": 0.15,
                        "conditions": [{"parameter": "Walk", "mode": "IfNot"}]}]}],
    })

    # Aiming opens the hand; the punch closes it into a fist on the way out.
    write_json("Animations/HandController.controller.json", hands.controller(
        {pose: f"Animations/Hand{pose}" for pose in hands.POSES}))


# --- templates -----------------------------------------------------------------------------------

def grab_point_template():
    def body():
        # The grab point sits between the kinematic hand and a heavy ragdoll: extra solver passes keep
        # its joints stiff while the hand carries everything at speed.
        b = rigidbody(mass=3.0, drag=0.3, angular_drag=0.3, gravity=True)
        b["solverIterations"] = 40
        return b
    return node("GrabPoint", components=[{
        "type": "GrabPoint",
        "topPoint": ref("Top", "RigidBody"), "topJoint": ref("Top", "FixedJoint"),
        "bottomPoint": ref("Bottom", "RigidBody"), "bottomJoint": ref("Bottom", "FixedJoint"),
        "fixerPoint": ref("Fixer", "RigidBody")}],
        children=[
            node("Top", position=(0, 0.06, 0), components=[body(), fixed_joint(projection=RAGDOLL_PROJECTION)]),
            node("Bottom", position=(0, -0.06, 0), components=[body(), fixed_joint(projection=RAGDOLL_PROJECTION)]),
            # Unused by the hand; kinematic so it rides along instead of falling out of the world.
            node("Fixer", position=(0, 0, 0), components=[rigidbody(mass=1.0, kinematic=True, gravity=False)]),
        ])


def enemy_template():
    by_name = {b[0]: b for b in BONES}
    children_of = {}
    for b in BONES:
        children_of.setdefault(b[1], []).append(b[0])
    details_of = {}
    for d in DETAILS:
        details_of.setdefault(d[0], []).append(d)

    def bone_node(name):
        _, parent, pos, size, centre, mass, limits = by_name[name]
        bone_body = rigidbody(mass=mass * 3.0, drag=0.2, angular_drag=0.8, freeze="FreezeAll")
        bone_body["solverIterations"] = 20
        comps = [bone_body,
                 box_collider([s * 0.95 for s in size], centre)]
        if limits:
            lo, hi, s1, s2 = limits
            # Projection keeps the limbs on: the hand yanks a held enemy faster than the solver follows.
            comps.append(character_joint(ref(bone_path(parent), "RigidBody"), s1, s2, lo, hi,
                                         projection=RAGDOLL_PROJECTION))
        kids = [bone_node(c) for c in children_of.get(name, [])]
        if name == "mixamorig1_Head":
            for side, x in (("L", -0.11), ("R", 0.11)):
                kids.append(node(f"Eye{side}", position=(x, 0.24, 0.215), components=[
                    mesh_renderer(mesh_path("EyeWhite"), "Materials/EyeWhite")], children=[
                    node("Pupil", position=(0, -0.005, 0.012), components=[
                        mesh_renderer(mesh_path("EyePupil"), "Materials/EyeBlack")])]))
            kids.append(nested("Templates/GrabPoint", name="GrabPoint_Head", position=(0, 0.22, 0)))
        if name == "mixamorig1_Spine2":
            kids.append(nested("Templates/GrabPoint", name="GrabPoint_Chest", position=(0, 0.18, 0)))
        return node(name, position=pos, layer="RagDoll", components=comps, children=kids)

    head = bone_path("mixamorig1_Head")
    chest = bone_path("mixamorig1_Spine2")
    parts = []
    for bone, *_ in BONES:
        parts.append({"bone": ref(bone_path(bone)), "mesh": asset(mesh_path("Enemy_" + bone.replace("mixamorig1_", "")))})
    for bone, name, size, centre, role in DETAILS:
        parts.append({"bone": ref(bone_path(bone)), "mesh": asset(mesh_path("Enemy_" + name))})
    return node("Enemy", layer="EnemyCollider", components=[
        {"type": "Enemy",
         "animationName": "Idle",
         "animator": ref("", "Animator"),
         "collider": ref("", "CapsuleCollider"),
         "rigidBody": ref("", "RigidBody"),
         "head": ref(head),
         "headForwardRotation": [0, 0, 0],
         "mesh": ref("", "SkinnedMeshRenderer"),
         "audioSource": ref("HitAudio", "AudioSource"),
         "deadAudioSource": ref("DeadAudio", "AudioSource"),
         "bodyMaterial": asset("Materials/Enemy_Red"),
         "deadMaterial": asset("Materials/Enemy_Red_Dead"),
         "deadPower": 13.0,
         "gravity": -9.8,
         "ragdollParts": [ref(bone_path(b[0]), "BoxCollider") for b in BONES],
         "ragdollRigidbodies": [ref(bone_path(b[0]), "RigidBody") for b in BONES],
         "eyes": [ref(f"{head}/EyeL", "MeshRenderer"), ref(f"{head}/EyeR", "MeshRenderer")],
         "deadSEs": [asset(f"Sounds/EnemyDead{k + 1}") for k in range(sounds.CRY_VARIANTS)],
         "hitSEs": [asset(f"Sounds/EnemyHit{k + 1}") for k in range(sounds.IMPACT_VARIANTS)],
         "bodySEs": [asset(f"Sounds/BodyThud{k + 1}") for k in range(sounds.BODY_VARIANTS)],
         "bodyAudioSource": ref("BodyAudio", "AudioSource"),
         "grabPointList": [ref(f"{chest}/GrabPoint_Chest", "GrabPoint"), ref(f"{head}/GrabPoint_Head", "GrabPoint")],
         "sittingCenter": [0, 0.6, 0],
         "sittingHeightMultiplier": 0.5,
         "_chest": ref(chest),
         "abTestMaterialChanger": ref("", "ABTestMaterialChanger")},
        {"type": "ABTestMaterialChanger", "materialSetList": [
            {"colorType": group, "materialList": [asset(f"Materials/Enemy_{n}{suffix}") for n, *_ in colours
                                                  for suffix in ("", "_Dead")]}
            for group, colours in (("Original", ENEMY_COLOURS[:5]), ("LotsOfColors", ENEMY_COLOURS),
                                   ("Yellow65per", [ENEMY_COLOURS[3]] + ENEMY_COLOURS[:3] + ENEMY_COLOURS[4:]),
                                   ("Yellow86per", [ENEMY_COLOURS[3]] + ENEMY_COLOURS[:3] + ENEMY_COLOURS[4:]))]},
        {"type": "SkinnedMeshRenderer", "material": asset("Materials/Enemy_Red"), "parts": parts},
        feel_content.hit_effect(feel_content.SPARK),
        rigidbody(mass=60.0, drag=0.0, angular_drag=0.05, freeze="FreezeRotation"),
        capsule_collider(0.34, 1.95, (0, 0.975, 0)),
        animator("Animations/EnemyController"),
    ], children=[
        bone_node("mixamorig1_Hips"),
        node("HitAudio", components=[audio_source("Sounds/EnemyHit", 0.8)]),
        node("DeadAudio", components=[audio_source(None, 0.9)]),
        node("BodyAudio", components=[audio_source(None, 0.85)]),
    ])


def hand_template(name="HandPunch"):
    return hands.hand_rig(name, hands.punch_fist_visual(material, lambda path, b: meshes.write(out(path), b)),
                          "Animations/HandController")


def barrel_template():
    return node("Barrel", layer="Default", components=[
        rigidbody(mass=8.0, drag=0.05, angular_drag=0.1),
        capsule_collider(0.35, 1.0, (0, 0, 0)),
        mesh_renderer(mesh_path("Barrel"), "Materials/Barrel"),
        {"type": "ThrowableObject", "rigidbody": ref("", "RigidBody"), "rigidbodyList": [ref("", "RigidBody")],
         "grabPointRootList": [ref("GrabRoot")], "gravity": -29.8},
        {"type": "ObjectDefinition", "objectType": "Prop"},
    ], children=[node("GrabRoot", position=(0, 0.45, 0))])


def crate_template():
    return node("Crate", layer="Default", components=[
        rigidbody(mass=10.0, drag=0.05, angular_drag=0.1),
        box_collider((0.8, 0.8, 0.8)),
        mesh_renderer(mesh_path("Crate"), "Materials/Crate"),
        {"type": "ThrowableObject", "rigidbody": ref("", "RigidBody"), "rigidbodyList": [ref("", "RigidBody")],
         "grabPointRootList": [ref("GrabTop"), ref("GrabFront")], "gravity": -29.8},
        {"type": "ObjectDefinition", "objectType": "Prop"},
    ], children=[node("GrabTop", position=(0, 0.38, 0)), node("GrabFront", position=(0, 0, -0.38))])


def crosshair_template():
    return node("Target", position=(0, 0, -100), components=[], children=[
        # The rims draw first, a hair behind: the core and dot lie on them.
        node("RingRim", position=(0, 0, -0.005), components=[mesh_renderer(mesh_path("CrosshairRim"), "Materials/CrosshairRim")]),
        node("DotRim", position=(0, 0, -0.005), components=[mesh_renderer(mesh_path("CrosshairDotRim"), "Materials/CrosshairRim")]),
        node("Ring", components=[mesh_renderer(mesh_path("Crosshair"), "Materials/CrosshairCore")]),
        node("Dot", components=[mesh_renderer(mesh_path("CrosshairDot"), "Materials/Crosshair")]),
    ])


def main():
    write_materials()
    write_meshes()
    write_clips()
    os.makedirs(os.path.join(ROOT, "Sounds"), exist_ok=True)
    sounds.generate(os.path.join(ROOT, "Sounds"))
    import looks
    looks.generate(ROOT, write_json)
    feel_content.generate(write_json)
    write_json("Templates/GrabPoint.json", grab_point_template())
    write_json("Templates/Enemy.json", enemy_template())
    write_json("Templates/Barrel.json", barrel_template())
    write_json("Templates/Crate.json", crate_template())
    write_json("Templates/Crosshair.json", crosshair_template())
    write_json("Hands/HandPunch.json", hand_template())
    import enemies_content
    enemies_content.generate(write_json, material, out, enemy_template())
    import gimmick_props
    gimmick_props.generate(write_json, out, material)
    hands.generate(write_json, material, out)
    import levels
    import tables
    tables.generate_topic_assets(write_json, out, material)
    levels.generate(write_json)
    tables.generate_levels(write_json)


if __name__ == "__main__":
    main()
