#include "platform/input/input.h"

#include <cmath>

namespace engine {

// A press the overlay covers is its own, with the moves and the release that follow; a press
// the game already holds ends in the game even when the overlay opened meanwhile.
bool Input::overlayTakes(const InputEvent& e) {
    bool pointer = e.kind == InputEvent::PointerDown || e.kind == InputEvent::PointerMove ||
                   e.kind == InputEvent::PointerUp;
    if (!pointer) return false;
    if (overlayHeld_) {
        if (e.kind == InputEvent::PointerUp) {
            overlayHeld_ = false;
            if (overlay_) overlay_->pointer(e.position, true);
        }
        return true;
    }
    if (!overlay_ || held_ || e.kind != InputEvent::PointerDown || !overlay_->covers(e.position))
        return false;
    overlayHeld_ = true;
    overlay_->pointer(e.position, false);
    return true;
}

void Input::beginFrame() {
    std::vector<InputEvent> queued;
    queued.swap(queued_);
    frameEvents_.clear();
    down_ = up_ = back_ = false;
    for (InputEvent& e : queued) {
        if (observer_) observer_(e);
        if (overlayTakes(e)) continue;
        frameEvents_.push_back(std::move(e));
        apply(frameEvents_.back());
    }
}

void Input::apply(const InputEvent& e) {
    // A position off every screen (NaN, infinite) would reach the physics as a force: the
    // press or release still counts, at the last position that was a place.
    Vec2 at = std::isfinite(e.position.x) && std::isfinite(e.position.y) ? e.position : pos_;
    switch (e.kind) {
        case InputEvent::PointerDown:
            pos_ = at;
            if (!held_) down_ = true;
            held_ = true;
            break;
        case InputEvent::PointerMove:
            pos_ = at;
            break;
        case InputEvent::PointerUp:
            pos_ = at;
            if (held_) up_ = true;
            held_ = false;
            break;
        case InputEvent::BackKey:
            back_ = true;
            break;
        case InputEvent::Text:
        case InputEvent::Backspace:
        case InputEvent::Enter:
            break;  // the focused field reads them from the events
    }
}

}  // namespace engine
