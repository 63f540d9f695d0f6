#pragma once
// One named parameter of an analytics, social or attribution event.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// A parameter is an integer, a float or a text; the order of a list is kept in the event log.
struct EventParam {
    using Value = std::variant<int64_t, double, std::string>;

    /// Integers (and bools) stay integers, floats become doubles, anything text-like a string.
    template <class T>
    requires std::integral<T> || std::floating_point<T> || std::convertible_to<T, std::string_view>
    EventParam(std::string paramName, T v) : name(std::move(paramName)) {
        if constexpr (std::integral<T>)
            value = static_cast<int64_t>(v);
        else if constexpr (std::floating_point<T>)
            value = static_cast<double>(v);
        else
            value = std::string(std::string_view(v));
    }

    bool operator==(const EventParam&) const = default;

    std::string name;
    Value value;
};

}  // namespace engine
