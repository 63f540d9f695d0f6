/*
 * Turns an outline of points into convex pieces. localPieces shifts the points by the collider's
 * offset and hands them to split, which cleans the ring, makes it counter-clockwise and picks a
 * path: a fan for a convex ring, ear clipping for a concave one, the convex hull when clipping
 * fails. Pieces are appended to the caller's list, which is not cleared first. setPoints reports a
 * new outline through shapeChanged.
 */
#include "platform/physics/polygon_collider2d.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Twice the signed area of triangle o, a, b: positive for a left turn, 0 when the points lie on a
// line. For (0,0), (1,0), (0,1) it is 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

void addPiece(std::vector<ShapePiece>& out, const Vec2* v, int n) {
    ShapePiece& p = out.emplace_back();
    p.count = n;
    std::copy(v, v + n, p.v);
}

// A convex counter-clockwise ring as fans of at most eight vertices.
void fan(const std::vector<Vec2>& ring, std::vector<ShapePiece>& out) {
    int n = int(ring.size());
    if (n <= ShapePiece::kMaxVertices) {
        addPiece(out, ring.data(), n);
        return;
    }
    // Each further piece starts again at point 0 and repeats its predecessor's last point, so the
    // step is two less than the limit. Ten points with a limit of 8 give 0 to 7, then 0, 7, 8, 9.
    for (int i = 1; i < n - 1; i += ShapePiece::kMaxVertices - 2) {
        Vec2 v[ShapePiece::kMaxVertices];
        v[0] = ring[0];
        int m = 1;
        for (int j = i; j < n && m < ShapePiece::kMaxVertices; ++j) v[m++] = ring[j];
        if (m >= 3) addPiece(out, v, m);
    }
}

// Needs a counter-clockwise triangle. A point on an edge counts as inside, so it blocks an ear.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise ring; false when no ear is left (self-crossing).
bool earClip(std::vector<Vec2> ring, std::vector<ShapePiece>& out) {
    // Marks where this ring's pieces start, so a failed clip removes only its own triangles.
    size_t first = out.size();
    while (ring.size() > 3) {
        int n = int(ring.size());
        bool clipped = false;
        for (int i = 0; i < n; ++i) {
            Vec2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            if (cross(a, b, c) <= 0) continue;  // reflex or flat corner
            bool blocked = false;
            for (int j = 0; j < n && !blocked; ++j) {
                Vec2 q = ring[j];
                if (q == a || q == b || q == c) continue;
                blocked = insideTriangle(q, a, b, c);
            }
            if (blocked) continue;
            Vec2 tri[3] = {a, b, c};
            addPiece(out, tri, 3);
            ring.erase(ring.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) {
            out.resize(first);
            return false;
        }
    }
    if (cross(ring[0], ring[1], ring[2]) > 0) addPiece(out, ring.data(), 3);
    return true;
}

}  // namespace

void PolygonCollider2D::setPoints(std::vector<Vec2> p) {
    points = std::move(p);
    shapeChanged();
}

void PolygonCollider2D::split(const std::vector<Vec2>& pts, std::vector<ShapePiece>& out) {
    std::vector<Vec2> ring;
    ring.reserve(pts.size());
    for (Vec2 p : pts)
        if (ring.empty() || !(ring.back() == p)) ring.push_back(p);
    while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
    if (ring.size() < 3) return;
    float area2 = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        Vec2 a = ring[i], b = ring[(i + 1) % ring.size()];
        area2 += a.x * b.y - a.y * b.x;
    }
    if (area2 == 0) return;
    if (area2 < 0) std::reverse(ring.begin(), ring.end());
    // Points on a straight edge add nothing and leave flat corners that no ear can take.
    for (size_t i = 0; ring.size() > 3 && i < ring.size();) {
        // Read again on each pass because erasing shrinks the ring; i then stays put, since the
        // next point has moved into its place.
        size_t m = ring.size();
        if (cross(ring[(i + m - 1) % m], ring[i], ring[(i + 1) % m]) == 0)
            ring.erase(ring.begin() + i);
        else
            ++i;
    }
    int n = int(ring.size());
    bool convex = true;
    for (int i = 0; i < n && convex; ++i)
        convex = cross(ring[(i + n - 1) % n], ring[i], ring[(i + 1) % n]) >= 0;
    if (convex) {
        fan(ring, out);
        return;
    }
    if (earClip(ring, out)) return;
    // Self-crossing outline: fall back to its convex hull.
    std::vector<Vec2> sorted = ring;
    std::sort(sorted.begin(), sorted.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> hull(2 * sorted.size());
    int k = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) --k;
        hull[k++] = sorted[i];
    }
    // The upper chain runs back from the rightmost point; t stops its pops from eating into the
    // finished lower chain.
    for (int i = int(sorted.size()) - 2, t = k + 1; i >= 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) --k;
        hull[k++] = sorted[i];
    }
    // The upper chain ends on the starting point again, so the last entry is dropped.
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() >= 3) fan(hull, out);
}

void PolygonCollider2D::localPieces(std::vector<ShapePiece>& out) const {
    std::vector<Vec2> shifted = points;
    for (Vec2& p : shifted) p += offset;
    split(shifted, out);
}

}  // namespace engine
