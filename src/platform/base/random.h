#pragma once
// The one seedable random generator the game draws from.

#include <cstdint>
#include <random>

namespace engine {

/// Integer ranges exclude the upper bound; float ranges include both ends.
class Random {
  public:
    explicit Random(uint64_t seed = 0x7ab1c5ull) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }

    /// Uniform integer in [minInclusive, maxExclusive); min when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

  private:
    std::mt19937_64 gen_;
};

}  // namespace engine
