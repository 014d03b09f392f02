"""Levels of level scripts that kill, drive, dress up and spawn enemies.

LEVELS lists (name, template) pairs written under Levels/; TABLE_A and TABLE_B are the names, in play
order, appended to the two level tables after the first levels. generate_assets writes the clips,
materials and templates these levels need.
"""

import math

import clips
from engine_schema import (asset, box_collider, capsule_collider, mesh_renderer, nested, node, ref, rigidbody,
                           sphere_collider)
from gimmick_props import blast, particles
from levels import block, enemy, level

MAT = "Materials/EnemyScripts/"
TPL = "Templates/EnemyScripts/"
BONES = "mixamorig1_Hips/mixamorig1_Spine/mixamorig1_Spine2"
HEAD = BONES + "/mixamorig1_Head"
LEFT_HAND = BONES + "/mixamorig1_LeftArm/mixamorig1_LeftForeArm"
RIGHT_HAND = BONES + "/mixamorig1_RightArm/mixamorig1_RightForeArm"

# Layers by number, for masks.
DEFAULT, RAGDOLL, PLAYER, LIVING_PARTS, ENEMY_BODY, GRABBED = 0, 6, 7, 9, 10, 12


def bit(*layers):
    return sum(1 << n for n in layers)


def event(path, component, method, arg=None):
    e = {"target": ref(path, component), "method": method}
    if arg is not None:
        e["arg"] = arg
    return e


def with_scripts(enemy_node, *components):
    """An enemy carrying extra scripts (or field overrides of its own components) on its root."""
    enemy_node["components"] = enemy_node["components"] + list(components)
    return enemy_node


def enemy_fields(enemy_node, **fields):
    enemy_node["components"][0].update(fields)
    return enemy_node


def script(name, *components, pos=(0, 0, 0), children=None):
    return node(name, position=pos, components=list(components), children=children)


def part(name, pos, scale, mesh, material, rotation=None, children=None):
    """A drawn piece without physics."""
    return node(name, position=pos, rotation=rotation, scale=scale, components=[mesh_renderer(mesh, MAT + material)],
                children=children)


def humanoid(*bones):
    paths = {"Head": HEAD, "LeftHand": LEFT_HAND, "RightHand": RIGHT_HAND}
    return {"type": "Animator", "humanoid": {b: paths[b] for b in bones}}


def death(name, enemy_path, calls):
    return script(name, {"type": "Death", "enemy": ref(enemy_path, "Enemy"), "onDeath": calls})


# --- clips ---------------------------------------------------------------------------------------

def sad():
    L = 2.4
    rot, wave = clips.rot, clips.wave
    return clips.clip("Sad", L, [
        clips.pos("mixamorig1_Hips", lambda p: (0, clips.HIPS_Y - 0.03, 0), L, 2),
        rot("mixamorig1_Spine", lambda p: (18 + wave(p, 2), 0, 0), L),
        rot("mixamorig1_Spine2", lambda p: (10, 0, 0), L, 2),
        rot("mixamorig1_Head", lambda p: (35 + wave(p, 4), wave(p, 6), 0), L),
        rot("mixamorig1_LeftArm", lambda p: (8, 0, -4), L, 2),
        rot("mixamorig1_RightArm", lambda p: (8, 0, 4), L, 2),
        rot("mixamorig1_LeftForeArm", lambda p: (-5, 0, 0), L, 2),
        rot("mixamorig1_RightForeArm", lambda p: (-5, 0, 0), L, 2),
    ])


def panic():
    L = 0.5
    rot, wave = clips.rot, clips.wave
    return clips.clip("Panic", L, [
        clips.pos("mixamorig1_Hips", lambda p: (wave(p, 0.04), clips.HIPS_Y + 0.05 * abs(math.sin(2 * math.pi * p)), 0),
                  L, 12),
        rot("mixamorig1_Head", lambda p: (-15, wave(p, 25), 0), L, 12),
        rot("mixamorig1_LeftArm", lambda p: (wave(p, 40), 0, -150 + wave(p, 25)), L, 12),
        rot("mixamorig1_RightArm", lambda p: (wave(p, -40), 0, 150 + wave(p, 25, 0.5)), L, 12),
        rot("mixamorig1_LeftForeArm", lambda p: (-40 + wave(p, 30), 0, 0), L, 12),
        rot("mixamorig1_RightForeArm", lambda p: (-40 - wave(p, 30), 0, 0), L, 12),
        rot("mixamorig1_LeftUpLeg", lambda p: (wave(p, -25), 0, 0), L, 12),
        rot("mixamorig1_RightUpLeg", lambda p: (wave(p, 25), 0, 0), L, 12),
    ])


def angry():
    L = 0.6
    rot, wave = clips.rot, clips.wave
    return clips.clip("Angry", L, [
        clips.pos("mixamorig1_Hips", lambda p: (0, clips.HIPS_Y - 0.08 + 0.04 * abs(math.sin(2 * math.pi * p)), 0),
                  L, 12),
        rot("mixamorig1_Spine", lambda p: (20, 0, wave(p, 5)), L, 12),
        rot("mixamorig1_Head", lambda p: (-20, 0, 0), L, 2),
        rot("mixamorig1_LeftArm", lambda p: (-80 + wave(p, 25), 30, -40), L, 12),
        rot("mixamorig1_RightArm", lambda p: (-80 - wave(p, 25), -30, 40), L, 12),
        rot("mixamorig1_LeftForeArm", lambda p: (-90, 0, 0), L, 2),
        rot("mixamorig1_RightForeArm", lambda p: (-90, 0, 0), L, 2),
        rot("mixamorig1_LeftUpLeg", lambda p: (-25 + wave(p, 20), 0, -10), L, 12),
        rot("mixamorig1_RightUpLeg", lambda p: (-25 - wave(p, 20), 0, 10), L, 12),
        rot("mixamorig1_LeftLeg", lambda p: (35, 0, 0), L, 2),
        rot("mixamorig1_RightLeg", lambda p: (35, 0, 0), L, 2),
    ])


def fall():
    L = 0.6
    rot, wave = clips.rot, clips.wave
    return clips.clip("Fall", L, [
        rot("mixamorig1_Head", lambda p: (-25, 0, wave(p, 8)), L, 12),
        rot("mixamorig1_LeftArm", lambda p: (0, 0, -120 + wave(p, 30)), L, 12),
        rot("mixamorig1_RightArm", lambda p: (0, 0, 120 + wave(p, 30, 0.5)), L, 12),
        rot("mixamorig1_LeftUpLeg", lambda p: (-30 + wave(p, 30), 0, -15), L, 12),
        rot("mixamorig1_RightUpLeg", lambda p: (-30 - wave(p, 30), 0, 15), L, 12),
        rot("mixamorig1_LeftLeg", lambda p: (50, 0, 0), L, 2),
        rot("mixamorig1_RightLeg", lambda p: (50, 0, 0), L, 2),
    ])


CLIPS = [sad, panic, angry, fall]


# --- props ---------------------------------------------------------------------------------------

def write_materials(material):
    material("EnemyScripts/Fuse", (0.16, 0.12, 0.1))
    material("EnemyScripts/Spark", (1.0, 0.7, 0.15), "Unlit")
    material("EnemyScripts/SparkGlow", (1.0, 0.95, 0.5), "Unlit")
    material("EnemyScripts/Flame", (1.0, 0.45, 0.1), "Unlit", alpha=0.8)
    material("EnemyScripts/Log", (0.45, 0.28, 0.14))
    material("EnemyScripts/LogEnd", (0.85, 0.68, 0.42))
    material("EnemyScripts/Ramp", (0.55, 0.5, 0.46))
    material("EnemyScripts/Spike", (0.78, 0.8, 0.84))
    material("EnemyScripts/SpikeBase", (0.5, 0.12, 0.12))
    material("EnemyScripts/Envelope", (0.95, 0.3, 0.25))
    material("EnemyScripts/Stripe", (1.0, 0.85, 0.2))
    material("EnemyScripts/Basket", (0.6, 0.42, 0.2))
    material("EnemyScripts/Rope", (0.3, 0.25, 0.2))
    material("EnemyScripts/Bird", (0.95, 0.95, 0.98))
    material("EnemyScripts/Beak", (1.0, 0.6, 0.1))
    material("EnemyScripts/Eye", (0.05, 0.05, 0.08))
    material("EnemyScripts/Dynamite", (0.85, 0.12, 0.1))
    material("EnemyScripts/Burnt", (0.18, 0.15, 0.14))
    material("EnemyScripts/Void", (0.02, 0.0, 0.05), "Unlit")
    material("EnemyScripts/Swirl", (0.3, 0.65, 1.0), "Unlit", alpha=0.7)
    material("EnemyScripts/Crate", (0.7, 0.55, 0.3))
    material("EnemyScripts/Dino", (0.3, 0.62, 0.25))
    material("EnemyScripts/DinoBelly", (0.75, 0.82, 0.45))
    material("EnemyScripts/Tooth", (0.98, 0.97, 0.9))
    material("EnemyScripts/Mouth", (0.55, 0.1, 0.12))
    material("EnemyScripts/Stage", (0.35, 0.2, 0.3))
    material("EnemyScripts/Curtain", (0.6, 0.05, 0.12))
    material("EnemyScripts/Dark", (0.02, 0.02, 0.05), "Unlit", alpha=0.9)
    material("EnemyScripts/RedEye", (1.0, 0.05, 0.05), "Unlit")
    material("EnemyScripts/Bear", (0.5, 0.3, 0.15))
    material("EnemyScripts/Bunny", (0.6, 0.45, 0.85))
    material("EnemyScripts/Bell", (1.0, 0.8, 0.2))
    material("EnemyScripts/Lever", (0.25, 0.25, 0.3))
    material("EnemyScripts/Knob", (0.9, 0.15, 0.15))
    material("EnemyScripts/Web", (0.95, 0.95, 1.0), "Unlit", alpha=0.85)
    material("EnemyScripts/Spider", (0.08, 0.08, 0.1))
    material("EnemyScripts/Ice", (0.7, 0.9, 1.0), alpha=0.8)
    material("EnemyScripts/Steel", (0.7, 0.72, 0.78))
    material("EnemyScripts/Gold", (1.0, 0.78, 0.2))
    material("EnemyScripts/Shield", (0.2, 0.35, 0.8))
    material("EnemyScripts/Car", (0.2, 0.6, 0.9))
    material("EnemyScripts/Tyre", (0.1, 0.1, 0.12))
    material("EnemyScripts/Glass", (0.7, 0.9, 1.0), alpha=0.5)
    material("EnemyScripts/Boss", (0.45, 0.15, 0.5))
    material("EnemyScripts/BossSpike", (0.9, 0.75, 0.3))
    material("EnemyScripts/Portal", (0.4, 1.0, 0.6), "Unlit", alpha=0.7)
    material("EnemyScripts/Cookie", (0.78, 0.55, 0.3))
    material("EnemyScripts/Choc", (0.3, 0.17, 0.08))
    material("EnemyScripts/Jar", (0.8, 0.95, 1.0), alpha=0.35)
    material("EnemyScripts/Table", (0.55, 0.38, 0.22))
    for name, colour in BALL_COLOURS:
        material(f"EnemyScripts/Ball{name}", colour)


BALL_COLOURS = [("Red", (0.95, 0.2, 0.2)), ("Blue", (0.2, 0.45, 0.95)), ("Green", (0.25, 0.85, 0.3))]


def spark_particles(name="Sparks"):
    return node(name, components=[{
        "type": "ParticleSystem", "material": asset(MAT + "Spark"), "looping": True, "playOnAwake": True,
        "simulationSpace": "World", "duration": 1, "maxParticles": 40, "rateOverTime": 30,
        "startLifetime": [0.3, 0.6], "startSpeed": [1.5, 3], "startSize": [0.05, 0.1],
        "startColor": [1, 0.85, 0.3, 1], "colorOverLifetimeEnd": [1, 0.3, 0.05, 0], "gravityModifier": 0.6,
        "shape": "Sphere", "shapeRadius": 0.1}])


def burst(name, colour=(1, 0.9, 0.5, 1), count=30):
    """A one-off puff (plays when switched on)."""
    return node(name, active=False, components=[{
        "type": "ParticleSystem", "material": asset(MAT + "SparkGlow"), "looping": False, "playOnAwake": True,
        "simulationSpace": "World", "duration": 0.6, "maxParticles": count, "rateOverTime": 0,
        "startLifetime": [0.3, 0.6], "startSpeed": [3, 7], "startSize": [0.25, 0.5], "startColor": list(colour),
        "colorOverLifetimeEnd": [1, 1, 1, 0], "sizeOverLifetimeEnd": 1.5, "bursts": [{"time": 0, "count": count}],
        "shape": "Sphere", "shapeRadius": 0.4}])


def cookie():
    # Tagged as a weapon: a thing to pick up and throw (the bot reads the tag as a player reads the look).
    return node("Cookie", tag="Weapon", components=[
        rigidbody(mass=1.0, angular_drag=0.2), capsule_collider(0.35, 0.7, direction=1),
        {"type": "ThrowableObject", "rigidbody": ref("", "RigidBody"), "rigidbodyList": [ref("", "RigidBody")],
         "grabPointRootList": [ref("GrabRoot")], "gravity": -29.8},
        {"type": "ObjectDefinition", "objectType": "Prop"},
    ], children=[
        part("Dough", (0, 0, 0), (0.7, 0.08, 0.7), "Cylinder", "Cookie"),
        part("Chip1", (0.15, 0.08, 0.1), (0.1, 0.05, 0.1), "Sphere", "Choc"),
        part("Chip2", (-0.15, 0.08, -0.05), (0.1, 0.05, 0.1), "Sphere", "Choc"),
        part("Chip3", (0.0, 0.08, -0.2), (0.1, 0.05, 0.1), "Sphere", "Choc"),
        node("GrabRoot", position=(0, 0.1, 0)),
    ])


def colour_ball(name):
    return node(f"Ball{name}", scale=(0.8, 0.8, 0.8), components=[
        rigidbody(mass=3.0, drag=0.1, angular_drag=0.3), sphere_collider(0.5),
        mesh_renderer("Sphere", MAT + f"Ball{name}"),
        {"type": "ThrowableObject", "rigidbody": ref("", "RigidBody"), "rigidbodyList": [ref("", "RigidBody")],
         "grabPointRootList": [ref("GrabRoot")], "gravity": -29.8},
        {"type": "ObjectDefinition", "objectType": "Prop"},
    ], children=[node("GrabRoot", position=(0, 0.45, 0))])


def walker():
    """The spawned walker: the common enemy, hurrying."""
    return nested("Templates/Enemy", name="Walker", components=[
        {"type": "Enemy", "animationName": "Run", "bodyMaterial": asset("Materials/Enemy_Green"),
         "deadMaterial": asset("Materials/Enemy_Green_Dead")}])


def boss_core():
    """The boss's core: an enemy glowing in a ring, standing in front of the shell."""
    return nested("Templates/Enemy", name="Core", position=(0, 0, -1.6), rotation=(0, 0, 0), components=[
        {"type": "Enemy", "animationName": "Fight", "bodyMaterial": asset("Materials/Enemy_Purple"),
         "deadMaterial": asset("Materials/Enemy_Purple_Dead")}], children=[
        part("Halo", (0, 0.05, 0), (1.4, 0.03, 1.4), "Cylinder", "Portal")])


def dynamite():
    """Three red sticks taped together with a lit wick: a prop that goes off when it hits something after
    being thrown."""
    sticks = [part(f"Stick{i}", (0.14 * (i - 1), 0, 0), (0.14, 0.35, 0.14), "Cylinder", "Dynamite") for i in range(3)]
    return node("Dynamite", tag="Weapon", components=[
        rigidbody(mass=3), capsule_collider(0.22, 0.7, direction=1),
        {"type": "ThrowableObject", "rigidbody": ref("", "RigidBody"), "rigidbodyList": [ref("", "RigidBody")],
         "grabPointRootList": [ref("GrabRoot")], "gravity": -29.8},
        {"type": "ObjectDefinition", "objectType": "Prop"},
        {"type": "Explosive", "explosion": ref("Blast"), "renderer": ref("Stick1", "MeshRenderer"),
         "explovedMat": asset(MAT + "Burnt"), "rb": ref("", "RigidBody"), "destroyObject": True},
        {"type": "Dynamite", "throwableObject": ref("", "ThrowableObject"), "explosive": ref("", "Explosive")},
        {"type": "CommonGimmick", "triggerPoint": 4, "onCollisionLayerMask": -1, "onCollisionTypeMask": -1,
         "onCollisionEnter": [event("", "Dynamite", "Explode")]},
    ], children=sticks + [
        part("Tape", (0, 0, 0), (0.5, 0.06, 0.2), "Cube", "Fuse"),
        part("Wick", (0, 0.4, 0), (0.03, 0.12, 0.03), "Cylinder", "Fuse"),
        node("Lit", position=(0, 0.55, 0), children=[spark_particles()]),
        node("GrabRoot", position=(0, 0.1, 0)),
        blast(),
    ])


def generate_assets(write_json, out, material):
    write_materials(material)
    for make in CLIPS:
        c = make()
        write_json(f"Animations/{c['name']}.anim.json", c, compact=True)
    write_json(TPL + "Cookie.json", cookie())
    write_json(TPL + "Dynamite.json", dynamite())
    for name, _ in BALL_COLOURS:
        write_json(TPL + f"Ball{name}.json", colour_ball(name))
    write_json(TPL + "Walker.json", walker())
    write_json(TPL + "BossCore.json", boss_core())


# --- levels --------------------------------------------------------------------------------------

def fuse_level():
    """Kill the first in line and the fuse burns on: each of the others drops a moment after the one
    before, and a spark stays where each one fell."""
    names = ["Igniter", "Fuse1", "Fuse2", "Fuse3"]
    colours = ["Red", "Yellow", "Orange", "Purple"]
    spots = [(-2.4, 0, 5.0), (-0.8, 0, 6.2), (0.8, 0, 7.4), (2.4, 0, 8.6)]
    enemies = []
    for i, (n, c, p) in enumerate(zip(names, colours, spots)):
        e = enemy(n, p, "Idle" if i else "Wave", c)
        if i:
            # Quick enough that the fuse, not the hand, takes the line once the first is down.
            e = with_scripts(e, {"type": "DeathTimer", "period": 0.6})
        enemies.append(e)
    extras = []
    for i in range(len(spots) - 1):
        (x0, _, z0), (x1, _, z1) = spots[i], spots[i + 1]
        length = math.hypot(x1 - x0, z1 - z0)
        yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
        extras.append(part(f"Cord{i}", ((x0 + x1) / 2, 0.03, (z0 + z1) / 2), (0.08, 0.06, length), "Cube", "Fuse",
                           rotation=(0, yaw, 0)))
        extras.append(death(f"Burn{i}", f"Enemies/{names[i]}",
                            [event(f"Enemies/{names[i + 1]}", "DeathTimer", "StartTimer")]))
    for n, (x, _, z) in zip(names, spots):
        extras.append(node(f"{n}Spark", position=(x, 0.15, z), children=[
            node("Glow", active=False, children=[
                part("Flame", (0, 0.1, 0), (0.3, 0.3, 0.3), "Sphere", "Flame",
                     children=[part("Core", (0, 0, 0), (0.5, 0.5, 0.5), "Sphere", "SparkGlow")]),
                spark_particles()])]))
        extras.append(script(f"{n}Watch", {"type": "DeadWithSpark", "effect": ref(f"{n}Spark/Glow"),
                                           "enemy": ref(f"Enemies/{n}", "Enemy")}))
    return level("EnemyFuse", enemies, extras)


def spike_strip(name, pos, length, across=False):
    """A row of spikes on a dark base (drawn only)."""
    spikes = []
    n = int(length / 0.4)
    for i in range(n):
        o = -length / 2 + 0.2 + i * 0.4
        spikes.append(part(f"Spike{i}", (0, 0.25, o) if across else (o, 0.25, 0), (0.18, 0.22, 0.18), "Cylinder",
                           "Spike"))
    base = (0.9, 0.1, length) if across else (length, 0.1, 0.9)
    return node(name, position=pos, children=[part("Base", (0, 0.05, 0), base, "Cube", "SpikeBase")] + spikes)


def charge_level():
    """The captain on the crate leads the charge: take him and his crew goes down with him. Meanwhile a
    log rolls down the ramp onto one of them and a marcher walks into the spikes."""
    captain = with_scripts(enemy("Captain", (0.6, 1.2, 9.0), "Fight", "Black"))
    crew = [enemy("Crew1", (-1.6, 0, 6.5), "Idle", "Blue"), enemy("Crew2", (2.2, 0, 6.8), "Cheer", "Green"),
            with_scripts(enemy("Marcher", (-0.6, 0, 4.6), "Walk", "Red", 90), {"type": "EnemyMover", "speed": 0.45})]
    extras = [
        block("Crate", (0.6, 0.6, 9.0), (1.6, 1.2, 1.6), MAT + "Crate"),
        script("Lead", {"type": "Charge", "_enemy": ref("Enemies/Captain", "Enemy"),
                        "enemyParent": ref("Enemies", "EnemyParent")}),
        # A ramp down to the left of the crew, with a log waiting at its top.
        block("Ramp", (-4.4, 1.1, 6.5), (3.6, 0.25, 2.6), MAT + "Ramp"),
        node("Log", position=(-5.6, 2.0, 6.5), rotation=(90, 0, 0), components=[
            rigidbody(mass=40, angular_drag=0.05), capsule_collider(0.32, 2.2, direction=1),
            {"type": "KillObject"}], children=[
            part("Bark", (0, 0, 0), (0.64, 0.95, 0.64), "Cylinder", "Log"),
            part("EndA", (0, 0.96, 0), (0.56, 0.02, 0.56), "Cylinder", "LogEnd"),
            part("EndB", (0, -0.96, 0), (0.56, 0.02, 0.56), "Cylinder", "LogEnd")]),
        spike_strip("Spikes", (2.6, 0, 4.6), 2.2, across=True),
        node("SpikeTrap", position=(2.6, 0.5, 4.6), components=[
            box_collider((0.9, 1.0, 2.2), trigger=True),
            {"type": "KillOnTrigger", "_killType": "Punch", "_forceDir": [0, 1, 0.3], "_force": 10}]),
    ]
    lvl = level("EnemyCharge", [captain] + crew, extras)
    # The ramp tilts down towards the crew.
    for c in lvl["children"]:
        if c["name"] == "Ramp":
            c["rotation"] = [0, 0, -28]
    return lvl


def balloon_level():
    """A hot-air balloon with a passenger; a bird flies straight at it and bursts it. On the ground a
    bundle of dynamite waits to be thrown."""
    rider = enemy("Rider", (1.6, 2.55, 9.5), "Wave", "Blue")
    crowd = [enemy("Picnic1", (-1.8, 0, 6.5), "Idle", "Red"), enemy("Picnic2", (-0.4, 0, 7.4), "SittingTalk", "Yellow")]
    ropes = [part(f"Rope{i}", (0.55 * sx, 1.3, 0.55 * sz), (0.04, 2.0, 0.04), "Cube", "Rope")
             for i, (sx, sz) in enumerate([(1, 1), (1, -1), (-1, 1), (-1, -1)])]
    balloon = node("Balloon", position=(1.6, 2.2, 9.5), components=[
        rigidbody(mass=30, freeze="FreezeAll"), box_collider((1.3, 0.6, 1.3)),
        {"type": "HotAirBalloon", "explosionEffect": ref("Balloon/Burst"), "enemy": ref("Enemies/Rider", "Enemy"),
         "rigidbody": ref("Balloon", "RigidBody")}], children=[
        part("Basket", (0, 0, 0), (1.3, 0.6, 1.3), "Meshes/UnitCube", "Basket"),
        node("Envelope", position=(0, 3.0, 0), components=[
            sphere_collider(1.5, trigger=True),
            {"type": "CommonGimmick", "triggerPoint": 2, "onTriggerLayerMask": bit(DEFAULT),
             "onTriggerEnter": [event("Balloon", "HotAirBalloon", "Explode"),
                                event("Bird", "HotAirBalloonBird", "SetDead")]}], children=[
            part("Skin", (0, 0, 0), (2.6, 3.0, 2.6), "Sphere", "Envelope"),
            part("Band", (0, 0, 0), (2.66, 0.3, 2.66), "Sphere", "Stripe"),
            part("Band2", (0, -0.9, 0), (2.2, 0.25, 2.2), "Sphere", "Stripe")]),
        burst("Burst", (1, 0.5, 0.3, 1), 40),
    ] + ropes)
    bird = node("Bird", position=(-4.6, 5.0, 9.5), rotation=(0, 90, 0), components=[
        rigidbody(mass=1, kinematic=True, gravity=True, freeze="FreezeAll"), sphere_collider(0.35),
        {"type": "ThrowableObject", "rigidbody": ref("Bird", "RigidBody"), "rigidbodyList": [ref("Bird", "RigidBody")],
         "grabPointRootList": [ref("Bird/GrabRoot")], "gravity": -29.8},
        {"type": "HotAirBalloonBird", "flySpeed": 1.3}], children=[
        part("Body", (0, 0, 0), (0.5, 0.45, 0.7), "Sphere", "Bird"),
        part("Head", (0, 0.25, 0.35), (0.3, 0.3, 0.3), "Sphere", "Bird", children=[
            part("Beak", (0, -0.1, 0.6), (0.4, 0.3, 0.6), "Cube", "Beak"),
            part("EyeL", (0.35, 0.15, 0.3), (0.2, 0.2, 0.2), "Sphere", "Eye"),
            part("EyeR", (-0.35, 0.15, 0.3), (0.2, 0.2, 0.2), "Sphere", "Eye")]),
        node("WingL", position=(0.25, 0.05, 0), components=[
            {"type": "ScaleAnimation", "targetScale": 0.4, "animationDuration": 0.18, "animationEase": "InOutSine",
             "isLoop": True, "loopType": "Yoyo"}], children=[part("Feathers", (0.3, 0, 0), (0.6, 0.06, 0.4), "Cube", "Bird")]),
        node("WingR", position=(-0.25, 0.05, 0), components=[
            {"type": "ScaleAnimation", "targetScale": 0.4, "animationDuration": 0.18, "animationEase": "InOutSine",
             "isLoop": True, "loopType": "Yoyo"}], children=[part("Feathers", (-0.3, 0, 0), (0.6, 0.06, 0.4), "Cube", "Bird")]),
        node("GrabRoot", position=(0, 0.3, 0)),
    ])
    dynamite = nested(TPL + "Dynamite", name="Dynamite", position=(0.2, 0.25, 3.6), rotation=(0, 0, 90))
    return level("EnemyBalloon", [rider] + crowd, [balloon, bird, dynamite])


def vortex_level():
    """A vortex opens at the back: it pulls in whoever stands near and whatever lies around, and they
    vanish in its core."""
    def receiver(e):
        return with_scripts(e, {"type": "BlackHoleReceiver"})
    enemies = [receiver(enemy("Near", (0.4, 0, 8.6), "Panic", "Red")),
               receiver(enemy("Left", (-2.6, 0, 9.2), "Idle", "Blue")),
               receiver(enemy("Right", (2.8, 0, 9.6), "Wave", "Green")),
               receiver(enemy("Front", (-0.8, 0, 4.8), "Idle", "Yellow"))]
    crates = [node(f"Box{i}", position=p, scale=(0.6, 0.6, 0.6), components=[
        rigidbody(mass=2), box_collider((1, 1, 1)), mesh_renderer("Meshes/UnitCube", MAT + "Crate"),
        {"type": "BlackHoleReceiver"}]) for i, p in enumerate([(1.6, 0.3, 7.8), (-1.4, 0.3, 8.0), (2.2, 0.3, 11.5)])]
    vortex = node("Vortex", position=(0, 1.6, 12), components=[
        sphere_collider(0.7, trigger=True),
        {"type": "BlackHoleOrigin", "power": 3, "col": ref("Vortex", "SphereCollider"),
         "range": ref("Vortex/Range", "SphereCollider")}], children=[
        node("Range", components=[sphere_collider(5.0, trigger=True),
                                  {"type": "BlackHoleOriginRange", "origin": ref("Vortex", "BlackHoleOrigin")}]),
        part("Core", (0, 0, 0), (1.8, 1.8, 1.8), "Sphere", "Void"),
        node("Swirl", rotation=(90, 0, 0), components=[
            {"type": "SimpleRotation", "_rotation": [0, 360, 0], "_duration": 1.2, "_ease": "Linear"}],
             children=[part(f"Arm{i}", (1.5 * math.cos(i * 2.094), 0, 1.5 * math.sin(i * 2.094)), (2.4, 0.05, 0.45),
                            "Cube", "Swirl", rotation=(0, -math.degrees(i * 2.094) + 60, 0)) for i in range(3)]),
        node("Pull", components=[{
            "type": "ParticleSystem", "material": asset(MAT + "Swirl"), "looping": True, "playOnAwake": True,
            "simulationSpace": "Local", "duration": 1, "maxParticles": 80, "rateOverTime": 40,
            "startLifetime": [0.6, 0.8], "startSpeed": [-5, -4], "startSize": [0.08, 0.15],
            "startColor": [0.6, 0.85, 1, 1], "shape": "Sphere", "shapeRadius": 3.0}]),
    ])
    return level("EnemyVortex", enemies, crates + [vortex])


def trex_level():
    """A dinosaur waits with its jaws open: the two marchers stride right into them, unless the hand is
    quicker."""
    lanes = [6.6, 8.6]
    marchers = [with_scripts(enemy(f"Marcher{i}", (-1.6 + 1.0 * i, 0, z), "Walk", ["Red", "Blue"][i], 90),
                             {"type": "EnemyMover", "speed": 1.4}, {"type": "EatByTRex", "_duration": 0.8})
                for i, z in enumerate(lanes)]
    watcher = enemy("Watcher", (-1.6, 0, 4.6), "Cheer", "Yellow")
    rex = node("TRex", position=(3.6, 0, 7.6), rotation=(0, -90, 0), children=[
        part("Body", (0, 2.1, -0.6), (1.8, 1.7, 2.6), "Meshes/UnitCube", "Dino"),
        part("Belly", (0, 1.9, 0.2), (1.5, 1.2, 1.4), "Meshes/UnitCube", "DinoBelly"),
        part("Neck", (0, 3.0, 0.6), (1.1, 1.2, 1.0), "Meshes/UnitCube", "Dino"),
        part("Head", (0, 3.5, 1.6), (1.3, 0.9, 2.2), "Meshes/UnitCube", "Dino"),
        part("Jaw", (0, 2.65, 1.7), (1.2, 0.35, 2.0), "Meshes/UnitCube", "Dino", rotation=(18, 0, 0)),
        part("Mouth", (0, 3.0, 1.9), (1.1, 0.3, 1.6), "Cube", "Mouth"),
        part("EyeL", (0.66, 3.75, 1.9), (0.12, 0.25, 0.25), "Sphere", "Eye"),
        part("EyeR", (-0.66, 3.75, 1.9), (0.12, 0.25, 0.25), "Sphere", "Eye"),
        part("Tail", (0, 1.8, -2.6), (0.9, 0.8, 2.4), "Meshes/UnitCube", "Dino", rotation=(-15, 0, 0)),
        part("LegL", (0.7, 0.65, -0.6), (0.6, 1.3, 0.8), "Meshes/UnitCube", "Dino"),
        part("LegR", (-0.7, 0.65, -0.6), (0.6, 1.3, 0.8), "Meshes/UnitCube", "Dino"),
        part("ArmL", (0.65, 2.0, 0.8), (0.15, 0.15, 0.5), "Cube", "Dino"),
        part("ArmR", (-0.65, 2.0, 0.8), (0.15, 0.15, 0.5), "Cube", "Dino"),
    ] + [part(f"Tooth{i}", (-0.45 + 0.3 * i, 3.0, 2.6), (0.1, 0.25, 0.1), "Cube", "Tooth") for i in range(4)])
    mouths = [node(f"Bite{i}", position=(2.4, 1.0, z), components=[
        box_collider((1.0, 2.0, 1.2), trigger=True),
        {"type": "CommonGimmick", "triggerPoint": 2, "onTriggerLayerMask": bit(ENEMY_BODY),
         "onTriggerEnter": [event(f"Enemies/Marcher{i}", "EatByTRex", "OnTrigger"),
                            event(f"Enemies/Marcher{i}", "Enemy", "SetDead")]}]) for i, z in enumerate(lanes)]
    return level("EnemyTRex", marchers + [watcher], [rex] + mouths)


def costume(name, kind):
    """Ears or a beak for an animatronic's head (drawn only)."""
    if kind == "Bear":
        pieces = [part("EarL", (0.15, 0.18, 0), (0.12, 0.12, 0.06), "Sphere", "Bear"),
                  part("EarR", (-0.15, 0.18, 0), (0.12, 0.12, 0.06), "Sphere", "Bear"),
                  part("Hat", (0, 0.25, 0), (0.18, 0.12, 0.18), "Cylinder", "Eye")]
    elif kind == "Bunny":
        pieces = [part("EarL", (0.08, 0.32, 0), (0.07, 0.3, 0.04), "Sphere", "Bunny"),
                  part("EarR", (-0.08, 0.32, 0), (0.07, 0.3, 0.04), "Sphere", "Bunny")]
    else:
        pieces = [part("Beak", (0, 0.05, 0.17), (0.16, 0.07, 0.14), "Cube", "Beak"),
                  part("Crest", (0, 0.22, 0), (0.04, 0.12, 0.14), "Cube", "Knob")]
    return node(name, scale=(1.7, 1.7, 1.7), children=pieces)


def animatronic(name, pos, colour, kind):
    me = f"Enemies/{name}"
    e = with_scripts(enemy(name, pos, "Idle", colour), humanoid("Head"),
                     {"type": "AttachToHead", "humanoidModel": ref(me, "Animator"),
                      "objectToAttach": ref(f"{me}/{kind}Costume"), "positionOffset": [0, 0, 0],
                      "rotationOffset": [0, 0, 0]},
                     {"type": "FnafEnemy", "headCostume": ref(f"{me}/{kind}Costume"),
                      "pupilList": [ref(f"{me}/{HEAD}/EyeL/Pupil", "MeshRenderer"),
                                    ref(f"{me}/{HEAD}/EyeR/Pupil", "MeshRenderer")],
                      "redEyeMaterial": asset(MAT + "RedEye"), "angryAnimationName": "Angry"})
    e["children"] = [costume(kind + "Costume", kind)]
    return e


def animatronic_level():
    """A night shift at the pizza stage: take out the guard and the lights die, the animatronics' eyes
    burn red and they rage. The bell makes the bear and bunny look; the lever knocks the chick loose.
    Someone keeps peeking from behind the curtain."""
    stage_y = 0.6
    bots = [animatronic("Bear_look", (-1.5, stage_y, 9.0), "Orange", "Bear"),
            animatronic("Bunny_look", (0.0, stage_y, 9.4), "Purple", "Bunny"),
            animatronic("Chick_noconstraints", (1.5, stage_y, 9.0), "Yellow", "Chick")]
    guard = enemy("Guard", (-0.4, 0, 4.8), "Idle", "Blue")
    peeker = enemy_fields(with_scripts(enemy("Peeker", (2.7, stage_y, 10.2), "Idle", "Green", 230),
                                       {"type": "Chira", "head": ref("Enemies/Peeker/" + HEAD), "lookPoint": ref("Player")}), look=False)
    extras = [
        block("Stage", (0, stage_y / 2, 9.6), (8, stage_y, 3.2), MAT + "Stage"),
        block("Backdrop", (0, 2.5, 11.3), (8, 5, 0.2), MAT + "Curtain"),
        block("CurtainL", (-3.6, 2.5, 10.6), (0.8, 5, 0.3), MAT + "Curtain"),
        block("CurtainR", (3.7, 2.5, 10.6), (0.6, 5, 1.2), MAT + "Curtain"),
        node("DarkRoom", active=False, children=[
            part("Back", (0, 3, 12.5), (30, 12, 0.1), "Cube", "Dark"),
            part("Left", (-6, 3, 6), (0.1, 12, 14), "Cube", "Dark"),
            part("Right", (6, 3, 6), (0.1, 12, 14), "Cube", "Dark"),
            part("Top", (0, 6.5, 6), (14, 0.1, 14), "Cube", "Dark")]),
        script("Show", {"type": "FnafStage", "darkRoom": ref("DarkRoom"),
                        "enemyList": [ref(f"Enemies/{b['name']}", "FnafEnemy") for b in bots]}),
        death("LightsOut", "Enemies/Guard", [event("Show", "FnafStage", "AngerAll")]),
        # The bell on its post and the lever by the stage: the hand touches them.
        block("BellPost", (-3.0, 0.7, 6.0), (0.15, 1.4, 0.15), MAT + "Lever"),
        node("Bell", position=(-3.0, 1.6, 6.0), scale=(0.45, 0.4, 0.45), components=[
            sphere_collider(0.5), mesh_renderer("Sphere", MAT + "Bell"),
            {"type": "ForceLookAt", "enemy_parent": ref("Enemies", "EnemyParent"), "enemy_name": "look"}]),
        block("LeverBase", (3.0, 0.2, 6.0), (0.5, 0.4, 0.5), MAT + "Lever"),
        node("Lever", position=(3.0, 0.8, 6.0), rotation=(0, 0, -20), scale=(0.12, 1.0, 0.12), components=[
            box_collider((1, 1, 1)), mesh_renderer("Cube", MAT + "Lever"),
            {"type": "ForceSetConstraintsNone", "enemy_parent": ref("Enemies", "EnemyParent"),
             "enemy_name": "noconstraints"}], children=[part("Knob", (0, 0.55, 0), (2.0, 0.2, 2.0), "Sphere", "Knob")]),
    ]
    return level("EnemyAnimatronics", [guard] + bots + [peeker], extras)


def web_strands():
    strands = []
    for i in range(5):
        a = i * 36
        strands.append(part(f"Spoke{i}", (0, 0, 0), (3.2, 0.03, 0.03), "Cube", "Web", rotation=(0, a, 0)))
    for r in (0.5, 1.0, 1.5):
        for k in range(10):
            a = math.radians(k * 36 + 18)
            strands.append(part(f"Ring{r}_{k}", (r * math.cos(a), 0, r * math.sin(a)), (0.03, 0.03, r * 0.63), "Cube",
                                "Web", rotation=(0, -math.degrees(a), 0)))
    legs = [part(f"Leg{i}", (0.2 * math.cos(i * 0.785), 0.05, 0.2 * math.sin(i * 0.785)), (0.45, 0.04, 0.04), "Cube",
                 "Spider", rotation=(0, -math.degrees(i * 0.785), 25)) for i in range(8)]
    return strands + [part("Spider", (0, 0.1, 0), (0.35, 0.3, 0.45), "Sphere", "Spider", children=legs)]


def reactions_level():
    """Each death sets someone off: the first brings a giant web down on the pair behind (they panic),
    the next makes the skater on the ice sad and lets him slide, the last makes the fan furious."""
    front = enemy("Front", (0.2, 0, 4.8), "Idle", "Red")
    pair = [enemy("Left", (-1.4, 0, 8.2), "Idle", "Blue"), enemy("Right", (1.2, 0, 8.4), "Wave", "Green")]
    skater = with_scripts(enemy("Skater", (-2.8, 0.15, 6.4), "Idle", "Yellow", 150),
                          {"type": "RigidBody", "constraints": "FreezeAll"},
                          {"type": "IceKid", "enemy": ref("Enemies/Skater", "Enemy"), "animationName": "Sad"},
                          {"type": "EnemyConstraintsUnlocker", "x": True, "z": True})
    fan = with_scripts(enemy("Fan", (2.9, 0, 6.2), "Cheer", "Purple", 210),
                       {"type": "EnemyReaction", "enemy": ref("Enemies/Fan", "Enemy"), "animationName": "Angry"})
    extras = [
        node("Web", position=(-0.1, 8.3, 8.3), children=web_strands(), components=[
            {"type": "SpiderWeb", "enemy_A": ref("Enemies/Left", "Enemy"), "animationName_A": "Panic",
             "enemy_B": ref("Enemies/Right", "Enemy"), "animationName_B": "Panic"}]),
        block("Rink", (-2.8, 0.07, 6.8), (2.6, 0.14, 3.4), MAT + "Ice"),
        death("WebDrop", "Enemies/Front", [event("Web", "SpiderWeb", "AttackSpider")]),
        death("SadNews", "Enemies/Left", [event("Enemies/Skater", "IceKid", "SadEnemy"),
                                          event("Enemies/Skater", "EnemyConstraintsUnlocker", "UnlockConstraints")]),
        death("Outrage", "Enemies/Right", [event("Enemies/Fan", "EnemyReaction", "Reaction")]),
    ]
    lvl = level("EnemyReactions", [front] + pair + [skater, fan], extras)
    for c in lvl["children"]:
        if c["name"] == "Web":
            c["rotation"] = [-80, 0, 0]
    return lvl


def gear_level():
    """A knight with helmet, sword and shield (the shield takes the first blow), a paratrooper dropping in
    who cheers on landing, a hothead who rushes forward when the knight falls, and a toy car whose boot
    lid knocks out the one sneaking up behind it."""
    knight = with_scripts(enemy("Knight", (-1.6, 0, 6.6), "Fight", "Blue"), humanoid("Head", "LeftHand", "RightHand"),
                          {"type": "AttachToHead", "humanoidModel": ref("Enemies/Knight", "Animator"), "objectToAttach": ref("Enemies/Knight/Helmet"),
                           "positionOffset": [0, 0.08, 0], "rotationOffset": [0, 0, 0]},
                          {"type": "AttachToHand", "humanoidModel": ref("Enemies/Knight", "Animator"), "objectToAttach": ref("Enemies/Knight/Sword"),
                           "attachToLeftHand": False, "positionOffset": [0, -0.3, 0.1], "rotationOffset": [90, 0, 0]},
                          {"type": "AttachToHand", "humanoidModel": ref("Enemies/Knight", "Animator"), "objectToAttach": ref("Enemies/Knight/Shield"),
                           "attachToLeftHand": True, "positionOffset": [0.05, -0.2, 0.12], "rotationOffset": [0, 0, 0]})
    knight["children"] = [
        node("Helmet", children=[part("Dome", (0, 0.05, 0), (0.34, 0.3, 0.34), "Sphere", "Steel"),
                                 part("Plume", (0, 0.22, 0), (0.05, 0.16, 0.2), "Cube", "Knob")]),
        node("Sword", children=[part("Blade", (0, 0, 0.45), (0.05, 0.02, 0.8), "Cube", "Steel"),
                                part("Guard", (0, 0, 0.03), (0.2, 0.04, 0.04), "Cube", "Gold")]),
        node("Shield", layer="EnemyBeforePunch", components=[
            box_collider((0.55, 0.7, 0.08)), {"type": "Shield", "enemy": ref("Enemies/Knight", "Enemy"), "disableDuration": 0.2}],
             children=[part("Board", (0, 0, 0), (0.55, 0.7, 0.06), "Meshes/UnitCube", "Shield"),
                       part("Boss", (0, 0, 0.04), (0.15, 0.15, 0.05), "Sphere", "Gold")]),
    ]
    para = with_scripts(enemy("Paratrooper", (0.6, 3.4, 7.6), "Fall", "Green"),
                        {"type": "Landing", "animationName": "Cheer", "ground_name": "Ground", "delayAnimation": 0.2})
    rusher = with_scripts(enemy("Rusher", (1.2, 0, 9.2), "Angry", "Red"),
                          {"type": "DashToPlayer", "dashDistance": 3.5, "dashSpeed": 2.5, "target": ref("DashMark")})
    sneak = with_scripts(enemy("Sneak", (3.1, 0, 11.0), "Walk", "Purple", 180),
                         {"type": "EnemyMover", "speed": 0.35})
    wheels = [part(f"Wheel{i}", (0.5 * sx, -0.15, 0.55 * sz), (0.36, 0.08, 0.36), "Cylinder", "Tyre", rotation=(0, 0, 90))
              for i, (sx, sz) in enumerate([(1, 1), (1, -1), (-1, 1), (-1, -1)])]
    car = node("ToyCar", position=(3.1, 0.35, 9.0), components=[
        rigidbody(mass=3, freeze="FreezeRotation"), box_collider((1.0, 0.4, 1.6)),
        {"type": "CarTrunkRoom", "radius": 1.0, "speed": 600, "targetMask": bit(RAGDOLL, GRABBED),
         "direction": [0, 0, -1], "carCollider": ref("ToyCar", "BoxCollider"),
         "attackedCollider": ref("ToyCar/Trunk", "BoxCollider"), "rigidbody": ref("ToyCar", "RigidBody")}], children=[
        part("Chassis", (0, 0, 0), (1.0, 0.4, 1.6), "Meshes/UnitCube", "Car"),
        part("Cabin", (0, 0.35, -0.1), (0.8, 0.35, 0.8), "Meshes/UnitCube", "Glass"),
        node("Trunk", position=(0, 0.1, 1.0), components=[box_collider((0.9, 0.5, 0.4), trigger=True)], children=[
            part("Lid", (0, 0.35, -0.1), (0.9, 0.05, 0.5), "Cube", "Car", rotation=(-50, 0, 0))]),
    ] + wheels)
    extras = [car, node("DashMark", position=(1.2, 0, 3.0)),
              death("Rush", "Enemies/Knight", [event("Enemies/Rusher", "DashToPlayer", "Dash")])]
    return level("EnemyGear", [knight, para, rusher, sneak], extras)


def stream_level():
    """Walkers stream out of the portal on the left and march into the spikes on the right; the boss at
    the back keeps growing a new core. Take out the gatekeeper in front to close the portal and break
    the boss."""
    gate = enemy("Gatekeeper", (0.4, 0, 4.2), "Fight", "Black")
    lookout = enemy("Lookout", (-1.2, 0, 10.4), "Wave", "Yellow")
    shell = node("Boss", position=(1.6, 0, 11.8), components=[
        {"type": "Lavos", "centerBitTemplate": asset(TPL + "BossCore"), "spawnDelay": 1.0,
         "enemyParent": ref("Enemies", "EnemyParent"), "_spawnEffect": ref("Boss/SpawnFlash"),
         "_spawnEffect2": ref("Boss/SpawnSparks")}], children=[
        part("Shell", (0, 1.6, 0.6), (3.0, 3.0, 2.4), "Sphere", "Boss"),
    ] + [part(f"Spike{i}", (1.45 * math.cos(i * 0.785), 1.6 + 1.45 * math.sin(i * 0.785), 0.6), (0.3, 0.7, 0.3), "Cube",
              "BossSpike", rotation=(0, 0, math.degrees(i * 0.785) - 90)) for i in range(8)] + [
        burst("SpawnFlash", (0.5, 1, 0.6, 1), 30), burst("SpawnSparks", (1, 0.9, 0.4, 1), 20)])
    portal = node("Portal", position=(-3.7, 1.1, 7.0), rotation=(0, 90, 0), children=[
        part("Ring", (0, 0, 0), (2.0, 2.2, 0.1), "Sphere", "Portal"),
        part("Frame", (0, -1.05, 0), (2.2, 0.1, 0.4), "Cube", "Lever")])
    spawner = node("Spawner", position=(-3.5, 0, 7.0), components=[
        {"type": "EnemySpawner", "enemy": asset(TPL + "Walker"), "spawnInterval": 2.2, "spawnRadius": 0.8,
         "enemyCountLimit": 6, "moveSpeed": 0.9, "enemyParent": ref("Enemies", "EnemyParent")}])
    extras = [
        portal, spawner, shell,
        spike_strip("Spikes", (3.6, 0, 7.0), 3.2, across=True),
        node("SpikeTrap", position=(3.6, 0.6, 7.0), components=[
            box_collider((0.9, 1.2, 3.2), trigger=True),
            {"type": "KillOnTrigger", "_killType": "Punch", "_forceDir": [1, 1, 0], "_force": 10}]),
        death("Close", "Enemies/Gatekeeper", [event("Spawner", "EnemySpawner", "StopSpawning"),
                                             event("Boss", "Lavos", "OnCoreDeath")]),
    ]
    return level("EnemyStream", [gate, lookout], extras)


def cookie_level():
    """A bakery: every enemy taken out bakes one more cookie into the jar and drops a ball of its own
    colour onto the rack, on top of the last one if that is still there."""
    colours = [name for name, _ in BALL_COLOURS]
    bakers = [enemy(f"Baker{c}", p, a, c) for c, p, a in
              zip(colours, [(-2.0, 0, 6.4), (0.0, 0, 7.4), (2.0, 0, 6.4)], ["Idle", "Wave", "Cheer"])]
    rack = [(-1.2 + 1.2 * i, 1.55, 10.0) for i in range(3)]
    extras = [
        block("Counter", (0, 0.5, 10.0), (4.6, 1.0, 1.4), MAT + "Table"),
        block("Shelf", (0, 1.02, 10.0), (4.2, 0.04, 1.0), MAT + "Table"),
        node("Jar", position=(-3.2, 0, 9.0), children=[
            part("Glass", (0, 1.0, 0), (1.6, 1.0, 1.6), "Cylinder", "Jar"),
            part("Lid", (0, 2.05, 0), (1.7, 0.08, 1.7), "Cylinder", "Cookie"),
            block("Floor", (0, 0.05, 0), (1.5, 0.1, 1.5), MAT + "Table")]),
        node("Oven", components=[
            {"type": "CookieDuplicate", "_cookie": asset(TPL + "Cookie"), "_parent": ref("Jar"), "_position": [0, 1.6, 0],
             "_scale": [1, 1, 1], "_limit": 12}]),
        node("Balls", components=[
            {"type": "RespawnBalls", "colorBalls": [asset(TPL + f"Ball{c}") for c in colours],
             "ballPosition": [ref(f"Balls/Spot{i}") for i in range(3)], "ballRadius": 0.4},
            {"type": "FindRespawn", "respawnBalls": ref("Balls", "RespawnBalls")}],
             children=[node(f"Spot{i}", position=p) for i, p in enumerate(rack)]),
    ] + [nested(TPL + f"Ball{c}", name=f"Ball{c}", position=rack[i]) for i, c in enumerate(colours)] + [
        death(f"Bake{c}", f"Enemies/Baker{c}", [event("Oven", "CookieDuplicate", "Duplicate"),
                                              event("Balls", "FindRespawn", "Respawn", i)])
        for i, c in enumerate(colours)]
    return level("EnemyCookies", bakers, extras)


LEVELS = [(t["name"], t) for t in (fuse_level(), charge_level(), balloon_level(), vortex_level(), trex_level(),
                                   animatronic_level(), reactions_level(), gear_level(), stream_level(),
                                   cookie_level())]
TABLE_A = [name for name, _ in LEVELS]
TABLE_B = list(TABLE_A)
