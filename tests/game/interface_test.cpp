// The interface a player meets around a level: the start bar, panel entrances, the revive
// countdown, the in-game buttons and fuel panel, gold-bought packs, sounds and the fuel-ready
// reminder, driven through the built game scene.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/player_control.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "device/local_notification_manager.h"
#include "device/sound_manager.h"
#include "economy/booster_manager.h"
#include "economy/fuel_recover_manager.h"
#include "economy/gold_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/level_generator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "platform/widgets/ui.h"
#include "support/game_fixture.h"
#include "ui/game_button_manager.h"
#include "ui/progress_manager.h"

namespace {

using engine::ObjRef;
using testing_support::GameFixture;
using namespace tumbrix;

using Remote = std::map<std::string, long long>;

// Every text under `o`, joined.
std::string allText(const ObjRef& o) {
    // Goes depth first, a node's own text before its children's, with a bar after each text. Two
    // children reading x20 and 500 give "x20|500|", so a search for "|500|" finds a whole label,
    // provided another text comes before it. The walk does not ask whether an object is active, so
    // hidden labels count too.
    std::string out;
    if (!o) return out;
    if (auto* t = o->getComponent<engine::Text>()) out += t->text() + "|";
    for (int i = 0; i < o->childCount(); ++i) out += allText(o->child(i));
    return out;
}

// Each test gets a fresh fixture and has to launch before it uses the shortcuts below, since they
// dereference what the hub holds at that moment. Tests about the menu stop after launch; those
// about play go on through launchAndStart.
class InterfaceTest : public ::testing::Test {
  protected:
    GameFixture g;

    // The saved values go into the store before the game launches, so that they are there for it
    // to read, and the remote values are set on the running game. A failed assertion in here
    // returns from this helper alone; a test that must stop as well wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    void launch(int level, const Remote& values = {}) {
        g.store.setInt("sessionStart", 1);
        g.store.setInt("savedLevel", level);
        g.launch();
        Remote all = {{"buildingon", 0},
                      {"rateus1", 0},
                      {"rateus2", 0},
                      {"rateus3", 0},
                      {"internetprotect", 0}};
        // Applied after the defaults, so a test's own value wins: passing "rateus1" as 1 replaces
        // the 0 above, and other keys are added.
        for (const auto& [k, v] : values) all[k] = v;
        g.setRemote(all);
        g.run->seconds(4.7);
        ASSERT_TRUE(shown(g.buttons().startPanel));
    }

    void pressStart() { ASSERT_NO_FATAL_FAILURE(g.pressStart()); }

    void launchAndStart(int level, const Remote& values = {}) {
        launch(level, values);
        ASSERT_NO_FATAL_FAILURE(g.startFromMenu());
        ASSERT_FALSE(shown(g.buttons().startPanel));
    }

    static bool shown(const ObjRef& o) { return GameFixture::shown(o); }
    bool click(const ObjRef& b) { return g.click(b); }
    PlayerControl& ball() { return *g.hub().player->getComponent<PlayerControl>(); }
    UpgradeManager& upgrades() { return *g.hub().upgradeManager; }
    BoosterManager& boosters() { return *g.hub().boosterManager; }
    SoundManager& sound() { return *g.hub().soundManager; }
    static float scaleOf(const ObjRef& o) { return o->localScale().x; }
    // Passes the signed difference: from 500 gold to a target of 99 it adds -401. Going through
    // the manager instead of writing the record lets panels that follow gold changes update as
    // they do in play.
    void setGold(int gold) { g.hub().goldManager->increaseGold(gold - g.record().gold); }

    // A press and release on the play field, away from every button.
    void touchField() {
        // A frame runs between press and release so that the game sees them as two separate steps,
        // and another lets it handle the release.
        engine::Input& in = g.scene->input();
        in.pushPointerDown({540, 600});
        g.run->frames(1);
        in.pushPointerUp({540, 600});
        g.run->frames(1);
    }

    // A short clip, so the silent backend reports its voices.
    static std::shared_ptr<const engine::AudioClip> clip(const char* name, double seconds) {
        // The sample count is the length times the sample rate, cut to a whole number, and each
        // sample is zero.
        return std::make_shared<engine::AudioClip>(
            name, 1, std::vector<int16_t>(size_t(seconds * engine::AudioClip::kSampleRate), 0));
    }
    // Call it after launch and before any sound is played. The music clip is far longer than the
    // time the sound tests run, so music that stops there was stopped by the game and did not
    // simply run out.
    void giveClips() {
        SoundManager& s = sound();
        s.reward = clip("reward", 0.6);
        s.getItem = clip("getItem", 0.2);
        s.victory = clip("victory", 1.5);
        s.musicPlayer->getComponent<engine::AudioSource>()->setClip(clip("music", 16));
    }
    engine::AudioSource& source(const ObjRef& o) { return *o->getComponent<engine::AudioSource>(); }
};

// ---- the level start bar ----

TEST_F(InterfaceTest, StartBarHoldsTheBallUntilTheFirstTouchOnTheField) {
    launchAndStart(2);
    ObjRef bar = g.hub().levelStartBar;
    ASSERT_TRUE(shown(bar)) << "from level 2 on the level opens with the bar";
    EXPECT_FALSE(ball().movable) << "no fling under the bar";
    touchField();
    EXPECT_FALSE(shown(bar)) << "play starts: the bar leaves the field";
    EXPECT_TRUE(ball().movable);
}

TEST_F(InterfaceTest, QuitPanelSaysWhatItDoes) {
    launchAndStart(2);
    g.buttons().quitAction();
    ObjRef panel = g.buttons().quitpanel;
    ASSERT_TRUE(shown(panel));
    // Joins the texts of the whole panel, so the check holds wherever in it the wording sits.
    std::string texts = allText(panel);
    EXPECT_EQ(texts.find("PAUSE"), std::string::npos) << texts;
    EXPECT_NE(texts.find("LEAVE"), std::string::npos) << texts;
}

// ---- menu ----

TEST_F(InterfaceTest, UpgradeAreaXAfterStartLeadsBackToTheMenu) {
    launch(3);
    pressStart();
    ASSERT_TRUE(shown(g.buttons().upgradeArea));
    ASSERT_FALSE(shown(g.buttons().startPanel));
    ASSERT_TRUE(click(g.buttons().upgradeArea->find("card/close")));
    g.run->frames(1);
    EXPECT_FALSE(shown(g.buttons().upgradeArea));
    EXPECT_TRUE(shown(g.buttons().startPanel));
    // Either start button will do; which of the two the menu offers is not fixed here.
    EXPECT_TRUE(shown(g.hub().normalStartButton) || shown(g.hub().tapToStartButton));
}

TEST_F(InterfaceTest, ClosingTheMenuWheelShowsNothingOfTheLevel) {
    launch(4);
    g.buttons().openMainSpinner();
    g.run->frames(1);
    // The same close call has opposite results here and in the next test: before a level is
    // started the bar and ball must stay hidden, and during a level they must return. Closing
    // therefore has to depend on where the wheel was opened.
    g.buttons().closeMainSpinner();
    g.run->frames(1);
    EXPECT_FALSE(shown(g.buttons().mainSpinner));
    EXPECT_FALSE(shown(g.hub().levelStartBar));
    EXPECT_FALSE(shown(g.hub().player));
    EXPECT_TRUE(shown(g.buttons().startPanel));
}

TEST_F(InterfaceTest, InLevelTheWheelCloseBringsTheBarAndBallBack) {
    launchAndStart(3);
    g.buttons().openMainSpinner();
    g.buttons().closeMainSpinner();
    // No frame has run since the close, so the bar and ball must be back by the time the call
    // returns.
    EXPECT_TRUE(shown(g.hub().levelStartBar));
    EXPECT_TRUE(shown(g.hub().player));
}

// ---- shops show what they sell ----

TEST_F(InterfaceTest, ShopFiguresAreThePurchaseFigures) {
    launch(3);
    const std::string uses = "x" + std::to_string(g.hub().gameButtonManager->packUses);
    const std::string price = std::to_string(g.hub().gameButtonManager->packPrice);
    for (const ObjRef& shop : {g.buttons().purchaseArea, g.buttons().boosterBuyArea}) {
        std::string texts = allText(shop);
        EXPECT_NE(texts.find(uses), std::string::npos) << texts;
        // The bars force a match on the whole label: with a price of 50, a plain search would also
        // accept 150 or 500.
        EXPECT_NE(texts.find("|" + price + "|"), std::string::npos) << texts;
    }
    ObjRef fuelPrice = g.buttons().fuelGoldArea->find("buy/price");
    ASSERT_TRUE(fuelPrice);
    EXPECT_EQ(fuelPrice->getComponent<engine::Text>()->text(),
              std::to_string(upgrades().fuelPrice));
    // Without this check a price of 0 shown as "0" would pass the comparison above.
    EXPECT_GT(upgrades().fuelPrice, 0);
}

TEST_F(InterfaceTest, RecoveryCountdownTicksInTheLayoutInUse) {
    launch(3);
    engine::Text* label = g.hub().fuelRecoverManager->countDownText.get();
    ASSERT_TRUE(label);
    ObjRef clock = upgrades().panel->find("recoverfuelcountdown/time");
    ASSERT_TRUE(clock);
    // Compares the component itself, not its text: the manager must write to the very label inside
    // the panel in use, otherwise the countdown would tick where the player cannot see it.
    EXPECT_EQ(label, clock->getComponent<engine::Text>());
}

// ---- gold-bought packs ----

struct PackCase {
    const char* name;
    // A pointer to a member function, so one test body can drive each of the four buy calls on
    // whichever manager the launch produced.
    void (GameButtonManager::*buy)();
    int boosterId;
    bool inMenu;
};

class PackTest : public InterfaceTest, public ::testing::WithParamInterface<PackCase> {};

// Tries one gold short first, then the exact price, which pins the boundary from both sides: at
// price - 1 neither gold nor stock moves, and at the price the gold drops to 0.
TEST_P(PackTest, ExactlyThePriceBuysTwentyOneGoldShortBuysNothing) {
    const PackCase& c = GetParam();
    launch(3);
    GameButtonManager& gbm = g.buttons();
    ObjRef popup = c.inMenu ? gbm.notenoughGoldMenu : gbm.notenoughGold;
    int stock = boosters().getABooster(c.boosterId)->remainedLevels;

    setGold(g.hub().gameButtonManager->packPrice - 1);
    (gbm.*c.buy)();
    EXPECT_EQ(g.record().gold, g.hub().gameButtonManager->packPrice - 1) << "nothing charged";
    EXPECT_EQ(boosters().getABooster(c.boosterId)->remainedLevels, stock);
    // Asks for the notice's own flag, because the shop around it is never opened in this test. The
    // notice as seen on screen is checked in EachShopShowsItsNotEnoughGoldNoticeOnScreen.
    EXPECT_TRUE(popup->activeSelf());
    g.run->seconds(2);
    EXPECT_FLOAT_EQ(scaleOf(popup), 0) << "the notice grows, holds and goes";

    setGold(g.hub().gameButtonManager->packPrice);
    (gbm.*c.buy)();
    EXPECT_EQ(g.record().gold, 0);
    // The bound is one use below the full pack: with 20 uses and a stock of 3, a result of 22 or
    // more passes.
    EXPECT_GE(boosters().getABooster(c.boosterId)->remainedLevels,
              stock + g.hub().gameButtonManager->packUses - 1);
    EXPECT_FALSE(shown(c.inMenu ? gbm.purchaseArea : gbm.boosterBuyArea));
}

// The shop and menu rows for one pack share a booster id, 5 or 2, so both ways of buying must fill
// the same stock. The last argument turns each row's name into the test's suffix, which has to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Packs, PackTest,
    ::testing::Values(PackCase{"musta", &GameButtonManager::buyMustaWithGold, 5, false},
                      PackCase{"spear", &GameButtonManager::buySpearWithGold, 2, false},
                      PackCase{"mustaMenu", &GameButtonManager::buyMustaWithGoldFromMenu, 5, true},
                      PackCase{"spearMenu", &GameButtonManager::buySpearWithGoldFromMenu, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A player short of gold presses a pack's buy button in each shop and sees the notice.
TEST_F(InterfaceTest, EachShopShowsItsNotEnoughGoldNoticeOnScreen) {
    struct Case {
        const char* what;
        bool inGame;
    };
    for (const Case& c : {Case{"in game", true}, Case{"menu", false}}) {
        // Adds the case name to any failure below, since both passes run the same checks.
        SCOPED_TRACE(c.what);
        if (c.inGame) {
            ASSERT_NO_FATAL_FAILURE(launchAndStart(3));
            ASSERT_TRUE(click(g.hub().levelStartBar->findDeep("shop")));
        } else {
            ASSERT_NO_FATAL_FAILURE(launch(3));
            ASSERT_TRUE(click(g.hub().menuPanel->find("shopButton")));
        }
        // Fetched inside the loop and after the launch, because each pass launches the game again
        // and must not use objects from the pass before.
        GameButtonManager& gbm = g.buttons();
        ObjRef shop = c.inGame ? gbm.boosterBuyArea : gbm.purchaseArea;
        ObjRef popup = c.inGame ? gbm.notenoughGold : gbm.notenoughGoldMenu;
        ASSERT_TRUE(shown(shop));
        setGold(g.hub().gameButtonManager->packPrice - 1);
        ASSERT_TRUE(click(shop->findDeep("musta")->find("buy")));
        // Half a second is enough for the notice to reach full size and is well before the two
        // seconds after which PackTest finds it shrunk to 0.
        g.run->seconds(0.5);
        EXPECT_TRUE(shown(popup)) << "the notice is on screen";
        EXPECT_FLOAT_EQ(scaleOf(popup), 1);
        EXPECT_EQ(g.record().gold, g.hub().gameButtonManager->packPrice - 1);
    }
}

// ---- fuel ----

TEST_F(InterfaceTest, FuelPanelOffersGoldOrVideoByTheBalanceOnEveryGoldChange) {
    launchAndStart(3);
    GameButtonManager& gbm = g.buttons();
    int price = upgrades().fuelPrice;
    // Brings the balance to exactly the price, which must still offer gold; taking 1 away then
    // switches to the video. No frame runs in between, so the switch has to happen within the gold
    // change itself.
    g.hub().goldManager->increaseGold(price - g.record().gold);
    EXPECT_TRUE(gbm.fuelGoldArea->activeSelf());
    EXPECT_FALSE(gbm.fuelAdArea->activeSelf());
    g.hub().goldManager->decreaseGold(1);
    EXPECT_FALSE(gbm.fuelGoldArea->activeSelf());
    EXPECT_TRUE(gbm.fuelAdArea->activeSelf());

    gbm.showingameBuyFuelPanel();
    EXPECT_TRUE(shown(gbm.ingameBuyFuelPanel));
    EXPECT_FALSE(ball().movable);
    gbm.closeingameBuyFuelPanel();
    EXPECT_FALSE(shown(gbm.ingameBuyFuelPanel));
    EXPECT_TRUE(ball().movable);
}

TEST_F(InterfaceTest, BuyingFuelWithGoldTakesThePriceAndFillsALevel) {
    launch(3);
    // Set after the launch, so that starting the game cannot overwrite them. With the tank at 0,
    // any fuel found afterwards came from the purchase; the exact amount is left open.
    upgrades().currentCharLevel = 2;
    upgrades().currentFuel = 0;
    int price = upgrades().fuelPrice;
    setGold(price);
    g.buttons().inGameRewardedGasButton();
    EXPECT_EQ(g.record().gold, 0);
    EXPECT_GT(upgrades().currentFuel, 0);
}

struct GaugeCase {
    int charLevel;
    int savedLevel;
    float fuel;
    int cans;
    bool button;
    // Compared just for rows that expect the button, so its value in the other rows has no effect.
    bool alert;
};

class GaugeTest : public InterfaceTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(GaugeTest, FuelGaugeButtonAndItsWarning) {
    const GaugeCase& c = GetParam();
    launch(c.savedLevel, {{"fuelgbuttonOn", 1}});
    // The launch stops at the menu, where the ball is hidden, so the test switches it on by hand
    // before asking for the gauge.
    g.hub().player->setActive(true);
    upgrades().currentCharLevel = c.charLevel;
    upgrades().currentFuel = c.fuel;
    upgrades().bidon = c.cans;
    g.buttons().showFuelGButton();
    g.run->seconds(0.5);
    EXPECT_EQ(g.buttons().fuelGButton->activeSelf(), c.button);
    if (c.button) {
        EXPECT_FLOAT_EQ(scaleOf(g.buttons().fuelGButton), 1) << "popped in";
        EXPECT_EQ(g.buttons().fuelAlert->activeSelf(), c.alert);
    }
}

// The first two rows get no button: character level 1 even at saved level 5, and saved level 2
// even at character level 2. The rest set the limits of the warning: 39.9 warns and 40 does not,
// and a single spare can silences it even at 10.
INSTANTIATE_TEST_SUITE_P(Gauge, GaugeTest,
                         ::testing::Values(GaugeCase{1, 5, 10, 0, false, false},
                                           GaugeCase{2, 2, 10, 0, false, false},
                                           GaugeCase{2, 3, 39.9f, 0, true, true},
                                           GaugeCase{2, 3, 40, 0, true, false},
                                           GaugeCase{2, 3, 10, 1, true, false}));

TEST_F(InterfaceTest, FuelWarningGoesOnceTheTankReachesForty) {
    launchAndStart(3, {{"fuelgbuttonOn", 1}});
    upgrades().currentCharLevel = 2;
    upgrades().currentFuel = 20;
    g.buttons().showFuelGButton();
    g.run->frames(2);
    ASSERT_TRUE(g.buttons().fuelAlert->activeSelf());
    // Fuel is written directly and showFuelGButton is not called again, so it is the check running
    // with the frames that must take the warning away. The later drop to 10 shows that this check
    // works in one direction.
    upgrades().currentFuel = 40;
    g.run->frames(2);
    EXPECT_FALSE(g.buttons().fuelAlert->activeSelf());
    upgrades().currentFuel = 10;
    g.run->frames(2);
    EXPECT_FALSE(g.buttons().fuelAlert->activeSelf()) << "the checker never brings it back";
}

TEST_F(InterfaceTest, InGameBoosterButtonPopsInFromLevelThreeAndShrinksAway) {
    launch(2, {{"goldedPurchases", 1}});
    g.hub().player->setActive(true);
    g.buttons().showBoosterButton();
    EXPECT_FALSE(g.buttons().inGameboosterButton->activeSelf()) << "never on levels 1 and 2";

    // Changed in the running game's record, so one launch covers both sides of the limit; the
    // button must read the level at each call.
    g.record().savedLevel = 3;
    g.buttons().showBoosterButton();
    ObjRef b = g.buttons().inGameboosterButton;
    ASSERT_TRUE(b->activeSelf());
    g.run->seconds(0.5);
    EXPECT_FLOAT_EQ(scaleOf(b), 1);
    g.buttons().hideBoosterButton();
    g.run->seconds(0.5);
    EXPECT_FALSE(b->activeSelf());
    // The button has shrunk and gone inactive by now. A second call must not switch it on again
    // just to play the shrinking once more.
    g.buttons().hideBoosterButton();  // already hidden: nothing happens
    EXPECT_FALSE(b->activeSelf());
}

// ---- panel behaviours ----

TEST_F(InterfaceTest, LevelProgressBarFillsAsEnemiesFall) {
    launchAndStart(2);
    LevelGenerator& lg = g.generator();
    ASSERT_GT(lg.totalEnemy, 0);
    // The division drops any remainder, so an exact half needs an even total: 10 enemies leave 5
    // of 10, but 5 would leave 2 of 5 and miss 0.5. The check above keeps the total from being 0,
    // where this step and the last would be the same.
    lg.enemyLeft = lg.totalEnemy / 2;
    g.hub().progressManager->checkProgress();
    EXPECT_FLOAT_EQ(g.hub().progressManager->progressBarSlider->value(), 0.5f);
    lg.enemyLeft = 0;
    g.hub().progressManager->checkProgress();
    EXPECT_FLOAT_EQ(g.hub().progressManager->progressBarSlider->value(), 1);
}

TEST_F(InterfaceTest, BoosterBarShowsSmallProgressFromAThirdUp) {
    launch(2);
    BoosterManager& b = boosters();
    ProgressManager& p = *g.hub().progressManager;
    // Pairs of true progress and the bar's value. Both low pairs fit 0.3 + 0.2 * v, giving 0.3 at
    // 0 and 0.36 at 0.3, while 0.31 and 1 are shown as they are. The two middle pairs stand on
    // either side of the change.
    const std::pair<float, float> cases[] = {{0.3f, 0.36f}, {0.31f, 0.31f}, {0, 0.3f}, {1, 1}};
    for (auto [v, shown] : cases) {
        b.currentBoosterAchievemnt = 100;
        // Adding a half before the cut rounds to the nearest whole number; without it a product
        // landing a hair under 31 would become 30 and test the wrong side of the change.
        b.boosterLevel = int(v * 100 + 0.5f);
        p.checkProgressBooster();
        EXPECT_NEAR(p.progressBarSliderBooster->value(), shown, 1e-5) << v;
    }
}

TEST_F(InterfaceTest, ReviveOfferCountsTenSecondsThenShrinksAway) {
    launchAndStart(2);
    ObjRef panel = g.hub().retryPanel3;
    ObjRef offer = panel->find("card/offer");
    engine::Text* count = panel->find("card/countdown/value")->getComponent<engine::Text>();
    panel->setActive(true);
    // Opening the panel has to set the text at once, as no frame has run yet. From 9 it drops by
    // one a second: 8 steps by 8.9 s leave 1, the ninth has come by 9.1 s and shows 0, and by 10.6
    // s the offer has shrunk away.
    EXPECT_EQ(count->text(), "9");
    g.run->seconds(8.9);
    EXPECT_EQ(count->text(), "1");
    g.run->seconds(0.2);
    EXPECT_EQ(count->text(), "0") << "0 after nine seconds";
    EXPECT_FLOAT_EQ(scaleOf(offer), 1);
    g.run->seconds(1.5);
    EXPECT_FLOAT_EQ(scaleOf(offer), 0) << "gone a second after 0";
    // Opening it again restarts the countdown with the offer back.
    panel->setActive(false);
    panel->setActive(true);
    EXPECT_EQ(count->text(), "9");
    EXPECT_FLOAT_EQ(scaleOf(offer), 1);
}

TEST_F(InterfaceTest, RankCountsDownToTheStoredRank) {
    launch(2);
    ObjRef panel = g.generator().levelCompPanel4;
    engine::Text* rank = panel->find("card/rank/value")->getComponent<engine::Text>();
    // Stored before the panel opens, so the value is there when the countdown begins. The first
    // number shown is 50 above it: 120 gives 170.
    g.record().rankVal = 120;
    panel->setActive(true);
    EXPECT_EQ(rank->text(), "# - ");
    g.run->seconds(0.32);
    EXPECT_EQ(rank->text(), "#170");
    g.run->seconds(1.6);
    // Comparing three characters accepts any rank from 120 to 129, so the test needs the countdown
    // to be in its slow stretch by about 1.9 s but does not fix the exact step.
    EXPECT_EQ(rank->text().substr(0, 3), "#12") << "fast down to 130, slower from 129";
    g.run->seconds(4);
    EXPECT_EQ(rank->text(), "#120");

    panel->setActive(false);
    // Zero stands for having no rank, so the placeholder must stay and no countdown may run
    // towards 0.
    g.record().rankVal = 0;
    panel->setActive(true);
    g.run->seconds(2);
    EXPECT_EQ(rank->text(), "# - ") << "no rank yet";
}

TEST_F(InterfaceTest, LevelCompletePanelPopsIn) {
    launchAndStart(2);
    ObjRef panel = g.generator().levelCompPanel3;
    ObjRef card = panel->find("card");
    panel->setActive(true);
    // The card must be at 0 as soon as the panel opens, or it would flash at full size before
    // growing. It then overshoots, above 1.05 at 0.3 s, and has settled at 1 by 0.7 s.
    EXPECT_FLOAT_EQ(scaleOf(card), 0);
    g.run->seconds(0.3);
    EXPECT_GT(scaleOf(card), 1.05f) << "a little past its size";
    g.run->seconds(0.4);
    EXPECT_FLOAT_EQ(scaleOf(card), 1);
    EXPECT_FLOAT_EQ(scaleOf(panel->find("card/continue")), 1);
    // The earnings settle at 0.7, their own resting size, so a pop-in that ended everything at 1
    // would fail here.
    EXPECT_FLOAT_EQ(scaleOf(panel->find("card/earnings")), 0.7f);
    EXPECT_FALSE(shown(panel->find("card/multiplierButton"))) << "no gift pack flow: no claim";
}

TEST_F(InterfaceTest, WithTheGiftPackTheLevelCompletePanelComesInStepByStep) {
    launchAndStart(2, {{"giftpack2", 1}});
    ObjRef panel = g.generator().levelCompPanel3;
    ObjRef claim = panel->find("card/multiplierButton");
    ObjRef cursor = panel->find("card/multiplierPanel/cursor");
    panel->setActive(true);
    g.run->frames(1);
    EXPECT_TRUE(shown(claim));
    // The claim button is already active but at size 0, while the needle is still switched off. By
    // about 0.95 s both are up and continue is still growing; it is full at about 1.35 s. Checking
    // between these times pins the order as well as the end state.
    EXPECT_FLOAT_EQ(scaleOf(claim), 0);
    EXPECT_FALSE(shown(cursor));
    g.run->seconds(0.95);
    EXPECT_FLOAT_EQ(scaleOf(claim), 1);
    EXPECT_TRUE(shown(cursor)) << "the needle comes with its bar";
    EXPECT_LT(scaleOf(panel->find("card/continue")), 1) << "continue comes last";
    g.run->seconds(0.4);
    EXPECT_FLOAT_EQ(scaleOf(panel->find("card/continue")), 1);
}

// ---- sound ----

TEST_F(InterfaceTest, SoundsPlayOnlyWhileSoundIsOn) {
    launch(2);
    // Clips are given first, so that a count of 0 below comes from the switch being off and not
    // from having nothing to play.
    giveClips();
    g.record().soundsOff();
    sound().playMusic();
    sound().playReward();
    sound().playVictory2();
    EXPECT_EQ(g.audio.playingCount(), 0);

    g.record().soundsOn();
    sound().playMusic();
    EXPECT_TRUE(source(sound().musicPlayer).isPlaying());
    EXPECT_FLOAT_EQ(source(sound().musicPlayer).volume(), SoundManager::kMusicVolume);
    sound().playReward();
    sound().playReward();
    // Overlapping rewards would make this 3.
    EXPECT_EQ(g.audio.playingCount(), 2) << "music and one reward: the second cut the first";
}

TEST_F(InterfaceTest, SoundSwitchIsHeardAtOnce) {
    launch(2);
    giveClips();
    sound().playMusic();
    // Each call flips the switch, so the test relies on sound being on after the launch. The
    // running music is muted and later unmuted, with no new playMusic call in between.
    g.buttons().soundOnOff();
    EXPECT_TRUE(source(sound().musicPlayer).mute()) << "off: silent now";
    g.buttons().soundOnOff();
    EXPECT_FALSE(source(sound().musicPlayer).mute());
}

TEST_F(InterfaceTest, MusicFadesOutInASecondAndComesBackAtItsVolume) {
    launch(2);
    giveClips();
    sound().playMusic();
    sound().fadeOutMusic();
    g.run->seconds(0.5);
    EXPECT_LT(source(sound().musicPlayer).volume(), SoundManager::kMusicVolume);
    EXPECT_TRUE(source(sound().musicPlayer).isPlaying());
    g.run->seconds(0.7);
    EXPECT_FALSE(source(sound().musicPlayer).isPlaying());
    sound().playMusic();
    // Two frames run before the volume is read, so a fade still at work would show by pulling it
    // down again.
    g.run->frames(2);
    EXPECT_TRUE(source(sound().musicPlayer).isPlaying());
    EXPECT_FLOAT_EQ(source(sound().musicPlayer).volume(), SoundManager::kMusicVolume);
}

TEST_F(InterfaceTest, LevelEndCoinsBurstWithTheRewardSound) {
    launch(2);
    giveClips();
    ObjRef burst = g.buttons().goldEffect;
    int spots = burst->childCount();
    g.buttons().showlevelEndGold();
    EXPECT_TRUE(source(sound().coinPlayer).isPlaying());
    // One child gets no coin: 6 children become 11, the 6 from before plus 5 coins. Once the coins
    // are gone the count is back at 6, so repeated bursts leave nothing behind.
    EXPECT_EQ(burst->childCount(), 2 * spots - 1) << "a coin for each spot";
    g.run->seconds(1.5);
    EXPECT_EQ(burst->childCount(), spots) << "each coin goes after its hold";
}

// ---- the fuel-ready reminder ----

TEST_F(InterfaceTest, FuelReminderIsScheduledFromTheServerDelay) {
    launch(2);
    LocalNotificationManager& n = *g.hub().localNotificationManager;
    ASSERT_GE(g.notifications.channels().size(), 2u);
    EXPECT_EQ(g.notifications.channels()[0].id, "0");
    EXPECT_EQ(g.notifications.channels()[0].importance, 4);
    // The server clock is set five hours behind the device. The deadline is three hours after the
    // server's time, which is two hours in the device's past, so using it directly would leave no
    // reminder. The delay has to come from deadline minus server time, 10800 s, and be added to
    // the device's own time.
    engine::WallTime server = engine::WallClock::now() - std::chrono::hours(5);
    engine::WallTime deviceNow = g.scene->time().now();
    n.setNotif(server + std::chrono::seconds(10800), server);
    ASSERT_EQ(g.notifications.pending().size(), 1u);
    const auto& sent = g.notifications.pending()[0];
    EXPECT_EQ(sent.channelId, "0");
    EXPECT_EQ(sent.notification.text, "Fuel is ready! Come and use your armor now!");
    EXPECT_EQ(sent.notification.title, "Tumbrix");
    auto delay =
        std::chrono::duration_cast<std::chrono::seconds>(sent.notification.fireTime - deviceNow);
    EXPECT_NEAR(double(delay.count()), 10800, 1);

    n.setNotif(server + std::chrono::seconds(20), server);
    EXPECT_EQ(g.notifications.pending().size(), 1u) << "a new deadline replaces the old";
    // Deadline and server time are equal, so the delay is 0. The reminder for 20 seconds must
    // still be removed, even though no new one takes its place.
    n.setNotif(server, server);
    EXPECT_TRUE(g.notifications.pending().empty()) << "a deadline already passed leaves none";
}

TEST_F(InterfaceTest, DueReminderShowsInTheWindow) {
    launch(2);
    LocalNotificationManager& n = *g.hub().localNotificationManager;
    n.scheduleFuelReadyNoti(60);
    ASSERT_EQ(g.notifications.pending().size(), 1u);
    ObjRef toast = n.notificationToast;
    g.run->frames(2);
    EXPECT_FALSE(shown(toast));
    // Marks the reminder as delivered by hand instead of waiting out its 60 seconds. The frames
    // before this show that a pending one brings up no toast, so it is the change of status that
    // does.
    g.notifications.setStatus(g.notifications.pending()[0].id,
                              engine::NotificationStatus::Delivered);
    g.run->frames(2);
    ASSERT_TRUE(shown(toast));
    EXPECT_EQ(toast->find("text")->getComponent<engine::Text>()->text(),
              LocalNotificationManager::kFuelReadyText);
    g.run->seconds(5);
    EXPECT_FALSE(shown(toast));
}

}  // namespace
