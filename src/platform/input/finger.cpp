/*
 * Splits a tap over two calls, remembering the point so the release lands where the press did.
 */
#include "platform/input/finger.h"

#include "platform/input/input.h"

namespace engine {

void Finger::tap(Vec2 p) {
    at_ = p;
    down_ = true;
    input_.pushPointerDown(p);
}

bool Finger::step() {
    if (!down_) return false;
    down_ = false;
    input_.pushPointerUp(at_);
    return true;
}

}  // namespace engine
