"""Levels of explosions, force fields, triggers and spawns, breakables, tween movers.

LEVELS lists (name, template) pairs written under Levels/; TABLE_A and TABLE_B are the names, in play
order, appended to the two level tables after the first levels.

Paths in refs start at the level root: enemies live under "Enemies/", everything else at the root.
"""

import math

from engine_schema import asset, box_collider, fixed_joint, mesh_renderer, nested, node, ref, rigidbody, sphere_collider
from gimmick_props import EVERYTHING, MAT, MESH, TPL, event, feathers, particles, spike_floor
from level_kit import EVENTS, button, call, switch_on
from levels import block, enemy, level, platform, prop
from skeleton import bone_path

ENEMY_HEAD = bone_path("mixamorig1_Head")

# CommonGimmick sources and ObjectDefinition types.
HAND_CONTACT, TRIGGER_ENTER, COLLISION_ENTER, OVER_SPEED, ON_GRAB, ON_THROW = 1, 2, 4, 8, 16, 32
TYPE_RAGDOLL, TYPE_PROP = 2, 4


def at(path, **fields):
    return nested(path, **fields)


def kinematic_enemy(name, pos, anim="Idle", colour="Red", yaw=180, extra=()):
    """An enemy whose living body follows its movers instead of falling."""
    e = enemy(name, pos, anim, colour, yaw)
    e["components"] += [{"type": "RigidBody", "isKinematic": True}] + list(extra)
    return e


def with_components(e, *components):
    e["components"] += list(components)
    return e


def timed(lvl, seconds):
    """Won by lasting `seconds`; the countdown shows at the top."""
    lvl["components"].append({"type": "TimeLimitRule", "timeLimit": seconds,
                              "timeLimitUi": ref("Countdown/Time", "TimeLimitUi")})
    lvl["children"].append({"name": "Countdown", "components": [
        {"type": "Canvas", "sortingOrder": 2},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
        {"type": "GraphicRaycaster"}], "children": [
        {"name": "Time", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -330],
             "sizeDelta": [360, 150], "pivot": [0.5, 0.5]},
            {"type": "Text", "text": "", "fontSize": 110, "alignment": "MiddleCenter", "color": [1, 1, 1, 1],
             "raycastTarget": False},
            {"type": "TimeLimitUi", "countdownText": ref("Countdown/Time", "Text")}]}]})
    return lvl


def kinematic_block(name, pos, size, material=MAT + "Mover", components=()):
    return node(name, position=pos, scale=size, components=[
        rigidbody(kinematic=True, gravity=False), box_collider((1, 1, 1)), mesh_renderer("Meshes/UnitCube", material)]
        + list(components))


def path(name, points):
    return node(name, children=[node(f"P{i}", position=p) for i, p in enumerate(points)])


# --- explosions and force fields ------------------------------------------------------------------

def barrels():
    """Three barrels, each beside one enemy and too far apart to set each other off: every blast takes
    its own neighbour, so each must be punched. The last blast also reaches a window, which shatters."""
    spots = ((-3.0, 7.6, "Idle", "Red"), (0.0, 10.0, "Wave", "Blue"), (3.0, 7.6, "Idle", "Yellow"))
    enemies = [enemy(f"E{i}", (x, 0, z), anim, colour) for i, (x, z, anim, colour) in enumerate(spots)]
    # Two lookouts on a tower at the back, out of every blast's reach: the hand's work.
    enemies += [enemy("LookoutL", (-0.8, 2.4, 13.0), "Cheer", "Green"), enemy("LookoutR", (0.8, 2.4, 13.0), "Idle", "Purple")]
    extras = [platform("Tower", (0, 2.4, 13.0), (3.0, 2.4, 1.6))]
    extras += [block(f"Crate{i}", (x, 0.4, z - 1.1), (1.2, 0.8, 0.6), MAT + "Stone") for i, (x, z, _, _) in enumerate(spots)]
    extras += [at(TPL + "ExplosiveBarrel", name=f"Barrel{i}", position=(x, 1.3, z - 1.1))
               for i, (x, z, _, _) in enumerate(spots)]
    extras += [
        at(TPL + "GlassPane", name="Window", position=(4.2, 1.4, 8.6), rotation=(0, -60, 0), scale=(1.6, 1.8, 0.1)),
        # Static triggers never meet each other: the sensor carries a kinematic body to feel the blast.
        node("WindowSensor", position=(4.2, 1.4, 8.6), components=[
            rigidbody(kinematic=True, gravity=False), box_collider((1.2, 1.8, 1.2), trigger=True),
            {"type": "ExplosionTrigger", "onCaughtUpInExplosion": [event("Window/Glass", "BreakGimmick", "BreakSelf")]}]),
    ]
    return level("GimmickBarrels", enemies, extras)


def fan():
    """A fan behind a ledge, switched off. The red button on the left starts it: its draught drags the
    enemies off the back of the ledge into a spike pit. The one on the front step stays for the hand."""
    enemies = [enemy("E0", (-1.2, 1.2, 5.9), "Idle", "Green"), enemy("E1", (0.3, 1.2, 6.4), "Wave", "Red"),
               enemy("E2", (1.4, 1.2, 5.7), "Idle", "Purple"), enemy("Doorman", (2.6, 0, 4.4), "Fight", "Blue")]
    extras = [
        block("Ledge", (0, 0.6, 5.6), (4.6, 1.2, 2.8), "Materials/Platform"),
        spike_floor("Pit", (0, 0, 8.6), (4.6, 3.0), "SpikeField8x3", reach=1.4),
        at(TPL + "Fan", name="Fan", position=(0, 3.0, 11.2), rotation=(0, 180, 0), scale=(1.6, 1.6, 1.6), components=[
            {"type": "PullInFan", "pullDirection": [0, 0, 1], "mainPullForce": 16, "pullToCenterForce": 3,
             "pullToCenterMaxRadius": 3, "pullToCenterMinRadius": 0.5}]),
        node("Draught", active=False, position=(0, 2.1, 7.4), components=[
            box_collider((5.0, 1.8, 6.0), trigger=True),
            {"type": "ForceFieldRegistrator", "forceField": ref("Fan", "PullInFan"), "isTriggerExitEnabled": True}]),
        switch_on("FanSwitch", "Draught"),
    ] + button("FanButton", (-2.7, 0.9, 4.2), [call("FanSwitch", "ReactionActive", "Reaction")])
    return level("GimmickFan", enemies, extras)


def black_hole():
    """A black hole waits, shut, above a crowd at the back; the button at the front opens it and it
    swallows the crowd (and wins the level). The two in front are the hand's."""
    ring = []
    for i, (angle, colour, anim) in enumerate(zip((-50, 0, 50), ("Red", "Green", "Purple"), ("Idle", "Cheer", "Idle"))):
        a = math.radians(angle)
        ring.append(enemy(f"C{i}", (2.4 * math.sin(a), 0, 11.0 - 2.4 * math.cos(a)), anim, colour))
    ring += [enemy("Front0", (-1.6, 0, 4.6), "Dance", "Blue"), enemy("Front1", (1.5, 0, 5.0), "Dance", "Yellow")]
    hole = at(TPL + "BlackHole", name="BlackHole", position=(0, 2.2, 11.0))
    hole["active"] = False
    extras = [hole, switch_on("Opener", "BlackHole")] + button(
        "HoleButton", (0, 0.8, 3.6), [call("Opener", "ReactionActive", "Reaction")], material=EVENTS + "ButtonGreen")
    return level("GimmickBlackHole", ring, extras)


def tornado():
    """A tornado swirls crates round in front of the enemies; the crates bang a bumper that sparks."""
    enemies = [enemy("E0", (-1.6, 0, 8.5), "Idle", "Blue"), enemy("E1", (1.6, 0, 8.8), "Fight", "Red")]
    crates = [prop("Crate", f"Crate{i}", (x, 0.4, 5.5)) for i, x in enumerate((-1.0, 0.0, 1.0))]
    extras = crates + [
        node("Tornado", position=(0, 1.6, 5.5), components=[{"type": "TornadoForceField", "power": 260}], children=[
            node("Funnel", scale=(1.5, 1.5, 1.5), components=[
                mesh_renderer(MESH + "SwirlRing", MAT + "Drum"),
                {"type": "SimpleRotation", "_rotation": [0, 0, 360], "_duration": 0.8, "_ease": "Linear"}]),
            node("Dust", components=[particles(
                "Smoke", looping=True, duration=1, maxParticles=60, rateOverTime=30, startLifetime=[0.6, 1.0],
                startSpeed=[1, 2], startSize=[0.3, 0.6], startColor=[0.8, 0.78, 0.75, 0.5], shape="Sphere",
                shapeRadius=1.2)])]),
        node("Funnel Zone", position=(0, 1.6, 5.5), components=[
            box_collider((4.0, 3.2, 2.0), trigger=True),
            {"type": "ForceFieldRegistrator", "forceField": ref("Tornado", "TornadoForceField")}]),
        node("Bumper", position=(0, 3.6, 5.5), scale=(4.0, 0.3, 1.6), components=[
            box_collider((1, 1, 1)), mesh_renderer("Meshes/UnitCube", MAT + "Hazard"),
            {"type": "CommonGimmick", "triggerPoint": COLLISION_ENTER, "onCollisionTypeMask": TYPE_PROP,
             "onCollisionLayerMask": EVERYTHING,
             "onCollisionEnter": [{"target": ref("Bumper/Sparks", "ParticleSystem"), "method": "Emit", "arg": 12}]}],
             children=[node("Sparks", components=[particles(
                 "Flash", playOnAwake=False, duration=0.3, maxParticles=40, startLifetime=[0.2, 0.3],
                 startSpeed=[2, 4], startSize=[0.1, 0.2], shape="Sphere", shapeRadius=0.2)])]),
    ]
    return level("GimmickTornado", enemies, extras)


# --- triggers and spawns ------------------------------------------------------------------------

def spikes():
    """Enemies ride platforms over a spike floor: one slides back and forth, one steps and turns through
    a chain of moves. Falling off is fatal."""
    rider_a = with_components(enemy("RiderA", (-1.5, 1.0, 6.5), "Idle", "Red"), {"type": "EnemyRotator"})
    rider_b = enemy("RiderB", (1.5, 1.0, 7.5), "Wave", "Blue")
    extras = [
        spike_floor("SpikeFloor", (0, 0, 7.0), (8, 3), "SpikeField8x3"),
        kinematic_block("SliderA", (-1.5, 0.8, 6.5), (1.6, 0.4, 1.6), components=[
            {"type": "SimpleMoveLoop", "_move": [1.4, 0, 0], "_duration": 1.6, "delay1": 0.3, "delay2": 0.3,
             "_ease": "InOutSine"}]),
        kinematic_block("StepperB", (1.5, 0.8, 7.5), (1.6, 0.4, 1.6), components=[
            {"type": "SimpleMove", "targetVector": [0, 0.6, 0], "behaveDuration": 1.0, "_ease": "InOutSine"},
            {"type": "SimpleRotate", "targetVector": [0, 90, 0], "behaveDuration": 1.0, "_ease": "InOutSine"},
            {"type": "TweensHandler", "isLoop": True,
             "Tweens": [ref("StepperB", "SimpleMove"), ref("StepperB", "SimpleRotate")]}]),
        block("SafeStrip", (0, 0.25, 4.6), (8, 0.5, 1.2), "Materials/Platform"),
    ]
    return level("GimmickSpikes", [rider_a, rider_b], extras)


def spawn_drop():
    """Survive the clock: a hatch above drops a new enemy each time the last one is knocked away."""
    extras = [
        platform("Stage", (0, 0.8, 7.0), (3.0, 0.8, 2.4)),
        node("Hatch", position=(0, 3.6, 7.0), rotation=(0, 180, 0), components=[
            {"type": "SingleSpawnGimmick", "spawnTemplate": asset("Templates/Enemy"), "deactivateRange": 3.5}],
             children=[node("Frame", position=(0, 0.3, 0), scale=(1.4, 0.12, 1.4),
                            components=[mesh_renderer("Meshes/UnitCube", MAT + "Hazard")])]),
        node("HatchSide", position=(-2.6, 3.2, 8.0), rotation=(0, 180, 0), components=[
            {"type": "SingleSpawnGimmick", "spawnTemplate": asset("Templates/Enemy"), "deactivateRange": 3.5}],
             children=[node("Frame", position=(0, 0.3, 0), scale=(1.4, 0.12, 1.4),
                            components=[mesh_renderer("Meshes/UnitCube", MAT + "Hazard")])]),
    ]
    return timed(level("GimmickSpawnDrop", [], extras), 12)


def portal():
    """Survive the clock under a rain of enemies and crates. They land on a belt that carries them to its
    end, where a portal takes enemies away and a chute beside it swallows crates: knock them off the
    belt, or let the portal have them."""
    extras = [
        node("Cloud", position=(-0.6, 2.4, 7.5), components=[
            {"type": "RandomAreaSpawnGimmick",
             "spawnTemplateList": [asset("Templates/Enemy"), asset("Templates/Crate"), asset("Templates/Enemy")],
             "spawnRadius": 0.6, "spawnRotation": [0, 180, 0], "spawnInterval": 1.4}],
             children=[node("Puff", position=(0, 1.0, 0), scale=(2.4, 0.5, 1.4),
                            components=[mesh_renderer("Sphere", MAT + "Drum")])]),
        node("Belt", position=(0, 0.15, 7.5), scale=(5.6, 0.3, 1.6), components=[
            box_collider((1, 1, 1)), mesh_renderer("Cube", "Materials/Metal"),
            {"type": "Conveyor", "direction": "Right", "TargetDriveSpeed": 1.6, "forcePower": 30}]),
        node("Portal", position=(3.3, 0.05, 7.1), components=[
            box_collider((1.2, 1.6, 0.9), (0, 0.8, 0), trigger=True),
            {"type": "EnemyRemoveTrigger", "_particleTemplate": asset("Effects/HitEffect_A")}],
             children=[node("Disc", scale=(1.1, 0.04, 0.8), components=[
                 mesh_renderer("Cylinder", MAT + "Portal"),
                 {"type": "ScaleAnimation", "targetScale": 1.3, "animationDuration": 0.6, "isLoop": True,
                  "loopType": "Yoyo"}])]),
        node("Chute", position=(3.3, 0.05, 8.0), components=[
            box_collider((1.2, 1.6, 0.9), (0, 0.8, 0), trigger=True),
            {"type": "CommonGimmick", "triggerPoint": TRIGGER_ENTER, "onTriggerTypeMask": TYPE_PROP,
             "onTriggerEnter": [event("Chute", "RemoveObject", "RemoveObjectOnTrigger")]},
            {"type": "RemoveObject"}],
             children=[node("Mouth", scale=(1.1, 0.04, 0.8), components=[mesh_renderer("Cylinder", MAT + "Burnt")])]),
    ]
    return timed(level("GimmickPortal", [], extras), 10)


def fireball():
    """A fireball hangs before three enemies; touching it sets off a blast that also springs a cage."""
    enemies = [enemy("E0", (-0.9, 0, 7.6), "Idle", "Red"), enemy("E1", (0.9, 0, 7.8), "Fight", "Blue"),
               enemy("Caged", (2.8, 0, 8.6), "Wave", "Green")]
    bars = [node(f"Bar{i}", position=(2.8 + 0.7 * math.cos(i * math.pi / 3), 1.1, 8.6 + 0.7 * math.sin(i * math.pi / 3)),
                 scale=(0.08, 1.1, 0.08), components=[mesh_renderer("Cylinder", "Materials/Metal")]) for i in range(6)]
    extras = [
        # On the line from the camera to the nearest enemy's chest, so the punch meets it first.
        node("Rope", position=(-0.77, 2.8, 5.5), scale=(0.04, 0.75, 0.04), components=[mesh_renderer("Cylinder", MAT + "Fuse")]),
        at(TPL + "FireBall", name="FireBall", position=(-0.77, 1.6, 5.5)),
        node("Cage", children=bars + [node("Lid", position=(2.8, 2.25, 8.6), scale=(1.7, 0.1, 1.7),
                                           components=[mesh_renderer("Cylinder", "Materials/Metal")])],
             components=[{"type": "DismantleGimmick", "dismantleType": 16,
                          "sceneObjectRemovalList": [{"removeType": "Disable",
                                                      "removeTargetList": [ref(f"Cage/Bar{i}") for i in range(6)]}],
                          "targetSceneObject": ref("Cage/Lid"), "isKillSceneObject": True}]),
        node("CageSensor", position=(0.6, 1.2, 6.6), components=[
            rigidbody(kinematic=True, gravity=False), sphere_collider(0.6, trigger=True),
            {"type": "ExplosionTrigger", "onCaughtUpInExplosion": [event("Cage", "DismantleGimmick", "Dismantle")]}]),
    ]
    return level("GimmickFireBall", enemies, extras)


def heart():
    """A heart floats before a pink enemy: the punch steals it and the enemy falls in love."""
    lover = enemy("Lover", (0, 0, 7.5), "Idle", "Pink")
    lover["children"] = [node("HeartEyes", active=False, position=(0, 1.78, 0.2), children=[
        node(f"HeartEye{side}", position=(x, 0, 0.05), scale=(0.35, 0.35, 0.35),
             components=[mesh_renderer(MESH + "Heart", MAT + "Heart")]) for side, x in (("L", -0.11), ("R", 0.11))])]
    lover["components"] += [
        {"type": "HeartSteal", "enemy": ref("Enemies/Lover", "Enemy"), "animationName": "Dance",
         "normalEyeList": [ref(f"Enemies/Lover/{ENEMY_HEAD}/Eye{s}") for s in "LR"],
         "heartEyeList": [ref("Enemies/Lover/HeartEyes")], "heartParticle": ref("LoveBurst"), "heart": ref("Heart")},
        {"type": "CommonGimmick", "triggerPoint": ON_GRAB | ON_THROW, "onGrabEnemy": ref("Enemies/Lover", "Enemy"),
         "onGrab": [event("Enemies/Lover", "HeartSteal", "EnemyGrabbed")],
         "onThrowEnemy": ref("Enemies/Lover", "Enemy"),
         "onThrow": [{"target": ref("LoveBurst", "ParticleSystem"), "method": "Emit", "arg": 20}]},
    ]
    friend = enemy("Friend", (-1.8, 0, 8.4), "Wave", "Blue")
    extras = [
        node("Heart", position=(0, 1.35, 6.7), components=[
            rigidbody(mass=0.5, gravity=False, freeze="FreezeAll"), sphere_collider(0.3),
            mesh_renderer(MESH + "Heart", MAT + "Heart"),
            {"type": "ScaleAnimation", "targetScale": 1.15, "animationDuration": 0.35, "isLoop": True, "loopType": "Yoyo"},
            {"type": "CommonGimmick", "triggerPoint": HAND_CONTACT,
             "onHandContact": [event("Enemies/Lover", "HeartSteal", "HeartStolen"),
                               event("Heart", "RemoveObject", "RemoveObjectOnCollision")]},
            {"type": "RemoveObject"}]),
        node("LoveBurst", active=False, position=(0, 2.2, 7.5), components=[particles(
            "Flash", looping=True, duration=1, maxParticles=40, rateOverTime=12, startLifetime=[0.6, 0.9],
            startSpeed=[0.5, 1.2], startSize=[0.15, 0.25], startColor=[1, 0.4, 0.7, 1], gravityModifier=-0.2,
            shape="Sphere", shapeRadius=0.3)]),
    ]
    return level("GimmickHeart", [lover, friend], extras)


def drum():
    """A washing-machine drum tumbles crates beside two enemies."""
    enemies = [enemy("E0", (-2.2, 0, 8.0), "Idle", "Yellow"), enemy("E1", (2.3, 0, 8.4), "Dance", "Red")]
    segments = []
    for i in range(12):
        a = 2 * math.pi * i / 12
        segments.append(node(f"Wall{i}", position=(1.75 * math.cos(a), 1.75 * math.sin(a), 0),
                             rotation=(0, 0, math.degrees(a)), scale=(0.3, 0.95, 1.6),
                             components=[box_collider((1, 1, 1))]))
    extras = [
        node("Drum", position=(0, 2.2, 7.6), children=segments + [
            node("Rim", components=[mesh_renderer(MESH + "DrumRing", MAT + "Drum")]),
            node("Back", position=(0, 0, 0.85), rotation=(90, 0, 0), scale=(3.6, 0.1, 3.6),
                 components=[box_collider((1, 1, 1)), mesh_renderer("Cylinder", MAT + "FanBody")]),
            node("Door", position=(0, 0, -0.85), scale=(3.6, 3.6, 0.1), components=[box_collider((1, 1, 1))]),
        ]),
        node("Drum Inside", position=(0, 2.2, 7.6), components=[
            {"type": "WashingMachineInside", "power": 700}, box_collider((3.0, 3.0, 1.5), trigger=True),
            {"type": "ForceFieldRegistrator", "forceField": ref("Drum Inside", "WashingMachineInside"),
             "isTriggerExitEnabled": False}]),
        prop("Crate", "Laundry0", (-0.5, 1.2, 7.6)), prop("Crate", "Laundry1", (0.6, 1.4, 7.6)),
        block("Base", (0, 0.2, 7.6), (4.4, 0.4, 1.8), "Materials/PlatformSide"),
    ]
    for c in extras[-3:-1]:
        c["scale"] = [0.6, 0.6, 0.6]
    return level("GimmickDrum", enemies, extras)


# --- breakables -------------------------------------------------------------------------------------

def glass_wall():
    """A glass wall stands before the enemies; the first punch shatters it. A side door swings open."""
    enemies = [enemy("E0", (-1.2, 0, 7.4), "Idle", "Blue"), enemy("E1", (0.2, 0, 8.0), "Wave", "Green"),
               enemy("E2", (1.5, 0, 7.2), "Idle", "Red")]
    extras = [
        at(TPL + "GlassPane", name="Wall", position=(0, 1.3, 5.6), scale=(4.4, 2.6, 0.12)),
        block("PostL", (-2.3, 1.3, 5.6), (0.2, 2.6, 0.3), MAT + "GlassFrame"),
        block("PostR", (2.3, 1.3, 5.6), (0.2, 2.6, 0.3), MAT + "GlassFrame"),
        block("Lintel", (0, 2.7, 5.6), (4.8, 0.2, 0.3), MAT + "GlassFrame"),
        node("DoorHinge", position=(-3.2, 0, 8.5), components=[
            {"type": "RotateTween", "openDuration": 1.2, "rotateAmount": -100, "targetAxisVector": [0, 1, 0],
             "isKeepDefaultRotation": True, "delayTime": 0.8}],
             children=[node("Door", position=(0.6, 1.1, 0), scale=(1.2, 2.2, 0.1),
                            components=[mesh_renderer("Meshes/UnitCube", "Materials/Wood")])]),
    ]
    return level("GimmickGlassWall", enemies, extras)


def slice_pillar():
    """A stone block hides two enemies; the punch slices it into pieces."""
    enemies = [enemy("E0", (-0.7, 0, 8.4), "Idle", "Purple"), enemy("E1", (0.8, 0, 8.8), "Fight", "Yellow")]
    extras = [
        node("Block", position=(0, 1.1, 6.0), components=[
            rigidbody(mass=40, gravity=False, freeze="FreezeAll"), box_collider((2.6, 2.2, 0.8)),
            {"type": "BreakGimmick", "breakType": "MeshCut", "numberOfCuts": 2,
             "crossSectionMaterial": asset(MAT + "Burnt"), "colliderList": [ref("Block", "BoxCollider")],
             "meshRendererList": [ref("Block/Stone", "MeshRenderer")], "pieceLayer": 0, "breakForce": 6,
             "breakForceOffset": [0, 0, -0.6], "freezeAxis": 4},
            {"type": "CommonGimmick", "triggerPoint": HAND_CONTACT,
             "onHandContact": [event("Block", "BreakGimmick", "BreakSelf")]}],
             children=[node("Stone", scale=(2.6, 2.2, 0.8), components=[mesh_renderer("Cube", MAT + "Stone")])]),
    ]
    return level("GimmickSlice", enemies, extras)


def tower():
    """A leaning tower holds an enemy at the top. Grabbing the one at its foot takes the tower apart."""
    blocks, joints = [], []
    for i in range(4):
        name = f"Tower/Block{i}"
        comps = [rigidbody(mass=8, freeze="FreezeAll"), box_collider((1, 1, 1)),
                 mesh_renderer("Meshes/UnitCube", MAT + "TowerBlock")]
        if i > 0:
            comps.append(fixed_joint(ref(f"Tower/Block{i - 1}", "RigidBody")))
            joints.append(ref(name, "FixedJoint"))
        blocks.append(node(f"Block{i}", position=(0.9 + 0.32 * i, 0.5 + i, 8.0), scale=(1.1, 1.0, 1.1), components=comps))
    top = enemy("Top", (0.9 + 0.32 * 3, 4.0, 8.0), "Cheer", "Red")
    foot = enemy("Foot", (-1.2, 0, 6.6), "Wave", "Blue")
    extras = [
        node("Tower", children=blocks, components=[{"type": "DismantleGimmick", "dismantleType": 2 | 4,
                                                    "rigidBodyAdjustmentList": [{"adjustmentType": 1 | 2,
                                                                                 "rigidbodyList": [ref(f"Tower/Block{i}", "RigidBody") for i in range(4)]}],
                                                    "jointList": joints}]),
        node("Trip", components=[{"type": "CommonGimmick", "triggerPoint": ON_GRAB,
                                  "onGrabEnemy": ref("Enemies/Foot", "Enemy"),
                                  "onGrab": [event("Tower", "DismantleGimmick", "Dismantle")]}]),
        spike_floor("Spikes", (2.6, 0, 8.0), (4, 4), "SpikeField4x4"),
    ]
    return level("GimmickTower", [top, foot], extras)


def burst():
    """The level opens with a bang: the crates in front burst, the sign shakes, and the surprised enemy
    only then turns to look."""
    surprised = enemy("Surprised", (0, 0, 8.0), "Idle", "Yellow")
    surprised["components"][0]["look"] = False
    enemies = [surprised, enemy("E1", (-1.8, 0, 8.6), "Idle", "Red")]
    crates = [node(f"Crate{i}", position=(x, 0.5, 6.0), scale=(0.9, 0.9, 0.9),
                   components=[mesh_renderer("Cube", "Materials/Crate")]) for i, x in enumerate((-1.2, 0.0, 1.2))]
    extras = crates + [
        node("Sign", position=(2.4, 1.6, 7.0), components=[
            {"type": "SimpleShake", "behaveDuration": 0.6, "strength": 0.25, "vibrato": 20, "randomness": 90}],
             children=[node("Board", scale=(1.2, 0.8, 0.08), components=[mesh_renderer("Cube", MAT + "Hazard")]),
                       node("Pole", position=(0, -1.0, 0), scale=(0.1, 0.6, 0.1),
                            components=[mesh_renderer("Cylinder", "Materials/Metal")])]),
        node("Bang", position=(0, 0.8, 6.0), components=[particles(
            "Flash", playOnAwake=False, duration=0.4, maxParticles=60, startLifetime=[0.2, 0.4], startSpeed=[4, 8],
            startSize=[0.6, 1.1], colorOverLifetimeEnd=[1, 0.3, 0.05, 0], bursts=[{"time": 0, "count": 40}],
            shape="Sphere", shapeRadius=0.8)]),
        node("Director", components=[{"type": "ExprodeBreakable",
                                      "breakables": [ref(f"Crate{i}") for i in range(3)],
                                      "explotionDelayDuration": 1.0, "setLookDelayDuration": 0.6,
                                      "playerShake": ref("Sign", "SimpleShake"),
                                      "explosionParticle": ref("Bang", "ParticleSystem"),
                                      "_enemy": ref("Enemies/Surprised", "Enemy")}]),
    ]
    return level("GimmickBurst", enemies, extras)


# --- movers ---------------------------------------------------------------------------------------

def parade():
    """Enemies leave one after another on two looping tracks; the red button raises a strip of spikes across
    each track, and whoever runs on meets them. A cup slides along its own path until the hand touches it."""
    targets = []
    for i, colour in enumerate(("Red", "Blue", "Green")):
        targets.append(kinematic_enemy(f"Runner{i}", (0, 0, 7), "Walk", colour, 0, extra=[
            {"type": "PathFollowTween", "lookAtVector": [0, 0, 1], "moveSpeed": 8},
            {"type": "EnemyTweener", "tween": ref(f"Enemies/Runner{i}", "PathFollowTween"), "isNotSetOnAwake": True}]))
    track_a = [(-2.0, 0, 6.0), (-2.2, 0, 9.0), (0, 0, 10.0), (1.0, 0, 8.0)]
    track_b = [(2.0, 0, 6.2), (2.2, 0, 9.2), (0.3, 0, 7.2), (-0.5, 0, 5.6)]
    extras = [
        path("TrackA", track_a), path("TrackB", track_b),
        node("Starter", components=[{"type": "PathMover", "pathParents": [ref("TrackA"), ref("TrackB")],
                                     "targets": [ref(f"Enemies/Runner{i}", "PathFollowTween") for i in range(3)],
                                     "delayTime": 1.2, "moveDuration": 9}]),
        node("Strips", active=False, children=[
            spike_floor("StripA", (-2.1, 0, 7.5), (1.4, 0.8), "SpikeField4x4", reach=1.2),
            spike_floor("StripB", (2.1, 0, 7.7), (1.4, 0.8), "SpikeField4x4", reach=1.2)]),
        switch_on("RaiseStrips", "Strips"),
        path("CupPath", [(-1.6, 0.45, 3.4), (0, 0.45, 3.8), (1.6, 0.45, 3.4)]),
        block("Counter", (0, 0.2, 3.6), (4.2, 0.4, 0.8), "Materials/Wood"),
        node("Cup", position=(-1.6, 0.45, 3.4), components=[
            rigidbody(kinematic=True, gravity=False), box_collider((0.3, 0.4, 0.3), (0, 0.2, 0)),
            {"type": "SimplePathFollowTween", "pathParent": ref("CupPath"), "behaveDuration": 2.0, "_ease": "InOutSine",
             "isSetLookAt": False, "_updateType": "Fixed"},
            {"type": "SimpleMove", "targetVector": [0, 0.0, 0.0], "behaveDuration": 0.5},
            {"type": "CupTweensHandler", "isLoop": True,
             "Tweens": [ref("Cup", "SimplePathFollowTween"), ref("Cup", "SimpleMove")]}],
             children=[node("Body", position=(0, 0.2, 0), scale=(0.3, 0.2, 0.3),
                            components=[mesh_renderer("Cylinder", MAT + "Cup")])]),
    ]
    extras += button("StripButton", (2.6, 0.9, 4.6), [call("RaiseStrips", "ReactionActive", "Reaction")])
    return level("GimmickParade", targets, extras)


def flyers():
    """Two winged enemies bob in the air and one rises slowly; feathers fly when they die."""
    def flyer(name, pos, colour, setter):
        e = kinematic_enemy(name, pos, "Idle", colour, extra=[
            setter, {"type": "EnemyTweener", "tween": ref(f"Enemies/{name}", setter["type"])}])
        e["children"] = [feathers(), node("Wings", position=(0, 1.4, 0.15), children=[
            node(side, position=(x, 0, 0), rotation=(0, 0, r), scale=(0.7, 0.08, 0.35),
                 components=[mesh_renderer("Sphere", "Materials/HandCuff")])
            for side, x, r in (("L", -0.45, 20), ("R", 0.45, -20))])]
        setter["feathers"] = ref(f"Enemies/{name}/Feathers", "ParticleSystem")
        return e
    enemies = [
        flyer("Wing0", (-1.6, 1.4, 8.0), "Blue", {"type": "WingFlyingTween", "moveYAmount": 0.6, "moveDuration": 0.9,
                                                  "ease": "InOutSine"}),
        flyer("Wing1", (1.6, 1.8, 8.6), "Purple", {"type": "WingFlyingTween", "moveYAmount": 0.5, "moveDuration": 0.7,
                                                   "ease": "InOutSine"}),
        flyer("Riser", (0, 0.2, 7.2), "Yellow", {"type": "SlowDownTween", "moveYAmount": 1.2, "moveDuration": 4.0,
                                                 "ease": "OutSine"}),
    ]
    enemies[2]["components"][-2]["_rigidbody"] = ref("Enemies/Riser", "RigidBody")
    return level("GimmickFlyers", enemies, [])


def cones():
    """Two enemies carry traffic cones from spot to spot; knocking a cone off stops its bearer."""
    spots_a = [(-2.0, 0, 6.5), (-0.4, 0, 8.5), (-2.2, 0, 9.5)]
    spots_b = [(2.0, 0, 6.8), (0.6, 0, 9.0), (2.2, 0, 9.8)]
    enemies = []
    extras = [path("SpotsA", spots_a), path("SpotsB", spots_b)]
    for name, spots, pos, colour, random in (("BearerA", "SpotsA", spots_a[0], "Orange", False),
                                             ("BearerB", "SpotsB", spots_b[0], "Green", True)):
        enemies.append(kinematic_enemy(name, pos, "Walk", colour, extra=[
            {"type": "ConeWalkTween", "ConeTransform": ref(f"{name}Cone"),
             "movePositionList": [ref(f"{spots}/P{i}") for i in range(3)], "moveDuration": 1.8,
             "isSetRandom": random, "delayDuration": 0.5}]))
        cone = nested(TPL + "Cone", name=f"{name}Cone", position=(pos[0], 2.15, pos[2]))
        cone["components"] = [{"type": "CommonGimmick", "triggerPoint": HAND_CONTACT,
                               "onHandContact": [event(f"Enemies/{name}", "ConeWalkTween", "KillConeTween")]}]
        extras.append(cone)
    return level("GimmickCones", enemies, extras)


def mandala():
    """A wheel of blocks spins before the enemies and every few seconds folds into its hub."""
    spokes = [node(f"Spoke{i}", position=(0, 2.2, 5.8), scale=(0.5, 0.5, 0.5), components=[
        rigidbody(kinematic=True, gravity=False), box_collider((1, 1, 1)),
        mesh_renderer("Meshes/UnitCube", MAT + ("Mover" if i % 2 else "Hazard"))]) for i in range(6)]
    enemies = [enemy("E0", (-1.3, 0, 8.5), "Dance", "Red"), enemy("E1", (0.3, 0, 9.0), "Idle", "Blue"),
               enemy("E2", (1.6, 0, 8.4), "Dance", "Green")]
    extras = spokes + [
        node("Hub", position=(0, 2.2, 5.8), scale=(0.35, 0.35, 0.35), components=[mesh_renderer("Sphere", MAT + "Fuse")]),
        node("Wheel", components=[{"type": "MandaraMover",
                                   "_targetRigidbodies": [ref(f"Spoke{i}", "RigidBody") for i in range(6)],
                                   "centerTransform": ref("Hub"), "rotationSpeed": 70, "radius": 1.5,
                                   "moveCenterInterval": 3.0, "addAngleAmount": 60, "moveToCenterDuration": 0.5,
                                   "delayDuration": 0.4}]),
    ]
    return level("GimmickMandala", enemies, extras)


def lift():
    """Enemies ride a lift that goes up and down and a turntable that spins; vases in front shatter at a
    touch."""
    enemies = [enemy("Up", (-1.3, 0.5, 7.5), "Wave", "Blue"), enemy("Round", (1.5, 0.5, 8.0), "Dance", "Pink")]
    extras = [
        kinematic_block("Lift", (-1.3, 0.25, 7.5), (1.6, 0.5, 1.6), components=[
            {"type": "SimpleMoveLoop", "_move": [0, 1.4, 0], "_duration": 1.4, "startDelay": 0.5, "delay1": 0.4,
             "delay2": 0.4, "_ease": "InOutSine"}]),
        kinematic_block("Turntable", (1.5, 0.25, 8.0), (1.8, 0.5, 1.8), components=[
            {"type": "SimpleRotation", "_rotation": [0, 360, 0], "_duration": 6, "_ease": "Linear"}]),
    ] + [node(f"Vase{i}", position=(x, 0.35, 5.2), scale=(0.45, 0.7, 0.45), components=[
        rigidbody(mass=2, freeze="FreezeAll"), box_collider((1, 1, 1)), mesh_renderer("Sphere", MAT + "Cup"),
        {"type": "Breakable"}]) for i, x in enumerate((-1.8, 2.0))]
    return level("GimmickLift", enemies, extras)


LEVELS = [(fn.__name__, fn()) for fn in (barrels, fan, black_hole, spikes, glass_wall, spawn_drop, tower, parade,
                                         fireball, slice_pillar, flyers, cones, burst, tornado, heart, mandala,
                                         drum, portal, lift)]
LEVELS = [(template["name"], template) for _, template in LEVELS]
TABLE_A = [name for name, _ in LEVELS]
TABLE_B = list(reversed(TABLE_A))
