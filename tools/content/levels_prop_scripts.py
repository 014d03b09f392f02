"""Levels of level scripts for grab, pointer and camera variants and visual props.

LEVELS lists (name, template) pairs written under Levels/; TABLE_A and TABLE_B are the names, in play
order, appended to the two level tables after the first levels. generate_assets(write_json, out,
material) writes the meshes (some with blend shapes), materials, clips and templates the levels use.

Most props here react to the enemies: a CommonGimmick watching an enemy fires when the hand grabs it
or throws it, so what happens reads as "grab this one and that prop answers".
"""

import math

import clips
import meshes
from enemies_content import particles
from engine_schema import (asset, audio_source, box_collider, mesh_renderer, nested, node, ref, rigidbody,
                           sphere_collider)
from levels import block, enemy, level

MAT = "Materials/Props/"
MESH = "Meshes/Props/"
TPL = "Templates/Props/"

HAND_CONTACT, TRIGGER_ENTER, COLLISION_ENTER, ON_GRAB, ON_THROW = 1, 2, 4, 16, 32
EVERYTHING = -1


def event(target_path, component, method):
    return {"target": ref(target_path, component), "method": method}


def on_grab(name, enemy_path, calls):
    """Calls `calls` (event dicts) when the hand grabs the enemy at `enemy_path`."""
    return node(name, components=[{"type": "CommonGimmick", "triggerPoint": ON_GRAB, "onGrabThrowType": "Ragdoll",
                                   "onGrabEnemy": ref(enemy_path, "Enemy"), "onGrab": calls}])


def on_throw(name, enemy_path, calls):
    return node(name, components=[{"type": "CommonGimmick", "triggerPoint": ON_THROW, "onThrowThrowType": "Ragdoll",
                                   "onThrowEnemy": ref(enemy_path, "Enemy"), "onThrow": calls}])


def shape(name, pos, mesh, material, scale=None, rotation=None, components=(), children=None, active=None):
    return node(name, position=pos, scale=scale, rotation=rotation, active=active,
                components=[mesh_renderer(mesh, material)] + list(components), children=children)


def camera_listener(lvl):
    """Lets the level's camera feel impulses (footsteps, a cage landing)."""
    player = next(c for c in lvl["children"] if c["name"] == "Player")
    cam = next(c for c in player["children"] if c["name"] == "Main Camera")
    cam["components"].append({"type": "CameraImpulseListener", "gain": 1.0})
    return lvl


# --- meshes --------------------------------------------------------------------------------------

def with_shapes(builder, shapes):
    """Mesh JSON of `builder` plus blend shapes: (name, fn(position) -> offset)."""
    j = builder.json()
    j["blendShapes"] = [{"name": n, "positions": [round(v, 5) for p in builder.positions for v in fn(p)]}
                        for n, fn in shapes]
    return j


def write_mesh(out, path, j):
    import json
    with open(out(path), "w") as f:
        json.dump(j, f, separators=(",", ":"))
        f.write("\n")


def fat_body():
    """A round-shouldered body; "Fat" pushes its middle out the most."""
    b = meshes.MeshBuilder().chamfer_box((0.9, 1.4, 0.7), (0, 0.7, 0), 0.45)

    def fat(p):
        k = max(0.0, 1.0 - ((p[1] - 0.6) / 0.8) ** 2)
        return (p[0] * 0.9 * k, 0.0, p[2] * 1.3 * k)
    return with_shapes(b, [("Fat", fat)])


def dragon_head():
    """A blocky dragon head: "JawOpen" drops the lower half, "Puff" swells the cheeks, "Brow" lifts the
    top."""
    b = meshes.MeshBuilder().chamfer_box((0.8, 0.6, 1.2), (0, 0, 0.3), 0.35)
    return with_shapes(b, [
        ("JawOpen", lambda p: (0.0, -0.35 * max(0.0, -p[1]) / 0.3 * max(0.0, p[2]) / 0.9, 0.0)),
        ("Puff", lambda p: (p[0] * 0.35, 0.0, 0.0)),
        ("Brow", lambda p: (0.0, 0.2 * max(0.0, p[1]) / 0.3, 0.0)),
    ])


def rainbow_arch(radius=2.2, width=0.25, bands=1):
    return meshes.MeshBuilder().ring(radius - width, radius, 0.15, 40)


def write_meshes(out):
    write_mesh(out, MESH + "FatBody.mesh.json", fat_body())
    write_mesh(out, MESH + "DragonHead.mesh.json", dragon_head())
    meshes.write(out(MESH + "Arch.mesh.json"), rainbow_arch())
    meshes.write(out(MESH + "Dish.mesh.json"), meshes.MeshBuilder().disc(0.45, 0.06, 20))
    meshes.write(out(MESH + "Bell.mesh.json"), meshes.MeshBuilder().chamfer_box((0.5, 0.55, 0.5), (0, -0.28, 0), 0.5,
                                                                                taper=1.5))


def write_materials(material):
    material("Props/Dragon", (0.25, 0.7, 0.35))
    material("Props/DragonEye", (1.0, 0.85, 0.1), "Unlit")
    material("Props/Fat", (1.0, 0.72, 0.6))
    material("Props/Rainbow", (1.0, 0.2, 0.2), "Unlit")
    material("Props/Dish", (0.95, 0.95, 0.92))
    material("Props/Table", (0.55, 0.36, 0.22))
    material("Props/Train", (0.2, 0.45, 0.85))
    material("Props/TrainDoor", (0.85, 0.88, 0.9))
    material("Props/Balloon", (1.0, 0.45, 0.65))
    material("Props/Glass", (0.7, 0.9, 1.0), alpha=0.45)
    material("Props/Shard", (0.8, 0.95, 1.0), alpha=0.7)
    material("Props/Frame", (0.42, 0.3, 0.22))
    material("Props/TvBody", (0.18, 0.18, 0.2))
    material("Props/TvScreen", (0.3, 0.85, 1.0), "Unlit")
    material("Props/Bell", (1.0, 0.8, 0.2))
    material("Props/Bubble", (0.6, 0.85, 1.0), alpha=0.5)
    material("Props/Chest", (0.6, 0.35, 0.15))
    material("Props/ChestBand", (0.95, 0.75, 0.2))
    material("Props/Gold", (1.0, 0.84, 0.1))
    material("Props/Egg", (0.98, 0.95, 0.85))
    material("Props/Goki", (0.35, 0.2, 0.1))
    material("Props/Steel", (0.8, 0.83, 0.88))
    material("Props/Brick", (0.78, 0.35, 0.25))
    material("Props/Hole", (0.05, 0.04, 0.04), "Unlit")
    material("Props/Owl", (0.55, 0.42, 0.3))
    material("Props/Marker", (1.0, 0.1, 0.1), "Unlit")
    material("Props/Cardboard", (0.8, 0.62, 0.4))
    material("Props/Canvas", (1.0, 1.0, 1.0), "Unlit")
    material("Props/Torch", (0.4, 0.25, 0.12))
    material("Props/mat_R", (0.95, 0.15, 0.15))
    material("Props/mat_G", (0.15, 0.85, 0.25))
    material("Props/mat_B", (0.15, 0.35, 0.95))
    material("Props/Line", (0.95, 0.95, 0.95), "Unlit")
    material("Props/Gun", (0.25, 0.27, 0.3))
    material("Props/Bullet", (1.0, 0.8, 0.2), "Unlit")
    material("Props/Shell", (0.85, 0.65, 0.2))
    material("Props/Light", (1.0, 0.95, 0.6), "Particles", alpha=0.9, extra={"blend": "Additive"})


# --- levels --------------------------------------------------------------------------------------

def shapes_level():
    """A dragon that pulls faces, a body that gets fatter with every grab, a rainbow, a breathing
    balloon, a dish sliding on a table and a train whose doors open on the first grab."""
    names = [("Chef", (-1.6, 0, 5.5), "Idle", "Red"), ("Diner", (0.2, 0, 6.2), "Wave", "Blue"),
             ("Rider", (2.0, 0, 6.0), "Cheer", "Green")]
    enemies = [enemy(n, p, a, c) for n, p, a, c in names]
    fat_calls = [event("FatMan", "Fat", "AddBlend")]
    extras = [
        # The dragon: a head carried by a neck bone, pulling faces with its blend shapes.
        node("Dragon", position=(-3.2, 0, 9), rotation=(0, 200, 0), children=[
            node("Neck", position=(0, 2.2, 0), rotation=(-15, 0, 0)),
            shape("Body", (0, 0.9, -0.3), "Cube", MAT + "Dragon", scale=(0.9, 1.8, 0.9)),
        ], components=[
            {"type": "SkinnedMeshRenderer", "material": asset(MAT + "Dragon"),
             "parts": [{"bone": ref("Dragon/Neck"), "mesh": asset(MESH + "DragonHead")}]},
            {"type": "Dragon"},
        ]),
        shape("FatMan", (3.4, 0, 9.5), MESH + "FatBody", MAT + "Fat", rotation=(0, 200, 0), components=[
            {"type": "Fat", "blendSpeed": 34, "onCompleteFat": [event("Train", "Train", "Open")]}],
            children=[shape("Head", (0, 1.65, 0), "Sphere", MAT + "Fat", scale=(0.55, 0.55, 0.55))]),
        shape("Rainbow", (0, 0, 13), MESH + "Arch", MAT + "Rainbow", scale=(2.4, 2.4, 2.4), components=[
            {"type": "Rainbow", "_speed": 0.3}]),
        shape("Balloon", (-1.6, 3.2, 8), "Sphere", MAT + "Balloon", scale=(0.7, 0.85, 0.7), components=[
            {"type": "Scale", "breathScale": 1.15, "breathDuration": 0.6, "breathCount": 3, "endScale": 1.4}]),
        block("Table", (0.2, 0.4, 3.4), (1.6, 0.8, 0.8), MAT + "Table"),
        shape("Dish", (-0.4, 0.83, 3.4), MESH + "Dish", MAT + "Dish", rotation=(90, 0, 0), components=[
            {"type": "Dish", "distance": [1.2, 0, 0], "duration": 1.5}]),
        node("Train", position=(2.6, 0, 12.5), components=[
            {"type": "Train", "leftDoor": ref("Train/DoorL"), "rightDoor": ref("Train/DoorR"), "duration": 0.7}],
            children=[shape("Car", (0, 1.2, 0.3), "Cube", MAT + "Train", scale=(3.2, 2.2, 1.2)),
                      shape("DoorL", (-0.4, 1.0, -0.33), "Cube", MAT + "TrainDoor", scale=(0.8, 1.6, 0.06)),
                      shape("DoorR", (0.4, 1.0, -0.33), "Cube", MAT + "TrainDoor", scale=(0.8, 1.6, 0.06))]),
    ] + [on_grab(f"Feed{n}", f"Enemies/{n}", fat_calls) for n, *_ in names]
    return level("PropShapes", enemies, extras)


def glass_level():
    """Enemies behind a glass pane, a TV that blows its screen when its viewer is grabbed, a bell that
    rings at every grab and bubbles that pop."""
    enemies = [enemy("Viewer", (-1.3, 0, 7.0), "Idle", "Yellow"), enemy("Ringer", (1.3, 0, 7.2), "Wave", "Purple")]
    shards = []
    for i in range(8):
        x, y = (i % 4 - 1.5) * 0.7, 0.6 + (i // 4) * 0.9
        shards.append(node(f"Shard{i}", position=(x, y, 0), rotation=(0, 0, 25 * i), scale=(0.45, 0.5, 0.05),
                           active=False, components=[rigidbody(mass=0.2, kinematic=True), box_collider((1, 1, 1)),
                                                     mesh_renderer("Cube", MAT + "Shard")]))
    tv_shards = [node(f"Bit{i}", position=((i - 1) * 0.3, 1.45, -0.3), scale=(0.25, 0.25, 0.04), active=False,
                      components=[rigidbody(mass=0.1, kinematic=True), box_collider((1, 1, 1)),
                                  mesh_renderer("Cube", MAT + "TvScreen")]) for i in range(3)]
    bubbles = [shape(f"Bubble{i}", (-2.5 + i * 1.7, 2.8 + 0.3 * (i % 2), 8.5), "Sphere", MAT + "Bubble",
                     scale=(0.5, 0.5, 0.5), components=[{"type": "Puchi"}]) for i in range(4)]
    extras = [
        node("Pane", position=(0, 0, 4.5), children=[
            node("Glass", position=(0, 1.3, 0), scale=(3.2, 2.6, 0.08), components=[
                rigidbody(mass=20, gravity=False, freeze="FreezeAll"), box_collider((1, 1, 1)),
                mesh_renderer("Cube", MAT + "Glass"), audio_source("Sounds/Break"),
                {"type": "BreakableGlass", "pane": ref("Pane/Glass"),
                 "debris": [ref(f"Pane/Shards/Shard{i}", "RigidBody") for i in range(8)]},
                {"type": "CommonGimmick", "triggerPoint": HAND_CONTACT,
                 "onHandContact": [event("Pane/Glass", "BreakableGlass", "GlassBroken")]}]),
            node("Shards", children=shards),
            block("PostL", (-1.7, 1.3, 0), (0.15, 2.6, 0.2), MAT + "Frame"),
            block("PostR", (1.7, 1.3, 0), (0.15, 2.6, 0.2), MAT + "Frame"),
        ]),
        node("Tv", position=(-2.6, 0, 8.2), rotation=(0, -20, 0), children=[
            block("Stand", (0, 0.45, 0), (0.9, 0.9, 0.6), MAT + "Table"),
            block("Body", (0, 1.45, 0), (1.3, 1.0, 0.6), MAT + "TvBody"),
            node("Screen", position=(0, 1.45, -0.31), scale=(1.1, 0.8, 0.02), components=[
                mesh_renderer("Cube", MAT + "TvScreen"), audio_source("Sounds/Break"),
                {"type": "TVglass", "debris": [ref(f"Tv/Bit{i}", "RigidBody") for i in range(3)]}]),
        ] + tv_shards),
        node("Bell", position=(2.6, 3.2, 8.5), components=[audio_source("Sounds/Jingle"), {"type": "RingBell"}],
             children=[shape("Cup", (0, 0, 0), MESH + "Bell", MAT + "Bell"),
                       block("Beam", (0, 0.1, 0), (0.1, 0.2, 0.1), MAT + "Frame")]),
        node("Bubbles", children=bubbles),
        on_grab("WatchViewer", "Enemies/Viewer", [event("Tv/Screen", "TVglass", "GlassBroken"),
                                                  event("Bell", "RingBell", "RingingBell"),
                                                  event("Bubbles/Bubble0", "Puchi", "Break"),
                                                  event("Bubbles/Bubble1", "Puchi", "Break")]),
        on_grab("WatchRinger", "Enemies/Ringer", [event("Bell", "RingBell", "RingingBell"),
                                                  event("Bubbles/Bubble2", "Puchi", "Break"),
                                                  event("Bubbles/Bubble3", "Puchi", "Break")]),
    ]
    return level("PropGlass", enemies, extras)


def chest_level():
    """A treasure chest that opens when the pirate is grabbed, an egg that hatches, a cockroach that
    flips over, a sword that falls off the wall, a paw print at a grabbed enemy and a light from the
    sky door at every throw."""
    enemies = [enemy("Pirate", (-1.4, 0, 6.0), "Idle", "Red"), enemy("Hatcher", (0.9, 0, 7.0), "Wave", "Green"),
               enemy("Knight", (2.2, 0, 6.2), "Fight", "Blue")]
    pieces = [node(f"Shell{i}", position=(0.25 * (1 if i else -1), 0.55, 0), scale=(0.42, 0.5, 0.6), active=True,
                   components=[rigidbody(mass=0.5, kinematic=True), box_collider((1, 1, 1)),
                               mesh_renderer("Sphere", MAT + "Egg")]) for i in range(2)]
    pieces.append(node("Chick", position=(0, 0.35, 0), scale=(0.35, 0.35, 0.35), active=False,
                       components=[rigidbody(mass=0.3, kinematic=True), sphere_collider(0.5),
                                   mesh_renderer("Sphere", MAT + "Gold")]))
    extras = [
        node("Chest", position=(-2.4, 0, 4.2), rotation=(0, 15, 0), components=[{
            "type": "HitableChest", "lid": ref("Chest/Lid"), "content": ref("Chest/Treasure"),
            "lidRotation": [-110, 0, 0], "liftOffset": [0, 1.1, 0], "duration": 0.6}], children=[
            block("Box", (0, 0.35, 0), (1.2, 0.7, 0.8), MAT + "Chest"),
            block("Band", (0, 0.35, -0.41), (0.2, 0.72, 0.02), MAT + "ChestBand"),
            node("Lid", position=(0, 0.7, 0.4), children=[block("Top", (0, 0.1, -0.4), (1.22, 0.2, 0.82), MAT + "Chest")]),
            node("Treasure", position=(0, 0.5, 0), children=[block("Gold", (0, 0, 0), (0.6, 0.35, 0.4), MAT + "Gold")]),
        ]),
        node("Nest", position=(-0.4, 0, 9.6), components=[{"type": "Egg", "egg": ref("Nest/Whole"),
                                                          "pieces": [ref(f"Nest/Shell{i}", "RigidBody") for i in range(2)]
                                                          + [ref("Nest/Chick", "RigidBody")]}],
             children=[shape("Whole", (0, 0.6, 0), "Sphere", MAT + "Egg", scale=(0.8, 1.0, 0.8)),
                       block("Straw", (0, 0.08, 0), (1.2, 0.16, 1.2), MAT + "Table")] + pieces),
        node("Goki", position=(1.6, 0.05, 3.6), components=[
            {"type": "Animator", "controller": asset("Animations/GokiController")}, {"type": "GokiEvent"}],
            children=[node("Bag", children=[
                shape("Shell", (0, 0.1, 0), "Sphere", MAT + "Goki", scale=(0.35, 0.16, 0.55)),
                shape("Head", (0, 0.08, -0.3), "Sphere", MAT + "Goki", scale=(0.18, 0.12, 0.14))])]),
        node("Rack", position=(3.3, 0, 8.6), children=[
            block("Wall", (0, 1.5, 0.3), (1.6, 3.0, 0.3), MAT + "Frame"),
            node("Sword", position=(0, 2.0, 0), rotation=(0, 0, 35), components=[
                rigidbody(mass=1.0, kinematic=True), box_collider((0.12, 1.6, 0.06))], children=[
                shape("Blade", (0, 0.2, 0), "Cube", MAT + "Steel", scale=(0.1, 1.3, 0.04)),
                shape("Guard", (0, -0.45, 0), "Cube", MAT + "ChestBand", scale=(0.4, 0.08, 0.08)),
                shape("Grip", (0, -0.65, 0), "Cube", MAT + "Frame", scale=(0.08, 0.35, 0.08))]),
        ]),
        node("Drop", components=[{"type": "Drop", "weapon": ref("Rack/Sword")}]),
        node("Paw", components=[{"type": "BearEffect", "effect": asset(TPL + "PawBurst"), "enemy": ref("Enemies/Hatcher", "Enemy")}]),
        node("SkyDoor", position=(0, 5.5, 12), children=[node("Fx", position=(0, -0.5, 0))],
             components=[{"type": "HevensDoor", "effect": asset(TPL + "HeavenLight"), "FX_POS": ref("SkyDoor/Fx")}]),
        on_grab("WatchPirate", "Enemies/Pirate", [event("Chest", "HitableChest", "OnHit"),
                                                  event("Goki", "GokiEvent", "Death")]),
        on_grab("WatchHatcher", "Enemies/Hatcher", [event("Nest", "Egg", "Break"), event("Paw", "BearEffect", "CatchBear")]),
        on_grab("WatchKnight", "Enemies/Knight", [event("Drop", "Drop", "BeginDrop")]),
    ] + [on_throw(f"Light{n}", f"Enemies/{n}", [event("SkyDoor", "HevensDoor", "ToHeven")])
         for n in ("Pirate", "Hatcher", "Knight")]
    return level("PropChest", enemies, extras)


def bridge_level():
    """A bridge that builds itself as bricks drop onto it and falls apart at the last throw, a hole
    that opens wider with every throw through it, an owl that turns after what flies past, and toys
    scattered in a pen."""
    enemies = [enemy("Mason", (-1.5, 0, 6.0), "Idle", "Yellow"), enemy("Helper", (0.3, 0, 6.8), "Cheer", "Red"),
               enemy("Boss", (1.9, 0, 6.2), "Wave", "Blue")]
    slots = [node(f"Slot{i}", position=(-2.5 + i, 0, 0), active=(i == 0),
                  components=[box_collider((1, 1, 1)), mesh_renderer("Meshes/UnitCube", MAT + "Brick")],
                  scale=(0.96, 0.4, 1.0)) for i in range(6)]
    loose = [node(f"Brick{i}", position=(-3.3, 3.3 + 0.5 * i, 0), scale=(0.9, 0.35, 0.9), components=[
        rigidbody(mass=1.0, freeze="FreezeAll"), box_collider((1, 1, 1)), mesh_renderer("Meshes/UnitCube", MAT + "Brick"),
        {"type": "CocoSpread"}, {"type": "xo_63_bricks"}]) for i in range(6)]
    toys = [shape(f"Toy{i}", (0, 0, 0), ["Cube", "Sphere", "Cylinder"][i % 3], MAT + ["Gold", "Balloon", "Train"][i % 3],
                  scale=(0.3, 0.3, 0.3)) for i in range(6)]
    extras = [
        node("Bridge", position=(0, 2.4, 11), components=[
            {"type": "xo_63_bridge", "myBricks": [ref(f"Bridge/Slots/Slot{i}") for i in range(6)],
             "bricksParent": ref("Bridge/Slots")}],
            children=[node("Slots", children=slots),
                      block("PillarL", (-3.3, -1.3, 0), (0.9, 2.2, 1.0), MAT + "Frame"),
                      block("PillarR", (3.3, -1.3, 0), (0.9, 2.2, 1.0), MAT + "Frame")]),
        node("Shelf", position=(0, 0, 11), children=loose),
        node("Hole", position=(0, -0.05, 3.8), children=[
            shape("Disc", (0, 0, 0), MESH + "Dish", MAT + "Hole", rotation=(90, 0, 0), scale=(2.5, 2.5, 2.5)),
            node("Gate", position=(0, 1.5, 0), components=[
                box_collider((4.5, 3.0, 0.6), trigger=True), {"type": "xo_65_hole", "hole": ref("Hole/Disc")},
                {"type": "CommonGimmick", "triggerPoint": TRIGGER_ENTER, "onTriggerLayerMask": EVERYTHING,
                 "onTriggerTypeMask": EVERYTHING, "onTriggerEnter": [event("Owl", "Turner", "Turn")]}])]),
        node("Owl", position=(-3.2, 0, 8), rotation=(0, 180, 0), components=[{"type": "Turner"}], children=[
            block("Post", (0, 0.6, 0), (0.2, 1.2, 0.2), MAT + "Frame"),
            shape("Body", (0, 1.5, 0), "Sphere", MAT + "Owl", scale=(0.6, 0.75, 0.55)),
            shape("EyeL", (-0.13, 1.65, 0.25), "Sphere", MAT + "Gold", scale=(0.16, 0.16, 0.08)),
            shape("EyeR", (0.13, 1.65, 0.25), "Sphere", MAT + "Gold", scale=(0.16, 0.16, 0.08)),
            shape("Beak", (0, 1.52, 0.28), "Cube", MAT + "ChestBand", scale=(0.08, 0.08, 0.1))]),
        node("Pen", position=(3.4, 0.25, 4.5), components=[box_collider((1.4, 0.3, 1.4), trigger=True),
                                                          {"type": "PlaceInBox", "executeOnStart": True}],
             children=toys),
        on_grab("DropA", "Enemies/Mason", [event(f"Shelf/Brick{i}", "CocoSpread", "Spread") for i in range(3)]),
        on_grab("DropB", "Enemies/Helper", [event(f"Shelf/Brick{i}", "CocoSpread", "Spread") for i in range(3, 6)]),
        on_throw("Collapse", "Enemies/Boss", [event("Bridge", "xo_63_bridge", "DisenabledBricks")]),
    ]
    return level("PropBridge", enemies, extras)


def camera_level():
    """A sniper's view: while the finger is down the camera zooms in and a red marker and a cardboard
    cut-out follow the aim. A giant's footsteps bump the camera, a sign shakes at the start and a cage
    drops on the prisoner when the guard is grabbed, crushing him under its roof."""
    from level_kit import kill_zone

    enemies = [enemy("Guard", (-1.2, 0, 8.0), "Idle", "Red"), enemy("Prisoner", (1.4, 0, 9.0), "Cower", "Blue"),
               enemy("Lookout", (0.2, 1.6, 11.0), "Wave", "Green")]
    bars = [shape(f"Bar{i}", (0.75 * math.cos(i * math.pi / 4), 1.1, 0.75 * math.sin(i * math.pi / 4)), "Cylinder",
                  MAT + "Steel", scale=(0.08, 1.1, 0.08)) for i in range(8)]
    extras = [
        block("Tower", (0.2, 0.8, 11.0), (1.6, 1.6, 1.6), MAT + "Frame"),
        node("Scope", components=[{"type": "Sniper", "zoomScale": 38, "defaultScale": 60, "target": ref("Target"),
                                   "dummy": ref("Marker")}]),
        shape("Marker", (0, -10, 0), "Sphere", MAT + "Marker", scale=(0.35, 0.35, 0.35), active=False),
        node("CutOut", components=[{"type": "DummyImage", "dummy": ref("CutOut/Board"), "target": ref("Target")}],
             children=[node("Board", position=(-3.4, 0, 9), children=[
                 shape("Body", (0, 0.9, 0), "Cube", MAT + "Cardboard", scale=(0.6, 1.4, 0.05)),
                 shape("Head", (0, 1.85, 0), "Cube", MAT + "Cardboard", scale=(0.45, 0.45, 0.05))])]),
        node("Sign", position=(3.2, 0, 6.5), rotation=(0, -20, 0), components=[
            {"type": "ShakePosition", "target": ref("Sign/Board"), "duration": 0.6, "strength": 0.3, "vibrato": 14}],
            children=[block("Post", (0, 0.7, 0), (0.12, 1.4, 0.12), MAT + "Frame"),
                      node("Board", position=(0, 1.6, 0), children=[block("Face", (0, 0, 0), (1.2, 0.6, 0.06),
                                                                          MAT + "ChestBand")])]),
        node("Giant", position=(0, 0, 20), components=[
            {"type": "CameraImpulseSource", "amplitudeGain": 0.06, "duration": 0.15},
            {"type": "WalkWithImpluse", "_duration": 0.8}]),
        node("Cage", position=(1.4, 0, 9.0), components=[
            {"type": "Cage", "main": ref("Cage/Bars"), "target": ref("Cage/Floor"), "duration": 0.45},
            {"type": "CameraImpulseSource", "amplitudeGain": 0.3, "duration": 0.3}],
            children=[node("Floor", position=(0, 0, 0)),
                      node("Bars", position=(0, 5.5, 0), children=bars + [
                          shape("Roof", (0, 2.2, 0), "Cylinder", MAT + "Steel", scale=(1.7, 0.04, 1.7)),
                          # The falling cage's weight: whoever it comes down on is done for.
                          kill_zone("Crush", (0, 1.2, 0), (1.2, 1.8, 1.2), direction=(0, -1, 0))])]),
        on_grab("Trap", "Enemies/Guard", [event("Cage", "Cage", "Fall")]),
    ]
    return camera_listener(level("PropSniper", enemies, extras))


def wall_level():
    """Paint balls drop on a canvas floor when the painters are grabbed and leave their colour where
    they land; a hanging torch bursts into flame when the hand touches it and sinks away."""
    enemies = [enemy("Painter", (-1.5, 0, 7.0), "Idle", "Red"), enemy("Artist", (1.5, 0, 7.5), "Dance", "Blue"),
               enemy("Critic", (0, 0, 9.5), "Idle", "Green")]
    colours = ["mat_R", "mat_G", "mat_B"]
    balls = [node(f"Ball{i}", position=(-1.8 + 0.6 * i, 4.0 + 0.2 * (i % 2), 0.4 * (i % 3)), scale=(0.4, 0.4, 0.4),
                  components=[rigidbody(mass=0.5, freeze="FreezeAll"), sphere_collider(0.5),
                              mesh_renderer("Sphere", MAT + colours[i % 3]), {"type": "CocoSpread"}])
             for i in range(7)]
    extras = [
        node("Canvas", position=(0, 0.02, 4.6), rotation=(90, 0, 0), scale=(5, 3, 1), components=[
            box_collider((1, 1, 0.05)), mesh_renderer("Quad", MAT + "Canvas"),
            {"type": "MultiHitColorOnHit", "textureResolution": 256, "radius": 14}]),
        node("Balls", position=(0, 0, 4.6), children=balls),
        nested(TPL + "Torch", name="Torch", position=(0, 2.0, 8.2)),
        on_grab("DropPaint", "Enemies/Painter", [event(f"Balls/Ball{i}", "CocoSpread", "Spread") for i in range(4)]),
        on_grab("DropMore", "Enemies/Artist", [event(f"Balls/Ball{i}", "CocoSpread", "Spread") for i in range(4, 7)]),
    ]
    return level("PropPaint", enemies, extras)


def gatling_level():
    """A machine gun on a stand: grab it and hold the finger down to shoot; bullets burst where they
    hit. A fisherman on the pier keeps a line on his catch."""
    enemies = [enemy("Target1", (-1.8, 0, 9.0), "Idle", "Red"), enemy("Target2", (0.4, 0, 10.5), "Wave", "Blue"),
               enemy("Target3", (2.2, 0, 9.5), "Dance", "Green"), enemy("Catch", (3.0, 0, 5.5), "Cower", "Yellow", 240)]
    extras = [
        block("Stand", (0, 0.55, 2.6), (0.5, 1.1, 0.5), MAT + "Frame"),
        nested(TPL + "Gatling", name="Gatling", position=(0, 1.35, 2.6),
               components=[{"type": "Gatling", "target": ref("Target")}]),
        node("Pier", position=(-3.2, 0, 6), children=[
            block("Deck", (0, 0.2, 0), (1.6, 0.4, 3.0), MAT + "Table"),
            node("Rod", position=(0.3, 0.4, 0), rotation=(0, 0, -40), children=[
                shape("Pole", (0, 1.2, 0), "Cylinder", MAT + "Frame", scale=(0.05, 1.2, 0.05)),
                node("Tip", position=(0, 2.4, 0))])]),
        block("Peg", (-1.0, 0.5, 2.8), (0.3, 1.0, 0.3), MAT + "Frame"),
        nested(TPL + "Shuriken", name="Shuriken", position=(-1.0, 1.2, 2.8)),
        node("Line", components=[
            {"type": "LineRenderer", "material": asset(MAT + "Line"), "startWidth": 0.03, "endWidth": 0.03},
            {"type": "Fishing", "rodTip": ref("Pier/Rod/Tip"), "hook": ref("Enemies/Catch"), "slack": 0.4}]),
    ]
    return level("PropGatling", enemies, extras)


def mirror_level():
    """A mirror beside the player: a second hand waits in it and punches wherever the finger does."""
    enemies = [enemy("Vain", (-1.2, 0, 6.5), "Idle", "Purple"), enemy("Proud", (1.0, 0, 7.2), "Cheer", "Red"),
               enemy("Shy", (0, 0, 9.0), "Cower", "Blue")]
    extras = [
        node("MirrorFrame", position=(2.3, 1.5, 2.2), rotation=(0, -25, 0), children=[
            block("Frame", (0, 0, 0.05), (1.6, 2.4, 0.08), MAT + "Frame"),
            shape("Glass", (0, 0, -0.02), "Cube", "Materials/Mirror", scale=(1.4, 2.2, 0.02))]),
        node("Reflection", position=(1.9, 1.6, 0.6), rotation=(10, -10, 0), components=[
            {"type": "Mirror", "handName": "HandPunch", "target": ref("MirrorAim")}]),
        nested("Templates/Crosshair", name="MirrorAim", position=(0, 0, -100)),
    ]
    return level("PropMirror", enemies, extras)


def hole_level():
    """A deck with a hole sliding back and forth through it: what is thrown in falls to the ground below."""
    enemies = [enemy("Left", (-2.6, 1.2, 9.4), "Idle", "Red"), enemy("Mid", (0, 1.2, 9.7), "Wave", "Green"),
               enemy("Right", (2.6, 1.2, 9.4), "Cheer", "Blue")]
    extras = [
        node("Deck", position=(0, 1.2, 8.5), components=[
            {"type": "MeshRenderer", "material": asset(MAT + "Table")}, {"type": "MeshCollider", "convex": False}]),
        block("PostL", (-3.8, 0.6, 8.5), (0.3, 1.2, 3.6), MAT + "Frame"),
        block("PostR", (3.8, 0.6, 8.5), (0.3, 1.2, 3.6), MAT + "Frame"),
        node("MovingHole", position=(-1.5, 1.2, 8.1), components=[
            {"type": "OnChangePosition", "min": -2.5, "max": 2.5, "initialScale": 0.7, "ground": ref("Deck"),
             "groundSize": [7.6, 3.6]},
            {"type": "Dish", "distance": [3.0, 0, 0], "duration": 2.5}]),
    ]
    return level("PropHole", enemies, extras)


LEVELS = [
    ("PropShapes", shapes_level()),
    ("PropGlass", glass_level()),
    ("PropChest", chest_level()),
    ("PropBridge", bridge_level()),
    ("PropSniper", camera_level()),
    ("PropPaint", wall_level()),
    ("PropGatling", gatling_level()),
    ("PropMirror", mirror_level()),
    ("PropHole", hole_level()),
]
TABLE_A = [name for name, _ in LEVELS]
TABLE_B = list(TABLE_A)


def goki_clips():
    def bag(prop, fn, L, steps=12):
        return {"path": "Bag", "property": prop, "keys": clips.sample(fn, L, steps)}
    run = clips.clip("GokiRun", 0.3, [bag("rotation", lambda p: (0, 12 * math.sin(2 * math.pi * p), 0), 0.3, 8)])
    dead = clips.clip("GokiDead", 0.4, [bag("rotation", lambda p: (0, 0, 180 * p), 0.4, 8),
                                         bag("position", lambda p: (0, 0.25 * math.sin(math.pi * p), 0), 0.4, 8)],
                      loop=False)
    return [run, dead]


def write_templates(write_json):
    for c in goki_clips():
        write_json(f"Animations/{c['name']}.anim.json", c, compact=True)
    write_json("Animations/GokiController.controller.json", {
        "parameters": [{"name": "dead", "type": "Trigger"}],
        "clips": {"Run": "Animations/GokiRun", "Dead": "Animations/GokiDead"},
        "layers": [{"name": "Base", "defaultState": "Run",
                    "states": [{"name": "Run", "clip": "Run"}, {"name": "Dead", "clip": "Dead"}],
                    "transitions": [{"from": "Any", "to": "Dead", "duration": 0.05,
                                     "conditions": [{"parameter": "dead", "mode": "If"}]}]}],
    })
    write_json(TPL + "PawBurst.json", node("PawBurst", components=[particles(
        (0.55, 0.35, 0.2), burst=40, speed=(2, 5), size=(0.2, 0.4), life=(0.5, 0.9), gravity=0.6, stop="Destroy")]))
    write_json(TPL + "HeavenLight.json", node("HeavenLight", components=[particles(
        (1.0, 0.95, 0.6), burst=60, speed=(2, 6), size=(0.2, 0.5), life=(0.8, 1.4), gravity=0.8, shape="Cone",
        radius=0.4, material=MAT + "Light", stop="Destroy")]))


def torch():
    """A hanging torch: the first touch lights it, its blast throws and kills what stands close, and
    the burnt torch sinks away."""
    import gimmick_props
    return node("Torch", components=[
        rigidbody(mass=1.0, gravity=False, freeze="FreezeAll"), sphere_collider(0.3),
        mesh_renderer("Sphere", MAT + "Torch"),
        {"type": "Explosive", "explosion": ref("Blast"), "renderer": ref("", "MeshRenderer"),
         "explovedMat": asset("Materials/Gimmicks/Burnt"), "destroyObject": False},
        {"type": "FireIgnition", "moveDistance": -3, "downTime": 1.0, "fire": ref("Fire")}],
        children=[node("Fire", active=False, components=[particles(
            (1.0, 0.55, 0.1), rate=40, looping=True, speed=(0.8, 1.6), size=(0.2, 0.4), life=(0.3, 0.6),
            gravity=-0.4, material="Materials/Gimmicks/Flame")]),
            gimmick_props.blast(radius=2.4, force=13)])


def gatling():
    """The gun: a throwable prop frozen on its stand, with a spinning barrel cluster."""
    barrels = [shape(f"Barrel{i}", (0.09 * math.cos(i * math.pi / 3), 0.09 * math.sin(i * math.pi / 3), 0.45),
                     "Cylinder", MAT + "Gun", rotation=(90, 0, 0), scale=(0.05, 0.35, 0.05)) for i in range(6)]
    return node("Gatling", tag="Weapon", components=[
        rigidbody(mass=4.0, freeze="FreezeAll"), box_collider((0.4, 0.4, 1.1), (0, 0, 0.2)),
        {"type": "ThrowableObject", "rigidbody": ref("", "RigidBody"), "rigidbodyList": [ref("", "RigidBody")],
         "grabPointRootList": [ref("GrabTop")]},
        {"type": "ObjectDefinition", "objectType": "Prop"},
        {"type": "Gatling", "muzzle": ref("Muzzle"), "shootPoint": ref("Muzzle/Shoot"), "ejectPoint": ref("Eject"),
         "bullet": asset(TPL + "GatlingBullet"), "emptyBullet": asset(TPL + "Shell"), "shootInterval": 0.12,
         "shootSpeed": 1400}],
        scale=(1, 1, 1), children=[
            shape("Body", (0, 0, 0.2), "Meshes/UnitCube", MAT + "Gun", scale=(0.4, 0.4, 1.1)),
            node("GrabTop", position=(0, 0.2, -0.2)),
            node("Muzzle", position=(0, 0, 0.4), children=barrels + [node("Shoot", position=(0, 0, 0.9))]),
            node("Eject", position=(0.25, 0.1, 0.0)),
            shape("Handle", (0, -0.3, -0.3), "Cube", MAT + "Frame", scale=(0.12, 0.35, 0.15)),
        ])


def gatling_bullet():
    import gimmick_props
    return node("GatlingBullet", scale=(0.12, 0.12, 0.12), components=[
        rigidbody(mass=1.0, gravity=False), sphere_collider(0.5), mesh_renderer("Sphere", MAT + "Bullet"),
        {"type": "Explosive", "explosion": ref("Blast"), "destroyObject": True},
        {"type": "GatlingBullet", "destroyTime": 3, "hitEffect": ref("Spark")}],
        children=[node("Spark", active=False, components=[particles(
            (1.0, 0.8, 0.3), burst=12, speed=(2, 4), size=(0.1, 0.2), life=(0.2, 0.4), stop="Destroy")]),
            gimmick_props.blast(radius=1.2, force=6)])


def shuriken():
    """A throwing star: it spins in flight and sticks in whatever it hits."""
    points = [shape(f"Point{i}", (0, 0, 0), "Cube", MAT + "Steel", rotation=(0, 0, 45 * i), scale=(0.09, 0.5, 0.03))
              for i in range(4)]
    return node("Shuriken", tag="Weapon", components=[
        rigidbody(mass=0.5, freeze="FreezeAll"), box_collider((0.45, 0.45, 0.06)),
        {"type": "ThrowableObject", "rigidbody": ref("", "RigidBody"), "rigidbodyList": [ref("", "RigidBody")],
         "grabPointRootList": [ref("Grab")]},
        {"type": "ObjectDefinition", "objectType": "Prop"},
        {"type": "ShurikenController", "torque": [0, 0, 2]},
        {"type": "CommonGimmick", "triggerPoint": COLLISION_ENTER, "onCollisionLayerMask": EVERYTHING,
         "onCollisionTypeMask": EVERYTHING, "onCollisionEnter": [event("", "ShurikenController", "ShurikenStings")]}],
        children=points + [node("Grab", position=(0, 0, -0.05)),
                           shape("Hub", (0, 0, 0), "Cylinder", MAT + "Gun", rotation=(90, 0, 0), scale=(0.12, 0.03, 0.12))])


def shell():
    return node("Shell", scale=(0.05, 0.09, 0.05), components=[
        rigidbody(mass=0.05), box_collider((1, 1, 1)), mesh_renderer("Cylinder", MAT + "Shell")])


def generate_assets(write_json, out, material):
    write_json(TPL + "Torch.json", torch())
    write_json(TPL + "Gatling.json", gatling())
    write_json(TPL + "GatlingBullet.json", gatling_bullet())
    write_json(TPL + "Shell.json", shell())
    write_json(TPL + "Shuriken.json", shuriken())
    write_materials(material)
    write_meshes(out)
    write_templates(write_json)
