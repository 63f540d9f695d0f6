/*
 * Works through a list of button names from the scene's frame hook, looking for the current one
 * each frame until it is clicked or given up, then pausing before the next.
 */
#include "app/press_script.h"

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/ui.h"

namespace tumbrix {

PressScript::PressScript(engine::Scene& scene, std::vector<std::string> names)
    : scene_(scene), names_(std::move(names)) {}

void PressScript::attach() {
    scene_.setFrameHook([this] { frame(); });
}

void PressScript::frame() {
    // Testing done() first keeps names_[next_] in range. With wait_ at 30 the first look happens
    // on the 30th call.
    if (done() || --wait_ > 0) return;
    engine::ObjRef button = scene_.ui().findButton(names_[next_]);
    if (!button || !button->activeInHierarchy()) {  // not on screen yet
        if (++waited_ < kGiveUpFrames) return;
        engine::log("press " + names_[next_] + ": never shown, skipped");
        skipped_.push_back(names_[next_]);
    } else {
        engine::log("press " + names_[next_]);
        scene_.ui().click(button);
    }
    ++next_;
    wait_ = kSettleFrames;
    waited_ = 0;
}

std::vector<std::string> PressScript::missed() const {
    std::vector<std::string> out = skipped_;
    for (size_t i = next_; i < names_.size(); ++i) out.push_back(names_[i]);
    return out;
}

}  // namespace tumbrix
