"""Levels of level scripts that move things by tweens or each step.

LEVELS lists (name, template) pairs written under Levels/; TABLE_A and TABLE_B are the names, in play
order, appended to the two level tables after the first levels.
"""

import math

from engine_schema import box_collider, mesh_renderer, node, ref, rigidbody, sphere_collider
from levels import block, enemy, level

HEAD = "mixamorig1_Hips/mixamorig1_Spine/mixamorig1_Spine2/mixamorig1_Head"


def with_scripts(enemy_node, *components):
    """An enemy carrying extra scripts on its own object."""
    enemy_node["components"] = enemy_node["components"] + list(components)
    return enemy_node


def script(name, *components, pos=(0, 0, 0), children=None):
    return node(name, position=pos, components=list(components), children=children)


def ball(name, pos, radius, material, kinematic=True, extra=()):
    return node(name, position=pos, scale=(radius * 2, radius * 2, radius * 2), components=[
        rigidbody(mass=5, kinematic=kinematic), sphere_collider(0.5), mesh_renderer("Sphere", material)] + list(extra))


def carousel_level():
    """A turntable of enemies going round and round, each at its own dance speed."""
    colours = ["Red", "Blue", "Green", "Yellow", "Purple", "Orange"]
    ring = []
    for i, colour in enumerate(colours):
        a = i * 2 * math.pi / len(colours)
        ring.append(enemy(f"Rider{i}", (2.2 * math.sin(a), 0.25, 2.2 * math.cos(a)), "Dance", colour,
                          math.degrees(a) + 180))
    extras = [
        # The cylinder primitive is 2 high; the square collider reaches past the riders' ring.
        node("Turntable", position=(0, 0.125, 7), scale=(5.6, 0.125, 5.6), components=[
            box_collider((0.9, 2, 0.9)), mesh_renderer("Cylinder", "Materials/Props/Platform")],
             children=[node("Stripe", position=(0, 1.05, 0), scale=(0.95, 0.2, 0.12), components=[
                 mesh_renderer("Cube", "Materials/Wood")])]),
        script("Spin", {"type": "Carousel", "carousel": ref("Enemies"), "speed": 0.5},
               {"type": "Carousel", "carousel": ref("Turntable"), "speed": 0.5}),
    ] + [script(f"Tempo{i}", {"type": "AnimatorSpeedSetter", "animator": ref(f"Enemies/Rider{i}", "Animator"),
                                "_minSpeed": 0.6, "_maxSpeed": 1.4}) for i in range(len(colours))]
    lvl = level("MotionCarousel", ring, extras)
    enemies = next(c for c in lvl["children"] if c["name"] == "Enemies")
    enemies["position"] = [0, 0, 7]
    return lvl


def conveyor_level():
    """A belt that keeps feeding enemies to the player."""
    riders = [enemy(f"Passenger{i}", (0, 0.5, 8 + 2.2 * i), "Idle", ["Red", "Blue", "Green", "Yellow"][i], 180)
              for i in range(4)]
    extras = [
        node("Belt", position=(0, 0.25, 10), scale=(2.2, 0.5, 12), components=[
            box_collider((1, 1, 1)), mesh_renderer("Cube", "Materials/Metal"),
            {"type": "Conveyor", "direction": "Backward", "TargetDriveSpeed": 1.2, "forcePower": 30}]),
        block("RailL", (-1.2, 0.6, 10), (0.2, 0.3, 12), "Materials/Wood"),
        block("RailR", (1.2, 0.6, 10), (0.2, 0.3, 12), "Materials/Wood"),
    ]
    return level("MotionConveyor", riders, extras)


def car_level():
    """A car driving down a raised road with a driver and a passenger; off the end it blows up."""
    driver = enemy("Driver", (0, 1.9, 12.5), "Idle", "Red", 180)
    passenger = enemy("Passenger", (0.7, 1.9, 12.5), "SittingTalk", "Blue", 180)
    walkers = [enemy("Waiter", (-2.2, 0, 6), "Wave", "Green"), enemy("Watcher", (2.3, 0, 7), "Cheer", "Yellow")]
    extras = [
        block("Road", (0, 0.6, 12), (2.6, 1.2, 12), "Materials/Props/Platform"),
        node("Car", position=(0, 1.7, 13.5), rotation=(0, 180, 0), components=[
            rigidbody(mass=200, freeze="FreezeRotation"), box_collider((1.8, 1.0, 3.0)),
            mesh_renderer("Cube", "Materials/Enemy_Orange"),
            # Fast enough to reach the end of the road with its crew while the hand deals with the two in front.
            {"type": "Car", "speed": 4.5, "enemy": ref("Enemies/Driver", "RigidBody"), "offset": [-0.45, 0.5, 0],
             "bomb": ref("Bomb", "Gimic")}],
             children=[node("Seat", position=(-0.45, 0.5, 0)),
                       node("Hood", position=(0, 0.25, -1.1), scale=(1.0, 0.5, 0.3), components=[
                           mesh_renderer("Cube", "Materials/Metal")])]),
        # A puff of exhaust that keeps its distance behind the car.
        node("Exhaust", position=(0, 1.6, 15.4), scale=(0.5, 0.5, 0.5), components=[
            mesh_renderer("Sphere", "Materials/Trail"), {"type": "CameraFollow", "target": ref("Car")}]),
        script("PassengerSeat", {"type": "Sit", "seat": ref("Car/Seat"), "body": ref("Enemies/Passenger", "RigidBody"),
                                 "offset": [0, 0, 0], "angleOffset": [0, 0, 0]}),
        script("Bomb", {"type": "Gimic", "onGimic": [
            {"target": ref("Enemies/Driver", "Enemy"), "method": "SetDead"},
            {"target": ref("Enemies/Passenger", "Enemy"), "method": "SetDead"}]}),
    ]
    return level("MotionCar", [driver, passenger] + walkers, extras, ground_size=(24, 1, 44))


def pendulum_start(anchor, sections, length, start_index, step_degrees):
    """Where the pendulum's points start (the simulator's own start: a chain curling from a raised
    direction by `step_degrees` a section), so the ball can be authored held up where it will begin."""
    side = -1.0 if start_index % 2 else 1.0
    height = 0.6 - 0.1 * (start_index // 2)
    n = math.hypot(side, height)
    dx, dy = side / n, height / n
    x, y, z = anchor
    points = []
    for k in range(sections):
        a = math.radians(step_degrees * k)
        x += (dx * math.cos(a) - dy * math.sin(a)) * length
        y += (dx * math.sin(a) + dy * math.cos(a)) * length
        points.append((round(x, 3), round(y, 3), z))
    return points


def pendulum_level():
    """A wrecking ball held up on its chain at the left; the button lets it go, and it swings along the
    ledge under the gantry and sweeps the queue off its end into the spikes, back and forth (too slow
    to kill by itself: a knock must pass 13 m/s). A gawker in front, out of its reach, and an owl cannot
    take their eyes off it."""
    from gimmick_props import spike_floor
    from level_kit import button, call, switch_on

    sections, length, pivot = 4, 0.95, (0, 6.0, 9)
    queue = [with_scripts(enemy("Gawker", (-1.8, 0, 6.5), "Idle", "Purple"),
                          {"type": "Animator", "humanoid": {"Head": HEAD}}),
             enemy("Q1", (-1.3, 1.0, 9), "Idle", "Red"), enemy("Q2", (-0.1, 1.0, 9.1), "Wave", "Green"),
             enemy("Q3", (1.0, 1.0, 8.9), "Cheer", "Blue", 200)]
    start = pendulum_start(pivot, sections, length, 7, 12)
    hinges = [ball(f"Link{i}", start[i], 0.18, "Materials/Metal") for i in range(sections - 1)]
    # Low enough that the ball passes at chest height through the queue on the ledge.
    hinges.append(ball("WreckingBall", start[-1], 0.45, "Materials/Enemy_Black"))
    # The pendulum scales each joint to (0.5, 0.5, length): the drawn link is a thin child of it.
    joints = [node(f"Chain{i}", scale=(0.5, 0.5, 1), children=[node("Link", scale=(0.24, 0.24, 1), components=[
        mesh_renderer("Cube", "Materials/Metal")])]) for i in range(sections)]
    extras = [
        block("Gantry", (0, 6.2, 9), (9.5, 0.3, 0.3), "Materials/Wood"),
        block("PostL", (-4.6, 3.1, 9), (0.3, 6.2, 0.3), "Materials/Wood"),
        block("PostR", (4.6, 3.1, 9), (0.3, 6.2, 0.3), "Materials/Wood"),
        block("Ledge", (-0.2, 0.5, 9), (4.4, 1.0, 1.6), "Materials/Platform"),
        spike_floor("Pit", (3.2, 0, 9), (2.4, 2.4), "SpikeField4x4", reach=0.9),
        node("Pivot", position=pivot, active=False, components=[{
            "type": "Pendulum", "sectionLength": length, "_startIndex": 7, "_startAngleOffset": 12,
            "hinges": [ref(h["name"]) for h in hinges], "joints": [ref(j["name"]) for j in joints],
            "color": [0.25, 0.25, 0.3, 1], "renderers": [ref("WreckingBall", "MeshRenderer")]}]),
        switch_on("Release", "Pivot"),
        # The gawker's head follows a marker that keeps turning to the ball.
        node("GawkerGaze", position=(-1.8, 1.6, 6.5)),
        script("GazeAtBall", {"type": "xo_62_lookat", "head": ref("GawkerGaze"), "point": ref("WreckingBall")}),
        script("GawkerHead", {"type": "HeadFollower", "animator": ref("Enemies/Gawker", "Animator"),
                              "target": ref("GawkerGaze")}),
        block("Perch", (2.8, 0.6, 5), (0.6, 1.2, 0.6), "Materials/Wood"),
        node("OwlHead", position=(2.8, 1.5, 5), scale=(0.6, 0.6, 0.6), components=[
            mesh_renderer("Sphere", "Materials/Enemy_Yellow")],
             children=[node("Beak", position=(0, 0, 0.5), scale=(0.3, 0.3, 0.4), components=[
                 mesh_renderer("Cube", "Materials/Enemy_Orange")])]),
        script("OwlWatch", {"type": "xo_62_lookat", "head": ref("OwlHead"), "point": ref("WreckingBall")}),
    ] + button("ReleaseButton", (1.2, 0.9, 5.4), [call("Release", "ReactionActive", "Reaction")]) + hinges + joints
    lvl = level("MotionPendulum", queue, extras)
    camera = lvl["children"][0]["children"][0]
    camera["components"].append({"type": "CameraLookAt", "target": ref("Focus")})
    lvl["children"].append(node("Focus", position=(0, 1.2, 7.5)))
    return lvl


def hop_level():
    """A pond of hoppers: chicks bounce off the ground, a frog leaps and spins, one jumps out of its hole;
    thorny branches hang over the frog and the hole, and a leap that goes too high ends in them."""
    from gimmick_props import spike_floor

    hoppers = [
        with_scripts(enemy("Chick1", (-1.6, 0, 6), "Idle", "Yellow"), {"type": "JumpChick", "jumpForce": 5}),
        with_scripts(enemy("Chick2", (1.6, 0, 6.5), "Idle", "Yellow"), {"type": "JumpChick", "jumpForce": 4}),
        with_scripts(enemy("Frog", (0, 0, 8), "Idle", "Green"),
                     {"type": "DogezaFrog", "jumpInterval": 2.5, "jumpPower": [0, 400, 0], "rotatePower": [0, 0, 0]}),
        with_scripts(enemy("Mole", (-0.5, 0, 10.5), "Wave", "Purple"),
                     {"type": "HoleGroundJumpingEnemy", "jumpPower": 7, "jumpInterval": 3}),
    ]
    extras = [
        ball("Bouncer", (2.6, 1.5, 9), 0.35, "Materials/Enemy_Pink", kinematic=False,
             extra=[{"type": "Jump", "jumpForce": 6}]),
        block("Pond", (0, 0.02, 8), (5, 0.04, 4), "Materials/Enemy_Blue"),
    ]
    # Upside down: the points hang under the branch, the kill volume a little below them, clear of a
    # standing head.
    for name, (x, z) in (("ThornsFrog", (0, 8)), ("ThornsHole", (-0.5, 10.5))):
        thorns = spike_floor(name, (x, 3.5, z), (1.4, 1.4), "SpikeField4x4", reach=0.5)
        thorns["rotation"] = [180, 0, 0]
        extras += [thorns, block(name + "Branch", (x, 3.85, z), (2.2, 0.25, 0.3), "Materials/Wood")]
    return level("MotionHoppers", hoppers, extras)


def ring_level():
    """A guard walks a ring round a post; punched, the corpse slides off. A pulley holds a crate over the
    minion; its red button lets the crate drop on him."""
    from level_kit import kill_zone

    guard = with_scripts(enemy("Guard", (2, 0, 0), "Walk", "Red"))
    others = [enemy("Boss", (0, 0, 6), "Fight", "Black"), enemy("Minion", (3.0, 0, 6.1), "Idle", "Blue", 200)]
    extras = [
        block("Post", (0, 0.5, 0), (0.4, 1.0, 0.4), "Materials/Wood"),
        script("Walkabout", {"type": "qe_1", "enemy": ref("Enemies/Guard", "Enemy"), "timeOffset": 0,
                             "colliders1": [ref("Enemies/Guard", "CapsuleCollider")],
                             "colliders2": [ref("Post", "BoxCollider")]}),
        script("SlideAway", {"type": "GoodByeDeathPerson", "enemy": ref("Enemies/Guard", "Enemy")}),
        # The pulley: a wheel that keeps winding and a crate hanging from it until its button is hit.
        node("Wheel", position=(3, 4.2, 6), children=[
            node("Disc", rotation=(90, 0, 0), scale=(1.2, 0.1, 1.2), components=[mesh_renderer("Cylinder", "Materials/Metal")]),
            node("Spoke", position=(0, 0, -0.15), scale=(1.1, 0.15, 0.05), components=[mesh_renderer("Cube", "Materials/Wood")])]),
        block("Rope", (3, 3.55, 6), (0.05, 1.0, 0.05), "Materials/Wood"),
        node("Crate", position=(3, 2.8, 6), scale=(0.9, 0.9, 0.9), components=[
            rigidbody(mass=20, kinematic=True, gravity=False, freeze="FreezeAll"), box_collider((1, 1, 1)),
            mesh_renderer("Meshes/Crate", "Materials/Crate"),
            {"type": "ConstraintsUnlocker"}, {"type": "LumoGravityEnableEvent"}], children=[
            # The crate's weight: whoever it comes down on is done for.
            kill_zone("Crush", (0, -0.62, 0), (1.0, 0.3, 1.0), direction=(0, -1, 0))]),
        node("Pulley", components=[{"type": "PulleyController", "anchor": ref("Wheel"), "deltaRotationSpeed": 2,
                                    "load": ref("Crate", "RigidBody")}]),
        # A body held still, so the hand's kinematic body meets it (it pressed nothing without one).
        node("Button", position=(1.6, 0.3, 4.5), scale=(0.8, 0.3, 0.8), tag="Button", components=[
            rigidbody(mass=1, gravity=False, freeze="FreezeAll"), box_collider((1, 2, 1)),
            mesh_renderer("Cylinder", "Materials/Enemy_Red"),
            {"type": "Gimic", "onGimic": [
                {"target": ref("Pulley", "PulleyController"), "method": "OnGimmick"},
                {"target": ref("Crate", "ConstraintsUnlocker"), "method": "UnlockConstraints"},
                {"target": ref("Crate", "LumoGravityEnableEvent"), "method": "SetGravityEnable"}]}]),
        # A bomb keeps a halo of balloons round itself and spins; a falling star comes round again.
        ball("HaloBomb", (-3, 4.5, 10), 0.5, "Materials/Enemy_Black", kinematic=False),
        script("Halo", {"type": "Circle", "bomb": ref("HaloBomb", "RigidBody"), "enemyNum": 6, "radius": 1.2,
                        "angleOffset": 15, "offset": 0,
                        "enemies": [ref(f"Balloon{i}", "RigidBody") for i in range(6)]}),
        node("Star", position=(3.5, 6, 12), scale=(0.4, 0.4, 0.4), components=[
            mesh_renderer("Sphere", "Materials/Enemy_Yellow"), rigidbody(mass=1, drag=2), sphere_collider(0.5),
            {"type": "Loop", "under": 0.6, "over": 7}]),
    ] + [ball(f"Balloon{i}", (-3, 4.5, 10), 0.25, "Materials/Enemy_Pink", kinematic=False) for i in range(6)]
    lvl = level("MotionRing", [guard] + others, extras)
    for c in lvl["children"]:
        if c["name"] == "HaloBomb" or c["name"].startswith("Balloon"):
            c["components"][0]["useGravity"] = False
    return lvl


LEVELS = [(t["name"], t) for t in (carousel_level(), conveyor_level(), car_level(), pendulum_level(), hop_level(),
                                   ring_level())]
TABLE_A = [name for name, _ in LEVELS]
TABLE_B = list(TABLE_A)
