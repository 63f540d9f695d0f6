/*
 * Starts an asynchronous scene load and polls it once a frame, feeding the slider, until it
 * reports done; start() begins scene 1 directly, while LoadLevel() shows the loading screen first.
 */
#include "core/load_manager.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/widgets/slider.h"

namespace tumbrix {

void LoadManager::start() {
    startRoutine(LoadSync(1));
}

void LoadManager::LoadLevel(int sceneIndex) {
    if (loadingScreen) loadingScreen->setActive(true);
    startRoutine(LoadSync(sceneIndex));
}

engine::Routine LoadManager::LoadSync(int sceneIndex) {
    std::shared_ptr<engine::SceneLoad> load = scene().loadSceneAsync(sceneIndex);
    for (;;) {
        if (load->isDone) co_return;
        // A raw 0.45 shows as 0.5; anything from 0.9 up shows as full.
        float progress = std::clamp(load->progress / 0.9f, 0.0f, 1.0f);
        if (slider) slider->setValue(progress);
        engine::log(std::to_string(progress));
        co_await engine::nextFrame();
    }
}

}  // namespace tumbrix
