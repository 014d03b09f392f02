"""Props and effects of the gimmick levels: explosive barrels with their blast, a suction fan, a black
hole, spike floors, glass panes, traffic cones, a heart, a fireball and a few small parts.

generate(write_json, out, material) writes materials under Materials/Gimmicks/, meshes under
Meshes/Gimmicks/ and templates under Templates/Gimmicks/. The levels nest the templates by path.
"""

import math

import meshes
from engine_schema import asset, box_collider, capsule_collider, mesh_renderer, node, ref, rigidbody, sphere_collider

MAT = "Materials/Gimmicks/"
MESH = "Meshes/Gimmicks/"
TPL = "Templates/Gimmicks/"

# Layer bits for CommonGimmick masks.
EVERYTHING = -1


def event(target_path, component, method):
    return {"target": ref(target_path, component), "method": method}


def write_materials(material):
    material("Gimmicks/ExplosiveBarrel", (0.90, 0.16, 0.12))
    material("Gimmicks/FuseBand", (1.0, 0.82, 0.1))
    material("Gimmicks/Fuse", (0.12, 0.1, 0.1))
    material("Gimmicks/Spark", (1.0, 0.75, 0.2), "Unlit")
    material("Gimmicks/Burnt", (0.18, 0.15, 0.14))
    material("Gimmicks/FanBody", (0.35, 0.40, 0.48))
    material("Gimmicks/FanBlade", (0.85, 0.90, 0.95))
    material("Gimmicks/Hazard", (1.0, 0.78, 0.1))
    material("Gimmicks/BlackHole", (0.02, 0.0, 0.05), "Unlit")
    material("Gimmicks/Swirl", (0.62, 0.25, 0.95), "Unlit", alpha=0.75)
    material("Gimmicks/SwirlInner", (0.95, 0.55, 1.0), "Unlit", alpha=0.6)
    material("Gimmicks/Spike", (0.72, 0.74, 0.78))
    material("Gimmicks/SpikeBase", (0.45, 0.12, 0.12))
    material("Gimmicks/Glass", (0.70, 0.90, 1.0), alpha=0.45)
    material("Gimmicks/GlassFrame", (0.42, 0.30, 0.22))
    material("Gimmicks/Cone", (1.0, 0.45, 0.08))
    material("Gimmicks/ConeStripe", (1.0, 1.0, 1.0))
    material("Gimmicks/Heart", (1.0, 0.2, 0.45))
    material("Gimmicks/FireBall", (1.0, 0.45, 0.05), "Unlit")
    material("Gimmicks/Stone", (0.62, 0.60, 0.58))
    material("Gimmicks/TowerBlock", (0.40, 0.62, 0.90))
    material("Gimmicks/Portal", (0.15, 0.85, 0.75), "Unlit", alpha=0.7)
    material("Gimmicks/Drum", (0.80, 0.83, 0.88))
    material("Gimmicks/Cup", (0.95, 0.95, 0.9))
    material("Gimmicks/Mover", (0.98, 0.62, 0.25))
    material("Gimmicks/Flash", (1.0, 0.85, 0.35), "Particles", alpha=1.0, extra={"blend": "Additive"})
    material("Gimmicks/Smoke", (0.62, 0.60, 0.58), "Particles", alpha=0.7)
    material("Gimmicks/Debris", (0.30, 0.20, 0.12), "Particles", alpha=1.0)
    material("Gimmicks/Wind", (1.0, 1.0, 1.0), "Particles", alpha=0.6)
    material("Gimmicks/SwirlSpark", (0.85, 0.45, 1.0), "Particles", alpha=0.9, extra={"blend": "Additive"})
    material("Gimmicks/Flame", (1.0, 0.5, 0.1), "Particles", alpha=0.9, extra={"blend": "Additive"})
    material("Gimmicks/Feather", (1.0, 1.0, 1.0), "Particles", alpha=1.0)


# --- meshes -------------------------------------------------------------------------------------

def spike_field(width, depth, step=0.5, height=0.45, half=0.17):
    """Square pyramids on a grid in the XZ plane, bases at y = 0."""
    b = meshes.MeshBuilder()
    nx, nz = int(width / step), int(depth / step)
    for i in range(nx):
        for k in range(nz):
            x = -width / 2 + step * (i + 0.5)
            z = -depth / 2 + step * (k + 0.5)
            apex = (x, height, z)
            corners = [(x - half, 0, z - half), (x + half, 0, z - half), (x + half, 0, z + half), (x - half, 0, z + half)]
            centre = (x, height * 0.3, z)
            for j in range(4):
                b.polygon([corners[j], corners[(j + 1) % 4], apex], centre)
            b.polygon(corners, centre)
    return b


def cone(radius, height, segments=14):
    b = meshes.MeshBuilder()
    ring = [(radius * math.cos(2 * math.pi * i / segments), 0, radius * math.sin(2 * math.pi * i / segments))
            for i in range(segments)]
    centre = (0, height * 0.3, 0)
    for i in range(segments):
        b.polygon([ring[i], ring[(i + 1) % segments], (0, height, 0)], centre)
    b.polygon(ring, centre)
    return b


def heart(size=0.32, thickness=0.14, segments=28):
    """A heart outline in the XY plane, extruded along Z; a fan from its middle (the outline is star-shaped)."""
    pts = []
    for i in range(segments):
        t = 2 * math.pi * i / segments
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((x * size / 16, y * size / 16))
    b = meshes.MeshBuilder()
    mid = (0, 0.1 * size)
    front = [(x, y, thickness / 2) for x, y in pts]
    back = [(x, y, -thickness / 2) for x, y in pts]
    for i in range(segments):
        j = (i + 1) % segments
        b.polygon([(mid[0], mid[1], thickness / 2), front[i], front[j]], (0, 0, -1))
        b.polygon([(mid[0], mid[1], -thickness / 2), back[i], back[j]], (0, 0, 1))
        b.polygon([front[i], front[j], back[j], back[i]], (mid[0], mid[1], 0))
    return b


def write_meshes(out):
    meshes.write(out(MESH + "SpikeField4x4.mesh.json"), spike_field(4, 4))
    meshes.write(out(MESH + "SpikeField8x3.mesh.json"), spike_field(8, 3))
    meshes.write(out(MESH + "Cone.mesh.json"), cone(0.28, 0.7))
    meshes.write(out(MESH + "Heart.mesh.json"), heart())
    meshes.write(out(MESH + "SwirlRing.mesh.json"), meshes.MeshBuilder().ring(0.55, 1.0, 0.02, 32))
    meshes.write(out(MESH + "SwirlArm.mesh.json"), meshes.MeshBuilder().ring(0.25, 0.42, 0.02, 20))
    meshes.write(out(MESH + "FanRing.mesh.json"), meshes.MeshBuilder().ring(0.85, 1.0, 0.3, 28))
    meshes.write(out(MESH + "DrumRing.mesh.json"), meshes.MeshBuilder().ring(1.8, 2.05, 1.6, 32))


# --- effects ------------------------------------------------------------------------------------

def particles(material, **fields):
    c = {"type": "ParticleSystem", "material": asset(MAT + material), "looping": False, "playOnAwake": True,
         "simulationSpace": "World", "rateOverTime": 0}
    c.update(fields)
    return c


def blast(radius=2.2, force=12.0):
    """The inactive blast of an explosive: trigger sphere, flash, smoke and flying debris."""
    return node("Blast", active=False, components=[
        sphere_collider(radius, trigger=True),
        {"type": "Explosion", "force": force, "collider": ref("Blast", "SphereCollider"), "isDelayExplosion": True},
        particles("Flash", duration=0.3, maxParticles=40, startLifetime=[0.15, 0.3], startSpeed=[4, 9],
                  startSize=[0.6, 1.2], startColor=[1, 0.9, 0.5, 1], colorOverLifetimeEnd=[1, 0.3, 0.05, 0],
                  sizeOverLifetimeEnd=1.8, bursts=[{"time": 0, "count": 30}], shape="Sphere", shapeRadius=0.3),
    ], children=[
        node("Smoke", components=[particles(
            "Smoke", duration=1.5, maxParticles=30, startLifetime=[1.0, 1.8], startSpeed=[0.6, 1.8],
            startSize=[0.7, 1.3], startColor=[0.7, 0.68, 0.65, 0.7], colorOverLifetimeEnd=[1, 1, 1, 0],
            sizeOverLifetimeEnd=2.2, gravityModifier=-0.08, drag=1.0, bursts=[{"time": 0.05, "count": 18}],
            shape="Sphere", shapeRadius=0.5)]),
        node("Debris", components=[particles(
            "Debris", duration=1.2, maxParticles=30, startLifetime=[0.8, 1.2], startSpeed=[5, 9],
            startSize=[0.08, 0.18], startColor=[0.35, 0.24, 0.15, 1], colorOverLifetimeEnd=[1, 1, 1, 0.6],
            gravityModifier=1.2, bursts=[{"time": 0, "count": 24}], shape="Hemisphere", shapeRadius=0.3)]),
    ])


# --- templates ----------------------------------------------------------------------------------

def explosive_barrel():
    """A red barrel with yellow hazard bands and a lit fuse. It blows up when the hand touches it, when
    something hits it hard and when a blast reaches it (the blast sets off any Explosive it touches)."""
    return node("ExplosiveBarrel", components=[
        rigidbody(mass=6.0, drag=0.05, angular_drag=0.1),
        capsule_collider(0.35, 1.0),
        mesh_renderer("Meshes/Barrel", MAT + "ExplosiveBarrel"),
        {"type": "Explosive", "explosion": ref("Blast"), "renderer": ref("", "MeshRenderer"),
         "explovedMat": asset(MAT + "Burnt"), "rb": ref("", "RigidBody"), "destroyObject": True},
        {"type": "CommonGimmick", "triggerPoint": 1 | 8,
         "onHandContact": [event("", "Explosive", "Explosion")],
         "onCollisionOverSpeedLayerMask": EVERYTHING, "onCollisionOverSpeedTypeMask": 2 | 4,
         "collisionEnterMinimumSpeed": 7,
         "onCollisionEnterOverSpeed": [event("", "Explosive", "Explosion")]},
    ], children=[
        node("BandTop", position=(0, 0.28, 0), scale=(0.73, 0.05, 0.73), components=[mesh_renderer("Cylinder", MAT + "FuseBand")]),
        node("BandBottom", position=(0, -0.28, 0), scale=(0.73, 0.05, 0.73), components=[mesh_renderer("Cylinder", MAT + "FuseBand")]),
        node("Fuse", position=(0.12, 0.6, 0), rotation=(0, 0, -20), scale=(0.05, 0.1, 0.05),
             components=[mesh_renderer("Cylinder", MAT + "Fuse")]),
        node("Spark", position=(0.16, 0.72, 0), scale=(0.12, 0.12, 0.12),
             components=[mesh_renderer("Sphere", MAT + "Spark"),
                         {"type": "ScaleAnimation", "targetScale": 0.2, "animationDuration": 0.15,
                          "animationEase": "InOutSine", "isLoop": True, "loopType": "Yoyo"}]),
        blast(),
    ])


def fan():
    """A suction fan: housing, spinning blades, hazard hub and wind streaks flowing into it. Its local +Z
    faces the room; PullInFan pulls along -Z towards it."""
    blades = []
    for i in range(4):
        blades.append(node(f"Blade{i}", rotation=(0, 0, 90 * i), children=[
            node("Vane", position=(0, 0.45, 0), rotation=(0, 25, 0), scale=(0.26, 0.8, 0.04),
                 components=[mesh_renderer("Cube", MAT + "FanBlade")])]))
    return node("Fan", components=[
        {"type": "PullInFan", "pullDirection": [0, 0, -1], "mainPullForce": 9, "pullToCenterForce": 2,
         "pullToCenterMaxRadius": 3, "pullToCenterMinRadius": 0.5},
    ], children=[
        node("Housing", components=[mesh_renderer(MESH + "FanRing", MAT + "FanBody")]),
        node("Stand", position=(0, -1.6, 0.0), scale=(0.25, 1.2, 0.25), components=[mesh_renderer("Cube", MAT + "FanBody")]),
        node("Blades", components=[{"type": "SimpleRotation", "_rotation": [0, 0, 360], "_duration": 0.35,
                                    "_ease": "Linear"}], children=blades + [
            node("Hub", scale=(0.3, 0.3, 0.3), components=[mesh_renderer("Sphere", MAT + "Hazard")])]),
        # Streaks born in front of the fan rush into it.
        node("Wind", position=(0, 0, 3.2), rotation=(180, 0, 0), components=[particles(
            "Wind", looping=True, duration=1, maxParticles=120, rateOverTime=70, startLifetime=[0.35, 0.45],
            startSpeed=[7, 9], startSize=[0.09, 0.14], startColor=[1, 1, 1, 0.9],
            colorOverLifetimeStart=[1, 1, 1, 0.2], colorOverLifetimeEnd=[1, 1, 1, 0.9], shape="Cone",
            shapeAngle=2, shapeRadius=0.9, simulationSpace="Local")]),
    ])


def black_hole(core=0.45, reach=4.0, power=16):
    """A black core in a spinning purple swirl. The core swallows; the outer sphere pulls."""
    return node("BlackHole", components=[
        sphere_collider(core, trigger=True),
        {"type": "BlackHole", "power": power, "range": ref("Range", "SphereCollider")},
    ], children=[
        node("Core", scale=(0.9, 0.9, 0.9), components=[
            mesh_renderer("Sphere", MAT + "BlackHole"),
            {"type": "ScaleAnimation", "targetScale": 1.05, "animationDuration": 0.4, "animationEase": "InOutSine",
             "isLoop": True, "loopType": "Yoyo"}]),
        node("Range", components=[sphere_collider(reach, trigger=True),
                                  {"type": "BlackHoleRange", "origin": ref("", "BlackHole")}]),
        node("Swirl", scale=(1.6, 1.6, 1.6), components=[
            mesh_renderer(MESH + "SwirlRing", MAT + "Swirl"),
            {"type": "SimpleRotation", "_rotation": [0, 0, -360], "_duration": 1.4, "_ease": "Linear"}],
            children=[node(f"Arm{i}", position=(0.62 * math.cos(i * 2.1), 0.62 * math.sin(i * 2.1), -0.01),
                           components=[mesh_renderer(MESH + "SwirlArm", MAT + "SwirlInner")]) for i in range(3)]),
        node("Sparks", components=[particles(
            "SwirlSpark", looping=True, duration=1, maxParticles=80, rateOverTime=40, startLifetime=[0.5, 0.7],
            startSpeed=[-4, -3], startSize=[0.06, 0.12], startColor=[0.9, 0.5, 1, 1], shape="Sphere",
            shapeRadius=2.4, simulationSpace="Local")]),
    ])


def _spike_scale(mesh, w, d):
    """The scale that fits a SpikeFieldWxD mesh to a trap of w by d."""
    mw, md = (float(x) for x in mesh[len("SpikeField"):].split("x"))
    return (round(w / mw, 4), 1, round(d / md, 4))


def spike_floor(name, pos, size, mesh, reach=0.5):
    """A trap floor: solid, so bodies land on it, marked as a trap, and deadly to living enemies through
    the kill volume over its spikes."""
    w, d = size
    return node(name, position=pos, components=[box_collider((w, 0.5, d), (0, 0.1, 0)), {"type": "DeathTrigger"}],
                children=[
                    node("Base", position=(0, -0.05, 0), scale=(w, 0.1, d), components=[mesh_renderer("Cube", MAT + "SpikeBase")]),
                    # The field's mesh is drawn to the trap's size, so no spikes stick out of a smaller pit.
                    node("Spikes", scale=_spike_scale(mesh, w, d), components=[mesh_renderer(MESH + mesh, MAT + "Spike")]),
                    # `reach`: how high above the spikes a falling enemy is already done for.
                    node("Points", position=(0, 0.3 + reach / 2, 0), components=[
                        box_collider((w, reach, d), trigger=True),
                        {"type": "KillOnTrigger", "_killType": "Power", "_forceDir": [0, 1, 0], "_force": 5}]),
                ])


def glass_pane():
    """A pane in a wooden frame that shatters into glass shards when the hand touches it. Its body is
    frozen in place so the moving hand meets it."""
    return node("GlassPane", children=[
        node("Glass", components=[
            rigidbody(mass=20.0, gravity=False, freeze="FreezeAll"),
            box_collider((1, 1, 1)),
            mesh_renderer("Cube", MAT + "Glass"),
            {"type": "BreakGimmick", "breakType": "Exploder"},
            {"type": "CommonGimmick", "triggerPoint": 1, "onHandContact": [event("Glass", "BreakGimmick", "BreakSelf")]},
        ]),
    ])


def traffic_cone():
    return node("Cone", components=[
        rigidbody(mass=1.0, kinematic=True, gravity=True),
        box_collider((0.45, 0.7, 0.45), (0, 0.35, 0)),
        mesh_renderer(MESH + "Cone", MAT + "Cone"),
    ], children=[
        node("Stripe", position=(0, 0.3, 0), scale=(0.36, 0.03, 0.36), components=[mesh_renderer("Cylinder", MAT + "ConeStripe")]),
    ])


def fireball():
    """A hanging fireball: touching it detonates the blast inside and puts the flames out. Its body is
    frozen in place so the moving hand meets it."""
    return node("FireBall", components=[
        rigidbody(mass=1.0, gravity=False, freeze="FreezeAll"),
        sphere_collider(0.45),
        mesh_renderer("Sphere", MAT + "FireBall"),
        {"type": "Explosive", "explosion": ref("Blast"), "renderer": ref("", "MeshRenderer"),
         "explovedMat": asset(MAT + "Burnt"), "destroyObject": False},
        {"type": "FireBallGimmick", "explosive": ref("", "Explosive"),
         "fireBallParticleList": [ref("Flames", "ParticleSystem")], "colliderToDestroyList": [ref("", "SphereCollider")],
         "selfDestructDelay": 0.6},
        {"type": "Gimic", "onGimic": [event("", "FireBallGimmick", "Explode")]},
        {"type": "ScaleAnimation", "targetScale": 1.08, "animationDuration": 0.25, "animationEase": "InOutSine",
         "isLoop": True, "loopType": "Yoyo"},
    ], children=[
        node("Flames", components=[particles(
            "Flame", looping=True, duration=1, maxParticles=60, rateOverTime=35, startLifetime=[0.3, 0.5],
            startSpeed=[0.8, 1.6], startSize=[0.25, 0.45], startColor=[1, 0.6, 0.15, 1],
            colorOverLifetimeEnd=[1, 0.1, 0, 0], sizeOverLifetimeEnd=0.3, gravityModifier=-0.3, shape="Sphere",
            shapeRadius=0.35)]),
        blast(radius=2.6, force=14),
    ])


def feathers():
    return node("Feathers", components=[particles(
        "Feather", playOnAwake=False, duration=0.6, maxParticles=30, startLifetime=[0.8, 1.2], startSpeed=[1.5, 3],
        startSize=[0.08, 0.14], startColor=[1, 1, 1, 1], colorOverLifetimeEnd=[1, 1, 1, 0], gravityModifier=0.15,
        drag=1.5, bursts=[{"time": 0, "count": 24}], shape="Sphere", shapeRadius=0.3)])


def generate(write_json, out, material):
    write_materials(material)
    write_meshes(out)
    write_json(TPL + "ExplosiveBarrel.json", explosive_barrel())
    write_json(TPL + "Fan.json", fan())
    write_json(TPL + "BlackHole.json", black_hole())
    write_json(TPL + "GlassPane.json", glass_pane())
    write_json(TPL + "Cone.json", traffic_cone())
    write_json(TPL + "FireBall.json", fireball())
