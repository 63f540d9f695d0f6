#pragma once
// Weak handles to scene objects and components.

#include <cstddef>
#include <cstdint>

namespace engine {

class GameObject;
class Scene;
class Component;

/// Weak handle to a scene object (slot index + generation). A destroyed object's handle
/// compares equal to nullptr; calling through it throws MissingObject.
class ObjRef {
  public:
    ObjRef() = default;
    ObjRef(std::nullptr_t) {}
    ObjRef(const GameObject* obj);
    /// Copies made while a template is instantiated point into the new copy.
    ObjRef(const ObjRef& o);
    ObjRef& operator=(const ObjRef& o) = default;

    /// The object, or nullptr when it is gone.
    GameObject* get() const;
    /// The object; throws MissingObject when it is gone.
    GameObject* operator->() const;
    GameObject& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjRef& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const GameObject* o) const { return get() == o; }

    uint32_t index() const { return index_; }
    uint32_t generation() const { return gen_; }

  private:
    friend class Scene;
    friend class GameObject;
    ObjRef(Scene* s, uint32_t index, uint32_t gen) : scene_(s), index_(index), gen_(gen) {}
    Scene* scene_ = nullptr;
    uint32_t index_ = 0;
    uint32_t gen_ = 0;
};

namespace detail {
/// The live component at a slot of the object, or nullptr when either is gone.
Component* liveComponent(const ObjRef& obj, uint16_t slot);
/// Throws MissingObject for a component handle that no longer resolves.
[[noreturn]] void missingComponent();
}  // namespace detail

/// Weak handle to a component: its object plus its place among the object's components.
/// Implicitly made from a component pointer; instantiate remaps it like ObjRef.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* c) {
        if (c) {
            obj_ = c->obj();
            slot_ = c->slot();
        }
    }
    T* get() const { return static_cast<T*>(detail::liveComponent(obj_, slot_)); }
    T* operator->() const {
        T* t = get();
        if (!t) detail::missingComponent();
        return t;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* o) const { return get() == o; }
    /// The object the component sits on.
    ObjRef gameObject() const { return obj_; }

  private:
    ObjRef obj_;
    uint16_t slot_ = 0;
};

}  // namespace engine
