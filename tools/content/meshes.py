"""Low-poly meshes written as ".mesh.json": flat-shaded (one normal per face) for the cartoon look."""

import json
import math


class MeshBuilder:
    def __init__(self):
        self.positions, self.normals, self.indices = [], [], []

    def polygon(self, pts, centre=(0, 0, 0)):
        """Adds a convex polygon, wound so its normal points away from `centre`."""
        n = [0.0, 0.0, 0.0]
        for i, a in enumerate(pts):  # Newell's method
            b = pts[(i + 1) % len(pts)]
            n[0] += (a[1] - b[1]) * (a[2] + b[2])
            n[1] += (a[2] - b[2]) * (a[0] + b[0])
            n[2] += (a[0] - b[0]) * (a[1] + b[1])
        length = math.sqrt(sum(v * v for v in n)) or 1.0
        n = [v / length for v in n]
        mid = [sum(p[k] for p in pts) / len(pts) for k in range(3)]
        if sum((mid[k] - centre[k]) * n[k] for k in range(3)) < 0:
            pts = list(reversed(pts))
            n = [-v for v in n]
        base = len(self.positions)
        for p in pts:
            self.positions.append([round(v, 5) for v in p])
            self.normals.append([round(v, 5) for v in n])
        for i in range(1, len(pts) - 1):
            self.indices += [base, base + i, base + i + 1]

    def chamfer_box(self, size, centre=(0, 0, 0), bevel=0.2, taper=1.0):
        """A box with bevelled edges and corners; `bevel` is a fraction of the smallest half size.
        `taper` scales the -Y end in X and Z (limbs that narrow towards the hand or foot)."""
        hx, hy, hz = (s / 2 for s in size)
        b = bevel * min(hx, hy, hz)

        def corner(sx, sy, sz, axis):
            k = taper if sy < 0 else 1.0
            p = [sx * hx * k, sy * hy, sz * hz * k]
            inset = [sx * b * k, sy * b, sz * b * k]
            for a in range(3):
                if a != axis:
                    p[a] -= inset[a]
            return tuple(p[a] + centre[a] for a in range(3))

        signs = [-1, 1]
        for axis in range(3):  # main faces
            for s in signs:
                pts = []
                for u, v in [(-1, -1), (1, -1), (1, 1), (-1, 1)]:
                    sv = [0, 0, 0]
                    sv[axis] = s
                    others = [a for a in range(3) if a != axis]
                    sv[others[0]], sv[others[1]] = u, v
                    pts.append(corner(*sv, axis))
                self.polygon(pts, centre)
        for a1, a2 in [(0, 1), (1, 2), (0, 2)]:  # edge faces
            a3 = 3 - a1 - a2
            for s1 in signs:
                for s2 in signs:
                    pts = []
                    for s3, first in [(-1, a1), (-1, a2), (1, a2), (1, a1)]:
                        sv = [0, 0, 0]
                        sv[a1], sv[a2], sv[a3] = s1, s2, s3
                        pts.append(corner(*sv, first))
                    self.polygon(pts, centre)
        for sx in signs:  # corner triangles
            for sy in signs:
                for sz in signs:
                    self.polygon([corner(sx, sy, sz, a) for a in range(3)], centre)
        return self

    def disc(self, radius, thickness, segments=12, centre=(0, 0, 0)):
        """A flat cylinder facing +Z/-Z (eyes, crosshair)."""
        cx, cy, cz = centre
        ring = [(cx + radius * math.cos(2 * math.pi * i / segments), cy + radius * math.sin(2 * math.pi * i / segments))
                for i in range(segments)]
        front = [(x, y, cz + thickness / 2) for x, y in ring]
        back = [(x, y, cz - thickness / 2) for x, y in ring]
        self.polygon(front, centre)
        self.polygon(back, centre)
        for i in range(segments):
            j = (i + 1) % segments
            self.polygon([front[i], front[j], back[j], back[i]], centre)
        return self

    def ring(self, inner, outer, thickness, segments=24):
        """A flat ring in the XY plane (the crosshair)."""
        for i in range(segments):
            a0, a1 = 2 * math.pi * i / segments, 2 * math.pi * (i + 1) / segments
            quad = lambda r0, r1, z: [(r0 * math.cos(a0), r0 * math.sin(a0), z), (r1 * math.cos(a0), r1 * math.sin(a0), z),
                                      (r1 * math.cos(a1), r1 * math.sin(a1), z), (r0 * math.cos(a1), r0 * math.sin(a1), z)]
            for z, sign in [(thickness / 2, 1), (-thickness / 2, -1)]:
                pts = quad(inner, outer, z)
                self.polygon(pts, (0, 0, -sign))
            self.polygon([(outer * math.cos(a0), outer * math.sin(a0), thickness / 2),
                          (outer * math.cos(a1), outer * math.sin(a1), thickness / 2),
                          (outer * math.cos(a1), outer * math.sin(a1), -thickness / 2),
                          (outer * math.cos(a0), outer * math.sin(a0), -thickness / 2)], (0, 0, 0))
            self.polygon([(inner * math.cos(a0), inner * math.sin(a0), thickness / 2),
                          (inner * math.cos(a1), inner * math.sin(a1), thickness / 2),
                          (inner * math.cos(a1), inner * math.sin(a1), -thickness / 2),
                          (inner * math.cos(a0), inner * math.sin(a0), -thickness / 2)],
                         (2 * inner * math.cos((a0 + a1) / 2), 2 * inner * math.sin((a0 + a1) / 2), 0))
        return self

    def ellipsoid(self, radii, centre=(0, 0, 0), segments=12, rings=8):
        """A flat-shaded ellipsoid (knuckles, palms, finger pads)."""
        rx, ry, rz = radii
        cx, cy, cz = centre

        def point(i, j):
            theta = math.pi * j / rings  # 0 at +Y
            phi = 2 * math.pi * i / segments
            return (cx + rx * math.sin(theta) * math.cos(phi), cy + ry * math.cos(theta),
                    cz + rz * math.sin(theta) * math.sin(phi))
        for j in range(rings):
            for i in range(segments):
                quad = [point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)]
                unique = [p for k, p in enumerate(quad) if all(p != q for q in quad[:k])]
                if len(unique) >= 3:
                    self.polygon(unique, centre)
        return self

    def capsule_z(self, length, rx, ry, centre=(0, 0, 0), segments=12, rings=4):
        """A flat-shaded capsule lying along Z (`length` end to end), radii `rx`, `ry` (fingers, arms)."""
        cx, cy, cz = centre
        rz = min(rx, ry)
        straight = max(length / 2 - rz, 0.0)

        def point(i, j):
            # j runs 0..2*rings over the two caps; the straight part sits between rings and rings + 1
            if j <= rings:
                t = math.pi / 2 * j / rings
                z = cz + straight + rz * math.cos(t)
            else:
                t = math.pi / 2 * (j - 1) / rings
                z = cz - straight + rz * math.cos(t)
            r = math.sin(t)
            phi = 2 * math.pi * i / segments
            return (cx + rx * r * math.cos(phi), cy + ry * r * math.sin(phi), z)
        for j in range(2 * rings + 1):
            for i in range(segments):
                quad = [point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)]
                unique = [p for k, p in enumerate(quad) if all(max(abs(a - b) for a, b in zip(p, q)) > 1e-9
                                                               for q in quad[:k])]
                if len(unique) >= 3:
                    self.polygon(unique, centre)
        return self

    def json(self):
        flat = lambda rows: [v for r in rows for v in r]
        return {"positions": flat(self.positions), "normals": flat(self.normals), "indices": self.indices}


def write(path, builder):
    with open(path, "w") as f:
        json.dump(builder.json(), f, separators=(",", ":"))
        f.write("\n")
