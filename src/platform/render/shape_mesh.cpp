/*
 * Turns a shape key into triangles and outline loops around the origin. For most shapes `build()`
 * makes a perimeter loop and passes it to a filler: `addConvex()` fans from the first corner,
 * `addFan()` from an added centre, and `triangulate()` clips ears where neither fan would fit.
 * Spikes and rings write their triangles directly. The fans take their winding from the loop, so
 * perimeters are built, or turned, counter-clockwise before use.
 */
#include "platform/render/shape_mesh.h"

#include <cstring>

namespace engine {

namespace {

void addFan(ShapeMesh& m, const std::vector<Vec2>& loop) {
    // Centre plus perimeter: every shape built this way is star-shaped about the origin.
    int base = int(m.vertices.size());
    m.vertices.push_back({0, 0});
    for (Vec2 p : loop) m.vertices.push_back(p);
    int n = int(loop.size());
    for (int i = 0; i < n; ++i) {
        m.indices.push_back(base);
        m.indices.push_back(base + 1 + i);
        // The modulo closes the fan: with four perimeter points and base 0 the last triangle is
        // (0, 4, 1).
        m.indices.push_back(base + 1 + (i + 1) % n);
    }
    m.outlines.push_back(loop);
}

// Needs a convex loop, as every triangle starts at corner 0. Four corners give (0, 1, 2) and (0,
// 2, 3), with no extra vertex.
void addConvex(ShapeMesh& m, const std::vector<Vec2>& loop) {
    int base = int(m.vertices.size());
    for (Vec2 p : loop) m.vertices.push_back(p);
    for (int i = 1; i + 1 < int(loop.size()); ++i) {
        m.indices.push_back(base);
        m.indices.push_back(base + i);
        m.indices.push_back(base + i + 1);
    }
    m.outlines.push_back(loop);
}

std::vector<Vec2> ellipseLoop(float rx, float ry, int segments) {
    std::vector<Vec2> loop(static_cast<size_t>(segments));
    // Stops one step short of the full turn, so the first point is not repeated at the end.
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        loop[size_t(i)] = {rx * std::cos(a), ry * std::sin(a)};
    }
    return loop;
}

// Arc of radius r about c from angle a0 to a1 (radians), `steps` pieces, both ends included.
void arc(std::vector<Vec2>& out, Vec2 c, float r, float a0, float a1, int steps) {
    for (int i = 0; i <= steps; ++i) {
        float a = a0 + (a1 - a0) * float(i) / float(steps);
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
}

// Shoelace sum: positive for a counter-clockwise loop, negative for a clockwise one.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        Vec2 u = p[i], v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// Twice the signed area of the triangle: positive when c lies to the left of the line from a to b.
float cross(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so a corner touching a
// candidate ear blocks it.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

}  // namespace

void ShapeMesh::triangulate(const std::vector<Vec2>& poly, int base, std::vector<int>& out) {
    int n = int(poly.size());
    if (n < 3) return;
    std::vector<int> idx(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) idx[size_t(i)] = i;
    // Only the order of visiting is reversed; the indices still refer to `poly` as the caller
    // passed it.
    if (signedArea(poly) < 0) std::reverse(idx.begin(), idx.end());
    int guard = 0;
    // Each pass removes one corner, either clipped as an ear or dropped, so n corners are down to
    // three after n - 3 passes.
    while (idx.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        int m = int(idx.size());
        for (int i = 0; i < m; ++i) {
            int ia = idx[size_t((i + m - 1) % m)], ib = idx[size_t(i)],
                ic = idx[size_t((i + 1) % m)];
            Vec2 a = poly[size_t(ia)], b = poly[size_t(ib)], c = poly[size_t(ic)];
            if (cross(a, b, c) <= 1e-9f) continue;  // reflex or flat corner
            bool empty = true;
            for (int j = 0; j < m && empty; ++j) {
                int k = idx[size_t(j)];
                if (k == ia || k == ib || k == ic) continue;
                if (inTriangle(poly[size_t(k)], a, b, c)) empty = false;
            }
            if (!empty) continue;
            // Corner b is the tip of the ear. Once its triangle is stored, b leaves the list and a
            // and c become neighbours.
            out.insert(out.end(), {base + ia, base + ib, base + ic});
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        // A degenerate polygon with no ear left: drop a corner rather than loop forever.
        if (!clipped) idx.erase(idx.begin());
    }
    if (idx.size() == 3) out.insert(out.end(), {base + idx[0], base + idx[1], base + idx[2]});
}

int ShapeMesh::segmentsFor(float pixelRadius) {
    // Keep the chord's gap to the true circle under a third of a pixel.
    if (pixelRadius <= 2) return 8;
    // A chord spanning angle `step` lies r * (1 - cos(step / 2)) from the circle at its middle;
    // this solves that for a gap of 0.33. Radius 100 gives a step of about 0.1625, hence 39
    // segments, rounded up to 40 below.
    float step = 2 * std::acos(std::max(-1.0f, 1 - 0.33f / pixelRadius));
    int n = int(std::ceil(2 * kPi / std::max(step, 1e-3f)));
    n = std::clamp(n, 8, 128);
    // A multiple of 4 lets `build()` divide it evenly into quarter arcs for rounded corners and
    // half arcs for capsules.
    return (n + 3) / 4 * 4;
}

bool ShapeMesh::scalesWithSize(Shape s) {
    switch (s) {
        // Corner radius and ring thickness are lengths of their own and capsule ends must stay
        // round, so stretching a unit mesh would distort these. A custom shape takes its points as
        // given and ignores the size.
        case Shape::RoundedRect:
        case Shape::Ring:
        case Shape::Capsule:
        case Shape::Custom:
            return false;
        default:
            return true;
    }
}

// Works on the bit patterns in order, so the same polygon listed from another corner generally
// hashes differently, as do 0.0 and -0.0.
uint64_t ShapeMesh::hashPoints(const std::vector<Vec2>& pts) {
    uint64_t h = 1469598103934665603ull;
    for (Vec2 p : pts) {
        uint32_t bits[2];
        std::memcpy(&bits[0], &p.x, 4);
        std::memcpy(&bits[1], &p.y, 4);
        for (uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
    }
    return h ^ pts.size();
}

ShapeMesh ShapeMesh::build(const ShapeKey& key, const std::vector<Vec2>* custom) {
    ShapeMesh m;
    // The sign of the size is dropped, so a negative size builds the same mesh as a positive one.
    float w = std::fabs(key.size.x), h = std::fabs(key.size.y);
    float hw = w / 2, hh = h / 2;
    int seg = std::max(8, key.segments);
    switch (key.shape) {
        case Shape::Rect:
            addConvex(m, {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}});
            break;
        case Shape::RoundedRect: {
            // At most half the shorter side, so that neighbouring arcs cannot overlap: a 4x2 box
            // asked for radius 5 gets 1.
            float r = std::clamp(key.cornerRadius, 0.0f, std::min(hw, hh));
            if (r <= 1e-5f) {
                addConvex(m, {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}});
                break;
            }
            int q = std::max(2, seg / 4);
            std::vector<Vec2> loop;
            // The four arcs run counter-clockwise from the bottom right; the straight sides come
            // from joining the end of one arc to the start of the next.
            arc(loop, {hw - r, -hh + r}, r, -kPi / 2, 0, q);
            arc(loop, {hw - r, hh - r}, r, 0, kPi / 2, q);
            arc(loop, {-hw + r, hh - r}, r, kPi / 2, kPi, q);
            arc(loop, {-hw + r, -hh + r}, r, kPi, 1.5f * kPi, q);
            addConvex(m, loop);
            break;
        }
        case Shape::Circle: {
            // The shorter side decides, so the circle stays round in a box that is not square.
            float r = std::min(hw, hh);
            addConvex(m, ellipseLoop(r, r, seg));
            break;
        }
        case Shape::Ellipse:
            addConvex(m, ellipseLoop(hw, hh, seg));
            break;
        case Shape::Triangle:
            addConvex(m, {{-hw, -hh}, {hw, -hh}, {0, hh}});
            break;
        case Shape::Polygon: {
            int n = std::max(3, key.sides);
            std::vector<Vec2> loop;
            for (int i = 0; i < n; ++i) {
                float a = kPi / 2 + 2 * kPi * float(i) / float(n);
                loop.push_back({hw * std::cos(a), hh * std::sin(a)});
            }
            addConvex(m, loop);
            break;
        }
        case Shape::Star: {
            int n = std::max(2, key.points);
            float inner = std::clamp(key.innerRatio, 0.05f, 1.0f);
            std::vector<Vec2> loop;
            for (int i = 0; i < 2 * n; ++i) {
                float a = kPi / 2 + kPi * float(i) / float(n);
                // Even steps are tips and odd ones notches, starting with a tip at the top; five
                // points make a loop of ten.
                float k = (i % 2) ? inner : 1.0f;
                loop.push_back({hw * k * std::cos(a), hh * k * std::sin(a)});
            }
            addFan(m, loop);
            break;
        }
        case Shape::Spikes: {
            int n = std::max(1, key.spikes);
            float step = w / float(n);
            std::vector<Vec2> loop;
            loop.push_back({-hw, -hh});
            for (int i = 0; i < n; ++i) {
                float x0 = -hw + step * float(i);
                Vec2 a{x0, -hh}, tip{x0 + step / 2, hh}, b{x0 + step, -hh};
                int base = int(m.vertices.size());
                m.vertices.insert(m.vertices.end(), {a, b, tip});
                m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
                loop.push_back(tip);
                // The last tooth's right foot is left out because the closing corner after the
                // loop is that same point.
                if (i + 1 < n) loop.push_back(b);
            }
            loop.push_back({hw, -hh});
            // Clockwise as built (left to right over the top): turn it around.
            std::reverse(loop.begin(), loop.end());
            m.outlines.push_back(loop);
            break;
        }
        case Shape::Ring: {
            float t = std::max(0.0f, key.thickness);
            // The band is equally thick along both axes: a 4x2 ring of thickness 0.5 has inner
            // radii 1.5 and 0.5. Too large a thickness brings a radius to 0, and no hole outline
            // is then added.
            float ix = std::max(0.0f, hw - t), iy = std::max(0.0f, hh - t);
            std::vector<Vec2> outer = ellipseLoop(hw, hh, seg), inner = ellipseLoop(ix, iy, seg);
            for (int i = 0; i < seg; ++i) {
                m.vertices.push_back(outer[size_t(i)]);
                m.vertices.push_back(inner[size_t(i)]);
            }
            for (int i = 0; i < seg; ++i) {
                // Vertices alternate outer and inner, so a and c lie on the outer edge, b and d on
                // the inner. The modulo joins the last segment to the first.
                int a = 2 * i, b = 2 * i + 1, c = 2 * ((i + 1) % seg), d = c + 1;
                m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
            }
            m.outlines.push_back(outer);
            if (ix > 0 && iy > 0) {
                // Turned clockwise, so that the filled band lies to the left of both outlines.
                std::reverse(inner.begin(), inner.end());
                m.outlines.push_back(inner);
            }
            break;
        }
        case Shape::Capsule: {
            std::vector<Vec2> loop;
            int halfSteps = std::max(2, seg / 2);
            // The half circles sit at the ends of the longer axis. In a square box their centres
            // coincide and they form a full circle.
            if (w >= h) {
                float r = hh, cx = hw - r;
                arc(loop, {cx, 0}, r, -kPi / 2, kPi / 2, halfSteps);
                arc(loop, {-cx, 0}, r, kPi / 2, 1.5f * kPi, halfSteps);
            } else {
                float r = hw, cy = hh - r;
                arc(loop, {0, cy}, r, 0, kPi, halfSteps);
                arc(loop, {0, -cy}, r, kPi, 2 * kPi, halfSteps);
            }
            addConvex(m, loop);
            break;
        }
        case Shape::Diamond:
            addConvex(m, {{0, -hh}, {hw, 0}, {0, hh}, {-hw, 0}});
            break;
        case Shape::Heart: {
            // The classic heart curve, fitted into the box.
            std::vector<Vec2> raw;
            int n = std::max(24, seg);
            float minY = 1e9f, maxY = -1e9f;
            for (int i = 0; i < n; ++i) {
                float t = 2 * kPi * float(i) / float(n);
                float s = std::sin(t);
                Vec2 p{16 * s * s * s, 13 * std::cos(t) - 5 * std::cos(2 * t) -
                                           2 * std::cos(3 * t) - std::cos(4 * t)};
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
                raw.push_back(p);
            }
            std::vector<Vec2> loop;
            // x runs from -16 to 16, so dividing by 32 fits the width. The height uses the sampled
            // extremes, putting the lowest point at -h / 2 and the highest at h / 2.
            for (Vec2 p : raw)
                loop.push_back({p.x / 32 * w, ((p.y - minY) / (maxY - minY) - 0.5f) * h});
            // The curve runs clockwise from the top cusp.
            std::reverse(loop.begin(), loop.end());
            m.vertices = loop;
            // The loop itself is the vertex list, so base 0 makes the indices match.
            triangulate(loop, 0, m.indices);
            m.outlines.push_back(loop);
            break;
        }
        case Shape::Custom: {
            // Without at least three points the mesh stays empty.
            if (!custom || custom->size() < 3) break;
            std::vector<Vec2> loop = *custom;
            // Works on a copy, so the caller's points keep their order while the mesh may list
            // them reversed.
            if (signedArea(loop) < 0) std::reverse(loop.begin(), loop.end());
            m.vertices = loop;
            triangulate(loop, 0, m.indices);
            m.outlines.push_back(loop);
            break;
        }
    }
    return m;
}

}  // namespace engine
