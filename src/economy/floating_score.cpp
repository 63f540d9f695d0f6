#include "economy/floating_score.h"

#include "platform/base/error.h"
#include "platform/render/world_text.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/widgets/text.h"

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
