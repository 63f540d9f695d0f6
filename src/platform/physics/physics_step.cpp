// The step: objects moved by code carry their bodies along, then Box2D steps and the bodies carry
// their objects.

#include "platform/physics/physics_world.h"

#include <chrono>

namespace engine {

namespace {

// Whether the object, or any ancestor below `stop`, was moved or reparented after `since` (a
// transform epoch): world poses are composed from these objects only. Stamps come from one
// counter per scene, so a look is a walk up the chain with no hashing.
bool chainMovedSince(const GameObject* g, const GameObject* stop, uint64_t since) {
    // A null `stop` walks up to the root. `stop` itself is left out, so a collider on its body's
    // own object ends the walk at once and counts as unmoved. A stamp equal to `since` is already
    // taken in.
    for (; g && g != stop; g = g->parentPtr())
        if (g->transformStamp() > since) return true;
    return false;
}

}  // namespace

void Physics::Impl::followObject(BodyLink& l) {
    GameObject& g = l.rb->gameObject();
    Vec3 p = g.position();
    float angle = g.rotation() * kDeg2Rad;
    // An ancestor may have moved it back to where the body already is.
    if (p.x != l.lastX || p.y != l.lastY || angle != l.lastAngle)
        l.body->SetTransform(b2Vec2(p.x, p.y), angle);
    if (l.on) l.body->SetAwake(true);
    l.lastX = p.x;
    l.lastY = p.y;
    l.z = p.z;
    l.lastAngle = angle;
    // Stamps up to this epoch now count as seen, so syncChanges passes over this body until
    // something in its chain moves again.
    l.key = scene.transformEpoch();
    Vec3 s = g.lossyScale();
    if (!(s == l.scale)) {
        l.scale = s;
        // Fixtures are built to a scale, so each collider is queued for a rebuild, done by the
        // attachPending that ends syncChanges. The loop runs over a copy, so it holds even if
        // detach edits l.colliders.
        std::vector<Collider2D*> riders = l.colliders;
        for (Collider2D* c : riders) {
            detach(*c);
            queuePending(*c);
        }
    }
}

// Bodies go before colliders, since following a body may detach and queue its colliders; the
// closing attachPending then rebuilds what was queued on the way.
void Physics::Impl::syncChanges() {
    attachPending();
    if (scene.transformEpoch() == syncedEpoch) return;
    movedBodies.clear();
    for (BodyLink* l : bodies)
        if (chainMovedSince(&l->rb->gameObject(), nullptr, l->key)) movedBodies.push_back(l);
    for (BodyLink* l : movedBodies) followObject(*l);
    movedColliders.clear();
    for (ColliderLink* l : tracked) {
        // A collider with a body rides along when the body moves, so only a move between the two
        // counts; without one the whole chain does.
        const GameObject* stop = l->owner ? &l->owner->gameObject() : nullptr;
        if (chainMovedSince(&l->collider->gameObject(), stop, l->key)) movedColliders.push_back(l);
    }
    for (ColliderLink* l : movedColliders) {
        Collider2D& c = *l->collider;
        GameObject& g = c.gameObject();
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
        bool turned = angle != l->staticBody->GetAngle();
        // Noted before the early exit, or a collider moved back to its place would be looked at
        // again on every later change.
        l->key = scene.transformEpoch();
        if (!turned && move.x == 0 && move.y == 0) continue;  // an ancestor moved it back
        // Contacts still describe the old place here, and SetTransform does not wake neighbours,
        // so what rested on the collider is woken before it goes.
        wakeTouching(l->staticBody, nullptr);
        bool slide = !turned && slidesAlongItself(*l, move);
        l->staticBody->SetTransform(b2Vec2(p.x, p.y), angle);
        l->key = scene.transformEpoch();
        if (slide) {
            wakeAhead(*l, move);
        } else {
            // A slide has a direction along one axis, so a zero one matches none and the next
            // slide queries afresh.
            l->aheadDirX = l->aheadDirY = 0;
            wakeAround(*l);
        }
    }
    attachPending();
    syncedEpoch = scene.transformEpoch();
}

// Turns a requested move into the velocity that covers it in one step: 0.5 units at dt 0.02 gives
// 25 units/s. The body's own velocity is saved for afterStep to put back.
void Physics::Impl::beforeStep(BodyLink& l, float dt) {
    if (settingsDiffer(l)) applySettings(l);
    if (!l.on) return;
    b2Body* b = l.body;
    if (l.type == BodyType::Static) {
        l.movePos = l.moveRot = false;
        return;
    }
    if (l.movePos) {
        l.savedVelocity = fromB2(b->GetLinearVelocity());
        b->SetLinearVelocity(toB2((l.posTarget - fromB2(b->GetPosition())) * (1.0f / dt)));
        b->SetAwake(true);
    }
    if (l.moveRot) {
        if (l.constraints & Constraints::FreezeRotation) {
            l.moveRot = false;
        } else {
            l.savedAngularVelocity = b->GetAngularVelocity();
            b->SetAngularVelocity((l.rotTarget * kDeg2Rad - b->GetAngle()) / dt);
            b->SetAwake(true);
        }
    }
    // Comes after the move above, so a frozen axis also cancels that part of a requested move. The
    // position is kept because the step itself can still push the body.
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

void Physics::Impl::afterStep(BodyLink& l) {
    if (!l.on) return;
    b2Body* b = l.body;
    if (l.type != BodyType::Static) {
        bool kinematic = l.type == BodyType::Kinematic;
        if (l.movePos) {
            // A kinematic body lands exactly on the target, free of rounding from the velocity; a
            // dynamic one stays where contacts left it.
            if (kinematic) b->SetTransform(toB2(l.posTarget), b->GetAngle());
            b->SetLinearVelocity(toB2(l.savedVelocity));
            l.movePos = false;
        }
        if (l.moveRot) {
            if (kinematic) b->SetTransform(b->GetPosition(), l.rotTarget * kDeg2Rad);
            b->SetAngularVelocity(l.savedAngularVelocity);
            l.moveRot = false;
        }
        // Runs after the moves, so held axes win over a target.
        if (l.constraints & Constraints::FreezePosition) {
            b2Vec2 p = b->GetPosition();
            b2Vec2 v = b->GetLinearVelocity();
            if (l.constraints & Constraints::FreezePositionX) p.x = l.holdX, v.x = 0;
            if (l.constraints & Constraints::FreezePositionY) p.y = l.holdY, v.y = 0;
            if (p != b->GetPosition()) b->SetTransform(p, b->GetAngle());
            b->SetLinearVelocity(v);
        }
    }
    const b2Vec2& p = b->GetPosition();
    float angle = b->GetAngle();
    if (p.x == l.lastX && p.y == l.lastY && angle == l.lastAngle) return;
    GameObject& g = l.rb->gameObject();
    g.setPosition(Vec3{p.x, p.y, l.z});
    if (angle != l.lastAngle) g.setRotation(angle * kRad2Deg);
    l.lastX = p.x;
    l.lastY = p.y;
    l.lastAngle = angle;
    // Keeps the pose just written from being taken for a move by code.
    l.key = scene.transformEpoch();
}

void Physics::step(float dt) {
    if (!profiling_) return stepOnce(dt);
    auto t0 = std::chrono::steady_clock::now();
    stepOnce(dt);
    physicsSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Physics::stepOnce(float dt) {
    Impl& im = *impl_;
    im.sync();
    if (dt <= 0) return;
    // wakeAhead measures the age of its last look on this clock.
    im.clock += dt;
    for (BodyLink* l : im.bodies) im.beforeStep(*l, dt);
    if (profiling_) {
        // Times Box2D's step alone; step() times the whole call, sync and write-back included.
        auto t0 = std::chrono::steady_clock::now();
        im.world.Step(dt, velocityIterations, positionIterations);
        worldStepSeconds_ +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++worldSteps_;
    } else {
        im.world.Step(dt, velocityIterations, positionIterations);
    }
    for (BodyLink* l : im.bodies) im.afterStep(*l);
    // The write-back above changed transforms; taking in their epoch lets a query right after the
    // step skip the sync.
    im.syncedEpoch = scene_.transformEpoch();
}

void Physics::syncTransforms() {
    if (!profiling_) return impl_->sync();
    auto t0 = std::chrono::steady_clock::now();
    impl_->sync();
    physicsSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace engine
