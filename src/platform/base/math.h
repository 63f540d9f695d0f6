/*
 * Provides value types and helpers for positions, colours and boxes; they own nothing and are
 * copied freely. The compound vector operators assign the result of the plain ones, so each
 * formula exists once. Angles are given in degrees and become radians inside rotate. The lerp
 * overloads share clamp01, and the containment tests count edges as inside.
 */
#pragma once
// Small value types shared by the engine layer and the game.

#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    // Compares the floats exactly, so two results that differ only by rounding are unequal; use
    // distance with a tolerance for those.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared: {3, 4} gives 25, to be held against
    // the square of the limit.
    constexpr float sqrLength() const { return x * x + y * y; }
    /// Unit vector, or zero for a (near) zero vector.
    Vec2 normalized() const {
        float l = length();
        // The threshold avoids dividing by zero or by a length that is mostly rounding error. {3,
        // 4} gives {0.6, 0.8}.
        return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
    }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
    // Equals the product of the lengths and the cosine of the angle between them, so it is 0 for
    // perpendicular vectors and negative when they point apart.
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can stand where a Vec3 is expected, with z 0. The way back loses z
    // and must be asked for with xy().
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};

/// Linear colour with components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    /// From 0xRRGGBB (opaque).
    static constexpr Color hex(unsigned rgb, float a = 1) {
        // Each channel is one byte divided by 255: 0xFF8000 gives r 1, g about 0.502 and b 0. Bits
        // above the low 24 are masked off, so alpha comes only from the second argument.
        return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
    }
    constexpr Color withAlpha(float na) const { return {r, g, b, na}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

/// Axis-aligned rectangle by min corner and size.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // A point on an edge shared by two rectangles lies in both. A negative width or height makes
    // the test fail for every point.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
    constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

/// Axis-aligned bounds by centre and half extents (collider bounds).
struct Bounds {
    Vec2 center;
    Vec2 extents;
    // Extents are half the size: center {5, 5} with extents {1, 2} runs from {4, 3} to {6, 7}.
    // They must not be negative, or min and max change places.
    constexpr Vec2 min() const { return center - extents; }
    constexpr Vec2 max() const { return center + extents; }
    /// Closed test: touching edges intersect.
    constexpr bool intersects(const Bounds& o) const {
        // Boxes meet only if their ranges overlap on both axes; a gap on either one is enough to
        // separate them.
        return min().x <= o.max().x && max().x >= o.min().x && min().y <= o.max().y &&
               max().y >= o.min().y;
    }
    constexpr bool contains(Vec2 p) const {
        return p.x >= min().x && p.x <= max().x && p.y >= min().y && p.y <= max().y;
    }
};

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float lerp(float a, float b, float t) {
    // The clamp stops t from running past the ends: lerp(10, 20, 0.25f) is 12.5 and lerp(10, 20,
    // 1.5f) is 20.
    return a + (b - a) * clamp01(t);
}
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * clamp01(t);
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}
inline Color lerp(Color a, Color b, float t) {
    // Clamped once for the four channels; alpha is blended in the same way as the colours.
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
/// Rotates `v` by `degrees` counter-clockwise.
inline Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;  // most objects are upright: no trigonometry on the hot paths
    // Counter-clockwise holds for a y axis that points up: 90 degrees turns {1, 0} into {0, 1},
    // apart from rounding.
    float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace engine
