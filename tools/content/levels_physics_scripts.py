"""Levels of level scripts for physics-step movement, forces, hinges and whack-a-mole games.

LEVELS lists (name, template) pairs written under Levels/; TABLE_A and TABLE_B are the names, in play
order, appended to the two level tables after the first levels. generate_assets writes the materials
these levels use under Materials/Physics/.

Paths in refs start at the level root: enemies live under "Enemies/", everything else at the root.
"""

import math

from engine_schema import asset, audio_source, box_collider, mesh_renderer, node, ref, rigidbody, \
    sphere_collider
from levels import block, enemy, level

MAT = "Materials/Physics/"


def generate_assets(write_json, out, material):
    material("Physics/Trampoline", (0.12, 0.62, 0.95))
    material("Physics/TrampolineFrame", (0.2, 0.22, 0.28))
    material("Physics/Water", (0.35, 0.75, 1.0), alpha=0.55)
    material("Physics/Spray", (0.8, 0.93, 1.0), "Particles", alpha=0.8)
    material("Physics/Stone", (0.78, 0.76, 0.72))
    material("Physics/Pipe", (0.15, 0.7, 0.3))
    material("Physics/Ball", (1.0, 0.35, 0.3))
    material("Physics/BallWhite", (0.97, 0.97, 0.95))
    material("Physics/Belt", (0.16, 0.17, 0.2))
    material("Physics/Arrow", (1.0, 0.85, 0.15))
    material("Physics/Cart", (0.95, 0.55, 0.15))
    material("Physics/Drill", (0.72, 0.75, 0.8))
    material("Physics/DrillStripe", (0.95, 0.8, 0.1))
    material("Physics/Paper", (0.98, 0.98, 0.96))
    material("Physics/Top", (0.85, 0.2, 0.55))
    material("Physics/Coin", (1.0, 0.78, 0.2))
    material("Physics/Moon", (0.9, 0.9, 0.75))
    material("Physics/Homing", (0.55, 0.25, 0.9))
    material("Physics/Tatami", (0.78, 0.74, 0.45))
    material("Physics/TatamiEdge", (0.15, 0.3, 0.18))
    material("Physics/Hen", (0.98, 0.97, 0.92))
    material("Physics/Comb", (0.9, 0.1, 0.1))
    material("Physics/Beak", (1.0, 0.7, 0.1))
    material("Physics/Table", (0.25, 0.6, 0.3))
    material("Physics/TableSide", (0.5, 0.32, 0.18))
    material("Physics/Hole", (0.06, 0.04, 0.03))
    material("Physics/Dirt", (0.5, 0.36, 0.22))
    material("Physics/Fence", (0.9, 0.82, 0.6))


def script(name, *components, pos=(0, 0, 0), children=None):
    return node(name, position=pos, components=list(components), children=children)


def kinematic_enemy(name, pos, anim="Idle", colour="Red", yaw=180, extra=()):
    """An enemy whose living body follows its script instead of falling."""
    e = enemy(name, pos, anim, colour, yaw)
    e["components"] += [{"type": "RigidBody", "isKinematic": True}] + list(extra)
    return e


FIXED = {"Player", "Target", "Sun", "Ground", "Backdrop"}


def nearer(lvl, dz):
    """Moves everything the level adds (enemies, props, scripts) `dz` along z, the camera staying."""
    for child in lvl["children"]:
        if child.get("name") in FIXED:
            continue
        p = child.get("position", [0, 0, 0])
        child["position"] = [p[0], p[1], round(p[2] + dz, 4)]
    return lvl


def with_components(e, *components):
    e["components"] += list(components)
    return e


def ball(name, pos, radius, material, mass=1.0, gravity=True, kinematic=False, extra=(), rotation=None):
    return node(name, position=pos, rotation=rotation, scale=(radius * 2,) * 3, components=[
        rigidbody(mass=mass, gravity=gravity, kinematic=kinematic), sphere_collider(0.5),
        mesh_renderer("Sphere", material)] + list(extra))


def points(name, positions):
    return node(name, children=[node(f"P{i}", position=p) for i, p in enumerate(positions)])


def spray(rate=40.0, speed=(3.5, 5.0), size=(0.12, 0.3)):
    return {"type": "ParticleSystem", "material": asset(MAT + "Spray"), "looping": True, "playOnAwake": True,
            "simulationSpace": "World", "rateOverTime": rate, "duration": 1.0, "maxParticles": 200,
            "startLifetime": [0.6, 1.0], "startSpeed": list(speed), "startSize": list(size),
            "startColor": [0.85, 0.95, 1, 0.9], "colorOverLifetimeEnd": [1, 1, 1, 0], "gravityModifier": 0.6,
            "shape": "Cone", "shapeAngle": 8, "shapeRadius": 0.2}


# --- pushes: trampolines, a fountain, a pipe and a launcher -----------------------------------------

def trampolines():
    """Three enemies bounce on trampolines; a pipe spits out a ball and a kicked ball rolls across."""
    pads = [(-2.0, 7.5), (0.0, 9.0), (2.0, 7.5)]
    enemies = [enemy(f"Bouncer{i}", (x, 0.35, z), anim, colour)
               for i, ((x, z), anim, colour) in enumerate(zip(pads, ("Cheer", "Wave", "Dance"),
                                                               ("Red", "Blue", "Green")))]
    extras = []
    for i, (x, z) in enumerate(pads):
        extras.append(node(f"Pad{i}", position=(x, 0.15, z), scale=(1.6, 0.15, 1.6), components=[
            box_collider((0.8, 2, 0.8)), mesh_renderer("Cylinder", MAT + "Trampoline"),
            {"type": "Trampoline", "power": 330}], children=[
            node("Frame", position=(0, -0.35, 0), scale=(1.12, 0.7, 1.12), components=[
                mesh_renderer("Cylinder", MAT + "TrampolineFrame")])]))
    extras += [
        # The pipe holds a ball that it blows out after a few seconds.
        node("PipeBody", position=(-3.2, 0.7, 5.0), scale=(0.7, 0.7, 0.7), components=[
            mesh_renderer("Cylinder", MAT + "Pipe")]),
        block("PipeFloor", (-3.2, 0.05, 5.0), (0.5, 0.1, 0.5), MAT + "Pipe"),
        ball("PipeBall", (-3.2, 0.5, 5.0), 0.25, MAT + "Ball", mass=0.5),
        script("Blower", {"type": "Pipe", "targetRigidbody": ref("PipeBall", "RigidBody"),
                          "sound": ref("Blower", "AudioSource"), "duration": 2.5, "power": 4},
               audio_source("Sounds/Punch")),
        # A ball kicked across the back at the start.
        ball("Kicked", (3.6, 0.3, 11.5), 0.3, MAT + "BallWhite", mass=0.4, rotation=(-12, -90, 0),
             extra=[{"type": "Launcher", "startLaunch": True, "initialLaunchPower": 3.2}]),
    ]
    return nearer(level("PhysicsTrampolines", enemies, extras), -2.0)


def fountain():
    """A fountain holds a beach ball up in its jet; enemies thrown in float up too. Clouds drift by."""
    enemies = [enemy("Left", (-2.3, 0, 7.0), "Idle", "Purple", 150), enemy("Right", (2.3, 0, 7.4), "Wave", "Yellow", 210),
               enemy("Back", (1.4, 0, 11.0), "Cheer", "Orange", 200)]
    extras = [
        node("Pool", position=(0, 0.2, 8.5), scale=(3.0, 0.2, 3.0), components=[
            box_collider((0.72, 2, 0.72)), mesh_renderer("Cylinder", MAT + "Stone")]),
        node("Water", position=(0, 0.41, 8.5), scale=(2.6, 0.02, 2.6), components=[
            mesh_renderer("Cylinder", MAT + "Water")]),
        node("Spout", position=(0, 0.6, 8.5), scale=(0.35, 0.2, 0.35), components=[
            mesh_renderer("Cylinder", MAT + "Stone")]),
        node("Jet", position=(0, 1.9, 8.5), components=[
            box_collider((1.1, 2.6, 1.1), trigger=True), {"type": "FountainLift", "power": 11}]),
        node("Spray", position=(0, 0.8, 8.5), rotation=(-90, 0, 0), components=[spray()]),
        ball("BeachBall", (0, 1.6, 8.5), 0.35, MAT + "Ball", mass=0.3),
    ]
    for i, (x, y, z, speed) in enumerate(((-6, 6.5, 16, 12), (2, 7.5, 18, 8), (-12, 6.0, 20, 15))):
        extras.append(node(f"Cloud{i}", position=(x, y, z), scale=(2.4, 0.9, 1.2), components=[
            mesh_renderer("Sphere", MAT + "BallWhite"), {"type": "ConstantMove", "move": [1, 0, 0], "speed": speed / 30}],
            children=[node("Puff", position=(0.3, 0.4, 0), scale=(0.6, 0.9, 0.8), components=[
                mesh_renderer("Sphere", MAT + "BallWhite")])]))
    return nearer(level("PhysicsFountain", enemies, extras), -1.5)


# --- moving floors, belts and carts -----------------------------------------------------------------

def factory():
    """A belt carries crates to the end; the red button starts the moving floor under three riders, which
    slides them off its end into the spikes; a cart starts shuttling behind them once the first enemy is
    down, its flag riding above it."""
    from gimmick_props import spike_floor
    from level_kit import button, call

    riders = [enemy("RiderA", (-2.4, 0.2, 6.5), "Idle", "Red"), enemy("RiderB", (-0.9, 0.2, 6.5), "Wave", "Blue"),
              enemy("RiderC", (0.6, 0.2, 6.4), "Cheer", "Yellow")]
    worker = with_components(enemy("Worker", (1.8, 0, 10.0), "Idle", "Green"))
    worker["components"][0]["onKilled"] = [{"target": ref("Cart", "ObjectMoveController"), "method": "GoingCar"}]
    riders[0]["components"][0]["onKilled"] = [{"target": ref("Cart", "ObjectMoveController"), "method": "GoingCar"}]
    riders[1]["components"][0]["onKilled"] = [{"target": ref("Cart", "ObjectMoveController"), "method": "GoingCar"}]
    riders[2]["components"][0]["onKilled"] = [{"target": ref("Cart", "ObjectMoveController"), "method": "GoingCar"}]
    route = [(3.2, 1.05, 13.0), (3.2, 1.05, 8.5), (-3.2, 1.05, 8.5)]
    extras = [
        node("MovingFloor", position=(0, 0.1, 6.5), scale=(7.0, 0.2, 2.0), components=[
            box_collider((1, 1, 1)), mesh_renderer("Meshes/UnitCube", MAT + "Belt"),
            {"type": "FloorMove", "TargetDriveSpeed": 1.4, "_forcePower": 8, "DriveDirection": [1, 0, 0],
             "IsOn": False}],
            children=[node(f"Arrow{i}", position=(-0.35 + 0.23 * i, 0.52, 0), scale=(0.06, 0.05, 0.3),
                           components=[mesh_renderer("Cube", MAT + "Arrow")]) for i in range(4)]),
        spike_floor("Shredder", (4.6, 0, 6.5), (2.2, 2.6), "SpikeField4x4", reach=0.7),
        # The belt: an L of boxes under the crates' route.
        block("BeltBack", (3.2, 0.4, 10.75), (1.0, 0.8, 5.5), MAT + "Belt"),
        block("BeltSide", (0, 0.4, 8.5), (7.4, 0.8, 1.0), MAT + "Belt"),
        points("Route", route),
    ] + button("BeltButton", (-1.5, 0.6, 4.8), [call("MovingFloor", "FloorMove", "TurnOn")])
    for i in range(3):
        extras.append(node(f"Crate{i}", position=(3.2, 1.05, 13.0 + 1.3 * i), scale=(0.6, 0.5, 0.6), components=[
            rigidbody(kinematic=True, gravity=False), box_collider((1, 1, 1)),
            mesh_renderer("Meshes/Crate", "Materials/Crate"),
            {"type": "BeltConveyor", "speed": 0.9,
             "positions": [ref(f"Route/P{k}") for k in range(len(route))] if i == 0 else
             [ref(f"Route/P{k}") for k in range(len(route))][:2]}]))
    extras += [
        node("Cart", position=(-2.5, 0.45, 12.5), scale=(1.4, 0.7, 1.0), components=[
            rigidbody(kinematic=True, gravity=False), box_collider((1, 1, 1)),
            mesh_renderer("Meshes/UnitCube", MAT + "Cart"),
            {"type": "ObjectMoveController", "ObjRB": ref("Cart", "RigidBody"), "moveVal": [5, 0, 0], "SPEED": 1.6}]),
        # A flag on a body of its own that keeps its place above the cart.
        node("Flag", position=(-2.5, 1.6, 12.5), components=[
            rigidbody(mass=0.2, gravity=False), {"type": "FreezeRotation", "parentTransform": ref("Cart")}],
            children=[node("Pole", position=(0, 0, 0), scale=(0.05, 0.8, 0.05), components=[
                mesh_renderer("Cylinder", "Materials/Metal")]),
                node("Cloth", position=(0.25, 0.55, 0), scale=(0.5, 0.3, 0.04), components=[
                    mesh_renderer("Cube", MAT + "Arrow")])]),
    ]
    return nearer(level("PhysicsFactory", riders + [worker], extras), -1.5)


# --- spinning props ---------------------------------------------------------------------------------

def drill():
    """A drill whirs up and down in speed, a roll of paper spins on its holder, and a drum turns a
    paddle round before the enemies."""
    enemies = [enemy("Driller", (-2.2, 0, 8.0), "Idle", "Orange"), enemy("Roller", (0.2, 0, 10.0), "Wave", "Purple"),
               enemy("Drummer", (2.4, 0, 8.5), "Cheer", "Red")]
    extras = [
        node("Drill", position=(-2.2, 2.2, 6.6), scale=(1.4, 1.4, 1.4), components=[
            rigidbody(kinematic=True, gravity=False), {"type": "Drill", "minSpeed": 4, "maxSpeed": 14, "duration": 1.2}],
            children=[
                node("Shaft", scale=(0.45, 0.6, 0.45), components=[mesh_renderer("Cylinder", MAT + "Drill")]),
                node("Tip", position=(0, -0.6, 0), rotation=(180, 0, 0), scale=(0.45, 0.7, 0.45), components=[
                    mesh_renderer("Cone", MAT + "Drill")]),
                node("Stripe", position=(0.12, -0.1, 0), rotation=(0, 0, 25), scale=(0.3, 0.08, 0.48), components=[
                    mesh_renderer("Cube", MAT + "DrillStripe")]),
                node("Motor", position=(0, 0.85, 0), scale=(0.7, 0.5, 0.7), components=[
                    mesh_renderer("Meshes/UnitCube", "Materials/Metal")])]),
        block("DrillArm", (-2.2, 3.6, 7.6), (0.3, 0.3, 2.2), "Materials/Metal"),
        block("DrillMast", (-2.2, 1.8, 8.6), (0.3, 3.9, 0.3), "Materials/Metal"),
        block("HolderPost", (0.2, 0.9, 8.2), (0.15, 1.8, 0.15), "Materials/Wood"),
        block("HolderArm", (0.2, 1.75, 7.9), (0.12, 0.12, 0.6), "Materials/Wood"),
        node("Roll", position=(0.2, 1.35, 7.6), rotation=(90, 0, 0), components=[
            rigidbody(kinematic=True, gravity=False), {"type": "ToiletPaper", "minSpeed": 2, "maxSpeed": 9, "duration": 1.5}],
            children=[node("Paper", scale=(0.6, 0.25, 0.6), components=[mesh_renderer("Cylinder", MAT + "Paper")]),
                      node("Mark", position=(0.26, 0, 0), scale=(0.1, 0.52, 0.2), components=[
                          mesh_renderer("Cube", MAT + "Arrow")])]),
        node("Drum", position=(2.4, 1.0, 6.6), rotation=(0, 0, 90), components=[
            rigidbody(kinematic=True, gravity=False), box_collider((0.9, 1.6, 0.9)),
            mesh_renderer("Cylinder", MAT + "Cart"), {"type": "RotateCylinder", "speed": 1.5, "axis": [0, 1, 0]}]),
        # Authored beside the drum; it moves under it at creation and turns with it.
        node("Paddle", position=(2.4, 1.0, 6.05), scale=(1.4, 0.2, 0.5), components=[
            box_collider((1, 1, 1)), mesh_renderer("Meshes/UnitCube", "Materials/Wood"),
            {"type": "RotateCylinderPusher", "parent": ref("Drum")}]),
        block("DrumStandL", (1.6, 0.5, 6.6), (0.15, 1.0, 0.3), "Materials/Metal"),
        block("DrumStandR", (3.2, 0.5, 6.6), (0.15, 1.0, 0.3), "Materials/Metal"),
    ]
    return nearer(level("PhysicsDrill", enemies, extras), -1.8)


def turnstile():
    """A turnstile on a raised stage over a spike bed, a sign that stays upright on it: the button sets it
    turning, and its arms sweep the three standing between them off the stage onto the spikes. A top keeps
    spinning; a coin spins in the air until something hits it."""
    from gimmick_props import spike_floor
    from level_kit import button, call, switch_on

    stage = 0.8
    enemies = [enemy(f"Gate{i}", (0.9 * math.cos(a), stage, 8.0 + 0.9 * math.sin(a)), anim, colour, 180 + 40 * i)
               for i, (a, anim, colour) in enumerate([(math.radians(45), "Idle", "Blue"),
                                                      (math.radians(135), "Wave", "Red"),
                                                      (math.radians(260), "Cheer", "Green")])]
    enemies += [enemy("Spinner", (-2.4, 0, 8.0), "Dance", "Pink"), enemy("Coiner", (2.4, 0, 8.5), "Wave", "Yellow")]
    arms = [node(f"Arm{i}", rotation=(0, 90 * i, 0), scale=(2.6, 0.25, 0.25), components=[
        box_collider((1, 1, 1)), mesh_renderer("Meshes/UnitCube", "Materials/Wood")]) for i in range(2)]
    extras = [
        spike_floor("SpikeBed", (0, 0, 8.0), (4.0, 4.0), "SpikeField4x4", reach=0.35),
        block("Stage", (0, stage / 2, 8.0), (2.4, stage, 2.4), "Materials/Platform"),
        switch_on("Start", "Turnstile"),
        node("Turnstile", position=(0, stage + 0.55, 8.0), active=False, components=[
            rigidbody(kinematic=True, gravity=False),
            {"type": "RotateController", "rotVelocity": [0, 60, 0], "isPysics": True}],
            children=arms + [
                node("Hub", scale=(0.35, 0.6, 0.35), components=[mesh_renderer("Cylinder", "Materials/Metal")]),
                node("Sign", position=(0, 1.0, 0), children=[
                    node("Board", scale=(1.2, 0.5, 0.06), components=[mesh_renderer("Cube", MAT + "Arrow")]),
                    node("Arrow", position=(0, 0, -0.05), rotation=(0, 0, 45), scale=(0.2, 0.2, 0.05),
                         components=[mesh_renderer("Cube", MAT + "Cart")])],
                     components=[{"type": "RotationFixer", "rotationAxis": [0, 0, 0]}])]),
        block("Post", (0, stage + 0.3, 8.0), (0.2, 0.6, 0.2), "Materials/Metal"),
        node("Top", position=(-2.4, 0.35, 6.6), scale=(0.9, 0.12, 0.9), components=[
            rigidbody(mass=2, angular_drag=2, freeze="FreezePosition"), box_collider((0.75, 2, 0.75)),
            mesh_renderer("Cylinder", MAT + "Top"), {"type": "ContinuousRotation", "rotationSpeed": [0, 6, 0]}],
            children=[node("Stripe", position=(0.25, 1.1, 0), scale=(0.4, 0.3, 0.12), components=[
                mesh_renderer("Cube", MAT + "BallWhite")])]),
        node("Coin", position=(2.4, 1.6, 6.8), rotation=(90, 0, 0), scale=(0.8, 0.06, 0.8), components=[
            rigidbody(mass=0.5, gravity=False), box_collider((0.7, 2, 0.7)), mesh_renderer("Cylinder", MAT + "Coin"),
            {"type": "InitialAngularVelocity", "initialAngularVelocity": [0, 5, 0], "stopIfCollisionEnter": True}],
            children=[node("Face", position=(0, 1.05, 0), scale=(0.4, 0.2, 0.15), components=[
                mesh_renderer("Cube", MAT + "Cart")])]),
    ] + button("TurnButton", (1.4, 0.6, 5.6), [call("Start", "ReactionActive", "Reaction")])
    return nearer(level("PhysicsTurnstile", enemies, extras), -2.0)


# --- orbits -----------------------------------------------------------------------------------------

def orbit():
    """Enemies ride a carousel round a pole with a moon circling its top and a purple ball chasing the
    moon; the red button raises a spiked grinder on the riders' circle, which takes each rider that comes
    round to it. A spiral of steps winds round a column beside it."""
    from gimmick_props import spike_floor
    from level_kit import button, call, kill_zone, switch_on

    gx, gz = -1.9 * math.cos(math.radians(45)), 9.0 + 1.9 * math.sin(math.radians(45))
    riders = [kinematic_enemy(f"Rider{i}", (0, 0, 9.0), anim, colour)
              for i, (anim, colour) in enumerate((("Dance", "Red"), ("Wave", "Blue"), ("Cheer", "Green"),
                                                  ("Idle", "Yellow")))]
    steps = [node(f"Step{i}", position=(3.2, 0.2, 10), scale=(0.8, 0.25, 0.8), components=[
        rigidbody(kinematic=True, gravity=False), box_collider((1, 1, 1)), mesh_renderer("Meshes/UnitCube", MAT + "Cart")])
        for i in range(7)]
    extras = [
        block("CarouselFloor", (0, 0.05, 9.0), (5.2, 0.1, 5.2), "Materials/Props/Platform"),
        node("Pole", position=(0, 1.8, 9.0), scale=(0.2, 1.8, 0.2), components=[mesh_renderer("Cylinder", "Materials/Metal")]),
        node("Centre", position=(0, 0, 9.0)),
        script("Carousel", {"type": "CarouselMovement", "objects": [ref(f"Enemies/Rider{i}") for i in range(4)],
                            "centerPoint": ref("Centre"), "radius": 1.9, "speed": 60, "angleOffset": -90}),
        node("Grinder", active=False, position=(gx, 0, gz), children=[
            spike_floor("Spikes", (0, 0.1, 0), (1.0, 1.0), "SpikeField4x4", reach=0.3),
            node("Roller", position=(0, 0.9, 0), rotation=(0, 45, 90), scale=(0.7, 0.5, 0.7), components=[
                mesh_renderer("Cylinder", "Materials/Gimmicks/Spike")]),
            kill_zone("Teeth", (0, 1.0, 0), (0.9, 2.0, 0.9))]),
        switch_on("GrinderUp", "Grinder"),
        ball("Moon", (0, 3.9, 7.8), 0.3, MAT + "Moon", gravity=False, kinematic=True, extra=[
            {"type": "RotateAroundTarget", "target": ref("PoleTop"), "offset": [0, 0, -1.4], "speed": 70}]),
        node("PoleTop", position=(0, 3.9, 9.0)),
        ball("Chaser", (-3, 4.5, 9), 0.22, MAT + "Homing", mass=0.5, gravity=False),
        script("Homing", {"type": "GravitationManager", "HomingRigidbody": ref("Chaser", "RigidBody"),
                          "TgtTransform": ref("Moon"), "Speed": 3, "MaxForce": 6, "Kp": 3, "Ki": 0.1, "Kd": 0.05}),
        node("Column", position=(3.2, 1.4, 10), scale=(0.3, 1.4, 0.3), components=[
            mesh_renderer("Cylinder", "Materials/Wood")]),
        node("Spiral", position=(3.2, 0, 10), components=[
            {"type": "SpiralPlacement", "targetObjects": [ref(f"Step{i}") for i in range(7)], "spiralRadius": 0.7,
             "angleOffset": -45, "xFactor": 0.05, "yFactor": 0.05, "heightFactor": 0.4, "heightOffset": 0.2}]),
    ] + steps + button("GrinderButton", (-2.4, 0.6, 6.4), [call("GrinderUp", "ReactionActive", "Reaction")])
    return nearer(level("PhysicsOrbit", riders, extras), -1.5)


# --- hinges and a hen -------------------------------------------------------------------------------

def ninja():
    """Tatami panels flip down and up again in front of a ninja house, showing the enemies behind them;
    a hen struts round in a circle until the hand takes it."""
    # They stand clear of the panels: a punching pose swinging into a panel would kill them by impact.
    enemies = [enemy(f"Ninja{i}", (x, 0, 9.5), anim, "Black", 180)
               for i, (x, anim) in enumerate(((-2.0, "Idle"), (0.0, "Wave"), (2.0, "Idle")))]
    extras = [block("Wall", (0, 1.5, 10.3), (7.0, 3.0, 0.3), MAT + "Tatami"),
              block("Roof", (0, 3.1, 9.6), (7.4, 0.2, 1.8), MAT + "TatamiEdge")]
    for i, x in enumerate((-2.0, 0.0, 2.0)):
        # On the hand's layer: a panel never kills by impact, and one that closes between the hand and
        # the enemy it holds lets the enemy through instead of pinning it against the hand's joints.
        extras.append(node(f"Tatami{i}", position=(x, 1.05, 7.9), scale=(1.6, 2.0, 0.12), layer="Player", components=[
            rigidbody(mass=3, angular_drag=1), box_collider((1, 1, 1)), mesh_renderer("Meshes/UnitCube", MAT + "Tatami"),
            {"type": "HingeJoint", "anchor": [0, -0.5, 0], "axis": [1, 0, 0], "useSpring": True,
             "spring": {"spring": 60, "damper": 8, "targetPosition": 0}, "useLimits": True,
             "limits": {"min": -88, "max": 2}},
            {"type": "NinjaTatami", "spring": 60, "openAngle": -85, "closeAngle": 0,
             "open_t_time": 2.2 + 0.3 * i, "close_t_time": 0.7 + 0.2 * i}],
            children=[node("Edge", position=(0, 0.45, -0.6), scale=(1.0, 0.08, 0.3), components=[
                mesh_renderer("Cube", MAT + "TatamiEdge")])]))
    extras.append(hen("Hen", (-1.5, 0, 4.8)))
    return level("PhysicsNinja", enemies, extras)


def hen(name, pos):
    """A white hen the hand can grab, walking a circle with its Hen script."""
    return node(name, position=pos, rotation=(0, 90, 0), components=[
        rigidbody(mass=2, kinematic=True, gravity=False), box_collider((0.5, 0.5, 0.6), (0, 0.3, 0)),
        {"type": "ThrowableObject", "rigidbody": ref(name, "RigidBody"), "rigidbodyList": [ref(name, "RigidBody")],
         "grabPointRootList": [ref(f"{name}/GrabTop")], "gravity": -29.8},
        {"type": "ObjectDefinition", "objectType": "Prop"},
        {"type": "Hen", "speed": 1.2, "radius": 1.3}],
        children=[
            node("Body", position=(0, 0.3, 0), scale=(0.45, 0.42, 0.6), components=[mesh_renderer("Sphere", MAT + "Hen")]),
            node("Head", position=(0, 0.62, 0.25), scale=(0.24, 0.26, 0.24), components=[mesh_renderer("Sphere", MAT + "Hen")]),
            node("Comb", position=(0, 0.78, 0.25), scale=(0.06, 0.12, 0.16), components=[mesh_renderer("Cube", MAT + "Comb")]),
            node("Beak", position=(0, 0.6, 0.4), rotation=(90, 0, 0), scale=(0.08, 0.1, 0.08), components=[
                mesh_renderer("Cone", MAT + "Beak")]),
            node("Tail", position=(0, 0.45, -0.3), rotation=(-30, 0, 0), scale=(0.25, 0.3, 0.1), components=[
                mesh_renderer("Cube", MAT + "Hen")]),
            node("GrabTop", position=(0, 0.55, 0))])


# --- whack-a-mole games -----------------------------------------------------------------------------

def holed_plate(name, centre, size, holes, hole_size, material, thickness=0.2):
    """A flat plate with square gaps at `holes` (x, z), built from strips so the moles come up through
    real openings."""
    cx, top, cz = centre
    w, d = size
    xs = sorted({x for x, _ in holes})
    zs = sorted({z for _, z in holes})
    h = hole_size / 2
    y = top - thickness / 2
    parts = []

    def add(x0, x1, z0, z1):
        if x1 - x0 > 1e-3 and z1 - z0 > 1e-3:
            parts.append(block(f"{name}{len(parts)}", ((x0 + x1) / 2, y, (z0 + z1) / 2), (x1 - x0, thickness, z1 - z0),
                               material))

    # Rows between the hole rows run the whole width; in each hole row the pieces sit between holes.
    z_edges = [cz - d / 2] + [e for z in zs for e in (z - h, z + h)] + [cz + d / 2]
    for k in range(0, len(z_edges), 2):
        add(cx - w / 2, cx + w / 2, z_edges[k], z_edges[k + 1])
    for z in zs:
        x_edges = [cx - w / 2] + [e for x in xs if (x, z) in holes for e in (x - h, x + h)] + [cx + w / 2]
        for k in range(0, len(x_edges), 2):
            add(x_edges[k], x_edges[k + 1], z - h, z + h)
    return parts


def mogura_table():
    """A whack-a-mole table: moles pop up from random free holes and duck away again; hit them all."""
    holes = [(x, z) for z in (7.4, 9.0) for x in (-1.6, 0.0, 1.6)]
    top = 1.0
    table = holed_plate("Top", (0, top, 8.2), (5.2, 3.2), holes, 1.05, MAT + "Table")
    extras = table + [
        # Seen through the openings: the dark inside of the table (drawn only, the moles pass it).
        node("Inside", position=(0, 0.3, 8.2), scale=(5.1, 0.05, 3.1), components=[
            mesh_renderer("Cube", MAT + "Hole")]),
        block("Front", (0, 0.45, 6.55), (5.2, 0.9, 0.1), MAT + "TableSide"),
        block("Back", (0, 0.45, 9.85), (5.2, 0.9, 0.1), MAT + "TableSide"),
        block("SideL", (-2.65, 0.45, 8.2), (0.1, 0.9, 3.4), MAT + "TableSide"),
        block("SideR", (2.65, 0.45, 8.2), (0.1, 0.9, 3.4), MAT + "TableSide"),
        node("Points", children=[node(f"P{i}", position=(x, top - 0.9, z)) for i, (x, z) in enumerate(holes)]),
        node("Table", components=[{"type": "MoguraTable", "spawnPoints": [ref(f"Points/P{i}") for i in range(len(holes))],
                                   "popUpDelay": 0.7, "appearTime": 1.6}]),
    ]
    # Dark rings drawn over the openings, so the holes read from the camera's low angle.
    extras += [node(f"Rim{i}", position=(x, top + 0.01, z), scale=(1.25, 0.02, 1.25), components=[
        mesh_renderer("Cylinder", MAT + "Hole")]) for i, (x, z) in enumerate(holes)]
    moles = [kinematic_enemy(f"Mole{i}", (0, -3 - i, 8.2), "Cheer", colour, 180, extra=[
        {"type": "Mogura", "table": ref("Table", "MoguraTable"), "hideDepth": 1.8}])
        for i, colour in enumerate(("Orange", "Green", "Purple"))]
    return nearer(level("GamesMoguraTable", moles, extras), -1.0)


def mogura_holes():
    """Moles rise from holes in a raised stage, taunt, sink and tunnel to another free hole."""
    holes = [(-2.0, 7.0), (0.0, 7.6), (2.0, 7.0), (-1.0, 9.6), (1.0, 9.6)]
    top = 1.2
    stage = holed_plate("Stage", (0, top, 8.3), (6.4, 4.6), holes, 1.1, MAT + "Dirt", thickness=0.3)
    extras = stage + [
        block("Skirt", (0, 0.5, 5.95), (6.4, 1.0, 0.1), MAT + "TableSide"),
        node("Holes", components=[{"type": "Mogura2Manager"}],
             children=[node(f"Hole_{i}", position=(x, top, z)) for i, (x, z) in enumerate(holes)]),
    ]
    for i, (x, z) in enumerate(holes):
        extras.append(node(f"Rim{i}", position=(x, top + 0.01, z), scale=(1.35, 0.02, 1.35), components=[
            mesh_renderer("Cylinder", MAT + "Hole")]))
    moles = [kinematic_enemy(f"Mole{i}", (0, top - 2.2, 8.3), "Cheer", colour, 180, extra=[
        {"type": "Mogura2", "popUpHeight": 2.0, "startDelay": 0.4 + 0.6 * i, "moveDelay": 0.5, "aoriDelay": 1.8,
         "moveSpeed": 5}]) for i, colour in enumerate(("Red", "Blue", "Yellow"))]
    return nearer(level("GamesMogura2", moles, extras), -1.0)


def whack_a_mole():
    """Moles pop up behind a fence at random places along it; hit them while they are up."""
    extras = [block("Fence", (0, 0.6, 6.8), (8.0, 1.2, 0.2), MAT + "Fence")]
    extras += [block(f"Slat{i}", (-3.75 + 0.75 * i, 1.3, 6.75), (0.2, 0.3, 0.15), MAT + "Fence") for i in range(11)]
    extras.append(block("Trench", (0, 0.01, 7.8), (8.0, 0.02, 1.2), MAT + "Dirt"))
    moles = [kinematic_enemy(f"Mole{i}", (x, -1.9, 7.8), "Cheer", colour, 180, extra=[
        {"type": "WhackAMole", "popUpHeight": 1.9, "popUpDuration": 2.2 + 0.3 * i, "moveDelay": 0.6 + 0.2 * i,
         "moveRangeX": [-3.2, 3.2]}]) for i, (x, colour) in enumerate(((-2, "Pink"), (0.5, "Blue"), (2.5, "Green")))]
    return nearer(level("GamesWhackAMole", moles, extras), -1.0)


LEVELS = [(t["name"], t) for t in (trampolines(), fountain(), factory(), drill(), turnstile(), orbit(), ninja(),
                                   mogura_table(), mogura_holes(), whack_a_mole())]
TABLE_A = [name for name, _ in LEVELS]
TABLE_B = list(TABLE_A)
