/*
 * Logs the message of a failed remote config fetch and ignores a completed one.
 */
#include "ads/ad_config_fetch_listener.h"

#include "platform/base/log.h"

namespace tumbrix {

void AdConfigFetchListener::onFetchComplete() {}

void AdConfigFetchListener::onFetchFail(const std::string& message) {
    engine::log("***AD remote config fetch failed: " + message);
}

}  // namespace tumbrix
