/*
 * Hands only the text to the device's clipboard; the subject is dropped and the chooser title
 * becomes the prefix of the log line.
 */
#include "platform/services/desktop/desktop_share.h"

#include "platform/base/log.h"
#include "platform/services/device.h"

namespace engine {

void DesktopShare::share(const std::string& subject, const std::string& text,
                         const std::string& chooserTitle) {
    (void)subject;
    device_.copyToClipboard(text);
    log(chooserTitle + ": text copied to the clipboard (" + std::to_string(text.size()) +
        " bytes)");
}

}  // namespace engine
