#pragma once
// A slot that shows the picture of the chosen skin among one picture per skin.

#include "platform/scene/component.h"

namespace tumbrix::content {

/// Its children are the skins' pictures, named by skin key; the chosen skin's is shown.
class SkinShowcase : public engine::Component {
  public:
    void onEnable() override;
    void update() override;

  private:
    int shown_ = -1;
    void refresh();
};

}  // namespace tumbrix::content
