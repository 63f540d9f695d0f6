#pragma once
// The staged entrance of the ordinary level-complete panel.

#include "platform/scene/component.h"

namespace tumbrix {

/// Grows the panel's parts in one after another when the gift pack flow is on; otherwise shows
/// the earnings and the continue button at once.
class LevelComp3Anim : public engine::Component {
  public:
    engine::ObjRef progressArea;
    engine::ObjRef skinProgress;
    engine::ObjRef earnedPanel;
    engine::ObjRef multiplierPanel;
    engine::ObjRef multiplierButton;
    engine::ObjRef continueButton;
    /// The multiplier needle; shown once its bar is in.
    engine::ObjRef cursor;
    /// The variant with the skin progress.
    bool plus = false;

    /// Seconds between two steps, and the length of each growth.
    static constexpr float kStep = 0.3f;

    void onEnable() override;

  private:
    void grow(engine::ObjRef o, float to, float at);
    void stageIn();
};

}  // namespace tumbrix
