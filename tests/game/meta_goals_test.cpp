// The long-running goals around the levels, driven through the built game scene: skins,
// booster missions, collectable sets, buildings and the level-block display.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "combat/target_ai.h"
#include "content/game_data.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "economy/booster_mission_manager.h"
#include "economy/skin_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/building_manager.h"
#include "levels/collectable_listener.h"
#include "levels/collectable_manager.h"
#include "levels/level_generator.h"
#include "levels/mid_task_manager.h"
#include "platform/physics/collision2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "platform/widgets/ui.h"
#include "support/game_fixture.h"
#include "ui/game_button_manager.h"

namespace {

using engine::ObjRef;
using testing_support::GameFixture;
using namespace tumbrix;

using Remote = std::map<std::string, long long>;

// Drives the built game scene through one fixture, g, and checks the goals that run across levels:
// skins, booster missions, collectable sets, buildings and the level display. A test usually
// starts with launch, which writes the stored record, starts the game, hands in remote values and
// runs until the menu shows. It then clicks real buttons or calls a manager directly, and reads
// the result from the manager, the panels and g.store. Time moves only when a test runs frames or
// seconds, so anything on a delay is checked once before and once after such a run. Tests that
// need play rather than the menu call startLevel after launch.
class MetaGoalsTest : public ::testing::Test {
  protected:
    GameFixture g;

    // A launch that ends in the menu at stored level `level` with `gold`.
    void launch(int level = 1, int gold = 0, const Remote& values = {}) {
        // The stored values must be in place before g.launch, because start-up reads them. A test
        // that needs another stored key, such as a set's count, writes it before calling this
        // helper for the same reason.
        g.store.setInt("sessionStart", 3);
        g.store.setInt("savedLevel", level);
        g.store.setInt("gold", gold);
        g.launch();
        // Remote values go in after the scene exists but before the 4.7 seconds are run, so the
        // steps that wait during start-up find them.
        setRemote(values);
        g.run->seconds(4.7);
        ASSERT_TRUE(shown(g.buttons().startPanel));
    }
    void setRemote(const Remote& values) {
        // These four keys start at 0 and the caller's values are laid over them, so a test may
        // still turn one on by naming it.
        Remote all = {{"rateus1", 0}, {"rateus2", 0}, {"rateus3", 0}, {"internetprotect", 0}};
        for (const auto& [k, v] : values) all[k] = v;
        g.setRemote(all);
    }
    static bool shown(const ObjRef& o) { return GameFixture::shown(o); }
    bool click(const ObjRef& b) { return g.click(b); }
    SkinManager& skins() { return *g.hub().skinManager; }
    CollectableManager& sets() { return *g.hub().collectableManager; }
    BuildingManager& buildings() { return *g.hub().buildingManager; }
    BoosterMissionManager& missions() { return *g.hub().boosterMissionManager; }
    ObjRef skinCell(int id) { return skins().skinModels[size_t(id)].buttonNew2->obj(); }
    int gold() { return g.record().gold; }
    // The record takes a change rather than a total, so the difference is added: going from 650 to
    // 700 adds 50, and a lower target gives a negative change.
    void setGold(int value) { g.record().increaseAndSaveGold(value - g.record().gold); }

    // Walks each root's whole tree. Tests compare the count before and after an action where
    // objects of that name may already be in the scene.
    int countNamed(const std::string& name) {
        int n = 0;
        for (engine::GameObject* root : g.scene->roots()) n += countIn(*root, name);
        return n;
    }
    static int countIn(const engine::GameObject& o, const std::string& name) {
        // An object waiting to be destroyed no longer counts, though its children are still
        // visited. The active flag plays no part, so a hidden object with the name is counted.
        int n = o.name() == name && !o.destroyPending() ? 1 : 0;
        for (const engine::GameObject* c : o.children()) n += countIn(*c, name);
        return n;
    }
    static std::string text(const engine::Ref<engine::Text>& t) { return t.get()->text(); }
    // The object itself must carry the Text component; it is not searched for among the children.
    static std::string textOf(const ObjRef& o) { return o->getComponent<engine::Text>()->text(); }

    // Starts the stored level from the menu (through the booster and upgrade area).
    void startLevel() {
        // A failed ASSERT inside a helper returns from that helper alone, so this wrapper is what
        // stops startLevel when startFromMenu fails.
        ASSERT_NO_FATAL_FAILURE(g.startFromMenu());
        ASSERT_FALSE(shown(g.buttons().startPanel));
    }
    // Fills in just the other object, for tests that call a collision handler directly instead of
    // moving bodies until they touch.
    engine::Collision2D contactWith(const ObjRef& other) {
        engine::Collision2D c;
        c.gameObject = other;
        return c;
    }
};

// ---- skins ----

TEST_F(MetaGoalsTest, EighteenSkinsEachWithItsOwnLook) {
    launch();
    ASSERT_EQ(skins().skinModels.size(), 18u);
    EXPECT_EQ(skins().skinModels[0].key, "default");
    std::map<std::string, int> looks;
    for (const SkinModel& m : skins().skinModels) {
        ASSERT_TRUE(m.prefab) << m.key;
        ASSERT_TRUE(m.button && m.buttonNew && m.buttonNew2) << m.key;
        EXPECT_EQ(m.buttonNew2->obj()->name(), m.key) << "the panel button is named by the key";
        auto* s = m.prefab->getComponent<engine::SpriteRenderer>();
        engine::Color fill = s->material.getColor("_Color");
        // Joins shape, sides, points, fill colour and number of children into one key. Two skins
        // that agree in all of these fall on the same map entry, so 18 entries for 18 skins proves
        // each look is different.
        std::string look = std::to_string(int(s->shape)) + "/" + std::to_string(s->sides) + "/" +
                           std::to_string(s->points) + "/" + std::to_string(fill.r) + "," +
                           std::to_string(fill.g) + "," + std::to_string(fill.b) + "/" +
                           std::to_string(m.prefab->childCount());
        looks[look] += 1;
    }
    EXPECT_EQ(looks.size(), 18u) << "no two skins look the same";
    // The remote table reached the skins at start-up.
    EXPECT_EQ(skins().skinModels[1].unlockLevel, 7);
    EXPECT_EQ(skins().skinModels[17].unlockLevel, 200);
    EXPECT_EQ(skins().skinModels[3].price, 700);
    EXPECT_EQ(text(skins().skinMenuGoldText), "+300");
}

TEST_F(MetaGoalsTest, NormalModeUnlocksASkinByLevelWithoutGold) {
    // Level 7 is exactly skin 1's unlock level, so this also pins that reaching the level is
    // enough. Skin 2 needs level 14 and stays locked, and the 50 gold shows that nothing was
    // charged.
    launch(7, 50);
    ASSERT_TRUE(click(g.scene->ui().findButton("skins")));
    g.run->frames(1);
    EXPECT_TRUE(shown(g.buttons().newSkinPanel));
    EXPECT_EQ(skins().skinModels[1].unlocked, 1);
    EXPECT_EQ(g.store.getInt("leafy", 0), 1);
    EXPECT_FALSE(shown(skinCell(1)->find("price"))) << "no price tag once unlocked";
    EXPECT_TRUE(shown(skinCell(2)->find("price")));
    EXPECT_EQ(skins().skinModels[2].unlocked, 0);
    EXPECT_EQ(gold(), 50);
}

TEST_F(MetaGoalsTest, SkinEarnModeOffersTheSkinJustPassedForAVideo) {
    // Starting at level 1 keeps skin 1 locked through start-up, which runs before the mode is
    // switched on. The level is raised afterwards, so initSkin is tested under the new mode.
    launch(1);
    setRemote({{"skinmode", 1}});
    g.record().setSavedLevel(7);
    skins().initSkin();
    EXPECT_EQ(skins().skinModels[1].unlocked, 0) << "no unlock by level in this mode";
    skins().checkAndShowSkinEarnPanel();
    EXPECT_FALSE(shown(skins().levelEndBoosterSkin)) << "level 7 is not past the skin yet";

    // The offer needs a level above the unlock level, unlike the normal mode, which unlocks on
    // reaching it: skin 1 unlocks at 7, so 7 offers nothing and 8 offers it.
    g.record().setSavedLevel(8);
    skins().checkAndShowSkinEarnPanel();
    ASSERT_TRUE(shown(skins().levelEndBoosterSkin));
    EXPECT_EQ(skins().earnedSkin, "leafy");
    // The watch button asks for the skin video.
    g.ads.clearCalls();
    ASSERT_TRUE(click(skins().levelEndBoosterSkin->find("card/watch")));
    // The finished video lands here.
    skins().earnSkinAfterAd();
    EXPECT_FALSE(shown(skins().levelEndBoosterSkin));
    EXPECT_EQ(g.store.getInt("leafy", 0), 1);
    EXPECT_TRUE(shown(g.buttons().newSkinPanel));
}

TEST_F(MetaGoalsTest, DecliningTheEarnOfferClosesIt) {
    launch(1);
    setRemote({{"skinmode", 1}});
    // Level 15 is past both skin 1 (level 7) and skin 2 (level 14), and both are still locked. The
    // offer goes to the later one, bubblegum.
    g.record().setSavedLevel(15);
    skins().checkAndShowSkinEarnPanel();
    ASSERT_TRUE(shown(skins().levelEndBoosterSkin));
    EXPECT_EQ(skins().earnedSkin, "bubblegum");
    ASSERT_TRUE(click(skins().levelEndBoosterSkin->find("card/noThanks")));
    EXPECT_FALSE(shown(skins().levelEndBoosterSkin));
    EXPECT_EQ(g.store.getInt("bubblegum", 0), 0);
}

TEST_F(MetaGoalsTest, BuyingASkinTakesItsPriceOnceAndChoosesIt) {
    launch(1, 650);
    ASSERT_TRUE(click(g.scene->ui().findButton("skins")));
    g.run->frames(1);
    // Opens the tab that holds skin 3, so that its cell can be clicked.
    g.buttons().skinPanelnoobClick();
    const int popups = countNamed("notEnoughGoldPrefab");
    // The price is 700 and the player has 650, so the click must add one popup and leave the gold,
    // the lock and the current choice as they were.
    ASSERT_TRUE(click(skinCell(3)->find("price")));
    EXPECT_EQ(countNamed("notEnoughGoldPrefab"), popups + 1);
    EXPECT_EQ(gold(), 650);
    EXPECT_EQ(skins().skinModels[3].unlocked, 0);
    EXPECT_EQ(skins().current, 0);

    // Exactly the price is enough, and the balance lands on 0.
    setGold(700);
    ASSERT_TRUE(click(skinCell(3)));
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(g.store.getInt("sunny", 0), 1);
    EXPECT_EQ(g.store.getInt("skinchoice", -1), 3);
    EXPECT_TRUE(shown(skinCell(3)->find("selected")));
    EXPECT_FALSE(shown(skinCell(0)->find("selected")));
    // The ball wears it: the star body and its trail.
    auto* ball = g.hub().player->getComponent<engine::SpriteRenderer>();
    EXPECT_EQ(ball->shape, engine::Shape::Star);
    // Choosing it again is free.
    ASSERT_TRUE(click(skinCell(0)));
    // With 0 gold left, a second charge of 700 could not be paid, so this click also shows that an
    // unlocked skin skips the price.
    ASSERT_TRUE(click(skinCell(3)));
    EXPECT_EQ(gold(), 0);
}

TEST_F(MetaGoalsTest, ALockedSkinOutsideTheSkinPanelIsNotSold) {
    launch(1, 5000);
    // Calls the handler with the skin panel never opened. The refusal has to come from that, and
    // it shows as an untouched balance and a skin still locked.
    skins().activateSkin(skinCell(2));
    EXPECT_EQ(gold(), 5000);
    EXPECT_EQ(skins().skinModels[2].unlocked, 0);
}

TEST_F(MetaGoalsTest, ChoosingTheDefaultSkinStoresNoKeyForIt) {
    // Level 14 unlocks skin 2 by level, so the clicks below choose between two owned skins and no
    // gold is needed.
    launch(14);
    ASSERT_TRUE(click(g.scene->ui().findButton("skins")));
    ASSERT_TRUE(click(skinCell(2)));
    ASSERT_TRUE(click(skinCell(0)));
    // The fallback of -1 tells a stored choice of 0 apart from a choice that was never stored.
    EXPECT_EQ(g.store.getInt("skinchoice", -1), 0);
    EXPECT_FALSE(g.store.has("default"));
    // The decoration follows the skin: the default has none.
    EXPECT_FALSE(shown(g.hub().player->find("Square")));
    ASSERT_TRUE(click(skinCell(2)));
    EXPECT_TRUE(g.hub().player->find("Square")->activeSelf());
}

TEST_F(MetaGoalsTest, ProgressTowardTheNextSkin) {
    struct Case {
        int level;
        int before;
        int after;
    };
    // Before: the level just played, after: one more. The first level past a skin counts
    // from 0, which reads as 1.
    const Case cases[] = {{10, 28, 42}, {7, 85, 100}, {8, 1, 14}, {202, 1, 1}};
    launch();
    for (const Case& k : cases) {
        g.record().setSavedLevel(k.level);
        skins().setCurrentTarget();
        EXPECT_EQ(skins().previousPercent, k.before) << k.level;
        EXPECT_EQ(skins().targetPercent, k.after) << k.level;
    }
}

TEST_F(MetaGoalsTest, LevelEndBarCountsUpToTheProgressAfterTheLevel) {
    launch(10);
    ObjRef panel = g.generator().levelCompPanel3plus;
    // Activating the panel starts the count. The text and slider must already show the old value
    // of 28 before any frame runs, then reach 42 within the 1.5 seconds below.
    panel->setActive(true);
    EXPECT_EQ(text(skins().percentText), "%28");
    EXPECT_NEAR(skins().skinSlider.get()->value(), 0.28f, 1e-4);
    g.run->seconds(1.5);
    EXPECT_EQ(text(skins().percentText), "%42");
    EXPECT_NEAR(skins().skinSlider.get()->value(), 0.42f, 0.01f);
}

// The skin screen as a player opens it: the menu's skins button, then a tab.
struct SkinCell {
    // Read from the first child of the cell's sliderStart object, as the player sees it, not from
    // the skin model.
    std::string level;
    std::string price;
    // How far the stored level has come from this skin's unlock level to the next skin's, as a
    // fraction; 0 while the level is below this skin's own.
    float bar;
};

class SkinScreenTest : public MetaGoalsTest {
  protected:
    // A private copy of the shipped tables. The fixture is given a pointer to it, so it is a
    // member and stays in place for the whole test body.
    content::GameData edited = testing_support::shippedData();

    void openTab(const char* tab) {
        GlobalVariables& h = g.hub();
        // The menu has two button rows, and the skins button is taken from whichever one is on
        // screen.
        ObjRef row = shown(h.menuButton1) ? h.menuButton1 : h.menuButton2;
        ASSERT_TRUE(click(row->find("skins")));
        ASSERT_TRUE(click(g.buttons().newSkinPanel->findDeep(tab)));
        g.run->frames(1);
    }
    SkinCell cell(int id) {
        ObjRef c = skinCell(id);
        // A hidden cell is reported but its texts are still read, so one failure does not hide the
        // comparisons that follow.
        EXPECT_TRUE(shown(c)) << skins().skinModels[size_t(id)].key << " is on screen";
        return {textOf(c->find("sliderStart")->child(0)), textOf(c->find("price/pricetext")),
                c->find("slider")->getComponent<engine::Slider>()->value()};
    }
};

TEST_F(SkinScreenTest, TheLastVipSkinShowsItsUnlockLevel) {
    launch(30);
    ASSERT_NO_FATAL_FAILURE(openTab("vip"));
    EXPECT_EQ(cell(17).level, "200");
    EXPECT_EQ(cell(17).price, "2500");
}

TEST_F(SkinScreenTest, TheDataFileGivesTheDefaultsAndRemoteValuesOverrideThem) {
    // Skin 3 from level 18 for 777 gold, skin 4 from level 24 for 888.
    edited.skins[3].unlockLevel = 18;
    edited.skins[3].price = 777;
    edited.skins[4].unlockLevel = 24;
    edited.skins[4].price = 888;
    // The pointer has to be set before launch, since the skins take their defaults from the tables
    // during start-up.
    g.tables = &edited;
    // The number in the remote key is one higher than the skin's index: skinlvl5n and
    // skinlvl5price change skinModels[4]. Its file values of 24 and 888 therefore give way to 26
    // and 999.
    launch(16, 0, {{"skinlvl5n", 26}, {"skinlvl5price", 999}});
    ASSERT_NO_FATAL_FAILURE(openTab("noob"));
    SkinCell third = cell(3);
    EXPECT_EQ(third.level, "18");
    EXPECT_EQ(third.price, "777");
    // Level 16 lies halfway between skin 2 at 14 and skin 3 at 18, so the bar stands at 0.5. The
    // float cast matters, as whole-number division would give 0.
    EXPECT_NEAR(cell(2).bar, (16 - 14) / float(18 - 14), 1e-4) << "skin 2's bar ends at 18";
    EXPECT_EQ(cell(4).level, "26") << "the remote value wins over the file";
    EXPECT_EQ(cell(4).price, "999");
    EXPECT_EQ(cell(5).level, "40") << "the file's other skins keep their values";
    EXPECT_FLOAT_EQ(cell(4).bar, 0);
    EXPECT_FLOAT_EQ(third.bar, 0);
}

// ---- booster missions ----

TEST_F(MetaGoalsTest, MissionCostsAThousandGold) {
    // One gold short of the price, so the first click must fail; the same button then works at
    // exactly 1000.
    launch(1, 999);
    ObjRef unlock = missions().lockedArea3->find("unlockMission");
    const int popups = countNamed("wowAnim");
    ASSERT_TRUE(click(unlock));
    EXPECT_EQ(gold(), 999);
    EXPECT_EQ(countNamed("wowAnim"), popups + 1) << "the not-enough popup beside the button";
    EXPECT_TRUE(shown(missions().lockedArea3));

    setGold(1000);
    ASSERT_TRUE(click(unlock));
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(g.analytics.count("mission_unlock"), 1);
    const int asked = missions().currentBoosterAchievemnt;
    // The target is one of three values, so the test accepts each of them and derives the later
    // checks from the one it got.
    EXPECT_TRUE(asked == 25 || asked == 30 || asked == 35) << asked;
    // The reward level sits five below the target, so a target of 25 gives a reward of level 20.
    EXPECT_EQ(missions().currentBoosterRewardLevel, asked - 5);
    EXPECT_GE(missions().currentBoosterRewardType, 3);
    EXPECT_LE(missions().currentBoosterRewardType, 7);
    const std::string p = "1/" + std::to_string(asked);
    EXPECT_EQ(text(missions().boosterProgressText1), "LVL " + p);
    EXPECT_EQ(text(missions().boosterProgressText2), "LVL " + p);
    EXPECT_EQ(text(missions().boosterProgressText3), p);
    EXPECT_TRUE(shown(missions().missionArea3));
    EXPECT_FALSE(shown(missions().lockedArea3));
    ObjRef icons = missions().missionArea3->find("progressbar/Image/thearea");
    EXPECT_EQ(icons->childCount(), 1) << "the reward booster's icon";
    // Applying one booster level moves the progress on by one, from 1 to 2 of the target.
    missions().applyBoosterLevel();
    EXPECT_EQ(text(missions().boosterProgressText3), "2/" + std::to_string(asked));
}

TEST_F(MetaGoalsTest, APaidMissionSurvivesARestart) {
    launch(1, 1000);
    ASSERT_TRUE(click(missions().lockedArea3->find("unlockMission")));
    ASSERT_EQ(g.store.getInt("missionActive", 0), 1);
    const int asked = missions().currentBoosterAchievemnt;
    // Calls g.launch rather than the helper, which would write the level and gold again. The store
    // carries over, so the mission must come back from it.
    g.launch();
    g.run->seconds(4.7);
    EXPECT_EQ(missions().missionActive, 1);
    // The target can take several values, so comparing it with the remembered one catches a
    // mission that is drawn afresh on restart.
    EXPECT_EQ(missions().currentBoosterAchievemnt, asked);
    EXPECT_FALSE(shown(missions().lockedArea3));
    EXPECT_TRUE(shown(missions().missionArea3));
    EXPECT_EQ(text(missions().boosterProgressText3), "1/" + std::to_string(asked));
    EXPECT_EQ(missions().missionArea3->find("progressbar/Image/thearea")->childCount(), 1)
        << "the reward booster's icon";
}

// ---- collectables ----

TEST_F(MetaGoalsTest, DropsWaitForTheCountdownAndNeverComeFromBosses) {
    launch(2);
    startLevel();
    ObjRef enemy = g.scene->createObject("enemy1");
    enemy->setTag("enemy");
    ObjRef boss = g.scene->createObject("boss");
    boss->setTag("enemyboss");
    sets().generateItem(enemy);
    EXPECT_EQ(countNamed("collectable-egg"), 0) << "the countdown runs first";
    g.run->seconds(15.2);
    // The countdown is over before the boss is tried, so the refusal below is due to the boss's
    // tag and not to the timer.
    ASSERT_TRUE(sets().generateable);
    sets().generateItem(boss);
    EXPECT_EQ(countNamed("collectable-egg"), 0);
    sets().generateItem(enemy);
    EXPECT_EQ(countNamed("collectable-egg"), 1);
    EXPECT_FALSE(sets().generateable) << "each drop restarts the countdown";
}

TEST_F(MetaGoalsTest, AnItemIsCollectedOnlyASecondAfterItsDrop) {
    launch(2);
    startLevel();
    g.run->seconds(15.2);
    ObjRef enemy = g.scene->createObject("enemy1");
    enemy->setTag("enemy");
    sets().generateItem(enemy);
    ObjRef item = g.scene->findAllWithTag("collectable").front();
    EXPECT_TRUE(item->find("hint")->activeSelf()) << "the very first item shows its hint";
    g.run->frames(1);
    EXPECT_GT(item->position().y, enemy->position().y) << "it pops up";
    // Only one frame has passed since the drop, so this attempt must leave the count at 0. After
    // 1.1 more seconds the same item can be picked up.
    sets().collectItem(item);
    EXPECT_EQ(sets().collectables[0].collected, 0);
    g.run->seconds(1.1);
    // A spear picks it up.
    ObjRef spear = g.scene->createObject("spear");
    spear->setTag("spear");
    item->getComponent<CollectableListener>()->onCollisionEnter(contactWith(spear));
    EXPECT_EQ(sets().collectables[0].collected, 1);
    EXPECT_EQ(g.store.getInt("clctbl:egg:collected", 0), 1);
    EXPECT_EQ(textOf(sets().collectables[0].UIItem->find("Text")), "1/10");
    // The item is removed by the time a frame has run, and the reference to it then tests false.
    g.run->frames(1);
    EXPECT_FALSE(item);
}

TEST_F(MetaGoalsTest, ACompletedSetPaysAThousandGoldAtTheNextLevelEnd) {
    // One egg is already stored and the goal is lowered to 2, so a single pickup completes the
    // set. The stored egg is also why the dropped item has no hint.
    g.store.setInt("clctbl:egg:collected", 1);
    launch(2, 0, {{"collectable_egg", 2}});
    // Sets the collectables up again now that the remote goal is in place.
    sets().init();
    startLevel();
    g.run->seconds(15.2);
    ObjRef enemy = g.scene->createObject("enemy1");
    enemy->setTag("enemy");
    sets().generateItem(enemy);
    g.run->seconds(1.1);
    ObjRef item = g.scene->findAllWithTag("collectable").front();
    EXPECT_FALSE(item->find("hint")->activeSelf()) << "only the very first item has a hint";
    sets().collectItem(item);
    EXPECT_EQ(sets().currentIndex, 1) << "the key set opens at once";
    EXPECT_EQ(g.analytics.count("clctbl_fin_egg"), 1);
    EXPECT_FALSE(shown(sets().collectRewardPanel)) << "not in the middle of a level";
    EXPECT_TRUE(sets().collectables[1].UIItem->find("Text")->activeSelf());

    // The reward waits for the level end and then a short delay, hence the run of 1.1 seconds
    // before the panel is checked.
    g.hub().showLevelEndPanel();
    g.run->seconds(1.1);
    ASSERT_TRUE(shown(sets().collectRewardPanel));
    EXPECT_TRUE(shown(sets().collectRewardEgg));
    EXPECT_FALSE(shown(sets().collectRewardKey));
    const int before = gold();
    ASSERT_TRUE(click(sets().collectRewardPanel->find("card/claimReward")));
    EXPECT_EQ(gold(), before + 1000);
    EXPECT_FALSE(shown(sets().collectRewardPanel));
    // Asks again after the claim; a set that has been paid must not bring the panel back.
    sets().checkCompletedAction();
    EXPECT_FALSE(shown(sets().collectRewardPanel)) << "paid once";
}

TEST_F(MetaGoalsTest, AfterTheFourthSetNothingDropsAndEveryIconIsWhite) {
    g.store.setInt("clctbl:egg:collected", 10);
    g.store.setInt("clctbl:key:collected", 35);
    g.store.setInt("clctbl:nal:collected", 70);
    g.store.setInt("clctbl:star:collected", 90);
    launch(2);
    // The sets have indices 0 to 3, so 4 means there is no set left to collect.
    EXPECT_EQ(sets().currentIndex, 4);
    for (const Collectable& set : sets().collectables) {
        auto* img = set.UIItem->getComponent<engine::Image>();
        EXPECT_EQ(img->color, engine::Color(1, 1, 1, 1)) << set.name;
        EXPECT_TRUE(shown(set.UIItem->find("Text"))) << set.name;
    }
    startLevel();
    // Longer than the 15.2 seconds after which other tests find a drop ready, so a countdown that
    // was still running would have finished.
    g.run->seconds(20);
    EXPECT_FALSE(sets().generateable);
}

TEST_F(MetaGoalsTest, LockedSetsShowBlackWithoutCounts) {
    launch(1);
    EXPECT_EQ(sets().currentIndex, 0);
    EXPECT_EQ(textOf(sets().collectables[0].UIItem->find("Text")), "0/10");
    for (size_t i = 1; i < 4; ++i) {
        auto* img = sets().collectables[i].UIItem->getComponent<engine::Image>();
        EXPECT_EQ(img->color, engine::Color(0, 0, 0, 1));
        EXPECT_FALSE(shown(sets().collectables[i].UIItem->find("Text")));
    }
}

// ---- buildings ----

TEST_F(MetaGoalsTest, WhichLevelsGetABuilding) {
    struct Case {
        bool on;
        bool giftpack;
        int level;
        bool building;
    };
    const Case cases[] = {
        {false, false, 5, false}, {true, false, 5, true},  {true, false, 6, false},
        {true, false, 70, true},  {true, false, 77, true}, {true, false, 78, false},
        {true, true, 8, true},    {true, true, 9, false},  {true, true, 56, true},
        {true, true, 58, false},  {true, true, 60, true},
    };
    for (const Case& k : cases) {
        // Each case gets its own fixture, because the stored level is read at launch and an
        // earlier case must not leave anything behind.
        GameFixture f;
        f.store.setInt("sessionStart", 3);
        f.store.setInt("savedLevel", k.level);
        f.launch();
        f.setRemote({{"buildingon", k.on ? 1 : 0}, {"giftpack2", k.giftpack ? 1 : 0}});
        // Called directly so that the remote values take effect without running the seconds of
        // start-up.
        f.hub().afterWaitPorcesses();
        BuildingManager& b = *f.hub().buildingManager;
        EXPECT_EQ(b.isProper(), k.building) << k.level << (k.giftpack ? " giftpack" : "");
        // The button follows the remote switch alone: at level 6 it is active although that level
        // has no building.
        EXPECT_EQ(b.mainButton->activeSelf(), k.on) << "the menu's flag count";
        f.hub().prepareArea(k.level);
        // The generated area must agree with isProper, so the rule and the level that is built
        // from it cannot drift apart.
        EXPECT_EQ(f.generator().buildingExists, k.building) << k.level;
        if (k.giftpack && k.level == 8) {
            EXPECT_EQ(b.getProperBuilding(), b.buildings[1].prefab) << "the second building";
        }
    }
}

TEST_F(MetaGoalsTest, ABuildingFallsIntoDebrisEarnsAFlagAndEndsTheLevel) {
    launch(5, 0, {{"buildingon", 1}});
    EXPECT_TRUE(shown(buildings().mainButton));
    startLevel();
    ASSERT_TRUE(g.generator().buildingExists);
    std::vector<ObjRef> targets = g.scene->findAllWithTag("target");
    ASSERT_EQ(targets.size(), 1u);
    ObjRef body = targets.front();
    ObjRef root = body->parent();
    auto* target = body->getComponent<TargetAI>();
    // Four contacts with the ball, sent straight to the target's handler, bring the building down.
    for (int i = 0; i < 4; ++i) target->onCollisionEnter(contactWith(g.hub().player));
    EXPECT_EQ(buildings().collectedFlags, 1);
    // The flag is counted and stored when the building falls, before the reward panel opens, so it
    // does not depend on the claim click.
    EXPECT_EQ(g.store.getInt("collectedFlags", 0), 1);
    EXPECT_EQ(text(buildings().mainButtonText), "1");
    g.run->frames(2);
    int debris = 0;
    for (const engine::GameObject* c : root->children())
        if (c->name() == "debris" && c->activeSelf()) ++debris;
    EXPECT_GT(debris, 5) << "the building breaks into pieces";
    EXPECT_FALSE(shown(buildings().rewardPanel)) << "the panel waits a second";
    g.run->seconds(1.1);
    ASSERT_TRUE(shown(buildings().rewardPanel));
    // The pieces fall through the debris zone under the area, which clears them.
    g.run->seconds(4);
    // The root held the pieces, so its reference going empty shows that the whole building has
    // been cleared away.
    EXPECT_FALSE(root);
    // Claiming the flag is what moves the game on to the finished state.
    ASSERT_TRUE(click(buildings().rewardPanel->find("card/claimFlag")));
    EXPECT_FALSE(shown(buildings().rewardPanel));
    EXPECT_EQ(g.hub().currentState, GlobalVariables::STATE_LEVEL_FINISHED);
}

TEST_F(MetaGoalsTest, BlockDisplayShowsTheFourLevelsAroundTheSavedOne) {
    launch(6);
    // Set by hand after launch, so initTask must run again to build the display from it.
    g.hub().giftpackOn = true;
    MidTaskManager& mt = *g.hub().midTaskManager;
    mt.initTask();
    ASSERT_TRUE(shown(mt.progressPanel) || mt.progressPanel->activeSelf());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(textOf(mt.levelObject[size_t(i)]->find("text")), std::to_string(5 + i));
        EXPECT_EQ(textOf(mt.levelObjectNew[size_t(i)]->find("text")), std::to_string(5 + i));
        // With saved level 6 the display shows 5, 6, 7 and 8. The marks are on 5 and 6, so the
        // saved level itself counts as completed here.
        EXPECT_EQ(mt.completedObject[size_t(i)]->activeSelf(), i < 2) << 5 + i;
        EXPECT_EQ(mt.completedObjectNew[size_t(i)]->activeSelf(), i < 2) << 5 + i;
    }
    g.hub().giftpackOn = false;
    mt.initTask();
    EXPECT_FALSE(mt.progressPanel->activeSelf());
}

}  // namespace
