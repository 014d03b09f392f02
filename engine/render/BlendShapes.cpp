/*
 * Turns blend shape weights into a mesh that can be drawn. ApplyBlendShapes adds weighted offsets
 * to a copy of the base vertices, while BlendShapeWeights keeps the weights and one deformed mesh
 * per source. A real change of a weight raises version_, and MeshFor compares that with the
 * version stored beside the cached mesh, so repeated calls with unchanged weights reuse it.
 */
#include "engine/render/BlendShapes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace engine {

float ClampBlendShapeWeight(float weight) { return std::clamp(weight, 0.0f, kMaxBlendShapeWeight); }

MeshData ApplyBlendShapes(const MeshData& base, std::span<const float> weights) {
    MeshData out = base;
    out.blendShapes.clear();
    const size_t n = base.positions.size();
    bool blendNormals = !base.normals.empty();
    for (size_t i = 0; i < base.blendShapes.size() && i < weights.size(); ++i) {
        const BlendShape& shape = base.blendShapes[i];
        // A weight of 25 gives t = 0.25, a quarter of each offset. Zero weights skip the shape
        // before its normals are looked at, so they cannot force a recompute.
        float t = ClampBlendShapeWeight(weights[i]) / kMaxBlendShapeWeight;
        if (t == 0 || shape.deltaPositions.size() != n) continue;
        for (size_t v = 0; v < n; ++v) out.positions[v] += shape.deltaPositions[v] * t;
        if (shape.deltaNormals.size() != n) {
            // One weighted shape without matching normal offsets ends blending for the whole mesh;
            // sums already added to out.normals are discarded below.
            blendNormals = false;
            continue;
        }
        if (blendNormals)
            for (size_t v = 0; v < n; ++v) out.normals[v] += shape.deltaNormals[v] * t;
    }
    if (!blendNormals) {
        out.normals.clear();
        ComputeNormals(out);
    } else {
        // Added offsets change a normal's length, so it is scaled back to 1. Near-zero sums are
        // left alone to avoid dividing by almost nothing.
        for (auto& normal : out.normals)
            if (float len = glm::length(normal); len > 1e-6f) normal /= len;
    }
    return out;
}

BlendShapeWeights& BlendShapeWeights::operator=(const BlendShapeWeights& other) {
    weights_ = other.weights_;
    // cache_ is not copied, so the meshes this object already holds need a new version to be
    // rebuilt with the new weights.
    ++version_;
    return *this;
}

BlendShapeWeights::~BlendShapeWeights() = default;

void BlendShapeWeights::Set(int index, float weight) {
    if (index < 0 || std::isnan(weight)) {
        Log::Error("BlendShapes: weight " + std::to_string(weight) + " for shape " + std::to_string(index) +
                   " refused; use a shape index from 0 and a weight from 0 to 100");
        return;
    }
    size_t i = static_cast<size_t>(index);
    // Gaps fill with 0, which deforms like a missing weight, so growing alone needs no new
    // version.
    if (i >= weights_.size()) weights_.resize(i + 1, 0.0f);
    float clamped = ClampBlendShapeWeight(weight);
    // Compared after clamping: setting 150 on a shape already at 100 causes no rebuild.
    if (weights_[i] == clamped) return;
    weights_[i] = clamped;
    ++version_;
}

float BlendShapeWeights::Get(int index) const {
    return index >= 0 && static_cast<size_t>(index) < weights_.size() ? weights_[static_cast<size_t>(index)]
                                                                      : 0;
}

const Mesh& BlendShapeWeights::MeshFor(const std::shared_ptr<const Mesh>& sourcePtr) const {
    const Mesh& source = *sourcePtr;
    if (source.Data().blendShapes.empty() ||
        std::none_of(weights_.begin(), weights_.end(), [](float w) { return w > 0; }))
        return source;
    std::erase_if(cache_, [](const Deformed& d) { return d.source.expired(); });
    auto it = std::find_if(cache_.begin(), cache_.end(),
                           [&](const Deformed& d) { return d.source.lock() == sourcePtr; });
    if (it == cache_.end()) {
        // Version 0 differs from the starting version_ of 1, so a new entry is filled just below.
        cache_.push_back({sourcePtr, 0, std::make_unique<Mesh>()});
        it = cache_.end() - 1;
        it->mesh->name = source.name + " (blended)";
    }
    if (it->version != version_) {
        it->mesh->SetData(ApplyBlendShapes(source.Data(), weights_));
        it->version = version_;
    }
    return *it->mesh;
}

}  // namespace engine
