"""Levels of level scripts for contacts, triggers, events, input and time.

LEVELS lists (name, template) pairs written under Levels/; TABLE_A and TABLE_B are the names, in play
order, appended to the two level tables after the first levels. generate_assets writes the materials,
clips and state machines these levels need (under Materials/Contacts/ and Animations/Contacts*).

Paths in refs start at the level root: enemies live under "Enemies/", everything else at the root.
"""

from engine_schema import (animator, asset, audio_source, box_collider, fixed_joint, mesh_renderer, nested, node,
                           ref, rigidbody, sphere_collider)
from gimmick_props import EVERYTHING, event, particles
from level_kit import button
from levels import block, enemy, level

MAT = "Materials/Contacts/"
GMAT = "Materials/Gimmicks/"
RING = "Meshes/Gimmicks/SwirlRing"

# Layers for CommonGimmick masks: dead parts, living parts, a living enemy's body.
ENEMY_LAYERS = (1 << 6) | (1 << 9) | (1 << 10)


def mat(name):
    return MAT + name


def part(name, pos, size, material, mesh="Cube", rotation=None):
    """A drawn piece without physics."""
    return node(name, position=pos, rotation=rotation, scale=size, components=[mesh_renderer(mesh, material)])


def trigger(name, pos, size, *components, rotation=None, children=None):
    return node(name, position=pos, rotation=rotation, components=[box_collider(size, trigger=True)] + list(components),
                children=children)


def script(name, *components, pos=None):
    return node(name, position=pos, components=list(components))


def with_components(e, *components):
    e["components"] = e["components"] + list(components)
    return e


def puff(name, colour=(1, 0.85, 0.4, 1), count=30, active=None):
    """A one-off burst of flash and smoke, played when switched on."""
    return node(name, active=active, components=[particles(
        "Flash", duration=0.4, maxParticles=40, startLifetime=[0.2, 0.4], startSpeed=[3, 7], startSize=[0.4, 0.9],
        startColor=list(colour), colorOverLifetimeEnd=[1, 0.3, 0.05, 0], sizeOverLifetimeEnd=1.6,
        bursts=[{"time": 0, "count": count}], shape="Sphere", shapeRadius=0.3)], children=[
        node("Smoke", components=[particles(
            "Smoke", duration=1.2, maxParticles=24, startLifetime=[0.8, 1.4], startSpeed=[0.5, 1.5],
            startSize=[0.6, 1.1], startColor=[0.75, 0.72, 0.7, 0.7], colorOverLifetimeEnd=[1, 1, 1, 0],
            sizeOverLifetimeEnd=2.0, gravityModifier=-0.05, drag=1.0, bursts=[{"time": 0.03, "count": 16}],
            shape="Sphere", shapeRadius=0.4)])])


# --- assets -----------------------------------------------------------------------------------------

def generate_assets(write_json, out, material):
    for name, colour in [("Sand", (0.93, 0.80, 0.55)), ("Fence", (0.75, 0.45, 0.25)), ("BullHide", (0.30, 0.18, 0.12)),
                         ("Horn", (0.96, 0.94, 0.86)), ("Board", (0.20, 0.24, 0.30)), ("LampOff", (0.45, 0.45, 0.48)),
                         ("Flag", (0.95, 0.15, 0.2)), ("ClockFace", (0.98, 0.97, 0.92)), ("ClockHand", (0.1, 0.1, 0.1)),
                         ("PortalA", (0.25, 0.65, 1.0)), ("PortalB", (1.0, 0.6, 0.15)), ("EnemyPortal", (0.7, 0.3, 1.0)),
                         ("Cannon", (0.22, 0.24, 0.28)), ("CannonBand", (0.85, 0.68, 0.2)), ("Wheel", (0.45, 0.28, 0.15)),
                         ("Belt", (0.25, 0.25, 0.27)), ("Roller", (0.75, 0.1, 0.1)), ("Grinder", (0.95, 0.75, 0.1)),
                         ("Spike", (0.8, 0.82, 0.86)), ("BoardCell", (0.96, 0.96, 0.94)), ("Cross", (0.2, 0.35, 0.9)),
                         ("Circle", (0.95, 0.2, 0.25)), ("Train", (0.2, 0.55, 0.35)), ("TrainRoof", (0.85, 0.2, 0.15)),
                         ("Rail", (0.55, 0.55, 0.6)), ("Sleeper", (0.4, 0.28, 0.18)), ("Truck", (0.95, 0.55, 0.1)),
                         ("Window", (0.6, 0.85, 1.0)), ("AntBody", (0.55, 0.12, 0.08)), ("AntBodyAlt", (0.1, 0.1, 0.12)),
                         ("Stand", (0.9, 0.9, 0.95))]:
        material(f"Contacts/{name}", colour)
    material("Contacts/LampOn", (1.0, 0.2, 0.15), "Unlit")
    material("Contacts/Line", (1.0, 0.85, 0.1), "Unlit")
    material("Contacts/Zone", (1.0, 0.9, 0.4), "Unlit", alpha=0.25, extra={"castShadows": False})
    material("Contacts/PortalGlowA", (0.3, 0.7, 1.0), "Unlit", alpha=0.55, extra={"castShadows": False})
    material("Contacts/PortalGlowB", (1.0, 0.65, 0.2), "Unlit", alpha=0.55, extra={"castShadows": False})
    material("Contacts/PortalGlowE", (0.75, 0.35, 1.0), "Unlit", alpha=0.55, extra={"castShadows": False})
    write_animations(write_json)


def keys(values, length):
    n = len(values) - 1
    return [[round(length * i / n, 4), list(v)] for i, v in enumerate(values)]


def write_animations(write_json):
    clips = [
        # The bull breathes at rest and, charging, rears back, lunges along its forward and trots back.
        {"name": "ContactsBullRest", "length": 1.6, "loop": True, "events": [], "curves": [
            {"path": "Body", "property": "rotation", "keys": keys([(0, 0, 0), (2, 0, 0), (0, 0, 0)], 1.6)}]},
        {"name": "ContactsBullCharge", "length": 1.0, "loop": False, "events": [], "curves": [
            {"path": "Body", "property": "position",
             "keys": [[0, [0, 0, 0]], [0.15, [0, 0, -0.4]], [0.4, [0, 0, 2.2]], [1.0, [0, 0, 0]]]},
            {"path": "Body", "property": "rotation",
             "keys": [[0, [0, 0, 0]], [0.15, [-8, 0, 0]], [0.4, [14, 0, 0]], [1.0, [0, 0, 0]]]}]},
        # The demo figure's modes: still, waving its arms, spinning, hopping.
        {"name": "ContactsFigureStill", "length": 1.0, "loop": True, "events": [], "curves": [
            {"path": "Body", "property": "rotation", "keys": keys([(0, 0, 0), (0, 0, 0)], 1.0)}]},
        {"name": "ContactsFigureWave", "length": 0.8, "loop": True, "events": [], "curves": [
            {"path": "Body/ArmL", "property": "rotation", "keys": keys([(0, 0, 20), (0, 0, 120), (0, 0, 20)], 0.8)},
            {"path": "Body/ArmR", "property": "rotation", "keys": keys([(0, 0, -20), (0, 0, -120), (0, 0, -20)], 0.8)}]},
        {"name": "ContactsFigureSpin", "length": 1.0, "loop": True, "events": [], "curves": [
            {"path": "Body", "property": "rotation", "keys": keys([(0, 0, 0), (0, 180, 0), (0, 360, 0)], 1.0)}]},
        {"name": "ContactsFigureHop", "length": 0.6, "loop": True, "events": [], "curves": [
            {"path": "Body", "property": "position", "keys": keys([(0, 0, 0), (0, 0.5, 0), (0, 0, 0)], 0.6)}]},
        # The ant: legs scuttle while walking or running, the body dips to eat, lunges to attack.
        {"name": "ContactsAntIdle", "length": 2.0, "loop": True, "events": [], "curves": [
            {"path": "Body/Head", "property": "rotation", "keys": keys([(0, 0, 0), (0, 10, 0), (0, -10, 0), (0, 0, 0)], 2.0)}]},
        {"name": "ContactsAntWalk", "length": 0.5, "loop": True, "events": [], "curves": [
            {"path": "Body", "property": "position", "keys": keys([(0, 0, 0), (0, 0.04, 0), (0, 0, 0)], 0.5)},
            {"path": "Body/Legs", "property": "rotation", "keys": keys([(0, -12, 0), (0, 12, 0), (0, -12, 0)], 0.5)}]},
        {"name": "ContactsAntAttack", "length": 0.5, "loop": False, "events": [], "curves": [
            {"path": "Body", "property": "position", "keys": keys([(0, 0, 0), (0, 0.1, 0.5), (0, 0, 0)], 0.5)},
            {"path": "Body/Head", "property": "rotation", "keys": keys([(0, 0, 0), (-25, 0, 0), (0, 0, 0)], 0.5)}]},
        {"name": "ContactsAntDie", "length": 0.6, "loop": False, "events": [], "curves": [
            {"path": "Body", "property": "rotation", "keys": keys([(0, 0, 0), (0, 0, 90), (0, 0, 180)], 0.6)}]},
    ]
    for c in clips:
        write_json(f"Animations/{c['name']}.anim.json", c, compact=True)
    write_json("Animations/ContactsBull.controller.json", {
        "parameters": [{"name": "isAttacking", "type": "Trigger"}],
        "clips": {"Rest": "Animations/ContactsBullRest", "Charge": "Animations/ContactsBullCharge"},
        "layers": [{"name": "Base", "defaultState": "Rest",
                    "states": [{"name": "Rest", "clip": "Rest"}, {"name": "Charge", "clip": "Charge"}],
                    "transitions": [
                        {"from": "Any", "to": "Charge", "duration": 0.05,
                         "conditions": [{"parameter": "isAttacking", "mode": "If"}]},
                        {"from": "Charge", "to": "Rest", "exitTime": 1.0, "duration": 0.1}]}]})
    modes = ["Still", "Wave", "Spin", "Hop"]
    write_json("Animations/ContactsFigure.controller.json", {
        "parameters": [{"name": "Mode", "type": "Int"}],
        "clips": {m: f"Animations/ContactsFigure{m}" for m in modes},
        "layers": [{"name": "Base", "defaultState": "Still",
                    "states": [{"name": m, "clip": m} for m in modes],
                    "transitions": [{"from": "Any", "to": m, "duration": 0.1,
                                     "conditions": [{"parameter": "Mode", "mode": "Equals", "threshold": i}]}
                                    for i, m in enumerate(modes)]}]})
    ant_bools = ["idle", "walk", "run", "eat", "turnleft", "turnright", "attack", "hit", "die", "launch"]
    ant_state = {"idle": "Idle", "walk": "Walk", "run": "Walk", "eat": "Attack", "turnleft": "Walk",
                 "turnright": "Walk", "attack": "Attack", "hit": "Attack", "die": "Die", "launch": "Attack"}
    write_json("Animations/ContactsAnt.controller.json", {
        "parameters": [{"name": b, "type": "Bool"} for b in ant_bools],
        "clips": {s: f"Animations/ContactsAnt{s}" for s in ("Idle", "Walk", "Attack", "Die")},
        "layers": [{"name": "Base", "defaultState": "Idle",
                    "states": [{"name": s, "clip": s, "speed": 1} for s in ("Idle", "Walk", "Attack", "Die")],
                    "transitions": [{"from": "Any", "to": ant_state[b], "duration": 0.1,
                                     "conditions": [{"parameter": b, "mode": "If"}]} for b in ant_bools]}]})


# --- the bull ring ------------------------------------------------------------------------------------

def bull(pos, yaw):
    """A bull that charges along its forward when its state machine hears "isAttacking"."""
    hide, horn = mat("BullHide"), mat("Horn")
    legs = [part(f"Leg{i}", (x, 0.4, z), (0.22, 0.8, 0.22), hide) for i, (x, z) in
            enumerate([(-0.33, 0.6), (0.33, 0.6), (-0.33, -0.6), (0.33, -0.6)])]
    return node("Bull", position=pos, rotation=(0, yaw, 0), components=[animator("Animations/ContactsBull")],
                children=[node("Body", children=legs + [
                    part("Torso", (0, 1.1, 0), (0.95, 0.85, 1.8), hide),
                    node("Head", position=(0, 1.35, 1.15), components=[
                        rigidbody(mass=50, kinematic=True, gravity=False), box_collider((0.6, 0.6, 0.6)),
                        mesh_renderer("Meshes/UnitCube", hide)], children=[
                        part("Snout", (0, -0.12, 0.34), (0.45, 0.3, 0.12), mat("Fence")),
                        part("HornL", (-0.38, 0.3, 0.05), (0.09, 0.32, 0.09), horn, "Cylinder", (0, 0, 55)),
                        part("HornR", (0.38, 0.3, 0.05), (0.09, 0.32, 0.09), horn, "Cylinder", (0, 0, -55))]),
                    part("Tail", (0, 1.2, -0.95), (0.06, 0.6, 0.06), hide, "Cylinder", (30, 0, 0))])])


def bull_ring_level():
    """A bull in a sand ring tosses whatever enemy lands in it; a scoreboard buzzes and shows its flag
    after two kills; its clock stops ticking once something hard hits it."""
    enemies = [enemy("Matador", (0.2, 0, 7.4), "Fight", "Red"), enemy("Clown", (0.6, 0, 9.9), "Dance", "Yellow"),
               enemy("FanA", (-2.6, 0, 5.6), "Cheer", "Blue"), enemy("FanB", (-2.4, 0, 9.0), "Wave", "Green")]
    fence = [block(f"Rail{i}", pos, size, mat("Fence")) for i, (pos, size) in enumerate([
        ((0.9, 0.45, 6.2), (4.6, 0.12, 0.12)), ((0.9, 0.45, 11.0), (4.6, 0.12, 0.12)),
        ((-1.35, 0.45, 8.6), (0.12, 0.12, 4.8))])]
    posts = [block(f"Post{i}", (x, 0.35, z), (0.16, 0.7, 0.16), mat("Fence"))
             for i, (x, z) in enumerate([(-1.35, 6.2), (-1.35, 11.0), (3.1, 6.2), (3.1, 11.0), (-1.35, 8.6)])]
    clock = node("Clock", position=(-3.2, 3.0, 10.9), rotation=(90, 0, 0), components=[
        box_collider((1.1, 0.2, 1.1)), mesh_renderer("Cylinder", mat("ClockFace")),
        {**audio_source("Sounds/Click", volume=0.35), "loop": True, "playOnAwake": True},
        {"type": "Clock", "deadPower": 6}], scale=(0.9, 0.08, 0.9), children=[
        node("Hand", position=(0, -1.2, 0), components=[
            {"type": "SimpleRotation", "_rotation": [0, 360, 0], "_duration": 6, "_ease": "Linear"}], children=[
            part("Needle", (0, 0, 0.22), (0.06, 1, 0.45), mat("ClockHand"), "Cube")])])
    extras = fence + posts + [
        block("RingFloor", (0.9, 0.01, 8.6), (4.4, 0.02, 4.8), mat("Sand")),
        bull((3.6, 0, 8.6), -90),
        trigger("BullRing", (0.9, 1.0, 8.6), (4.2, 2.0, 4.6),
                {"type": "BullFight", "attackForceDir": [-1, 1.4, 0.2], "forceValue": 28,
                 "animator": ref("Bull", "Animator")}),
        # The scoreboard: a lamp that buzzes and a flag that goes up after two kills, and a ticking clock.
        block("BoardPost", (-3.2, 1.3, 11.2), (0.2, 2.6, 0.2), mat("Fence")),
        block("Board", (-3.2, 3.0, 11.2), (1.8, 1.3, 0.15), mat("Board")),
        node("Lamp", position=(-3.2, 4.0, 11.1), scale=(0.45, 0.45, 0.45), components=[
            mesh_renderer("Sphere", mat("LampOff")), audio_source("Sounds/Jingle", volume=0.8),
            {"type": "Buzzer", "buzzerOn": asset(mat("LampOn")), "volume": 0.8}]),
        node("FlagPole", position=(-2.2, 3.2, 11.2), children=[
            part("Pole", (0, 0.9, 0), (0.05, 1.8, 0.05), mat("Fence"), "Cylinder"),
            node("Flag", active=False, children=[part("Cloth", (0.35, 1.5, 0), (0.7, 0.45, 0.03), mat("Flag"))])]),
        clock,
        script("FlagRaiser", {"type": "LumoSetActiveEvent", "target": ref("FlagPole/Flag")}),
        script("Score", {"type": "LumoKillCountEvent", "eventKillCount": 2,
                         "enemies": [ref(f"Enemies/{e['name']}", "Enemy") for e in enemies],
                         "onKillEvent": [event("Lamp", "Buzzer", "OnBuzzer"),
                                         event("FlagRaiser", "LumoSetActiveEvent", "ActiveEvent")]}),
    ]
    return level("ContactsBullRing", enemies, extras)


# --- portals -------------------------------------------------------------------------------------------

def portal_door(name, pos, glow, frame, *components, rotation=(0, 0, 0), trigger_size=(1.7, 2.3, 0.5)):
    return node(name, position=pos, rotation=rotation, components=[box_collider(trigger_size, trigger=True)] + list(components),
                children=[part("Frame", (0, 0, 0), (1.3, 1.3, 8), frame, RING),
                          part("Glow", (0, 0, 0), (1.5, 0.02, 1.5), glow, "Cylinder", (90, 0, 0))])


def portals_level():
    """Throw an enemy into the blue portal and it flies out of the orange one onto the pair on the right;
    throw one into the purple portal and it drops out of the sky onto the gatekeeper on the left."""
    enemies = [enemy("Gatekeeper", (-1.7, 0, 8.4), "Idle", "Blue"), enemy("Guard", (1.8, 0, 7.4), "Fight", "Purple"),
               enemy("PairA", (1.2, 0, 10.6), "Idle", "Red"), enemy("PairB", (2.6, 0, 10.2), "Wave", "Green")]
    extras = [
        portal_door("BluePortal", (-1.7, 1.3, 5.6), mat("PortalGlowA"), mat("PortalA"),
                    {"type": "PortalA", "portalB": ref("OrangeExit", "PortalB")}, {"type": "RingChild"}),
        # The exit looks down at the pair, so what comes out falls on them at its throwing speed.
        node("OrangeExit", position=(1.9, 4.6, 8.0), rotation=(62, 0, 0), components=[{"type": "PortalB"}], children=[
            part("Frame", (0, 0, 0), (1.1, 1.1, 8), mat("PortalB"), RING),
            part("Glow", (0, 0, 0), (1.25, 0.02, 1.25), mat("PortalGlowB"), "Cylinder", (90, 0, 0))]),
        portal_door("PurplePortal", (1.8, 1.3, 4.8), mat("PortalGlowE"), mat("EnemyPortal"),
                    {"type": "EnemyPortal", "exitPortal": ref("SkyDrop")}),
        node("SkyDrop", position=(-1.7, 12, 8.4)),
        block("Plinth", (1.9, 0.15, 10.4), (2.6, 0.3, 1.4), mat("Board")),
    ]
    return level("ContactsPortals", enemies, extras)


# --- the human cannon ----------------------------------------------------------------------------------

def cannon_level():
    """Punch the man in the cannon and he is shot across the yard into a powder keg by the others; a crate
    on a high shelf drops when the punch passes under it."""
    man = enemy("CannonMan", (-2.2, 0.3, 5.6), "Cheer", "Orange", 150)
    enemies = [man, enemy("Target1", (1.6, 0, 9.6), "Idle", "Red"), enemy("Target2", (2.8, 0, 8.6), "Wave", "Blue"),
               enemy("ShelfGuy", (0.2, 0, 7.0), "Idle", "Green")]
    # The mortar leans towards the keg; the man stands in it up to his waist.
    cannon = node("Cannon", position=(-2.2, 0, 5.6), children=[
        node("Barrel", position=(0, 0.7, 0), rotation=(12, 0, 18), scale=(1, 0.6, 1), components=[
            box_collider((1.1, 2.0, 1.1)), mesh_renderer("Cylinder", mat("Cannon"))], children=[
            part("Band", (0, 0.5, 0), (1.08, 0.12, 1.08), mat("CannonBand"), "Cylinder"),
            part("Mouth", (0, 1.0, 0), (1.12, 0.08, 1.12), mat("CannonBand"), "Cylinder")]),
        part("WheelL", (-0.6, 0.35, 0), (0.7, 0.1, 0.7), mat("Wheel"), "Cylinder", (0, 0, 90)),
        part("WheelR", (0.6, 0.35, 0), (0.7, 0.1, 0.7), mat("Wheel"), "Cylinder", (0, 0, 90))])
    extras = [
        cannon,
        trigger("Fuse", (-2.2, 1.7, 5.6), (1.3, 1.6, 1.3),
                {"type": "CannonHuman", "enemy": ref("Enemies/CannonMan", "Enemy"), "explosion": ref("MuzzleBlast"),
                 "forward": [0.5, 0.12, 0.43], "force": 3.6}),
        puff("MuzzleBlast", active=False),
        node("Muzzle", position=(-2.0, 1.8, 5.6)),
        script("NoSelfHits", {"type": "PhysicsIgnore", "objects": [ref("Cannon"), ref("Enemies/CannonMan")]}),
        # The powder keg goes up when an enemy or a dead body hits it.
        nested("Templates/Gimmicks/ExplosiveBarrel", name="Keg", position=(2.1, 0.5, 9.3), components=[
            {"type": "LumoExplosive", "onGimmick": [event("Keg", "Explosive", "Explosion")]}]),
        # The shelf: the crate on it stays put until the hand passes through its reach.
        block("ShelfL", (-0.7, 1.6, 7.0), (0.15, 3.2, 0.5), mat("Fence")),
        block("ShelfR", (1.1, 1.6, 7.0), (0.15, 3.2, 0.5), mat("Fence")),
        block("Shelf", (0.2, 3.25, 7.0), (1.95, 0.1, 0.6), mat("Fence")),
        node("Crate", position=(0.2, 3.75, 6.9), components=[
            rigidbody(mass=8, kinematic=True), box_collider((0.9, 0.9, 0.9)), mesh_renderer("Meshes/Crate", "Materials/Crate"),
            box_collider((1.6, 2.4, 2.8), center=(0, -1.6, -0.8), trigger=True), {"type": "UnkinematicTrigger"}],
             scale=(1, 1, 1)),
    ]
    return level("ContactsCannon", enemies, extras)


# --- the grinder ------------------------------------------------------------------------------------------

def belt(name, pos, length, direction, speed, on=True):
    return node(name, position=pos, scale=(length, 0.5, 1.5), components=[
        box_collider((1, 1, 1)), mesh_renderer("Cube", mat("Belt")),
        {"type": "Conveyor", "direction": direction, "TargetDriveSpeed": speed, "forcePower": 30, "IsOn": on}])


def grinder_level():
    """Two belts, stopped, carry workers once the green button starts them: the front one into the
    grinder, the back one into a spiked roller; a forklift keeps the floor between them clear of bodies."""
    front = [enemy(f"Front{i}", (x, 0.5, 5.8), "Idle", c, 90) for i, (x, c) in enumerate([(-3.0, "Red"), (-0.2, "Blue")])]
    back = [enemy(f"Back{i}", (x, 0.5, 10.2), "Walk", c, 270) for i, (x, c) in enumerate([(2.4, "Green"), (0.8, "Yellow")])]
    spikes = [part(f"Spike{i}", (0, -0.9 + 0.45 * i, 0.55), (0.12, 0.35, 0.12), mat("Spike"), "Cylinder", (90, 0, 0))
              for i in range(5)]
    # Tagged as ragdolls, each worker counts as one object in the forklift's trigger, not one per body part.
    for e in front + back:
        with_components(e, {"type": "ObjectDefinition", "objectType": "RagDoll"})
    extras = [
        belt("FrontBelt", (-0.4, 0.25, 5.8), 7.0, "Right", 0.6, on=False),
        belt("BackBelt", (0.4, 0.25, 10.2), 7.0, "Left", 0.6, on=False),
        # The grinder swallows whoever the front belt brings; its teeth turn all the time.
        block("GrinderBox", (3.7, 0.9, 5.8), (1.0, 1.8, 2.0), mat("Grinder")),
        trigger("Grinder", (2.9, 1.0, 5.8), (0.8, 2.0, 1.6), {"type": "qe_7_hand"}),
        node("Teeth", position=(3.15, 1.2, 5.8), rotation=(90, 0, 0), components=[
            {"type": "SimpleRotation", "_rotation": [0, 360, 0], "_duration": 1.2, "_ease": "Linear"}], children=[
            part("Drum", (0, 0, 0), (0.6, 0.9, 0.6), mat("Spike"), "Cylinder"),
            part("ToothA", (0, 0, 0), (0.8, 1.6, 0.12), mat("Roller")),
            part("ToothB", (0, 0, 0), (0.12, 1.6, 0.8), mat("Roller"))]),
        # The roller across the back belt: a worker carried into it dies on the touch. It sits at knee
        # height, so nothing stands between a worker's chest and the hand that grabs him there.
        node("Roller", position=(-1.4, 0.9, 10.2), rotation=(90, 0, 0), scale=(0.7, 1.0, 0.7), components=[
            box_collider((1, 2, 1)), {"type": "qe_11"}], children=[
            node("Spin", components=[
                {"type": "SimpleRotation", "_rotation": [0, 360, 0], "_duration": 1.5, "_ease": "Linear"}], children=[
                part("Drum", (0, 0, 0), (1, 1, 1), mat("Roller"), "Cylinder")] + spikes)]),
        block("RollerPostA", (-1.4, 0.5, 11.3), (0.15, 1.0, 0.15), mat("Board")),
        block("RollerPostB", (-1.4, 0.5, 9.1), (0.15, 1.0, 0.15), mat("Board")),
        # The forklift drives up and down the aisle and shoves what lies there.
        node("Forklift", position=(-3.0, 0.45, 8.0), components=[
            rigidbody(mass=300, kinematic=True, gravity=False), box_collider((1.2, 0.9, 1.0)),
            mesh_renderer("Meshes/UnitCube", mat("Truck")),
            {"type": "SimpleMoveLoop", "_move": [6.2, 0, 0], "_duration": 3.0, "_ease": "InOutSine"},
            {"type": "TruckGimmick", "pushDir": [0, 1, 0.35], "forceValue": 12, "audioSource": ref("Forklift", "AudioSource"),
             "hitEffect": ref("Forklift/Bump", "ObjectHitEffect")},
            audio_source("Sounds/EnemyHit", volume=0.8)], children=[
            part("Cab", (-0.25, 0.75, 0), (0.6, 0.6, 0.8), mat("Window")),
            part("Forks", (0.75, -0.3, 0), (0.4, 0.06, 0.6), mat("Spike")),
            trigger("Bumper", (0.2, 0.2, 0), (2.0, 1.6, 1.8), {
                "type": "CommonGimmick", "triggerPoint": 2, "onTriggerTypeMask": 2, "onTriggerLayerMask": ENEMY_LAYERS,
                "onTriggerEnter": [event("Forklift", "TruckGimmick", "ProcessTriggerEnter")]}),
            node("Bump", components=[{"type": "ObjectHitEffect", "particleTemplate": asset("Effects/HitEffect_A")}])]),
    ]
    extras += button("BeltButton", (-3.6, 0.9, 3.8), [event("FrontBelt", "Conveyor", "TurnOn"),
                                                      event("BackBelt", "Conveyor", "TurnOn")],
                     material="Materials/Events/ButtonGreen")
    return level("ContactsGrinder", front + back, extras)


# --- tic-tac-toe ---------------------------------------------------------------------------------------

def mark(kind, name, pos, active=None):
    if kind == "X":
        return node(name, position=pos, active=active, children=[
            part("A", (0, 0.03, 0), (1.1, 0.05, 0.2), mat("Cross"), rotation=(0, 45, 0)),
            part("B", (0, 0.03, 0), (1.1, 0.05, 0.2), mat("Cross"), rotation=(0, -45, 0))])
    return node(name, position=pos, active=active, children=[
        part("Ring", (0, 0.03, 0), (0.62, 0.62, 4), mat("Circle"), RING, (90, 0, 0))])


def tictactoe_level():
    """The board waits for its last circle: punch the enemy on the empty square to complete the row.
    The win turns the hammers over the back row deadly."""
    step = 1.6
    cells = {(c, r): (-step + step * c, 6.4 + step * r) for c in range(3) for r in range(3)}
    # O wins on the diagonal (0, 2), (1, 1), (2, 0) once the front-right square gets its circle.
    drawn = {(0, 0): "X", (1, 1): "O", (0, 2): "O", (2, 2): "X", (1, 2): "X", (0, 1): "X", (2, 1): "O", (1, 0): "X"}
    win_cell = (2, 0)
    board = [block("Board", (0, 0.02, 8.0), (5.0, 0.04, 5.0), mat("BoardCell"))]
    board += [block(f"LineV{i}", (-step / 2 + step * i, 0.05, 8.0), (0.08, 0.04, 4.8), mat("Board")) for i in range(2)]
    board += [block(f"LineH{i}", (0, 0.05, 6.4 + step / 2 + step * i), (4.8, 0.04, 0.08), mat("Board")) for i in range(2)]
    marks = [mark(k, f"Mark{c}{r}", (cells[(c, r)][0], 0.04, cells[(c, r)][1])) for (c, r), k in drawn.items()]
    wx, wz = cells[win_cell]
    (ax, az), (bx, bz) = cells[(0, 2)], cells[win_cell]
    length = ((ax - bx) ** 2 + (az - bz) ** 2) ** 0.5 + 1.2
    enemies = [enemy("OnSquare", (wx, 0.04, wz), "Idle", "Red"), enemy("Back1", (-step, 0.04, 10.9), "Wave", "Blue"),
               enemy("Back2", (step, 0.04, 10.9), "Cheer", "Green"), enemy("Side", (-2.8, 0, 6.6), "Idle", "Yellow")]
    # Each hammer just touches the head below at the bottom of its swing.
    hammers = [node(f"Hammer{i}", position=(x, 2.75, 10.9), components=[
        rigidbody(mass=80, kinematic=True, gravity=False), box_collider((1.0, 0.5, 1.0)),
        mesh_renderer("Meshes/UnitCube", mat("Roller")),
        {"type": "SimpleMoveLoop", "_move": [0, -0.6, 0], "_duration": 0.6, "_ease": "InOutSine", "startDelay": 0.3 * i},
        {"type": "LumoKillGimmick"}], children=[part("Shaft", (0, 1.2, 0), (0.15, 2.0, 0.15), mat("Board"))])
        for i, x in enumerate((-step, step))]
    extras = board + marks + hammers + [
        mark("O", "WinCircle", (wx, 0.05, wz), active=False),
        node("WinLine", active=False, position=((ax + bx) / 2, 0.09, (az + bz) / 2), rotation=(0, 135, 0), children=[
            part("Bar", (0, 0, 0), (0.22, 0.06, length), mat("Line"))]),
        trigger("WinSquare", (wx, 1.3, wz), (1.5, 2.6, 1.5),
                {"type": "TicTacToe", "circle": ref("WinCircle"), "line": ref("WinLine"),
                 "win": [event(f"Hammer{i}", "LumoKillGimmick", "SetActiveCheckFlag") for i in range(2)]}),
    ]
    return level("ContactsTicTacToe", enemies, extras)


# --- the train -------------------------------------------------------------------------------------------

def train_level():
    """Punch the goods train and it races off down the line in slow motion; at the end of the line its
    passengers fly on without it. Every release slows time for a moment."""
    x = 1.4
    rails = [block(f"Rail{i}", (x + dx, 0.06, 45), (0.08, 0.12, 90), mat("Rail")) for i, dx in enumerate((-0.6, 0.6))]
    sleepers = [block(f"Sleeper{i}", (x, 0.02, 3 + 2.0 * i), (1.8, 0.04, 0.3), mat("Sleeper")) for i in range(12)]
    passengers = []
    for i, (dz, colour) in enumerate([(-1.0, "Purple"), (0.6, "Orange"), (1.9, "Blue")]):
        p = enemy(f"Passenger{i}", (x + (0.25 if i % 2 else -0.25), 1.0, 8.5 + dz), "Cheer", colour)
        p["components"].append(fixed_joint(ref("Train", "RigidBody")))
        passengers.append(p)
    platform = [enemy("Porter", (-1.6, 0, 5.2), "Wave", "Red"), enemy("Ticket", (-2.2, 0, 8.4), "Idle", "Green")]
    extras = rails + sleepers + [
        # Walls higher than the passengers' chests: a punch at them lands on the train.
        node("Train", position=(x, 0.55, 8.5), components=[
            rigidbody(mass=500, freeze="FreezeRotation"), box_collider((1.9, 0.9, 5.2)),
            box_collider((0.15, 1.9, 5.2), center=(-0.95, 1.2, 0)), box_collider((0.15, 1.9, 5.2), center=(0.95, 1.2, 0)),
            box_collider((1.9, 1.9, 0.15), center=(0, 1.2, -2.55)), box_collider((1.9, 1.9, 0.15), center=(0, 1.2, 2.55)),
            {"type": "qe_4_Train", "enemies": [ref(f"Enemies/{p['name']}", "Enemy") for p in passengers],
             "joints": [ref(f"Enemies/{p['name']}", "FixedJoint") for p in passengers]}], children=[
            part("Bed", (0, 0, 0), (1.9, 0.9, 5.2), mat("Sleeper")),
            part("WallL", (-0.95, 1.2, 0), (0.15, 1.9, 5.2), mat("Train")),
            part("WallR", (0.95, 1.2, 0), (0.15, 1.9, 5.2), mat("Train")),
            part("WallBack", (0, 1.2, -2.55), (1.9, 1.9, 0.15), mat("Train")),
            part("WallFront", (0, 1.2, 2.55), (1.9, 1.9, 0.15), mat("Train")),
            part("Stripe", (0, 1.95, -2.64), (1.7, 0.15, 0.05), mat("TrainRoof"))]),
        trigger("EndTrigger", (x, 1.0, 75), (8, 6, 24)),
        block("Buffer", (x, 0.6, 90), (2.4, 1.2, 0.6), mat("Roller")),
        block("Station", (-1.9, 0.15, 7), (2.6, 0.3, 7), mat("Board")),
    ]
    lvl = level("ContactsTrain", platform + passengers, extras, ground_size=(24, 1, 200))
    for c in lvl["children"]:
        if c["name"] == "Ground":
            c["position"][2] = 90
    return lvl


# --- the showroom ----------------------------------------------------------------------------------------

def ant():
    body = mat("AntBody")
    legs = [part(f"Leg{i}", (side * 0.45, 0.12, dz), (0.7, 0.05, 0.05), mat("Board"), rotation=(0, 0, side * -25))
            for i, (side, dz) in enumerate([(s, z) for s in (-1, 1) for z in (-0.25, 0, 0.25)])]
    return node("Ant", position=(0.3, 1.4, 10.0), rotation=(0, 210, 0), scale=(2.2, 2.2, 2.2), components=[
        animator("Animations/ContactsAnt"),
        {"type": "Ant", "renderer": ref("Ant/Body/Abdomen", "MeshRenderer"),
         "materials": [asset(body), asset(mat("AntBodyAlt"))]}], children=[
        node("Body", children=[
            part("Abdomen", (0, 0.3, -0.55), (0.55, 0.45, 0.75), body, "Sphere"),
            part("Thorax", (0, 0.3, 0), (0.35, 0.3, 0.4), body, "Sphere"),
            node("Head", position=(0, 0.38, 0.35), children=[
                part("Skull", (0, 0, 0.05), (0.35, 0.32, 0.35), body, "Sphere"),
                part("AntennaL", (-0.1, 0.25, 0.1), (0.03, 0.3, 0.03), mat("Board"), "Cylinder", (30, 0, 20)),
                part("AntennaR", (0.1, 0.25, 0.1), (0.03, 0.3, 0.03), mat("Board"), "Cylinder", (30, 0, -20))]),
            node("Legs", children=legs)])])


def figure():
    skin = mat("Stand")
    return node("Figure", position=(2.3, 1.0, 9.0), rotation=(0, 200, 0), components=[
        animator("Animations/ContactsFigure"), {"type": "DemoAnimationSelector"}], children=[
        node("Body", children=[
            part("Torso", (0, 0.9, 0), (0.5, 0.8, 0.3), skin, "Capsule"),
            part("Head", (0, 1.55, 0), (0.35, 0.35, 0.35), skin, "Sphere"),
            node("ArmL", position=(-0.3, 1.2, 0), rotation=(0, 0, 20), children=[
                part("Arm", (0, -0.35, 0), (0.12, 0.35, 0.12), skin, "Capsule")]),
            node("ArmR", position=(0.3, 1.2, 0), rotation=(0, 0, -20), children=[
                part("Arm", (0, -0.35, 0), (0.12, 0.35, 0.12), skin, "Capsule")]),
            part("Legs", (0, 0.3, 0), (0.35, 0.6, 0.25), skin, "Capsule")])])


def showroom_level():
    """A showroom: an ant model on its stand that lunges at the first kill and changes its coat at the
    second, a mannequin that waves, spins and hops as the visitors fall, and a hand on a photo stand."""
    visitors = [enemy("VisitorA", (-0.9, 0, 5.0), "Idle", "Red"), enemy("VisitorB", (1.3, 0, 5.6), "Wave", "Blue"),
                enemy("VisitorC", (-1.3, 0, 7.6), "Cheer", "Green")]
    refs = [ref(f"Enemies/{v['name']}", "Enemy") for v in visitors]
    steps = [script(f"Progress{n}", {"type": "LumoKillCountEvent", "eventKillCount": n, "enemies": refs,
                                     "onKillEvent": [dict(event("Figure", "DemoAnimationSelector", "SwitchAnimation"),
                                                          arg=n)] + extra})
             for n, extra in [(1, [dict(event("Ant", "Ant", "Play"), arg="attack")]),
                              (2, [event("Ant", "Ant", "SwapMaterial")]), (3, [])]]
    palm, skin = "Meshes/Hand_Palm", "Materials/Hands/HandPunch_Skin"
    extras = [
        block("AntStand", (0.3, 0.7, 10.0), (2.6, 1.4, 2.6), mat("Stand")),
        ant(),
        block("FigureStand", (2.3, 0.5, 9.0), (1.2, 1.0, 1.2), mat("Stand")),
        figure(),
        block("PhotoStand", (-2.8, 0.9, 11.2), (0.12, 1.8, 0.12), mat("Board")),
        block("PhotoBackdrop", (-2.8, 2.2, 11.8), (1.6, 1.6, 0.05), mat("PortalB")),
        node("PhotoHand", position=(-2.8, 2.2, 11.4), rotation=(-70, 0, 0), scale=(1.8, 1.8, 1.8), children=[
            part("Palm", (0, 0, 0), (1, 1, 1), skin, palm)] + [
            part(f"Finger{i}", (-0.17 + 0.115 * i, 0.0, 0.22), (1, 1, 1), skin, "Meshes/Hand_Finger1")
            for i in range(4)] + [part("Thumb", (0.27, -0.02, 0.0), (1, 1, 1), skin, "Meshes/Hand_Thumb",
                                       (0, 50, 0))]),
        script("PhotoPose", {"type": "SkinImageMaker", "hand": ref("PhotoHand"), "handPosition": [-2.8, 2.2, 11.4],
                             "handRotation": [-70, 0, 0]}),
    ] + steps
    return level("ContactsShowroom", visitors, extras)


def slow_time_level():
    """Development: every release of the pointer slows time for a moment."""
    enemies = [enemy("A", (-1.0, 0, 6.0), "Idle", "Red"), enemy("B", (1.2, 0, 7.0), "Wave", "Blue")]
    return level("DevSlowTime", enemies, [script("SlowMotion", {"type": "SlowTime"})])


LEVELS = [(t["name"], t) for t in (bull_ring_level(), portals_level(), cannon_level(), grinder_level(),
                                   tictactoe_level(), train_level(), showroom_level(), slow_time_level())]
# The showroom shows the demo scripts (a model viewer, an animation picker, a photo stand): development only.
TABLE_DEV = ["ContactsShowroom", "DevSlowTime"]
TABLE_A = [name for name, _ in LEVELS if name not in TABLE_DEV]
TABLE_B = list(TABLE_A)
