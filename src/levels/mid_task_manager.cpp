/*
 * Shows four consecutive level numbers with completion marks, in two parallel sets of widgets,
 * when the hub reports a gift pack; otherwise it just hides the panel.
 */
#include "levels/mid_task_manager.h"

#include <string>

#include "core/global_variables.h"
#include "core/perm_data.h"
#include "platform/scene/game_object.h"
#include "platform/widgets/text.h"

namespace tumbrix {

namespace {

void show(const engine::ObjRef& o, bool visible) {
    if (o) o->setActive(visible);
}

// Short lists, empty entries and labels without a usable "text" child are skipped, so a layout may
// leave slots unfilled.
void writeLevel(const std::vector<engine::ObjRef>& labels, size_t i, int level) {
    if (i >= labels.size() || !labels[i]) return;
    engine::ObjRef text = labels[i]->find("text");
    if (engine::Text* t = text ? text->getComponent<engine::Text>() : nullptr)
        t->setText(std::to_string(level));
}

void mark(const std::vector<engine::ObjRef>& marks, size_t i, bool done) {
    if (i < marks.size()) show(marks[i], done);
}

}  // namespace

void MidTaskManager::initTask() {
    GlobalVariables* h = GlobalVariables::instance;
    if (!h || !h->giftpackOn) {
        show(progressPanel, false);
        return;
    }
    show(progressPanel, true);
    const int s = h->permData ? h->permData->savedLevel : 1;
    // Integer division finds the block's first level: saved level 6 gives (5 / 4) * 4 + 1 = 5, so
    // levels 5 to 8 appear with 5 and 6 marked.
    const int blockStart = ((s - 1) / 4) * 4 + 1;
    for (size_t i = 0; i < 4; ++i) {
        const int level = blockStart + int(i);
        writeLevel(levelObject, i, level);
        writeLevel(levelObjectNew, i, level);
        mark(completedObject, i, s >= level);
        mark(completedObjectNew, i, s >= level);
    }
}

}  // namespace tumbrix
