"""Impact feedback content: the spark and flash of a punch that lands on an enemy and the dust of one
that lands on the ground. Both are pooled effects (the main scene's effect pool lists them) played by
the ObjectHitEffect components that the enemy template and the level ground carry. Called from
generate.py.
"""

from engine_schema import asset

SPARK = "Effects/HitSpark"
DUST = "Effects/HitDust"
EFFECTS = [SPARK, DUST]


def particles(material, **fields):
    base = {"type": "ParticleSystem", "material": asset(material), "looping": False, "playOnAwake": True,
            "simulationSpace": "World", "rateOverTime": 0}
    base.update(fields)
    return base


def spark():
    # Three layers read as one hit: a white flash the size of a head, a ring of hot sparks thrown out,
    # and a few slower embers that fall. The flash ignores the hit stop so it pops while time is slowed.
    return {"name": "HitSpark", "components": [
        particles("Materials/Effects/Spark", duration=0.7, maxParticles=48, stopAction="Deactivate",
                  startLifetime=[0.18, 0.35], startSpeed=[6, 11], startSize=[0.16, 0.3],
                  startColor=[1, 0.9, 0.45, 1], colorOverLifetimeStart=[1, 1, 1, 1],
                  colorOverLifetimeEnd=[1, 0.35, 0.05, 0], sizeOverLifetimeEnd=0.3, drag=3,
                  bursts=[{"time": 0, "count": 26}], shape="Sphere", shapeRadius=0.08),
    ], "children": [
        {"name": "Flash", "components": [
            particles("Materials/Effects/Spark", duration=0.15, maxParticles=2, useUnscaledTime=True,
                      startLifetime=[0.12, 0.12], startSpeed=[0, 0], startSize=[1.3, 1.3],
                      startColor=[1, 1, 0.85, 1], colorOverLifetimeStart=[1, 1, 1, 1],
                      colorOverLifetimeEnd=[1, 0.8, 0.4, 0], sizeOverLifetimeEnd=1.6,
                      bursts=[{"time": 0, "count": 1}], shape="Point")]},
        {"name": "Embers", "components": [
            particles("Materials/Effects/Spark", duration=0.6, maxParticles=12,
                      startLifetime=[0.35, 0.6], startSpeed=[1.5, 3], startSize=[0.07, 0.12],
                      startColor=[1, 0.6, 0.2, 1], colorOverLifetimeEnd=[1, 0.3, 0.05, 0],
                      gravityModifier=0.8, drag=1, bursts=[{"time": 0, "count": 8}],
                      shape="Sphere", shapeRadius=0.1)]},
    ]}


def dust():
    # A low puff that spreads over the ground and a few grit specks kicked up. The cones open along
    # local +Z; the root's turn points that up the surface normal.
    return {"name": "HitDust", "rotation": [-90, 0, 0], "components": [
        particles("Materials/Effects/Confetti", duration=0.9, maxParticles=24, stopAction="Deactivate",
                  startLifetime=[0.5, 0.85], startSpeed=[1.4, 3.0], startSize=[0.45, 0.8],
                  startColor=[0.86, 0.8, 0.68, 0.85], colorOverLifetimeStart=[1, 1, 1, 1],
                  colorOverLifetimeEnd=[1, 1, 1, 0], sizeOverLifetimeEnd=2.4, drag=3.5,
                  gravityModifier=-0.05, bursts=[{"time": 0, "count": 20}],
                  shape="Cone", shapeAngle=80, shapeRadius=0.25),
    ], "children": [
        {"name": "Grit", "components": [
            particles("Materials/Effects/Confetti", duration=0.7, maxParticles=12,
                      startLifetime=[0.35, 0.6], startSpeed=[2.5, 4.5], startSize=[0.05, 0.09],
                      startColor=[0.45, 0.38, 0.3, 1], colorOverLifetimeEnd=[1, 1, 1, 0],
                      gravityModifier=1.2, bursts=[{"time": 0, "count": 10}],
                      shape="Cone", shapeAngle=35, shapeRadius=0.1)]},
    ]}


def hit_effect(effect):
    """The component that plays `effect` where the punch's path crosses its object's collider."""
    return {"type": "ObjectHitEffect", "particleTemplate": asset(effect)}


def generate(write_json):
    write_json(SPARK + ".json", spark())
    write_json(DUST + ".json", dust())


# --- the completion moment ----------------------------------------------------------------------

STAR_SPRITE = "Sprites/Star.png"
STAR_SIZE = 128


def star_pixel(x, y, points=5, outer=0.48, inner=0.22):
    """RGBA of a white five-pointed star (anti-aliased by 4x4 supersampling) on a 128 px square."""
    import math
    hits = 0
    for sy in range(4):
        for sx in range(4):
            u = (x + (sx + 0.5) / 4) / STAR_SIZE - 0.5
            v = 0.5 - (y + (sy + 0.5) / 4) / STAR_SIZE
            r = math.hypot(u, v)
            a = (math.atan2(u, v) % (2 * math.pi / points)) / (2 * math.pi / points)  # 0..1 within a point
            edge = inner + (outer - inner) * abs(1 - 2 * a) ** 1.0
            hits += r <= edge
    return (255, 255, 255, int(255 * hits / 16))
