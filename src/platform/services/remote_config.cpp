/*
 * Turns remote-configuration values from input to text and back to numbers, and names dependency
 * statuses for log lines. Numbers handed in become text through remoteText, and
 * RemoteValue::number parses such text again, reading 0 when it is not wholly a finite number.
 */
#include "platform/services/remote_config.h"

#include <charconv>
#include <cmath>

namespace engine {

const char* dependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "Unknown";
}

// The whole text must parse: "12abc" stops before the end and "1e999" is out of range, so both
// read 0. The finite check is still needed because from_chars accepts "inf" and "nan".
double RemoteValue::number() const {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes no '+' of its own.
    if (last - first > 1 && *first == '+' && first[1] != '-') ++first;
    double v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last || !std::isfinite(v)) return 0;
    return v;
}

std::string remoteText(const RemoteInput& value) {
    if (const auto* n = std::get_if<long long>(&value)) return std::to_string(*n);
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    // The shortest form of a double fits well within 32 characters.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::get<double>(value));
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace engine
