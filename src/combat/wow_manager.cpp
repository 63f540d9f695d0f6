#include "combat/wow_manager.h"

#include <chrono>
#include <string>

#include "platform/render/world_text.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/text.h"

namespace tumbrix {

namespace {

void setLabel(engine::ObjRef anim, std::string_view word) {
    if (anim->childCount() == 0) return;
    engine::ObjRef inner = anim->child(0);
    if (inner->childCount() == 0) return;
    engine::ObjRef label = inner->child(0);
    if (auto* t = label->getComponent<engine::Text>()) t->setText(std::string(word));
    if (auto* t = label->getComponent<engine::WorldText>()) t->text = std::string(word);
}

}  // namespace

void WowManager::awake() {
    // Nothing pops in the first two seconds of the scene.
    lastWow = time().now();
}

void WowManager::applyWow(engine::ObjRef hitPoint) {
    // Real time: slow motion must not let the exclamations crowd in.
    const engine::WallTime now = time().now();
    if (now - lastWow <= std::chrono::seconds(2)) return;
    if (!wowAnim || !hitPoint) return;
    engine::ObjRef anim = scene().instantiate(wowAnim, hitPoint->position(), 0);
    setLabel(anim, kWords[random().range(0, int(kWords.size()))]);
    anim->setLocalScale(engine::Vec3{0.5f, 0.5f, 1});
    lastWow = now;
}

}  // namespace tumbrix
