// The monkey's own judgement: a screen with nothing to press and no level in play is stuck.

#include "app/monkey.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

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

std::map<std::string, std::string> switchesOf(unsigned long long seed) {
    std::map<std::string, std::string> drawn;
    for (const auto& [key, value] : tumbrix::Monkey::remoteSwitches(seed)) drawn[key] = value;
    return drawn;
}

// A soak runs eight seeds in a row; each level end the game can show must come up in one of
// them, and on seeds that get online: the multiplier bar (quick pass, gift packs, no rank
// panel), both booster offers and both wheels where they come every other level end, each
// building reward and each failure panel.
TEST(Monkey, AnyEightSeedsInARowDrawEveryLevelEndAndFailureSetUp) {
    for (unsigned long long first : {1ull, 9ull, 1000ull}) {
        SCOPED_TRACE("seeds from " + std::to_string(first));
        std::set<std::tuple<std::string, std::string, std::string, std::string>> levelEnds;
        std::set<std::string> offers, wheels, buildingRewards, failures;
        bool multiplier = false;
        for (unsigned long long seed = first; seed < first + 8; ++seed) {
            auto s = switchesOf(seed);
            const std::string quick = s["quicklevelpass"], rank = s["rankatlevelend"],
                              skins = s["skinmode"], gifts = s["giftpack2"];
            EXPECT_FALSE(rank == "1" && skins == "1") << "one panel takes the other's place";
            levelEnds.insert(quick == "1" ? std::make_tuple(quick, rank, skins, gifts)
                                          : std::make_tuple(quick, "", "", gifts));
            if (seed % 8 == 0) continue;  // its connectivity probe fails
            multiplier = multiplier || (quick == "1" && rank == "0" && gifts == "1");
            if (quick == "0") offers.insert(s["freeboosteron"]);
            if (quick == "0") wheels.insert(s["spinnerwithbooster"]);
            buildingRewards.insert(gifts == "1" ? "gift pack" : "castle " + s["castlebooster"]);
            if (s["revive"] == "1") failures.insert(s["failbooster"]);
        }
        EXPECT_EQ(levelEnds.size(), 8u);
        EXPECT_TRUE(multiplier);
        EXPECT_EQ(offers, (std::set<std::string>{"0", "1"})) << "free and paid booster offers";
        EXPECT_EQ(wheels, (std::set<std::string>{"0", "1"})) << "plain and booster wheels";
        EXPECT_EQ(buildingRewards, (std::set<std::string>{"gift pack", "castle 0", "castle 1"}));
        EXPECT_EQ(failures, (std::set<std::string>{"0", "1"})) << "each retry panel with revive";
    }
}

}  // namespace
