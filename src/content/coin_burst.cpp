/*
 * Moves a ring of coins through flying out, holding and shrinking, then switches its own object
 * off. onEnable restarts the clock, and pose works out positions and scale from the elapsed time
 * alone, so no frame depends on the one before.
 */
#include "content/coin_burst.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/rect_transform.h"
#include "platform/time.h"

namespace tumbrix::content {

void CoinBurst::onEnable() {
    elapsed_ = 0;
    pose(0);
}

void CoinBurst::update() {
    elapsed_ += time().unscaledDeltaTime();
    if (elapsed_ >= flyTime + holdTime + shrinkTime) {
        gameObject().setActive(false);
        return;
    }
    pose(elapsed_);
}

void CoinBurst::pose(float t) {
    const auto& coins = gameObject().children();
    float out = std::clamp(t / flyTime, 0.0f, 1.0f);
    // Halfway through the flight 0.5 becomes 0.75, so the coins start fast and slow down.
    out = 1 - (1 - out) * (1 - out);  // eases out
    float shrink = std::clamp((t - flyTime - holdTime) / shrinkTime, 0.0f, 1.0f);
    float scale = out * (1 - shrink);
    for (size_t i = 0; i < coins.size() && i < spots.size(); ++i) {
        // The ring drifts up a little while it holds, toward the gold counter.
        engine::Vec2 at = spots[i] * out;
        at.y += 60 * std::clamp((t - flyTime) / (holdTime + shrinkTime), 0.0f, 1.0f);
        if (auto* rt = coins[i]->getComponent<engine::RectTransform>()) rt->setAnchoredPosition(at);
        coins[i]->setLocalScale(scale);
    }
}

}  // namespace tumbrix::content
