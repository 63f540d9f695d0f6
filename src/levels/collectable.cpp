/*
 * Loads one set's progress, with the count from the store and the target from the remote values,
 * and writes both to its icon.
 */
#include "levels/collectable.h"

#include "core/global_variables.h"
#include "online/remote_data_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/store.h"
#include "platform/widgets/text.h"

namespace tumbrix {

void Collectable::loadData() {
    GlobalVariables* h = GlobalVariables::instance;
    engine::Store* store = h ? h->scene().services().store : nullptr;
    collected = store ? store->getInt(getCollectedIndex(), 0) : 0;
    toBeCollected =
        h && h->remoteDataManager ? int(h->remoteDataManager->getData("collectable_" + name)) : 0;
}

void Collectable::setText() {
    engine::ObjRef text = UIItem ? UIItem->find("Text") : engine::ObjRef{};
    if (engine::Text* t = text ? text->getComponent<engine::Text>() : nullptr)
        t->setText(std::to_string(collected) + "/" + std::to_string(toBeCollected));
}

// Builds the key that loadData reads and CollectableManager writes, such as
// "clctbl:egg:collected"; a changed format would lose sight of counts already saved.
std::string Collectable::getCollectedIndex() {
    return "clctbl:" + name + ":collected";
}

}  // namespace tumbrix
