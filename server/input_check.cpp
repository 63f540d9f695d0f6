/*
 * Checks player ids, nicknames and whole save bodies before they are used. parseSave() goes from
 * cheap to costly: size, JSON shape, then uid, nick and numbers, stopping at the first failure
 * with a short reason. The text rules live in validUid() and validNick(), the number rules in
 * readInt(). Nothing here keeps state, so the functions can be called from several threads at
 * once.
 */
#include "input_check.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "utf8.h"

namespace tumbrix::server {

bool validUid(std::string_view uid) {
    std::string_view digits = uid;
    // The minus does not count towards the 20 digits; a lone "-" leaves nothing and fails.
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 20) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    return true;
}

namespace {

// Characters that move the text around them: embeddings, overrides, isolates and marks.
bool reordersText(uint32_t cp) {
    return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E ||
           cp == 0x200F || cp == 0x061C;
}

// Characters that show nothing by themselves: spaces, zero-width and filler characters.
bool showsNothing(uint32_t cp) {
    if (cp == 0x20 || cp == 0xA0 || cp == 0xAD || cp == 0x34F || cp == 0x115F || cp == 0x1160 ||
        cp == 0x1680 || cp == 0x180E || cp == 0x2800 || cp == 0x3000 || cp == 0x3164 ||
        cp == 0xFEFF || cp == 0xFFA0 || cp == 0x202F || cp == 0x205F)
        return true;
    return (cp >= 0x2000 && cp <= 0x200D) || (cp >= 0x2028 && cp <= 0x2029) ||
           (cp >= 0x2060 && cp <= 0x2064) || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           (cp >= 0xE0000 && cp <= 0xE007F) || (cp >= 0xE0100 && cp <= 0xE01EF);
}

}  // namespace

bool validNick(std::string_view nick) {
    std::size_t characters = 0;
    bool visible = false;
    for (std::size_t i = 0; i < nick.size();) {
        const Utf8Char c = decodeUtf8(nick, i);
        // Length 0 marks malformed UTF-8; going on would also never advance `i`.
        if (c.length == 0) return false;
        const uint32_t cp = c.codePoint;
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || reordersText(cp)) return false;
        // One showing character is enough: "a b" passes, while a nick of spaces alone does not.
        visible = visible || !showsNothing(cp);
        i += c.length;
        // Counts code points, not bytes: 24 two-byte letters are 48 bytes and pass, a 25th
        // character fails.
        if (++characters > kMaxNick) return false;
    }
    return visible;
}

namespace {

// `hi` must not be negative, because it is compared as unsigned below. An optional key that is
// absent or null leaves `out` at the caller's value.
bool readInt(const nlohmann::json& j, const char* key, int64_t lo, int64_t hi, int64_t& out,
             bool required) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return !required;
    // A number written with a fraction, such as 3.0, is a float to the library and is refused.
    if (!it->is_number_integer()) return false;
    if (it->is_number_unsigned()) {
        const auto u = it->get<uint64_t>();
        // Compared before the cast: 2^63 would otherwise turn negative as an int64_t.
        if (u > static_cast<uint64_t>(hi)) return false;
        out = static_cast<int64_t>(u);
    } else {
        out = it->get<int64_t>();
    }
    return out >= lo && out <= hi;
}

}  // namespace

bool parseSave(std::string_view body, SaveRequest& out, std::string& why) {
    if (body.size() > kMaxBody) {
        why = "body too large";
        return false;
    }
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "body is not a JSON object";
        return false;
    }
    auto uid = j.find("uid");
    if (uid == j.end() || !uid->is_string() || !validUid(uid->get_ref<const std::string&>())) {
        why = "bad uid";
        return false;
    }
    auto nick = j.find("nick");
    if (nick == j.end() || !nick->is_string() || !validNick(nick->get_ref<const std::string&>())) {
        why = "bad nick";
        return false;
    }
    int64_t score = 0, level = 0;
    if (!readInt(j, "score", 0, std::numeric_limits<int32_t>::max(), score, true)) {
        why = "bad score";
        return false;
    }
    if (!readInt(j, "savedLevel", std::numeric_limits<int32_t>::min(),
                 std::numeric_limits<int32_t>::max(), level, false)) {
        why = "bad savedLevel";
        return false;
    }
    // `out` is written only after every check has passed, so a failed call leaves it as it was.
    // The range checks make the casts to int lossless.
    out.uid = uid->get<std::string>();
    out.nick = nick->get<std::string>();
    out.score = static_cast<int>(score);
    out.savedLevel = static_cast<int>(level);
    return true;
}

}  // namespace tumbrix::server
