/*
 * Wipes the scene's store when the component is enabled; without a store it does nothing, and a
 * failed wipe is logged, not thrown on.
 */
#include "online/remove_data.h"

#include <exception>

#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/store/store.h"

namespace tumbrix {

void RemoveData::onEnable() {
    engine::Store* store = scene().services().store;
    if (!store) return;
    try {
        store->deleteAll();
    } catch (const std::exception& e) {
        engine::log(std::string("RemoveData: ") + e.what());
    }
}

}  // namespace tumbrix
