/*
 * Drives a five-star rating popup: choosing a star lights the row up to it and records the count,
 * and the rate action later branches on that count. The store page, the e-mail and closing the
 * panel all go through the button manager reached from the shared hub.
 */
#include "ui/rate_us_manager.h"

#include <algorithm>

#include "core/global_variables.h"
#include "core/perm_data.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/widgets/image.h"
#include "ui/game_button_manager.h"

namespace tumbrix {

void RateUsManager::start() {
    lastClicked = 5;
}

void RateUsManager::clickButton(int n) {
    const engine::ObjRef stars[5] = {button1, button2, button3, button4, button5};
    // A star is lit when its zero-based index is below n: n = 3 lights indices 0 to 2 and dims 3
    // and 4.
    for (int i = 0; i < 5; ++i) {
        if (i < n)
            fadeButtonIn(stars[i]);
        else
            fadeButtonOut(stars[i]);
    }
    lastClicked = n;
}

void RateUsManager::fade(engine::ObjRef img, float val) {
    if (!img) return;
    auto* image = img->getComponent<engine::Image>();
    if (!image) return;
    engine::Color c = image->color;
    c.a = std::min(val, 1.0f);
    image->color = c;
}

void RateUsManager::rateIt() {
    GlobalVariables& hub = *GlobalVariables::instance;
    if (lastClicked >= 4) {
        hub.gameButtonManager->rateUs();
        engine::log("SENT!!");
        return;
    }
    engine::log("CLOSED!!");
    hub.gameButtonManager->SendEmail();
    hub.permData->setRatedUs();
    hub.permData->rateUsClicked = true;
    closeIt();
}

void RateUsManager::closeIt() {
    GlobalVariables::instance->gameButtonManager->closeRateUs();
}

}  // namespace tumbrix
