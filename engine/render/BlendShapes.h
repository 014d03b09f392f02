#pragma once
// Blend shapes (morph targets): a renderer's weights per shape, 0 (base mesh) to 100 (full offset),
// and the deformed copies of its meshes that it draws while any weight is set.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/MeshData.h"

namespace engine {

class Mesh;

/// Full weight of a blend shape: its offsets are added once.
inline constexpr float kMaxBlendShapeWeight = 100;

/// `weight` limited to 0..kMaxBlendShapeWeight.
float ClampBlendShapeWeight(float weight);

/// `base` with each shape i moved by weights[i] / 100 of its offsets (weights past the list count as 0;
/// shapes whose offsets do not match the vertex count are skipped). Blend shapes are not copied. Normals
/// are blended when every weighted shape has normal offsets, else recomputed from the new positions.
MeshData ApplyBlendShapes(const MeshData& base, std::span<const float> weights);

/// The weights a renderer applies to its meshes' blend shapes, and its deformed copies of them.
class BlendShapeWeights {
  public:
    BlendShapeWeights() = default;
    BlendShapeWeights(const BlendShapeWeights& other) : weights_(other.weights_) {}
    BlendShapeWeights& operator=(const BlendShapeWeights& other);
    ~BlendShapeWeights();

    /// Sets shape `index` to `weight`, limited to 0..100; NaN or a negative index is refused (logged).
    void Set(int index, float weight);
    /// The weight of shape `index` (0 when never set).
    float Get(int index) const;
    const std::vector<float>& All() const { return weights_; }

    /// What to draw for `source`: `source` itself while no weight is set or it has no blend shapes,
    /// else this object's deformed copy (rebuilt when a weight changed). Valid until the next call.
    const Mesh& MeshFor(const std::shared_ptr<const Mesh>& source) const;

  private:
    struct Deformed {
        std::weak_ptr<const Mesh> source;
        unsigned version = 0;
        std::unique_ptr<Mesh> mesh;
    };
    std::vector<float> weights_;
    unsigned version_ = 1;
    mutable std::vector<Deformed> cache_;
};

}  // namespace engine
