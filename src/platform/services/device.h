#pragma once
// Device services: open a link, the clipboard, quitting the app.

#include <string>

namespace engine {

/// Implementations may throw engine::Error, which the game's guards log.
class Device {
  public:
    virtual ~Device() = default;
    /// Opens a web page, store page or e-mail link in the system's handler.
    virtual void openUrl(const std::string& url) = 0;
    /// Puts `text` on the system clipboard.
    virtual void copyToClipboard(const std::string& text) = 0;
    /// Asks the application to end.
    virtual void quit() = 0;
};

}  // namespace engine
