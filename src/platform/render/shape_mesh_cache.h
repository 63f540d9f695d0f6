#pragma once
// Tessellated shapes kept by key so a frame re-uses last frame's triangles.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/render/shape_mesh.h"

namespace engine {

/// Meshes by shape key. Bounded: when it grows past `capacity` it starts over (shapes of a
/// running game are few; a flood of one-off sizes must not grow it without end).
class ShapeMeshCache {
  public:
    explicit ShapeMeshCache(size_t capacity = 4096) : capacity_(capacity) {}
    /// The mesh for `key`, built on first use.
    const ShapeMesh& get(const ShapeKey& key, const std::vector<Vec2>* custom = nullptr);
    size_t size() const { return map_.size(); }
    /// Meshes built so far (a cache hit builds none).
    size_t builds() const { return builds_; }
    void clear() { map_.clear(); }

  private:
    struct KeyHash {
        size_t operator()(const ShapeKey& k) const;
    };
    std::unordered_map<ShapeKey, ShapeMesh, KeyHash> map_;
    size_t capacity_;
    size_t builds_ = 0;
};

}  // namespace engine
