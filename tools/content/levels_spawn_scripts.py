"""Levels of level scripts that spawn, shatter, explode, or change particles and materials.

LEVELS lists (name, template) pairs written under Levels/; TABLE_A and TABLE_B are the names, in play
order, appended to the two level tables after the first levels. generate_assets(write_json, out, material)
writes the materials, meshes and templates these levels need under Materials/Spawns/, Meshes/Spawns/ and
Templates/Spawns/.

Paths in refs start at the level root: enemies live under "Enemies/", everything else at the root.
"""

import math

import meshes
from engine_schema import (asset, audio_source, box_collider, capsule_collider, mesh_renderer, nested, node, ref,
                           rigidbody, sphere_collider)
from gimmick_props import blast
from levels import block, enemy, level

MAT = "Materials/Spawns/"
MESH = "Meshes/Spawns/"
TPL = "Templates/Spawns/"

CONE_LENGTH = 4.0
CONE_ANGLE = 34.0


def with_components(e, *components, children=()):
    e["components"] = e["components"] + list(components)
    if children:
        e["children"] = e.get("children", []) + list(children)
    return e


def particles(material, **fields):
    c = {"type": "ParticleSystem", "material": asset(MAT + material), "looping": False, "playOnAwake": True,
         "simulationSpace": "World", "rateOverTime": 0}
    c.update(fields)
    return c


def sun(lvl, intensity):
    for child in lvl["children"]:
        if child["name"] == "Sun":
            child["components"][0]["intensity"] = intensity
    return lvl


# --- assets -------------------------------------------------------------------------------------

def write_materials(material):
    material("Spawns/RingRed", (0.92, 0.22, 0.2))
    material("Spawns/RingBlue", (0.2, 0.45, 0.95))
    material("Spawns/RingGold", (1.0, 0.8, 0.15))
    material("Spawns/Pole", (0.85, 0.85, 0.9))
    material("Spawns/Blood", (0.75, 0.02, 0.05), "Particles", alpha=1.0)
    material("Spawns/Glass", (0.72, 0.9, 1.0), alpha=0.4)
    material("Spawns/Ice", (0.7, 0.92, 1.0), alpha=0.55)
    material("Spawns/Frost", (0.85, 0.97, 1.0), "Particles", alpha=0.9, extra={"blend": "Additive"})
    material("Spawns/Water", (0.2, 0.55, 0.95), alpha=0.7)
    material("Spawns/Splash", (0.75, 0.9, 1.0), "Particles", alpha=0.9)
    material("Spawns/Flame", (1.0, 0.5, 0.1), "Particles", alpha=0.9, extra={"blend": "Additive"})
    material("Spawns/Coal", (0.2, 0.08, 0.05))
    material("Spawns/Stone", (0.55, 0.53, 0.5))
    material("Spawns/Barrel", (0.95, 0.55, 0.1))
    material("Spawns/Burnt", (0.18, 0.15, 0.14))
    material("Spawns/Cup", (0.95, 0.2, 0.3))
    material("Spawns/CupStick", (0.95, 0.9, 0.8))
    material("Spawns/Balloon", (1.0, 0.35, 0.7))
    material("Spawns/String", (0.95, 0.95, 0.95))
    material("Spawns/Machine", (0.3, 0.35, 0.42))
    material("Spawns/Ball", (1.0, 1.0, 0.95))
    material("Spawns/Shadow", (0.08, 0.02, 0.15), alpha=0.25, extra={"castShadows": False})
    material("Spawns/Ninja", (0.16, 0.16, 0.2), extra={"properties": {
        "_Color": [0.16, 0.16, 0.2, 1], "_RatioColor": [0.85, 0.75, 0.2, 1]}})
    # Drawn from outside only: a camera inside a beam sees no wall of light.
    material("Spawns/Beam", (1.0, 1.0, 1.0), "Unlit", alpha=0.12,
             extra={"blend": "Additive", "castShadows": False, "zWrite": False, "queue": 3000, "cull": "Back"})
    material("Spawns/NightGround", (0.35, 0.38, 0.45))
    material("Spawns/Lamp", (1.0, 0.95, 0.7), "Unlit")


def beam_cone():
    """A cone with its apex at the origin opening along +Z, CONE_LENGTH long."""
    b = meshes.MeshBuilder()
    segments = 20
    r = CONE_LENGTH * math.tan(math.radians(CONE_ANGLE / 2))
    ring = [(r * math.cos(2 * math.pi * i / segments), r * math.sin(2 * math.pi * i / segments), CONE_LENGTH)
            for i in range(segments)]
    for i in range(segments):
        b.polygon([(0, 0, 0), ring[i], ring[(i + 1) % segments]], (0, 0, CONE_LENGTH * 2))
    return b


def write_meshes(out):
    meshes.write(out(MESH + "Ring.mesh.json"), meshes.MeshBuilder().ring(0.45, 0.8, 0.25, 28))
    meshes.write(out(MESH + "Beam.mesh.json"), beam_cone())


def bleeding_enemy(colour):
    """An enemy that bleeds when it dies."""
    e = enemy("BleedingEnemy", (0, 0, 0), "Idle", colour, 0)
    return with_components(e, {"type": "blood", "_particleSystem": ref("Blood", "ParticleSystem")}, children=[
        node("Blood", position=(0, 1.1, 0), components=[particles(
            "Blood", playOnAwake=False, duration=0.6, maxParticles=40, startLifetime=[0.4, 0.8],
            startSpeed=[2, 5], startSize=[0.08, 0.16], startColor=[0.8, 0.02, 0.05, 1],
            colorOverLifetimeEnd=[0.5, 0, 0, 0.6], gravityModifier=1.0, bursts=[{"time": 0, "count": 30}],
            shape="Sphere", shapeRadius=0.15)])])


def ring(name, mat):
    return node(name, children=[node("Torus", rotation=(90, 0, 0), components=[
        mesh_renderer(MESH + "Ring", MAT + mat)])])


def fire_barrel():
    """The gimmick barrel that a touch of the hand does not set off: only fire, blasts and hard knocks."""
    return nested("Templates/Gimmicks/ExplosiveBarrel", name="FireBarrel",
                  components=[{"type": "CommonGimmick", "triggerPoint": 8}])


def splash():
    return node("Splash", components=[particles(
        "Splash", duration=0.5, maxParticles=12, startLifetime=[0.3, 0.6], startSpeed=[1.5, 3.5],
        startSize=[0.08, 0.18], startColor=[0.8, 0.92, 1, 1], colorOverLifetimeEnd=[1, 1, 1, 0],
        gravityModifier=1.0, bursts=[{"time": 0, "count": 8}], shape="Hemisphere", shapeRadius=0.1,
        stopAction="Destroy")])


def rubber_cup():
    """A suction cup that rides the fist and sticks to what the punch touches."""
    return node("RubberCup", components=[
        rigidbody(mass=0.1, kinematic=True, gravity=False),
        sphere_collider(0.32, center=(0, 0, 0.25), trigger=True),
        audio_source("Sounds/Click", 0.8),
        {"type": "qe_6_RubberCup", "audioSource": ref("", "AudioSource"),
         "jiggleBone": ref("Cup", "ScaleAnimation")},
    ], children=[node("Cup", position=(0, 0, 0.3), children=[
        node("Bell", rotation=(90, 0, 0), scale=(0.26, 0.06, 0.26), components=[
            mesh_renderer("Cylinder", MAT + "Cup")]),
        node("Stick", position=(0, 0, -0.14), rotation=(90, 0, 0), scale=(0.06, 0.14, 0.06), components=[
            mesh_renderer("Cylinder", MAT + "CupStick")]),
    ], components=[{"type": "ScaleAnimation", "enabled": False, "targetScale": 1.25, "animationDuration": 0.12,
                    "animationEase": "InOutSine", "isLoop": True, "loopType": "Yoyo"}])])


def pitch_ball():
    return node("Ball", scale=(0.3, 0.3, 0.3), components=[
        rigidbody(mass=0.6), sphere_collider(0.5), mesh_renderer("Sphere", MAT + "Ball")])


def generate_assets(write_json, out, material):
    write_materials(material)
    write_meshes(out)
    for colour in ("Red", "Blue", "Green", "Yellow"):
        write_json(f"{TPL}BleedingEnemy{colour}.json", bleeding_enemy(colour))
    write_json(TPL + "RingRed.json", ring("RingRed", "RingRed"))
    write_json(TPL + "RingBlue.json", ring("RingBlue", "RingBlue"))
    write_json(TPL + "RingGold.json", ring("RingGold", "RingGold"))
    write_json(TPL + "FireBarrel.json", fire_barrel())
    write_json(TPL + "Splash.json", splash())
    write_json(TPL + "RubberCup.json", rubber_cup())
    write_json(TPL + "PitchBall.json", pitch_ball())


# --- levels -------------------------------------------------------------------------------------

def parade_level():
    """Two rows of enemies come out of their spawners between two towers of rings; each one bleeds."""
    rows = []
    for k, (colour, z, count) in enumerate((("Red", 6.5, 3), ("Blue", 8.6, 4))):
        rows.append(node(f"Row{k}", position=(-(count - 1) * 0.8, 0, z), components=[{
            "type": "TemplateRowSpawner", "template": asset(f"{TPL}BleedingEnemy{colour}"), "number": count,
            "initPos": [0, 0, 0], "interval": 1.6, "initQuaternion": [0, 180, 0], "scale": [1, 1, 1]}]))
    towers = [node(f"Tower{k}", position=(x, 4.6, 9.5), components=[{
        "type": "Rings", "ringNumber": 5, "ringTemplates": [asset(TPL + "RingRed"), asset(TPL + "RingBlue"),
                                                           asset(TPL + "RingGold")]}])
              for k, x in enumerate((-3.6, 3.6))]
    poles = [block(f"Pole{k}", (x, 2.4, 9.5), (0.22, 4.8, 0.22), MAT + "Pole") for k, x in enumerate((-3.6, 3.6))]
    return level("SpawnParade", [], rows + towers + poles)


def glass(name, pos, size):
    """A pane that shatters at the hand's touch. Its body is dynamic but frozen: the kinematic hand
    reports no contact with a static collider."""
    return node(name, position=pos, scale=size, components=[
        rigidbody(mass=20, gravity=False, freeze="FreezeAll"), box_collider((1, 1, 1)),
        mesh_renderer("Cube", MAT + "Glass"), {"type": "Break"}])


def fire_pit_level():
    """A barrel waits on a ramp above a fire pit, held by a glass gate, with a crowd along the ramp and
    round the pit. Break the gate and the barrel rolls into the fire; the dispenser at the top of the
    ramp sends a new barrel whenever the hand touches one, so barrel after barrel goes into the crowd."""
    enemies = [enemy("Cook", (0, 0, 9.0), "Idle", "Yellow"), enemy("Left", (-1.3, 0, 6.0), "Wave", "Red", 150),
               enemy("Right", (1.3, 0, 6.2), "Idle", "Blue", 210), enemy("BackL", (-1.6, 0, 8.0), "Cheer", "Green"),
               enemy("BackR", (1.6, 0, 8.1), "Dance", "Purple", 180)]
    slope = math.degrees(math.atan2(0.9, 1.8))
    extras = [
        node("Ramp", position=(0, 0.75, 6.0), rotation=(slope, 0, 0), scale=(1.2, 0.12, 2.1), components=[
            box_collider((1, 1, 1)), mesh_renderer("Meshes/UnitCube", "Materials/Wood")]),
        block("RampLeg", (0, 0.55, 5.2), (0.2, 1.1, 0.2), "Materials/Wood"),
        glass("Gate", (0, 0.95, 6.95), (1.2, 1.3, 0.06)),
        node("Dispenser", position=(0, 1.45, 5.35), rotation=(0, 0, 90), components=[
            {"type": "qe_13", "template": asset(TPL + "FireBarrel")}]),
        node("FirePit", position=(0, 0.45, 7.7), components=[
            box_collider((2.2, 0.9, 1.2), trigger=True), {"type": "FireTrigger1"},
            particles("Flame", looping=True, duration=1.0, maxParticles=60, rateOverTime=40,
                      startLifetime=[0.4, 0.8], startSpeed=[0.8, 1.8], startSize=[0.3, 0.6],
                      startColor=[1, 0.7, 0.2, 1], colorOverLifetimeEnd=[1, 0.1, 0, 0], sizeOverLifetimeEnd=0.2,
                      gravityModifier=-0.3, shape="Hemisphere", shapeRadius=0.8)]),
        block("Coals", (0, 0.05, 7.7), (2.2, 0.1, 1.2), MAT + "Coal"),
        block("RimLeft", (-1.2, 0.15, 7.7), (0.2, 0.3, 1.4), MAT + "Stone"),
        block("RimRight", (1.2, 0.15, 7.7), (0.2, 0.3, 1.4), MAT + "Stone"),
        block("RimBack", (0, 0.15, 8.4), (2.4, 0.3, 0.2), MAT + "Stone"),
    ]
    return level("SpawnFirePit", enemies, extras)


def ice_level():
    """A window wall in front; behind it two enemies frozen in ice, and a pool that splashes."""
    enemies = [enemy("FrozenL", (-1.2, 0, 7.6), "Cower", "Blue"), enemy("FrozenR", (1.2, 0, 7.8), "Cower", "Green"),
               enemy("Swimmer", (0, 0, 10.2), "Wave", "Red")]
    extras = []
    for side, name in ((-1.2, "FrozenL"), (1.2, "FrozenR")):
        block_name = "Ice" + name[-1]
        extras += [
            node(block_name, position=(side, 1.0, 7.7), scale=(1.1, 2.1, 1.0), components=[
                box_collider((1, 1, 1), trigger=True), mesh_renderer("Cube", MAT + "Ice"),
                {"type": "CollisionEventHandlersBroadcast"}]),
            node("Frost" + name[-1], position=(side, 1.0, 7.7), components=[
                particles("Frost", looping=True, duration=1.0, maxParticles=30, rateOverTime=12,
                          startLifetime=[0.6, 1.0], startSpeed=[0.1, 0.4], startSize=[0.05, 0.12],
                          startColor=[0.9, 1, 1, 1], colorOverLifetimeEnd=[1, 1, 1, 0], shape="Sphere",
                          shapeRadius=0.7),
                {"type": "EnemyAlivingParticleController", "_autoFindEnemy": False, "_enemy": ref(f"Enemies/{name}", "Enemy")}]),
            node("IceControl" + name[-1], components=[
                audio_source("Sounds/Break", 0.8),
                {"type": "IceController", "ice": ref(block_name), "particleController":
                    ref("Frost" + name[-1], "EnemyAlivingParticleController"),
                 "breakAudioSource": ref("IceControl" + name[-1], "AudioSource"),
                 "collisionEventHandlersBroadcast": ref(block_name, "CollisionEventHandlersBroadcast"),
                 "enemies": [ref(f"Enemies/{name}", "Enemy")]}]),
        ]
    cols, rows, w, h = 5, 3, 4.5, 2.4
    pieces = [node(f"Piece{i}{j}", position=((i + 0.5) * w / cols - w / 2, (j + 0.5) * h / rows - h / 2, 0),
                   scale=(w / cols * 0.96, h / rows * 0.96, 0.08), components=[
                       rigidbody(mass=0.5), box_collider((1, 1, 1)), mesh_renderer("Cube", MAT + "Glass")])
              for i in range(cols) for j in range(rows)]
    extras += [
        node("WindowIntact", position=(0, 1.3, 5.2), scale=(w, h, 0.08), components=[
            mesh_renderer("Cube", MAT + "Glass")]),
        node("WindowFractures", position=(0, 1.3, 5.2), children=pieces),
        node("WindowSensor", position=(0, 1.3, 5.2), components=[
            box_collider((w, h, 0.6), trigger=True), {"type": "CollisionEventHandlersBroadcast"},
            {"type": "HandEventHandlersBroadcast",
             "_collisionEventHandlersBroadcast": ref("WindowSensor", "CollisionEventHandlersBroadcast")}]),
        node("WindowWall", components=[{
            "type": "WindowWallController", "_intactObjects": [ref("WindowIntact")],
            "_fractureRoots": [ref("WindowFractures")],
            "_handEventHandlersBroadcast": ref("WindowSensor", "HandEventHandlersBroadcast"),
            "_fakeImpulsePower": 3, "_fakeImpulseRadius": 10, "_fakeImpulseUpwardsModifier": 1,
            "_fakeManuallyImpulsePower": 2}]),
        block("WindowTop", (0, 2.6, 5.2), (w + 0.3, 0.15, 0.2), "Materials/Wood"),
        block("WindowL", (-w / 2 - 0.1, 1.3, 5.2), (0.15, 2.6, 0.2), "Materials/Wood"),
        block("WindowR", (w / 2 + 0.1, 1.3, 5.2), (0.15, 2.6, 0.2), "Materials/Wood"),
        node("Pool", position=(0, 0.02, 10.6), scale=(5.0, 0.04, 3.0), components=[
            mesh_renderer("Cube", MAT + "Water")]),
        node("PoolWater", position=(0, 0.4, 10.6), components=[
            box_collider((5.0, 0.8, 3.0), trigger=True), {"type": "FountainSplash", "particle": asset(TPL + "Splash")}]),
        block("PoolRimL", (-2.6, 0.15, 10.6), (0.2, 0.3, 3.2), MAT + "Stone"),
        block("PoolRimR", (2.6, 0.15, 10.6), (0.2, 0.3, 3.2), MAT + "Stone"),
        block("PoolRimF", (0, 0.15, 9.0), (5.4, 0.3, 0.2), MAT + "Stone"),
    ]
    return level("SpawnIceWindow", enemies, extras)


def cups_level():
    """Suction cups on the fist stick to whatever it punches; a balloon floats down and lets two enemies
    out where it lands; a ball machine at the back throws a ball back at every kill."""
    standing = [enemy("Lead", (-1.3, 0, 6.5), "Idle", "Yellow"), enemy("Mid", (1.2, 0, 7.2), "Fight", "Red")]
    hidden = [enemy("PopA", (-0.6, 0, 9.0), "Cheer", "Purple"), enemy("PopB", (0.8, 0, 9.3), "Cheer", "Green")]
    balloon = node("Balloon", position=(0, 6.5, 9.1), components=[
        rigidbody(mass=0.5, drag=2.5, angular_drag=2.0), sphere_collider(0.6), mesh_renderer("Sphere", MAT + "Balloon"),
        {"type": "BalloonBehavior", "enemyBodies": [ref("Enemies/PopA", "RigidBody"), ref("Enemies/PopB", "RigidBody")],
         "power": [0, 250, 0]}], scale=(1.2, 1.4, 1.2),
        children=[node("String", position=(0, -0.9, 0), scale=(0.02, 0.45, 0.02), components=[
            mesh_renderer("Cylinder", MAT + "String")])])
    machine = node("BallMachine", position=(2.6, 1.2, 12.5), rotation=(0, 180, 0), components=[
        {"type": "Pitcher", "ball": asset(TPL + "PitchBall"), "releasePoint": [0, 0.3, 0.6],
         "min": [-0.6, 2, 14], "max": [0.6, 3, 16]}],
        children=[node("Body", scale=(0.9, 0.9, 0.9), components=[mesh_renderer("Meshes/UnitCube", MAT + "Machine")]),
                  node("Mouth", position=(0, 0.3, 0.5), rotation=(90, 0, 0), scale=(0.35, 0.2, 0.35),
                       components=[mesh_renderer("Cylinder", MAT + "Ball")])])
    # Every kill makes the machine throw one back.
    for e in standing + hidden:
        e["components"][0]["onKilled"] = [{"target": ref("BallMachine", "Pitcher"), "method": "OnAction"}]
    lvl = level("SpawnCups", standing + hidden, [balloon, machine, block("Stand", (2.6, 0.37, 12.5), (0.6, 0.75, 0.6), MAT + "Machine")])
    player = lvl["children"][0]
    player["children"].append(node("CupHolder", components=[
        {"type": "qe_6_RubberCupManager", "cupTemplate": asset(TPL + "RubberCup")}]))
    return lvl


def clone_spot(centre, i, count, radius, tornadoAmount, repeat, fixAmount):
    """Where ShadowCloneJutsu shows clone i (the same spiral as the game's)."""
    r = radius + tornadoAmount * i
    angle = repeat * repeat * math.pi * i / count + fixAmount
    return (centre[0] + r * math.cos(angle), centre[1], centre[2] + r * math.sin(angle))


def clones_level():
    """A ninja splits into shadow clones that appear one by one on a spiral; a dark aura wraps him, gold
    creeps up his body, and everything shimmers through the colours."""
    clone_colours = ["Black", "Purple", "Black", "Purple", "Black", "Purple"]
    ninja = enemy("Ninja", (0, 0, 8.0), "Fight", "Black")
    ninja["components"][0]["bodyMaterial"] = asset(MAT + "Ninja")
    clones = [enemy(f"Clone{i}", (0, 0, 8.0), "Fight", c) for i, c in enumerate(clone_colours)]
    for e in [ninja] + clones:
        # Shadows keep their colour: no colour-test material sets to pick from.
        e["components"] += [{"type": "ABTestMaterialChanger", "materialSetList": []},
                            {"type": "SkinnedMeshRenderer", "material": e["components"][0]["bodyMaterial"]}]
    centre = (0, 0, 8.0)
    jutsu = {"radius": 1.7, "tornadoAmount": 0.2, "repeat": 1.41421, "fixAmount": 0.3}
    # Clones that appear touching stay in contact: a punch that shoves one shoves its neighbour through
    # that contact without a new hit, so the neighbour slides away alive, out of sight.
    spots = [clone_spot(centre, i, len(clones), **jutsu) for i in range(len(clones))] + [centre]
    closest = min(math.dist(a, b) for k, a in enumerate(spots) for b in spots[k + 1:])
    assert closest >= 1.2, f"SpawnClones: clones {closest:.2f} m apart would touch"
    extras = [
        # A fixed centre: clones shown after the ninja was thrown still appear where the player looks.
        node("CloneCentre", position=centre),
        node("Jutsu", components=[{
            "type": "ShadowCloneJutsu", "clones": [ref(f"Enemies/Clone{i}") for i in range(len(clones))],
            "origin": ref("CloneCentre"), "cloneIntervalTime": 0.45, **jutsu}]),
        node("Aura", components=[mesh_renderer("Cube", MAT + "Shadow"),
                                 {"type": "PlaneCoveringEnemy", "targetEnemy": ref("Enemies/Ninja", "Enemy"),
                                  "boundsExpander": [1.25, 1.08, 1.25]}]),
        node("Gold", components=[{"type": "Vend016Controller", "enemy": ref("Enemies/Ninja", "Enemy")}]),
        node("Shimmer", components=[{
            "type": "MatrixEffectVisualManager",
            "enemies": [ref("Enemies/Ninja", "Enemy")] + [ref(f"Enemies/Clone{i}", "Enemy") for i in range(len(clones))],
            "screenColor": [0, 0, 0, 0.25], "autoTransitionHSVEnabled": True, "transitionInitialHue": 0.6,
            "transitionHueSpeed": 0.25, "transitionSaturation": 1, "transitionValue": 0.7}]),
    ]
    return level("SpawnClones", [ninja] + clones, extras)


def aim_at(source, target):
    """Euler degrees that turn +Z from `source` towards `target`."""
    d = [t - s for s, t in zip(source, target)]
    return (math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2]))), math.degrees(math.atan2(d[0], d[2])), 0)


def night_level():
    """Night in the yard: two search lights on towers chase the aim and light up what they sweep over."""
    enemies = [enemy("Guard1", (-1.6, 0, 6.8), "Idle", "Red"), enemy("Guard2", (0.4, 0, 8.2), "Walk", "Yellow"),
               enemy("Guard3", (1.9, 0, 7.0), "Idle", "Green")]
    extras, lights = [], []
    for k, (x, colour) in enumerate(((-3.8, [1.0, 0.95, 0.7, 1]), (3.8, [0.7, 0.85, 1.0, 1]))):
        name = f"SearchLight{k}"
        lights.append(ref(name, "SearchLight"))
        extras += [
            block(f"Tower{k}", (x, 2.6, 10.5), (0.3, 5.2, 0.3), MAT + "Machine"),
            block(f"Lamp{k}", (x, 5.4, 10.5), (0.5, 0.4, 0.5), MAT + "Lamp"),
            node(name, position=(x, 5.4, 10.2), rotation=aim_at((x, 5.4, 10.2), (0, 0, 7.2)), components=[
                {"type": "Light", "lightType": "Spot", "color": colour, "intensity": 1.4, "range": 22,
                 "spotAngle": CONE_ANGLE, "shadows": "None"},
                {"type": "SearchLight", "spotLight": ref(name, "Light"), "cone": ref(f"{name}/Beam"),
                 "coneRenderer": ref(f"{name}/Beam", "MeshRenderer"), "lookRagdollPartsEnabled": k == 0,
                 "rotationSlerpRate": 0.1, "minDistanceForAutoScale": CONE_LENGTH}],
                 children=[node("Beam", components=[mesh_renderer(MESH + "Beam", MAT + "Beam")])]),
        ]
    extras.append(node("Lights", components=[{
        "type": "SearchLightVisualManager", "searchLights": lights,
        "renderers": [ref("Ground", "MeshRenderer")] + [ref(f"Tower{k}", "MeshRenderer") for k in range(2)],
        "enemies": [ref(f"Enemies/{e['name']}", "Enemy") for e in enemies]}]))
    return sun(level("SpawnNight", enemies, extras), 0.25)


LEVELS = [
    ("SpawnParade", parade_level()),
    ("SpawnFirePit", fire_pit_level()),
    ("SpawnIceWindow", ice_level()),
    ("SpawnCups", cups_level()),
    ("SpawnClones", clones_level()),
    ("SpawnNight", night_level()),
]
TABLE_A = [name for name, _ in LEVELS]
TABLE_B = list(TABLE_A)
