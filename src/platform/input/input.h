#pragma once
// Pointer and back-key input in reference-screen pixels (origin bottom-left).

#include <functional>
#include <string>
#include <vector>

#include "platform/base/math.h"

namespace engine {

/// The reference screen: 1080 × 1920 whatever the window's size.
struct Screen {
    int width = 1080;
    int height = 1920;
    /// Dots per inch the game may scale gestures by (a phone-like default).
    float dpi = 400;
};

/// One raw input event, fed by a backend or a script before the frame.
struct InputEvent {
    enum Kind { PointerDown, PointerMove, PointerUp, BackKey, Text, Backspace, Enter };
    Kind kind;
    Vec2 position{};
    std::string text;
};

/// Input state of the current frame.
class Input {
  public:
    /// Primary pointer went down / is down / went up this frame.
    bool pointerDown() const { return down_; }
    bool pointerHeld() const { return held_; }
    bool pointerUp() const { return up_; }
    /// Last known pointer position in reference pixels.
    Vec3 mousePosition() const { return {pos_, 0}; }
    Vec2 pointerPosition() const { return pos_; }
    /// The back key (Escape) was pressed this frame.
    bool backKeyDown() const { return back_; }
    /// Text typed this frame, and edit keys, for the focused input field.
    const std::string& typedText() const { return typed_; }
    int backspaces() const { return backspaces_; }
    bool enterPressed() const { return enter_; }
    /// Events of this frame in order (the UI replays presses and releases from them).
    const std::vector<InputEvent>& events() const { return frameEvents_; }

    /// Queues an event for the next frame.
    void push(InputEvent e) { queued_.push_back(std::move(e)); }
    void pushPointerDown(Vec2 p) { push({InputEvent::PointerDown, p, {}}); }
    void pushPointerMove(Vec2 p) { push({InputEvent::PointerMove, p, {}}); }
    void pushPointerUp(Vec2 p) { push({InputEvent::PointerUp, p, {}}); }
    void pushBackKey() { push({InputEvent::BackKey, {}, {}}); }
    void pushText(std::string t) { push({InputEvent::Text, {}, std::move(t)}); }

    /// The loop: turns the queued events into this frame's state.
    void beginFrame();
    /// Sees every event as its frame takes it (recording a run).
    void setObserver(std::function<void(const InputEvent&)> observer) {
        observer_ = std::move(observer);
    }

  private:
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> frameEvents_;
    std::function<void(const InputEvent&)> observer_;
    Vec2 pos_{};
    bool down_ = false, held_ = false, up_ = false, back_ = false, enter_ = false;
    int backspaces_ = 0;
    std::string typed_;
};

}  // namespace engine
