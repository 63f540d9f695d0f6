#pragma once
// The loader scene: loads the game scene and shows the progress.

#include "platform/scene/component.h"

namespace engine {
class Slider;
}  // namespace engine

namespace tumbrix {

/// Loads a scene asynchronously behind a loading screen with a progress slider.
class LoadManager : public engine::Component {
  public:
    /// Shown while loading.
    engine::ObjRef loadingScreen;
    /// Load progress 0..1.
    engine::Ref<engine::Slider> slider;

    /// Starts loading the game scene.
    void start() override;
    /// Shows the loading screen and loads the scene.
    void LoadLevel(int sceneIndex);
    /// Loads the scene and moves the slider until it is done.
    engine::Routine LoadSync(int sceneIndex);
};

}  // namespace tumbrix
