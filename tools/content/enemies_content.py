"""Content of the enemy behaviours, hit reactions and hand listeners: clips, controllers, materials,
meshes, the reactive and expressive enemy templates, the puppet double, reaction effects and props.

Called from generate.py with its writers and the base enemy template builder.
"""

import copy
import math

import clips
import meshes
from clips import HIPS_Y, clip, pos, rot, wave
from engine_schema import (animator, asset, audio_source, box_collider, mesh_renderer, nested, node, ref,
                           sphere_collider)
from skeleton import bone_path

CHEST = bone_path("mixamorig1_Spine2")
HEAD = bone_path("mixamorig1_Head")

# Reaction colours: the particle tint of each colour's show.
REACTION_TINTS = {
    "Red": (1.0, 0.28, 0.18),
    "Pink": (1.0, 0.45, 0.75),
    "Blue": (0.35, 0.7, 1.0),
    "Black": (0.1, 0.05, 0.18),
    "Green": (0.35, 1.0, 0.35),
    "Purple": (0.75, 0.35, 1.0),
}


# --- clips -----------------------------------------------------------------------------------------

def chase_run():
    # Running scared: long strides, arms flailing over the head.
    L = 0.5
    return clip("ChaseRun", L, [
        pos("mixamorig1_Hips", lambda p: (0, HIPS_Y + 0.08 * abs(math.sin(2 * math.pi * p)), 0), L, 16),
        rot("mixamorig1_Spine", lambda p: (-8, wave(p, 10), 0), L, 16),
        rot("mixamorig1_Head", lambda p: (-15, wave(p, 12, 0.25), 0), L, 16),
        rot("mixamorig1_LeftUpLeg", lambda p: (wave(p, -50), 0, 0), L, 16),
        rot("mixamorig1_RightUpLeg", lambda p: (wave(p, 50), 0, 0), L, 16),
        rot("mixamorig1_LeftLeg", lambda p: (max(0.0, wave(p, 70, 0.25)), 0, 0), L, 16),
        rot("mixamorig1_RightLeg", lambda p: (max(0.0, wave(p, 70, 0.75)), 0, 0), L, 16),
        rot("mixamorig1_LeftArm", lambda p: (wave(p * 2, 40), 0, -150 + wave(p * 2, 25)), L, 16),
        rot("mixamorig1_RightArm", lambda p: (wave(p * 2, -40), 0, 150 + wave(p * 2, 25, 0.5)), L, 16),
    ])


def punching():
    # Trading punches: the arms jab in turn, the body twists into each blow.
    L = 0.6
    def jab(p, phase):
        x = max(0.0, math.sin(2 * math.pi * (p + phase)))
        return (-80 - 10 * x, 0, 0)
    return clip("Punching", L, [
        pos("mixamorig1_Hips", lambda p: (0, HIPS_Y - 0.06 + wave(p * 2, 0.02), 0), L, 16),
        rot("mixamorig1_Spine", lambda p: (10, wave(p, 18), 0), L, 16),
        rot("mixamorig1_LeftArm", lambda p: jab(p, 0.0), L, 16),
        rot("mixamorig1_RightArm", lambda p: jab(p, 0.5), L, 16),
        rot("mixamorig1_LeftForeArm", lambda p: (-90 + 80 * max(0.0, math.sin(2 * math.pi * p)), 0, 0), L, 16),
        rot("mixamorig1_RightForeArm", lambda p: (-90 + 80 * max(0.0, math.sin(2 * math.pi * (p + 0.5))), 0, 0), L, 16),
        rot("mixamorig1_LeftUpLeg", lambda p: (-25, 0, -8), L, 2),
        rot("mixamorig1_RightUpLeg", lambda p: (15, 0, 8), L, 2),
        rot("mixamorig1_LeftLeg", lambda p: (30, 0, 0), L, 2),
    ])


def give_up():
    # Hands up, head down, a small tremble.
    L = 1.0
    return clip("GiveUp", L, [
        pos("mixamorig1_Hips", lambda p: (0, HIPS_Y - 0.03, 0), L, 2),
        rot("mixamorig1_Head", lambda p: (20 + wave(p * 3, 3), 0, 0), L, 16),
        rot("mixamorig1_LeftArm", lambda p: (0, 0, -165 + wave(p * 4, 4)), L, 16),
        rot("mixamorig1_RightArm", lambda p: (0, 0, 165 + wave(p * 4, 4, 0.5)), L, 16),
        rot("mixamorig1_LeftForeArm", lambda p: (0, 0, -20), L, 2),
        rot("mixamorig1_RightForeArm", lambda p: (0, 0, 20), L, 2),
    ])


def cower():
    # Ducking from the punch: knees bent, arms over the head. Played once.
    L = 0.8
    def dip(p):
        return math.sin(math.pi * p)
    return clip("Cower", L, [
        pos("mixamorig1_Hips", lambda p: (0, HIPS_Y - 0.3 * dip(p), 0), L, 12),
        rot("mixamorig1_Spine", lambda p: (30 * dip(p), 0, 0), L, 12),
        rot("mixamorig1_LeftUpLeg", lambda p: (-60 * dip(p), 0, 0), L, 12),
        rot("mixamorig1_RightUpLeg", lambda p: (-60 * dip(p), 0, 0), L, 12),
        rot("mixamorig1_LeftLeg", lambda p: (90 * dip(p), 0, 0), L, 12),
        rot("mixamorig1_RightLeg", lambda p: (90 * dip(p), 0, 0), L, 12),
        rot("mixamorig1_LeftArm", lambda p: (-100 * dip(p), 0, -10 - 60 * dip(p)), L, 12),
        rot("mixamorig1_RightArm", lambda p: (-100 * dip(p), 0, 10 + 60 * dip(p)), L, 12),
    ], loop=False)


def flex():
    # Showing off: both arms up in a muscle pose, bouncing.
    L = 0.9
    return clip("Flex", L, [
        pos("mixamorig1_Hips", lambda p: (0, HIPS_Y + 0.04 * abs(math.sin(2 * math.pi * p)), 0), L, 16),
        rot("mixamorig1_LeftArm", lambda p: (0, 0, -95), L, 2),
        rot("mixamorig1_RightArm", lambda p: (0, 0, 95), L, 2),
        rot("mixamorig1_LeftForeArm", lambda p: (0, 0, -100 + wave(p, 15)), L, 16),
        rot("mixamorig1_RightForeArm", lambda p: (0, 0, 100 - wave(p, 15)), L, 16),
        rot("mixamorig1_Head", lambda p: (-10, wave(p, 15), 0), L, 16),
    ])


def spin_jump():
    L = 0.8
    return clip("Jump", L, [
        pos("mixamorig1_Hips", lambda p: (0, HIPS_Y + 0.35 * max(0.0, math.sin(2 * math.pi * p)), 0), L, 16),
        rot("mixamorig1_Hips", lambda p: (0, 360 * p, 0), L, 16),
        rot("mixamorig1_LeftArm", lambda p: (0, 0, -120), L, 2),
        rot("mixamorig1_RightArm", lambda p: (0, 0, 120), L, 2),
        rot("mixamorig1_LeftUpLeg", lambda p: (-30 * max(0.0, math.sin(2 * math.pi * p)), 0, 0), L, 16),
        rot("mixamorig1_LeftLeg", lambda p: (60 * max(0.0, math.sin(2 * math.pi * p)), 0, 0), L, 16),
    ])


def prop_clips():
    """Clips of the listener props: their child "Bag" swings, bounces or rests."""
    def bag(prop, fn, L, steps=12):
        return {"path": "Bag", "property": prop, "keys": clips.sample(fn, L, steps)}
    rest = clip("PropRest", 1.0, [bag("rotation", lambda p: (0, 0, 0), 1.0, 1)])
    swing = clip("PropSwing", 1.2, [bag("rotation", lambda p: (40 * math.sin(3 * 2 * math.pi * p) * (1 - p), 0, 0), 1.2, 24)],
                 loop=False)
    bounce = clip("PropBounce", 0.7, [
        bag("position", lambda p: (0, 0.9 * math.sin(math.pi * p), 0), 0.7, 14),
        bag("scale", lambda p: (1 + 0.2 * math.sin(2 * math.pi * p), 1 - 0.2 * math.sin(2 * math.pi * p), 1), 0.7, 14),
    ], loop=False, events=[{"time": 0.65, "function": "Play"}])
    return [rest, swing, bounce]


def enemy_clips():
    return [chase_run(), punching(), give_up(), cower(), flex(), spin_jump()]


def write_clips(write_json):
    for c in enemy_clips() + prop_clips():
        write_json(f"Animations/{c['name']}.anim.json", c, compact=True)
    # An enemy that can give up or fight on a state machine bool, and cower when played by name.
    write_json("Animations/TauntController.controller.json", {
        "parameters": [{"name": "Idle", "type": "Bool"}, {"name": "Fight", "type": "Bool"}],
        "clips": {"Default": "Animations/Flex", "GiveUp": "Animations/GiveUp", "Fight": "Animations/Punching",
                  "Cower": "Animations/Cower"},
        "layers": [{"name": "Base", "defaultState": "Default",
                    "states": [{"name": "Default", "clip": "Default"}, {"name": "GiveUp", "clip": "GiveUp"},
                               {"name": "Fight", "clip": "Fight"}, {"name": "Cower", "clip": "Cower"}],
                    "transitions": [
                        {"from": "Any", "to": "Fight", "duration": 0.15,
                         "conditions": [{"parameter": "Fight", "mode": "If"}]},
                        {"from": "Any", "to": "GiveUp", "duration": 0.15,
                         "conditions": [{"parameter": "Idle", "mode": "If"}]},
                        {"from": "Cower", "to": "Default", "exitTime": 1.0, "duration": 0.1},
                    ]}],
    })
    write_json("Animations/PropController.controller.json", {
        "parameters": [],
        "clips": {"Rest": "Animations/PropRest", "Swing": "Animations/PropSwing", "Bounce": "Animations/PropBounce"},
        "layers": [{"name": "Base", "defaultState": "Rest",
                    "states": [{"name": "Rest", "clip": "Rest"}, {"name": "Swing", "clip": "Swing"},
                               {"name": "Bounce", "clip": "Bounce"}],
                    "transitions": [
                        {"from": "Swing", "to": "Rest", "exitTime": 1.0, "duration": 0.1},
                        {"from": "Bounce", "to": "Rest", "exitTime": 1.0, "duration": 0.1},
                    ]}],
    })


# --- materials and meshes ----------------------------------------------------------------------------

def write_materials(material):
    material("HandGold", (1.0, 0.78, 0.18))
    material("HandStripes", (0.95, 0.25, 0.35))
    material("EyeDeadWhite", (1.0, 0.35, 0.3), "Unlit")
    material("EyeDeadPupil", (0.35, 0.0, 0.0), "Unlit")
    material("Puppet", (0.18, 0.16, 0.26))
    material("PinkZone", (1.0, 0.45, 0.75), "Unlit", alpha=0.45, extra={"castShadows": False})
    material("BlackHoleCore", (0.03, 0.02, 0.06), "Unlit")
    material("EscapeZone", (0.95, 0.2, 0.2), "Unlit", alpha=0.5, extra={"castShadows": False})
    material("Gate", (0.35, 0.3, 0.45))
    material("PunchBag", (0.85, 0.2, 0.2))
    material("JackBox", (0.3, 0.55, 0.95))
    material("Mirror", (0.75, 0.85, 0.95), alpha=0.35)


def write_meshes(out):
    meshes.write(out("Meshes/PunchBag.mesh.json"), meshes.MeshBuilder().chamfer_box((0.5, 1.0, 0.5), (0, -0.5, 0), 0.3))
    meshes.write(out("Meshes/JackBox.mesh.json"), meshes.MeshBuilder().chamfer_box((0.6, 0.6, 0.6), (0, 0.3, 0), 0.2))
    meshes.write(out("Meshes/Zone.mesh.json"), meshes.MeshBuilder().disc(1.0, 0.02, 24))


# --- effects -----------------------------------------------------------------------------------------

def particles(colour, burst=0, rate=0.0, speed=(2, 5), size=(0.15, 0.35), life=(0.4, 0.8), gravity=0.0,
              shape="Sphere", radius=0.2, looping=False, duration=0.6, material="Materials/Effects/Confetti",
              space="World", stop="None", drag=1.0, end_alpha=0.0, play=True):
    c = {"type": "ParticleSystem", "material": asset(material), "duration": duration, "looping": looping,
         "playOnAwake": play, "maxParticles": 120, "startLifetime": list(life), "startSpeed": list(speed),
         "startSize": list(size), "startColor": list(colour) + [1], "colorOverLifetimeStart": [1, 1, 1, 1],
         "colorOverLifetimeEnd": [1, 1, 1, end_alpha], "sizeOverLifetimeEnd": 0.3, "drag": drag,
         "gravityModifier": gravity, "simulationSpace": space, "stopAction": stop, "rateOverTime": rate,
         "bursts": [{"time": 0, "count": burst}] if burst else [], "shape": shape, "shapeRadius": radius}
    return c


def blast(force, radius, delayed=True):
    """A HitReaction: trigger sphere, camera kick and a crash."""
    return [
        sphere_collider(radius, trigger=True),
        {"type": "HitReaction", "force": force, "collider": ref("", "SphereCollider"), "isDelayExplosion": delayed,
         "impulse": ref("", "CameraImpulseSource")},
        {"type": "CameraImpulseSource", "amplitudeGain": 0.25, "duration": 0.25},
        dict(audio_source("Sounds/Break", 0.8), playOnAwake=True),
    ]


def hit_effects():
    t = REACTION_TINTS
    return {
        # A red blast that throws the others around.
        "Red": node("RedHit", components=[particles(t["Red"], burst=60, speed=(5, 10), size=(0.15, 0.35))]
                    + blast(force=3.5, radius=2.6)),
        # An icy burst, at once: shards that fall.
        "Blue": node("BlueHit", components=[particles(t["Blue"], burst=50, speed=(3, 7), gravity=1.5,
                                                      material="Materials/Effects/Confetti", end_alpha=0.3)]
                     + blast(force=2.5, radius=2.2, delayed=False)),
        # Goo: a splash that drips, and a soft push.
        "Green": node("GreenHit", components=[particles(t["Green"], burst=45, speed=(2, 5), gravity=2.0, size=(0.15, 0.3),
                                                        material="Materials/Effects/Confetti", life=(0.6, 1.0))]
                      + blast(force=1.5, radius=2.0)),
        # Sparkles that rise in a column, and a wide blast.
        "Purple": node("PurpleHit", components=[particles(t["Purple"], burst=70, speed=(1, 4), gravity=-0.8,
                                                          shape="Hemisphere", radius=0.6, life=(0.8, 1.2))]
                       + blast(force=4, radius=3.2)),
        # Hearts: a pink fountain that stands up and a love zone on the ground.
        "Pink": node("PinkHit", components=[
            {"type": "PinkHitReaction", "pinkParticle": ref("PinkParticle"), "pinkZone": ref("PinkZone"), "duration": 0.2},
            dict(audio_source("Sounds/Jingle", 0.5), playOnAwake=True)],
            children=[
                node("PinkParticle", active=False, scale=(1, 0.2, 1), components=[
                    particles(t["Pink"], rate=40, burst=30, speed=(2, 4), gravity=-0.3, looping=True, duration=2,
                              shape="Cone", radius=0.3, material="Materials/Effects/Confetti", size=(0.15, 0.3))]),
                node("PinkZone", active=False, position=(0, -1.2, 0), scale=(1.6, 1, 1.6), components=[
                    mesh_renderer("Meshes/Zone", "Materials/PinkZone")]),
            ]),
        # A small dark hole that rises over the body; its core swallows the enemies its range pulls in.
        "Black": node("BlackHit", components=[
            particles(t["Black"], rate=60, burst=40, speed=(-3, -1), size=(0.15, 0.35), radius=1.2, looping=True,
                      duration=3, material="Materials/Effects/Confetti", life=(0.4, 0.7), end_alpha=0.0),
            dict(audio_source("Sounds/Break", 0.8), playOnAwake=True),
            sphere_collider(0.225, trigger=True),
            {"type": "BlackHole", "power": 10, "range": ref("Range", "SphereCollider")}],
            children=[node("Core", scale=(0.45, 0.45, 0.45), components=[mesh_renderer("Sphere", "Materials/BlackHoleCore")]),
                      node("Range", components=[sphere_collider(2.5, trigger=True),
                                                {"type": "BlackHoleRange", "origin": ref("", "BlackHole")}])]),
    }


def grab_effect(colour, name):
    # Stuck to the spine while held: a glow that trails the body.
    return node(name, components=[particles(REACTION_TINTS[colour], rate=35, speed=(0.3, 1.0), size=(0.1, 0.2),
                                            looping=True, duration=1, radius=0.25, life=(0.3, 0.6),
                                            material="Materials/Effects/Confetti")])


def write_effects(write_json):
    for colour, template in hit_effects().items():
        write_json(f"Effects/Reactions/{colour}Hit.json", template)
        write_json(f"Effects/Reactions/{colour}Grab.json", grab_effect(colour, f"{colour}Grab"))
    # Puffs of the fight's dust cloud.
    write_json("Effects/FightPuff.json", node("FightPuff", components=[
        particles((0.92, 0.86, 0.74), burst=30, speed=(1, 3), size=(0.4, 0.8), life=(0.5, 0.9), radius=0.6,
                  material="Materials/Effects/Confetti", drag=2.0, end_alpha=0.0, play=False)]))


# --- templates ---------------------------------------------------------------------------------------

REACTION_COMPONENTS = ["Red", "Pink", "Blue", "Black", "Green", "Purple"]


def reactive_enemy():
    """The enemy with the hit-reaction test: its colour stays as authored (no colour draw)."""
    comps = [{"type": "Enemy", "abTestHitReaction": ref("", "ABTestHitReaction"), "abTestMaterialChanger": None},
             dict({"type": "ABTestHitReaction", "spine": ref(CHEST)},
                  **{f"{c.lower()}Reaction": ref("", f"{c}Reaction") for c in REACTION_COMPONENTS})]
    for c in REACTION_COMPONENTS:
        comps.append({"type": f"{c}Reaction", "hitReaction": asset(f"Effects/Reactions/{c}Hit"),
                      "grabReaction": asset(f"Effects/Reactions/{c}Grab")})
    return nested("Templates/Enemy", name="Enemy", components=comps)


def _find(n, name):
    if n.get("name") == name:
        return n
    for c in n.get("children", []):
        found = _find(c, name)
        if found:
            return found
    return None


def expressive_enemy(base):
    """The enemy whose eyes go red while it dies, from the base template with eye replacers added."""
    t = copy.deepcopy(base)
    for side in ("L", "R"):
        eye = _find(t, f"Eye{side}")
        eye["components"].append({"type": "EyeMaterialReplacer", "defaultMaterial": asset("Materials/EyeWhite"),
                                  "deadMaterial": asset("Materials/EyeDeadWhite")})
        pupil = _find(eye, "Pupil")
        pupil["components"].append({"type": "EyeMaterialReplacer", "defaultMaterial": asset("Materials/EyeBlack"),
                                    "deadMaterial": asset("Materials/EyeDeadPupil")})
    eye_l, eye_r = f"{HEAD}/EyeL", f"{HEAD}/EyeR"
    t["components"].append({
        "type": "EnemyEyeRenderersCache",
        "leftEyeWhiteMaterialReplacer": ref(eye_l, "EyeMaterialReplacer"),
        "leftEyeBlackMaterialReplacer": ref(f"{eye_l}/Pupil", "EyeMaterialReplacer"),
        "rightEyeWhiteMaterialReplacer": ref(eye_r, "EyeMaterialReplacer"),
        "rightEyeBlackMaterialReplacer": ref(f"{eye_r}/Pupil", "EyeMaterialReplacer"),
        "leftEyeWhiteRenderer": ref(eye_l, "MeshRenderer"),
        "leftEyeBlackRenderer": ref(f"{eye_l}/Pupil", "MeshRenderer"),
        "rightEyeWhiteRenderer": ref(eye_r, "MeshRenderer"),
        "rightEyeBlackRenderer": ref(f"{eye_r}/Pupil", "MeshRenderer")})
    # A sparkle over the head while it lives.
    _find(t, "mixamorig1_Head")["children"].append(node("Halo", position=(0, 0.7, 0), components=[
        particles((1.0, 0.95, 0.5), rate=12, speed=(0.1, 0.4), size=(0.08, 0.16), looping=True, duration=1,
                  radius=0.25, life=(0.5, 0.9), space="Local"),
        {"type": "EnemyAlivingParticleController"}]))
    return t


def puppet(base):
    """A dark double of the enemy: same bones, no enemy logic or animator (its pose is copied in)."""
    t = copy.deepcopy(base)
    t["name"] = "Puppet"
    t["components"] = [c for c in t["components"] if c["type"] not in ("Enemy", "ABTestMaterialChanger", "Animator")]
    for c in t["components"]:
        if c["type"] == "SkinnedMeshRenderer":
            c["material"] = asset("Materials/Puppet")
    t["children"] = [c for c in t["children"] if c.get("name") not in ("HitAudio", "DeadAudio")]
    return t


def prop(name, mesh, material, anim_state_after=None):
    comps = [animator("Animations/PropController")]
    if anim_state_after:
        comps.append({"type": "PlayAnimatorState", "_animator": ref("", "Animator"), "_stateName": anim_state_after,
                      "_delay": 0.1})
    return node(name, components=comps, children=[
        node("Post", position=(0, 0.9, 0), scale=(0.12, 1.8, 0.12), components=[mesh_renderer("Cube", "Materials/Metal")]),
        node("Bag", position=(0, 1.8, 0), components=[mesh_renderer(mesh, material)]),
    ])


def write_templates(write_json, base_enemy):
    write_json("Templates/ReactiveEnemy.json", reactive_enemy())
    write_json("Templates/ExpressiveEnemy.json", expressive_enemy(base_enemy))
    write_json("Templates/Puppet.json", puppet(base_enemy))
    write_json("Templates/PunchBag.json", prop("PunchBag", "Meshes/PunchBag", "Materials/PunchBag"))
    write_json("Templates/JackBox.json", prop("JackBox", "Meshes/JackBox", "Materials/JackBox", "Swing"))


def generate(write_json, material, out, base_enemy):
    write_materials(material)
    write_meshes(out)
    write_clips(write_json)
    write_effects(write_json)
    write_templates(write_json, base_enemy)
