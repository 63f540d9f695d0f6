/*
 * Writes one log line that carries the given failure text.
 */
#include "platform/ads.h"

#include <string>

#include "platform/log.h"

namespace engine {

void Ads::listenerFailed(const char* what) {
    log(std::string("ads: a listener threw: ") + what);
}

}  // namespace engine
