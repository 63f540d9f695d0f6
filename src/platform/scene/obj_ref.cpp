/*
 * Resolves weak handles against the scene on each access, giving null or throwing MissingObject
 * for what is gone, and redirects handles copied during an instantiate.
 */
#include "platform/scene/obj_ref.h"

#include "platform/base/error.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace engine {

// Out of line so every user of a handle links, whatever it includes.

GameObject* ObjRef::get() const {
    return scene_ ? scene_->resolve(index_, gen_) : nullptr;
}

GameObject* ObjRef::operator->() const {
    GameObject* g = get();
    if (!g) throw MissingObject("The object you are trying to access has been destroyed");
    return g;
}

namespace detail {

Component* liveComponent(const ObjRef& obj, uint16_t slot) {
    GameObject* g = obj.get();
    if (!g) return nullptr;
    Component* c = g->componentAt(slot);
    // A dead component still fills its slot until its object is freed, so the index alone is not
    // enough.
    return c && !c->dead() ? c : nullptr;
}

void missingComponent() {
    throw MissingObject("The component you are trying to access has been destroyed");
}

}  // namespace detail

ObjRef::ObjRef(const GameObject* obj) {
    if (obj) *this = obj->ref();
}

ObjRef::ObjRef(const ObjRef& o) : scene_(o.scene_), index_(o.index_), gen_(o.gen_) {
    // Assignment does not remap, so storing the result through operator= cannot re-enter this
    // constructor.
    if (scene_ && scene_->remapping()) *this = scene_->remap(*this);
}

}  // namespace engine
