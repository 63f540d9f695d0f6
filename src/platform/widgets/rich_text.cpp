/*
 * Splits markup into styled runs in two passes. matchedTags() collects the tags readTag() accepts
 * and drops those without a partner; parse() then walks the remaining tags in order and emits the
 * text between them in the style in force. A rejected or unpaired tag is simply not in the list,
 * so its characters stay part of the surrounding text. plainText() joins the runs of the same
 * parse, so both agree on what counts as a tag.
 */
#include "platform/widgets/rich_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace engine {

namespace {

enum class TagKind { Bold, Italic, Color, Size };

// color is filled only for an opening colour tag and size only for an opening size tag; closing
// tags carry just their kind.
struct Tag {
    size_t begin = 0, end = 0;  // [begin, end) in the markup
    TagKind kind = TagKind::Bold;
    bool closing = false;
    Color color;
    int size = 0;
    bool matched = false;
};

std::string lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, which bytes above 127 can be as plain char,
    // hence the cast.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view unquote(std::string_view v) {
    // The length check stops a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the tag starting at markup[i] == '<'.
std::optional<Tag> readTag(std::string_view markup, size_t i) {
    size_t close = markup.find('>', i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view body = markup.substr(i + 1, close - i - 1);
    // A second '<' before the '>' means the first one is plain text. In "a < b <i>x</i>" the first
    // '<' is refused here and the scan goes on to find <i>.
    if (body.find('<') != std::string_view::npos) return std::nullopt;
    Tag t;
    t.begin = i;
    t.end = close + 1;
    if (!body.empty() && body.front() == '/') {
        t.closing = true;
        std::string name = lower(body.substr(1));
        if (name == "b")
            t.kind = TagKind::Bold;
        else if (name == "i")
            t.kind = TagKind::Italic;
        else if (name == "color")
            t.kind = TagKind::Color;
        else if (name == "size")
            t.kind = TagKind::Size;
        else
            return std::nullopt;
        return t;
    }
    std::string name = lower(body);
    if (name == "b") {
        t.kind = TagKind::Bold;
        return t;
    }
    if (name == "i") {
        t.kind = TagKind::Italic;
        return t;
    }
    size_t eq = body.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string key = lower(body.substr(0, eq));
    std::string_view value = unquote(body.substr(eq + 1));
    if (key == "color") {
        t.kind = TagKind::Color;
        if (!RichText::parseColor(value, t.color)) return std::nullopt;
        return t;
    }
    if (key == "size") {
        t.kind = TagKind::Size;
        std::string v(value);
        char* endp = nullptr;
        double n = std::strtod(v.c_str(), &endp);
        // strtod stops at the first character it can't use, so the end pointer must reach the end
        // of the string: "12px" is refused. Writing the test as !(n > 0) also refuses
        // not-a-number.
        if (v.empty() || endp != v.c_str() + v.size() || !(n > 0) || n > 10000) return std::nullopt;
        t.size = int(std::lround(n));
        return t;
    }
    return std::nullopt;
}

std::vector<Tag> matchedTags(std::string_view markup) {
    std::vector<Tag> tags;
    for (size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] != '<') continue;
        if (auto t = readTag(markup, i)) {
            tags.push_back(*t);
            // The loop's own increment then lands on t->end, the first character after the tag.
            i = t->end - 1;
        }
    }
    // A closing tag pairs with the latest unpaired opening tag of its kind.
    std::vector<size_t> open;
    for (size_t k = 0; k < tags.size(); ++k) {
        if (!tags[k].closing) {
            open.push_back(k);
            continue;
        }
        // Searching backwards past other kinds allows crossed tags: in "<b><i>x</b></i>" the </b>
        // skips the open <i> and pairs with <b>, and </i> still finds its partner.
        for (size_t j = open.size(); j-- > 0;) {
            if (tags[open[j]].kind != tags[k].kind) continue;
            tags[open[j]].matched = true;
            tags[k].matched = true;
            open.erase(open.begin() + long(j));
            break;
        }
    }
    std::erase_if(tags, [](const Tag& t) { return !t.matched; });
    return tags;
}

}  // namespace

bool RichText::parseColor(std::string_view value, Color& out) {
    if (!value.empty() && value.front() == '#') {
        std::string_view h = value.substr(1);
        if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return false;
        for (char c : h)
            if (hexDigit(c) < 0) return false;
        // Alpha starts at 1, so the forms with three or six digits come out opaque.
        float ch[4] = {1, 1, 1, 1};
        if (h.size() <= 4) {
            // Multiplying by 17 repeats the digit: 8 becomes 136, the same as 88 in hex, and f
            // becomes 255.
            for (size_t k = 0; k < h.size(); ++k) ch[k] = hexDigit(h[k]) * 17 / 255.0f;
        } else {
            for (size_t k = 0; k < h.size() / 2; ++k)
                ch[k] = (hexDigit(h[2 * k]) * 16 + hexDigit(h[2 * k + 1])) / 255.0f;
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    struct Named {
        const char* name;
        unsigned rgb;
    };
    static const Named kNames[] = {
        {"aqua", 0x00ffff},    {"black", 0x000000},     {"blue", 0x0000ff},
        {"brown", 0xa52a2a},   {"cyan", 0x00ffff},      {"darkblue", 0x0000a0},
        {"fuchsia", 0xff00ff}, {"green", 0x008000},     {"grey", 0x808080},
        {"gray", 0x808080},    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
        {"magenta", 0xff00ff}, {"maroon", 0x800000},    {"navy", 0x000080},
        {"olive", 0x808000},   {"orange", 0xffa500},    {"purple", 0x800080},
        {"red", 0xff0000},     {"silver", 0xc0c0c0},    {"teal", 0x008080},
        {"white", 0xffffff},   {"yellow", 0xffff00},
    };
    // Names match in any letter case but must match whole; an unknown name leaves out untouched.
    std::string name = lower(value);
    for (const Named& n : kNames)
        if (name == n.name) {
            out = Color::hex(n.rgb);
            return true;
        }
    return false;
}

std::vector<TextRun> RichText::parse(std::string_view markup, const TextRun& base) {
    std::vector<Tag> tags = matchedTags(markup);
    std::vector<TextRun> runs;
    // The innermost open colour or size is at the back, and an empty stack falls back to base.
    // Bold and italic only need counts, so closing one of two nested <b> tags leaves the text
    // bold.
    std::vector<Color> colors;
    std::vector<int> sizes;
    int bold = 0, italic = 0;
    auto style = [&] {
        TextRun r;
        r.color = colors.empty() ? base.color : colors.back();
        r.size = sizes.empty() ? base.size : sizes.back();
        r.bold = base.bold || bold > 0;
        r.italic = base.italic || italic > 0;
        return r;
    };
    auto emit = [&](std::string_view text) {
        if (text.empty()) return;
        TextRun r = style();
        if (!runs.empty()) {
            TextRun& last = runs.back();
            // r.text is still empty here, so only the style is compared. This joins text split by
            // tags that changed nothing: "a<b></b>c" gives the single run "ac".
            if (last.color == r.color && last.size == r.size && last.bold == r.bold &&
                last.italic == r.italic) {
                last.text += text;
                return;
            }
        }
        r.text = std::string(text);
        runs.push_back(std::move(r));
    };
    size_t pos = 0;
    for (const Tag& t : tags) {
        emit(markup.substr(pos, t.begin - pos));
        pos = t.end;
        switch (t.kind) {
            case TagKind::Bold:
                bold += t.closing ? -1 : 1;
                break;
            case TagKind::Italic:
                italic += t.closing ? -1 : 1;
                break;
            case TagKind::Color:
                if (t.closing) {
                    // Tags of one kind pair innermost first, so the colour on top is the one this
                    // closing tag's partner pushed.
                    if (!colors.empty()) colors.pop_back();
                } else {
                    colors.push_back(t.color);
                }
                break;
            case TagKind::Size:
                if (t.closing) {
                    if (!sizes.empty()) sizes.pop_back();
                } else {
                    sizes.push_back(t.size);
                }
                break;
        }
    }
    // Emits the text after the last tag, or the whole markup when there are no tags; empty markup
    // gives no runs.
    emit(markup.substr(pos));
    return runs;
}

std::string RichText::plainText(std::string_view markup) {
    std::string out;
    for (const TextRun& r : parse(markup, TextRun{})) out += r.text;
    return out;
}

}  // namespace engine
