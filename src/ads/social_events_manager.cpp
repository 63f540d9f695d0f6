#include "ads/social_events_manager.h"

namespace tumbrix {

void SocialEventsManager::awake() {}

void SocialEventsManager::LogLevelStartedEvent(const std::string&) {}

void SocialEventsManager::LogLevelRestartEvent(const std::string&) {}

void SocialEventsManager::LogLevelFailedEvent(const std::string&) {}

void SocialEventsManager::LogLevelCompleteEvent(const std::string&) {}

}  // namespace tumbrix
