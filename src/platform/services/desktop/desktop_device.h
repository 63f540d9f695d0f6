#pragma once
// Device services on a Linux desktop: xdg-open for links, hooks for clipboard and quit.

#include <functional>
#include <string>
#include <vector>

#include "platform/services/device.h"

namespace engine {

/// Links open through `xdg-open` run directly (the URL is one argv element; no shell ever sees
/// it). Only http, https and mailto links are opened; anything else is refused with a log
/// line. The app fills the clipboard and quit hooks from its window layer.
class DesktopDevice : public Device {
  public:
    /// Runs a command without waiting for it; false (and a reason) when it could not start.
    using Launcher = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;

    DesktopDevice();

    void openUrl(const std::string& url) override;
    /// Hands the text to the clipboard hook (or only logs when none is set).
    void copyToClipboard(const std::string& text) override;
    /// Calls the quit hook (or only logs when none is set).
    void quit() override;

    /// True for http://, https:// (with a host) and mailto: links free of spaces and control
    /// characters.
    static bool urlAllowed(const std::string& url);
    /// The command that opens `url`: {"xdg-open", url}; empty when the link is refused.
    static std::vector<std::string> openCommand(const std::string& url);
    /// Starts argv[0] (looked up in PATH) detached from this process, with stdin and stdout
    /// on /dev/null. True once the program has been exec'd.
    static bool spawnDetached(const std::vector<std::string>& argv, std::string& error);

    /// Starts commands; spawnDetached by default, replaced in tests.
    Launcher launcher;
    /// Puts text on the system clipboard (set by the app's window layer).
    std::function<void(const std::string&)> clipboardHook;
    /// Ends the app (set by the app, usually the scene's quit).
    std::function<void()> quitHook;

    /// The last text copied.
    const std::string& lastCopied() const { return lastCopied_; }

  private:
    std::string lastCopied_;
};

}  // namespace engine
