/*
 * Splits triangle meshes by planes and closes the openings, with volume, centroid and closedness
 * helpers beside it. CutPiece sends body and cap triangles to the two sides, collects a segment
 * from each triangle the plane crosses, and has BuildCap chain the segments into outlines and fill
 * them. Points are matched by rounded position rather than by index, because split triangles do
 * not share vertices. SplitMesh repeats the cut on the piece with the largest volume until it has
 * enough pieces or runs out of attempts. No state is kept between calls.
 */
#include "engine/services/MeshGeometry.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

namespace engine {
namespace {

// A position as whole steps of kWeld, so nearly equal points can be compared exactly and used as
// map keys.
struct PointKey {
    int64_t x, y, z;
    bool operator==(const PointKey&) const = default;
};
struct PointKeyHash {
    size_t operator()(const PointKey& k) const {
        return std::hash<int64_t>()(k.x * 73856093 ^ k.y * 19349663 ^ k.z * 83492791);
    }
};
// Vertices closer than this weld together when checking topology and chaining cut outlines.
constexpr double kWeld = 1e-5;
// Rounds each coordinate to the nearest step: an x of 0.000014 becomes 1 and 0.000016 becomes 2.
PointKey Key(glm::vec3 p) {
    return {std::llround(p.x / kWeld), std::llround(p.y / kWeld), std::llround(p.z / kWeld)};
}

struct Vertex {
    glm::vec3 position{0}, normal{0};
    glm::vec2 uv{0};
    glm::vec4 color{1};
};

// Copies vertices from `src` to `out`, writing just the attributes `src` has, so the output arrays
// stay equally long. Each triangle gets three vertices of its own; nothing is shared between
// triangles.
struct Builder {
    const MeshData& src;
    MeshData& out;
    bool normals = !src.normals.empty(), uvs = !src.uvs.empty(), colors = !src.colors.empty();

    Vertex Read(uint32_t i) const {
        // Attributes the source lacks keep their defaults: zero normal and uv, white color.
        Vertex v;
        v.position = src.positions[i];
        if (normals) v.normal = src.normals[i];
        if (uvs) v.uv = src.uvs[i];
        if (colors) v.color = src.colors[i];
        return v;
    }
    uint32_t Add(const Vertex& v) {
        out.positions.push_back(v.position);
        if (normals) out.normals.push_back(v.normal);
        if (uvs) out.uvs.push_back(v.uv);
        if (colors) out.colors.push_back(v.color);
        return static_cast<uint32_t>(out.positions.size() - 1);
    }
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
        out.indices.push_back(Add(a));
        out.indices.push_back(Add(b));
        out.indices.push_back(Add(c));
    }
};

// The point where edge a-b crosses the plane, computed from a canonical end so both triangles that
// share the edge get the very same point (and the pieces stay watertight).
Vertex Crossing(const Vertex& a, float da, const Vertex& b, float db) {
    // The end with the smaller position, compared by x, then y, then z, becomes p whichever way
    // the triangle runs. The order matters because float interpolation from a to b can differ in
    // its last bits from b to a.
    bool swap = std::tie(b.position.x, b.position.y, b.position.z) <
                std::tie(a.position.x, a.position.y, a.position.z);
    const Vertex& p = swap ? b : a;
    const Vertex& q = swap ? a : b;
    float dp = swap ? db : da, dq = swap ? da : db;
    // The ends must lie on different sides, which also keeps the divisor from being zero. For a at
    // x = 2 with distance 3 and b at x = 0 with distance -1, p is b, t is -1 / -4 = 0.25 and the
    // crossing lies at x = 0.5.
    float t = dp / (dp - dq);
    Vertex v;
    v.position = p.position + (q.position - p.position) * t;
    v.normal = p.normal + (q.normal - p.normal) * t;
    // Opposite normals can cancel out, and normalizing a zero vector would give NaN.
    if (glm::length(v.normal) > 1e-12f) v.normal = glm::normalize(v.normal);
    v.uv = p.uv + (q.uv - p.uv) * t;
    v.color = p.color + (q.color - p.color) * t;
    return v;
}

// Ear clipping of one outline (2D coordinates, counter-clockwise).
void Triangulate(const std::vector<glm::dvec2>& poly, std::vector<int>& out) {
    // `idx` holds the corners still to be filled. Each round cuts off one corner whose triangle
    // contains no other remaining corner, so n corners give n - 2 triangles. A square first yields
    // (3, 0, 1), and the remaining (1, 2, 3) is added at the end.
    std::vector<int> idx(poly.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
    auto cross = [](glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    auto inside = [&](glm::dvec2 p, glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
        // Strict tests, so a point on a triangle's edge or corner does not block it. Bridged
        // outlines need this, since they hold the bridge ends twice.
        return cross(a, b, p) > 0 && cross(b, c, p) > 0 && cross(c, a, p) > 0;
    };
    int guard = 0;
    while (idx.size() > 3 && guard++ < 100000) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            int ip = idx[(i + idx.size() - 1) % idx.size()], ic = idx[i], in = idx[(i + 1) % idx.size()];
            glm::dvec2 a = poly[ip], b = poly[ic], c = poly[in];
            if (cross(a, b, c) < 0) continue;  // reflex (collinear counts as an ear: it keeps every edge)
            bool empty = true;
            for (int j : idx)
                if (j != ip && j != ic && j != in && inside(poly[j], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {ip, ic, in});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) {  // numerically stuck: fan the rest so the outline still closes
            for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
            return;
        }
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
}

// Shoelace sum over an outline of point indices, which `flat` maps to 2D. Counter-clockwise
// outlines come out positive: a unit square gives 1, and -1 when reversed.
template <class Flat>
double SignedArea(const std::vector<int>& loop, const Flat& flat) {
    double area = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        glm::dvec2 a = flat(loop[i]), b = flat(loop[(i + 1) % loop.size()]);
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// Even-odd test: counts the edges that a ray from p towards larger x passes through, and an odd
// count means inside.
template <class Flat>
bool Inside(glm::dvec2 p, const std::vector<int>& loop, const Flat& flat) {
    bool in = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        glm::dvec2 a = flat(loop[i]), b = flat(loop[j]);
        // The first test lets through only edges with ends on different sides of p's height, so
        // the division never sees a horizontal edge, and a corner exactly at that height is not
        // counted twice where the outline passes through it.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// True when segment p-q properly crosses an edge of `loop` (touching at an end does not count).
template <class Flat>
bool Crosses(glm::dvec2 p, glm::dvec2 q, const std::vector<int>& loop, const Flat& flat) {
    auto side = [](glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    for (size_t i = 0; i < loop.size(); ++i) {
        glm::dvec2 a = flat(loop[i]), b = flat(loop[(i + 1) % loop.size()]);
        // A bridge starts and ends on outline corners, so edges that meet it there must not count
        // as crossings.
        if (a == p || a == q || b == p || b == q) continue;
        double d1 = side(p, q, a), d2 = side(p, q, b), d3 = side(a, b, p), d4 = side(a, b, q);
        // A proper crossing has each segment's ends strictly on opposite sides of the other; a
        // zero means three points in line and does not count.
        if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0)
            return true;
    }
    return false;
}

// Chains the cut segments into closed outlines and fills them, holes left open; `facing` is the caps'
// outward normal.
void BuildCap(const std::vector<std::pair<glm::vec3, glm::vec3>>& segments, glm::vec3 facing, MeshData& cap) {
    std::unordered_map<PointKey, std::vector<int>, PointKeyHash> at;  // point -> segment ends
    std::vector<glm::vec3> points;
    std::unordered_map<PointKey, int, PointKeyHash> pointIndex;
    // Gives each welded position one index; the first point seen with a key supplies the
    // coordinates.
    auto indexOf = [&](glm::vec3 p) {
        auto [it, fresh] = pointIndex.emplace(Key(p), static_cast<int>(points.size()));
        if (fresh) points.push_back(p);
        return it->second;
    };
    // Neighbours of each point, stored both ways because the segments come in no consistent
    // direction.
    std::vector<std::vector<int>> next;
    for (auto& [a, b] : segments) {
        int ia = indexOf(a), ib = indexOf(b);
        // A triangle that touches the plane with one corner gives a segment of no length, which
        // would link a point to itself.
        if (ia == ib) continue;
        // indexOf may just have added points, so the list must grow before it is indexed.
        next.resize(points.size());
        next[ia].push_back(ib);
        next[ib].push_back(ia);
    }
    // Skipped segments can add points without growing the list, so it is brought to full length
    // here.
    next.resize(points.size());
    std::vector<bool> used(points.size(), false);
    std::vector<std::vector<int>> loops;
    glm::vec3 n = glm::normalize(facing);
    // Picks a helper axis well away from n, as the cross product of nearly parallel vectors is
    // close to zero. With v = n x u, counter-clockwise in (u, v) is counter-clockwise seen from
    // the side n points to.
    glm::vec3 u = std::abs(n.x) < 0.9f ? glm::normalize(glm::cross(n, glm::vec3(1, 0, 0)))
                                       : glm::normalize(glm::cross(n, glm::vec3(0, 1, 0)));
    glm::vec3 v = glm::cross(n, u);
    // Walks from each unused point with two or more neighbours, always to one not yet used, until
    // it is back at the start or has nowhere to go. Marking points as used puts each in at most
    // one outline.
    for (size_t start = 0; start < points.size(); ++start) {
        if (used[start] || next[start].size() < 2) continue;
        std::vector<int> loop{static_cast<int>(start)};
        used[start] = true;
        int prev = -1, cur = static_cast<int>(start);
        for (;;) {
            int step = -1;
            // The start may be chosen again once the loop has three points, which ends the walk;
            // `prev` prevents stepping straight back.
            for (int cand : next[cur])
                if (cand != prev && (!used[cand] || (cand == static_cast<int>(start) && loop.size() > 2))) {
                    step = cand;
                    break;
                }
            if (step < 0 || step == static_cast<int>(start)) break;
            used[step] = true;
            loop.push_back(step);
            prev = cur;
            cur = step;
        }
        if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    // Outlines in the cap's plane, all counter-clockwise seen from the facing side.
    auto flat = [&](int i) { return glm::dvec2(glm::dot(points[i], u), glm::dot(points[i], v)); };
    std::vector<double> areas;
    for (auto& loop : loops) {
        double area = SignedArea(loop, flat);
        // The walk may have gone either way round, while ear clipping expects counter-clockwise
        // corners.
        if (area < 0) std::reverse(loop.begin(), loop.end());
        areas.push_back(std::abs(area));
    }
    // An outline inside an odd number of others is a hole of the smallest outline around it.
    std::vector<int> depth(loops.size(), 0), owner(loops.size(), -1);
    // Only a larger outline can surround another, and one point is tested for the whole outline,
    // which relies on outlines not crossing. In a cut pipe the outer ring has depth 0 and the
    // inner ring depth 1, a hole; a rod inside the pipe has depth 2 and is filled on its own.
    for (size_t i = 0; i < loops.size(); ++i)
        for (size_t j = 0; j < loops.size(); ++j) {
            if (i == j || areas[j] <= areas[i] || !Inside(flat(loops[i][0]), loops[j], flat)) continue;
            ++depth[i];
            if (owner[i] < 0 || areas[j] < areas[owner[i]]) owner[i] = static_cast<int>(j);
        }
    for (size_t o = 0; o < loops.size(); ++o) {
        // Holes are not filled themselves; they are taken in by the outline that owns them.
        if (depth[o] % 2 == 1) continue;
        std::vector<int> outline = loops[o];
        std::vector<size_t> holes;
        for (size_t h = 0; h < loops.size(); ++h)
            if (depth[h] % 2 == 1 && owner[h] == static_cast<int>(o)) holes.push_back(h);
        // Bridge the holes in from the right, the rightmost first, so the bridges never cross.
        auto rightmost = [&](const std::vector<int>& l) {
            size_t best = 0;
            for (size_t k = 1; k < l.size(); ++k)
                if (flat(l[k]).x > flat(l[best]).x) best = k;
            return best;
        };
        std::sort(holes.begin(), holes.end(), [&](size_t a, size_t b) {
            return flat(loops[a][rightmost(loops[a])]).x > flat(loops[b][rightmost(loops[b])]).x;
        });
        for (size_t h : holes) {
            std::vector<int> hole(loops[h].rbegin(), loops[h].rend());  // clockwise inside the outline
            size_t m = rightmost(hole);
            glm::dvec2 pm = flat(hole[m]);
            size_t bridge = SIZE_MAX;
            double bestDistance = 1e300;
            // Looks for the nearest outline corner at or to the right of the hole's rightmost
            // point that can be joined without crossing either one. Holes merged earlier are part
            // of `outline` by now, so a bridge may end on them and is tested against their bridges
            // too.
            for (size_t k = 0; k < outline.size(); ++k) {
                glm::dvec2 pk = flat(outline[k]);
                if (pk.x < pm.x) continue;
                double d = glm::length(pk - pm);
                if (d >= bestDistance || Crosses(pm, pk, outline, flat) || Crosses(pm, pk, hole, flat))
                    continue;
                bestDistance = d;
                bridge = k;
            }
            if (bridge == SIZE_MAX) continue;  // no clear bridge: the hole is filled over
            // Goes along the outline to the bridge, once round the hole from m back to m, then on
            // from the same bridge corner. Both ends appear twice, so a 4-corner outline with a
            // 4-corner hole becomes 10 corners, which give 8 triangles.
            std::vector<int> merged(outline.begin(), outline.begin() + static_cast<long>(bridge) + 1);
            for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(m + k) % hole.size()]);
            merged.insert(merged.end(), outline.begin() + static_cast<long>(bridge), outline.end());
            outline = std::move(merged);
        }
        std::vector<glm::dvec2> poly;
        for (int i : outline) poly.push_back(flat(i));
        std::vector<int> tris;
        Triangulate(poly, tris);
        // The cap may already hold an earlier cut's triangles or other outlines, so the new
        // indices start after its existing vertices.
        uint32_t base = static_cast<uint32_t>(cap.positions.size());
        for (int i : outline) {
            cap.positions.push_back(points[i]);
            cap.normals.push_back(n);
            // Texture coordinates are the distances along u and v in mesh units, so the texture
            // scale does not depend on the size of the cut.
            cap.uvs.emplace_back(glm::dot(points[i], u), glm::dot(points[i], v));
        }
        for (int t : tris) cap.indices.push_back(base + static_cast<uint32_t>(t));
    }
}

}  // namespace

// Sums the signed volumes of the tetrahedra from the origin to each triangle; a dot (b x c) is six
// times one volume. The result is the enclosed volume only for a closed mesh, and is positive when
// the triangles wind outwards. A closed mesh gives the same value wherever it stands, apart from
// rounding.
float MeshVolume(const MeshData& mesh) {
    double volume = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        glm::dvec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                   c = mesh.positions[mesh.indices[i + 2]];
        volume += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(volume / 6.0);
}

// Averages the tetrahedra's centres, (a + b + c + origin) / 4, weighted by signed volume; the
// common factor of 6 cancels out. When the volume is near zero it falls back to the mean vertex
// position, or to the origin when there are no vertices.
glm::vec3 MeshCentroid(const MeshData& mesh) {
    glm::dvec3 sum(0);
    double volume = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        glm::dvec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                   c = mesh.positions[mesh.indices[i + 2]];
        double v = glm::dot(a, glm::cross(b, c));
        volume += v;
        sum += v * (a + b + c) / 4.0;
    }
    if (std::abs(volume) > 1e-12) return glm::vec3(sum / volume);
    glm::dvec3 avg(0);
    for (auto& p : mesh.positions) avg += glm::dvec3(p);
    return mesh.positions.empty() ? glm::vec3(0) : glm::vec3(avg / double(mesh.positions.size()));
}

// Tests several parts as one surface, since a body and its cap are each open alone. The surface is
// closed when each directed edge occurs exactly once and its reverse exactly once, which also
// demands consistent winding. No usable triangles means not closed.
bool IsClosedMesh(const std::vector<const MeshData*>& parts) {
    struct EdgeHash {
        size_t operator()(const std::pair<PointKey, PointKey>& e) const {
            PointKeyHash h;
            // Scaling only the first end gives an edge and its reverse different hashes in
            // general.
            return h(e.first) * 31 ^ h(e.second);
        }
    };
    std::unordered_map<std::pair<PointKey, PointKey>, int, EdgeHash> directed;
    size_t triangles = 0;
    for (const MeshData* m : parts) {
        for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            PointKey k[3] = {Key(m->positions[m->indices[i]]), Key(m->positions[m->indices[i + 1]]),
                             Key(m->positions[m->indices[i + 2]])};
            if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue;  // collapsed: no edges
            ++triangles;
            // A triangle A, B, C records A-B, B-C and C-A; its neighbour across A-B must record
            // B-A.
            for (int e = 0; e < 3; ++e) ++directed[{k[e], k[(e + 1) % 3]}];
        }
    }
    if (triangles == 0) return false;
    for (auto& [edge, count] : directed) {
        auto back = directed.find({edge.second, edge.first});
        if (count != 1 || back == directed.end() || back->second != 1) return false;
    }
    return true;
}

bool IsClosedMesh(const MeshData& mesh) { return IsClosedMesh(std::vector<const MeshData*>{&mesh}); }

namespace {

// Sorts the triangles of `src` to the two sides of the plane, splitting those it crosses, and collects
// the crossing segments for the caps.
void SplitTriangles(const MeshData& src, glm::vec3 point, glm::vec3 normal, MeshData& frontOut,
                    MeshData& backOut, std::vector<std::pair<glm::vec3, glm::vec3>>& segments) {
    // Both builders read the same source, so `front` does the reading for both sides.
    Builder front{src, frontOut}, back{src, backOut};
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
        Vertex v[3] = {front.Read(src.indices[i]), front.Read(src.indices[i + 1]),
                       front.Read(src.indices[i + 2])};
        float d[3];
        int frontCount = 0;
        for (int k = 0; k < 3; ++k) {
            d[k] = glm::dot(v[k].position - point, normal);
            // A vertex on the plane counts as in front, so every edge has one clear side.
            frontCount += d[k] >= 0 ? 1 : 0;
        }
        if (frontCount == 3) {
            front.Triangle(v[0], v[1], v[2]);
            continue;
        }
        if (frontCount == 0) {
            back.Triangle(v[0], v[1], v[2]);
            continue;
        }
        // Rotate so `a` is the vertex alone on its side, keeping the winding.
        bool loneFront = frontCount == 1;
        // With one vertex in front the loop finds that one, with two it finds the single one
        // behind; the other two follow in winding order.
        int lone = 0;
        for (int k = 0; k < 3; ++k)
            if ((d[k] >= 0) == loneFront) lone = k;
        Vertex a = v[lone], b = v[(lone + 1) % 3], c = v[(lone + 2) % 3];
        float da = d[lone], db = d[(lone + 1) % 3], dc = d[(lone + 2) % 3];
        Vertex ab = Crossing(a, da, b, db), ac = Crossing(a, da, c, dc);
        Builder& loneSide = loneFront ? front : back;
        Builder& pairSide = loneFront ? back : front;
        // The lone corner keeps one triangle, and the four-sided rest ab, b, c, ac is split into
        // two that share the diagonal ab-c. All three keep the original winding.
        loneSide.Triangle(a, ab, ac);
        pairSide.Triangle(ab, b, c);
        pairSide.Triangle(ab, c, ac);
        segments.emplace_back(ab.position, ac.position);
    }
}

}  // namespace

// Body and cap are measured from the same origin, so their signed volumes simply add up to that of
// the closed piece.
float PieceVolume(const MeshPiece& piece) { return MeshVolume(piece.body) + MeshVolume(piece.cap); }

MeshCut CutPiece(const MeshPiece& piece, glm::vec3 point, glm::vec3 normal) {
    MeshCut cut;
    // A near-zero normal cannot be normalized, so the plane falls back to facing up.
    if (glm::length(normal) < 1e-12f) normal = glm::vec3(0, 1, 0);
    normal = glm::normalize(normal);
    std::vector<std::pair<glm::vec3, glm::vec3>> segments;
    SplitTriangles(piece.body, point, normal, cut.front.body, cut.back.body, segments);
    // Where the plane crosses an earlier cap, these segments complete the outline that the body
    // alone would leave open.
    SplitTriangles(piece.cap, point, normal, cut.front.cap, cut.back.cap, segments);
    // A plane that only grazes the mesh (through a corner, along a face) leaves a side of nothing but
    // collapsed slivers: keep the piece whole on the other side.
    float total = std::abs(PieceVolume(piece)), tiny = std::max(total * 1e-6f, 1e-12f);
    float front = PieceVolume(cut.front), back = PieceVolume(cut.back);
    if (front <= tiny || back <= tiny) {
        MeshCut whole;
        (front <= tiny ? whole.back : whole.front) = piece;
        return whole;
    }
    // Each cap faces out of its own piece. The front piece lies on the side the normal points to,
    // so its cap faces the other way; both caps are built from the same segments.
    BuildCap(segments, -normal, cut.front.cap);
    BuildCap(segments, normal, cut.back.cap);
    return cut;
}

MeshCut CutMesh(const MeshData& mesh, glm::vec3 point, glm::vec3 normal) {
    return CutPiece(MeshPiece{mesh, {}}, point, normal);
}

// Joins body and cap into one mesh. The body's attributes decide which arrays are filled, so they
// stay as long as the positions; an empty body takes normals and uvs from the cap. Cap vertices
// become white when the body has colors.
MeshData MergePiece(const MeshPiece& piece) {
    MeshData out = piece.body;
    bool normals = !out.normals.empty() || out.positions.empty();
    bool uvs = !out.uvs.empty() || out.positions.empty();
    bool colors = !out.colors.empty();
    // Cap indices count from the cap's own first vertex, so they are shifted past the body's
    // vertices.
    uint32_t base = static_cast<uint32_t>(out.positions.size());
    for (size_t i = 0; i < piece.cap.positions.size(); ++i) {
        out.positions.push_back(piece.cap.positions[i]);
        if (normals) out.normals.push_back(piece.cap.normals[i]);
        if (uvs) out.uvs.push_back(piece.cap.uvs[i]);
        if (colors) out.colors.push_back(glm::vec4(1));
    }
    for (uint32_t i : piece.cap.indices) out.indices.push_back(base + i);
    return out;
}

// Returns at least one piece and at most `count`; a count below 1 is treated as 1. volumes[i]
// belongs to pieces[i], so both lists must change together.
std::vector<MeshPiece> SplitMesh(const MeshData& mesh, int count, float (*random)()) {
    std::vector<MeshPiece> pieces;
    pieces.push_back({mesh, {}});
    std::vector<float> volumes{std::abs(MeshVolume(mesh))};
    count = std::max(1, count);
    int attempts = 0;
    // Failed cuts use up attempts too, so the loop ends even when no plane works: a count of 5
    // allows 40 tries, and the result may then hold fewer pieces.
    while (static_cast<int>(pieces.size()) < count && attempts++ < count * 8) {
        size_t biggest = std::max_element(volumes.begin(), volumes.end()) - volumes.begin();
        // Refers into `pieces`, so it must not be used once that element is replaced or the vector
        // grows.
        const MeshPiece& piece = pieces[biggest];
        Bounds b = piece.body.ComputeBounds();
        glm::vec3 size = b.Size();
        // Ties go to the earlier axis: a size of (2, 3, 3) picks y.
        int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
        // Across the longest extent, tilted up to about 35 degrees, a little off centre.
        glm::vec3 n(0);
        n[axis] = 1;
        // With random() in 0..1, each sideways part lies between -0.7 and 0.7 against 1 along the
        // main axis.
        n[(axis + 1) % 3] = (random() - 0.5f) * 1.4f;
        n[(axis + 2) % 3] = (random() - 0.5f) * 1.4f;
        // The cap is merged in so that the centroid is taken over a closed surface. The shift is
        // at most a tenth of the size along each axis.
        glm::vec3 centre =
            MeshCentroid(MergePiece(piece)) + (glm::vec3(random(), random(), random()) - 0.5f) * size * 0.2f;
        MeshCut cut = CutPiece(piece, centre, n);
        // Nothing was divided, so the piece stays and the next attempt draws a new plane.
        if (cut.front.body.indices.empty() || cut.back.body.indices.empty()) continue;
        pieces[biggest] = std::move(cut.front);
        volumes[biggest] = std::abs(PieceVolume(pieces[biggest]));
        // Measured before the next line moves the back piece away.
        volumes.push_back(std::abs(PieceVolume(cut.back)));
        pieces.push_back(std::move(cut.back));
    }
    return pieces;
}

}  // namespace engine
