#pragma once
// Device services for tests: records links, clipboard texts and quits; throws when told.

#include <string>
#include <vector>

#include "platform/services/device.h"
#include "platform/services/scripted/scripted_failure.h"

namespace engine {

class ScriptedDevice : public Device {
  public:
    void openUrl(const std::string& url) override;
    void copyToClipboard(const std::string& text) override;
    void quit() override;

    const std::vector<std::string>& openedUrls() const { return urls_; }
    const std::vector<std::string>& copiedTexts() const { return copied_; }
    int quitCalls() const { return quits_; }
    /// Makes later calls throw.
    ScriptedFailure& failure() { return failure_; }

  private:
    std::vector<std::string> urls_;
    std::vector<std::string> copied_;
    int quits_ = 0;
    ScriptedFailure failure_;
};

}  // namespace engine
