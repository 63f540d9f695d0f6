// Bodies: a Rigidbody2D's Box2D body, made on demand, kept in step with its settings.

#include "platform/physics/physics_world.h"

#include <algorithm>

namespace engine {

namespace {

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

}  // namespace

// Returns an existing body at once, so callers can ask whenever they need one. A new body takes
// its pose from the object and its velocity from the values kept in the link. Angles are degrees
// on the engine side and radians in Box2D.
BodyLink& Physics::Impl::ensureBody(Rigidbody2D& rb) {
    BodyLink& l = rb.link_.make();
    if (l.body) return l;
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
    rememberSettings(l, rb);
    l.on = def.enabled;
    l.key = scene.transformEpoch();
    l.scale = g.lossyScale();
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
        if (!cl || !cl->attached || cl->owner == &rb) continue;
        // A collider with another body nearer to it than this one stays where it is.
        if (c->gameObject().getComponentInParent<Rigidbody2D>() != &rb) continue;
        detach(*c);
        queuePending(*c);
    }
    return l;
}

// Box2D derives mass from fixture density, which is 1 for each fixture here, so the result is
// rescaled to the wanted mass. If the shapes weigh 4 and the wanted mass is 2, the inertia is
// halved and the centre stays put. Box2D recomputes mass when fixtures or the body type change, so
// this has to run again after either.
void Physics::Impl::applyMass(BodyLink& l) {
    b2Body* b = l.body;
    if (b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    // Box2D replaces a mass of zero or less with 1, so tiny or negative settings are raised to a
    // small positive value first.
    float m = std::max(l.mass, 1e-6f);
    if (b->GetFixtureList() && md.mass > 0) {
        md.I *= m / md.mass;  // same shape, scaled density
    } else {
        md.center.SetZero();
        // Without shapes to weigh, the body gets the inertia of a uniform disc of radius 0.5: half
        // of m times 0.25, so mass 2 gives 0.25.
        md.I = 0.125f * m;
    }
    md.mass = m;
    b->SetMassData(&md);
}

void Physics::Impl::rememberSettings(BodyLink& l, const Rigidbody2D& rb) {
    l.type = rb.bodyType;
    l.mass = rb.mass;
    l.gravityScale = rb.gravityScale;
    l.linearDrag = rb.linearDrag;
    l.angularDrag = rb.angularDrag;
    l.constraints = rb.constraints;
    l.detection = rb.collisionDetection;
    l.simulated = rb.simulated;
}

void Physics::Impl::applySettings(BodyLink& l) {
    const Rigidbody2D& rb = *l.rb;
    b2Body* b = l.body;
    if (rb.bodyType != l.type) b->SetType(toB2(rb.bodyType));
    b->SetGravityScale(rb.gravityScale);
    b->SetLinearDamping(rb.linearDrag);
    b->SetAngularDamping(rb.angularDrag);
    bool fixed = (rb.constraints & Constraints::FreezeRotation) != 0;
    if (fixed != b->IsFixedRotation()) b->SetFixedRotation(fixed);
    b->SetBullet(rb.collisionDetection == CollisionDetection::Continuous);
    // Must come before applyMass, which reads the mass from the link and not from the component.
    rememberSettings(l, rb);
    applyMass(l);
    refreshOn(l);
}

void Physics::Impl::refreshOn(BodyLink& l) {
    bool want = wantOn(*l.rb);
    if (want == l.on) return;
    ++bodiesEpoch;
    // Done while the body still has its contacts; disabling it destroys them.
    if (!want) wakeTouching(l.body, nullptr);
    l.body->SetEnabled(want);
    if (want) l.body->SetAwake(true);
    l.on = want;
}

void Physics::Impl::releaseBody(Rigidbody2D& rb) {
    BodyLink* l = rb.link_.get();
    if (!l || !l->body) return;
    std::vector<Collider2D*> riders;
    riders.swap(l->colliders);
    // The riders' fixtures go with the body (their end-contacts come first).
    wakeTouching(l->body, nullptr);
    world.DestroyBody(l->body);
    l->body = nullptr;
    for (Collider2D* c : riders) {
        ColliderLink& cl = *c->link_;
        // DestroyBody has already freed these fixtures, so the pointers are dropped without
        // destroying them one by one.
        cl.fixtures.clear();
        cl.owner = nullptr;
        cl.attached = false;
        untrack(cl);
        if (!c->dead() && c->isActiveAndEnabled()) queuePending(*c);
    }
    // The last body fills the gap, so removal does not shift the list: taking index 1 out of four
    // moves the body at index 3 there.
    BodyLink* last = bodies.back();
    bodies[l->index] = last;
    last->index = l->index;
    bodies.pop_back();
    // Has to be last: when this body is itself the last in the list, the lines above write its old
    // index back.
    l->index = -1;
}

void Physics::Impl::teleport(BodyLink& l, Vec2 p, float degrees) {
    GameObject& g = l.rb->gameObject();
    l.body->SetTransform(toB2(p), degrees * kDeg2Rad);
    if (l.on) l.body->SetAwake(true);
    g.setPosition(Vec3{p, g.position().z});
    g.setRotation(degrees);
    l.lastX = p.x;
    l.lastY = p.y;
    l.lastAngle = l.body->GetAngle();
    // Read after both setters, so the object's own move here is not later taken for one made by
    // game code.
    l.key = scene.transformEpoch();
}

}  // namespace engine
