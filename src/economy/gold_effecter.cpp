/*
 * Plays a burst of coins on every enable, using the centre and spots that awake collected from the
 * children. Each coin is created at the centre and flies to one spot; its completion callback
 * passes it to settle, which holds, shrinks and destroys it.
 */
#include "economy/gold_effecter.h"

#include <exception>

#include "core/global_variables.h"
#include "device/sound_manager.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tumbrix {

void GoldEffecter::awake() {
    engine::GameObject& self = gameObject();
    centerpoint = self.child(0);
    golds.clear();
    // Collected once, before a burst adds coins under this same object, so coins are not taken for
    // spots.
    for (int i = 1; i < self.childCount(); ++i) golds.push_back(self.child(i));
    seq = scene().tweens().sequence();
}

void GoldEffecter::onEnable() {
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub) return;
    if (hub->soundManager) hub->soundManager->playReward();
    // A missing prefab or centre drops only the coins; the sound has already played.
    if (!hub->goldPrefab || !centerpoint) return;
    engine::Tweens& tweens = scene().tweens();
    for (const engine::ObjRef& spot : golds) {
        if (!spot) continue;
        engine::ObjRef coin =
            scene().instantiate(hub->goldPrefab, centerpoint->position(), 0, obj());
        coin->setLocalScale(1);
        seq.join(tweens.move(coin, spot->position(), kFlightSeconds).onComplete([this, coin] {
            settle(coin);
        }));
    }
}

void GoldEffecter::onDisable() {
    gameObject().setActive(false);
}

void GoldEffecter::settle(engine::ObjRef coin) {
    if (!coin) return;
    int n = scene().random().range(1, 5);
    engine::Tweens& tweens = scene().tweens();
    engine::Sequence s = tweens.sequence();
    // The first tween goes from scale 1 to 1, so it is purely a hold: n = 3 keeps the coin for 0.3
    // s before it shrinks.
    s.append(tweens.scale(coin, 1, n * 0.1f)).append(tweens.scale(coin, 0, kVanishSeconds));
    s.onComplete([coin] {
        try {
            coin->destroy();
        } catch (const std::exception&) {
        }
    });
}

}  // namespace tumbrix
