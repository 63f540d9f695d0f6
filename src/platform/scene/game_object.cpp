/*
 * Keeps a scene object's place in the tree and turns local transform values into world ones and
 * back. World values are not stored: they are composed up the parent chain on each call, and the
 * world setters undo the parent's pose before storing a local value. Setters that change a
 * transform stamp the object from a counter shared by the whole scene. Changes of activity, new
 * components and destruction go to the scene, which runs the lifecycle callbacks.
 */
#include "platform/scene/game_object.h"

#include <cmath>

#include "platform/scene/scene.h"

namespace engine {

namespace {
struct Pose {
    Vec2 p;
    float z;
    float rot;
    Vec3 scale;
};

// rotate() with the sines and cosines of the last two angles kept: objects under one turned
// parent (an area lying on its side) ask for the same angle, and its opposite, over and over.
Vec2 turn(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    struct Angle {
        float degrees = 0, c = 1, s = 0;
    };
    thread_local Angle kept[2];
    thread_local int next = 0;
    const Angle* a = kept[0].degrees == degrees   ? &kept[0]
                     : kept[1].degrees == degrees ? &kept[1]
                                                  : nullptr;
    if (!a) {
        Angle& n = kept[next];
        // The two entries are overwritten in turn, so 30 and -30 can both stay until a third angle
        // replaces the older one.
        next ^= 1;
        n = {degrees, std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
        a = &n;
    }
    return {v.x * a->c - v.y * a->s, v.x * a->s + v.y * a->c};
}

// Recursion ends at the root; each level scales the child's offset, turns it, then adds the
// parent's position. With a parent at (10, 0), turned 90 degrees and scaled by 2, a local (1, 0)
// becomes (2, 0), then (0, 2), then world (10, 2).
Pose worldPose(const GameObject* g) {
    Vec3 lp = g->localPosition();
    Pose local{lp.xy(), lp.z, g->localRotation(), g->localScale()};
    const GameObject* parent = g->parentPtr();
    if (!parent) return local;
    Pose pp = worldPose(parent);
    Vec2 scaled{local.p.x * pp.scale.x, local.p.y * pp.scale.y};
    return {pp.p + turn(scaled, pp.rot),
            pp.z + local.z * pp.scale.z,
            pp.rot + local.rot,
            {pp.scale.x * local.scale.x, pp.scale.y * local.scale.y, pp.scale.z * local.scale.z}};
}

// A scale of about zero cannot be undone, so the result is 0 instead of an infinity that would
// spread through the transform.
float safeDiv(float a, float b) {
    return std::fabs(b) > 1e-9f ? a / b : 0.0f;
}
}  // namespace

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (gone_ || activeSelf_ == active) return;
    activeSelf_ = active;
    if (template_) return;
    if (active)
        scene_->objectActivated(this);
    else
        scene_->objectDeactivated(this);
}

void GameObject::setParent(ObjRef parent, bool worldPositionStays) {
    GameObject* p = parent.get();
    // Covers no change, the object itself and its own descendants; a loop in the parent chain
    // would make the upward walks run forever.
    if (p == parent_ || p == this || (p && p->isChildOf(this))) return;
    // World values are read before relinking, since afterwards they would go through the new
    // parent.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = activeInHierarchy_;
    if (parent_) {
        std::erase(parent_->children_, this);
    } else if (!template_) {
        std::erase(scene_->roots_, this);
    }
    parent_ = p;
    ++scene_->hierarchyEpoch_;
    if (p)
        p->children_.push_back(this);
    else if (!template_)
        scene_->roots_.push_back(this);
    if (worldPositionStays) {
        Vec3 ps = p ? p->lossyScale() : Vec3{1, 1, 1};
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        setRotation(wr);
        setPosition(wp);
    }
    // Needed even when the local values stayed the same, because the new parent alone can move the
    // object in the world.
    touchTransform();
    if (template_) return;
    // The callbacks run only if the move changes whether the object is shown; going from one
    // active parent to another is silent.
    bool nowActive = activeSelf_ && (!p || p->activeInHierarchy_);
    if (wasActive && !nowActive) scene_->objectDeactivated(this);
    if (!wasActive && nowActive) scene_->objectActivated(this);
}

ObjRef GameObject::child(int index) const {
    if (index < 0 || index >= int(children_.size()))
        throw MissingObject("Transform child out of bounds: " + std::to_string(index) + " of " +
                            name_);
    return children_[index]->ref();
}

// Takes the first child matching each part and does not go back: with two children named a, a/b
// fails if only the second holds b. An empty path gives none.
ObjRef GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const GameObject* c : cur->children_)
            if (c->name_ == head) {
                next = c;
                break;
            }
        if (!next) return {};
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur == this ? ObjRef() : cur->ref();
}

ObjRef GameObject::findDeep(std::string_view name) const {
    for (const GameObject* c : children_) {
        if (c->name_ == name) return c->ref();
        if (ObjRef r = c->findDeep(name)) return r;
    }
    return {};
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return int(i);
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : (template_ ? scene_->templates_ : scene_->roots_);
    std::erase(list, this);
    // Clamped after the removal, so the index counts the remaining siblings: in a list of 3 the
    // highest place is 2, where setAsLastSibling's huge value lands.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}

bool GameObject::isChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = parent_; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

// Stamps this object alone; children get no new stamp though their world pose moves with it.
void GameObject::touchTransform() {
    transformStamp_ = ++scene_->transformEpoch_;
}

// Writing the value an object already has moves nothing, so it leaves the stamps alone: a
// camera or layer that rewrites its place every physics step then costs the physics layer
// no look over its bodies.
void GameObject::setLocalPosition(Vec3 p) {
    if (p == localPos_) return;
    localPos_ = p;
    touchTransform();
}

void GameObject::setLocalRotation(float degrees) {
    if (degrees == localRot_) return;
    localRot_ = degrees;
    touchTransform();
}

void GameObject::setLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    touchTransform();
}

Vec3 GameObject::position() const {
    if (!parent_) return localPos_;
    Pose p = worldPose(this);
    return {p.p, p.z};
}

void GameObject::setPosition(Vec3 p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    // Undoes worldPose's step backwards. World (10, 2) under a parent at (10, 0), turned 90 and
    // scaled by 2, gives (0, 2), then (2, 0), then local (1, 0).
    Pose pp = worldPose(parent_);
    Vec2 d = turn(p.xy() - pp.p, -pp.rot);
    setLocalPosition(
        {safeDiv(d.x, pp.scale.x), safeDiv(d.y, pp.scale.y), safeDiv(p.z - pp.z, pp.scale.z)});
}

float GameObject::rotation() const {
    float r = localRot_;
    for (const GameObject* g = parent_; g; g = g->parent_) r += g->localRot_;
    return r;
}

void GameObject::setRotation(float degrees) {
    float parentRot = parent_ ? parent_->rotation() : 0;
    setLocalRotation(degrees - parentRot);
}

Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* g = parent_; g; g = g->parent_)
        s = {s.x * g->localScale_.x, s.y * g->localScale_.y, s.z * g->localScale_.z};
    return s;
}

Vec2 GameObject::transformPoint(Vec2 local) const {
    Pose p = worldPose(this);
    return p.p + turn({local.x * p.scale.x, local.y * p.scale.y}, p.rot);
}

Vec2 GameObject::inverseTransformPoint(Vec2 world) const {
    Pose p = worldPose(this);
    Vec2 d = turn(world - p.p, -p.rot);
    return {safeDiv(d.x, p.scale.x), safeDiv(d.y, p.scale.y)};
}

Component* GameObject::attach(std::unique_ptr<Component> c, uint32_t hooks,
                              Component::Cloner cloner) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->hooks_ = hooks;
    raw->cloner_ = cloner;
    // The slot is the index in components_, and Ref handles find the component by it, so entries
    // must not be moved or removed.
    raw->slot_ = uint16_t(components_.size());
    components_.push_back(std::move(c));
    // Comes last, because on an active object it can run awake at once, and awake may already use
    // the object and the slot.
    scene_->componentAdded(raw);
    return raw;
}

void GameObject::destroy(float delay) {
    scene_->destroy(ref(), delay);
}

}  // namespace engine
