"""Small building blocks that levels share to hand the player a mechanic: a button that switches
something on, a kill volume, a pit of spikes or lava, a ramp.

A level built around a mechanic keeps it asleep until the player acts (punches a button, sets off a
barrel, throws a body into it), so no level plays itself.
"""

from engine_schema import box_collider, mesh_renderer, node, ref, rigidbody

EVENTS = "Materials/Events/"


def call(path, component, method, arg=None):
    c = {"target": ref(path, component), "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def switch_on(name, target, delay=0.1, active=True):
    """A reaction that switches `target` (a path from the level root) on, `delay` s after it is asked."""
    return node(name, components=[{"type": "ReactionActive", "duration": delay, "active": active,
                                   "target": ref(target)}])


def button(name, pos, on_press, material=EVENTS + "ButtonRed", pedestal=True):
    """A round cap on a short pedestal, tagged "Button"; the hand's touch raises `on_press` (a list of
    calls) through a Gimic. Its body is held still: the hand's kinematic body meets only bodies."""
    x, y, z = pos
    parts = []
    if pedestal and y > 0:
        parts.append(node(name + "Pedestal", position=(x, y / 2, z), scale=(0.7, y, 0.7), components=[
            box_collider((1, 1, 1)), mesh_renderer("Meshes/UnitCube", EVENTS + "Steel")]))
    parts.append(node(name, position=(x, y + 0.1, z), scale=(0.55, 0.2, 0.55), tag="Button", components=[
        rigidbody(mass=1, gravity=False, freeze="FreezeAll"), box_collider((1, 2, 1)),
        mesh_renderer("Cylinder", material), {"type": "Gimic", "onGimic": on_press}]))
    return parts


def kill_zone(name, pos, size, kill_type="Power", force=5, direction=(0, 1, 0), active=None):
    """A volume that kills every living enemy entering it (the trap itself)."""
    return node(name, position=pos, active=active, components=[
        box_collider(size, trigger=True),
        {"type": "KillOnTrigger", "_killType": kill_type, "_forceDir": list(direction), "_force": force}])
