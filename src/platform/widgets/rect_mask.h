#pragma once
// Clips a UI subtree to its object's rect (scroll viewports).

#include "platform/scene/component.h"

namespace engine {

/// Descendants are drawn and hit only inside this object's rect. The object's own graphic
/// is not clipped.
class RectMask : public Component {};

}  // namespace engine
