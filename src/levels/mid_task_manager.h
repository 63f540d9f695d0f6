#pragma once
// The level-block progress display: four levels, the ones done marked.

#include <vector>

#include "platform/scene/component.h"

namespace tumbrix {

/// Shows where the saved level sits in its block of four.
class MidTaskManager : public engine::Component {
  public:
    /// Level labels of the block, old and new layout (each has a child "text").
    std::vector<engine::ObjRef> levelObject;
    std::vector<engine::ObjRef> levelObjectNew;
    /// Completion marks of the block, old and new layout.
    std::vector<engine::ObjRef> completedObject;
    std::vector<engine::ObjRef> completedObjectNew;
    engine::ObjRef progressPanel;

    /// Refreshes the block display of the saved level.
    void initTask();
};

}  // namespace tumbrix
