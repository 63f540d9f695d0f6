/*
 * Shows the child whose name matches the current skin's key and hides the rest. Each update
 * compares the current index with shown_, so the children are touched just when the choice
 * changes.
 */
#include "content/skin_showcase.h"

#include "core/global_variables.h"
#include "economy/skin_manager.h"
#include "platform/scene/game_object.h"

namespace tumbrix::content {

void SkinShowcase::onEnable() {
    shown_ = -1;
    refresh();
}

void SkinShowcase::update() {
    refresh();
}

void SkinShowcase::refresh() {
    GlobalVariables* hub = GlobalVariables::instance;
    SkinManager* skins = hub ? hub->skinManager : nullptr;
    // Without a hub or manager shown_ stays unchanged, so a later update tries again.
    if (!skins) return;
    const int chosen = skins->current;
    if (chosen == shown_) return;
    shown_ = chosen;
    // An index past the end selects the "default" picture.
    const std::string key = size_t(chosen) < skins->skinModels.size() && chosen >= 0
                                ? skins->skinModels[size_t(chosen)].key
                                : std::string("default");
    engine::GameObject& slot = gameObject();
    for (int i = 0; i < slot.childCount(); ++i) {
        engine::ObjRef pic = slot.child(i);
        pic->setActive(pic->name() == key);
    }
}

}  // namespace tumbrix::content
