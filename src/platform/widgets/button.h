#pragma once
// A clickable UI element.

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/widgets/listeners.h"

namespace engine {

/// Clicked by a press and a release on it (see Ui for the hit rules). Presses reach it
/// through the topmost raycast-target graphic on its object or its descendants. The drawer
/// reads tint() and visualScale() for the pressed and disabled looks.
class Button : public Component {
  public:
    /// Listeners run on each click, in the order added.
    Listeners<> onClick;
    /// Off: presses are still taken (nothing beneath gets them) but never click.
    bool interactable = true;
    /// Colour multipliers of the button's graphic in each state.
    Color normalTint = Color::white();
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    /// Drawn scale while pressed (1: no change).
    float pressedScale = 1;

    bool isInteractable() const { return interactable; }
    void setInteractable(bool on) { interactable = on; }
    /// Held down by the pointer that pressed it, and the pointer is over it.
    bool pressed() const { return pressed_; }
    Color tint() const;
    float visualScale() const { return pressed_ ? pressedScale : 1; }

    /// Runs the listeners when the button is active, enabled and interactable; true if it did.
    bool click();

    void onDisable() override { pressed_ = false; }

  private:
    friend class Ui;
    bool pressed_ = false;
};

}  // namespace engine
