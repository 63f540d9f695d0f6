/*
 * Forwards calls from bodies and colliders to a private implementation that holds the Box2D world,
 * the body list, the lists of pending and tracked colliders, and the contact queue. Enabling a
 * collider only queues it, and its fixtures are made when the pending list is next attached. A
 * shape change therefore detaches the collider and queues it again, while friction and bounciness
 * are written straight to the live fixtures and their contacts. Changes to a body or collider that
 * is not in the world yet are skipped here, because building it reads the current fields.
 */
#include "platform/physics/physics.h"

#include "platform/physics/physics_world.h"

namespace engine {

Physics::Physics(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this, scene)) {}

Physics::~Physics() {
    // The scene has destroyed its objects by now; cut whatever link is left.
    for (BodyLink* l : impl_->bodies) {
        l->physics = nullptr;
        l->body = nullptr;
        for (Collider2D* c : l->colliders) c->link_->physics = nullptr;
    }
    // Static colliders are in no body's list, so they are reached through the tracked list;
    // colliders still waiting for fixtures are reached through the pending one.
    for (ColliderLink* l : impl_->tracked) l->physics = nullptr;
    for (Collider2D* c : impl_->pending) c->link_->physics = nullptr;
}

Vec2 Physics::gravity() const {
    return fromB2(impl_->world.GetGravity());
}

void Physics::setGravity(Vec2 g) {
    impl_->world.SetGravity(toB2(g));
}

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

void Physics::bodyStateChanged(Rigidbody2D& rb) {
    BodyLink* l = rb.link_.get();
    if (l && l->body) impl_->refreshOn(*l);
}

void Physics::releaseBody(Rigidbody2D& rb) {
    impl_->releaseBody(rb);
}

void Physics::colliderEnabled(Collider2D& c) {
    ColliderLink& l = c.link_.make();
    l.collider = &c;
    l.physics = this;
    if (!l.attached) impl_->queuePending(c);
}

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
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Contact* ct = e->contact;
        if (colliderOf(ct->GetFixtureA()) != &c && colliderOf(ct->GetFixtureB()) != &c) continue;
        // A Box2D contact keeps the friction and restitution mixed when it was created, so
        // contacts that already exist have to mix them again from the fixtures.
        ct->ResetFriction();
        ct->ResetRestitution();
    }
}

void Physics::teleport(Rigidbody2D& rb, Vec2 p, float degrees) {
    BodyLink* l = rb.link_.get();
    if (l && l->body) impl_->teleport(*l, p, degrees);
}

}  // namespace engine
