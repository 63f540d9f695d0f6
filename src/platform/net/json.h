#pragma once
// Plain records to and from JSON by field name.
//
//   struct ScoreItem { std::string nick; int score = 0; std::string uid; };
//   TX_JSON_RECORD(ScoreItem, nick, score, uid)
//
// Put TX_JSON_RECORD at namespace scope, in the record's own namespace, after the struct.
// Fields may be bool, integers, floats, enums (as their number), std::string, std::optional,
// std::vector of any of these, or other records. Output keeps the declaration order; on input
// unknown keys are ignored and missing (or null) keys keep the field's default.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/error.h"

namespace engine {

/// Malformed JSON text, or a value whose type does not fit its field (the message names it).
class JsonError : public Error {
  public:
    using Error::Error;
};

/// How much JSON from outside is taken at all: a longer text or a deeper nesting is refused
/// before it is parsed, so no tree deeper than this is ever built (or copied, or freed).
struct JsonLimits {
    std::size_t maxBytes = std::size_t(1) << 20;
    int maxDepth = 64;
};

/// Throws JsonError when `text` is longer than `limits.maxBytes` or nests arrays and objects
/// deeper than `limits.maxDepth`.
void checkJsonLimits(std::string_view text, const JsonLimits& limits);

/// `what` cut to a length fit for one log line, with the length it had.
std::string shortText(std::string_view what, std::size_t maxBytes = 120);

/// The one way outside JSON is parsed: within `limits`, then by nlohmann's parser into `J`
/// (ordered or plain). Throws JsonError with a short message.
template <class J = nlohmann::ordered_json>
J parseJson(std::string_view text, const JsonLimits& limits = {}) {
    checkJsonLimits(text, limits);
    try {
        return J::parse(text.begin(), text.end());
    } catch (const typename J::exception& e) {
        // A number past what a double holds (1e400) is an out_of_range, not a parse_error.
        throw JsonError("malformed JSON: " + shortText(e.what(), 200));
    }
}

namespace json_detail {

using Json = nlohmann::ordered_json;

// Non-template pieces, in json.cpp.
[[noreturn]] void mismatch(const std::string& where, std::string_view expected, const Json& got);
std::string member(const std::string& where, const char* name);
std::string element(const std::string& where, std::size_t index);
Json parse(std::string_view text, const JsonLimits& limits);
std::string dump(const Json& j);
// Integers beyond the int64 range are refused, whatever the field's own range.
std::int64_t readInteger(const Json& j, const std::string& where, std::int64_t lo, std::int64_t hi);
// A float written by its shortest decimal, so 0.1f comes out as 0.1.
Json writeFloat(float v);

template <class T>
concept Record = requires(T* tag) {
    txJsonIsRecord(tag);
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
Json write(const T& v);
template <class T>
void read(const Json& j, T& out, const std::string& where);

template <class T>
Json write(const T& v) {
    if constexpr (Record<T>) {
        Json j = Json::object();
        txJsonFields(static_cast<T*>(nullptr), v,
                     [&](const char* name, const auto& field) { j[name] = write(field); });
        return j;
    } else if constexpr (IsVector<T>::value) {
        Json j = Json::array();
        for (const auto& e : v) j.push_back(write(e));
        return j;
    } else if constexpr (IsOptional<T>::value) {
        return v ? write(*v) : Json(nullptr);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        return writeFloat(v);
    } else {
        static_assert(std::is_arithmetic_v<T> || std::is_same_v<T, std::string>,
                      "field type has no JSON form; declare it with TX_JSON_RECORD");
        return Json(v);
    }
}

template <class T>
void read(const Json& j, T& out, const std::string& where) {
    if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename T::value_type v{};
            read(j, v, where);
            out = std::move(v);
        }
    } else if constexpr (Record<T>) {
        if (!j.is_object()) mismatch(where, "object", j);
        txJsonFields(static_cast<T*>(nullptr), out, [&](const char* name, auto& field) {
            auto it = j.find(name);
            if (it != j.end() && !it->is_null()) read(*it, field, member(where, name));
        });
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) mismatch(where, "array", j);
        T items;
        items.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename T::value_type e{};
            read(j[i], e, element(where, i));
            items.push_back(std::move(e));
        }
        out = std::move(items);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) mismatch(where, "string", j);
        out = j.template get_ref<const std::string&>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) mismatch(where, "boolean", j);
        out = j.template get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> n{};
        read(j, n, where);
        out = static_cast<T>(n);
    } else if constexpr (std::is_integral_v<T>) {
        constexpr auto kMax64 =
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        constexpr auto kHi = static_cast<std::int64_t>(
            std::min<std::uint64_t>(std::numeric_limits<T>::max(), kMax64));
        out = static_cast<T>(readInteger(j, where, std::numeric_limits<T>::min(), kHi));
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) mismatch(where, "number", j);
        out = j.template get<T>();
    } else {
        static_assert(sizeof(T) == 0,
                      "field type has no JSON form; declare it with TX_JSON_RECORD");
    }
}

}  // namespace json_detail

/// Compact JSON of `value` (a record, or a vector of them); records keep declaration order.
/// Invalid UTF-8 in texts is written as U+FFFD rather than refused.
template <class T>
std::string toJson(const T& value) {
    return json_detail::dump(json_detail::write(value));
}

/// The JSON tree of `value`, for callers that embed it in a larger document.
template <class T>
nlohmann::ordered_json toJsonValue(const T& value) {
    return json_detail::write(value);
}

/// Reads a `T` from a JSON tree; throws JsonError naming the first field of the wrong type.
template <class T>
T fromJsonValue(const nlohmann::ordered_json& j) {
    T out{};
    json_detail::read(j, out, "");
    return out;
}

/// Reads a `T` from JSON text within `limits`; throws JsonError on malformed text, text past
/// the limits or a wrong-typed field.
template <class T>
T fromJson(std::string_view text, const JsonLimits& limits = {}) {
    return fromJsonValue<T>(json_detail::parse(text, limits));
}

/// A read-only view of one value of a parsed JSON document, for readers that check every
/// field themselves (presence, type, range) and name it in their own messages.
class JsonView {
  public:
    explicit JsonView(const json_detail::Json& j) : j_(&j) {}

    bool isObject() const { return j_->is_object(); }
    bool isArray() const { return j_->is_array(); }
    bool isString() const { return j_->is_string(); }
    bool isBool() const { return j_->is_boolean(); }
    bool isNumber() const { return j_->is_number(); }
    /// A number written without a fraction or exponent.
    bool isWhole() const { return j_->is_number_integer(); }
    bool isNull() const { return j_->is_null(); }

    /// Elements of an array, members of an object.
    std::size_t size() const { return j_->size(); }
    /// Element `i` of an array.
    JsonView operator[](std::size_t i) const { return JsonView((*j_)[i]); }
    /// Member `key` of an object, or none.
    std::optional<JsonView> find(std::string_view key) const;
    /// Member names of an object, in the order written.
    std::vector<std::string> keys() const;

    const std::string& text() const { return j_->get_ref<const std::string&>(); }
    bool boolean() const { return j_->get<bool>(); }
    double number() const { return j_->get<double>(); }
    std::int64_t whole() const { return j_->get<std::int64_t>(); }
    /// The value as written in compact JSON (texts in quotes), for messages.
    std::string dump() const { return json_detail::dump(*j_); }

  private:
    const json_detail::Json* j_;
};

/// A parsed JSON document that owns its tree; `root()` views stay valid while it lives.
class JsonDocument {
  public:
    /// Throws JsonError on malformed text or text past `limits`.
    static JsonDocument parse(std::string_view text, const JsonLimits& limits = {});
    JsonView root() const { return JsonView(tree_); }

  private:
    json_detail::Json tree_;
};

}  // namespace engine

// Field list plumbing: TX_JSON_FOR_EACH(m, ctx, a, b, c) expands to m(ctx, a) m(ctx, b) m(ctx, c)
// for up to 256 fields.
#define TX_JSON_PARENS ()
#define TX_JSON_EXPAND(...) \
    TX_JSON_EXPAND4(TX_JSON_EXPAND4(TX_JSON_EXPAND4(TX_JSON_EXPAND4(__VA_ARGS__))))
#define TX_JSON_EXPAND4(...) \
    TX_JSON_EXPAND3(TX_JSON_EXPAND3(TX_JSON_EXPAND3(TX_JSON_EXPAND3(__VA_ARGS__))))
#define TX_JSON_EXPAND3(...) \
    TX_JSON_EXPAND2(TX_JSON_EXPAND2(TX_JSON_EXPAND2(TX_JSON_EXPAND2(__VA_ARGS__))))
#define TX_JSON_EXPAND2(...) \
    TX_JSON_EXPAND1(TX_JSON_EXPAND1(TX_JSON_EXPAND1(TX_JSON_EXPAND1(__VA_ARGS__))))
#define TX_JSON_EXPAND1(...) __VA_ARGS__
#define TX_JSON_FOR_EACH(m, ctx, ...) \
    __VA_OPT__(TX_JSON_EXPAND(TX_JSON_FOR_EACH_STEP(m, ctx, __VA_ARGS__)))
#define TX_JSON_FOR_EACH_STEP(m, ctx, first, ...) \
    m(ctx, first) __VA_OPT__(TX_JSON_FOR_EACH_AGAIN TX_JSON_PARENS(m, ctx, __VA_ARGS__))
#define TX_JSON_FOR_EACH_AGAIN() TX_JSON_FOR_EACH_STEP
#define TX_JSON_VISIT_FIELD(obj, field) visit(#field, obj.field);

/// Declares `Type`'s JSON fields, in the order they are written.
#define TX_JSON_RECORD(Type, ...)                                                         \
    [[maybe_unused]] inline constexpr bool txJsonIsRecord(Type*) {                        \
        return true;                                                                      \
    }                                                                                     \
    template <class Obj, class Visit>                                                     \
    void txJsonFields(Type*, [[maybe_unused]] Obj& obj, [[maybe_unused]] Visit&& visit) { \
        TX_JSON_FOR_EACH(TX_JSON_VISIT_FIELD, obj, __VA_ARGS__)                           \
    }
