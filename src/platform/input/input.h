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

/// A layer over the whole scene (a full-screen ad) that takes the pointer before the game and
/// its UI: while it covers a point, a press or release there goes to it alone.
class InputOverlay {
  public:
    virtual ~InputOverlay() = default;
    /// A press at `p` would go to the layer.
    virtual bool covers(Vec2 p) const = 0;
    /// The layer takes a press (`up` false) or a release at `p`.
    virtual void pointer(Vec2 p, bool up) = 0;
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
    /// The layer over the scene that takes the pointer first (none: the game gets it all).
    void setOverlay(InputOverlay* overlay) { overlay_ = overlay; }
    InputOverlay* overlay() const { return overlay_; }

  private:
    bool overlayTakes(const InputEvent& e);
    void apply(const InputEvent& e);

    std::vector<InputEvent> queued_;
    std::vector<InputEvent> frameEvents_;
    std::function<void(const InputEvent&)> observer_;
    InputOverlay* overlay_ = nullptr;
    // The overlay took the press being held: its moves and release are the overlay's too.
    bool overlayHeld_ = false;
    Vec2 pos_{};
    bool down_ = false, held_ = false, up_ = false, back_ = false;
};

}  // namespace engine
