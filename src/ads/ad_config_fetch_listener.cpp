#include "ads/ad_config_fetch_listener.h"

#include "platform/base/log.h"

namespace tumbrix {

// The mediation applies its fetched settings itself; only a failure is worth a log line.
void AdConfigFetchListener::onFetchComplete() {}

void AdConfigFetchListener::onFetchFail(const std::string& message) {
    engine::log("***AD remote config fetch failed: " + message);
}

}  // namespace tumbrix
