#pragma once
// The one base class of every component, engine and game alike.

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/base/math.h"
#include "platform/routine/routine.h"
#include "platform/scene/obj_ref.h"

namespace engine {

class GameObject;
class Scene;
class Time;
class Input;
class Random;
struct Collision2D;
class Collider2D;

/// Hooks a component type actually declares; the scene only calls those.
enum Hook : uint32_t {
    kHookUpdate = 1,
    kHookFixedUpdate = 2,
    kHookLateUpdate = 4,
    kHookCollision = 8,
    kHookTrigger = 16,
};

/// A behaviour attached to a scene object. Hooks are empty; override what you need.
/// Order: awake and onEnable when the object first becomes active (at once inside
/// instantiate), start before the first update, onDisable when hidden or disabled,
/// onDestroy when destroyed.
class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    /// Copies the component's fields; runtime state (object, lifecycle) starts fresh.
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onCollisionEnter(const Collision2D&) {}
    virtual void onTriggerEnter(Collider2D&) {}

    GameObject& gameObject() const { return *object_; }
    /// Handle to the object this component sits on.
    ObjRef obj() const;
    Scene& scene() const;
    Time& time() const;
    Input& input() const;
    Random& random() const;

    bool enabled() const { return enabled_; }
    /// A disabled component gets no update hooks; its routines go on.
    void setEnabled(bool e);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Runs the routine's first step now and keeps it going on this component.
    RoutineHandle startRoutine(Routine r);
    void stopRoutine(RoutineHandle& h);
    void stopAllRoutines();

    // Scene-side state (read by the scene only).
    uint32_t hooks() const { return hooks_; }
    uint16_t slot() const { return slot_; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool dead() const { return dead_; }

  private:
    friend class Scene;
    friend class GameObject;
    using Cloner = Component* (*)(const Component&);
    GameObject* object_ = nullptr;
    Cloner cloner_ = nullptr;
    uint32_t hooks_ = 0;
    uint16_t slot_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool dead_ = false;
};

/// The hooks type T declares itself (inherited empty hooks are skipped by the loop).
template <class T>
constexpr uint32_t declaredHooks() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
        m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
        m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter),
                                  void (Component::*)(const Collision2D&)>)
        m |= kHookCollision;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider2D&)>)
        m |= kHookTrigger;
    return m;
}

}  // namespace engine
