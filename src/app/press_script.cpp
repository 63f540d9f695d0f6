#include "app/press_script.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace tumbrix {

PressScript::PressScript(engine::Scene& scene, std::vector<std::string> names)
    : scene_(scene), names_(std::move(names)) {}

void PressScript::attach() {
    scene_.setFrameHook([this] { frame(); });
}

void PressScript::frame() {
    if (done() || --wait_ > 0) return;
    engine::ObjRef button = scene_.ui().findButton(names_[next_]);
    if (!button || !button->activeInHierarchy()) return;  // not on screen yet
    engine::log("press " + names_[next_]);
    scene_.ui().click(button);
    ++next_;
    wait_ = kSettleFrames;
}

}  // namespace tumbrix
