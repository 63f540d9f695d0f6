/*
 * Gives a component access to its scene's services through the object it sits on. The accessors
 * need that object to be set, while the enabled and active checks also work without one.
 */
#include "platform/scene/component.h"

#include "platform/scene/scene.h"

namespace engine {

ObjRef Component::obj() const {
    return object_->ref();
}
Scene& Component::scene() const {
    return object_->scene();
}
Time& Component::time() const {
    return scene().time();
}
Input& Component::input() const {
    return scene().input();
}
Random& Component::random() const {
    return scene().random();
}

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Before attachment only the flag changes, with no scene to notify.
    if (object_) scene().componentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !dead_ && object_ && object_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine r) {
    // A routine on an inactive object never runs (and never outlives its object).
    if (!isActiveAndEnabled() && !(object_ && object_->activeInHierarchy())) return {};
    return scene().routines().start(this, std::move(r));
}

void Component::stopRoutine(RoutineHandle& h) {
    if (h) scene().routines().stop(h);
    // Clearing the caller's handle makes a repeated stop do nothing.
    h = {};
}

void Component::stopAllRoutines() {
    scene().routines().stopOwnedBy(this);
}

}  // namespace engine
