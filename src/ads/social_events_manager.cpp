/*
 * Brings up the social SDK when the component awakes and sends level events to it. The four public
 * methods differ just in the event name and share logLevelEvent. Without a social service nothing
 * is sent, and standard exceptions end in the log.
 */
#include "ads/social_events_manager.h"

#include <exception>

#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/services/social.h"

namespace tumbrix {

using engine::log;

void SocialEventsManager::awake() {
    engine::Social* social = scene().services().social;
    if (!social) return;
    try {
        // An SDK that is already up needs activation alone; otherwise activation waits for the
        // initialise callback.
        if (social->isInitialised()) {
            social->activate();
            log("***Social SDK already initialised, app activated");
            return;
        }
        log("***Social SDK initialising..");
        // The callback captures the service pointer and not this component. It has its own try
        // because the outer one no longer covers it if it runs after awake has returned.
        social->initialise([social] {
            try {
                social->activate();
            } catch (const std::exception& e) {
                log(std::string("***Social activate Err: ") + e.what());
            }
        });
    } catch (const std::exception& e) {
        log(std::string("***Social init Err: ") + e.what());
    }
}

void SocialEventsManager::logLevelEvent(const std::string& name, const std::string& level) {
    try {
        if (engine::Social* social = scene().services().social)
            social->logAppEvent(name, {{"level", level}});
    } catch (const std::exception& e) {
        log(std::string("***Level Log Err:") + e.what());
    }
}

void SocialEventsManager::LogLevelStartedEvent(const std::string& level) {
    logLevelEvent("Level Started", level);
}

void SocialEventsManager::LogLevelRestartEvent(const std::string& level) {
    logLevelEvent("Level Restart", level);
}

void SocialEventsManager::LogLevelFailedEvent(const std::string& level) {
    logLevelEvent("Level Failed", level);
}

void SocialEventsManager::LogLevelCompleteEvent(const std::string& level) {
    logLevelEvent("Level Complete", level);
}

}  // namespace tumbrix
