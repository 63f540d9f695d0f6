#pragma once
// The entrance of the level-complete panel with the world rank, and its rank count-down.

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace engine {
class Text;
}  // namespace engine

namespace tumbrix {

/// Grows the earnings and then the rank in, and counts the rank down to the stored one.
class LevelComp4Anim : public engine::Component {
  public:
    engine::ObjRef earnedVal;
    engine::ObjRef goldIcon;
    engine::ObjRef earnedText;
    engine::ObjRef rankVal;
    engine::ObjRef rankIcon;
    engine::ObjRef rankText;
    engine::ObjRef continueBut;
    engine::Ref<engine::Text> rankTextVal;
    engine::RoutineHandle rankAnimCR;

    static constexpr float kStep = 0.3f;
    /// The count starts this far above the rank.
    static constexpr int kCountFrom = 50;

    void onEnable() override;

  private:
    engine::Routine rankAnim();
    void showRank(const std::string& text);
};

}  // namespace tumbrix
