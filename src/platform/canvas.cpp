/*
 * Registers a canvas with its scene's UI while enabled and unregisters it when disabled.
 */
#include "platform/canvas.h"

#include "platform/scene.h"
#include "platform/ui.h"

namespace engine {

void Canvas::onEnable() {
    scene().ui().addCanvas(this);
}

void Canvas::onDisable() {
    scene().ui().removeCanvas(this);
}

}  // namespace engine
