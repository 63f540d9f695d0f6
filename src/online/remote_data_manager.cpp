/*
 * Reads a remote number, narrows it to 32 bits, lets the ad hook replace it and logs the outcome.
 * A failure in either lookup is contained: the first turns into 0, the second into the value
 * already held. The log line carries the final result, after both steps.
 */
#include "online/remote_data_manager.h"

#include <cmath>
#include <exception>
#include <limits>

#include "platform/base/error.h"
#include "platform/scene/scene.h"
#include "platform/services/remote_config.h"

namespace tumbrix {
namespace {

// Toward zero; numbers beyond the 32-bit range stop at its ends.
int32_t truncateToInt(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::trunc(v);
    // Compared as doubles before the cast, because casting an out-of-range double to an integer is
    // undefined; 3e9 gives 2147483647 and -2.7 gives -2.
    if (v <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (v >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

}  // namespace

int32_t RemoteDataManager::getData(const std::string& key) const {
    int32_t value = 0;
    try {
        engine::RemoteConfig* rc = scene().services().remoteConfig;
        if (!rc) throw engine::Error("remote configuration is not available");
        value = truncateToInt(rc->getValue(key).number());
    } catch (const std::exception&) {
        value = 0;
    }

    long long answer = value;
    if (adOverride) {
        try {
            answer = adOverride(key, value);
        } catch (const std::exception&) {
            answer = value;
        }
    }
    // Only the low 32 bits of the ad network's 64-bit answer count.
    auto result = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(answer)));
    if (printLog) printLog("*** " + key + ":" + std::to_string(result));
    return result;
}

}  // namespace tumbrix
