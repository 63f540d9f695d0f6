#pragma once
// The revive offer's countdown.

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace engine {
class Text;
}  // namespace engine

namespace tumbrix {

/// Counts ten seconds down on the revive offer, then shrinks the offer away.
class ContinueEnabled : public engine::Component {
  public:
    engine::Ref<engine::Text> countdown;
    engine::ObjRef reviveButton;
    int countdownInt = 10;
    engine::RoutineHandle coundownCR;

    static constexpr int kSeconds = 10;
    static constexpr float kShrinkSeconds = 0.3f;

    void onEnable() override;

  private:
    engine::Routine count();
    void showCount();
};

}  // namespace tumbrix
