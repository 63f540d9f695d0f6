/*
 * Mirrors the scene's rigidbodies and colliders in a Box2D world and turns what Box2D reports back
 * into engine terms. Before a step or a query, sync() builds the fixtures of waiting colliders and
 * carries along bodies whose objects were moved. The step then runs, and afterStep() writes the
 * simulated poses back to the objects. Transform epochs tell outside moves from the step's own
 * writes, so a write-back has to stamp its link afterwards. Contacts that begin during a step are
 * only queued, and deliverContacts() hands them to components later. Scene angles are in degrees,
 * Box2D's in radians.
 */
#include "platform/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <map>
#include <utility>

#include "platform/physics/body_link.h"
#include "platform/physics/collider_link.h"
#include "platform/physics/shape_convert.h"
#include "platform/scene/scene.h"

namespace engine {

namespace {

// One profiled ray cast in this many is timed side by side with bare Box2D, each side cast
// this many times.
constexpr uint64_t kQuerySample = 256;
// Both sides of a sample use this same count, so their summed times compare directly without
// dividing.
constexpr int kQueryRepeats = 8;

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

// Values other than Kinematic and Static fall through to a dynamic body.
b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// Whether the object, or any ancestor below `stop`, was moved or reparented after `since` (a
// transform epoch): world poses are composed from these objects only. Stamps come from one
// counter per scene, so a look is a walk up the chain with no hashing.
bool chainMovedSince(const GameObject* g, const GameObject* stop, uint64_t since) {
    // `stop` itself is not looked at: for a link stamped at epoch 10, a parent stamped 12 gives
    // true, while a stamp of 12 on `stop` does not count. A null `stop` walks up to the root.
    for (; g && g != stop; g = g->parentPtr())
        if (g->transformStamp() > since) return true;
    return false;
}

// Reads back the pointer that buildFixtures() put in the fixture's user data. It is the Collider2D
// itself, not its link.
Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// Wakes the body of each fixture whose broad-phase box meets the queried one. Boxes are compared
// rather than shapes, so a body that is merely close may wake too. Returning true keeps the query
// going to the next fixture.
class WakeQuery final : public b2QueryCallback {
  public:
    bool ReportFixture(b2Fixture* f) override {
        f->GetBody()->SetAwake(true);
        return true;
    }
};

// Finds one fixture containing a point. The broad phase offers candidates by box and TestPoint()
// decides on the real shape. The first match ends the query, so where several shapes overlap, the
// result follows the tree's order and not depth or distance.
class PointQuery final : public b2QueryCallback {
  public:
    PointQuery(b2Vec2 p, bool triggers) : point_(p), triggers_(triggers) {}
    bool ReportFixture(b2Fixture* f) override {
        if (!triggers_ && f->IsSensor()) return true;
        if (!f->TestPoint(point_)) return true;
        hit = f;
        return false;
    }
    b2Fixture* hit = nullptr;

  private:
    b2Vec2 point_;
    bool triggers_;
};

// The nearest fixture along a ray through b2World::RayCast, as bare Box2D code casts it: the
// yardstick the profiled casts are timed against.
class BareClosestRay final : public b2RayCastCallback {
  public:
    explicit BareClosestRay(bool triggers) : triggers_(triggers) {}
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
        // A negative answer makes Box2D pass over this fixture and leave the ray's length as it
        // was.
        if (!triggers_ && f->IsSensor()) return -1;
        hit = f;
        // Returning the hit's fraction cuts the ray there, so a later report can only be nearer
        // and the last one kept is the nearest.
        return fraction;
    }
    b2Fixture* hit = nullptr;

  private:
    bool triggers_;
};

// The nearest fixture along a ray, through Box2D's own tree walk (b2BroadPhase::RayCast) with
// the fixture test inlined: triggers left out are passed over before their shape is tested,
// and no virtual call is made per fixture. The walk and its clipping are Box2D's, so the hit
// is the one b2World::RayCast reports for the same ray.
class NearestRay {
  public:
    NearestRay(const b2BroadPhase& broadPhase, bool triggers)
        : broadPhase_(broadPhase), triggers_(triggers) {}
    // b2BroadPhase::RayCast is a template that calls this method by name, so the name and
    // parameters must stay. `input` is the ray with maxFraction already cut to the nearest hit so
    // far.
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase_.GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        if (!triggers_ && f->IsSensor()) return -1;
        b2RayCastOutput out;
        // On a miss the current maxFraction goes back unchanged, which neither cuts the ray nor
        // ends the walk (0 would end it).
        if (!f->RayCast(&out, input, proxy->childIndex)) return input.maxFraction;
        hit = f;
        fraction = out.fraction;
        // p1 and p2 stay the full ray's ends while maxFraction shrinks, so the fraction is of the
        // whole ray: from (0, 0) to (10, 0), a fraction of 0.3 gives the point (3, 0).
        point = (1.0f - fraction) * input.p1 + fraction * input.p2;
        normal = out.normal;
        return fraction;
    }
    b2Fixture* hit = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;

  private:
    const b2BroadPhase& broadPhase_;
    bool triggers_;
};

}  // namespace

// A begin-contact seen during a step, delivered after it.
struct QueuedContact {
    // Raw pointers, since delivery comes after the step and the colliders may have gone by then.
    // aObj and bObj are looked up first to tell whether their objects still exist.
    Collider2D* a;
    Collider2D* b;
    ObjRef aObj, bObj;
    // When set, the point, normal and velocity below are not filled in, and deliver() does not
    // read them.
    bool sensor;
    Vec2 point, normal, relativeVelocity;  // normal from a to b; velocity of b relative to a
};

// The Box2D side of Physics: it owns the world, lists the links of bodies and colliders, and is
// the world's contact listener. The lists hold plain pointers to links and colliders that belong
// to the components, so an entry must be removed before its component goes away.
struct Physics::Impl final : b2ContactListener {
    Impl(Physics& p, Scene& s) : physics(p), scene(s), world(b2Vec2(0, -9.81f)) {
        world.SetContactListener(this);
        queue.reserve(64);
        delivering.reserve(64);
    }

    Physics& physics;
    Scene& scene;
    b2World world;
    // Order has no meaning here: each link keeps its place in `index`, and removal moves the last
    // entry into the gap.
    std::vector<BodyLink*> bodies;
    // Attached colliders whose pose sync() has to check: static ones, and those on an object below
    // their body's. A collider on the body's own object is left out because it moves with the
    // body.
    std::vector<ColliderLink*> tracked;
    // Colliders waiting for fixtures. The link's `pending` flag mirrors membership, so a collider
    // is listed at most once.
    std::vector<Collider2D*> pending;
    std::vector<QueuedContact> queue, delivering;
    // Scratch lists kept as members so that their storage is reused from one call to the next.
    std::vector<ShapePiece> pieces;
    std::vector<BodyLink*> movedBodies;
    std::vector<ColliderLink*> movedColliders;
    // Transform epoch up to which the world matches the scene. The starting value equals no
    // ordinary epoch, so the first sync() does the full pass.
    uint64_t syncedEpoch = ~0ull;
    // Bumped when a body is made or switched on or off: a static collider below it is then
    // looked at again.
    uint64_t bodiesEpoch = 0;
    // Seconds stepped.
    double clock = 0;
    // Touching piece pairs of collider pairs where either has several pieces: such a pair
    // begins once, however many of its pieces touch.
    std::map<std::pair<Collider2D*, Collider2D*>, int> pieceContacts;

    // Puts the lower pointer first, so a pair has one key whichever fixture Box2D names as A.
    static std::pair<Collider2D*, Collider2D*> pairKey(Collider2D* a, Collider2D* b) {
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    }
    static bool severalPieces(const Collider2D* c) { return c->link_->fixtures.size() > 1; }

    // Inside Step: record only, never touch the world.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = colliderOf(fa);
        Collider2D* b = colliderOf(fb);
        if (!a || !b) return;
        // The count is raised before the early return, so pieces that are not reported still
        // balance their EndContact(). When two pieces of one collider land on a floor, the first
        // takes the count from 0 to 1 and is queued, the second takes it to 2 and is dropped.
        if ((severalPieces(a) || severalPieces(b)) && pieceContacts[pairKey(a, b)]++ > 0) return;
        QueuedContact& q = queue.emplace_back();
        q.a = a;
        q.b = b;
        q.aObj = a->gameObject().ref();
        q.bObj = b->gameObject().ref();
        q.sensor = fa->IsSensor() || fb->IsSensor();
        // Box2D computes no manifold for sensors, so there is no point or normal to read.
        if (q.sensor) return;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int n = contact->GetManifold()->pointCount;
        b2Vec2 p(0, 0);
        for (int i = 0; i < n; ++i) p += wm.points[i];
        // Averages the manifold's points: a box resting on (1, 0) and (3, 0) reports (2, 0). With
        // no points the sum stays at the origin and the division is skipped.
        if (n > 0) p *= 1.0f / float(n);
        q.point = fromB2(p);
        q.normal = fromB2(wm.normal);
        // Taken at the contact point, so spin counts as well as linear motion: a wheel turning in
        // place still has a velocity at its rim.
        b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
        b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(p);
        q.relativeVelocity = fromB2(vb - va);
    }

    // Also called outside steps, when fixtures or bodies go away.
    void EndContact(b2Contact* contact) override {
        // Pairs of single-piece colliders have no entry, so the lookup simply finds nothing for
        // them. For the others the entry goes when the last touching piece parts (2, 1, 0), and
        // the next touch is reported as a new contact.
        if (pieceContacts.empty()) return;
        auto it = pieceContacts.find(
            pairKey(colliderOf(contact->GetFixtureA()), colliderOf(contact->GetFixtureB())));
        if (it != pieceContacts.end() && --it->second <= 0) pieceContacts.erase(it);
    }

    // Casts come in bundles along one direction (a ball's centre and flanks): its unit vector
    // is kept. Compared bit for bit, so a signed zero gets its own.
    Vec2 lastDirection{}, lastUnit{};
    // The starting values already map a zero vector to a zero result, which castRay() takes as "no
    // direction". Comparing bits also lets a NaN direction match itself, where == would fail each
    // time.
    Vec2 unit(Vec2 direction) {
        if (std::bit_cast<uint64_t>(direction) != std::bit_cast<uint64_t>(lastDirection)) {
            lastDirection = direction;
            lastUnit = direction.normalized();
        }
        return lastUnit;
    }

    static bool wantOn(const Rigidbody2D& rb) { return rb.simulated && rb.isActiveAndEnabled(); }

    // ---- bodies ----

    BodyLink& ensureBody(Rigidbody2D& rb) {
        // Returns the existing body if there is one, so callers may ask repeatedly. On the first
        // call the body is created from the component's current fields and the object's world
        // pose, with the start velocities held in the link.
        BodyLink& l = rb.link_.make();
        if (l.body) return l;
        // A new body may sit above colliders that so far stand on static bodies. The changed count
        // makes bodyAbove() walk up again for them.
        ++bodiesEpoch;
        l.rb = &rb;
        l.physics = &physics;
        GameObject& g = rb.gameObject();
        Vec3 p = g.position();
        b2BodyDef def;
        def.type = toB2(rb.bodyType);
        def.position.Set(p.x, p.y);
        def.angle = g.rotation() * kDeg2Rad;
        def.linearVelocity = toB2(l.startVelocity);
        def.angularVelocity = l.startAngularVelocity * kDeg2Rad;
        def.linearDamping = rb.linearDrag;
        def.angularDamping = rb.angularDrag;
        def.gravityScale = rb.gravityScale;
        def.fixedRotation = (rb.constraints & Constraints::FreezeRotation) != 0;
        def.bullet = rb.collisionDetection == CollisionDetection::Continuous;
        def.enabled = wantOn(rb);
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
        l.body = world.CreateBody(&def);
        // Must come before applyMass(), which reads the mass from the link and not from the
        // component.
        rememberSettings(l, rb);
        l.on = def.enabled;
        l.key = scene.transformEpoch();
        l.scale = g.lossyScale();
        // The pose last exchanged with Box2D. followObject() and afterStep() compare against it
        // exactly to see whether there is anything to pass on.
        l.lastX = p.x;
        l.lastY = p.y;
        l.z = p.z;
        l.lastAngle = def.angle;
        l.index = int(bodies.size());
        bodies.push_back(&l);
        applyMass(l);
        // Colliders below that sat on a static body or an ancestor's body now belong here.
        for (Collider2D* c : g.getComponentsInChildren<Collider2D>(true)) {
            ColliderLink* cl = c->link_.get();
            // Colliders without fixtures need nothing here: when their turn comes, attach() looks
            // for the nearest body itself. This also skips the collider whose attach() caused this
            // body to be made.
            if (!cl || !cl->attached || cl->owner == &rb) continue;
            // A nearer body in between keeps its own colliders.
            if (c->gameObject().getComponentInParent<Rigidbody2D>() != &rb) continue;
            detach(*c);
            queuePending(*c);
        }
        return l;
    }

    // Gives the body the mass asked for while keeping its centre and mass distribution from the
    // fixtures. Box2D recomputes mass whenever fixtures are added or destroyed, so this has to run
    // again after each such change.
    void applyMass(BodyLink& l) {
        b2Body* b = l.body;
        if (b->GetType() != b2_dynamicBody) return;
        b->ResetMassData();
        b2MassData md;
        b->GetMassData(&md);
        // Box2D replaces a mass of zero or less by 1, so the mass is kept slightly above zero.
        float m = std::max(l.mass, 1e-6f);
        if (b->GetFixtureList() && md.mass > 0) {
            // Fixtures have density 1, so a 2 by 1 box weighs 2. For a wanted mass of 6 its
            // inertia is multiplied by 3.
            md.I *= m / md.mass;  // same shape, scaled density
        } else {
            // Without usable fixtures there is no shape to take the inertia from, so it follows
            // the mass alone (0.25 for mass 2) around the body's origin.
            md.center.SetZero();
            md.I = 0.125f * m;
        }
        md.mass = m;
        b->SetMassData(&md);
    }

    bool settingsDiffer(const BodyLink& l) const {
        const Rigidbody2D& rb = *l.rb;
        return rb.bodyType != l.type || rb.mass != l.mass || rb.gravityScale != l.gravityScale ||
               rb.linearDrag != l.linearDrag || rb.angularDrag != l.angularDrag ||
               rb.constraints != l.constraints || rb.collisionDetection != l.detection ||
               rb.simulated != l.simulated;
    }

    // What was pushed to Box2D, so the next sync pushes only what changed since.
    static void rememberSettings(BodyLink& l, const Rigidbody2D& rb) {
        l.type = rb.bodyType;
        l.mass = rb.mass;
        l.gravityScale = rb.gravityScale;
        l.linearDrag = rb.linearDrag;
        l.angularDrag = rb.angularDrag;
        l.constraints = rb.constraints;
        l.detection = rb.collisionDetection;
        l.simulated = rb.simulated;
    }

    void applySettings(BodyLink& l) {
        const Rigidbody2D& rb = *l.rb;
        b2Body* b = l.body;
        // Compared with the link, so this has to happen before rememberSettings() overwrites
        // l.type.
        if (rb.bodyType != l.type) b->SetType(toB2(rb.bodyType));
        b->SetGravityScale(rb.gravityScale);
        b->SetLinearDamping(rb.linearDrag);
        b->SetAngularDamping(rb.angularDrag);
        bool fixed = (rb.constraints & Constraints::FreezeRotation) != 0;
        if (fixed != b->IsFixedRotation()) b->SetFixedRotation(fixed);
        b->SetBullet(rb.collisionDetection == CollisionDetection::Continuous);
        rememberSettings(l, rb);
        // SetType() and SetFixedRotation() make Box2D recompute the mass from density 1, so the
        // wanted mass is put back after them, and after rememberSettings() has refreshed l.mass.
        applyMass(l);
        refreshOn(l);
    }

    void refreshOn(BodyLink& l) {
        bool want = wantOn(*l.rb);
        if (want == l.on) return;
        // Static colliders below may have to change bodies, so bodyAbove() must not rely on its
        // earlier answer.
        ++bodiesEpoch;
        // Has to come before SetEnabled(false), which destroys the contacts this walks through.
        if (!want) wakeTouching(l.body, nullptr);
        l.body->SetEnabled(want);
        if (want) l.body->SetAwake(true);
        l.on = want;
    }

    void releaseBody(Rigidbody2D& rb) {
        BodyLink* l = rb.link_.get();
        if (!l || !l->body) return;
        std::vector<Collider2D*> riders;
        // Takes the list over before the body goes, leaving the link without colliders. Riders
        // that are still alive and enabled are queued, and attach() finds them a new place at the
        // next sync.
        riders.swap(l->colliders);
        // The riders' fixtures go with the body (their end-contacts come first).
        wakeTouching(l->body, nullptr);
        // EndContact() runs inside this call and reads the colliders from the fixtures, so the
        // riders' links are reset only afterwards.
        world.DestroyBody(l->body);
        l->body = nullptr;
        for (Collider2D* c : riders) {
            ColliderLink& cl = *c->link_;
            cl.fixtures.clear();
            cl.owner = nullptr;
            cl.attached = false;
            untrack(cl);
            if (!c->dead() && c->isActiveAndEnabled()) queuePending(*c);
        }
        BodyLink* last = bodies.back();
        // Fills the gap with the last link. When `l` is itself the last, this rewrites its own
        // slot, which is why its index is set to -1 only after the pop.
        bodies[l->index] = last;
        last->index = l->index;
        bodies.pop_back();
        l->index = -1;
    }

    // Moves the body and its object together, keeping the object's z. Velocities are left as they
    // are.
    void teleport(BodyLink& l, Vec2 p, float degrees) {
        GameObject& g = l.rb->gameObject();
        l.body->SetTransform(toB2(p), degrees * kDeg2Rad);
        if (l.on) l.body->SetAwake(true);
        g.setPosition(Vec3{p, g.position().z});
        g.setRotation(degrees);
        l.lastX = p.x;
        l.lastY = p.y;
        l.lastAngle = l.body->GetAngle();
        // Taken after both writes to the object, whose new stamps would otherwise look like an
        // outside move at the next sync.
        l.key = scene.transformEpoch();
    }

    // Code moved the object: the body follows before the step.
    void followObject(BodyLink& l) {
        GameObject& g = l.rb->gameObject();
        Vec3 p = g.position();
        float angle = g.rotation() * kDeg2Rad;
        // An ancestor may have moved it back to where the body already is.
        if (p.x != l.lastX || p.y != l.lastY || angle != l.lastAngle)
            l.body->SetTransform(b2Vec2(p.x, p.y), angle);
        // Done even when the pose is unchanged, so a move there and back still wakes a sleeping
        // body.
        if (l.on) l.body->SetAwake(true);
        l.lastX = p.x;
        l.lastY = p.y;
        l.z = p.z;
        l.lastAngle = angle;
        l.key = scene.transformEpoch();
        Vec3 s = g.lossyScale();
        // Scale is baked into the fixtures, so a new scale means rebuilding those of every rider.
        if (!(s == l.scale)) {
            l.scale = s;
            // A copy, because detach() erases from l.colliders while the loop runs.
            std::vector<Collider2D*> riders = l.colliders;
            for (Collider2D* c : riders) {
                detach(*c);
                queuePending(*c);
            }
        }
    }

    // ---- colliders ----

    void queuePending(Collider2D& c) {
        ColliderLink& l = *c.link_;
        if (l.pending) return;
        l.pending = true;
        pending.push_back(&c);
    }

    void unqueuePending(Collider2D& c) {
        ColliderLink& l = *c.link_;
        if (!l.pending) return;
        l.pending = false;
        std::erase(pending, &c);
    }

    void track(ColliderLink& l) {
        if (l.tracked >= 0) return;
        l.tracked = int(tracked.size());
        tracked.push_back(&l);
    }

    // Removal in constant time: the last entry takes the freed place and learns its new index. As
    // in releaseBody(), the link's own index is cleared last, so that removing the last entry
    // works too.
    void untrack(ColliderLink& l) {
        if (l.tracked < 0) return;
        ColliderLink* last = tracked.back();
        tracked[l.tracked] = last;
        last->tracked = l.tracked;
        tracked.pop_back();
        l.tracked = -1;
    }

    // Turns the collider's convex pieces, given relative to the body's frame, into one fixture
    // each. Pieces that Box2D cannot take are left out, so l.fixtures may end up shorter than the
    // piece list, or empty.
    void buildFixtures(Collider2D& c, ColliderLink& l, b2Body* body, Vec2 framePos,
                       float frameRot) {
        pieces.clear();
        c.framePieces(pieces, framePos, frameRot);
        b2FixtureDef fd;
        fd.friction = c.friction;
        fd.restitution = c.bounciness;
        fd.isSensor = c.isTrigger;
        // Only the relative weight of the pieces matters, since applyMass() scales the total to
        // the wanted mass.
        fd.density = 1;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        b2CircleShape circle;
        b2PolygonShape polygon;
        for (const ShapePiece& p : pieces) {
            if (p.circle) {
                // Written as a negation so that a NaN radius is skipped along with zero and
                // negative ones.
                if (!(p.radius > 0)) continue;
                toB2Circle(p, circle);
                fd.shape = &circle;
            } else {
                if (!toB2Polygon(p, b2_polygonRadius, polygon)) continue;
                fd.shape = &polygon;
            }
            // CreateFixture() clones the shape, so the local circle and polygon can be filled
            // again for the next piece.
            l.fixtures.push_back(body->CreateFixture(&fd));
        }
    }

    void wakeAround(const ColliderLink& l) {
        WakeQuery wake;
        for (b2Fixture* f : l.fixtures) world.QueryAABB(&wake, f->GetAABB(0));
    }

    // An upright rectangle moved straight along one of its sides covers new ground only at
    // its leading end (what it leaves behind is woken through its contacts).
    static bool slidesAlongItself(const ColliderLink& l, b2Vec2 move) {
        // False for a diagonal move and for no move at all: exactly one of x and y must change.
        if ((move.x != 0) == (move.y != 0) || l.staticBody->GetAngle() != 0) return false;
        for (b2Fixture* f : l.fixtures) {
            if (f->GetType() != b2Shape::e_polygon) return false;
            const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
            if (poly->m_count != 4) return false;
            for (int i = 0; i < 4; ++i) {
                b2Vec2 edge = poly->m_vertices[(i + 1) % 4] - poly->m_vertices[i];
                // (boxes are built through a rotation: allow its rounding)
                float ax = std::fabs(edge.x), ay = std::fabs(edge.y);
                // The short component may be at most 1e-5 of the long one: an edge of (2, 0.00001)
                // passes, one of (1, 0.1) does not.
                if (std::min(ax, ay) > 1e-5f * std::max(ax, ay)) return false;
            }
        }
        return true;
    }

    // One look wakes the strip ahead of the leading end for the next kWakeAhead units of
    // travel, or for a quarter of Box2D's time to sleep: a body that comes to rest there later
    // is still awake when the end reaches it.
    static constexpr float kWakeAhead = 1.0f;
    // Waking restarts a body's sleep timer, and it must then rest for Box2D's full time to sleep
    // (0.5 s) before it dozes off. A look is trusted for 0.125 s of that.
    static constexpr double kWakeAheadSeconds = 0.25 * b2_timeToSleep;

    // Called after the static body has been moved by `move`, which lies along one axis. Waking the
    // strip in advance saves a world query on most steps of a steadily moving wall or platform.
    void wakeAhead(ColliderLink& l, b2Vec2 move) {
        b2Vec2 dir(move.x > 0   ? 1.0f
                   : move.x < 0 ? -1.0f
                                : 0.0f,
                   move.y > 0   ? 1.0f
                   : move.y < 0 ? -1.0f
                                : 0.0f);
        // Where the body stood before this move, since its position is already the new one.
        b2Vec2 from = l.staticBody->GetPosition() - move;
        float travelled = b2Dot(from - b2Vec2(l.aheadFromX, l.aheadFromY), dir);
        // The earlier look still serves if the direction is the same, the end has not gone back
        // behind its start, this move stays within reach and the look is recent. With moves of 0.1
        // the reach is 1.1: starting 0.9 along gives 1.0 and skips the query, starting 1.1 along
        // gives 1.2 and looks again.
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
            // Cuts the box down to the strip from the old leading edge onwards. With the right
            // edge now at 5.1, a move of 0.1 and a reach of 1.1, the strip runs from 5.0 to 6.2.
            // The other three lines do the same for their directions.
            if (dir.x > 0) box.lowerBound.x = box.upperBound.x - move.x, box.upperBound.x += reach;
            if (dir.x < 0) box.upperBound.x = box.lowerBound.x - move.x, box.lowerBound.x -= reach;
            if (dir.y > 0) box.lowerBound.y = box.upperBound.y - move.y, box.upperBound.y += reach;
            if (dir.y < 0) box.upperBound.y = box.lowerBound.y - move.y, box.lowerBound.y -= reach;
            world.QueryAABB(&wake, box);
        }
    }

    // Whether a static collider has come under a body: only a re-parent, or a body made or
    // switched on, can bring that about, so the walk up is skipped otherwise.
    bool bodyAbove(ColliderLink& l) {
        // Only a failed walk is remembered, and it holds while neither the hierarchy nor the
        // bodies have changed. A successful one is not stored, as the caller then detaches the
        // collider and queues it to join that body.
        if (l.parentsKey == scene.hierarchyEpoch() && l.bodiesKey == bodiesEpoch) return false;
        if (l.collider->gameObject().getComponentInParent<Rigidbody2D>()) return true;
        l.parentsKey = scene.hierarchyEpoch();
        l.bodiesKey = bodiesEpoch;
        return false;
    }

    // Bodies resting on `body` (on `only`'s fixtures when given) must not hang in the air.
    static void wakeTouching(b2Body* body, const ColliderLink* only) {
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
            b2Contact* ct = e->contact;
            if (!ct->IsTouching()) continue;
            // A body's contact list covers all its colliders, so with `only` given, contacts that
            // involve neither of that collider's fixtures are passed over.
            if (only && colliderOf(ct->GetFixtureA()) != only->collider &&
                colliderOf(ct->GetFixtureB()) != only->collider)
                continue;
            e->other->SetAwake(true);
        }
    }

    // Gives the collider fixtures on the nearest body at or above its object, creating that body
    // if needed, or on a static body of its own. Expects a collider that is not attached, since
    // the fixtures are appended to the link.
    void attach(Collider2D& c) {
        ColliderLink& l = *c.link_;
        GameObject& g = c.gameObject();
        if (Rigidbody2D* rb = g.getComponentInParent<Rigidbody2D>()) {
            // Making a body here can detach colliders from other bodies and queue them, which is
            // why attachPending() loops until the list is empty.
            BodyLink& b = ensureBody(*rb);
            GameObject& bg = rb->gameObject();
            Vec3 bp = bg.position();
            buildFixtures(c, l, b.body, bp.xy(), bg.rotation());
            l.owner = rb;
            b.colliders.push_back(&c);
            // Building the fixtures changed the body's mass data, so the wanted mass is restored.
            applyMass(b);
            if (b.on) b.body->SetAwake(true);
            // A collider on a child object can be moved relative to the body, so its pose has to
            // be watched. One on the body's own object is carried by followObject().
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
            // A change of scale cannot be applied by moving the static body, so syncChanges()
            // compares against this and rebuilds.
            l.scale = g.lossyScale();
            track(l);
        }
        l.attached = true;
        // Bodies asleep where the new shape appears would not react to it until woken.
        wakeAround(l);
    }

    // Takes the fixtures out of the world, with their static body if they have one, and leaves the
    // link ready for another attach(). It does not queue the collider, so a caller that wants it
    // back follows up with queuePending().
    void detach(Collider2D& c) {
        ColliderLink& l = *c.link_;
        if (!l.attached) return;
        if (l.owner) {
            BodyLink* b = l.owner->link_.get();
            if (b && b->body) {
                // Destroying the fixtures removes their contacts, so what rests on them is woken
                // first.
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

    void attachPending() {
        while (!pending.empty()) {
            // Works on a batch swapped out of the list, because attach() may queue more colliders
            // while the loop runs. Those form the next batch.
            std::vector<Collider2D*> batch;
            batch.swap(pending);
            for (Collider2D* c : batch) {
                ColliderLink& l = *c->link_;
                // Cleared before attach(), so the collider can be queued again from here on.
                l.pending = false;
                if (c->dead() || l.attached || !c->isActiveAndEnabled()) continue;
                attach(*c);
            }
        }
    }

    // Colliders enabled since the last step get their fixtures; objects moved by code carry
    // their bodies and static colliders along. Nothing to do when no transform changed: every
    // query asks first, so that answer stays a compare.
    void sync() {
        if (pending.empty() && scene.transformEpoch() == syncedEpoch) return;
        syncChanges();
    }

    // Bodies come before tracked colliders: a rescaled body detaches its riders, which takes them
    // off the tracked list, so they are not handled a second time below.
    void syncChanges() {
        attachPending();
        if (scene.transformEpoch() == syncedEpoch) return;
        movedBodies.clear();
        for (BodyLink* l : bodies)
            if (chainMovedSince(&l->rb->gameObject(), nullptr, l->key)) movedBodies.push_back(l);
        for (BodyLink* l : movedBodies) followObject(*l);
        // Collected first and handled afterwards, because detach() reorders `tracked` while
        // removing from it.
        movedColliders.clear();
        for (ColliderLink* l : tracked) {
            // For a collider on a body, the walk stops below the body's object: moving the body as
            // a whole does not shift the collider on it.
            const GameObject* stop = l->owner ? &l->owner->gameObject() : nullptr;
            if (chainMovedSince(&l->collider->gameObject(), stop, l->key))
                movedColliders.push_back(l);
        }
        for (ColliderLink* l : movedColliders) {
            Collider2D& c = *l->collider;
            GameObject& g = c.gameObject();
            // The order matters for the checks after it: bodyAbove() and the scale comparison are
            // for colliders on static bodies, and those with an owner are rebuilt without them.
            bool rehome = l->owner || bodyAbove(*l) || !(g.lossyScale() == l->scale);
            if (rehome) {
                // Moved on its body, re-parented, or rescaled: rebuild the fixtures.
                detach(c);
                queuePending(c);
                continue;
            }
            Vec3 p = g.position();
            float angle = g.rotation() * kDeg2Rad;
            b2Vec2 move = b2Vec2(p.x, p.y) - l->staticBody->GetPosition();
            // Exact comparison works because the static body's angle was set from the same
            // conversion of the object's rotation.
            bool turned = angle != l->staticBody->GetAngle();
            l->key = scene.transformEpoch();
            if (!turned && move.x == 0 && move.y == 0) continue;  // an ancestor moved it back
            // Wakes what touches the collider at its old place, before the body is moved away.
            wakeTouching(l->staticBody, nullptr);
            bool slide = !turned && slidesAlongItself(*l, move);
            l->staticBody->SetTransform(b2Vec2(p.x, p.y), angle);
            l->key = scene.transformEpoch();
            if (slide) {
                wakeAhead(*l, move);
            } else {
                // No direction matches zero, so the next slide looks afresh instead of relying on
                // a strip seen from another place.
                l->aheadDirX = l->aheadDirY = 0;
                wakeAround(*l);
            }
        }
        // Builds what was detached above within the same sync, so that a query made right after it
        // finds those fixtures.
        attachPending();
        syncedEpoch = scene.transformEpoch();
    }

    // ---- steps ----

    void beforeStep(BodyLink& l, float dt) {
        // Comes first because it may change l.type and l.on, which the lines below rely on.
        if (settingsDiffer(l)) applySettings(l);
        if (!l.on) return;
        b2Body* b = l.body;
        if (l.type == BodyType::Static) {
            // A static body does not move, so requests to move are dropped instead of waiting for
            // a later change of type.
            l.movePos = l.moveRot = false;
            return;
        }
        if (l.movePos) {
            l.savedVelocity = fromB2(b->GetLinearVelocity());
            // Replaces the velocity for one step by the one that covers the distance in dt: a
            // target 0.1 away with dt 0.02 gives 5 units per second. Colliders on the way are met
            // as by any moving body, and afterStep() restores the saved velocity.
            b->SetLinearVelocity(toB2((l.posTarget - fromB2(b->GetPosition())) * (1.0f / dt)));
            b->SetAwake(true);
        }
        if (l.moveRot) {
            if (l.constraints & Constraints::FreezeRotation) {
                l.moveRot = false;
            } else {
                l.savedAngularVelocity = b->GetAngularVelocity();
                // The difference is not wrapped: from 350 degrees to a target of 10 the body turns
                // back through 340 degrees, not forward through 20.
                b->SetAngularVelocity((l.rotTarget * kDeg2Rad - b->GetAngle()) / dt);
                b->SetAwake(true);
            }
        }
        // Runs after the move request has set its velocity, so a frozen axis wins over the target.
        // The held coordinates let afterStep() undo what the solver still shifts.
        if (l.constraints & Constraints::FreezePosition) {
            const b2Vec2& p = b->GetPosition();
            l.holdX = p.x;
            l.holdY = p.y;
            b2Vec2 v = b->GetLinearVelocity();
            if (l.constraints & Constraints::FreezePositionX) v.x = 0;
            if (l.constraints & Constraints::FreezePositionY) v.y = 0;
            b->SetLinearVelocity(v);
        }
    }

    void afterStep(BodyLink& l) {
        if (!l.on) return;
        b2Body* b = l.body;
        if (l.type != BodyType::Static) {
            bool kinematic = l.type == BodyType::Kinematic;
            if (l.movePos) {
                // A kinematic body is put exactly on its target, without rounding or Box2D's limit
                // on travel per step. A dynamic one stays where collisions left it.
                if (kinematic) b->SetTransform(toB2(l.posTarget), b->GetAngle());
                b->SetLinearVelocity(toB2(l.savedVelocity));
                l.movePos = false;
            }
            if (l.moveRot) {
                if (kinematic) b->SetTransform(b->GetPosition(), l.rotTarget * kDeg2Rad);
                b->SetAngularVelocity(l.savedAngularVelocity);
                l.moveRot = false;
            }
            if (l.constraints & Constraints::FreezePosition) {
                b2Vec2 p = b->GetPosition();
                b2Vec2 v = b->GetLinearVelocity();
                // Also overrides the target set above and the restored velocity, so nothing gets
                // through along a frozen axis.
                if (l.constraints & Constraints::FreezePositionX) p.x = l.holdX, v.x = 0;
                if (l.constraints & Constraints::FreezePositionY) p.y = l.holdY, v.y = 0;
                if (p != b->GetPosition()) b->SetTransform(p, b->GetAngle());
                b->SetLinearVelocity(v);
            }
        }
        const b2Vec2& p = b->GetPosition();
        float angle = b->GetAngle();
        // A body that did not move writes nothing, so resting bodies do not advance the transform
        // epoch.
        if (p.x == l.lastX && p.y == l.lastY && angle == l.lastAngle) return;
        GameObject& g = l.rb->gameObject();
        // Box2D knows no z, so the one last read from the object is written back.
        g.setPosition(Vec3{p.x, p.y, l.z});
        if (angle != l.lastAngle) g.setRotation(angle * kRad2Deg);
        l.lastX = p.x;
        l.lastY = p.y;
        l.lastAngle = angle;
        // Stamped after the writes, so the next sync does not take them for an outside move and
        // push the pose back to Box2D.
        l.key = scene.transformEpoch();
    }

    // ---- contacts ----

    static bool live(Collider2D* c, const ObjRef& obj) {
        // The object reference is tested before the collider pointer is used, so the order of
        // these conditions must stay.
        return obj.get() && !c->dead() && c->isActiveAndEnabled();
    }

    // Null both for a collider on a static body and for one that is detached at the moment.
    static Rigidbody2D* bodyOf(const Collider2D& c) {
        return c.link_ && c.link_->attached ? c.link_->owner : nullptr;
    }

    // Calls `fn` on the components of `own`'s object (and its body's object) declaring `hook`.
    template <class Fn>
    static void notify(Collider2D& own, uint32_t hook, Fn fn) {
        GameObject* targets[2] = {&own.gameObject(), nullptr};
        // The body's object is added only if it is a different one, so a component is not called
        // twice for one contact.
        if (Rigidbody2D* rb = bodyOf(own))
            if (&rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
        for (GameObject* g : targets) {
            if (!g) continue;
            // Read once, so components that a callback adds do not lengthen the loop.
            int n = g->componentCount();
            for (int i = 0; i < n; ++i) {
                Component* comp = g->componentAt(i);
                if (!comp || comp->dead() || !(comp->hooks() & hook)) continue;
                // Checked again before each call: once a callback switches the object off, its
                // remaining components are not told.
                if (!g->activeInHierarchy()) break;
                fn(*comp);
            }
        }
    }

    static Collision2D collision(Collider2D& own, Collider2D& other, Vec2 point, Vec2 normal,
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

    // Both sides of a contact still there (switched off in the first side's callback counts).
    static bool present(Collider2D* c, const ObjRef& obj) { return obj.get() && !c->dead(); }

    // A contact reaches both sides even when the first side switches itself or the other off
    // in its callback; later contacts of a switched-off collider are dropped.
    void deliver(const QueuedContact& q) {
        // Both must be enabled at the start. After the first side's callbacks the weaker present()
        // applies, which asks only whether they still exist.
        if (!live(q.a, q.aObj) || !live(q.b, q.bObj)) return;
        Collider2D& a = *q.a;
        Collider2D& b = *q.b;
        if (q.sensor) {
            notify(a, kHookTrigger, [&](Component& c) { c.onTriggerEnter(b); });
            if (!present(q.a, q.aObj) || !present(q.b, q.bObj)) return;
            notify(b, kHookTrigger, [&](Component& c) { c.onTriggerEnter(a); });
            return;
        }
        // The stored normal runs from a to b, but a receiver expects it to point towards itself,
        // so a gets it negated. If ball b falls onto floor a at (0, -5), the floor gets normal (0,
        // -1) and velocity (0, -5), the ball (0, 1) and (0, 5).
        Collision2D forA = collision(a, b, q.point, -q.normal, q.relativeVelocity);
        notify(a, kHookCollision, [&](Component& c) { c.onCollisionEnter(forA); });
        if (!present(q.a, q.aObj) || !present(q.b, q.bObj)) return;
        // Built only now, so the bodies it names are those in place after the first side's
        // callbacks.
        Collision2D forB = collision(b, a, q.point, q.normal, -q.relativeVelocity);
        notify(b, kHookCollision, [&](Component& c) { c.onCollisionEnter(forB); });
    }
};

Physics::Physics(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this, scene)) {}

// Links belong to components and may outlive this object, so their pointers into it are cleared.
// The three loops together cover colliders on bodies, static ones and those still waiting for
// fixtures.
Physics::~Physics() {
    // The scene has destroyed its objects by now; cut whatever link is left.
    for (BodyLink* l : impl_->bodies) {
        l->physics = nullptr;
        l->body = nullptr;
        for (Collider2D* c : l->colliders) c->link_->physics = nullptr;
    }
    for (ColliderLink* l : impl_->tracked) l->physics = nullptr;
    for (Collider2D* c : impl_->pending) c->link_->physics = nullptr;
}

Vec2 Physics::gravity() const {
    return fromB2(impl_->world.GetGravity());
}

// Box2D only stores the vector: sleeping bodies stay asleep until something else wakes them.
void Physics::setGravity(Vec2 g) {
    impl_->world.SetGravity(toB2(g));
}

void Physics::step(float dt) {
    if (!profiling_) return stepOnce(dt);
    auto t0 = std::chrono::steady_clock::now();
    stepOnce(dt);
    physicsSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One full round: bring the world up to date, prepare the bodies, step, write the poses back. A dt
// of zero or less still syncs but does not simulate, which also keeps beforeStep() from dividing
// by zero.
void Physics::stepOnce(float dt) {
    Impl& im = *impl_;
    im.sync();
    if (dt <= 0) return;
    im.clock += dt;
    for (BodyLink* l : im.bodies) im.beforeStep(*l, dt);
    if (profiling_) {
        auto t0 = std::chrono::steady_clock::now();
        im.world.Step(dt, velocityIterations, positionIterations);
        worldStepSeconds_ +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++worldSteps_;
    } else {
        im.world.Step(dt, velocityIterations, positionIterations);
    }
    for (BodyLink* l : im.bodies) im.afterStep(*l);
    // Marks the poses just written as known, so queries until the next transform change skip the
    // full pass.
    im.syncedEpoch = scene_.transformEpoch();
}

void Physics::deliverContacts() {
    Impl& im = *impl_;
    if (im.queue.empty()) return;
    // Swapped so that contacts from a step made inside a callback go to a separate list. The two
    // vectors trade storage and keep their capacity.
    im.delivering.swap(im.queue);
    for (const QueuedContact& q : im.delivering) im.deliver(q);
    im.delivering.clear();
}

void Physics::syncTransforms() {
    if (!profiling_) return impl_->sync();
    auto t0 = std::chrono::steady_clock::now();
    impl_->sync();
    physicsSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

RaycastHit2D Physics::raycast(Vec2 origin, Vec2 direction, float distance, bool hitTriggers) {
    // Counts only while profiling: casts 256, 512 and so on go through the timed path, which
    // returns the same kind of result.
    if (profiling_ && ++queries_ % kQuerySample == 0)
        return profiledRaycast(origin, direction, distance, hitTriggers);
    return castRay(origin, direction, distance, hitTriggers);
}

// Casts the ray a few times through this layer and as often through bare Box2D on the same
// world, each batch timed as a whole (one cast is too short for the clock), in turn first.
RaycastHit2D Physics::profiledRaycast(Vec2 origin, Vec2 direction, float distance,
                                      bool hitTriggers) {
    using Clock = std::chrono::steady_clock;
    // This cast does any waiting sync, so the timed batches below do not include it.
    RaycastHit2D hit = castRay(origin, direction, distance, hitTriggers);
    auto start = Clock::now();
    auto layerCasts = [&] {
        auto t0 = Clock::now();
        for (int i = 0; i < kQueryRepeats; ++i) castRay(origin, direction, distance, hitTriggers);
        return Clock::now() - t0;
    };
    auto bareCasts = [&] {
        auto t0 = Clock::now();
        Vec2 d = direction.normalized();
        if (d != Vec2{} && distance > 0) {
            b2Vec2 p1 = toB2(origin), p2 = toB2(origin + d * std::min(distance, 1e6f));
            for (int i = 0; i < kQueryRepeats; ++i) {
                BareClosestRay bare(hitTriggers);
                impl_->world.RayCast(&bare, p1, p2);
            }
        }
        return Clock::now() - t0;
    };
    Clock::duration layer, bare;
    // Alternates which side goes first, so that neither regularly profits from caches the other
    // has warmed.
    if (++querySamples_ % 2) {
        layer = layerCasts();
        bare = bareCasts();
    } else {
        bare = bareCasts();
        layer = layerCasts();
    }
    layerQuerySeconds_ += std::chrono::duration<double>(layer).count();
    bareQuerySeconds_ += std::chrono::duration<double>(bare).count();
    // Time spent on measuring alone, kept apart because a normal cast would not have cost it. The
    // first cast, which gives the answer, is outside it.
    probeSeconds_ += std::chrono::duration<double>(Clock::now() - start).count();
    return hit;
}

RaycastHit2D Physics::castRay(Vec2 origin, Vec2 direction, float distance, bool hitTriggers) {
    RaycastHit2D hit;
    Impl& im = *impl_;
    Vec2 d = im.unit(direction);
    // The negated test also rejects a NaN distance. Both cases return an empty hit before any
    // sync.
    if (d == Vec2{} || !(distance > 0)) return hit;
    // Keeps the end point finite when the caller passes an infinite distance. The hit's fraction
    // is relative to this limited length.
    distance = std::min(distance, 1e6f);
    im.sync();
    b2RayCastInput input;
    input.p1 = toB2(origin);
    input.p2 = toB2(origin + d * distance);
    input.maxFraction = 1;
    const b2BroadPhase& broadPhase = im.world.GetContactManager().m_broadPhase;
    NearestRay ray(broadPhase, hitTriggers);
    broadPhase.RayCast(&ray, input);
    if (!ray.hit) return hit;
    hit.collider = colliderOf(ray.hit);
    hit.rigidbody = Impl::bodyOf(*hit.collider);
    hit.point = fromB2(ray.point);
    hit.normal = fromB2(ray.normal);
    hit.fraction = ray.fraction;
    // The direction has unit length, so a fraction of 0.25 on a ray of 8 means 2 units.
    hit.distance = ray.fraction * distance;
    return hit;
}

Collider2D* Physics::overlapPoint(Vec2 point, bool hitTriggers) {
    impl_->sync();
    PointQuery query(toB2(point), hitTriggers);
    b2AABB box;
    box.lowerBound = toB2(point - Vec2{1e-4f, 1e-4f});
    // The small box only selects candidates, for (3, 4) from 2.9999 to 3.0001 in x. PointQuery
    // then tests the exact point, so the margin does not enlarge the shapes.
    box.upperBound = toB2(point + Vec2{1e-4f, 1e-4f});
    impl_->world.QueryAABB(&query, box);
    return query.hit ? colliderOf(query.hit) : nullptr;
}

// Replaces the contents of `out` with one box for each solid piece, so a collider made of several
// pieces appears several times.
void Physics::solidBoxes(std::vector<SolidBox>& out) {
    impl_->sync();
    out.clear();
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) {
        if (!b->IsEnabled()) continue;  // a switched-off body has no shapes in the world
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            // The proxy's box covers the shape at the body's transform (and its last sweep).
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                const b2AABB& box = f->GetAABB(child);
                out.push_back({fromB2(box.lowerBound), fromB2(box.upperBound), colliderOf(f)});
            }
        }
    }
}

// Includes the static bodies made for colliders that have no Rigidbody2D.
int Physics::bodyCount() const {
    return impl_->world.GetBodyCount();
}

bool Physics::anyBodyAwake() const {
    for (const b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsAwake()) return true;
    return false;
}

size_t Physics::queuedContacts() const {
    return impl_->queue.size();
}

BodyLink& Physics::ensureBody(Rigidbody2D& rb) {
    return impl_->ensureBody(rb);
}

// Without a body there is nothing to switch: ensureBody() reads the state when it makes one.
void Physics::bodyStateChanged(Rigidbody2D& rb) {
    BodyLink* l = rb.link_.get();
    if (l && l->body) impl_->refreshOn(*l);
}

void Physics::releaseBody(Rigidbody2D& rb) {
    impl_->releaseBody(rb);
}

// Only queues the collider. Its fixtures are built at the next sync, so fields set in between are
// still taken into account.
void Physics::colliderEnabled(Collider2D& c) {
    ColliderLink& l = c.link_.make();
    l.collider = &c;
    l.physics = this;
    if (!l.attached) impl_->queuePending(c);
}

// Covers both states, waiting and attached. The link itself stays for the next time the collider
// is enabled.
void Physics::colliderDisabled(Collider2D& c) {
    if (!c.link_) return;
    impl_->unqueuePending(c);
    impl_->detach(c);
}

void Physics::releaseCollider(Collider2D& c) {
    colliderDisabled(c);
}

void Physics::colliderShapeChanged(Collider2D& c) {
    ColliderLink* l = c.link_.get();
    // A collider that has no fixtures yet needs no rebuild, since attach() reads the current
    // fields.
    if (!l || !l->attached) return;
    impl_->detach(c);
    impl_->queuePending(c);
}

void Physics::colliderMaterialChanged(Collider2D& c) {
    ColliderLink* l = c.link_.get();
    if (!l || !l->attached) return;
    for (b2Fixture* f : l->fixtures) {
        f->SetFriction(c.friction);
        f->SetRestitution(c.bounciness);
    }
    b2Body* body = l->owner ? l->owner->link_->body : l->staticBody;
    // A contact keeps the values mixed when it was created, so existing ones are recomputed or
    // they would go on with the old material. Frictions of 0.4 and 0.9 mix to 0.6.
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Contact* ct = e->contact;
        if (colliderOf(ct->GetFixtureA()) != &c && colliderOf(ct->GetFixtureB()) != &c) continue;
        ct->ResetFriction();
        ct->ResetRestitution();
    }
}

// Does nothing while the rigidbody has no body in the world.
void Physics::teleport(Rigidbody2D& rb, Vec2 p, float degrees) {
    BodyLink* l = rb.link_.get();
    if (l && l->body) impl_->teleport(*l, p, degrees);
}

}  // namespace engine
