#pragma once
// A scene object: name, tag, active flag, parent and children, transform, components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace engine {

class Scene;

/// Owned by the scene; code keeps ObjRef handles. Transform values are local unless named
/// otherwise; world values compose through the parents (position, z rotation, scale).
class GameObject {
  public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides; hiding runs onDisable on the active subtree and stops its routines.
    void setActive(bool active);
    /// Objects of a template tree: kept outside the live tree, never called back.
    bool isTemplate() const { return template_; }
    /// Destroy was asked for; the object lives until the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    ObjRef ref() const { return ObjRef(scene_, index_, gen_); }
    Scene& scene() const { return *scene_; }

    // Hierarchy.
    ObjRef parent() const { return parent_ ? parent_->ref() : ObjRef(); }
    GameObject* parentPtr() const { return parent_; }
    /// Moves under `parent` (none: a root). Keeps the world transform unless told not to.
    void setParent(ObjRef parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    /// Child by index; throws MissingObject when out of range.
    ObjRef child(int index) const;
    const std::vector<GameObject*>& children() const { return children_; }
    /// Descendant by relative path of child names ("characterarea/level"); none if absent.
    ObjRef find(std::string_view path) const;
    /// First descendant (any depth) with this name; none if absent.
    ObjRef findDeep(std::string_view name) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    void setAsFirstSibling() { setSiblingIndex(0); }
    bool isChildOf(const GameObject* ancestor) const;

    // Transform.
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p);
    float localRotation() const { return localRot_; }
    void setLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    void setLocalScale(float s) { setLocalScale({s, s, s}); }
    Vec3 position() const;
    void setPosition(Vec3 p);
    void setPosition(Vec2 p) { setPosition(Vec3{p, position().z}); }
    /// World rotation about z in degrees.
    float rotation() const;
    void setRotation(float degrees);
    Vec3 lossyScale() const;
    void translate(Vec3 d) { setPosition(position() + d); }
    /// Local point → world point.
    Vec2 transformPoint(Vec2 local) const;
    /// World point → local point.
    Vec2 inverseTransformPoint(Vec2 world) const;
    /// World direction of local +y / +x.
    Vec2 up() const { return rotate({0, 1}, rotation()); }
    Vec2 right() const { return rotate({1, 0}, rotation()); }

    // Components.
    template <class T, class... Args>
    T* addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    int componentCount() const { return int(components_.size()); }
    Component* componentAt(int slot) const {
        return slot >= 0 && slot < int(components_.size()) ? components_[slot].get() : nullptr;
    }

    /// Destroys at the end of this frame (or after `delay` seconds of game time).
    void destroy(float delay = 0);

    /// The scene's transform epoch at this object's last change (physics syncs on it).
    uint64_t transformStamp() const { return transformStamp_; }
    /// Physics body driving this object, if any (set by the physics layer).
    void* bodyLink = nullptr;

  private:
    friend class Scene;
    GameObject(Scene* s, std::string name) : scene_(s), name_(std::move(name)) {}
    Component* attach(std::unique_ptr<Component> c, uint32_t hooks, Component::Cloner cloner);
    void touchTransform();
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool destroyPending_ = false;
    bool gone_ = false;
    uint32_t index_ = 0;
    uint32_t gen_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPos_{};
    float localRot_ = 0;
    Vec3 localScale_{1, 1, 1};
    uint64_t transformStamp_ = 0;
};

// ---- templates ----

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    Component::Cloner cloner = [](const Component& src) -> Component* {
        return new T(static_cast<const T&>(src));
    };
    return static_cast<T*>(attach(std::move(c), declaredHooks<T>(), cloner));
}

template <class T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (!c->dead())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->dead())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return;
    if (!includeInactive && template_ && !activeSelf_) return;
    for (auto& c : components_) {
        if (c->dead()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (GameObject* ch : children_) {
        ch->collect(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collect(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collect(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (T* t = g->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
