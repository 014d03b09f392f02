"""The two level tables: the first levels, then each topic's levels in the order listed here.

A topic module keeps its own LEVELS ((name, template) pairs, written under Levels/), TABLE_A and TABLE_B,
so topics never edit each other's lines; it may add generate_assets(write_json, out, material) for what its levels need and
write_extras(write_json) for templates elsewhere.
"""

import levels_contact_scripts
import levels_enemies
import levels_enemy_scripts
import levels_event_scripts
import levels_gimmicks
import levels_hands
import levels_motion_scripts
import levels_physics_scripts
import levels_prop_scripts
import levels_spawn_scripts
import levels_tween_scripts

FIRST_A = ["Level%02d" % i for i in range(1, 13)]
FIRST_B = ["Level01", "Level03", "Level02", "Level05", "Level04", "Level07", "Level06", "Level09", "Level08",
           "Level11", "Level10", "Level12"]

TOPICS = [levels_enemies, levels_gimmicks, levels_hands, levels_motion_scripts, levels_tween_scripts,
          levels_contact_scripts, levels_spawn_scripts, levels_enemy_scripts, levels_physics_scripts,
          levels_event_scripts, levels_prop_scripts]

TABLE_A = FIRST_A + [name for topic in TOPICS for name in topic.TABLE_A]
TABLE_B = FIRST_B + [name for topic in TOPICS for name in topic.TABLE_B]
# Demo and test levels: reached by forcing the table (--ab LevelTable=Dev) or by name (--level), never drawn.
TABLE_DEV = [name for topic in TOPICS for name in getattr(topic, "TABLE_DEV", [])]


def generate_topic_assets(write_json, out, material):
    """Each topic's own meshes, materials and templates, written before any level."""
    for topic in TOPICS:
        if hasattr(topic, "generate_assets"):
            topic.generate_assets(write_json, out, material)


def generate_levels(write_json):
    """Writes every topic's level templates (and its extras); returns the level names."""
    names = []
    for topic in TOPICS:
        for name, template in topic.LEVELS:
            write_json(f"Levels/{name}.json", template)
            names.append(name)
        if hasattr(topic, "write_extras"):
            topic.write_extras(write_json)
    return names
