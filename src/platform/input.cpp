/*
 * Turns the events queued since the last frame into this frame's input state. One-frame flags,
 * typed text and the backspace count start afresh, while the held state and position carry over.
 */
#include "platform/input.h"

namespace engine {

void Input::beginFrame() {
    frameEvents_.swap(queued_);
    queued_.clear();
    down_ = up_ = back_ = enter_ = false;
    backspaces_ = 0;
    typed_.clear();
    for (const InputEvent& e : frameEvents_) {
        switch (e.kind) {
            case InputEvent::PointerDown:
                pos_ = e.position;
                // A repeated press while held is no new press. A press and release within one
                // frame set both down_ and up_ and leave held_ false.
                if (!held_) down_ = true;
                held_ = true;
                break;
            case InputEvent::PointerMove:
                pos_ = e.position;
                break;
            case InputEvent::PointerUp:
                pos_ = e.position;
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
