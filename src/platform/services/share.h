#pragma once
// The system share sheet for plain text.

#include <string>

namespace engine {

/// Implementations may throw engine::Error, which the game's guards log.
class Share {
  public:
    virtual ~Share() = default;
    /// Offers `text` (type text/plain, with `subject`) through a chooser titled `chooserTitle`.
    virtual void share(const std::string& subject, const std::string& text,
                       const std::string& chooserTitle = "Share Via") = 0;
};

}  // namespace engine
