"""The enemy's skeleton: bones, the body part each bone carries, and its ragdoll body."""

# Each bone: name, parent, local position (metres, parent space), body part box (size, centre in bone
# space), ragdoll mass, ragdoll joint limits (twist low/high, swing1, swing2) or None for the hips.
# The enemy faces +Z; legs hang along -Y. Proportions are chunky on purpose: big head, thick limbs.
BONES = [
    # name,                 parent,                  pos,                  size,               centre,             mass, limits
    ("mixamorig1_Hips",     None,                    (0, 0.95, 0),         (0.46, 0.26, 0.30), (0, -0.02, 0),      3.0, None),
    ("mixamorig1_Spine",    "mixamorig1_Hips",       (0, 0.13, 0),         (0.44, 0.22, 0.28), (0, 0.10, 0),       2.5, (-20, 20, 15, 15)),
    ("mixamorig1_Spine2",   "mixamorig1_Spine",      (0, 0.22, 0),         (0.54, 0.34, 0.32), (0, 0.15, 0),       3.0, (-15, 15, 10, 10)),
    ("mixamorig1_Head",     "mixamorig1_Spine2",     (0, 0.36, 0),         (0.44, 0.42, 0.42), (0, 0.20, 0.01),    2.0, (-30, 30, 30, 20)),
    ("mixamorig1_LeftArm",  "mixamorig1_Spine2",     (-0.34, 0.27, 0),     (0.15, 0.34, 0.15), (0, -0.15, 0),      1.0, (-60, 60, 80, 30)),
    ("mixamorig1_LeftForeArm", "mixamorig1_LeftArm", (0, -0.32, 0),        (0.14, 0.32, 0.14), (0, -0.15, 0),      0.8, (-80, 5, 10, 10)),
    ("mixamorig1_RightArm", "mixamorig1_Spine2",     (0.34, 0.27, 0),      (0.15, 0.34, 0.15), (0, -0.15, 0),      1.0, (-60, 60, 80, 30)),
    ("mixamorig1_RightForeArm", "mixamorig1_RightArm", (0, -0.32, 0),      (0.14, 0.32, 0.14), (0, -0.15, 0),      0.8, (-80, 5, 10, 10)),
    ("mixamorig1_LeftUpLeg", "mixamorig1_Hips",      (-0.12, -0.09, 0),    (0.19, 0.44, 0.20), (0, -0.21, 0),      1.8, (-90, 30, 30, 10)),
    ("mixamorig1_LeftLeg",  "mixamorig1_LeftUpLeg",  (0, -0.43, 0),        (0.17, 0.42, 0.18), (0, -0.19, 0.0),    1.4, (-5, 120, 5, 5)),
    ("mixamorig1_RightUpLeg", "mixamorig1_Hips",     (0.12, -0.09, 0),     (0.19, 0.44, 0.20), (0, -0.21, 0),      1.8, (-90, 30, 30, 10)),
    ("mixamorig1_RightLeg", "mixamorig1_RightUpLeg", (0, -0.43, 0),        (0.17, 0.42, 0.18), (0, -0.19, 0.0),    1.4, (-5, 120, 5, 5)),
]

# Extra visual pieces carried by bones (no bodies): feet, fists, a belt line. (bone, name, size, centre, role)
DETAILS = [
    ("mixamorig1_LeftLeg", "LeftFoot", (0.19, 0.09, 0.28), (0, -0.40, 0.05), "body"),
    ("mixamorig1_RightLeg", "RightFoot", (0.19, 0.09, 0.28), (0, -0.40, 0.05), "body"),
    ("mixamorig1_LeftForeArm", "LeftFist", (0.17, 0.16, 0.17), (0, -0.34, 0), "body"),
    ("mixamorig1_RightForeArm", "RightFist", (0.17, 0.16, 0.17), (0, -0.34, 0), "body"),
    ("mixamorig1_Hips", "Belt", (0.48, 0.07, 0.32), (0, 0.10, 0), "dark"),
]

HEIGHT = 1.95  # feet to the top of the head


def parent_chain(name):
    chain = []
    by_name = {b[0]: b for b in BONES}
    while name:
        chain.append(name)
        name = by_name[name][1]
    return list(reversed(chain))


def bone_path(name):
    """Path of a bone from the enemy root, e.g. "mixamorig1_Hips/mixamorig1_Spine"."""
    return "/".join(parent_chain(name))
