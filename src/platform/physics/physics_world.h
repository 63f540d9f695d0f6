#pragma once
// Inside the physics layer: the Box2D world and what links it to the scene's objects. Its work
// is split as Box2D splits its world: bodies, fixtures, wake rules, the step, contacts and
// queries each have a file. Private to the physics layer's .cpp files.

#include <box2d/box2d.h>

#include <bit>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/physics/body_link.h"
#include "platform/physics/collider_link.h"
#include "platform/physics/physics.h"
#include "platform/physics/shape_piece.h"
#include "platform/scene/scene.h"

namespace engine {

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

inline Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// A begin-contact seen during a step, delivered after it.
struct QueuedContact {
    Collider2D* a;
    Collider2D* b;
    ObjRef aObj, bObj;
    bool sensor;
    Vec2 point, normal, relativeVelocity;  // normal from a to b; velocity of b relative to a
};

struct Physics::Impl final : b2ContactListener {
    Impl(Physics& p, Scene& s) : physics(p), scene(s), world(b2Vec2(0, -9.81f)) {
        world.SetContactListener(this);
        queue.reserve(64);
        delivering.reserve(64);
    }

    Physics& physics;
    Scene& scene;
    b2World world;
    std::vector<BodyLink*> bodies;
    std::vector<ColliderLink*> tracked;
    std::vector<Collider2D*> pending;
    std::vector<QueuedContact> queue, delivering;
    std::vector<ShapePiece> pieces;
    std::vector<BodyLink*> movedBodies;
    std::vector<ColliderLink*> movedColliders;
    uint64_t syncedEpoch = ~0ull;
    // Bumped when a body is made or switched on or off: a static collider below it is then
    // looked at again.
    uint64_t bodiesEpoch = 0;
    // Seconds stepped.
    double clock = 0;
    // Touching piece pairs of collider pairs where either has several pieces: such a pair
    // begins once, however many of its pieces touch.
    std::map<std::pair<Collider2D*, Collider2D*>, int> pieceContacts;

    static std::pair<Collider2D*, Collider2D*> pairKey(Collider2D* a, Collider2D* b) {
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    }
    static bool severalPieces(const Collider2D* c) { return c->link_->fixtures.size() > 1; }

    // ---- contacts (physics_contacts.cpp) ----

    // Inside Step: record only, never touch the world.
    void BeginContact(b2Contact* contact) override;
    // Also called outside steps, when fixtures or bodies go away.
    void EndContact(b2Contact* contact) override;
    // Calls `fn` on the components of `own`'s object (and its body's object) declaring `hook`.
    template <class Fn>
    static void notify(Collider2D& own, uint32_t hook, Fn fn);
    static Collision2D collision(Collider2D& own, Collider2D& other, Vec2 point, Vec2 normal,
                                 Vec2 relative);
    // A contact reaches both sides even when the first side switches itself or the other off
    // in its callback; later contacts of a switched-off collider are dropped.
    void deliver(const QueuedContact& q);
    static bool live(Collider2D* c, const ObjRef& obj) {
        return obj.get() && !c->dead() && c->isActiveAndEnabled();
    }
    static Rigidbody2D* bodyOf(const Collider2D& c) {
        return c.link_ && c.link_->attached ? c.link_->owner : nullptr;
    }
    // Both sides of a contact still there (switched off in the first side's callback counts).
    static bool present(Collider2D* c, const ObjRef& obj) { return obj.get() && !c->dead(); }

    // ---- bodies (physics_bodies.cpp) ----

    static bool wantOn(const Rigidbody2D& rb) { return rb.simulated && rb.isActiveAndEnabled(); }
    bool settingsDiffer(const BodyLink& l) const {
        const Rigidbody2D& rb = *l.rb;
        return rb.bodyType != l.type || rb.mass != l.mass || rb.gravityScale != l.gravityScale ||
               rb.linearDrag != l.linearDrag || rb.angularDrag != l.angularDrag ||
               rb.constraints != l.constraints || rb.collisionDetection != l.detection ||
               rb.simulated != l.simulated;
    }
    BodyLink& ensureBody(Rigidbody2D& rb);
    void applyMass(BodyLink& l);
    // What was pushed to Box2D, so the next sync pushes only what changed since.
    static void rememberSettings(BodyLink& l, const Rigidbody2D& rb);
    void applySettings(BodyLink& l);
    void refreshOn(BodyLink& l);
    void releaseBody(Rigidbody2D& rb);
    void teleport(BodyLink& l, Vec2 p, float degrees);

    // ---- colliders (physics_fixtures.cpp) ----

    void queuePending(Collider2D& c);
    void unqueuePending(Collider2D& c);
    void track(ColliderLink& l);
    void untrack(ColliderLink& l);
    void buildFixtures(Collider2D& c, ColliderLink& l, b2Body* body, Vec2 framePos, float frameRot);
    void attach(Collider2D& c);
    void detach(Collider2D& c);
    void attachPending();

    // ---- wake rules (physics_wake.cpp) ----

    // One look wakes the strip ahead of the leading end for the next kWakeAhead units of
    // travel, or for a quarter of Box2D's time to sleep: a body that comes to rest there later
    // is still awake when the end reaches it.
    static constexpr float kWakeAhead = 1.0f;
    static constexpr double kWakeAheadSeconds = 0.25 * b2_timeToSleep;
    void wakeAround(const ColliderLink& l);
    // An upright rectangle moved straight along one of its sides covers new ground only at
    // its leading end (what it leaves behind is woken through its contacts).
    static bool slidesAlongItself(const ColliderLink& l, b2Vec2 move);
    void wakeAhead(ColliderLink& l, b2Vec2 move);
    // Whether a static collider has come under a body: only a re-parent, or a body made or
    // switched on, can bring that about, so the walk up is skipped otherwise.
    bool bodyAbove(ColliderLink& l);
    // Bodies resting on `body` (on `only`'s fixtures when given) must not hang in the air.
    static void wakeTouching(b2Body* body, const ColliderLink* only);

    // ---- sync and step (physics_step.cpp) ----

    // Colliders enabled since the last step get their fixtures; objects moved by code carry
    // their bodies and static colliders along. Nothing to do when no transform changed: every
    // query asks first, so that answer stays a compare.
    void sync() {
        if (pending.empty() && scene.transformEpoch() == syncedEpoch) return;
        syncChanges();
    }
    // Code moved the object: the body follows before the step.
    void followObject(BodyLink& l);
    void syncChanges();
    void beforeStep(BodyLink& l, float dt);
    void afterStep(BodyLink& l);

    // ---- queries (physics_queries.cpp) ----

    // Casts come in bundles along one direction (a ball's centre and flanks): its unit vector
    // is kept. Compared bit for bit, so a signed zero gets its own.
    Vec2 lastDirection{}, lastUnit{};
    Vec2 unit(Vec2 direction) {
        if (std::bit_cast<uint64_t>(direction) != std::bit_cast<uint64_t>(lastDirection)) {
            lastDirection = direction;
            lastUnit = direction.normalized();
        }
        return lastUnit;
    }
};

}  // namespace engine
