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


def ground(size, look):
    # The plain cube primitive, not the bevelled one: it carries the UVs the ground pattern tiles over.
    return node("Ground", position=(0, -0.5, 8), scale=size, components=[
        box_collider((1, 1, 1)), mesh_renderer("Cube", looks.material_path(look, "Ground")),
        feel_content.hit_effect(feel_content.DUST)])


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
    """`look` is one of looks.NAMES (park, street, rooftop, beach); by default it cycles with the level."""
    look = look or looks.pick(name)
    if look not in looks.NAMES:
        raise ValueError(f"{name}: unknown look {look!r}; expected one of {looks.NAMES}")
    return node(name, components=[
        {"type": "Level", "player": ref("Player", "Player"), "enemyParent": ref("Enemies", "EnemyParent"),
         "music": looks.music(look)}],
        children=[
            player_rig(),
            nested("Templates/Crosshair", name="Target"),
            node("Sun", rotation=(50, -30, 0), components=[{"type": "Light", "intensity": 1.0}]),
            ground(ground_size, look),
            looks.dressing(look),
            node("Enemies", components=[{"type": "EnemyParent"}], children=list(enemies)),
        ] + list(extras))


LEVELS = [
    # 1: one enemy waiting right in front.
    ("Level01", [enemy("Enemy", (0, 0, 4), "Idle", "Red")], []),
    # 2: two enemies a step apart.
    ("Level02", [enemy("EnemyA", (-1.4, 0, 4.5), "Idle", "Red"), enemy("EnemyB", (1.4, 0, 5), "Wave", "Blue")], []),
    # 3: one walks on the spot, one watches.
    ("Level03", [enemy("Walker", (-1.0, 0, 5), "Walk", "Green"), enemy("Watcher", (1.5, 0, 6), "Idle", "Red")], []),
    # 4: a sitter on a bench and a friend.
    ("Level04", [enemy("Sitter", (-0.8, 0.0, 5.5), "Sitting", "Yellow"), enemy("Friend", (1.6, 0, 5), "Idle", "Red")],
     [block("Bench", (-0.8, 0.24, 5.75), (1.4, 0.48, 0.6), "Materials/Wood")]),
    # 5: a group of three chatting.
    ("Level05", [enemy("A", (-1.2, 0, 6), "Idle", "Red", 160), enemy("B", (0, 0, 6.8), "Wave", "Blue"),
                 enemy("C", (1.2, 0, 6), "Idle", "Green", 200)], []),
    # 6: one up on a platform.
    ("Level06", [enemy("High", (0.8, 1.6, 7), "Idle", "Purple"), enemy("Low", (-1.5, 0, 4.5), "Walk", "Red")],
     [platform("Platform", (0.8, 1.6, 7), (2.2, 1.6, 2.2))]),
    # 7: a barrel to throw at a pair.
    ("Level07", [enemy("A", (-0.9, 0, 7), "Idle", "Red"), enemy("B", (0.9, 0, 7.3), "Idle", "Yellow")],
     [prop("Barrel", "Barrel", (0.2, 0.5, 3.0))]),
    # 8: platforms left and right with a crate in front.
    ("Level08", [enemy("Left", (-2.0, 1.2, 7), "Idle", "Blue"), enemy("Right", (2.0, 1.2, 7), "Wave", "Green"),
                 enemy("Middle", (0, 0, 8.5), "Walk", "Red")],
     [platform("PlatformL", (-2.0, 1.2, 7), (1.8, 1.2, 1.8)), platform("PlatformR", (2.0, 1.2, 7), (1.8, 1.2, 1.8)),
      prop("Crate", "Crate", (0, 0.4, 3.2))]),
    # 9: a dance party of four.
    ("Level09", [enemy("D1", (-1.8, 0, 6.5), "Dance", "Red"), enemy("D2", (-0.6, 0, 7.2), "Dance", "Purple"),
                 enemy("D3", (0.6, 0, 7.2), "Dance", "Yellow"), enemy("D4", (1.8, 0, 6.5), "Dance", "Blue")], []),
    # 10: a fighter guarding two sitters on a long bench.
    ("Level10", [enemy("Guard", (0, 0, 5), "Fight", "Red"), enemy("S1", (-1.2, 0, 8), "SittingTalk", "Green"),
                 enemy("S2", (1.2, 0, 8), "Sitting", "Blue")],
     [block("Bench", (0, 0.24, 8.25), (3.6, 0.48, 0.6), "Materials/Wood"), prop("Barrel", "Barrel", (-1.8, 0.5, 3.4))]),
    # 11: a staircase of platforms.
    ("Level11", [enemy("Step1", (-2.0, 0.6, 6), "Idle", "Yellow"), enemy("Step2", (0, 1.2, 7.5), "Cheer", "Red"),
                 enemy("Step3", (2.0, 1.8, 9), "Wave", "Purple"), enemy("Floor", (0.5, 0, 4.5), "Walk", "Blue")],
     [platform("P1", (-2.0, 0.6, 6), (1.8, 0.6, 1.8)), platform("P2", (0, 1.2, 7.5), (1.8, 1.2, 1.8)),
      platform("P3", (2.0, 1.8, 9), (1.8, 1.8, 1.8))]),
    # 12: a crowd of five with props around.
    ("Level12", [enemy("C1", (-2.2, 0, 6), "Idle", "Red"), enemy("C2", (-1.1, 0, 7.5), "Dance", "Blue"),
                 enemy("C3", (0, 0, 6.2), "Cheer", "Green"), enemy("C4", (1.1, 0, 7.5), "Dance", "Yellow"),
                 enemy("C5", (2.2, 0, 6), "Fight", "Purple")],
     [prop("Barrel", "Barrel", (-1.2, 0.5, 3.2)), prop("Crate", "Crate", (1.3, 0.4, 3.4))]),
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
    names = []
    for name, enemies, extras in LEVELS:
        write_json(f"Levels/{name}.json", level(name, enemies, extras))
        names.append(name)
    for count in STRESS_COUNTS:
        write_json(f"Levels/Stress{count}.json", stress_level(count))
    return names
