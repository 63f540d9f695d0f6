/*
 * Picks the colour multiplier for the button's state, disabled before pressed, and lets only
 * usable buttons click.
 */
#include "platform/widgets/button.h"

namespace engine {

Color Button::tint() const {
    if (!interactable) return disabledTint;
    return pressed_ ? pressedTint : normalTint;
}

bool Button::click() {
    if (!isActiveAndEnabled() || !interactable) return false;
    onClick.invoke();
    return true;
}

}  // namespace engine
