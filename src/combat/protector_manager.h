#pragma once
// Picks and spawns a protector ally.

#include "platform/scene/component.h"

namespace tumbrix {

/// Chooses one of four ally templates and spawns it under the ally container.
class ProtectorManager : public engine::Component {
  public:
    /// Chosen ally, 1 to 4; 0 for none.
    int selectedProtector = 0;
    engine::ObjRef currentProtector;
    engine::ObjRef protector1;
    engine::ObjRef protector2;
    engine::ObjRef protector3;
    engine::ObjRef protector4;
    /// Parent of spawned allies.
    engine::ObjRef container;
    /// The camera's "protectorpoint", found when spawning.
    engine::ObjRef protectorPoint;

    void awake() override;
    /// Chooses ally 1 and spawns it.
    void startProtector();
    /// Chooses ally 1 to 4.
    void selectProtector(int selection);
    /// Clears the choice.
    void resetProtector();
    /// Spawns an ally at the protector point under `parent`.
    void protectorSpawner(engine::ObjRef protectorPrefab, engine::ObjRef parent);

  private:
    /// currentProtector from selectedProtector (1 to 4; other values keep it).
    void setCurrentProtector();
};

}  // namespace tumbrix
