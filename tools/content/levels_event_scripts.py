"""Levels of level scripts for event lists, timers, buttons, lights and reaction chains.

LEVELS lists (name, template) pairs written under Levels/; TABLE_A and TABLE_B are the names, in play
order, appended to the two level tables after the first levels. generate_assets writes the materials
these levels share.

Anything a player is meant to press carries the tag "Button" (the bot presses those when nobody is left
to hit). Enemies that a level reveals later wait inactive in a group below the enemy parent.
"""

import math

from engine_schema import asset, box_collider, mesh_renderer, node, ref, rigidbody
from levels import block, enemy, level

MAT = "Materials/Events/"


def generate_assets(write_json, out, material):
    material("Events/ButtonRed", (0.9, 0.12, 0.1))
    material("Events/ButtonGreen", (0.2, 0.85, 0.25))
    material("Events/LampOff", (0.25, 0.25, 0.28))
    material("Events/LampOn", (1.0, 0.85, 0.2), "Unlit")
    material("Events/Steel", (0.55, 0.58, 0.62))
    material("Events/Box", (0.85, 0.55, 0.2))
    material("Events/Lid", (0.95, 0.75, 0.3))
    material("Events/Stone", (0.7, 0.68, 0.62))
    material("Events/Sign", (0.15, 0.15, 0.2))
    material("Events/SignLit", (1.0, 0.35, 0.6), "Unlit")
    material("Events/SymbolRed", (0.95, 0.15, 0.15), "Unlit")
    material("Events/SymbolYellow", (1.0, 0.85, 0.1), "Unlit")
    material("Events/SymbolBlue", (0.2, 0.45, 1.0), "Unlit")
    material("Events/Reel", (0.95, 0.95, 0.92))
    material("Events/Tile1", (0.95, 0.45, 0.35))
    material("Events/Tile2", (0.35, 0.7, 0.95))
    material("Events/Tile3", (0.5, 0.85, 0.4))
    material("Events/Tile4", (0.98, 0.8, 0.3))
    material("Events/Gong", (0.9, 0.7, 0.15))
    material("Events/Bamboo", (0.55, 0.75, 0.3))
    # The gong's hammer strikes once a swing; the strike is the clip's event.
    keys = [[0.0, [0, 0, 0]], [0.6, [0, 0, 55]], [1.0, [0, 0, -8]], [1.2, [0, 0, 0]], [1.6, [0, 0, 0]]]
    write_json("Animations/Events/GongSwing.anim.json", {
        "name": "GongSwing", "length": 1.6, "loop": True,
        "curves": [{"path": "Hammer", "property": "rotation", "keys": keys}],
        "events": [{"time": 1.0, "function": "OnAnimtionEvent"}]})
    write_json("Animations/Events/GongController.controller.json", {
        "parameters": [], "clips": {"Swing": "Animations/Events/GongSwing"},
        "layers": [{"name": "Base", "defaultState": "Swing", "states": [{"name": "Swing", "clip": "Swing"}],
                    "transitions": []}]})


def call(path, component, method, arg=None):
    c = {"target": ref(path, component), "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def script(name, *components, pos=(0, 0, 0), children=None, active=None):
    return node(name, position=pos, components=list(components), children=children, active=active)


def with_scripts(enemy_node, *components):
    enemy_node["components"] = enemy_node["components"] + list(components)
    return enemy_node


def hidden_group(name, enemies):
    """Enemies that wait switched off until an event shows them."""
    return node(name, active=False, children=list(enemies))


def add_to_enemies(lvl, *nodes):
    enemies = next(c for c in lvl["children"] if c["name"] == "Enemies")
    enemies["children"] = enemies.get("children", []) + list(nodes)
    return lvl


def pressable():
    """The hand's kinematic body meets only bodies that move: a part to punch is a body held still."""
    return rigidbody(mass=1, gravity=False, freeze="FreezeAll")


def push_button(name, pos, on_press, size=(0.6, 0.2, 0.6), material=MAT + "ButtonRed", extra=()):
    """A round cap on a short pedestal; the hand's touch raises `on_press` through a Gimic."""
    x, y, z = pos
    return [
        block(name + "Pedestal", (x, y / 2, z), (0.8, y, 0.8), MAT + "Steel"),
        node(name, position=(x, y + size[1] / 2, z), scale=size, tag="Button", components=[
            pressable(), box_collider((1, 2, 1)), mesh_renderer("Cylinder", material),
            {"type": "Gimic", "onGimic": on_press}] + list(extra)),
    ]


# --- a box that opens when its button is pressed ---------------------------------------------------

def jack_box_level():
    """A guard by a big crate with three standing on its lid; the red button on the left sinks, the lid
    drops open under them into the spikes inside, and the jack springs up out of the box."""
    from gimmick_props import spike_floor

    bx, bz = 0.6, 8.5
    guard = enemy("Guard", (2.6, 0, 5.5), "Idle", "Red", 200)
    on_lid = [enemy("Lid1", (bx - 0.8, 0.9, bz - 0.2), "Cheer", "Yellow"), enemy("Lid2", (bx + 0.1, 0.9, bz + 0.3), "Wave", "Purple"),
              enemy("Lid3", (bx + 0.9, 0.9, bz - 0.3), "Idle", "Blue", 160)]
    walls = [
        block("BoxFront", (bx, 0.4, bz - 1.0), (3.0, 0.8, 0.1), MAT + "Box"),
        block("BoxBack", (bx, 0.4, bz + 1.0), (3.0, 0.8, 0.1), MAT + "Box"),
        block("BoxLeft", (bx - 1.5, 0.4, bz), (0.1, 0.8, 2.0), MAT + "Box"),
        block("BoxRight", (bx + 1.5, 0.4, bz), (0.1, 0.8, 2.0), MAT + "Box"),
    ]
    # Each lid half hangs from its outer edge; the pin turns it down into the box.
    lid = [
        node("LeftPin", position=(bx - 1.5, 0.85, bz), children=[
            node("Half", position=(0.75, 0, 0), scale=(1.5, 0.1, 2.0), components=[
                box_collider((1, 1, 1)), mesh_renderer("Meshes/UnitCube", MAT + "Lid")])]),
        node("RightPin", position=(bx + 1.5, 0.85, bz), rotation=(0, 180, 0), children=[
            node("Half", position=(0.75, 0, 0), scale=(1.5, 0.1, 2.0), components=[
                box_collider((1, 1, 1)), mesh_renderer("Meshes/UnitCube", MAT + "Lid")])]),
    ]
    spikes = spike_floor("BoxSpikes", (bx, 0, bz), (2.8, 1.8), "SpikeField4x4", reach=0.45)
    jack = node("Jack", active=False, position=(bx, 1.3, bz + 0.5), children=[
        node("Spring", scale=(0.2, 0.5, 0.2), components=[mesh_renderer("Cylinder", MAT + "Steel")]),
        node("Head", position=(0, 0.75, 0), scale=(0.6, 0.6, 0.6), components=[
            mesh_renderer("Sphere", MAT + "SymbolYellow")])])
    extras = walls + lid + [spikes, jack] + push_button("BigButton", (-2.2, 1.0, 4.5),
                                       [call("Trap", "ButtonGimmick", "PushButton")]) + [
        node("ButtonGoal", position=(-2.2, 1.03, 4.5)),
        script("Trap", {"type": "ButtonGimmick", "button": ref("BigButton"), "goal": ref("ButtonGoal"),
                        "pushedMat": asset(MAT + "ButtonGreen"), "leftPin": ref("LeftPin"),
                        "rightPin": ref("RightPin"),
                        "ue": [call("Trap", "ButtonGimmick", "OpenPin"), call("Pop", "Squish", "Play")]}),
        script("SelfOpen", {"type": "Timer", "duration": 8, "loop": False,
                            "onTimerEnd": [call("Trap", "ButtonGimmick", "PushButton")]}),
        script("Pop", {"type": "Squish", "onSquish": [call("Reveal", "GimicEvents", "ObjAppear")]}),
        script("Reveal", {"type": "GimicEvents", "targetObj": ref("Jack")}),
    ]
    return level("EventJackBox", [guard] + on_lid, extras)


# --- an elevator called by its button --------------------------------------------------------------

def elevator_level():
    """A lift: its call button lights the floor lamps 3-2-1, the cabin comes down on the repairman at work in
    the shaft and the doors slide open."""
    from level_kit import kill_zone

    z = 9.0
    waiting = enemy("Waiting", (-2.6, 0, 6.5), "Idle", "Blue", 160)
    repairman = enemy("Repairman", (0.1, 0, z + 0.6), "Idle", "Yellow", 200)
    riders = [enemy("Rider1", (-0.5, 0, z + 0.6), "Wave", "Green"), enemy("Rider2", (0.55, 0, z + 0.7), "Idle", "Red")]
    lamps = [node(f"Lamp{i}", position=(-0.5 + 0.5 * i, 3.0, z - 0.45), scale=(0.25, 0.25, 0.1), components=[
        mesh_renderer("Sphere", MAT + "LampOff")]) for i in range(3)]
    extras = [
        block("ShaftBack", (0, 2.5, z + 1.4), (3.4, 5.0, 0.2), MAT + "Steel"),
        block("ShaftLeft", (-1.6, 2.5, z + 0.5), (0.2, 5.0, 1.8), MAT + "Steel"),
        block("ShaftRight", (1.6, 2.5, z + 0.5), (0.2, 5.0, 1.8), MAT + "Steel"),
        block("Lintel", (0, 2.75, z - 0.4), (3.4, 0.5, 0.1), MAT + "Sign"),
        # The cabin's roof and floor come down together; the doors stand in front.
        node("Cabin", position=(0, 4.6, z + 0.5), children=[
            node("Roof", position=(0, 2.3, 0), scale=(3.0, 0.15, 1.6), components=[
                mesh_renderer("Meshes/UnitCube", "Materials/Wood")]),
            node("Floor", position=(0, 0.05, 0), scale=(3.0, 0.1, 1.6), components=[
                mesh_renderer("Meshes/UnitCube", "Materials/Wood")]),
            # Under the floor: whoever the cabin comes down on is crushed.
            kill_zone("Crush", (0, -0.5, 0), (2.6, 1.0, 1.3), direction=(0, -1, 0)),
        ]),
        node("CabinDown", position=(0, -0.04, z + 0.5)),
        block("LeftDoor", (-0.7, 1.25, z - 0.35), (1.4, 2.5, 0.1), MAT + "Steel"),
        block("RightDoor", (0.7, 1.25, z - 0.35), (1.4, 2.5, 0.1), MAT + "Steel"),
        node("LeftDoorOpen", position=(-2.1, 1.25, z - 0.35)),
        node("RightDoorOpen", position=(2.1, 1.25, z - 0.35)),
        block("CallPanel", (2.2, 0.75, z - 0.45), (0.5, 1.5, 0.2), MAT + "Sign"),
        node("CallButton", position=(2.2, 1.35, z - 0.68), scale=(0.3, 0.3, 0.15), tag="Button", components=[
            pressable(), box_collider((1, 1, 1)), mesh_renderer("Sphere", MAT + "ButtonRed"),
            {"type": "ElevatorButton", "elevator": ref("Lift", "Elevator")}]),
        script("Lift", {"type": "Elevator", "lamps": [ref(f"Lamp{i}", "MeshRenderer") for i in range(3)],
                        "onMaterial": asset(MAT + "LampOn"), "offMaterial": asset(MAT + "LampOff"),
                        "changePeriod": 0.6, "floor": ref("Cabin"), "floorTarget": ref("CabinDown"),
                        "movePeriod": 1.0, "leftDoor": ref("LeftDoor"), "leftDoorTarget": ref("LeftDoorOpen"),
                        "rightDoor": ref("RightDoor"), "rightDoorTarget": ref("RightDoorOpen"), "openPeriod": 0.5,
                        "onReached": [call("RidersOut", "ReactionActive", "Reaction")]}),
        # The riders step in sight once the cabin is down and the doors are half open.
        script("RidersOut", {"type": "ReactionActive", "duration": 1.25, "active": True,
                             "target": ref("Enemies/Riders")}),
    ] + lamps
    lvl = level("EventElevator", [waiting, repairman], extras)
    return add_to_enemies(lvl, hidden_group("Riders", riders))


# --- a chain reaction set off by two deaths --------------------------------------------------------

def chain_door_level():
    """Two doormen; when both are down the lamp turns green, the garage door rolls up and the boss and his
    henchman stand on the garage's pit cover: the red button drops it into the spikes below."""
    from level_kit import switch_on
    from levels_opening import stage_with_trapdoor

    z = 9.5
    doormen = [with_scripts(enemy("DoormanL", (-1.8, 0, 6.5), "Idle", "Blue"),
                            {"type": "EnemyDeathEvent", "enemy": ref("Enemies/DoormanL", "Enemy"),
                             "onDeath": [call("Counter", "ReactionCounter", "OnDeath")]}),
               with_scripts(enemy("DoormanR", (1.8, 0, 6.5), "Idle", "Green"),
                            {"type": "EnemyDeathEvent", "enemy": ref("Enemies/DoormanR", "Enemy"),
                             "onDeath": [call("Counter", "ReactionCounter", "OnDeath")]})]
    back = [enemy("Boss", (-0.4, 1.2, z + 1.1), "Idle", "Black"), enemy("Henchman", (0.7, 1.2, z + 1.3), "Idle", "Orange")]
    extras = [
        block("WallL", (-2.9, 1.5, z), (2.2, 3.0, 0.3), MAT + "Stone"),
        block("WallR", (2.9, 1.5, z), (2.2, 3.0, 0.3), MAT + "Stone"),
        # The lintel and roof stand high: a boss carried out must not scrape them.
        block("WallTop", (0, 4.5, z), (8.0, 0.6, 0.3), MAT + "Stone"),
        block("PillarL", (-1.9, 3.6, z), (0.2, 1.2, 0.3), MAT + "Stone"),
        block("PillarR", (1.9, 3.6, z), (0.2, 1.2, 0.3), MAT + "Stone"),
        node("GarageDoor", position=(0, 1.5, z), scale=(3.6, 3.0, 0.2), components=[
            mesh_renderer("Meshes/UnitCube", MAT + "Steel"),
            {"type": "ReactionProp", "duration": 0.8, "tweenPosition": True, "localPosition": [0, 4.0, z],
             "cascades": [ref("BossOut", "ReactionActive"), ref("BossAngry", "ReactionEnemy")]}]),
        node("Lamp", position=(0, 4.5, z - 0.25), scale=(0.4, 0.4, 0.2), components=[
            mesh_renderer("Sphere", MAT + "ButtonRed"),
            {"type": "ReactionMaterials", "materials": [asset(MAT + "ButtonGreen")]}]),
        script("Counter", {"type": "ReactionCounter", "threshold": 2,
                           "reactions": [ref("GarageDoor", "ReactionProp"), ref("Lamp", "ReactionMaterials")]}),
        switch_on("DropCover", "PitCover", active=False),
        script("BossOut", {"type": "ReactionActive", "duration": 0.1, "active": True, "target": ref("Enemies/Back")}),
        script("BossAngry", {"type": "ReactionEnemy", "duration": 0.15, "enemy": ref("Enemies/Back/Boss", "Enemy"),
                             "lookPlayer": True}),
    ]
    extras += stage_with_trapdoor("PitCover", (0.15, z + 1.2), (3.4, 1.8), (2.4, 1.2))
    extras += push_button("DropButton", (2.6, 0.9, 6.4), [call("DropCover", "ReactionActive", "Reaction")])
    lvl = level("EventChainDoor", doormen, extras)
    return add_to_enemies(lvl, hidden_group("Back", back))


def statue_level():
    """A cart parked by its driver: knock him out and the cart rolls off into the statue, which shatters;
    the crate stack above the DJ tumbles and the music stops."""
    driver = enemy("Driver", (-1.4, 0, 4.5), "Idle", "Orange", 150)
    dj = enemy("DJ", (1.8, 0, 9.5), "Dance", "Purple")
    fan = enemy("Fan", (-1.2, 0, 10.0), "Cheer", "Pink")
    # When the fan goes down, his big brother comes out from behind the sign.
    brother = enemy("Brother", (-2.0, 0, 11.2), "Fight", "Red", 160)
    crates = [node(f"Crate{i}", position=(1.8 + 0.3 * (i - 1), 3.6 + 0.9 * i, 9.5), scale=(0.7, 0.7, 0.7),
                   components=[rigidbody(mass=2, freeze="FreezeAll"), box_collider((1, 1, 1)),
                               mesh_renderer("Meshes/Crate", "Materials/Crate"), {"type": "ReactionObject"}])
              for i in range(3)]
    extras = [
        # The push never stops: the cart's drag holds it to about 10 m/s.
        node("Cart", position=(0, 0.45, 3.5), components=[
            rigidbody(mass=30, drag=3), box_collider((1.2, 0.7, 1.8)), mesh_renderer("Meshes/UnitCube", MAT + "Box"),
            {"type": "GimicEvents", "force": [0, 0, 900]}], children=[
            node("Wheel", position=(0, -0.3, 0), scale=(1.3, 0.3, 0.3), rotation=(0, 0, 90), components=[
                mesh_renderer("Cylinder", "Materials/Metal")])]),
        script("DriverWatch", {"type": "EnemyDeadCarEvent", "enemy": ref("Enemies/Driver", "Enemy"),
                               "gimicEvents": ref("Cart", "GimicEvents")}),
        node("Statue", position=(0, 1.2, 9.0), scale=(1.0, 2.4, 1.0), components=[
            mesh_renderer("Meshes/UnitCube", MAT + "Stone"), {"type": "ReactionExplode", "duration": 0.05}]),
        block("Plinth", (0, 0.1, 9.0), (1.6, 0.2, 1.6), MAT + "Stone"),
        node("StatueZone", position=(0, 0.8, 8.3), components=[
            box_collider((2.4, 1.6, 1.0), trigger=True),
            {"type": "TriggerEventer", "onTriggerEnter": [
                call("Statue", "ReactionExplode", "Reaction"), call("Stack", "GroupConstraintsObject", "UnlockConstraints"),
                call("Music", "ReactionAnimator", "Reaction"), call("Sign", "ReactionConstraintsUnlocker", "Reaction")]}]),
        script("FanWatch", {"type": "EnemyDeadEvent", "enemy": ref("Enemies/Fan", "Enemy"),
                            "targetObj": ref("Enemies/Backup")}),
        script("Stack", {"type": "GroupConstraintsObject",
                         "reactionObjects": [ref(c["name"], "ReactionObject") for c in crates]}),
        script("Music", {"type": "ReactionAnimator", "duration": 0.5, "stopAnimator": True,
                         "animator": ref("Enemies/DJ", "Animator")}),
        node("Sign", position=(-3.4, 3.4, 12.5), scale=(1.6, 0.6, 0.1), components=[
            rigidbody(mass=2, freeze="FreezeAll"), box_collider((1, 1, 1)), mesh_renderer("Meshes/UnitCube", MAT + "SignLit"),
            {"type": "ReactionConstraintsUnlocker", "duration": 0.2, "x": False, "y": True, "z": False}]),
    ] + crates
    lvl = level("EventStatue", [driver, dj, fan], extras)
    return add_to_enemies(lvl, hidden_group("Backup", [brother]))


# --- a slot machine ------------------------------------------------------------------------------

def slot_level():
    """A slot machine by a queue of gamblers on a trapdoor: punch the lever to spin, the blue button to stop
    the reels one by one. The reels turn slowly enough to stop on a face: a red first reel is the jackpot,
    which lights the sign and drops the trapdoor under the queue into the spikes. A bouncer by the machine
    is the hand's."""
    from levels_opening import stage_with_trapdoor
    from level_kit import switch_on

    z, mx = 9.0, 1.2
    symbols = ["SymbolRed", "SymbolYellow", "SymbolBlue"]
    reels = []
    for r in range(2):
        faces = []
        for k in range(3):
            a = math.radians(-120 * k)
            # Face k sits where the window is (facing the camera) once the reel has turned k faces.
            faces.append(node(f"Face{k}", position=(0, 0.5 * math.sin(a), -0.5 * math.cos(a)),
                              rotation=(-120 * k, 0, 0), scale=(0.5, 0.32, 0.05), components=[
                                  mesh_renderer("Meshes/UnitCube", MAT + symbols[k])]))
        # Slow reels: a player can watch a face come round and stop on it.
        reels.append(node(f"Reel{r}", position=(mx - 0.55 + 1.1 * r, 2.2, z - 0.5), components=[
            {"type": "Slot", "stopCount": 3, "rollSpeed": 2.5, "machine": ref("Machine", "SlotMachine")}], children=[
            node("Drum", rotation=(0, 0, 90), scale=(0.95, 0.45, 0.95), components=[
                mesh_renderer("Cylinder", MAT + "Reel")])] + faces))
    # With two reels the machine pays when the second face equals the sum of both modulo 3, i.e. when the
    # first reel stops on its face 0 (red), whatever the second does.
    queue = [enemy(f"Gambler{i}", (-2.4 + dx, 1.2, 8.0 + dz), anim, colour)
             for i, (dx, dz, anim, colour) in enumerate([(-0.6, 0.3, "Idle", "Yellow"), (0.1, -0.3, "Cheer", "Red"),
                                                         (0.7, 0.35, "Wave", "Blue")])]
    bouncer = enemy("Bouncer", (3.2, 0, 6.2), "Fight", "Green", 200)
    extras = [
        block("Cabinet", (mx, 1.7, z + 0.3), (2.8, 3.4, 1.2), MAT + "ButtonRed"),
        block("Window", (mx, 2.2, z - 0.31), (2.4, 1.2, 0.02), MAT + "Sign"),
        node("Marquee", position=(mx, 3.7, z - 0.2), scale=(2.4, 0.5, 0.2), components=[
            mesh_renderer("Meshes/UnitCube", MAT + "Sign"),
            {"type": "ReactionMaterials", "duration": 0.1, "materials": [asset(MAT + "SignLit")]}]),
        block("JackpotArrow", (mx - 0.55, 2.95, z - 0.33), (0.5, 0.12, 0.02), MAT + "SymbolRed"),
        script("Machine", {"type": "SlotMachine", "slots": [ref(f"Reel{r}", "Slot") for r in range(2)],
                           "onWin": [call("Marquee", "ReactionMaterials", "Reaction"),
                                     call("Drop", "ReactionActive", "Reaction")]}),
        switch_on("Drop", "Tray", delay=0.4, active=False),
        block("LeverArm", (mx + 1.7, 2.3, z - 0.1), (0.12, 1.4, 0.12), "Materials/Metal"),
        node("Lever", position=(mx + 1.7, 3.05, z - 0.1), scale=(0.45, 0.45, 0.45), tag="Button", components=[
            pressable(), box_collider((1, 1, 1)), mesh_renderer("Sphere", MAT + "ButtonRed"),
            {"type": "Gimic", "onGimic": [call("Machine", "SlotMachine", "BeginRoll")]}]),
    ] + push_button("StopButton", (mx, 1.1, z - 1.0), [call("Machine", "SlotMachine", "StopNext")],
                    material=MAT + "SymbolBlue") + reels
    extras += stage_with_trapdoor("Tray", (-2.4, 8.0), (3.4, 2.8), (2.2, 1.8))
    return level("EventSlots", queue + [bouncer], extras)


# --- lights out until the puzzle is done ---------------------------------------------------------

def puzzle_level():
    """Night: the last piece of the picture slides home, the lights come on and it is evening; the button
    dips, the bar slides off the gate and the gang walks out."""
    z = 9.5
    gang = [enemy("Gang1", (-0.8, 0, z + 0.6), "Fight", "Red"), enemy("Gang2", (0.8, 0, z + 0.8), "Fight", "Blue")]
    sitter = enemy("Sitter", (2.4, 0, 6.0), "Wave", "Yellow", 200)
    tiles = []
    for i, (dx, dy) in enumerate([(-0.5, 0.5), (0.5, 0.5), (-0.5, -0.5)]):
        tiles.append(node(f"Tile{i + 1}", position=(-2.6 + dx, 3.0 + dy, 8.0), scale=(0.95, 0.95, 0.1), components=[
            mesh_renderer("Meshes/UnitCube", MAT + f"Tile{i + 1}")]))
    extras = [
        block("Board", (-2.6, 3.0, 8.1), (2.2, 2.2, 0.1), "Materials/Wood"),
        block("BoardPost", (-2.6, 1.0, 8.1), (0.2, 2.0, 0.2), "Materials/Wood"),
        node("LastPiece", position=(-0.6, 1.2, 7.0), scale=(0.95, 0.95, 0.1), components=[
            mesh_renderer("Meshes/UnitCube", MAT + "Tile4")]),
        node("PieceHome", position=(-2.1, 2.5, 8.0)),
        script("Picture", {"type": "Puzzle", "lastPiece": ref("LastPiece"), "lastPieceTarget": ref("PieceHome"),
                           "duration": 1.5, "onPuzzleComplete": [
                               call("Lights", "LightSwitcher", "SetOn"), call("Sky", "DaySetter", "SetDayTime", 2)]}),
        script("Lights", {"type": "LightSwitcher", "night": True}),
        script("Sky", {"type": "DaySetter", "DayTime": "Night", "sun": ref("Directional Light", "Light")}),
        block("GateL", (-1.7, 1.6, z), (1.2, 3.2, 0.3), MAT + "Stone"),
        block("GateR", (1.7, 1.6, z), (1.2, 3.2, 0.3), MAT + "Stone"),
        block("GateTop", (0, 3.9, z), (4.6, 0.4, 0.3), MAT + "Stone"),
        block("GateBack", (0, 1.6, z + 1.6), (4.6, 3.2, 0.2), MAT + "Stone"),
        block("Bar", (0, 1.2, z - 0.3), (2.4, 0.25, 0.2), "Materials/Wood"),
        node("BarUp", position=(0, 3.5, z - 0.3)),
        script("GateLever", {"type": "SwitchGimmick", "lever": ref("Bar"), "goal": ref("BarUp"), "speed": 0.6,
                             "leverEvent": [call("GangOut", "ReactionActive", "Reaction")]}),
        script("GangOut", {"type": "ReactionActive", "duration": 0.2, "active": True, "target": ref("Enemies/Gang")}),
        script("PressButton", {"type": "GimiicButtonRatio", "buttonTop": ref("GateButton"), "ratio": 0.9,
                               "pushDuration": 0.15, "onPushed": [call("GateLever", "SwitchGimmick", "PushLever")]},
               pos=(2.0, 0.7, 4.0)),
    ] + push_button("GateButton", (2.0, 0.8, 4.0), [call("PressButton", "GimiicButtonRatio", "OnPushed")],
                    material=MAT + "SymbolYellow") + tiles
    lvl = level("EventNightPuzzle", [sitter], extras, look="night")
    # The light switch looks for the sun by this name.
    next(c for c in lvl["children"] if c["name"] == "Sun")["name"] = "Directional Light"
    add_to_enemies(lvl, hidden_group("Gang", gang))
    return lvl


# --- a ninja who jumps away, a gong and a bamboo gate --------------------------------------------

def ninja_level():
    """A ninja hops to a new spot whenever the gong is struck or the punch comes at him, three times; his first
    landing on the mat puts him in a fighting stance; the prisoner's bamboo gate gives way after three hits."""
    points = [(0.3, 0, 11.0), (2.4, 0, 9.5), (-1.6, 0, 8.5)]
    ninja = with_scripts(enemy("Ninja", (0, 0, 6.5), "Idle", "Black"), {
        "type": "Teleport", "aim": ref("Target"), "teleportDist": 1.8, "teleportDelay": 0.25,
        "teleportTmp": ref("Backstage"), "teleportPoints": [ref(f"Spot{i}") for i in range(3)],
        "blocker": ref("Screen")})
    prisoner = enemy("Prisoner", (-2.6, 0, 5.0), "Wave", "Green", 160)
    gx, gz = -2.6, 4.2
    bars = [node(f"Bar{i}", position=(0, 1.1, -0.8 + 0.4 * i), scale=(0.15, 2.2, 0.15), components=[
        mesh_renderer("Cylinder", MAT + "Bamboo")]) for i in range(5)]
    extras = [node(f"Spot{i}", position=p) for i, p in enumerate(points)] + [
        node("Backstage", position=(0, -30, 30)),
        block("Screen", (0.3, 1.0, 13.0), (1.6, 2.0, 0.1), "Materials/Wood"),
        node("Mat", position=(0.3, 0.02, 11.0), scale=(2.0, 0.04, 1.6), components=[
            mesh_renderer("Meshes/UnitCube", MAT + "ButtonRed")]),
        node("MatZone", position=(0.3, 1.0, 11.0), components=[
            box_collider((2.0, 2.0, 1.6), trigger=True),
            {"type": "EnemyTrigger", "onTriggerEnter": [call("NinjaReady", "ReactionEnemy", "Reaction")]}]),
        script("NinjaReady", {"type": "ReactionEnemy", "duration": 0.3, "enemy": ref("Enemies/Ninja", "Enemy"),
                              "lookPlayer": True, "animationName": "Fight"}),
        # The gong and its hammer, beating time for the ninja.
        block("GongPost", (3.3, 1.3, 7.0), (0.2, 2.6, 0.2), "Materials/Wood"),
        node("GongDisc", position=(3.3, 1.9, 6.8), rotation=(90, 0, 0), scale=(1.1, 0.06, 1.1), components=[
            mesh_renderer("Cylinder", MAT + "Gong")]),
        node("Gong", position=(2.6, 2.6, 6.6), components=[
            {"type": "Animator", "controller": asset("Animations/Events/GongController")},
            {"type": "AnimtionEvent", "_onAnimtionEvent": [call("Enemies/Ninja", "Teleport", "TeleportNext")]}],
             children=[node("Hammer", children=[node("Head", position=(0.35, -0.5, 0), scale=(0.3, 0.3, 0.3), components=[
                 mesh_renderer("Sphere", "Materials/Wood")])])]),
        # The clicker slides the gate along its parent's z: the rail turns so that z runs across, and the
        # gate opens outwards (-z is away from the middle), not into the line of the ninja's spots.
        node("GateRail", position=(gx, 0, gz), rotation=(0, 90, 0), children=[
            node("Gate", children=bars + [
                node("Catch", position=(0, 1.1, 0), components=[
                    # Clear of the ground: the clicker counts every contact, a resting one too.
                    pressable(), box_collider((0.3, 2.0, 2.0)), {"type": "Clicker", "initialCount": 3,
                                                                 "root": ref("GateRail/Gate"), "moveZ": -2.2,
                                                                 "moveDuration": 0.4}])])]),
        block("Cell", (gx, 1.1, gz + 1.6), (2.2, 2.2, 0.2), MAT + "Stone"),
    ]
    return level("EventNinja", [ninja, prisoner], extras)


LEVELS = [
    ("EventJackBox", jack_box_level()),
    ("EventElevator", elevator_level()),
    ("EventChainDoor", chain_door_level()),
    ("EventStatue", statue_level()),
    ("EventSlots", slot_level()),
    ("EventNightPuzzle", puzzle_level()),
    ("EventNinja", ninja_level()),
]
TABLE_A = [name for name, _ in LEVELS]
TABLE_B = list(TABLE_A)
