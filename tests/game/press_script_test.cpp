// Presses by name: a name that never shows is given up on, so the presses after it happen.

#include "app/press_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/headless/headless_runner.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"

namespace {

using namespace engine;

// A scene of two buttons is played headless while a script presses names from a list, and the
// clicks and missed names are read back afterwards. Both tests build the canvas, buttons and
// script by hand, then run a frame count made from the script's own constants, so the timing
// follows them if they change.
TEST(PressScript, ANameThatNeverShowsIsSkippedAndTheNextOneIsPressed) {
    Scene scene;
    HeadlessRunner run{scene};
    ObjRef canvas = scene.createObject("canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
    std::vector<std::string> clicks;
    float y = 300;
    for (const char* name : {"first", "last"}) {
        ObjRef b = scene.createObject(name, canvas);
        b->addComponent<RectTransform>()->place({0, 0}, {0.5f, 0.5f}, {300, y}, {200, 100});
        y += 300;
        b->addComponent<Image>();
        // The name is captured by value because the loop variable is gone when the click comes;
        // clicks is shared by both buttons and keeps their order.
        b->addComponent<Button>()->onClick.add([&clicks, name] { clicks.push_back(name); });
    }

    tumbrix::PressScript presses(scene, {"first", "NoSuchButton", "last", "NeverReached"});
    presses.attach();
    // A tap is released, and clicks, a frame after its press.
    run.frames(tumbrix::PressScript::kSettleFrames * 3 + tumbrix::PressScript::kGiveUpFrames + 2);
    EXPECT_EQ(clicks, (std::vector<std::string>{"first", "last"}));
    // The run goes on: the last name is still waited for, and counts as missed when it ends.
    EXPECT_EQ(presses.missed(), (std::vector<std::string>{"NoSuchButton", "NeverReached"}));
    // Enough frames for the last wait to run out. A name already counted while it was waited for
    // must not be added to the missed list a second time.
    run.frames(tumbrix::PressScript::kGiveUpFrames + tumbrix::PressScript::kSettleFrames);
    EXPECT_TRUE(presses.done());
    EXPECT_EQ(presses.missed(), (std::vector<std::string>{"NoSuchButton", "NeverReached"}));
}

TEST(PressScript, AButtonUnderAPanelIsNeverPressedThrough) {
    Scene scene;
    HeadlessRunner run{scene};
    ObjRef canvas = scene.createObject("canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
    int clicks = 0;
    ObjRef b = scene.createObject("under", canvas);
    b->addComponent<RectTransform>()->place({0, 0}, {0.5f, 0.5f}, {300, 300}, {200, 100});
    b->addComponent<Image>();
    b->addComponent<Button>()->onClick.add([&clicks] { ++clicks; });
    // Created after the button at the same place and larger (400 by 400 against 200 by 100), with
    // an Image but no Button, so it takes the press without a click of its own.
    ObjRef cover = scene.createObject("cover", canvas);
    cover->addComponent<RectTransform>()->place({0, 0}, {0.5f, 0.5f}, {300, 300}, {400, 400});
    cover->addComponent<Image>();

    // Capture starts before the script exists, so none of its lines can be lost.
    engine::Log::beginCapture();
    tumbrix::PressScript presses(scene, {"under"});
    presses.attach();
    run.frames(tumbrix::PressScript::kSettleFrames + tumbrix::PressScript::kGiveUpFrames);
    std::string log;
    for (const std::string& line : engine::Log::endCapture()) log += line + "\n";
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(presses.missed(), (std::vector<std::string>{"under"}));
    EXPECT_NE(log.find("press under: the press lands on canvas/cover"), std::string::npos) << log;
}

}  // namespace
