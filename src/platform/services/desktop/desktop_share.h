#pragma once
// Sharing on the desktop: the text goes to the clipboard.

#include "platform/services/share.h"

namespace engine {

class Device;

/// Copies the text to the clipboard through `Device` and logs a line saying so.
class DesktopShare : public Share {
  public:
    /// `device` must outlive this object.
    explicit DesktopShare(Device& device) : device_(device) {}
    void share(const std::string& subject, const std::string& text,
               const std::string& chooserTitle = "Share Via") override;

  private:
    Device& device_;
};

}  // namespace engine
