"""The two level tables: the first levels, then each topic's levels in the order listed here.

A topic module keeps its own LEVELS ((name, template) pairs, written under Levels/), TABLE_A and TABLE_B,
so topics never edit each other's lines; it may add generate_assets(write_json, out, material) for what its levels need and
write_extras(write_json) for templates elsewhere.
"""

import levels_contact_scripts
import levels_designed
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
# TableB opens with traps before explosives, and brings three designed levels into its first twelve; the
# openers it leaves out come back later.
FIRST_B = ["Level01", "Level02", "Level05", "TrapWalkway", "Level07", "Level03", "BarrelRow", "Level08",
           "PusherSide", "Level09", "CaptainCircle", "Level11"]
LATER_B = ["Level04", "Level06", "Level10", "Level12"]

TOPICS = [levels_enemies, levels_gimmicks, levels_hands, levels_motion_scripts, levels_tween_scripts,
          levels_contact_scripts, levels_spawn_scripts, levels_enemy_scripts, levels_physics_scripts,
          levels_event_scripts, levels_prop_scripts, levels_designed]

TABLE_A = FIRST_A + [name for topic in TOPICS for name in topic.TABLE_A]


def _round_robin(lists):
    """One from each list in turn, until all are used."""
    out, lists = [], [list(x) for x in lists]
    while any(lists):
        for x in lists:
            if x:
                out.append(x.pop(0))
    return out


# After its opening, TableB takes one level of each topic in turn (TableA plays topic after topic).
TABLE_B = FIRST_B + [name for name in _round_robin([LATER_B] + [topic.TABLE_B for topic in TOPICS])
                     if name not in FIRST_B]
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
