// The remote values file (remote.json, --remote-file, the URL's answer).

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/base/log.h"
#include "platform/services/desktop/desktop_remote_config.h"

// The text is copied into a string and both outputs start empty on each run, so nothing carries
// over from one input to the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::setQuiet(true);
    std::map<std::string, std::string> out;
    std::string why;
    engine::DesktopRemoteConfig::parseValues(std::string(reinterpret_cast<const char*>(data), size),
                                             out, why);
    return 0;
}
