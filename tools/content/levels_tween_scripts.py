"""Levels of level scripts that move things by tweens, timers and stepped routines.

LEVELS lists (name, template) pairs written under Levels/; TABLE_A and TABLE_B are the names, in play
order, appended to the two level tables after the first levels. A topic may also define
generate_assets(write_json, out, material) for the meshes, materials and templates its levels need, and
write_extras(write_json) for templates written after the levels.

Paths in refs start at the level root: enemies live under "Enemies/", everything else at the root.
"""

import math

import meshes
from engine_schema import audio_source, asset, box_collider, mesh_renderer, nested, node, ref, rigidbody, sphere_collider
from gimmick_props import TPL, event
from levels import block, enemy, level

MAT = "Materials/Tween/"
MESH = "Meshes/Tween/"
# CommonGimmick sources.
HAND_CONTACT, ON_GRAB = 1, 16


def generate_assets(write_json, out, material):
    for name, colour in (("Wheel", (0.92, 0.30, 0.36)), ("Gondola", (0.25, 0.62, 0.95)), ("Saucer", (0.72, 0.78, 0.84)),
                         ("Dome", (0.55, 0.95, 0.85)), ("Lamp", (1.0, 0.86, 0.25)), ("Clown", (1.0, 0.86, 0.74)),
                         ("ClownNose", (0.95, 0.12, 0.12)), ("Lips", (0.85, 0.1, 0.25)), ("Mouth", (0.25, 0.05, 0.08)),
                         ("Curtain", (0.72, 0.06, 0.12)), ("Stage", (0.45, 0.28, 0.16)), ("Gold", (0.98, 0.78, 0.2)),
                         ("Note", (0.12, 0.12, 0.2)), ("Banner", (0.98, 0.95, 0.85)), ("Press", (0.40, 0.44, 0.50)),
                         ("Egg", (0.98, 0.96, 0.88)), ("Belt", (0.18, 0.18, 0.2)), ("Claw", (0.85, 0.85, 0.9)),
                         ("Hole", (0.08, 0.06, 0.05)), ("Rail", (0.55, 0.55, 0.6)), ("Sleeper", (0.42, 0.3, 0.2)),
                         ("Train", (0.15, 0.55, 0.3)), ("Car", (0.95, 0.75, 0.1)), ("Road", (0.25, 0.25, 0.28)),
                         ("ClockFace", (0.98, 0.98, 0.95)), ("ClockHand", (0.1, 0.1, 0.12)), ("Bell", (0.95, 0.8, 0.15)),
                         ("Button", (0.95, 0.15, 0.15)), ("Puck", (0.2, 0.45, 0.95)), ("Stripe", (0.98, 0.98, 0.98))):
        material("Tween/" + name, colour)
    material("Tween/Beam", (0.6, 1.0, 0.8), "Unlit", alpha=0.35)
    meshes.write(out(MESH + "Disc.mesh.json"), meshes.MeshBuilder().disc(0.5, 0.1, 28))


def script(name, *components, pos=(0, 0, 0), children=None):
    return node(name, position=pos, components=list(components), children=children)


def box(name, pos, size, material, rotation=None, components=(), children=None):
    """A drawn box with no collider."""
    return node(name, position=pos, rotation=rotation, scale=size,
                components=[mesh_renderer("Meshes/UnitCube", MAT + material)] + list(components), children=children)


def shape(name, mesh, pos, size, material, rotation=None, children=None):
    return node(name, position=pos, rotation=rotation, scale=size, components=[mesh_renderer(mesh, MAT + material)],
                children=children)


def kinematic_enemy(name, pos, anim="Idle", colour="Red", yaw=180, extra=()):
    """An enemy whose living body follows its movers instead of falling."""
    e = enemy(name, pos, anim, colour, yaw)
    e["components"] += [{"type": "RigidBody", "isKinematic": True}] + list(extra)
    return e


def with_components(e, *components):
    e["components"] += list(components)
    return e


def place_enemies(lvl, position):
    next(c for c in lvl["children"] if c["name"] == "Enemies")["position"] = list(position)


def sfx(clip):
    return audio_source(f"Sounds/{clip}", 0.6)


# --- a fairground: a big wheel, a UFO ride and a chewing clown head -----------------------------------

def fairground():
    """Riders go round on a big wheel whose gondolas stay upright, a UFO drifts and spins its saucer, and a
    giant clown head chews beside the visitors."""
    wheel_at, radius, lap = (0, 3.6, 11), 2.3, 10
    seats = []
    for i in range(4):
        a = i * math.pi / 2
        # The riders hang from their gondolas, so the wheel stands inside the enemy group.
        rider = [kinematic_enemy(f"Rider{i}", (0, -1.08, 0.3), "Wave", "Red" if i == 0 else "Purple")] if i in (0, 2) else []
        seats.append(node(f"Seat{i}", position=(radius * math.cos(a), radius * math.sin(a), -0.4), components=[
            # Turning back as fast as the wheel turns keeps each gondola level.
            {"type": "Ring", "_rotation": [0, 0, -360], "_duration": lap, "_ease": "Linear"}],
            children=[box("Gondola", (0, -0.75, 0.3), (1.1, 0.75, 0.9), "Gondola"),
                      box("Hanger", (0, -0.2, 0.3), (0.08, 0.4, 0.08), "Wheel")] + rider))
    wheel = node("BigWheel", position=wheel_at, components=[
        {"type": "Ring", "_rotation": [0, 0, 360], "_duration": lap, "_ease": "Linear"}],
        children=[box(f"Spoke{i}", (0, 0, 0), (2 * radius, 0.12, 0.12), "Wheel", rotation=(0, 0, 45 * i))
                  for i in range(4)] + [shape("Hub", "Sphere", (0, 0, -0.1), (0.5, 0.5, 0.5), "Gold")] + seats)
    visitors = [enemy("Visitor", (-1.3, 0, 5.5), "Idle", "Green", 200), enemy("Kid", (1.4, 0, 6.2), "Cheer", "Yellow")]
    ufo = node("UFO", position=(-4.2, 2.6, 9), components=[
        {"type": "UFO", "lowerBody": ref("UFO/Saucer"), "rotateSpeed": 1.2}],
        children=[shape("Dome", "Sphere", (0, 0.25, 0), (0.9, 0.7, 0.9), "Dome"),
                  node("Saucer", children=[shape("Disc", MESH + "Disc", (0, 0, 0), (2.2, 2.2, 2.0), "Saucer", rotation=(90, 0, 0))] + [
                      shape(f"Lamp{i}", "Sphere", (0.95 * math.cos(i * math.pi / 3), -0.02, 0.95 * math.sin(i * math.pi / 3)),
                            (0.16, 0.16, 0.16), "Lamp") for i in range(6)]),
                  shape("Beam", "Cylinder", (0, -1.2, 0), (0.55, 1.0, 0.55), "Beam")])
    head = node("ClownHead", position=(3.3, 1.7, 9.5), rotation=(0, 200, 0), components=[
        {"type": "BigHead", "upperMouth": ref("ClownHead/UpperMouth"), "lowerMouth": ref("ClownHead/LowerMouth"),
         "upperMouthRotation": [-18, 0, 0], "lowerMouthRotation": [28, 0, 0], "animationDuration": 0.6}],
        children=[shape("Skull", "Sphere", (0, 0.55, 0), (1.9, 1.7, 1.8), "Clown"),
                  shape("Nose", "Sphere", (0, 0.55, 0.95), (0.38, 0.38, 0.38), "ClownNose"),
                  shape("EyeL", "Sphere", (-0.4, 0.95, 0.78), (0.3, 0.36, 0.2), "Stripe"),
                  shape("EyeR", "Sphere", (0.4, 0.95, 0.78), (0.3, 0.36, 0.2), "Stripe"),
                  shape("Inside", "Sphere", (0, -0.1, 0.35), (1.2, 0.6, 1.1), "Mouth"),
                  node("UpperMouth", position=(0, 0.0, -0.1), children=[
                      box("Lip", (0, 0, 0.85), (1.2, 0.2, 0.5), "Lips")]),
                  node("LowerMouth", position=(0, -0.1, -0.1), children=[
                      box("Jaw", (0, -0.15, 0.55), (1.3, 0.32, 1.0), "Clown"),
                      box("Lip", (0, 0, 0.95), (1.2, 0.2, 0.3), "Lips")])])
    extras = [block("LegL", (-1.3, 1.8, 11.5), (0.2, 3.8, 0.2), MAT + "Wheel"),
              block("LegR", (1.3, 1.8, 11.5), (0.2, 3.8, 0.2), MAT + "Wheel"), ufo, head]
    return level("TweenFairground", visitors + [wheel], extras)


# --- a theatre: curtains, a push button, a singer, a swaying conductor and a closing banner ---------

def note_symbol(name, pos):
    return node(name, position=pos, rotation=(0, 180, 0), children=[
        shape("Head", "Sphere", (0, 0, 0), (0.32, 0.26, 0.2), "Note"),
        box("Stem", (0.13, 0.3, 0), (0.05, 0.6, 0.05), "Note"),
        box("Flag", (0.24, 0.55, 0), (0.22, 0.08, 0.05), "Note", rotation=(0, 0, -25))])


def theatre():
    """Curtains swing open on a show: a singer with a throbbing note at her mouth, a conductor swaying to the
    beat and a dancer. The red button swings the curtains shut again; catching the singer presses it. When
    the show is over, the banner drops."""
    curtains, parts = [], []
    # Two parts a side, each hinged at its outer edge; the right-hand ones hang from the other side.
    for i, (hinge, side) in enumerate(((-3.2, 1), (-1.6, 1), (3.2, -1), (1.6, -1))):
        curtains.append(node(f"Curtain{i}", position=(hinge, 2.3, 7.7), children=[
            box("Cloth", (side * 0.8, 0, 0), (1.6, 3.0, 0.12), "Curtain"),
            box("Fold", (side * 0.4, 0, -0.07), (0.1, 3.0, 0.05), "Lips")]))
        parts.append(ref(f"Curtain{i}"))
    singer = with_components(enemy("Singer", (0, 0.8, 9), "Wave", "Pink"))
    conductor = with_components(enemy("Conductor", (-1.7, 0.8, 8.8), "Fight", "Black"))
    conductor["components"].append({"type": "qe_10", "enemy": ref("Enemies/Conductor", "Enemy"),
                                    "animator": ref("Enemies/Conductor", "Animator"),
                                    "from": [0, 150, 0], "to": [0, 210, 0]})
    dancer = enemy("Dancer", (1.7, 0.8, 9.2), "Dance", "Blue")
    extras = [
        block("Stage", (0, 0.4, 9.3), (7.4, 0.8, 3.2), MAT + "Stage"),
        block("Backdrop", (0, 2.4, 11.0), (7.4, 4.8, 0.2), MAT + "Curtain"),
        box("Pelmet", (0, 4.0, 7.6), (7.6, 0.5, 0.3), "Gold"),
        note_symbol("Note", (0.35, 2.6, 8.6)),
        script("Song", {"type": "SymbolOnMouthController", "symbol": ref("Note"), "scaleAnimationTargetScale": 1.35,
                        "rotationAnimationAngle": 20}),
        script("Curtains", {"type": "CartainBehavior", "curtains": parts, "duration": 0.9, "delayAddAmount": 0.35,
                            "isSetOnStart": True}),
        node("Button", position=(-3.0, 0, 5.6), children=[
            box("Post", (0, 0.45, 0), (0.5, 0.9, 0.5), "Stage"),
            node("Base", position=(0, 0.93, 0)),
            node("Top", position=(0, 1.03, 0), scale=(0.45, 0.16, 0.45), components=[
                box_collider((1, 1, 1)), mesh_renderer("Cylinder", MAT + "Button"),
                # Pressed by a punch, or by the stage manager when the star is caught.
                {"type": "CommonGimmick", "triggerPoint": HAND_CONTACT | ON_GRAB,
                 "onHandContact": [event("Button", "GimiicButtonPress", "OnPushed")], "onGrabThrowType": "Ragdoll",
                 "onGrabEnemy": ref("Enemies/Singer", "Enemy"),
                 "onGrab": [event("Button", "GimiicButtonPress", "OnPushed")]}])],
            components=[{"type": "GimiicButtonPress", "buttonTop": ref("Button/Top"), "buttonBase": ref("Button/Base"),
                         "onPushed": [event("Curtains", "CartainBehavior", "SetCurtain")]}]),
        node("Banner", position=(0, 7.5, 7.4), children=[
            box("Board", (0, 0, 0), (4.4, 1.0, 0.1), "Banner"),
            box("Trim", (0, -0.55, 0), (4.6, 0.12, 0.12), "Gold")] + [
            box(f"Letter{i}", (-1.6 + i * 0.8, 0, -0.07), (0.45, 0.6, 0.04), "Curtain") for i in range(5)]),
        node("BannerDrop", position=(0, 4.9, 7.4)),
        script("Finale", {"type": "OnCompleteMove", "target": ref("Banner"), "goal": ref("BannerDrop"), "speed": 0.5,
                          "ease": "OutBounce"}),
    ] + curtains
    return level("TweenTheatre", [singer, conductor, dancer], extras)


# --- a factory: a press that hatches workers and a claw crane that moves them -------------------------

def factory():
    """A press stamps an egg and a worker pops out and rides the belt; a claw crane keeps picking up the
    toy in its pen and dropping it to one side, where the pen's shredders wait at both ends."""
    from gimmick_props import spike_floor

    pen_x = 2.0
    extras = [
        # The press line, left.
        block("Belt", (-2.0, 0.3, 8.5), (1.4, 0.6, 4.0), MAT + "Belt"),
        block("PressFrameL", (-2.8, 2.2, 9.6), (0.25, 4.4, 0.25), MAT + "Press"),
        block("PressFrameR", (-1.2, 2.2, 9.6), (0.25, 4.4, 0.25), MAT + "Press"),
        box("PressBeam", (-2.0, 4.4, 9.6), (1.9, 0.3, 0.4), "Press"),
        node("Pusher", position=(-2.0, 3.4, 9.6), children=[
            box("Head", (0, 0, 0), (1.1, 0.5, 1.1), "Press"), box("Band", (0, 0.3, 0), (1.15, 0.1, 1.15), "Gold"),
            box("Rod", (0, 0.6, 0), (0.2, 0.9, 0.2), "Rail")]),
        shape("Egg", "Sphere", (-2.0, 1.0, 9.6), (0.55, 0.7, 0.55), "Egg"),
        node("EggStart", position=(-2.0, 0.95, 9.6)),
        node("EggUp", position=(-2.0, 2.75, 9.6)),
        node("WorkerStart", position=(-2.0, 0.6, 9.0)),
        node("WorkerEnd", position=(-2.0, 0.6, 7.0)),
        script("Shaker", {"type": "CameraShaker", "cam": ref("Player/Main Camera"), "positionStrength": [0.06, 0.06, 0],
                          "rotationStrength": [0.6, 0.6, 0], "shakeDuration": 0.2}),
        script("PressLine", {"type": "Factory", "pusher": ref("Pusher"), "distance": 1.9, "down": 0.25, "wait1": 0.35,
                             "up": 1.4, "wait2": 0.6, "egg": ref("Egg"), "eggStartPoint": ref("EggStart"),
                             "pusherPoint": ref("EggUp"), "enemy": ref("Enemies/Worker", "RigidBody"),
                             "enemyStartPoint": ref("WorkerStart"), "endPoint": ref("WorkerEnd"),
                             "cameraShaker": ref("Shaker", "CameraShaker"), "audioSource": ref("PressLine", "AudioSource")}),
        # The claw crane, right.
        block("PenFloor", (pen_x + 1.0, 0.05, 8.5), (4.0, 0.1, 2.4), MAT + "Stage"),
        # The claw lets go a sideways stroke from where it took hold, one way and then the other.
        spike_floor("ShredderL", (pen_x - 2.0, 0.1, 8.5), (1.4, 1.8), "SpikeField4x4", reach=1.0),
        spike_floor("ShredderR", (pen_x + 2.0, 0.1, 8.5), (1.4, 1.8), "SpikeField4x4", reach=1.0),
        block("GantryL", (pen_x - 1.2, 2.8, 8.5), (0.2, 5.6, 0.2), MAT + "Press"),
        block("GantryR", (pen_x + 3.2, 2.8, 8.5), (0.2, 5.6, 0.2), MAT + "Press"),
        box("GantryBeam", (pen_x + 1.0, 5.6, 8.5), (4.6, 0.25, 0.3), "Press"),
        node("Arm", position=(pen_x, 4.4, 8.5), children=[
            box("Cable", (0, 0.6, 0), (0.06, 1.2, 0.06), "Rail"),
            node("Claw", components=[sphere_collider(0.6, trigger=True),
                                     {"type": "CraneBehavior", "arm": ref("Arm"),
                                      "pinches": [ref("Arm/Claw/MirrorL/PinchL"), ref("Arm/Claw/PinchR")],
                                      "setTargetTransform": ref("Arm/Claw/Hold"), "armDownAmount": 2.5,
                                      "armHorizontalMoveAmount": 2.0, "moveDuration": 0.7, "pinchDuration": 0.2}],
                 children=[box("Hub", (0, 0, 0), (0.5, 0.3, 0.5), "Claw"),
                           node("PinchR", position=(0.2, -0.1, 0), rotation=(0, 0, 45), children=[
                               box("Finger", (0, -0.4, 0), (0.08, 0.8, 0.2), "Claw")]),
                           node("MirrorL", position=(-0.2, -0.1, 0), rotation=(0, 180, 0), children=[
                               node("PinchL", rotation=(0, 0, 45), children=[
                                   box("Finger", (0, -0.4, 0), (0.08, 0.8, 0.2), "Claw")])]),
                           node("Hold", position=(0, -1.75, 0))])]),
    ]
    worker = kinematic_enemy("Worker", (-2.0, 0.6, 9.0), "Walk", "Orange")
    boss = enemy("Foreman", (0.0, 0, 6.5), "Idle", "Purple")
    clerk = enemy("Clerk", (-0.6, 0, 5.4), "Wave", "Blue", 200)
    toy = enemy("Prize", (pen_x, 0.1, 8.5), "Wave", "Green")
    lvl = level("TweenFactory", [worker, boss, clerk, toy], extras)
    next(c for c in lvl["children"] if c["name"] == "PressLine")["components"].append(sfx("Punch"))
    return lvl


# --- a carnival: whack-a-mole, a dodging target and a high striker ------------------------------------

def carnival():
    """Moles pop out of their holes at random, a target dodges left and right on the counter at the back, and
    punching the high striker's pad, or catching the target, sends its puck up to the bell, where it swells."""
    hole_sets = {"MoleA": [(-2.4, 6.0), (-1.2, 7.2), (-2.6, 8.2)], "MoleB": [(0.4, 6.2), (1.2, 7.6), (-0.2, 8.6)]}
    extras = []
    enemies = []
    for mole, holes in hole_sets.items():
        for i, (x, z) in enumerate(holes):
            extras.append(shape(f"{mole}Hole{i}", MESH + "Disc", (x, 0.01, z), (1.1, 0.15, 1.1), "Hole"))
            extras.append(node(f"{mole}Spot{i}", position=(x, -1.75, z - 1.5)))
        x, z = holes[0]
        enemies.append(kinematic_enemy(mole, (x, -1.75, z), "Cheer", "Orange" if mole == "MoleA" else "Purple"))
        extras.append(script(f"{mole}Game", {"type": "mogura", "mole": ref(f"Enemies/{mole}"), "moveDistance": 1.75,
                                             "moveTime": 0.9, "hidingSpots": [ref(f"{mole}Spot{i}") for i in range(3)]}))
    enemies.append(kinematic_enemy("Target", (-1.5, 0.6, 11), "Idle", "Red", extra=[
        {"type": "Doge", "_rigidbody": ref("Enemies/Target", "RigidBody"), "_move": [3.0, 0, 0], "_duration": 1.3,
         "startDelay": 0.5, "delay1": 0.4, "delay2": 0.4, "_ease": "InOutSine"}]))
    extras += [
        block("Shelf", (0, 0.3, 11), (5.0, 0.6, 1.0), MAT + "Stage"),
        block("Awning", (0, 3.4, 11.2), (5.4, 0.2, 1.4), MAT + "Curtain"),
        # The high striker.
        block("Tower", (3.2, 2.6, 8.5), (0.35, 5.2, 0.2), MAT + "Stripe"),
        shape("Bell", "Sphere", (3.2, 5.4, 8.35), (0.6, 0.5, 0.6), "Bell"),
        node("BellPoint", position=(3.2, 4.8, 8.25)),
        # The mover scales the puck to 2: its look is a child, so it doubles.
        node("Puck", position=(3.2, 0.7, 8.25), components=[
            rigidbody(mass=2, kinematic=True, gravity=False), box_collider((0.4, 0.25, 0.25)),
            {"type": "Mover", "duration": 0.6, "point": ref("BellPoint")}],
             children=[box("Look", (0, 0, 0), (0.4, 0.25, 0.25), "Puck")]),
        node("Pad", position=(3.2, 0.2, 7.4), scale=(1.0, 0.4, 0.8), components=[
            box_collider((1, 1, 1)), mesh_renderer("Cylinder", MAT + "Button"),
            # A hit on the pad, or catching the target, rings the bell.
            {"type": "CommonGimmick", "triggerPoint": HAND_CONTACT | ON_GRAB,
             "onHandContact": [event("Puck", "Mover", "Move")], "onGrabThrowType": "Ragdoll",
             "onGrabEnemy": ref("Enemies/Target", "Enemy"), "onGrab": [event("Puck", "Mover", "Move")]}]),
    ]
    return level("TweenCarnival", enemies, extras)


# --- a station: a train that only comes for a corpse, a car that never brakes, a clock ---------------

def station():
    """Passengers wait on the tracks; throw one of them onto the rails and the express comes through. A car
    races down the side street again and again, and the station clock keeps time."""
    track_z = 8.8
    extras = [block(f"Rail{side}", (0, 0.05, track_z + side * 0.6), (40, 0.1, 0.1), MAT + "Rail") for side in (-1, 1)]
    extras += [block(f"Sleeper{i}", (-9 + i * 1.2, 0.02, track_z), (0.3, 0.04, 1.6), MAT + "Sleeper") for i in range(16)]
    extras += [
        block("PlatformL", (-2.4, 0.25, 5.8), (2.4, 0.5, 1.6), "Materials/Platform"),
        block("PlatformR", (1.9, 0.25, 5.8), (2.0, 0.5, 1.6), "Materials/Platform"),
        node("Crossing", position=(0, 0.6, track_z), components=[
            box_collider((9, 1.2, 2.2), trigger=True), {"type": "TriggerTrain", "train": ref("Train"), "_speed": 30}]),
        node("Train", position=(-34, 1.3, track_z), components=[
            rigidbody(mass=5000, kinematic=True, gravity=False), box_collider((8, 2.2, 1.8))],
            children=[box("Body", (0, 0, 0), (8, 2.2, 1.8), "Train"), box("Nose", (4.2, -0.3, 0), (0.5, 1.6, 1.7), "Gold"),
                      box("Windows", (0, 0.4, -0.92), (7.0, 0.6, 0.05), "Dome")]),
        block("Road", (4.3, 0.01, 10), (2.4, 0.02, 40), MAT + "Road"),
    ] + [box(f"Dash{i}", (4.3, 0.03, -2 + i * 2.5), (0.12, 0.02, 1.2), "Stripe") for i in range(12)] + [
        node("Car", position=(4.3, 0.6, 28), components=[
            rigidbody(mass=1200, kinematic=True, gravity=False), box_collider((1.6, 1.0, 3.2))],
            children=[box("Body", (0, 0, 0), (1.6, 0.7, 3.2), "Car"), box("Cabin", (0, 0.55, 0.2), (1.3, 0.5, 1.6), "Dome")]),
        node("CarGoal", position=(4.3, 0.6, -3)),
        script("Traffic", {"type": "CarAccident", "body": ref("Car", "RigidBody"), "goal": ref("CarGoal"), "duration": 2.6,
                           "ease": "InQuad"}),
        block("ClockPost", (-3.4, 1.6, 7.0), (0.15, 3.2, 0.15), MAT + "Press"),
        node("Clock", position=(-3.4, 3.6, 7.0), children=[
            shape("Face", "Cylinder", (0, 0, 0), (1.2, 0.06, 1.2), "ClockFace", rotation=(90, 0, 0)),
            shape("Rim", MESH + "Disc", (0, 0, 0.06), (1.35, 1.35, 0.5), "Press"),
            node("Minute", position=(0, 0, -0.07), children=[box("Hand", (0, 0.25, 0), (0.05, 0.5, 0.02), "ClockHand")]),
            node("Hour", position=(0, 0, -0.08), rotation=(0, 0, -60),
                 children=[box("Hand", (0, 0.16, 0), (0.07, 0.32, 0.02), "ClockHand")])]),
        script("MinuteHand", {"type": "xo_2_clock", "clockHand": ref("Clock/Minute"), "_rotation": [0, 0, -360],
                              "_duration": 6}),
        script("HourHand", {"type": "xo_2_clock", "clockHand": ref("Clock/Hour"), "_rotation": [0, 0, -420],
                            "_duration": 72}),
    ]
    enemies = [enemy("Commuter", (-2.6, 0.5, 5.8), "Idle", "Blue", 160), enemy("Tourist", (2.2, 0.5, 5.7), "Wave", "Yellow"),
               enemy("Dreamer", (-0.7, 0, track_z), "Idle", "Green", 160), enemy("Texter", (0.9, 0, track_z), "Idle", "Red", 200),
               enemy("Jaywalker", (4.3, 0, 12), "Walk", "Purple", 90)]
    return level("TweenStation", enemies, extras)


# --- road works: cones that fall off when hit, a foreman who never stops shouting ---------------------

def road_works():
    """A crew carries traffic cones from spot to spot; knock a cone and it flies off, knocking others on its
    way. A road roller works the far lane back and forth and flattens whoever is in it. The foreman sways
    and shouts."""
    from level_kit import kill_zone

    spots = {"CarrierA": [(-2.2, 0, 6.5), (-0.6, 0, 8.0), (-2.0, 0, 9.5)],
             "CarrierB": [(1.0, 0, 6.2), (2.4, 0, 7.8), (0.8, 0, 9.2)],
             "CarrierC": [(-0.4, 0, 10.5), (1.6, 0, 11.0), (-1.4, 0, 11.4)]}
    enemies, extras = [], []
    for (name, points), colour in zip(spots.items(), ("Orange", "Yellow", "Green")):
        extras.append(node(f"{name}Spots", children=[node(f"P{i}", position=p) for i, p in enumerate(points)]))
        enemies.append(kinematic_enemy(name, points[0], "Walk", colour, extra=[
            {"type": "ConeWalkTween", "ConeTransform": ref(f"{name}Cone"),
             "movePositionList": [ref(f"{name}Spots/P{i}") for i in range(3)], "moveDuration": 1.6,
             "isSetRandom": False, "delayDuration": 0.3 + 0.4 * len(enemies)}]))
        cone = nested(TPL + "Cone", name=f"{name}Cone", position=(points[0][0], 2.15, points[0][2]))
        cone["components"] = [{"type": "ConeBehavior", "coneWalkTween": ref(f"Enemies/{name}", "ConeWalkTween")}]
        extras.append(cone)
    foreman = enemy("Foreman", (2.8, 0, 8.6), "Fight", "Red", 200)
    foreman["components"].append({"type": "qe_10", "enemy": ref("Enemies/Foreman", "Enemy"),
                                  "from": [0, 170, 0], "to": [0, 230, 0]})
    enemies.append(foreman)
    extras += [
        node("Shout", position=(2.6, 2.3, 8.2), rotation=(0, 180, 0), children=[
            box("Bar", (0, 0.12, 0), (0.12, 0.4, 0.06), "ClownNose"), box("Dot", (0, -0.2, 0), (0.12, 0.12, 0.06), "ClownNose")]),
        script("Shouting", {"type": "SymbolOnMouthController", "symbol": ref("Shout"), "scaleAnimationTargetScale": 1.5,
                            "scaleAnimationDuration": 0.5, "rotationAnimationAngle": 25, "rotationAnimationDuration": 0.5}),
        block("Barrier", (-3.4, 0.5, 8.5), (0.2, 1.0, 4.0), MAT + "Stripe"),
        node("Roller", position=(-4.6, 0.75, 11.0), components=[
            rigidbody(kinematic=True, gravity=False), box_collider((1.5, 1.5, 1.6)),
            {"type": "SimpleMoveLoop", "_move": [7.6, 0, 0], "_duration": 3.0, "startDelay": 1.0, "delay1": 0.5,
             "delay2": 0.5, "_ease": "InOutSine"}], children=[
            shape("Drum", "Cylinder", (0, 0, 0), (1.4, 0.8, 1.4), "Rail", rotation=(90, 0, 0)),
            box("Cab", (-1.1, 0.5, 0), (1.0, 1.3, 1.2), "ClownNose"),
            kill_zone("Flatten", (0, 0, 0), (1.7, 1.5, 1.7))]),
    ]
    return level("TweenRoadWorks", enemies, extras)


def tween_test():
    """Development: the tween test script on a cube, with one enemy to end the level."""
    cube = node("Cube", position=(1.6, 1.2, 7.0), components=[mesh_renderer("Meshes/UnitCube", "Materials/Crate"),
                                                             {"type": "TweenTest"}])
    return level("DevTweenTest", [enemy("Watcher", (-1.0, 0, 6.0), "Idle", "Green")], [cube])


LEVELS = [(t["name"], t) for t in (fairground(), theatre(), factory(), carnival(), station(), road_works(),
                                   tween_test())]
TABLE_DEV = ["DevTweenTest"]
TABLE_A = [name for name, _ in LEVELS if name not in TABLE_DEV]
TABLE_B = list(TABLE_A)
