/*
 * Hands the attribution SDK its settings and starts it when the component starts. With no
 * attribution service in the scene the method returns early, and a standard exception during setup
 * is logged, not passed on.
 */
#include "ads/attribution_manager.h"

#include <exception>

#include "ads/ad_accounts.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/services/attribution.h"

namespace tumbrix {

void AttributionManager::start() {
    initAttribution(accounts::kAttributionAppToken);
}

void AttributionManager::initAttribution(const std::string& appToken) {
    engine::Attribution* sdk = scene().services().attribution;
    if (!sdk) return;
    try {
        engine::AttributionConfig config;
        config.appToken = appToken;
        config.environment = "production";
        config.allowSuppressLogLevel = true;
        config.logLevel = "info";
        config.sendInBackground = true;
        // The SDK's own object in the scene.
        scene().createObject("AttributionSdk", obj());
        // The settings go in before the start call, so the SDK starts already configured.
        sdk->configure(config);
        sdk->start();
    } catch (const std::exception& e) {
        engine::log(std::string("***Attribution init Err: ") + e.what());
    }
}

}  // namespace tumbrix
