#pragma once
// 2D physics on Box2D: bodies, colliders, contacts. (Filled in by the physics layer.)

#include "platform/component.h"

namespace engine {

class Scene;
class Collider2D : public Component {};
struct Collision2D {};

/// The scene's physics world.
class Physics {
public:
    explicit Physics(Scene& scene) : scene_(scene) {}
    /// One fixed step of `dt` seconds.
    void step(float dt) { (void)dt; }
    /// Delivers the begin-contacts queued by the last step.
    void deliverContacts() {}

private:
    Scene& scene_;
};

}  // namespace engine
