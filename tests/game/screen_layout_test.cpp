// Screens as a player sees them: what is on screen does not cover what it should not, and
// stays on the screen, checked on the rects and the draw order the UI draws with.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/global_variables.h"
#include "economy/upgrade_manager.h"
#include "levels/level_generator.h"
#include "platform/scene/game_object.h"
#include "support/game_fixture.h"
#include "support/screen_layout.h"
#include "ui/game_button_manager.h"

namespace {

using engine::ObjRef;
using testing_support::Drawn;
using testing_support::GameFixture;
using testing_support::overlap;
using namespace tumbrix;

using Remote = std::map<std::string, long long>;

// Prints a rect as "(x,y wxh)" for failure messages. Each figure is cut to a whole number, so
// {10.9, 20.2, 300.7, 40} reads "(10,20 300x40)" and two edges less than one unit apart can print
// alike.
std::string rectText(const engine::Rect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.w)) + "x" + std::to_string(int(r.h)) + ")";
}

class ScreenLayoutTest : public ::testing::Test {
  protected:
    GameFixture g;

    // Stored values have to be in place before the launch, so tests write theirs to the store
    // first. A fatal failure in here only returns from this helper, which is why callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE again.
    void launch(int level, const Remote& values = {}) {
        g.store.setInt("sessionStart", 3);
        ASSERT_NO_FATAL_FAILURE(g.launchToMenu(level, values));
    }
    static bool shown(const ObjRef& o) { return GameFixture::shown(o); }
    bool click(const ObjRef& b) { return g.click(b); }
    ObjRef menuRow(const char* name) {
        // Looks at which menu row is on screen at the time of the call, so the menu must be up
        // already. With menuButton1 hidden, the search goes to menuButton2 without checking that
        // it is shown.
        GlobalVariables& h = g.hub();
        return (shown(h.menuButton1) ? h.menuButton1 : h.menuButton2)->find(name);
    }
};

// ---- the upgrade panel with an empty tank ----

TEST_F(ScreenLayoutTest, EmptyTankNoticesKeepClearOfTheMissionRowAndTheTagShowsOverTheBar) {
    struct Case {
        const char* what;
        Remote values;
        const char* notice;
    };
    // Both switches are spelled out in every case, so none relies on what the case before it set.
    const Case cases[] = {
        {"boosters on top", {{"newmenu", 1}, {"recoverfuelcdwn", 0}}, "needfuelpanel/needfuel"},
        {"boosters on top, free fuel countdown",
         {{"newmenu", 1}, {"recoverfuelcdwn", 1}},
         "recoverfuelcountdown"},
        {"character on top", {{"newmenu", 0}, {"recoverfuelcdwn", 0}}, "needfuelpanel/needfuel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The game object is shared by all passes of the loop, so the empty tank and the lack of
        // spare cans are written again before each launch.
        g.store.setInt("currentCharLevel", 8);
        g.store.setFloat("currentFuel", 0);
        g.store.setInt("bidon", 0);
        ASSERT_NO_FATAL_FAILURE(launch(40, c.values));
        ASSERT_TRUE(click(menuRow("upgrade")));
        g.run->frames(2);
        ObjRef panel = g.hub().upgradeManager->panel;
        ASSERT_TRUE(shown(panel));
        // One snapshot of rects and draw orders serves all the checks below. No frame runs after
        // it, so the figures belong to the same moment; advancing the game in between would make
        // them stale.
        auto drawn = testing_support::drawnNow(*g.scene);

        ObjRef notice = panel->find(c.notice);
        ASSERT_TRUE(shown(notice));
        const engine::Rect at = drawn.at(notice.get()).rect;
        for (const char* other : {"missionDisplay", "getfuel", "getfuelbyads", "StartButton"}) {
            ObjRef o = panel->find(other);
            // The cases show different buttons, and one that is hidden cannot be covered.
            if (!shown(o)) continue;
            EXPECT_FALSE(overlap(at, drawn.at(o.get()).rect))
                << c.notice << " " << rectText(at) << " under " << other << " "
                << rectText(drawn.at(o.get()).rect);
        }

        ObjRef tag = panel->find("fuel/nofuel");
        ObjRef bar = panel->find("fuelslider");
        ASSERT_TRUE(shown(tag));
        ASSERT_TRUE(shown(bar));
        EXPECT_TRUE(overlap(drawn.at(tag.get()).rect, drawn.at(bar.get()).rect))
            << "the tag sits on the bar";
        // The tag must come strictly after the bar and all its children in draw order: with parts
        // at 10, 11 and 12 it needs 13 or more, as an equal order fails too.
        for (const auto& [object, d] : drawn) {
            if (object != bar.get() && !object->isChildOf(bar.get())) continue;
            EXPECT_GT(drawn.at(tag.get()).order, d.order)
                << "drawn over the bar's " << object->name();
        }
    }
}

// ---- the level-failed panels ----

// Above the banner strip the ad layer draws at the screen's foot, below the score panel.
constexpr float kBannerTop = 150;

TEST_F(ScreenLayoutTest, FailurePanelsFitBetweenTheScoreAndTheBanner) {
    struct Case {
        const char* what;
        Remote values;
        bool revive;
    };
    const Case cases[] = {
        {"wheel", {{"failbooster", 0}}, false},
        {"reward slots", {{"failbooster", 1}}, false},
        {"revive", {{"revive", 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(launch(4, c.values));
        ASSERT_NO_FATAL_FAILURE(g.startFromMenu());
        // Has to come before showRetryPanel: with no enemies left and the revive switch on, the
        // failure shows retryPanel3 instead of retryPanel.
        if (c.revive) g.generator().enemyLeft = 0;
        g.hub().showRetryPanel();
        g.run->seconds(2);  // the panel has popped in
        ObjRef panel = c.revive ? g.hub().retryPanel3 : g.hub().retryPanel;
        ASSERT_TRUE(shown(panel));
        auto drawn = testing_support::drawnNow(*g.scene);
        // These checks stop the test with a clear failure before the lookups below ask for a rect
        // that was not drawn.
        ASSERT_TRUE(drawn.count(panel->find("card").get()));
        ASSERT_TRUE(drawn.count(panel->find("card/title").get()));
        ObjRef scoreCard = g.buttons().infoCanvas->findDeep("score");
        ASSERT_TRUE(scoreCard && drawn.count(scoreCard.get())) << "the score stays on screen";
        const engine::Rect card = drawn.at(panel->find("card").get()).rect;
        const engine::Rect title = drawn.at(panel->find("card/title").get()).rect;
        const engine::Rect score = drawn.at(scoreCard.get()).rect;
        // A rect's y is its lower edge and grows upward, so the card's foot is compared with the
        // strip: 150 passes, 149 fails.
        EXPECT_GE(card.y, kBannerTop) << "card " << rectText(card) << " reaches under the banner";
        // The title's upper edge is y + h: at y 900 and 80 high it ends at 980, so the score must
        // begin at 980 or higher. Touching edges pass.
        EXPECT_LE(title.y + title.h, score.y)
            << "title " << rectText(title) << " over the score " << rectText(score);
    }
}

}  // namespace
