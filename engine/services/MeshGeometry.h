#pragma once
// Mesh geometry for the break-apart services: volume, closedness, plane cuts with capped sections, and
// splitting into fragments by repeated cuts. Works on engine/core MeshData in the mesh's own space.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/MeshData.h"

namespace engine {

/// Enclosed volume of a closed mesh (counter-clockwise triangles seen from outside give a positive value).
float MeshVolume(const MeshData& mesh);

/// True when every edge of the mesh (vertices welded by position) is shared by exactly two triangles
/// of opposite direction: a watertight surface.
bool IsClosedMesh(const MeshData& mesh);
/// As IsClosedMesh, for a surface made of several meshes (a piece's body and its cap).
bool IsClosedMesh(const std::vector<const MeshData*>& parts);

/// One side of a cut: the kept surface of the original and the cap that closes the cut.
struct MeshPiece {
    MeshData body;
    MeshData cap;  // flat, facing out of the piece; empty when the plane missed the mesh
    bool Empty() const { return body.indices.empty() && cap.indices.empty(); }
};

struct MeshCut {
    MeshPiece front;  // on the side the normal points to
    MeshPiece back;
};

/// Cuts `mesh` by the plane through `point` with `normal`. A closed mesh gives two closed pieces
/// (body + cap); normals, uvs and colours are interpolated along the cut; cap uvs are planar.
/// A section with holes (a ring cut across) keeps them open.
MeshCut CutMesh(const MeshData& mesh, glm::vec3 point, glm::vec3 normal);
/// Cuts a piece again: its old cap is cut with it and stays cap, the new section joins the cap.
MeshCut CutPiece(const MeshPiece& piece, glm::vec3 point, glm::vec3 normal);
/// Volume of body and cap together.
float PieceVolume(const MeshPiece& piece);

/// Splits a closed mesh into `count` pieces by cutting the largest piece again and again across its
/// longest extent, near its centre, at a random tilt. Convex input gives convex pieces; every
/// section is cap.
/// `random` returns uniform numbers in [0, 1] (the game's Random, or a test's own).
std::vector<MeshPiece> SplitMesh(const MeshData& mesh, int count, float (*random)());

/// Centre of the mesh's volume (the average of its vertices for an open or flat mesh).
glm::vec3 MeshCentroid(const MeshData& mesh);

/// Body and cap merged into one mesh (for colliders and volume).
MeshData MergePiece(const MeshPiece& piece);

}  // namespace engine
