/*
 * Looks meshes up by a hash of every field listed below, and on a miss builds and stores one.
 */
#include "platform/render/shape_mesh_cache.h"

#include <cstring>

namespace engine {

size_t ShapeMeshCache::KeyHash::operator()(const ShapeKey& k) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    // Fields are hashed one by one so padding bytes inside the key cannot make equal keys hash
    // differently.
    mix(&k.shape, sizeof k.shape);
    mix(&k.size, sizeof k.size);
    mix(&k.cornerRadius, sizeof(float));
    mix(&k.innerRatio, sizeof(float));
    mix(&k.thickness, sizeof(float));
    mix(&k.sides, sizeof(int));
    mix(&k.points, sizeof(int));
    mix(&k.spikes, sizeof(int));
    mix(&k.segments, sizeof(int));
    mix(&k.customHash, sizeof(uint64_t));
    return size_t(h);
}

const ShapeMesh& ShapeMeshCache::get(const ShapeKey& key, const std::vector<Vec2>* custom) {
    auto it = map_.find(key);
    if (it != map_.end()) return it->second;
    // Emptying the map destroys its meshes, so a reference from an earlier call must not be kept
    // across a later one.
    if (map_.size() >= capacity_) map_.clear();
    ++builds_;
    return map_.emplace(key, ShapeMesh::build(key, custom)).first->second;
}

}  // namespace engine
