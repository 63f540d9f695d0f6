// Wake rules: what a moved or removed shape must wake so that nothing rests on thin air.

#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Returning true keeps the query going, so each body with a fixture found in the box is woken,
// whether or not the shapes touch.
class WakeQuery final : public b2QueryCallback {
  public:
    bool ReportFixture(b2Fixture* f) override {
        f->GetBody()->SetAwake(true);
        return true;
    }
};

}  // namespace

void Physics::Impl::wakeAround(const ColliderLink& l) {
    WakeQuery wake;
    for (b2Fixture* f : l.fixtures) world.QueryAABB(&wake, f->GetAABB(0));
}

bool Physics::Impl::slidesAlongItself(const ColliderLink& l, b2Vec2 move) {
    // Rejects no move and a diagonal one alike: just one axis may change.
    if ((move.x != 0) == (move.y != 0) || l.staticBody->GetAngle() != 0) return false;
    for (b2Fixture* f : l.fixtures) {
        if (f->GetType() != b2Shape::e_polygon) return false;
        const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
        if (poly->m_count != 4) return false;
        for (int i = 0; i < 4; ++i) {
            b2Vec2 edge = poly->m_vertices[(i + 1) % 4] - poly->m_vertices[i];
            // (boxes are built through a rotation: allow its rounding)
            float ax = std::fabs(edge.x), ay = std::fabs(edge.y);
            // An edge 2 units long may stray 0.00002 sideways; more counts as tilted.
            if (std::min(ax, ay) > 1e-5f * std::max(ax, ay)) return false;
        }
    }
    return true;
}

void Physics::Impl::wakeAhead(ColliderLink& l, b2Vec2 move) {
    b2Vec2 dir(move.x > 0   ? 1.0f
               : move.x < 0 ? -1.0f
                            : 0.0f,
               move.y > 0   ? 1.0f
               : move.y < 0 ? -1.0f
                            : 0.0f);
    b2Vec2 from = l.staticBody->GetPosition() - move;
    float travelled = b2Dot(from - b2Vec2(l.aheadFromX, l.aheadFromY), dir);
    // With moves of 0.25 from x = 0 the first look reaches 1.25; the next four end at 0.5 to 1.25
    // and return here, the sixth ends at 1.5 and looks again. A new direction, a start behind the
    // old one or too long a wait also forces a look.
    if (dir == b2Vec2(l.aheadDirX, l.aheadDirY) && travelled >= 0 &&
        travelled + b2Dot(move, dir) <= l.aheadReach && clock - l.aheadAt < kWakeAheadSeconds)
        return;
    l.aheadDirX = dir.x;
    l.aheadDirY = dir.y;
    l.aheadFromX = from.x;
    l.aheadFromY = from.y;
    l.aheadAt = clock;
    float reach = b2Dot(move, dir) + kWakeAhead;
    l.aheadReach = reach;
    WakeQuery wake;
    for (b2Fixture* f : l.fixtures) {
        b2AABB box = f->GetAABB(0);  // at the new place; its leading end has moved by `move`
        // A box from 0 to 2 moved right by 0.25 gives a strip from 2 to 3.5, skin aside: the
        // ground just covered plus what lies ahead.
        if (dir.x > 0) box.lowerBound.x = box.upperBound.x - move.x, box.upperBound.x += reach;
        if (dir.x < 0) box.upperBound.x = box.lowerBound.x - move.x, box.lowerBound.x -= reach;
        if (dir.y > 0) box.lowerBound.y = box.upperBound.y - move.y, box.upperBound.y += reach;
        if (dir.y < 0) box.upperBound.y = box.lowerBound.y - move.y, box.lowerBound.y -= reach;
        world.QueryAABB(&wake, box);
    }
}

bool Physics::Impl::bodyAbove(ColliderLink& l) {
    if (l.parentsKey == scene.hierarchyEpoch() && l.bodiesKey == bodiesEpoch) return false;
    if (l.collider->gameObject().getComponentInParent<Rigidbody2D>()) return true;
    // Only a no is remembered; after a yes the keys stay old and the next call walks up again.
    l.parentsKey = scene.hierarchyEpoch();
    l.bodiesKey = bodiesEpoch;
    return false;
}

void Physics::Impl::wakeTouching(b2Body* body, const ColliderLink* only) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Contact* ct = e->contact;
        // Box2D lists a contact as soon as the boxes overlap, so pairs that do not touch are
        // passed over.
        if (!ct->IsTouching()) continue;
        if (only && colliderOf(ct->GetFixtureA()) != only->collider &&
            colliderOf(ct->GetFixtureB()) != only->collider)
            continue;
        e->other->SetAwake(true);
    }
}

}  // namespace engine
