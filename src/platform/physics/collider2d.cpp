/*
 * Connects colliders to the physics world and answers geometric queries about them. Enabling hands
 * the collider to the scene's Physics; later changes are reported through link_, and are merely
 * stored while it or its physics is null. Queries take another path: localPieces() supplies the
 * shape, framePieces() moves it into a frame, and bounds, overlap and touch tests work on the
 * resulting world pieces. They therefore follow the object's current transform without waiting for
 * a physics step.
 */
#include "platform/physics/collider2d.h"
#include "platform/widgets/rect_transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/collider_link.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/shape_convert.h"
#include "platform/scene/scene.h"

namespace engine {

namespace {

// Positive when o, a, b turn left, 0 when they lie on one line.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Both shapes as Box2D shapes in world space; false for a degenerate piece.
struct B2Piece {
    b2CircleShape circle;
    b2PolygonShape polygon;
    // Points into this same object, so a copy would still refer to the original's shapes. Each
    // successful make() replaces the previous result.
    const b2Shape* shape = nullptr;
    bool make(const ShapePiece& p) {
        if (p.circle) {
            // Written as a negated test so that a NaN radius is refused too.
            if (!(p.radius > 0)) return false;
            toB2Circle(p, circle);
            shape = &circle;
        } else {
            if (!toB2Polygon(p, 0, polygon)) return false;
            shape = &polygon;
        }
        return true;
    }
};

}  // namespace

void toB2Circle(const ShapePiece& piece, b2CircleShape& out) {
    out.m_p.Set(piece.center().x, piece.center().y);
    out.m_radius = piece.radius;
}

// Accepts points in any order and fills the polygon's fields directly. The output is written only
// after the last check, so a false return leaves it untouched.
bool toB2Polygon(const ShapePiece& piece, float skin, b2PolygonShape& out) {
    int n = std::min(piece.count, ShapePiece::kMaxVertices);
    if (n < 3) return false;
    Vec2 pts[ShapePiece::kMaxVertices];
    std::copy(piece.v, piece.v + n, pts);
    // The chain below relies on this order, by x and then y.
    std::sort(pts, pts + n, [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Monotone chain: counter-clockwise hull without collinear points.
    Vec2 hull[2 * ShapePiece::kMaxVertices];
    int k = 0;
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The first loop built the lower side from left to right; this one returns along the upper
    // side. The limit t stops it from popping points of the finished lower side.
    for (int i = n - 2, t = k + 1; i >= 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    --k;  // the last point repeats the first
    if (k < 3) return false;
    float extent = 0;
    for (int i = 0; i < k; ++i)
        extent =
            std::max({extent, std::fabs(hull[i].x - hull[0].x), std::fabs(hull[i].y - hull[0].y)});
    // Weld near-duplicates so every edge has a usable normal.
    float weld = std::max(extent * 1e-5f, 1e-12f);
    Vec2 v[ShapePiece::kMaxVertices];
    int m = 0;
    for (int i = 0; i < k && m < ShapePiece::kMaxVertices; ++i) {
        // A piece 10 units across welds neighbours within 0.0001 of each other.
        if (m > 0 && (hull[i] - v[m - 1]).sqrLength() <= weld * weld) continue;
        v[m++] = hull[i];
    }
    while (m > 1 && (v[m - 1] - v[0]).sqrLength() <= weld * weld) --m;
    if (m < 3) return false;
    float area2 = 0;
    Vec2 c{};
    for (int i = 0; i < m; ++i) {
        Vec2 a = v[i] - v[0], b = v[(i + 1) % m] - v[0];
        float tri = a.x * b.y - a.y * b.x;
        area2 += tri;
        // Sums a fan of triangles around v[0], each weighted by twice its area. A triangle's
        // centroid is (a + b) / 3 from v[0], hence the division by 3 * area2 later.
        c += (a + b) * tri;
    }
    // Refuses slivers: at extent 10, twice the area must exceed 0.001.
    if (area2 <= weld * extent) return false;
    out.m_count = m;
    for (int i = 0; i < m; ++i) {
        out.m_vertices[i].Set(v[i].x, v[i].y);
        Vec2 e = v[(i + 1) % m] - v[i];
        float len = e.length();
        // Points outwards because the hull is counter-clockwise: a bottom edge along (1, 0) gets
        // the normal (0, -1).
        out.m_normals[i].Set(e.y / len, -e.x / len);
    }
    Vec2 centroid = v[0] + c * (1.0f / (3.0f * area2));
    out.m_centroid.Set(centroid.x, centroid.y);
    out.m_radius = piece.radius + skin;
    return true;
}

Collider2D::~Collider2D() {
    if (link_ && link_->physics) link_->physics->releaseCollider(*this);
}

void Collider2D::onEnable() {
    // These colliders are not registered with the physics world here, yet bounds() can still
    // compute their geometry.
    if (geometryOnly || gameObject().getComponent<RectTransform>()) return;
    scene().physics().colliderEnabled(*this);
}

void Collider2D::onDisable() {
    if (link_ && link_->physics) link_->physics->colliderDisabled(*this);
}

void Collider2D::onDestroy() {
    if (link_ && link_->physics) link_->physics->releaseCollider(*this);
}

void Collider2D::shapeChanged() {
    if (link_ && link_->physics) link_->physics->colliderShapeChanged(*this);
}

void Collider2D::setTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    shapeChanged();
}

void Collider2D::setOffset(Vec2 o) {
    offset = o;
    shapeChanged();
}

void Collider2D::setFriction(float f) {
    friction = f;
    if (link_ && link_->physics) link_->physics->colliderMaterialChanged(*this);
}

void Collider2D::setBounciness(float b) {
    bounciness = b;
    if (link_ && link_->physics) link_->physics->colliderMaterialChanged(*this);
}

void Collider2D::refresh() {
    shapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // While attached, the link's recorded owner takes precedence over a search up the parents.
    if (link_ && link_->attached) return link_->owner;
    return gameObject().getComponentInParent<Rigidbody2D>();
}

// Appends to out and converts only the new pieces, leaving earlier entries alone. Points are
// scaled, then rotated, then shifted: with scale 2, rotation 90 and position (5, 0), local (1, 0)
// becomes (5, 2) in the world frame.
void Collider2D::framePieces(std::vector<ShapePiece>& out, Vec2 framePos, float frameRot) const {
    size_t first = out.size();
    localPieces(out);
    const GameObject& g = gameObject();
    Vec3 p = g.position();
    Vec3 s = g.lossyScale();
    float rot = g.rotation();
    float rr = (rot - frameRot) * kDeg2Rad;
    float cs = std::cos(rr), sn = std::sin(rr);
    Vec2 origin = rotate(p.xy() - framePos, -frameRot);
    // A radius cannot stretch unevenly, so scale (3, -1) multiplies it by 3; the absolute value
    // keeps mirroring from making it negative.
    float radiusScale = std::max(std::fabs(s.x), std::fabs(s.y));
    auto map = [&](Vec2 l) {
        Vec2 q{l.x * s.x, l.y * s.y};
        return origin + Vec2{q.x * cs - q.y * sn, q.x * sn + q.y * cs};
    };
    for (size_t i = first; i < out.size(); ++i) {
        ShapePiece& piece = out[i];
        int n = piece.circle ? 1 : piece.count;
        for (int j = 0; j < n; ++j) piece.v[j] = map(piece.v[j]);
        piece.radius *= radiusScale;
    }
}

void Collider2D::worldPieces(std::vector<ShapePiece>& out) const {
    framePieces(out, {0, 0}, 0);
}

Bounds Collider2D::bounds() const {
    std::vector<ShapePiece> pieces;
    worldPieces(pieces);
    if (pieces.empty()) return {gameObject().position().xy(), {0, 0}};
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const ShapePiece& p : pieces) {
        int n = p.circle ? 1 : p.count;
        for (int j = 0; j < n; ++j) {
            lo = {std::min(lo.x, p.v[j].x - p.radius), std::min(lo.y, p.v[j].y - p.radius)};
            hi = {std::max(hi.x, p.v[j].x + p.radius), std::max(hi.y, p.v[j].y + p.radius)};
        }
    }
    // Returns centre and half size: corners (0, 0) and (4, 2) give (2, 1) for both.
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool Collider2D::isTouching(const Collider2D& other) const {
    if (&other == this || !isActiveAndEnabled() || !other.isActiveAndEnabled()) return false;
    std::vector<ShapePiece> mine, theirs;
    worldPieces(mine);
    other.worldPieces(theirs);
    // The pieces are already in world space, so neither shape needs a further transform.
    b2Transform identity;
    identity.SetIdentity();
    B2Piece a, b;
    for (const ShapePiece& pa : mine) {
        if (!a.make(pa)) continue;
        for (const ShapePiece& pb : theirs) {
            if (!b.make(pb)) continue;
            if (b2TestOverlap(a.shape, 0, b.shape, 0, identity, identity)) return true;
        }
    }
    return false;
}

bool Collider2D::overlapPoint(Vec2 point) const {
    if (!isActiveAndEnabled()) return false;
    std::vector<ShapePiece> pieces;
    worldPieces(pieces);
    b2CircleShape dot;
    dot.m_p.Set(point.x, point.y);
    dot.m_radius = 0;
    b2Transform identity;
    identity.SetIdentity();
    B2Piece a;
    for (const ShapePiece& p : pieces) {
        if (p.circle) {
            // The rim counts as inside.
            if ((point - p.center()).sqrLength() <= p.radius * p.radius) return true;
            continue;
        }
        // The point becomes a circle of radius 0 so that the overlap test also honours the
        // polygon's rounded edge.
        if (a.make(p) && b2TestOverlap(a.shape, 0, &dot, 0, identity, identity)) return true;
    }
    return false;
}

}  // namespace engine
