/*
 * Keeps the logging of throwing listeners out of the header template.
 */
#include "platform/services/ads.h"

#include <string>

#include "platform/base/log.h"

namespace engine {

void Ads::listenerFailed(const char* what) {
    log(std::string("ads: a listener threw: ") + what);
}

}  // namespace engine
