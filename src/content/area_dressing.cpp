#include "content/area_dressing.h"

#include <cstdlib>
#include <string>

#include "core/global_variables.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tumbrix::content {

namespace {

// The running number of an area named "area-N"; 0 for any other name.
int areaNumber(const std::string& name) {
    const std::string prefix = "area-";
    if (name.rfind(prefix, 0) != 0) return 0;
    return std::atoi(name.c_str() + prefix.size());
}

}  // namespace

engine::ObjRef AreaDressing::choose(int number, int level) const {
    size_t early = layouts.size();
    size_t all = early + (level >= fromLevel ? laterLayouts.size() : 0);
    if (all == 0) return {};
    size_t i = size_t(number < 0 ? -number : number) % all;
    return i < early ? layouts[i] : laterLayouts[i - early];
}

void AreaDressing::start() {
    // A stack built twice in one frame: the first one is already on its way out.
    if (gameObject().destroyPending()) return;
    GlobalVariables* hub = GlobalVariables::instance;
    engine::ObjRef layout = choose(areaNumber(gameObject().name()), hub ? hub->level : 1);
    if (!layout) return;
    // Authored in the area's own frame, so the local copy lands where it was drawn.
    placed = scene().instantiate(layout, obj());
}

}  // namespace tumbrix::content
