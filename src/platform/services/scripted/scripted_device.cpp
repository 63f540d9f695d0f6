/*
 * Records opened links, copied texts and quit requests without performing them; a call that throws
 * a scripted failure is not recorded.
 */
#include "platform/services/scripted/scripted_device.h"

namespace engine {

void ScriptedDevice::openUrl(const std::string& url) {
    failure_.check();
    urls_.push_back(url);
}

void ScriptedDevice::copyToClipboard(const std::string& text) {
    failure_.check();
    copied_.push_back(text);
}

void ScriptedDevice::quit() {
    failure_.check();
    ++quits_;
}

}  // namespace engine
