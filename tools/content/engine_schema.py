"""How the generated content names the engine's components and their fields.

Every template the content scripts write goes through these helpers, so a change of an engine
component's name or field is made here once and the content regenerated.
"""


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def asset(path):
    return {"asset": path}


def rgb(hex_colour, alpha=1.0):
    """A colour from "#rrggbb", components rounded to 3 places."""
    h = hex_colour.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [alpha]


def rect(anchor_min, anchor_max, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def node(name, position=None, rotation=None, scale=None, components=None, children=None, layer=None,
         active=None, tag=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    if layer is not None:
        n["layer"] = layer
    if tag is not None:
        n["tag"] = tag
    if position is not None:
        n["position"] = [round(float(v), 4) for v in position]
    if rotation is not None:
        n["rotation"] = [round(float(v), 4) for v in rotation]
    if scale is not None:
        n["scale"] = [round(float(v), 4) for v in scale]
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def nested(template, **overrides):
    n = {"template": template}
    for k, v in overrides.items():
        if k in ("position", "rotation", "scale") and v is not None:
            v = [round(float(x), 4) for x in v]
        if v is not None:
            n[k] = v
    return n


# --- physics -----------------------------------------------------------------------------------

def rigidbody(mass=1.0, drag=0.0, angular_drag=0.05, kinematic=False, gravity=True, freeze=None,
              interpolate=False):
    c = {"type": "RigidBody", "mass": mass, "drag": drag, "angularDrag": angular_drag,
         "isKinematic": kinematic, "useGravity": gravity}
    if freeze:
        c["constraints"] = freeze
    return c


def box_collider(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "size": list(size), "center": list(center)}
    if trigger:
        c["isTrigger"] = True
    return c


def sphere_collider(radius, center=(0, 0, 0), trigger=False):
    c = {"type": "SphereCollider", "radius": radius, "center": list(center)}
    if trigger:
        c["isTrigger"] = True
    return c


def capsule_collider(radius, height, center=(0, 0, 0), direction=1, trigger=False):
    c = {"type": "CapsuleCollider", "radius": radius, "height": height, "center": list(center),
         "direction": direction}
    if trigger:
        c["isTrigger"] = True
    return c


def character_joint(connected, swing1=40, swing2=40, twist_low=-20, twist_high=20, axis=(1, 0, 0),
                    swing_axis=(0, 0, 1), projection=None):
    """`projection`: metres of stretch after which the joint snaps its bodies back together (None: off)."""
    c = {"type": "CharacterJoint", "axis": list(axis), "swingAxis": list(swing_axis),
         "lowTwistLimit": twist_low, "highTwistLimit": twist_high, "swing1Limit": swing1,
         "swing2Limit": swing2}
    if connected is not None:
        c["connectedBody"] = connected
    return with_projection(c, projection)


def fixed_joint(connected=None, projection=None):
    c = {"type": "FixedJoint"}
    if connected is not None:
        c["connectedBody"] = connected
    return with_projection(c, projection)


def with_projection(joint, metres):
    if metres is not None:
        joint["enableProjection"] = True
        joint["projectionDistance"] = metres
    return joint


def configurable_joint(connected=None):
    c = {"type": "ConfigurableJoint"}
    if connected is not None:
        c["connectedBody"] = connected
    return c


# --- rendering ---------------------------------------------------------------------------------

def mesh_renderer(mesh, material):
    """`mesh` is a primitive name ("Cube", "Sphere", "Capsule", "Cylinder") or a mesh resource path."""
    return {"type": "MeshRenderer", "mesh": asset(mesh) if mesh.startswith("Meshes/") else {"primitive": mesh},
            "material": asset(material)}


def trail_renderer(time, width, material, color=(1, 1, 1, 0.8)):
    return {"type": "TrailRenderer", "time": time, "startWidth": width, "endWidth": 0.0,
            "material": asset(material), "startColor": list(color), "endColor": [color[0], color[1], color[2], 0]}


# --- animation and audio ------------------------------------------------------------------------

def animator(controller):
    return {"type": "Animator", "controller": asset(controller)}


def audio_source(clip=None, volume=1.0):
    c = {"type": "AudioSource", "volume": volume, "playOnAwake": False}
    if clip:
        c["clip"] = asset(clip)
    return c
