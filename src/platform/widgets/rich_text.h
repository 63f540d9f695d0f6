#pragma once
// The rich-text subset of UI labels: <color=…>, <b>, <i>, <size=N>, nested.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace engine {

/// A stretch of text drawn with one style.
struct TextRun {
    std::string text;
    Color color = Color::white();
    int size = 14;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

/// Parses markup into runs. Tags: <color=#rrggbb>, <color=#rrggbbaa>, <color=#rgb>,
/// <color=name> (red, green, blue, white, black, yellow, cyan, magenta, grey/gray, orange,
/// lime, ...), <b>, <i>, <size=N>, closed by </color>, </b>, </i>, </size>, nested. A tag
/// that is malformed or unknown, or an opening tag without its closing tag (or the other way
/// round), is kept as literal text. Newlines stay inside the runs. Adjacent runs of the same
/// style are merged; empty runs are dropped.
class RichText {
  public:
    static std::vector<TextRun> parse(std::string_view markup, const TextRun& base);
    /// The text with the recognised tags removed (what the player reads).
    static std::string plainText(std::string_view markup);
    /// Parses a colour value as written in a tag; false when it is not one.
    static bool parseColor(std::string_view value, Color& out);
};

}  // namespace engine
