// The level-flow buttons and panel toggles, driven on a started hub.

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_manager.h"
#include "ads/event_controller.h"
#include "ads/social_events_manager.h"
#include "combat/agression_manager.h"
#include "combat/armor_manager.h"
#include "combat/player_control.h"
#include "combat/protector_manager.h"
#include "combat/wow_manager.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "device/local_notification_manager.h"
#include "device/sound_manager.h"
#include "economy/booster_manager.h"
#include "economy/booster_mission_manager.h"
#include "economy/fuel_recover_manager.h"
#include "economy/gift_manager.h"
#include "economy/gold_manager.h"
#include "economy/reward_button_manager.h"
#include "economy/score_manager.h"
#include "economy/skin_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/building_manager.h"
#include "levels/collectable_manager.h"
#include "levels/color_manager.h"
#include "levels/level_generator.h"
#include "levels/mid_task_manager.h"
#include "online/internet_manager.h"
#include "online/network_manager.h"
#include "online/rank_manager.h"
#include "online/remote_config_manager.h"
#include "online/remote_data_manager.h"
#include "platform/headless/headless_runner.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/scripted/scripted_remote_config.h"
#include "platform/store/store.h"
#include "ui/game_button_manager.h"
#include "ui/progress_manager.h"
#include "ui/tutorial_manager.h"

namespace {

using engine::ObjRef;
using namespace tumbrix;

// The game scene cut down to the hub object, the ball and the panels the buttons touch.
class ButtonsTest : public ::testing::Test {
  protected:
    // The scene holds pointers to the store and the remote config. Both are declared before it, so
    // they are destroyed after it.
    engine::ScriptedRemoteConfig rc;
    engine::Store store{":memory:"};
    engine::Scene scene{engine::Services{.store = &store, .remoteConfig = &rc}};
    engine::HeadlessRunner run{scene};
    ObjRef hubObj;
    ObjRef ball;
    ObjRef gameui;
    // These raw pointers refer to components on the hub object and stay null until launch() has
    // run, so each test calls it first.
    GlobalVariables* hub = nullptr;
    GameButtonManager* buttons = nullptr;
    RemoteDataManager* data = nullptr;
    UpgradeManager* upgrade = nullptr;
    LevelGenerator* generator = nullptr;

    ButtonsTest() {
        // A second launch: the normal start, not the tutorial.
        store.setInt("sessionStart", 1);
    }

    // Panels are hidden unless asked otherwise, so one found visible later was opened by the code
    // under test and not by the setup.
    ObjRef panel(const char* name, bool visible = false, ObjRef parent = {}) {
        ObjRef o = scene.createObject(name, parent);
        o->setActive(visible);
        return o;
    }

    // Builds the scene and runs the hub's start sequence up to the menu.
    void launch() {
        // The hub, its panels and the references between them are all put in place before endBuild
        // and the first frame, so start-up code running in that frame finds them wired.
        scene.beginBuild();
        hubObj = scene.createObject("hub");
        // Only panels and objects are assigned by hand below. Links such as hub->permData are not
        // set here although the tests use them, so the components must connect themselves during
        // start-up.
        hub = hubObj->addComponent<GlobalVariables>();
        hubObj->addComponent<PermData>();
        data = hubObj->addComponent<RemoteDataManager>();
        hubObj->addComponent<RemoteConfigManager>();
        generator = hubObj->addComponent<LevelGenerator>();
        hubObj->addComponent<TutorialManager>();
        buttons = hubObj->addComponent<GameButtonManager>();
        hubObj->addComponent<ProgressManager>();
        hubObj->addComponent<GoldManager>();
        hubObj->addComponent<ScoreManager>();
        hubObj->addComponent<SkinManager>();
        AdManager* ads = hubObj->addComponent<AdManager>();
        hubObj->addComponent<NetworkManager>();
        hubObj->addComponent<RankManager>();
        hubObj->addComponent<SocialEventsManager>();
        hubObj->addComponent<SoundManager>();
        hubObj->addComponent<EventController>();
        hubObj->addComponent<FuelRecoverManager>();
        hubObj->addComponent<ArmorManager>();
        upgrade = hubObj->addComponent<UpgradeManager>();
        hubObj->addComponent<ProtectorManager>();
        hubObj->addComponent<RewardButtonManager>();
        hubObj->addComponent<GiftManager>();
        hubObj->addComponent<WowManager>();
        hubObj->addComponent<BoosterManager>();
        hubObj->addComponent<BoosterMissionManager>();
        hubObj->addComponent<CollectableManager>();
        hubObj->addComponent<LocalNotificationManager>();
        hubObj->addComponent<BuildingManager>();
        hubObj->addComponent<InternetManager>();
        hubObj->addComponent<AgressionManager>();
        hubObj->addComponent<MidTaskManager>();
        hubObj->addComponent<ColorManager>();
        // Both ad kinds have answered: the menu opens without the start-up wait.
        ads->interstitialReady = 1;
        ads->bannerReady = 1;

        ball = panel("player");
        ball->addComponent<PlayerControl>();
        gameui = panel("gameui");
        // Scale zero lets the first-level test tell a start button that also restores the size
        // from one that merely activates the object.
        panel("goup", false, gameui)->setLocalScale(0);
        panel("progressarea", false, gameui);
        panel("boosterprogress", false, gameui);
        hub->player = ball;
        hub->gameui = gameui;
        hub->levelStartBar = panel("levelStartBar");
        hub->tutorialPanel = panel("tutorialPanel");
        hub->startMenu = panel("startMenu");
        hub->awardPanel = panel("awardPanel");
        buttons->startPanel = panel("startPanel");
        buttons->infoCanvas = panel("infoCanvas");
        buttons->mainTutorial = panel("mainTutorial");
        buttons->quitpanel = panel("quitpanel");
        buttons->quitpanelMain = panel("quitpanelMain");
        buttons->inGamefuelButton = panel("inGamefuelButton");
        generator->retryPanel3 = panel("retryPanel3");
        scene.endBuild();
        // One frame is enough to reach the menu because both ad flags were set above.
        run.frames(1);
        // The instance is static and outlives a single test, so this checks that it points at the
        // hub just built. A failed ASSERT here leaves only launch(), not the test that called it.
        ASSERT_EQ(GlobalVariables::instance, hub);
        ASSERT_TRUE(buttons->startPanel->activeSelf()) << "the start sequence opens the menu";
    }

    bool shown(const ObjRef& o) const { return o->activeSelf(); }
    ObjRef goup() const { return gameui->find("goup"); }
};

// One row of the start bar table: the first three fields are set on the hub before the button is
// pressed, the last two are the visibility expected afterwards.
struct StartCase {
    int savedLevel;
    bool barOn;
    int charLevel;
    bool barShown;
    bool fuelButtonShown;
};

TEST_F(ButtonsTest, LevelStartBarShowsOnlyAfterTheFirstLevelWhenSwitchedOn) {
    launch();
    ASSERT_TRUE(hub->startbuttonbarOn) << "remote default of startbuttonbarv2 is 1";
    // The first two rows each take away one condition of the bar: level 1 with the switch on, then
    // level 2 with the switch off. The last two show the bar, but the fuel button joins it only at
    // level 3 with character level 2, not at level 2 with character level 1.
    const StartCase cases[] = {
        {1, true, 2, false, false},
        {2, false, 2, false, false},
        {2, true, 1, true, false},
        {3, true, 2, true, true},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.savedLevel));
        hub->permData->setSavedLevel(c.savedLevel);
        hub->startbuttonbarOn = c.barOn;
        upgrade->currentCharLevel = c.charLevel;
        // Hidden again for each row, so a bar or fuel button left over from the row before cannot
        // pass for a new one.
        hub->levelStartBar->setActive(false);
        buttons->inGamefuelButton->setActive(false);
        buttons->startPanel->setActive(true);

        buttons->startButton();
        EXPECT_EQ(shown(hub->levelStartBar), c.barShown);
        EXPECT_EQ(shown(buttons->inGamefuelButton), c.fuelButtonShown);

        // A retry and a closed spinner ask for the bar the same way.
        hub->levelStartBar->setActive(false);
        // The bar was switched off just before, so it has to be shown anew by retry itself. The
        // fuel button is checked only for the start button.
        buttons->retry(0);
        EXPECT_EQ(shown(hub->levelStartBar), c.barShown);
        hub->levelStartBar->setActive(false);
        buttons->closeMainSpinner();
        EXPECT_EQ(shown(hub->levelStartBar), c.barShown);
    }
}

// The parameter is the value of the remote "mainTutorial" switch, so every check runs once with
// the tutorial off and once with it on.
class FirstLevelTest : public ButtonsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstLevelTest, ShowsTheFlingHintAndTheTutorialOnlyWhenOn) {
    const bool tutorialOn = GetParam();
    // Has to be set before launch(), since the hub's own flag must already hold the value when the
    // start sequence is over.
    rc.setValue("mainTutorial", static_cast<long long>(tutorialOn ? 1 : 0));
    launch();
    ASSERT_EQ(hub->permData->savedLevel, 1);
    ASSERT_EQ(hub->maintutorialOn, tutorialOn);

    buttons->startButton();
    EXPECT_TRUE(shown(goup()));
    // The object was built at scale zero, so a scale of 1 on each axis shows that the start button
    // resets it.
    EXPECT_EQ(goup()->localScale().x, 1);
    EXPECT_EQ(goup()->localScale().y, 1);
    EXPECT_EQ(goup()->localScale().z, 1);
    EXPECT_EQ(shown(buttons->mainTutorial), tutorialOn);
    EXPECT_FALSE(shown(hub->levelStartBar));

    // From level 2 on both hints go away.
    hub->permData->setSavedLevel(2);
    buttons->startButton();
    EXPECT_FALSE(shown(goup()));
    EXPECT_FALSE(shown(buttons->mainTutorial));
}

INSTANTIATE_TEST_SUITE_P(MainTutorial, FirstLevelTest, ::testing::Bool());

TEST_F(ButtonsTest, StartFromTheMenuPlaysTheStoredLevel) {
    launch();
    hub->permData->setSavedLevel(4);
    // Leftovers of an earlier run: level 9, a finished level end and a score of 120. The start has
    // to replace them with the saved level 4, false and 0.
    hub->level = 9;
    hub->levelEndShown = true;
    hub->permData->score = 120;

    buttons->startButton();
    EXPECT_EQ(hub->level, 4);
    EXPECT_FALSE(hub->levelEndShown);
    EXPECT_EQ(hub->permData->score, 0);
    EXPECT_EQ(hub->currentState, GlobalVariables::STATE_GAMING);
    EXPECT_TRUE(shown(gameui));
    EXPECT_TRUE(shown(ball));
    EXPECT_TRUE(shown(hub->awardPanel));
    EXPECT_TRUE(shown(buttons->infoCanvas));
    EXPECT_FALSE(shown(buttons->startPanel));
}

TEST_F(ButtonsTest, BackKeyInTheMenuOnlyClosesTheMenuDialog) {
    launch();
    run.backKey();
    EXPECT_FALSE(shown(buttons->quitpanelMain));
    EXPECT_FALSE(shown(buttons->quitpanel));

    // Opened by hand, because the key itself only closes this dialog.
    buttons->quitpanelMain->setActive(true);
    run.backKey();
    EXPECT_FALSE(shown(buttons->quitpanelMain));
    run.backKey();
    EXPECT_FALSE(shown(buttons->quitpanelMain)) << "the key never opens the menu dialog";
    EXPECT_FALSE(shown(buttons->quitpanel));

    // The tutorial counts as the menu too.
    buttons->startPanel->setActive(false);
    hub->tutorialPanel->setActive(true);
    run.backKey();
    EXPECT_FALSE(shown(buttons->quitpanel));
}

TEST_F(ButtonsTest, BackKeyInTheGameTogglesTheQuitDialog) {
    launch();
    buttons->startButton();
    // Either of these panels would make the key act as it does in the menu, so both must be hidden
    // before the toggle can be checked.
    ASSERT_FALSE(shown(buttons->startPanel));
    ASSERT_FALSE(shown(hub->tutorialPanel));

    run.backKey();
    EXPECT_TRUE(shown(buttons->quitpanel));
    run.backKey();
    EXPECT_FALSE(shown(buttons->quitpanel));
    // Frames without a new press: a key state that lingered would open the dialog again here.
    run.frames(3);
    EXPECT_FALSE(shown(buttons->quitpanel)) << "only a press toggles it";
}

TEST_F(ButtonsTest, BackToMenuWithoutAdNeverAsksForTheInterstitial) {
    launch();
    // The interstitial is asked for only past the "backtomenuad" read; count those reads.
    int adChecks = 0;
    // Answers 1 for the ad switch, so the switch itself does not hold the ad back, and hands every
    // other key its fallback so the rest of the game behaves as usual.
    data->adOverride = [&adChecks](const std::string& key, long long fallback) {
        if (key == "backtomenuad") {
            ++adChecks;
            return 1LL;
        }
        return fallback;
    };
    buttons->startButton();
    buttons->backToMenu(false);
    EXPECT_EQ(adChecks, 0);
    EXPECT_FALSE(shown(ball));
    EXPECT_TRUE(shown(hub->startMenu));
    for (const char* child : {"goup", "progressarea", "boosterprogress"})
        EXPECT_FALSE(shown(gameui->find(child))) << child;

    // Starts again so that the second return also leaves a running level, with the ad argument as
    // the only intended difference. The count then goes from 0 to 1.
    buttons->startButton();
    buttons->backToMenu(true);
    EXPECT_EQ(adChecks, 1) << "with the ad allowed the switch is read";
}

TEST_F(ButtonsTest, ReviveKeepsTheBallWhereItDiedWithSixLives) {
    launch();
    hub->permData->setSavedLevel(3);
    buttons->startButton();
    // A spot away from the origin, so a ball put back to a starting place would show up in the
    // position checks.
    const engine::Vec3 diedAt{1.5f, 42, 0};
    ball->setPosition(diedAt);
    // Death is set up by hand in all its parts: no life, hidden ball, game-over state and open
    // retry panel. Revive has to undo each of them.
    ball->getComponent<PlayerControl>()->life = 0;
    ball->setActive(false);
    hub->currentState = GlobalVariables::STATE_GAME_OVER;
    generator->retryPanel3->setActive(true);

    buttons->revive();
    // Two frames give the per-frame code a chance to move the ball or change the state before the
    // checks.
    run.frames(2);
    EXPECT_EQ(hub->currentState, GlobalVariables::STATE_GAMING);
    EXPECT_EQ(ball->getComponent<PlayerControl>()->life, 6);
    EXPECT_TRUE(shown(ball));
    EXPECT_FALSE(shown(generator->retryPanel3));
    EXPECT_EQ(ball->position().x, diedAt.x);
    EXPECT_EQ(ball->position().y, diedAt.y);
}

}  // namespace
