// Fixtures: a collider's pieces on its body, or on a static body of its own that follows it.

#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/physics/shape_convert.h"

namespace engine {

void Physics::Impl::queuePending(Collider2D& c) {
    ColliderLink& l = *c.link_;
    // The flag keeps a collider from being listed twice, however often it is queued between steps.
    if (l.pending) return;
    l.pending = true;
    pending.push_back(&c);
}

void Physics::Impl::unqueuePending(Collider2D& c) {
    ColliderLink& l = *c.link_;
    if (!l.pending) return;
    l.pending = false;
    std::erase(pending, &c);
}

void Physics::Impl::track(ColliderLink& l) {
    if (l.tracked >= 0) return;
    l.tracked = int(tracked.size());
    tracked.push_back(&l);
}

void Physics::Impl::untrack(ColliderLink& l) {
    if (l.tracked < 0) return;
    ColliderLink* last = tracked.back();
    // The last entry takes the freed place and learns its new index. If the removed link is the
    // last one, it is written onto itself, which is why its index is reset only after the pop.
    tracked[l.tracked] = last;
    last->tracked = l.tracked;
    tracked.pop_back();
    l.tracked = -1;
}

// Makes one fixture per convex piece, all sharing the collider's material and pointing back to it.
// CreateFixture copies the shape, so one circle and one polygon object serve for all pieces.
// Pieces that cannot form a shape are skipped, so a collider may end up attached with no fixtures.
void Physics::Impl::buildFixtures(Collider2D& c, ColliderLink& l, b2Body* body, Vec2 framePos,
                                  float frameRot) {
    pieces.clear();
    c.framePieces(pieces, framePos, frameRot);
    b2FixtureDef fd;
    fd.friction = c.friction;
    fd.restitution = c.bounciness;
    fd.isSensor = c.isTrigger;
    fd.density = 1;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    b2CircleShape circle;
    b2PolygonShape polygon;
    for (const ShapePiece& p : pieces) {
        if (p.circle) {
            // Written as a negated comparison so that a NaN radius is skipped along with zero and
            // negative ones.
            if (!(p.radius > 0)) continue;
            toB2Circle(p, circle);
            fd.shape = &circle;
        } else {
            if (!toB2Polygon(p, b2_polygonRadius, polygon)) continue;
            fd.shape = &polygon;
        }
        l.fixtures.push_back(body->CreateFixture(&fd));
    }
}

void Physics::Impl::attach(Collider2D& c) {
    ColliderLink& l = *c.link_;
    GameObject& g = c.gameObject();
    if (Rigidbody2D* rb = g.getComponentInParent<Rigidbody2D>()) {
        // May create the body, which sends other attached colliders below it back to the pending
        // list; this one is not marked attached yet, so it is left alone.
        BodyLink& b = ensureBody(*rb);
        GameObject& bg = rb->gameObject();
        Vec3 bp = bg.position();
        buildFixtures(c, l, b.body, bp.xy(), bg.rotation());
        l.owner = rb;
        b.colliders.push_back(&c);
        applyMass(b);
        if (b.on) b.body->SetAwake(true);
        // A collider on a child object can move relative to the body, so it is tracked; one on the
        // body's own object cannot.
        if (&g != &bg) {
            l.key = scene.transformEpoch();
            track(l);
        }
    } else {
        Vec3 p = g.position();
        float rot = g.rotation();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = rot * kDeg2Rad;
        l.staticBody = world.CreateBody(&def);
        buildFixtures(c, l, l.staticBody, p.xy(), rot);
        l.key = scene.transformEpoch();
        l.scale = g.lossyScale();
        track(l);
    }
    l.attached = true;
    wakeAround(l);
}

void Physics::Impl::detach(Collider2D& c) {
    ColliderLink& l = *c.link_;
    if (!l.attached) return;
    if (l.owner) {
        BodyLink* b = l.owner->link_.get();
        if (b && b->body) {
            // Comes before the fixtures are destroyed, since their contacts go with them.
            wakeTouching(b->body, &l);
            for (b2Fixture* f : l.fixtures) b->body->DestroyFixture(f);
            std::erase(b->colliders, &c);
            applyMass(*b);
            if (b->on) b->body->SetAwake(true);
        }
    } else if (l.staticBody) {
        wakeTouching(l.staticBody, nullptr);
        world.DestroyBody(l.staticBody);
        l.staticBody = nullptr;
    }
    l.fixtures.clear();
    l.owner = nullptr;
    l.attached = false;
    untrack(l);
}

void Physics::Impl::attachPending() {
    // Attaching can queue more colliders, so this repeats until none are left. For example, a
    // collider that creates a new body pulls a sibling off its static body, and the next pass
    // attaches the sibling to the new one. Swapping the list out first keeps the loop below valid
    // while the list grows.
    while (!pending.empty()) {
        std::vector<Collider2D*> batch;
        batch.swap(pending);
        for (Collider2D* c : batch) {
            ColliderLink& l = *c->link_;
            // Cleared before attaching, so the collider can be queued again during this same pass.
            l.pending = false;
            if (c->dead() || l.attached || !c->isActiveAndEnabled()) continue;
            attach(*c);
        }
    }
}

}  // namespace engine
