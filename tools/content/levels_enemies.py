"""Levels of enemy behaviours, wipe-out waves, hit reactions, hand listeners.

LEVELS lists (name, template) pairs written under Levels/; TABLE_A and TABLE_B are the names, in play
order, appended to the two level tables after the first levels.
"""

from engine_schema import asset, box_collider, mesh_renderer, nested, node, ref
from levels import block, enemy, level, platform

SPARK = "Materials/Effects/Spark"


def fixed_enemy(name, pos, anim="Idle", colour="Red", yaw=180, template="Templates/Enemy", extra=None, **node_args):
    """An enemy that keeps the colour it is given (no colour draw)."""
    comps = [{"type": "Enemy", "animationName": anim, "abTestMaterialChanger": None,
              "bodyMaterial": asset(f"Materials/Enemy_{colour}"), "deadMaterial": asset(f"Materials/Enemy_{colour}_Dead")},
             {"type": "SkinnedMeshRenderer", "material": asset(f"Materials/Enemy_{colour}")}]
    for e in extra or []:
        # One entry per component type: a second "Enemy" entry would add a second enemy.
        same = next((c for c in comps if c["type"] == e["type"]), None)
        if same:
            same.update({k: v for k, v in e.items() if k != "type"})
        else:
            comps.append(e)
    return nested(template, name=name, position=pos, rotation=(0, yaw, 0), components=comps, **node_args)


def hearts(name, pos):
    return node(name, position=pos, components=[{
        "type": "ParticleSystem", "material": asset("Materials/Effects/Confetti"), "duration": 1, "looping": True,
        "playOnAwake": True, "maxParticles": 40, "startLifetime": [0.8, 1.2], "startSpeed": [0.3, 0.8],
        "startSize": [0.12, 0.22], "startColor": [1, 0.35, 0.6, 1], "colorOverLifetimeEnd": [1, 1, 1, 0],
        "gravityModifier": -0.05, "rateOverTime": 10, "shape": "Sphere", "shapeRadius": 0.3}])


# --- chase: they flee from the finger; one that reaches the gate behind them fails the level ----------

def chase_level():
    def chaser(name, pos, colour):
        return fixed_enemy(name, pos, "Idle", colour, extra=[
            {"type": "Chase", "idleAnimationName": "Idle", "chaseAnimationName": "ChaseRun", "speed": 1.2}])
    gate = [
        block("GatePostL", (-2.2, 1.2, 11.5), (0.5, 2.4, 0.5), "Materials/Gate"),
        block("GatePostR", (2.2, 1.2, 11.5), (0.5, 2.4, 0.5), "Materials/Gate"),
        block("GateTop", (0, 2.6, 11.5), (4.9, 0.4, 0.5), "Materials/Gate"),
    ] + [
        # Past the gate line, off either side or past the player the enemy has got away.
        # On the enemies' body layer: the aim casts skip it, and only enemy bodies meet it.
        node(f"EscapeZone{side}", position=pos, layer="EnemyCollider", components=[
            box_collider(size, trigger=True), {"type": "EnemyEscapeZone"}],
            children=[node("Floor", position=(0, -0.98, 0), scale=(size[0] / 2, 1, size[2] / 2), components=[
                mesh_renderer("Meshes/Zone", "Materials/EscapeZone")])])
        for side, pos, size in (("Back", (0, 1.0, 12.2), (14.0, 2.0, 1.4)),
                                ("Left", (-6.2, 1.0, 7.5), (1.4, 2.0, 10.0)),
                                ("Right", (6.2, 1.0, 7.5), (1.4, 2.0, 10.0)),
                                ("Front", (0, 1.0, 1.6), (14.0, 2.0, 1.4)))
    ]
    return level("EnemyChase", [chaser("ChaserA", (-1.3, 0, 6.5), "Yellow"), chaser("ChaserB", (0.3, 0, 7.5), "Orange"),
                                chaser("ChaserC", (1.6, 0, 6.0), "Green")], gate)


# --- fight: two fighters in a dust cloud, then they walk into view -----------------------------------

def fight_level():
    fighters = [
        fixed_enemy("FighterL", (-0.35, 0, 8.0), "Punching", "Red", yaw=90, extra=[{"type": "Enemy", "look": False}]),
        fixed_enemy("FighterR", (0.35, 0, 8.0), "Punching", "Blue", yaw=270, extra=[{"type": "Enemy", "look": False}]),
    ]
    puffs = [nested("Effects/FightPuff", name=f"Puff{i}", position=(x, y, 8.0 + z))
             for i, (x, y, z) in enumerate([(0, 1.0, 0), (-0.5, 0.6, 0.3), (0.5, 1.3, -0.2), (0.1, 0.5, 0.2), (-0.2, 1.4, 0)])]
    cloud = node("Fight", components=[{
        "type": "Fight", "_particles": [ref(f"Fight/Puff{i}", "ParticleSystem") for i in range(len(puffs))],
        "particleSetInterval": 0.35, "particleUnsetDuration": 0.8,
        "leftEnemy": ref("Enemies/FighterL", "Enemy"), "rightEnemy": ref("Enemies/FighterR", "Enemy"),
        "leftEnemyPos": ref("Fight/LeftSpot"), "rightEnemyPos": ref("Fight/RightSpot"),
        "delayEnemiesIntoCameraDuration": 0.2, "moveEnemiesIntoCameraDuration": 1.2}],
        children=puffs + [node("LeftSpot", position=(-1.4, 0, 5.5)), node("RightSpot", position=(1.4, 0, 5.5))])
    return level("EnemyFight", fighters, [cloud])


# --- couples: when one of a pair dies the other wants a fight; a show-off gives up when pressed -------

def couple_level():
    def partner(name, pos, colour, yaw, other, heart):
        return fixed_enemy(name, pos, "Idle", colour, yaw=yaw, extra=[
            {"type": "Enemy", "look": False},
            {"type": "Animator", "controller": asset("Animations/TauntController")},
            {"type": "PartnerDieFight", "partner": ref(f"Enemies/{other}", "Enemy"),
             "loveParticle": ref(heart, "ParticleSystem")}])
    enemies = [
        partner("RomeoA", (-1.9, 0, 6.0), "Blue", 110, "JulietA", "HeartsA"),
        partner("JulietA", (-1.0, 0, 6.0), "Pink", 250, "RomeoA", "HeartsA"),
        partner("RomeoB", (1.0, 0, 7.0), "Green", 110, "JulietB", "HeartsB"),
        partner("JulietB", (1.9, 0, 7.0), "Purple", 250, "RomeoB", "HeartsB"),
        fixed_enemy("ShowOff", (0, 0, 9.0), "Flex", "Orange", extra=[
            {"type": "Animator", "controller": asset("Animations/TauntController")},
            {"type": "GiveUpAnimation", "delayDuration": 0.3}]),
    ]
    return level("EnemyCouples", enemies, [hearts("HeartsA", (-1.45, 2.3, 6.0)), hearts("HeartsB", (1.45, 2.3, 7.0))])


# --- wave: a second group drops in when the first is wiped out; a referee gives up at the end -------

def wave_level():
    first = [fixed_enemy("A1", (-1.4, 0, 5.5), "Idle", "Red"), fixed_enemy("A2", (0, 0, 6.3), "Walk", "Blue"),
             fixed_enemy("A3", (1.4, 0, 5.5), "Idle", "Green")]
    # The last one standing of the wave gives up: each carries the handler, the dead ones have no
    # state machine left to play it.
    give_up = {"type": "EnemyWipeoutAnimatorHandler", "enemy_parent": ref("Enemies", "EnemyParent"),
               "animationName": "GiveUp", "delayAnimation": 0.2, "fireCount": 1}
    wave = node("Wave", active=False, children=[
        fixed_enemy(n, p, "Cheer", c, extra=[dict(give_up)])
        for n, p, c in (("B1", (-2.0, 3.0, 7.5), "Purple"), ("B2", (0, 3.5, 8.5), "Yellow"),
                        ("B3", (2.0, 3.0, 7.5), "Orange"))])
    handler = node("Waves", components=[{
        "type": "EnemyWipeoutActiveHandler", "enemy_parent": ref("Enemies", "EnemyParent"),
        "waitingEnemies": [{"gameObject": ref("Enemies/Wave"), "fireCount": 3, "delayActive": 0.4}]}])
    return level("EnemyWave", first + [wave], [handler])


# --- colours: every colour reaction, in two levels ---------------------------------------------------

def colour_level(name, colours, layout):
    """Enemies whose colour shows a reaction when thrown, in one of two layouts. "barrel": the coloured
    ones stand in front, so each is thrown (and shows its colour) while the level still plays, and the
    plain ones at the back share a barrel. "stage": the coloured ones wait below a stage on whose
    trapdoor the plain ones stand; its button is on the right."""
    import levels_opening
    from level_kit import button, call, switch_on

    if layout == "barrel":
        xs = [-1.6, 0, 1.6]
        enemies = [fixed_enemy(f"{c}Enemy", (xs[i], 0, 5.0 + 0.5 * (i % 2)), ["Idle", "Wave", "Dance"][i], c,
                               template="Templates/ReactiveEnemy") for i, c in enumerate(colours)]
        enemies += [fixed_enemy(f"PlainEnemy{i}", (x, 0, 9.5), "Cheer", "Yellow", template="Templates/ReactiveEnemy")
                    for i, x in enumerate((-1.2, 1.2))]
        return level(name, enemies, [levels_opening.barrel("Barrel", (0, 0.5, 9.2))])
    enemies = [fixed_enemy(f"{c}Enemy", (x, 0, z), anim, c, template="Templates/ReactiveEnemy")
               for c, (x, z, anim) in zip(colours, [(-3.0, 6.0, "Idle"), (-2.0, 4.6, "Wave"), (3.0, 5.4, "Dance")])]
    enemies += [fixed_enemy(f"PlainEnemy{i}", (x, 1.2, 9.0), "Cheer", "Yellow", template="Templates/ReactiveEnemy")
                for i, x in enumerate((-0.5, 0.5))]
    extras = levels_opening.stage_with_trapdoor("Trapdoor", (0, 9.0), (4.0, 2.8), (2.2, 1.6))
    extras += [switch_on("Drop", "Trapdoor", active=False)]
    extras += button("DropButton", (1.8, 0.9, 5.2), [call("Drop", "ReactionActive", "Reaction")])
    return level(name, enemies, extras)


# --- listeners: props and enemies that react to the hand's punches -----------------------------------

def listener_level():
    enemies = [fixed_enemy(n, p, "Flex", c, extra=[{"type": "Animator", "controller": asset("Animations/TauntController")}])
               for n, p, c in (("Cowerer1", (-1.2, 0, 6.0), "Red"), ("Cowerer2", (1.2, 0, 6.5), "Blue"),
                               ("Cowerer3", (0, 0, 8.0), "Green"))]
    events = [{"state": "StartPunch", "target": ref("PunchBag", "Animator"), "stateName": "Swing"},
              {"state": "ExtendedPunch", "target": ref("JackBox", "Animator"), "stateName": "Bounce"},
              {"state": "StartPunch", "target": ref("Enemies/Cowerer1", "Animator"), "stateName": "Cower"},
              {"state": "StartPunch", "target": ref("Enemies/Cowerer2", "Animator"), "stateName": "Cower", "delay": 0.5},
              {"state": "CompletePunch", "target": ref("Enemies/Cowerer3", "Animator"), "stateName": "Cower"},
              {"state": "CompletePunch", "stateName": "Cower"}]
    extras = [nested("Templates/PunchBag", name="PunchBag", position=(-3.0, 0, 8.5)),
              nested("Templates/JackBox", name="JackBox", position=(3.0, 0, 8.5)),
              node("HandListener", components=[{"type": "HandListener", "_animationEvents": events}])]
    return level("EnemyListeners", enemies, extras)


# --- style: a golden hand for this level; eyes that go red while an enemy dies -----------------------

def style_level():
    enemies = [fixed_enemy(n, p, a, c, template="Templates/ExpressiveEnemy")
               for n, p, a, c in (("Gazer1", (-1.5, 0, 5.8), "Idle", "Purple"), ("Gazer2", (0, 0, 6.8), "Dance", "Blue"),
                                  ("Gazer3", (1.5, 0, 5.8), "Wave", "Red"))]
    style = node("HandStyle", components=[{"type": "HandMaterialReplacer", "replaceHandMaterial": asset("Materials/HandGold"),
                                           "replaceArmMaterial": asset("Materials/HandStripes")}])
    return level("EnemyGoldHand", enemies, [style])


# --- puppets: a shadow that copies a dancer, random dances, ragdolls kept off until the kill --------

def puppet_level():
    dancer = fixed_enemy("Dancer", (-1.2, 0, 6.0), "Dance", "Yellow", extra=[
        {"type": "RandomAnimation", "_animations": ["Dance", "Cheer", "Jump", "Flex", "Wave"], "_delay": 0.5}])
    randoms = [fixed_enemy(n, p, "Idle", c, extra=[{"type": "SetRandomEnemyAnimation", "isOpen": True}])
               for n, p, c in (("Shuffler1", (1.4, 0, 6.5), "Blue"), ("Shuffler2", (0.2, 0, 8.5), "Green"))]
    parts = [ref(f"Enemies/Stiff/{path}", "BoxCollider") for path in (
        "mixamorig1_Hips", "mixamorig1_Hips/mixamorig1_Spine", "mixamorig1_Hips/mixamorig1_Spine/mixamorig1_Spine2")]
    stiff = fixed_enemy("Stiff", (2.6, 0, 8.0), "Sitting", "Red", yaw=200, extra=[
        {"type": "Enemy", "onKilled": [{"target": ref("Enemies/Stiff", "DoNotUseRagdollCollider"), "method": "OnKill"}]},
        {"type": "DoNotUseRagdollCollider", "ragdollParts": parts}])
    mirror = [
        node("Mirror", position=(-3.0, 1.3, 8.88), scale=(1.9, 2.5, 0.02), components=[mesh_renderer("Cube", "Materials/Mirror")]),
        nested("Templates/Puppet", name="Shadow", position=(-3.0, 0, 8.6), rotation=(0, 180, 0)),
        node("Synchronizer", components=[{"type": "EnemyTransformSynchronizer", "targetEnemy": ref("Enemies/Dancer", "Enemy"),
                                          "ownEnemy": ref("Shadow")}]),
        block("Bench", (2.6, 0.24, 8.25), (1.2, 0.48, 0.6), "Materials/Wood"),
    ]
    return level("EnemyPuppets", [dancer, stiff] + randoms, mirror)


LEVELS = [
    ("EnemyChase", chase_level()),
    ("EnemyFight", fight_level()),
    ("EnemyCouples", couple_level()),
    ("EnemyWave", wave_level()),
    ("EnemyColoursWarm", colour_level("EnemyColoursWarm", ["Red", "Pink", "Purple"], "barrel")),
    ("EnemyColoursCool", colour_level("EnemyColoursCool", ["Blue", "Black", "Green"], "stage")),
    ("EnemyListeners", listener_level()),
    ("EnemyGoldHand", style_level()),
    ("EnemyPuppets", puppet_level()),
]
TABLE_A = [name for name, _ in LEVELS]
TABLE_B = ["EnemyColoursWarm", "EnemyChase", "EnemyWave", "EnemyFight", "EnemyColoursCool", "EnemyListeners",
           "EnemyCouples", "EnemyPuppets", "EnemyGoldHand"]
