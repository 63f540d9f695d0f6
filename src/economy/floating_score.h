#pragma once
// The "+points" text that rises from a hit and removes itself.

#include <string>

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace tumbrix {

/// Put on the floating-score template: the copy drifts up and is destroyed after `lifetime`.
class FloatingScore : public engine::Component {
  public:
    /// Game seconds the text stays.
    float lifetime = 0.8f;
    /// World units it drifts up meanwhile.
    float rise = 1.2f;

    /// Starts the drift and the removal.
    void start() override;
};

/// Writes `text` in `colour` on the label of a floating text (a UI label or a world text,
/// whichever the template carries); throws MissingObject when `holder` carries neither.
void setFloatingLabel(const engine::ObjRef& holder, const std::string& text, engine::Color colour);

}  // namespace tumbrix
