// The monkey's own judgement: a screen with nothing to press and no level in play is stuck.

#include "app/monkey.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_runner.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"

namespace {

using namespace engine;

// A canvas with one image panel and no button, so each test decides whether there is anything to
// press.
struct Screen {
    Scene scene;
    // The runner is built from the scene, so the scene has to be declared before it.
    HeadlessRunner run{scene};
    ObjRef panel;
    Screen() {
        ObjRef canvas = scene.createObject("canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
        panel = scene.createObject("emptyPanel", canvas);
        panel->addComponent<RectTransform>()->place({0, 0}, {0.5f, 0.5f}, {540, 960}, {800, 800});
        panel->addComponent<Image>();
    }
};

TEST(Monkey, ThePanelLeftWithNothingToPressIsAStuckScreen) {
    Screen s;
    tumbrix::Monkey monkey(s.scene, 3);
    monkey.attach();
    // Two frames past the limit, so the monkey has had time to give its verdict, which names the
    // panel left on screen.
    s.run.frames(tumbrix::Monkey::kStuckFrames + 2);
    EXPECT_NE(monkey.stuck().find("emptyPanel"), std::string::npos) << monkey.stuck();
}

TEST(Monkey, AButtonToPressIsAWayOn) {
    Screen s;
    ObjRef b = s.scene.createObject("close", s.panel);
    b->addComponent<RectTransform>()->place({0, 0}, {0.5f, 0.5f}, {400, 400}, {200, 100});
    b->addComponent<Image>();
    int clicks = 0;
    // The callback holds a reference to the counter, so the counter must live for as long as
    // frames run.
    b->addComponent<Button>()->onClick.add([&clicks] { ++clicks; });
    tumbrix::Monkey monkey(s.scene, 3);
    monkey.attach();
    s.run.frames(tumbrix::Monkey::kStuckFrames + 2);
    // The same number of frames as in the stuck test, so the button is the only difference between
    // the two outcomes.
    EXPECT_EQ(monkey.stuck(), "");
    EXPECT_GT(clicks, 0);
    EXPECT_TRUE(monkey.screens().count("emptyPanel"));
}

}  // namespace
