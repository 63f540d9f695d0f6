/*
 * Forwards the component's calls to its Box2D body, which works in radians while callers use
 * degrees. The body is reached through link_: onEnable has Physics ensure it, onDisable reports
 * the change of state, and onDestroy or the destructor releases it. Without a body, velocities are
 * kept as start values, poses are read from and written to the object, and forces are dropped.
 */
#include "platform/physics/rigidbody2d.h"

#include <cmath>

#include <box2d/box2d.h>

#include "platform/physics/body_link.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace engine {

namespace {
b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (link_ && link_->physics) link_->physics->releaseBody(*this);
}

void Rigidbody2D::onEnable() {
    Physics& physics = scene().physics();
    physics.ensureBody(*this);
    physics.bodyStateChanged(*this);
}

void Rigidbody2D::onDisable() {
    if (link_ && link_->physics) link_->physics->bodyStateChanged(*this);
}

void Rigidbody2D::onDestroy() {
    if (link_ && link_->physics) link_->physics->releaseBody(*this);
}

// Tests both levels, because a link can be there without a body; the methods below check this
// before they touch link_->body.
bool Rigidbody2D::hasBody() const {
    return link_ && link_->body;
}

Vec2 Rigidbody2D::velocity() const {
    if (hasBody()) return fromB2(link_->body->GetLinearVelocity());
    return link_ ? link_->startVelocity : Vec2{};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (hasBody())
        link_->body->SetLinearVelocity(toB2(v));
    else
        link_.make().startVelocity = v;
}

float Rigidbody2D::angularVelocity() const {
    if (hasBody()) return link_->body->GetAngularVelocity() * kRad2Deg;
    return link_ ? link_->startAngularVelocity : 0;
}

// The start value stays in degrees, as angularVelocity() returns it unconverted. Only a live body
// gets radians: 180 becomes about 3.14.
void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (hasBody())
        link_->body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
    else
        link_.make().startAngularVelocity = degreesPerSecond;
}

void Rigidbody2D::addForce(Vec2 force, ForceMode mode) {
    // Box2D would carry a NaN through every later step.
    if (!hasBody() || !std::isfinite(force.x) || !std::isfinite(force.y)) return;
    // The final true wakes a sleeping body, which Box2D would otherwise leave unmoved.
    if (mode == ForceMode::Force)
        link_->body->ApplyForceToCenter(toB2(force), true);
    else
        link_->body->ApplyLinearImpulseToCenter(toB2(force), true);
}

void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 point, ForceMode mode) {
    if (!hasBody()) return;
    if (mode == ForceMode::Force)
        link_->body->ApplyForce(toB2(force), toB2(point), true);
    else
        link_->body->ApplyLinearImpulse(toB2(force), toB2(point), true);
}

void Rigidbody2D::addTorque(float torque, ForceMode mode) {
    if (!hasBody()) return;
    if (mode == ForceMode::Force)
        link_->body->ApplyTorque(torque, true);
    else
        link_->body->ApplyAngularImpulse(torque, true);
}

// Only records a target, so position() does not change here, and a second call before the target
// is used replaces it. The flag is separate from moveRotation's, so both can be pending.
void Rigidbody2D::movePosition(Vec2 position) {
    BodyLink& l = link_.make();
    l.movePos = true;
    l.posTarget = position;
}

void Rigidbody2D::moveRotation(float degrees) {
    BodyLink& l = link_.make();
    l.moveRot = true;
    l.rotTarget = degrees;
}

Vec2 Rigidbody2D::position() const {
    if (hasBody()) return fromB2(link_->body->GetPosition());
    return gameObject().position().xy();
}

float Rigidbody2D::rotation() const {
    // Box2D does not wrap the angle, so two full turns read as 720.
    if (hasBody()) return link_->body->GetAngle() * kRad2Deg;
    return gameObject().rotation();
}

void Rigidbody2D::setPosition(Vec2 p) {
    // teleport takes a whole pose, so the current rotation is passed along to keep it.
    if (hasBody())
        link_->physics->teleport(*this, p, rotation());
    else
        gameObject().setPosition(p);
}

void Rigidbody2D::setRotation(float degrees) {
    if (hasBody())
        link_->physics->teleport(*this, position(), degrees);
    else
        gameObject().setRotation(degrees);
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    if (hasBody()) return fromB2(link_->body->GetWorldCenter());
    return gameObject().position().xy();
}

void Rigidbody2D::sleep() {
    // Box2D also zeroes the velocities and pending forces of a body put to sleep.
    if (hasBody()) link_->body->SetAwake(false);
}

void Rigidbody2D::wakeUp() {
    if (hasBody()) link_->body->SetAwake(true);
}

bool Rigidbody2D::isSleeping() const {
    return hasBody() && !link_->body->IsAwake();
}

}  // namespace engine
