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


# Levels whose own mechanic rarely takes a kill get a hazard of their own: an explosive barrel by the
# closest pair of enemies standing on the floor, a step nearer the camera than they are, so a punch at
# either meets it first. Their own mechanic stays as it was.
HAZARD_LEVELS = """EnemyChase EnemyFight EnemyCouples EnemyWave EnemyListeners EnemyGoldHand EnemyPuppets GimmickGlassWall
GimmickSlice GimmickCones GimmickBurst GimmickTornado GimmickHeart GimmickMandala HandStage
HandGhosts TweenFairground ContactsBullRing ContactsPortals
SpawnClones SpawnNight EnemyAnimatronics EnemyReactions EnemyGear EnemyCookies PhysicsFountain PhysicsDrill
PhysicsNinja EventNinja PropShapes PropGlass PropChest PropBridge PropMirror""".split()


def add_hazard(template):
    """Places the barrel (see HAZARD_LEVELS) by a pair of floor enemies within 3.2 m of each other, else
    beside a lone one, on the first such spot where nothing of the level stands; false when there is none."""
    import math
    from engine_schema import nested

    enemies = next((c for c in template["children"] if c["name"] == "Enemies"), {}).get("children", [])
    standing = [e["position"] for e in enemies
                if e.get("template", "").endswith("Enemy") and e.get("position") and abs(e["position"][1]) < 0.05
                and 3.5 <= e["position"][2] <= 12 and abs(e["position"][0]) < 4.5]
    pairs = sorted((math.dist(a, b), a, b) for i, a in enumerate(standing) for b in standing[i + 1:])
    spots = [((a[0] + b[0]) / 2, 0.5, min(a[2], b[2]) - 0.7) for d, a, b in pairs if d <= 3.2]
    # Else beside a lone one, on the side towards the middle.
    spots += [(e[0] - math.copysign(0.9, e[0] or 1), 0.5, e[2] - 0.6) for e in standing]
    for spot in spots:
        taken = any(c.get("position") and c["name"] not in ("Enemies", "Player", "Ground", "Backdrop", "Sun")
                    and math.dist((c["position"][0], c["position"][2]), (spot[0], spot[2])) < 0.9
                    for c in template["children"])
        if not taken:
            template["children"].append(nested("Templates/Gimmicks/ExplosiveBarrel", name="HazardBarrel", position=spot))
            return True
    return False


def generate_levels(write_json):
    """Writes every topic's level templates (and its extras); returns the level names."""
    names = []
    for topic in TOPICS:
        for name, template in topic.LEVELS:
            if name in HAZARD_LEVELS and not add_hazard(template):
                print(f"tables: no spot for a hazard in {name}")
            write_json(f"Levels/{name}.json", template)
            names.append(name)
        if hasattr(topic, "write_extras"):
            topic.write_extras(write_json)
    return names
