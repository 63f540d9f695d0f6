/*
 * Checks for a scripted failure before recording, so a share that throws leaves no request behind.
 */
#include "platform/services/scripted/scripted_share.h"

namespace engine {

void ScriptedShare::share(const std::string& subject, const std::string& text,
                          const std::string& chooserTitle) {
    failure_.check();
    requests_.push_back({subject, text, chooserTitle});
}

}  // namespace engine
