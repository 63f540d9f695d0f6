#include "ui/tutorial_manager.h"

namespace tumbrix {

void TutorialManager::start() {}

void TutorialManager::update() {}

void TutorialManager::initTutorial() {}

void TutorialManager::checkTutorialEnd() {}

engine::Routine TutorialManager::WaitAndDo(float, std::function<void()>) {
    co_return;
}

}  // namespace tumbrix
