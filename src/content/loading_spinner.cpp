/*
 * Runs a bright head around the child dots and fades each dot by how far it lies behind that head.
 */
#include "content/loading_spinner.h"

#include <cmath>

#include "platform/routine/time.h"
#include "platform/scene/game_object.h"
#include "platform/widgets/image.h"

namespace tumbrix::content {

void LoadingSpinner::update() {
    const auto& dots = gameObject().children();
    if (dots.empty()) return;
    double turn = time().unscaledTime() * speed;
    // The whole turns drop out. With 8 dots, 2.25 turns put the head at dot 2, which gets alpha 1,
    // while dot 3 is 7 behind and gets about 0.3.
    double head = (turn - std::floor(turn)) * double(dots.size());
    for (size_t i = 0; i < dots.size(); ++i) {
        auto* img = dots[i]->getComponent<engine::Image>();
        if (!img) continue;
        // Distance behind the bright head, in dots, wrapped around the ring.
        double behind = head - double(i);
        if (behind < 0) behind += double(dots.size());
        float t = float(behind / double(dots.size()));
        img->setAlpha(minAlpha + (1 - minAlpha) * (1 - t));
    }
}

}  // namespace tumbrix::content
