#pragma once
// The rate-us popup: five stars, rate and close.

#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace tumbrix {

/// Drives the star rating; four or five stars open the store page, fewer the contact e-mail.
class RateUsManager : public engine::Component {
  public:
    /// The five star images (their Image colours are lit or dimmed).
    engine::ObjRef button1, button2, button3, button4, button5;
    /// Stars chosen; five are preselected once the popup starts.
    int lastClicked = 1;

    void start() override;

    void clickButton1() { clickButton(1); }
    void clickButton2() { clickButton(2); }
    void clickButton3() { clickButton(3); }
    void clickButton4() { clickButton(4); }
    void clickButton5() { clickButton(5); }
    /// Lights one star.
    void fadeButtonIn(engine::ObjRef img) { fade(img, 255); }
    /// Dims one star.
    void fadeButtonOut(engine::ObjRef img) { fade(img, 0.36f); }
    /// Sets the star's alpha (any value above 1 shows fully opaque), keeping its colour.
    void fade(engine::ObjRef img, float val);
    /// The popup's rate button.
    void rateIt();
    /// The popup's close button.
    void closeIt();

  private:
    void clickButton(int n);
};

}  // namespace tumbrix
