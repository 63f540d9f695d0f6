// The aggression bar in a running level (its remote switch, filling, the burst and the
// tripled mode, the reset after a pause in the hits) and the armor items of the character
// levels.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/agression_manager.h"
#include "combat/armor_manager.h"
#include "combat/player_control.h"
#include "levels/level_generator.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/slider.h"
#include "support/game_fixture.h"
#include "ui/game_button_manager.h"

namespace {

using engine::ObjRef;
using engine::Vec3;
using testing_support::GameFixture;
using tumbrix::AgressionManager;
using tumbrix::Armor;
using tumbrix::ArmorManager;
using tumbrix::PlayerControl;

// A second launch with "agressionbaron" at `switchValue`, a level started, the ball resting.
void startLevel(GameFixture& g, int switchValue) {
    g.store.setInt("sessionStart", 3);
    g.store.setInt("savedLevel", 3);
    g.launch();
    g.setRemote({{"agressionbaron", switchValue}});
    g.run->seconds(5);
    g.buttons().startButton();
    g.run->seconds(2);
}

struct Aggression : ::testing::Test {
    GameFixture g;
    void SetUp() override { startLevel(g, 1); }

    AgressionManager& bar() { return *g.hub().agressionManager; }
    PlayerControl& ball() { return *g.hub().player->getComponent<PlayerControl>(); }
    std::vector<engine::GameObject*> bursts() {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* o : g.generator().spawnAreaEnvironment->children())
            if (o->name() == bar().agressionEffectPrefab->name()) out.push_back(o);
        return out;
    }
    // Hits one second apart, then a frame for the mode to show.
    void hits(int n) {
        for (int i = 0; i < n; ++i) {
            if (i > 0) g.run->seconds(1);
            bar().addHit();
        }
        g.run->frames(1);
    }
    bool modeShown() {
        return GameFixture::shown(bar().agressionPrefab) && GameFixture::shown(bar().maxAnim);
    }
};

TEST(AggressionSwitch, AnythingButOneLeavesTheBarOffAndTheBallOnItsNormalEffect) {
    for (int value : {0, 2}) {
        SCOPED_TRACE("agressionbaron " + std::to_string(value));
        GameFixture g;
        startLevel(g, value);
        AgressionManager& bar = *g.hub().agressionManager;
        PlayerControl& ball = *g.hub().player->getComponent<PlayerControl>();
        for (int i = 0; i < 5; ++i) bar.addHit();
        g.run->seconds(0.5);
        EXPECT_FALSE(bar.isStart);
        EXPECT_EQ(bar.score, 0);
        EXPECT_FALSE(bar.agressionOn);
        EXPECT_FALSE(GameFixture::shown(bar.agressionSlider->obj()));
        EXPECT_FALSE(GameFixture::shown(bar.agressionPrefab));
        EXPECT_EQ(ball.destroyEffect, ball.destroyEffectNormal);
        for (engine::GameObject* o : g.generator().spawnAreaEnvironment->children())
            EXPECT_NE(o->name(), bar.agressionEffectPrefab->name());
    }
}

TEST_F(Aggression, ThreeQuickHitsFillTheBarToNineTenthsAndTheFourthTurnsTheModeOn) {
    ASSERT_TRUE(GameFixture::shown(bar().agressionSlider->obj())) << "the bar is up in play";
    hits(3);
    g.run->seconds(0.8);
    EXPECT_FLOAT_EQ(bar().score, 90);
    EXPECT_NEAR(bar().agressionSlider->value(), 0.9f, 0.01f);
    EXPECT_FALSE(bar().agressionOn);
    EXPECT_FALSE(modeShown());
    EXPECT_TRUE(bursts().empty());
    EXPECT_EQ(ball().destroyEffect, ball().destroyEffectNormal);

    engine::Log::beginCapture();
    bar().addHit();
    auto lines = engine::Log::endCapture();
    g.run->frames(1);
    EXPECT_FLOAT_EQ(bar().score, 120);
    EXPECT_TRUE(bar().agressionOn);
    EXPECT_TRUE(modeShown());
    EXPECT_EQ(ball().destroyEffect, ball().destroyEffectAgression);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "-->True"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "--->" + bar().agressionEffectPrefab->name()),
              lines.end());
    // The burst goes off at the ball, in front of the arena.
    ASSERT_EQ(bursts().size(), 1u);
    Vec3 fx = bursts()[0]->position();
    Vec3 at = g.hub().player->position();
    EXPECT_NEAR(fx.x, at.x, 0.05f);
    EXPECT_NEAR(fx.y, at.y, 0.05f);
    EXPECT_FLOAT_EQ(fx.z, -2);
    // Every further hit in the mode bursts again.
    bar().addHit();
    EXPECT_EQ(bursts().size(), 2u);
    g.run->seconds(0.5);
    EXPECT_NEAR(bar().agressionSlider->value(), 1.0f, 1e-3) << "the bar shows full";
}

TEST_F(Aggression, ThreeSecondsWithoutAHitEmptyTheBarAndEndTheModeOnTheNextFrame) {
    hits(4);
    ASSERT_TRUE(bar().agressionOn);
    g.run->seconds(2.8);
    EXPECT_TRUE(bar().agressionOn) << "not yet three seconds";
    EXPECT_FLOAT_EQ(bar().score, 120);
    g.run->seconds(0.3);
    EXPECT_EQ(bar().score, 0);
    EXPECT_FALSE(bar().agressionOn);
    EXPECT_FALSE(modeShown());
    EXPECT_EQ(ball().destroyEffect, ball().destroyEffectNormal);
    g.run->seconds(0.8);
    EXPECT_NEAR(bar().agressionSlider->value(), 0, 0.01f);
}

TEST_F(Aggression, EachHitStartsTheThreeSecondsAfresh) {
    hits(4);
    g.run->seconds(2.5);
    bar().addHit();
    // Past three seconds from the fourth hit, within three of the fifth.
    g.run->seconds(1.5);
    EXPECT_TRUE(bar().agressionOn);
    EXPECT_FLOAT_EQ(bar().score, 150);
    g.run->seconds(1.6);
    EXPECT_EQ(bar().score, 0);
}

TEST_F(Aggression, AStoppedCountdownKeepsTheScoreUntilItIsReset) {
    // What the retry and level-end panels do.
    hits(2);
    bar().stopCountdown();
    g.run->seconds(4);
    EXPECT_FLOAT_EQ(bar().score, 60);
    bar().resetData();
    EXPECT_EQ(bar().score, 0);
}

// ---- armor ----

struct ArmorItems : ::testing::Test {
    GameFixture g;
    ArmorManager* armor = nullptr;

    void SetUp() override {
        g.store.setInt("sessionStart", 3);
        g.launch();
        armor = g.hub().armorManager;
        ASSERT_EQ(armor->armors.size(), 13u);
        // Menu items of the upgrade panel, where the scene has not supplied them.
        if (!armor->defaultMenuItem) armor->defaultMenuItem = g.scene->createObject("armorMenu1");
        for (Armor& a : armor->armors)
            if (!a.menuPrefab)
                a.menuPrefab = g.scene->createObject("armorMenu" + std::to_string(a.charLevel));
    }

    // Character levels whose menu item is shown; 1 stands for the default item.
    std::vector<int> menuShown() const {
        std::vector<int> out;
        if (armor->defaultMenuItem->activeSelf()) out.push_back(1);
        for (const Armor& a : armor->armors)
            if (a.menuPrefab->activeSelf()) out.push_back(a.charLevel);
        return out;
    }
    std::vector<int> gameShown() const {
        std::vector<int> out;
        for (const Armor& a : armor->armors)
            if (a.prefab && a.prefab->activeSelf()) out.push_back(a.charLevel);
        return out;
    }
};

TEST_F(ArmorItems, MenuShowsTheDefaultAtLevelOneAndTheLevelsOwnItemAbove) {
    struct Case {
        int before;
        int charLevel;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {5, 1, {1, 5}},  // level 1 only brings up the default; the rest stays as it was
        {1, 5, {5}},
        {9, 14, {14}},
        {5, 15, {}},  // past the last entry nothing matches
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.before) + " then " + std::to_string(c.charLevel));
        armor->activateCurrentMenuItem(c.before);
        armor->activateCurrentMenuItem(c.charLevel);
        EXPECT_EQ(menuShown(), c.shown);
    }
}

TEST_F(ArmorItems, GameItemOfTheLevelOnlyAndLookupByLevel) {
    armor->activateCurrentGameItem(3);
    EXPECT_EQ(gameShown(), std::vector<int>{3});
    armor->activateCurrentGameItem(12);
    EXPECT_EQ(gameShown(), std::vector<int>{12});
    armor->deactivateAll();
    EXPECT_TRUE(gameShown().empty());

    ASSERT_NE(armor->getArmor(14), nullptr);
    EXPECT_EQ(armor->getArmor(14)->prefab, armor->armors.back().prefab);
    EXPECT_EQ(armor->getArmor(1), nullptr);
    EXPECT_EQ(armor->getArmor(15), nullptr);
}

TEST_F(ArmorItems, AMissingItemIsLoggedAndStopsTheWalk) {
    armor->activateCurrentGameItem(2);
    armor->armors[1].prefab->destroy();  // the level 3 item
    g.run->frames(1);
    engine::Log::beginCapture();
    armor->activateCurrentGameItem(5);
    auto lines = engine::Log::endCapture();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("Armor Err: ", 0) == 0; }));
    // The walk stopped at the missing item: level 2 was hidden, level 5 never shown.
    EXPECT_TRUE(gameShown().empty());
}

}  // namespace
