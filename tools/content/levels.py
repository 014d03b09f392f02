"""The first levels: enemies standing, walking, sitting, in groups, on platforms, and props to throw.

Every level is one template: the Level root, the player rig (camera, crosshair), the enemy group, the
ground, platforms and props. Coordinates: the camera stands at z = -6 looking along +Z, slightly down;
enemies face it (rotation 180 about Y).
"""

import feel_content
import looks
from engine_schema import asset, box_collider, mesh_renderer, nested, node, ref

CAMERA_POS = (0, 3.4, -6.5)
CAMERA_PITCH = 16

COLOURS = ["Red", "Blue", "Green", "Yellow", "Purple"]


def enemy(name, pos, anim="Idle", colour="Red", yaw=180):
    return nested("Templates/Enemy", name=name, position=pos, rotation=(0, yaw, 0), components=[
        {"type": "Enemy", "animationName": anim,
         "bodyMaterial": asset(f"Materials/Enemy_{colour}"), "deadMaterial": asset(f"Materials/Enemy_{colour}_Dead")}])


def block(name, pos, size, material="Materials/Platform", layer="Default"):
    """A static box: a collider without a body, drawn with a bevelled unit cube scaled to size."""
    return node(name, position=pos, scale=size, layer=layer, components=[
        box_collider((1, 1, 1)), mesh_renderer("Meshes/UnitCube", material)])


WALL_HEIGHT = 3.0


def ground(size, look):
    """The floor, with unseen walls along its edges: a living enemy shoved along the floor (the hand's arm
    shoves without killing) stops there, or dies of the impact, instead of sliding off the world and
    falling until the fall-out rule counts it."""
    w, h, d = size
    walls = []
    for name, pos, scale in (("WallLeft", (-0.5 - 0.25 / w, 0, 0), (0.5 / w, 1, 1)),
                             ("WallRight", (0.5 + 0.25 / w, 0, 0), (0.5 / w, 1, 1)),
                             ("WallFar", (0, 0, 0.5 + 0.25 / d), (1, 1, 0.5 / d)),
                             ("WallNear", (0, 0, -0.5 - 0.25 / d), (1, 1, 0.5 / d))):
        # In the floor's own units: its top is at local y 0.5.
        walls.append(node(name, position=(pos[0], 0.5 + WALL_HEIGHT / 2 / h, pos[2]),
                          scale=(scale[0], WALL_HEIGHT / h, scale[2]), components=[box_collider((1, 1, 1))]))
    # The plain cube primitive, not the bevelled one: it carries the UVs the ground pattern tiles over.
    return node("Ground", position=(0, -0.5, 8), scale=size, components=[
        box_collider((1, 1, 1)), mesh_renderer("Cube", looks.material_path(look, "Ground")),
        feel_content.hit_effect(feel_content.DUST)], children=walls)


def platform(name, pos, size):
    x, y, z = pos
    w, h, d = size
    return block(name, (x, y - h / 2, z), size, "Materials/Platform")


def prop(kind, name, pos, yaw=0):
    return nested(f"Templates/{kind}", name=name, position=pos, rotation=(0, yaw, 0))


def player_rig():
    return node("Player", position=CAMERA_POS, rotation=(CAMERA_PITCH, 0, 0), components=[
        {"type": "Player", "target": ref("Target"), "mainCamera": ref("Player/Main Camera", "Camera"),
         "throwForce": 150}],
        children=[node("Main Camera", tag="MainCamera", components=[
            {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 200}])])


def level(name, enemies, extras=(), ground_size=(24, 1, 36), look=None):
    """`look` is one of looks.NAMES (park, street, rooftop, beach, night, snow); by default it cycles with
    the level (over the first four: the last two are chosen by the levels that want them)."""
    look = look or looks.pick(name)
    if look not in looks.NAMES:
        raise ValueError(f"{name}: unknown look {look!r}; expected one of {looks.NAMES}")
    return node(name, components=[
        {"type": "Level", "player": ref("Player", "Player"), "enemyParent": ref("Enemies", "EnemyParent"),
         "music": looks.music(look)}],
        children=[
            player_rig(),
            nested("Templates/Crosshair", name="Target"),
            node("Sun", rotation=(50, -30, 0), components=[looks.sun(look)]),
            ground(ground_size, look),
            looks.dressing(look),
            node("Enemies", components=[{"type": "EnemyParent"}], children=list(enemies)),
        ] + list(extras))


LEVELS = [
    # 1: one enemy waiting right in front: punch it, and the next release throws it.
    ("Level01", [enemy("Enemy", (0, 0, 4), "Idle", "Red")], []),
    # 2: two enemies a step apart: throw one into the other.
    ("Level02", [enemy("EnemyA", (-1.4, 0, 4.5), "Idle", "Red"), enemy("EnemyB", (1.4, 0, 5), "Wave", "Blue")], []),
]


# Bench levels: how the frame cost grows with the number of enemies.
STRESS_COUNTS = (5, 10, 25, 50, 100)


def stress_level(count=100):
    """A bench and test level with `count` enemies in a grid."""
    enemies = []
    side = 10
    for i in range(count):
        x = (i % side - (side - 1) / 2) * 1.5
        z = 6 + (i // side) * 1.6
        enemies.append(enemy(f"E{i:03d}", (x, 0, z), ["Idle", "Walk", "Dance", "Wave"][i % 4], COLOURS[i % 5]))
    return level(f"Stress{count}", enemies, [], ground_size=(40, 1, 60))


def generate(write_json):
    import levels_opening  # it builds on this module

    names = []
    for name, enemies, extras in LEVELS:
        write_json(f"Levels/{name}.json", level(name, enemies, extras, look="park"))
        names.append(name)
    for name, template in levels_opening.LEVELS:
        write_json(f"Levels/{name}.json", template)
        names.append(name)
    for count in STRESS_COUNTS:
        write_json(f"Levels/Stress{count}.json", stress_level(count))
    return names
