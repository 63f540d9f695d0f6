/*
 * Polls the fuel countdown label through the global hub and writes its string to the label on this
 * object, doing nothing while a link in that chain is missing.
 */
#include "content/mirror_text.h"

#include "core/global_variables.h"
#include "economy/fuel_recover_manager.h"
#include "platform/scene/game_object.h"
#include "platform/widgets/text.h"

namespace tumbrix::content {

void MirrorText::update() {
    const GlobalVariables* hub = GlobalVariables::instance;
    if (!hub || !hub->fuelRecoverManager || !hub->fuelRecoverManager->countDownText) return;
    auto* own = gameObject().getComponent<engine::Text>();
    const engine::Text& source = *hub->fuelRecoverManager->countDownText;
    // Writing just on a difference avoids setting the same string each frame; the pointer test
    // stops a label from mirroring itself.
    if (own && own != &source && own->text() != source.text()) own->setText(source.text());
}

}  // namespace tumbrix::content
