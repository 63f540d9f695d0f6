#include "ui/progress_manager.h"

#include "core/global_variables.h"
#include "economy/booster_manager.h"
#include "levels/level_generator.h"
#include "platform/widgets/slider.h"

namespace tumbrix {

void ProgressManager::checkProgress() {
    GlobalVariables* hub = GlobalVariables::instance;
    if (hub && hub->levelGenerator && progressBarSlider) {
        const LevelGenerator& lg = *hub->levelGenerator;
        // A level without enemies has nothing to show: an empty bar, not a NaN.
        float done = lg.totalEnemy > 0 ? (lg.totalEnemy - lg.enemyLeft) / lg.totalEnemy : 0.0f;
        progressBarSlider->setValue(done);
    }
    checkProgressBooster();
}

void ProgressManager::checkProgressBooster() {
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub || !hub->boosterManager || !progressBarSliderBooster) return;
    float v = hub->boosterManager->getSliderVal();
    // Small progress still shows a visible stretch of the bar.
    progressBarSliderBooster->setValue(v <= 0.3f ? v / 5 + 0.3f : v);
}

}  // namespace tumbrix
