#pragma once
// Showing and hiding scene objects that may be missing: a panel or label the scene did not
// provide is simply left alone.

#include "platform/scene/game_object.h"
#include "platform/scene/obj_ref.h"

namespace tumbrix {

/// Shows (or hides) `o`; nothing when it is none.
inline void show(const engine::ObjRef& o, bool visible = true) {
    if (o) o->setActive(visible);
}

/// Hides `o`; nothing when it is none.
inline void hide(const engine::ObjRef& o) {
    show(o, false);
}

/// `o` exists and is itself shown (whatever its parents are).
inline bool showing(const engine::ObjRef& o) {
    return o && o->activeSelf();
}

}  // namespace tumbrix
