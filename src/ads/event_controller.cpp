#include "ads/event_controller.h"

namespace tumbrix {

void EventController::trackLevel(int) {}

void EventController::trackTutorialCompleted() {}

void EventController::trackAllEggsCollected() {}

void EventController::trackInterstitialCompleted() {}

void EventController::trackRewardedCompleted() {}

void EventController::eventCall(const std::string&) {}

void EventController::eventCallNoUnique(const std::string&) {}

void EventController::appStartEvent() {}

void EventController::rewardedCountEvent() {}

void EventController::interstitialCountEvent() {}

engine::Routine EventController::timerProcess() {
    co_return;
}

void EventController::timer() {}

}  // namespace tumbrix
