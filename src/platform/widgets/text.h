#pragma once
// A UI text label.

#include <optional>
#include <string>
#include <vector>

#include "platform/widgets/graphic.h"
#include "platform/widgets/rich_text.h"

namespace engine {

/// Where text sits in its rect.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// Label data read by the drawer. Labels take no pointer hits unless raycastTarget is set.
class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Markup in `text` is parsed (see RichText); off: drawn literally.
    bool richText = true;
    bool bold = false;
    bool italic = false;
    /// Wraps at the rect's width; off: one line per newline, overflowing.
    bool wrap = true;
    float lineSpacing = 1;
    /// Shrinks the font (down to minSize) until the text fits the rect.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    /// Outline drawn around the glyphs, when set.
    std::optional<Color> outline;
    float outlineWidth = 2;

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    /// What the player reads: tags removed when richText is on.
    std::string plainText() const;
    /// Styled runs for the drawer: parsed markup, or one run when richText is off. Each run's
    /// colour is the tag's colour (or `color`); the drawer multiplies in nothing else.
    const std::vector<TextRun>& runs() const;

  private:
    std::string text_;
    // Parse cache: the markup and base style it was made from.
    mutable std::vector<TextRun> runs_;
    mutable std::string cachedText_;
    mutable TextRun cachedBase_;
    mutable bool cachedRich_ = false;
    mutable bool cacheValid_ = false;
};

}  // namespace engine
