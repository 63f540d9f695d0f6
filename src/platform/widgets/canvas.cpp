/*
 * Registers the canvas with its scene's UI while enabled and removes it on disable.
 */
#include "platform/widgets/canvas.h"

#include "platform/scene/scene.h"
#include "platform/widgets/ui.h"

namespace engine {

void Canvas::onEnable() {
    scene().ui().addCanvas(this);
}

void Canvas::onDisable() {
    scene().ui().removeCanvas(this);
}

}  // namespace engine
