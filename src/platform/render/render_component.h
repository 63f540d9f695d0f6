#pragma once
// Common base of the components the backend draws in the world.

#include "platform/scene/component.h"

namespace engine {

/// What the backend draws for a render component.
enum class RenderKind { Sprite, Trail, Particles, Text };

/// A component that the renderer draws. Order: larger world z first (farther), then lower
/// `sortingOrder`, then tree order.
class RenderComponent : public Component {
  public:
    /// Breaks ties between objects at the same z: higher draws on top.
    int sortingOrder = 0;
    /// The kind of drawing, so the renderer needs no casts.
    virtual RenderKind renderKind() const = 0;
};

}  // namespace engine
