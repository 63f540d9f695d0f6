#include "economy/floating_score.h"

#include "platform/ease.h"
#include "platform/error.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/tween.h"
#include "platform/world_text.h"

namespace tumbrix {

void FloatingScore::start() {
    engine::GameObject& self = gameObject();
    scene()
        .tweens()
        .moveY(obj(), self.position().y + rise, lifetime)
        .setEase(engine::Ease::OutQuad);
    self.destroy(lifetime);
}

void setFloatingLabel(const engine::ObjRef& holder, const std::string& text, engine::Color colour) {
    if (!holder) throw engine::MissingObject("the floating text has no label");
    if (auto* t = holder->getComponent<engine::Text>()) {
        t->setColor(colour);
        t->setText(text);
    } else if (auto* w = holder->getComponent<engine::WorldText>()) {
        w->color = colour;
        w->text = text;
    } else {
        throw engine::MissingObject("the floating text has no label");
    }
}

}  // namespace tumbrix
