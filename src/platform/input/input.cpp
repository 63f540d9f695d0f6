#include "platform/input/input.h"

#include <cmath>

namespace engine {

void Input::beginFrame() {
    frameEvents_.swap(queued_);
    queued_.clear();
    down_ = up_ = back_ = enter_ = false;
    backspaces_ = 0;
    typed_.clear();
    for (const InputEvent& e : frameEvents_) {
        if (observer_) observer_(e);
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
                typed_ += e.text;
                break;
            case InputEvent::Backspace:
                ++backspaces_;
                break;
            case InputEvent::Enter:
                enter_ = true;
                break;
        }
    }
}

}  // namespace engine
