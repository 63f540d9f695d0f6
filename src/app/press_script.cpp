/*
 * Works through a list of entries from the scene's frame hook, at most one per frame. An entry is
 * either text pushed to the input or a tap on a named widget, and next_ marks the one in hand.
 * wait_ spaces the entries apart, while waited_ counts the frames a widget stayed out of reach.
 * attach() hooks frame() up with a captured this, so the object has to outlive the hook.
 */
#include "app/press_script.h"

#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/ui.h"

namespace tumbrix {

PressScript::PressScript(engine::Scene& scene, std::vector<std::string> names)
    : scene_(scene), names_(std::move(names)), finger_(scene.input()) {}

void PressScript::attach() {
    scene_.setFrameHook([this] { frame(); });
}

void PressScript::frame() {
    finger_.step();  // the release of last frame's tap
    // While a widget is out of reach wait_ stays at or below 0, so it is tried again on each
    // frame.
    if (done() || --wait_ > 0) return;
    const std::string& name = names_[next_];
    if (name.rfind(kTypePrefix, 0) == 0) {
        scene_.input().pushText(name.substr(std::string_view(kTypePrefix).size()));
        ++next_;
        wait_ = kSettleFrames;
        return;
    }
    engine::ObjRef button = widget(name);
    engine::Reach reach = scene_.ui().reach(button);
    if (!reach.reached) {  // not on screen yet, or something lies over it
        if (++waited_ < kGiveUpFrames) return;
        bool shown = button && button->activeInHierarchy();
        engine::log("press " + name + ": " +
                    (shown ? "the press lands on " + reach.landed : std::string("never shown")) +
                    ", skipped");
        skipped_.push_back(name);
    } else {
        engine::log("press " + name);
        finger_.tap(reach.at);
    }
    ++next_;
    wait_ = kSettleFrames;
    waited_ = 0;
}

// A button of that name, else a shown text field.
engine::ObjRef PressScript::widget(const std::string& name) const {
    if (engine::ObjRef b = scene_.ui().findButton(name)) return b;
    engine::ObjRef o = scene_.find(name);
    return o && o->getComponent<engine::InputField>() ? o : engine::ObjRef{};
}

// An entry still being waited for counts as missed, since next_ has not moved past it.
std::vector<std::string> PressScript::missed() const {
    std::vector<std::string> out = skipped_;
    for (size_t i = next_; i < names_.size(); ++i) out.push_back(names_[i]);
    return out;
}

}  // namespace tumbrix
