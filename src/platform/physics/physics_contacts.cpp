// Contacts: begin-contacts are queued during Box2D's step and delivered to both sides after it.

#include "platform/physics/physics_world.h"

namespace engine {

// Box2D calls this in the middle of its step, when bodies and fixtures may not be created or
// destroyed, so it only records the contact and leaves callbacks to deliver.
void Physics::Impl::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (!a || !b) return;
    // Colliders made of several pieces can touch through several fixture pairs at once. The count
    // lets only the first through: three piece contacts see 0, 1 and 2, and one entry is queued.
    // EndContact counts back down, so a fresh touch after all pieces have parted is queued again.
    if ((severalPieces(a) || severalPieces(b)) && pieceContacts[pairKey(a, b)]++ > 0) return;
    QueuedContact& q = queue.emplace_back();
    q.a = a;
    q.b = b;
    q.aObj = a->gameObject().ref();
    q.bObj = b->gameObject().ref();
    q.sensor = fa->IsSensor() || fb->IsSensor();
    // Sensor contacts have no manifold, so there is no point, normal or velocity to work out.
    if (q.sensor) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    b2Vec2 p(0, 0);
    for (int i = 0; i < n; ++i) p += wm.points[i];
    if (n > 0) p *= 1.0f / float(n);
    q.point = fromB2(p);
    q.normal = fromB2(wm.normal);
    b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
    b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(p);
    // Velocity of b as seen from a. Box2D's normal also points from a to b, so deliver flips the
    // normal for a's side and the velocity for b's.
    q.relativeVelocity = fromB2(vb - va);
}

void Physics::Impl::EndContact(b2Contact* contact) {
    if (pieceContacts.empty()) return;
    auto it = pieceContacts.find(
        pairKey(colliderOf(contact->GetFixtureA()), colliderOf(contact->GetFixtureB())));
    // Pairs of single-piece colliders were never counted and are simply not found here.
    if (it != pieceContacts.end() && --it->second <= 0) pieceContacts.erase(it);
}

template <class Fn>
void Physics::Impl::notify(Collider2D& own, uint32_t hook, Fn fn) {
    GameObject* targets[2] = {&own.gameObject(), nullptr};
    // The body's object is added only when it differs from the collider's, so no component is told
    // twice.
    if (Rigidbody2D* rb = bodyOf(own))
        if (&rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
    for (GameObject* g : targets) {
        if (!g) continue;
        int n = g->componentCount();
        for (int i = 0; i < n; ++i) {
            Component* comp = g->componentAt(i);
            if (!comp || comp->dead() || !(comp->hooks() & hook)) continue;
            // Checked before each call, because an earlier callback may have hidden the object;
            // its remaining components are then skipped.
            if (!g->activeInHierarchy()) break;
            fn(*comp);
        }
    }
}

Collision2D Physics::Impl::collision(Collider2D& own, Collider2D& other, Vec2 point, Vec2 normal,
                                     Vec2 relative) {
    Collision2D c;
    c.collider = &other;
    c.otherCollider = &own;
    c.rigidbody = bodyOf(other);
    c.otherRigidbody = bodyOf(own);
    c.gameObject = c.rigidbody ? c.rigidbody->obj() : other.obj();
    c.point = point;
    c.normal = normal;
    c.relativeVelocity = relative;
    return c;
}

void Physics::Impl::deliver(const QueuedContact& q) {
    if (!live(q.a, q.aObj) || !live(q.b, q.bObj)) return;
    Collider2D& a = *q.a;
    Collider2D& b = *q.b;
    if (q.sensor) {
        notify(a, kHookTrigger, [&](Component& c) { c.onTriggerEnter(b); });
        if (!present(q.a, q.aObj) || !present(q.b, q.bObj)) return;
        notify(b, kHookTrigger, [&](Component& c) { c.onTriggerEnter(a); });
        return;
    }
    Collision2D forA = collision(a, b, q.point, -q.normal, q.relativeVelocity);
    notify(a, kHookCollision, [&](Component& c) { c.onCollisionEnter(forA); });
    // Callbacks on the first side may have removed either collider, so both are checked again
    // before the second side is told.
    if (!present(q.a, q.aObj) || !present(q.b, q.bObj)) return;
    Collision2D forB = collision(b, a, q.point, q.normal, -q.relativeVelocity);
    notify(b, kHookCollision, [&](Component& c) { c.onCollisionEnter(forB); });
}

void Physics::deliverContacts() {
    Impl& im = *impl_;
    if (im.queue.empty()) return;
    // Contacts queued while callbacks run land in the other vector and wait for the next call, so
    // the one being walked does not grow.
    im.delivering.swap(im.queue);
    for (const QueuedContact& q : im.delivering) im.deliver(q);
    im.delivering.clear();
}

}  // namespace engine
