#pragma once
// Whole numbers from outside (stored settings, remote values) kept inside what the game's
// arithmetic can hold: sums stop at the ends of the int range instead of wrapping.

#include <algorithm>
#include <climits>

namespace engine {

/// `v` held to [lo, hi].
constexpr int boundedInt(long long v, int lo = INT_MIN, int hi = INT_MAX) {
    return static_cast<int>(std::clamp<long long>(v, lo, hi));
}

/// a + b, stopping at the ends of [lo, hi].
constexpr int saturatedAdd(int a, int b, int lo = INT_MIN, int hi = INT_MAX) {
    return boundedInt(static_cast<long long>(a) + b, lo, hi);
}

/// a × b, stopping at the ends of the int range.
constexpr int saturatedMul(int a, int b) {
    return boundedInt(static_cast<long long>(a) * b);
}

}  // namespace engine
