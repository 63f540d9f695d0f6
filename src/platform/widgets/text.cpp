/*
 * Turns a label's text and style fields into runs, parsing markup only when richText is on, and
 * keeps the result in runs_, so a later rebuild changes what an earlier returned reference shows.
 */
#include "platform/widgets/text.h"

namespace engine {

std::string Text::plainText() const {
    return richText ? RichText::plainText(text_) : text_;
}

const std::vector<TextRun>& Text::runs() const {
    TextRun base;
    base.color = color;
    base.size = fontSize;
    base.bold = bold;
    base.italic = italic;
    if (cacheValid_ && cachedRich_ == richText && cachedText_ == text_ && cachedBase_ == base)
        return runs_;
    if (richText) {
        runs_ = RichText::parse(text_, base);
    } else {
        runs_.clear();
        // Empty text gives no runs, just as RichText::parse does.
        if (!text_.empty()) {
            base.text = text_;
            runs_.push_back(base);
        }
    }
    cachedText_ = text_;
    cachedBase_ = base;
    cachedRich_ = richText;
    cacheValid_ = true;
    return runs_;
}

}  // namespace engine
