/*
 * Supplies the non-template parts behind the JSON templates: limits, parsing, number conversion
 * and error messages. Text from outside passes a linear scan for size and nesting before the
 * parser sees it. While a tree is read into records, a path string grows with each level, so an
 * error can name the exact field. The view and document classes give direct access to the same
 * kind of tree.
 */
#include "platform/net/json.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine::json_detail {
namespace {

// Numbers are shown by value, everything else only by type name, which keeps long texts out of
// messages.
std::string describe(const Json& j) {
    if (j.is_number()) return j.dump();
    return j.type_name();
}

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    // The path is empty at the root value, where there is no field to name.
    if (where.empty()) throw JsonError(what);
    throw JsonError("field '" + where + "': " + what);
}

}  // namespace

void mismatch(const std::string& where, std::string_view expected, const Json& got) {
    fail(where, "expected " + std::string(expected) + ", got " + describe(got));
}

// Builds the path one step at a time: "items", then element() gives "items[2]", then
// "items[2].score".
std::string member(const std::string& where, const char* name) {
    return where.empty() ? std::string(name) : where + "." + name;
}

std::string element(const std::string& where, std::size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

Json parse(std::string_view text, const JsonLimits& limits) {
    return parseJson<Json>(text, limits);
}

// Indent -1 means one compact line, and false leaves non-ASCII text unescaped.
std::string dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::int64_t readInteger(const Json& j, const std::string& where, std::int64_t lo,
                         std::int64_t hi) {
    if (!j.is_number()) mismatch(where, "number", j);
    // Must precede the signed test, which is also true for unsigned values. `lo` is not checked,
    // so it has to be 0 or less, as the minimum of an integer type is.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) fail(where, describe(j) + " is out of range");
        return static_cast<std::int64_t>(u);
    }
    if (j.is_number_integer()) {
        auto i = j.get<std::int64_t>();
        if (i < lo || i > hi) fail(where, describe(j) + " is out of range");
        return i;
    }
    // Some servers write whole numbers as 3.0; a fraction is a real mismatch.
    double d = j.get<double>();
    if (d != std::floor(d)) mismatch(where, "integer", j);
    // The upper test is strict against hi + 1 because the largest int64 has no exact double: it
    // rounds to 2^63, and allowing that value would overflow the cast below.
    if (!(d >= static_cast<double>(lo) && d < static_cast<double>(hi) + 1.0))
        fail(where, describe(j) + " is out of range");
    return static_cast<std::int64_t>(d);
}

// Widening 0.1f directly would print 0.10000000149011612. Its shortest text is "0.1", and reading
// that back as a double gives a value that prints as 0.1.
Json writeFloat(float v) {
    if (!std::isfinite(v)) return Json(nullptr);  // JSON has no NaN or infinity
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    double d = v;
    std::from_chars(buf, res.ptr, d);
    return Json(d);
}

}  // namespace engine::json_detail

namespace engine {

void checkJsonLimits(std::string_view text, const JsonLimits& limits) {
    // Checked before the scan, so an oversized text costs nothing more.
    if (text.size() > limits.maxBytes)
        throw JsonError("JSON text of " + std::to_string(text.size()) + " bytes, more than " +
                        std::to_string(limits.maxBytes));
    // Brackets outside texts are the nesting; a backslash in a text hides the next byte.
    int depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inText) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[1]]" passes and the third bracket of "[[[1]]]" throws.
            if (++depth > limits.maxDepth)
                throw JsonError("JSON nested deeper than " + std::to_string(limits.maxDepth) +
                                " levels");
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
}

// The note is added after the cut, so the result can be longer than maxBytes. If the cut falls on
// the second byte of a two-byte character, it moves back one and drops the whole character.
std::string shortText(std::string_view what, std::size_t maxBytes) {
    if (what.size() <= maxBytes) return std::string(what);
    std::size_t cut = maxBytes;
    // Never in the middle of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(what[cut]) & 0xC0) == 0x80) --cut;
    return std::string(what.substr(0, cut)) + "... (" + std::to_string(what.size()) + " bytes)";
}

// A value that is not an object gives none, as a missing key does; a member that is null is still
// found.
std::optional<JsonView> JsonView::find(std::string_view key) const {
    if (!j_->is_object()) return std::nullopt;
    auto it = j_->find(key);
    if (it == j_->end()) return std::nullopt;
    return JsonView(*it);
}

std::vector<std::string> JsonView::keys() const {
    std::vector<std::string> out;
    if (!j_->is_object()) return out;
    for (auto it = j_->begin(); it != j_->end(); ++it) out.push_back(it.key());
    return out;
}

// root() points at the tree inside the document object, so take views from the document where it
// will stay, not before moving it.
JsonDocument JsonDocument::parse(std::string_view text, const JsonLimits& limits) {
    JsonDocument doc;
    doc.tree_ = json_detail::parse(text, limits);
    return doc;
}

}  // namespace engine
