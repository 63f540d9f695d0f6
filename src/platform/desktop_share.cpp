/*
 * Copies the shared text to the device's clipboard and logs its size in bytes under the chooser
 * title; the subject is unused.
 */
#include "platform/desktop_share.h"

#include "platform/device.h"
#include "platform/log.h"

namespace engine {

void DesktopShare::share(const std::string& subject, const std::string& text,
                         const std::string& chooserTitle) {
    (void)subject;
    device_.copyToClipboard(text);
    log(chooserTitle + ": text copied to the clipboard (" + std::to_string(text.size()) +
        " bytes)");
}

}  // namespace engine
