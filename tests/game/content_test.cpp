// The built game scene: a hub with every manager, the objects the game looks up by name,
// every panel reference filled, buttons that do something, readable labels; and the loader.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "content/hub_call.h"
#include "content/scenes.h"
#include "core/global_variables.h"
#include "core/load_manager.h"
#include "levels/level_generator.h"
#include "platform/audio/silent_audio.h"
#include "platform/headless/headless_runner.h"
#include "platform/input/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/scripted/scripted_ads.h"
#include "platform/services/scripted/scripted_analytics.h"
#include "platform/services/scripted/scripted_attribution.h"
#include "platform/services/scripted/scripted_device.h"
#include "platform/services/scripted/scripted_haptics.h"
#include "platform/services/scripted/scripted_notifications.h"
#include "platform/services/scripted/scripted_remote_config.h"
#include "platform/services/scripted/scripted_share.h"
#include "platform/services/scripted/scripted_social.h"
#include "platform/store/store.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "platform/widgets/ui.h"
#include "support/game_fixture.h"
#include "ui/game_button_manager.h"

namespace {

using engine::ObjRef;
using tumbrix::GameButtonManager;
using tumbrix::GlobalVariables;
using tumbrix::LevelGenerator;

// Headless services over an in-memory store.
struct Services {
    // An in-memory store starts without saved values, so a new fixture behaves like a first launch
    // unless a test writes to the store first.
    engine::Store store{":memory:"};
    engine::ScriptedAds ads;
    engine::ScriptedAnalytics analytics;
    engine::ScriptedAttribution attribution;
    engine::ScriptedDevice device;
    engine::ScriptedHaptics haptics;
    engine::ScriptedNotifications notifications;
    engine::ScriptedRemoteConfig remoteConfig;
    engine::ScriptedShare share;
    engine::ScriptedSocial social;
    engine::SilentAudio audio;

    // Hands out plain pointers to this object's own members. The object must therefore outlive the
    // scene built from the result, and it must not be copied or moved in between, or the scene
    // would keep pointing at the old members.
    engine::Services all() {
        engine::Services s;
        s.store = &store;
        s.ads = &ads;
        s.analytics = &analytics;
        s.attribution = &attribution;
        s.device = &device;
        s.haptics = &haptics;
        s.notifications = &notifications;
        s.remoteConfig = &remoteConfig;
        s.share = &share;
        s.social = &social;
        s.audio = &audio;
        return s;
    }
};

// Builds the whole game scene anew for each test, so a test may change hub fields, switch panels
// or let time pass without affecting the next one.
class GameSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // This has to be in the store before the scene is built and its first frame runs, because
        // start-up takes a different course for a returning player. With the value absent the run
        // ends in the tutorial, with 1 it ends in the menu.
        if (secondLaunch) services.store.setInt("sessionStart", 1);
        // With virtual clocks the five-second waits below cost almost no real time and do not
        // depend on how fast the machine is. They start at the present wall time, and are switched
        // before the build so that code run while building already sees them.
        scene.time().useVirtualClocks(engine::WallClock::now());
        tumbrix::buildGameScene(scene, testing_support::shippedData());
        // The managers are promised to be in place after the first frame, not straight after the
        // build, so the hub is read only once this frame has run.
        run.frames(1);
        hub = GlobalVariables::instance;
        // A fatal failure in SetUp makes GoogleTest skip the test body. That is why the tests can
        // use hub without checking it for null again.
        ASSERT_NE(hub, nullptr);
    }

    // These two shortcuts go through the hub at each call, so they are usable only after SetUp has
    // filled hub.
    GameButtonManager& buttons() const { return *hub->gameButtonManager; }
    LevelGenerator& levels() const { return *hub->levelGenerator; }

    // Every object of the live tree, active or not.
    std::vector<engine::GameObject*> everyObject() const {
        // Walks the tree with an explicit stack instead of recursion. An object taken from the
        // stack goes into the result, then its children go onto the stack, so a parent always
        // comes before its descendants. Siblings come out in reverse order, which does no harm
        // because the callers only count objects or check them one at a time.
        std::vector<engine::GameObject*> out;
        std::vector<engine::GameObject*> todo(scene.roots().begin(), scene.roots().end());
        while (!todo.empty()) {
            engine::GameObject* g = todo.back();
            todo.pop_back();
            out.push_back(g);
            // Children are added whatever their active state, so hidden panels and their buttons
            // and labels are checked as well as the visible ones.
            for (engine::GameObject* k : g->children()) todo.push_back(k);
        }
        return out;
    }

    // Read at the start of SetUp, so a derived fixture has to change it before it calls the base
    // SetUp.
    bool secondLaunch = false;
    Services services;
    // Declaration order matters here. Members are built from top to bottom and destroyed from
    // bottom to top, so the services exist before the scene takes their pointers and are still
    // there while the scene is torn down. The runner likewise needs the scene first.
    engine::Scene scene{services.all()};
    engine::HeadlessRunner run{scene};
    // Borrowed from the scene and never deleted here. It stays null until the first frame has run
    // in SetUp.
    GlobalVariables* hub = nullptr;
};

// Same scene as the base fixture, but started as if the game had been opened before.
class SecondLaunchTest : public GameSceneTest {
  protected:
    void SetUp() override {
        // Setting the flag after the base call would be too late, since the scene would already
        // have run its first frame without the stored value.
        secondLaunch = true;
        GameSceneTest::SetUp();
    }
};

// Pairs a hub field with its name as text. The pointer to member lets one loop read many fields,
// and the name tells which one failed, since a bare pointer to member would print nothing useful.
template <class T>
struct Field {
    const char* name;
    T GlobalVariables::*member;
};

TEST_F(GameSceneTest, EveryManagerOfTheHubIsSetAfterTheFirstFrame) {
    // The null checks are worked out once while the table is filled, which lets managers of
    // different types share one list of name and result. A new manager needs its own row here to
    // be covered.
    const std::vector<std::pair<const char*, bool>> managers = {
        {"levelGenerator", hub->levelGenerator != nullptr},
        {"tutorialManager", hub->tutorialManager != nullptr},
        {"gameButtonManager", hub->gameButtonManager != nullptr},
        {"progressManager", hub->progressManager != nullptr},
        {"goldManager", hub->goldManager != nullptr},
        {"scoreManager", hub->scoreManager != nullptr},
        {"skinManager", hub->skinManager != nullptr},
        {"adManager", hub->adManager != nullptr},
        {"networkManager", hub->networkManager != nullptr},
        {"rankManager", hub->rankManager != nullptr},
        {"socialEventsManager", hub->socialEventsManager != nullptr},
        {"remoteConfigManager", hub->remoteConfigManager != nullptr},
        {"soundManager", hub->soundManager != nullptr},
        {"eventController", hub->eventController != nullptr},
        {"fuelRecoverManager", hub->fuelRecoverManager != nullptr},
        {"armorManager", hub->armorManager != nullptr},
        {"upgradeManager", hub->upgradeManager != nullptr},
        {"protectorManager", hub->protectorManager != nullptr},
        {"rewardButtonManager", hub->rewardButtonManager != nullptr},
        {"giftManager", hub->giftManager != nullptr},
        {"wowManager", hub->wowManager != nullptr},
        {"boosterManager", hub->boosterManager != nullptr},
        {"boosterMissionManager", hub->boosterMissionManager != nullptr},
        {"collectableManager", hub->collectableManager != nullptr},
        {"localNotificationManager", hub->localNotificationManager != nullptr},
        {"buildingManager", hub->buildingManager != nullptr},
        {"internetManager", hub->internetManager != nullptr},
        {"agressionManager", hub->agressionManager != nullptr},
        {"midTaskManager", hub->midTaskManager != nullptr},
        {"colorManager", hub->colorManager != nullptr},
        {"permData", hub->permData != nullptr},
        {"remoteDataManager", hub->remoteDataManager != nullptr},
    };
    // EXPECT carries on after a failure, so a single run lists all missing managers instead of
    // stopping at the first.
    for (const auto& [name, set] : managers) EXPECT_TRUE(set) << name;
    // The hub comes first on its object, and it is the one instance.
    EXPECT_EQ(hub->gameObject().name(), "GlobalVariables");
    // Position 0 is part of the contract: a hub placed behind another component on the same object
    // fails here even though it exists.
    EXPECT_EQ(hub->gameObject().componentAt(0), hub);
    // Counts objects tagged as the player over the whole tree, hidden ones included. A second ball
    // left inactive somewhere would therefore be noticed too.
    int balls = 0;
    for (engine::GameObject* g : everyObject()) balls += g->compareTag("player") ? 1 : 0;
    EXPECT_EQ(balls, 1);
}

TEST_F(GameSceneTest, ObjectsLookedUpByNameAreThere) {
    EXPECT_TRUE(hub->startPoint) << "startpoint";
    EXPECT_TRUE(hub->camstartPoint) << "camstartpoint";
    // Fatal, because the loop below calls find through this reference.
    ASSERT_TRUE(hub->gameui);
    // These children are looked up by text, so renaming one still compiles and would show up only
    // when the lookup comes back empty.
    for (const char* name : {"progressarea", "goup", "boosterprogress"})
        EXPECT_TRUE(hub->gameui->find(name)) << "gameui/" << name;

    engine::Camera* cam = scene.mainCamera();
    ASSERT_NE(cam, nullptr);
    // The orthographic size is half the height of the view, so the view is 19.2 units high. A
    // width of 10.8 then means an aspect of 9:16: 9.6 * 9 / 16 = 5.4 for half the width, and twice
    // that is 10.8.
    EXPECT_FLOAT_EQ(cam->orthographicSize, 9.6f);
    EXPECT_NEAR(cam->halfWidth() * 2, 10.8f, 0.01f);
    for (const char* name :
         {"enemyactivepoint", "protectorpoint", "destroypointx1", "destroypointx2",
          "destroypointy1", "destroypointy2", "camTop", "camBottom"})
        EXPECT_TRUE(cam->gameObject().find(name)) << "camera/" << name;
    // The top and bottom markers sit on the edges of the view, the destroy limits outside it.
    float cy = cam->gameObject().position().y;
    // Heights are measured from the camera's own y, so the check holds wherever the camera starts.
    // With the camera at y = 2, for example, camTop would have to be at 11.6 and camBottom at
    // -7.6.
    EXPECT_NEAR(cam->gameObject().find("camTop")->position().y - cy, 9.6f, 0.01f);
    EXPECT_NEAR(cam->gameObject().find("camBottom")->position().y - cy, -9.6f, 0.01f);
    // The x limits are compared with half the width directly, without subtracting the camera's x
    // as is done for y, so this expects the camera to be centred on x = 0. The left limit must
    // then lie below -5.4 and the right one above 5.4.
    EXPECT_LT(cam->gameObject().find("destroypointx1")->position().x, -cam->halfWidth());
    EXPECT_GT(cam->gameObject().find("destroypointx2")->position().x, cam->halfWidth());
    EXPECT_LT(cam->gameObject().find("destroypointy1")->position().y, cy - 9.6f);
    EXPECT_GT(cam->gameObject().find("destroypointy2")->position().y, cy + 9.6f);

    // Fatal, since the name, the tag and the child lookups below all go through the player.
    ASSERT_TRUE(hub->player);
    EXPECT_EQ(hub->player->name(), "player");
    EXPECT_TRUE(hub->player->compareTag("player"));
    for (const char* name : {"arrow", "life1", "life2", "life3", "Square"}) {
        // The child has to be found although it is inactive, so find must look at hidden children
        // as well. A missing child and one that starts visible give two different failures.
        ObjRef child = hub->player->find(name);
        ASSERT_TRUE(child) << "player/" << name;
        EXPECT_FALSE(child->activeSelf()) << "player/" << name << " starts hidden";
    }
    // The first level's label uses the level word.
    auto* label = hub->progressBarText->getComponent<engine::Text>();
    ASSERT_NE(label, nullptr);
    // Compared as a whole text, so the word, the space and the level number 1 of a fresh store are
    // all fixed by this line.
    EXPECT_EQ(label->text(), "关卡 1");
}

TEST_F(GameSceneTest, FourteenDistinctStatuesOneShownPerLevel) {
    // More than fourteen statues are allowed. Fatal, because the checks that follow mean little
    // for a short or empty list.
    ASSERT_GE(hub->statues.size(), 14u);
    std::set<std::string> looks;
    // The two sets catch different mistakes: objects shrinks when the same statue is listed twice,
    // looks shrinks when two separate statues are drawn alike.
    std::set<engine::GameObject*> objects;
    for (const ObjRef& s : hub->statues) {
        ASSERT_TRUE(s);
        objects.insert(s.get());
        // A statue's look: the shapes and colours of its pieces.
        std::string look;
        // Each direct child with an Image adds its shape, its number of sides, the red of its
        // colour and the green of its lower gradient colour. Colour parts are scaled to 0..255 and
        // cut to whole numbers, so a red of 0.5 is written as 127. Size and position are left out,
        // so statues that differ only in those count as looking the same.
        for (engine::GameObject* piece : s->children())
            if (auto* img = piece->getComponent<engine::Image>())
                look += std::to_string(int(img->shape)) + "/" + std::to_string(img->sides) + "/" +
                        std::to_string(int(img->color.r * 255)) +
                        std::to_string(int(img->gradientBottom.g * 255)) + ";";
        looks.insert(look);
    }
    // A set drops duplicates, so equal sizes mean no object was listed more than once.
    EXPECT_EQ(objects.size(), hub->statues.size());
    EXPECT_EQ(looks.size(), hub->statues.size()) << "two statues look the same";
    EXPECT_TRUE(hub->statue1);
    EXPECT_TRUE(hub->statue2);

    // The levels run one after another on the same hub, so each call must also hide the statue the
    // call before it showed, or the count would be 2. Level 20 lies beyond fourteen statues, so
    // for a list of that length the choice must still land on exactly one.
    for (int level : {1, 3, 9, 14, 20}) {
        hub->statueActivator(level);
        int shown = 0;
        for (const ObjRef& s : hub->statues) shown += s->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1) << "level " << level;
    }
}

TEST_F(GameSceneTest, EveryPanelOfTheHubAndTheButtonManagerIsAssigned) {
    // Only whether each reference is filled is tested here. The table covers the fields listed in
    // it, so a panel added to the hub needs a row of its own.
    const Field<ObjRef> hubFields[] = {
        {"player", &GlobalVariables::player},
        {"goldPrefab", &GlobalVariables::goldPrefab},
        {"notEnoughGoldPrefab", &GlobalVariables::notEnoughGoldPrefab},
        {"flagEffect", &GlobalVariables::flagEffect},
        {"injuryEffect", &GlobalVariables::injuryEffect},
        {"statue1", &GlobalVariables::statue1},
        {"statue2", &GlobalVariables::statue2},
        {"victoryAnim", &GlobalVariables::victoryAnim},
        {"bonusItemPlace", &GlobalVariables::bonusItemPlace},
        {"bonusItemprefab", &GlobalVariables::bonusItemprefab},
        {"firstBottom", &GlobalVariables::firstBottom},
        {"firstCamBottom", &GlobalVariables::firstCamBottom},
        {"gameui", &GlobalVariables::gameui},
        {"levelStartBar", &GlobalVariables::levelStartBar},
        {"menuPanel", &GlobalVariables::menuPanel},
        {"tutorialPanel", &GlobalVariables::tutorialPanel},
        {"environmentPanel", &GlobalVariables::environmentPanel},
        {"gameAreaPanel", &GlobalVariables::gameAreaPanel},
        {"startMenu", &GlobalVariables::startMenu},
        {"retryPanel", &GlobalVariables::retryPanel},
        {"retryPanel2", &GlobalVariables::retryPanel2},
        {"retryPanel3", &GlobalVariables::retryPanel3},
        {"scorePanel", &GlobalVariables::scorePanel},
        {"awardPanel", &GlobalVariables::awardPanel},
        {"goldButton", &GlobalVariables::goldButton},
        {"shieldButton", &GlobalVariables::shieldButton},
        {"normalStartButton", &GlobalVariables::normalStartButton},
        {"tapToStartButton", &GlobalVariables::tapToStartButton},
        {"mainRewardButtonArea", &GlobalVariables::mainRewardButtonArea},
        {"retryButton", &GlobalVariables::retryButton},
        {"retryWithShieldButton", &GlobalVariables::retryWithShieldButton},
        {"menuButton1", &GlobalVariables::menuButton1},
        {"menuButton2", &GlobalVariables::menuButton2},
        {"goUpText", &GlobalVariables::goUpText},
        {"preparing", &GlobalVariables::preparing},
        {"earnText", &GlobalVariables::earnText},
        {"levelEndBooster", &GlobalVariables::levelEndBooster},
        {"levelEndBooster2", &GlobalVariables::levelEndBooster2},
        {"giftPackPanel", &GlobalVariables::giftPackPanel},
        {"giftPackloseitButton", &GlobalVariables::giftPackloseitButton},
        {"giftPackOpenButton", &GlobalVariables::giftPackOpenButton},
        {"giftPackImage", &GlobalVariables::giftPackImage},
        {"giftPackGold", &GlobalVariables::giftPackGold},
        {"giftPackMusta", &GlobalVariables::giftPackMusta},
        {"giftPacktwinspear", &GlobalVariables::giftPacktwinspear},
        {"giftPackProtector", &GlobalVariables::giftPackProtector},
        {"giftPackProtector2", &GlobalVariables::giftPackProtector2},
        {"levelText", &GlobalVariables::levelText},
        {"progressBarText", &GlobalVariables::progressBarText},
    };
    // Reads the field through its member pointer on the live hub. A failure names the field and
    // the loop goes on, so all empty references show in one run.
    for (const auto& f : hubFields) EXPECT_TRUE(hub->*f.member) << "hub." << f.name;
    // Labels the hub writes into carry a Text.
    for (ObjRef label : {hub->levelText, hub->progressBarText, hub->earnText})
        EXPECT_NE(label->getComponent<engine::Text>(), nullptr) << label->name();

    // The member pointers belong to another class here, so plain pairs are used instead of Field,
    // which is tied to GlobalVariables.
    const std::pair<const char*, ObjRef GameButtonManager::*> gbmFields[] = {
        {"startPanel", &GameButtonManager::startPanel},
        {"infoCanvas", &GameButtonManager::infoCanvas},
        {"levelCompletedPanel", &GameButtonManager::levelCompletedPanel},
        {"skinPanel", &GameButtonManager::skinPanel},
        {"newSkinPanel", &GameButtonManager::newSkinPanel},
        {"area1", &GameButtonManager::area1},
        {"area2", &GameButtonManager::area2},
        {"area3", &GameButtonManager::area3},
        {"buttonbg1", &GameButtonManager::buttonbg1},
        {"buttonbg2", &GameButtonManager::buttonbg2},
        {"buttonbg3", &GameButtonManager::buttonbg3},
        {"mainSpinner", &GameButtonManager::mainSpinner},
        {"mainTutorial", &GameButtonManager::mainTutorial},
        {"quitpanel", &GameButtonManager::quitpanel},
        {"quitpanelMain", &GameButtonManager::quitpanelMain},
        {"upgradeArea", &GameButtonManager::upgradeArea},
        {"boosterArea", &GameButtonManager::boosterArea},
        {"purchaseArea", &GameButtonManager::purchaseArea},
        {"runOutPanel", &GameButtonManager::runOutPanel},
        {"settingsArea", &GameButtonManager::settingsArea},
        {"cursor", &GameButtonManager::cursor},
        {"goldEffect", &GameButtonManager::goldEffect},
        {"goldEffect2", &GameButtonManager::goldEffect2},
        {"mainRewardGasButton", &GameButtonManager::mainRewardGasButton},
        {"mainRewardGasUpPrefab", &GameButtonManager::mainRewardGasUpPrefab},
        {"inGameSkinButton", &GameButtonManager::inGameSkinButton},
        {"inGameSpinnerButton", &GameButtonManager::inGameSpinnerButton},
        {"vibrationOff", &GameButtonManager::vibrationOff},
        {"soundsOff", &GameButtonManager::soundsOff},
        {"consent", &GameButtonManager::consent},
        {"rateUsPanel", &GameButtonManager::rateUsPanel},
        {"inGameboosterButton", &GameButtonManager::inGameboosterButton},
        {"fuelGButton", &GameButtonManager::fuelGButton},
        {"fuelAlert", &GameButtonManager::fuelAlert},
        {"inGamefuelButton", &GameButtonManager::inGamefuelButton},
        {"ingameBuyFuelPanel", &GameButtonManager::ingameBuyFuelPanel},
        {"fuelAdArea", &GameButtonManager::fuelAdArea},
        {"fuelGoldArea", &GameButtonManager::fuelGoldArea},
        {"boosterBuyArea", &GameButtonManager::boosterBuyArea},
        {"notenoughGold", &GameButtonManager::notenoughGold},
        {"notenoughGoldMenu", &GameButtonManager::notenoughGoldMenu},
        {"goldedPurchases", &GameButtonManager::goldedPurchases},
    };
    for (const auto& [name, member] : gbmFields)
        EXPECT_TRUE(buttons().*member) << "gameButtonManager." << name;

    // This list serves twice: first to check that the references are filled, then to check that no
    // two of them name the same object.
    const std::pair<const char*, ObjRef LevelGenerator::*> lgFields[] = {
        {"spawnAreaBullets", &LevelGenerator::spawnAreaBullets},
        {"spawnAreaEnemies", &LevelGenerator::spawnAreaEnemies},
        {"spawnAreaEnvironment", &LevelGenerator::spawnAreaEnvironment},
        {"levelCompPanel", &LevelGenerator::levelCompPanel},
        {"levelCompPanel2", &LevelGenerator::levelCompPanel2},
        {"levelCompPanel3", &LevelGenerator::levelCompPanel3},
        {"levelCompPanel3plus", &LevelGenerator::levelCompPanel3plus},
        {"levelCompPanel4", &LevelGenerator::levelCompPanel4},
        {"restartPanel", &LevelGenerator::restartPanel},
        {"retryPanel", &LevelGenerator::retryPanel},
        {"retryPanel3", &LevelGenerator::retryPanel3},
    };
    for (const auto& [name, member] : lgFields)
        EXPECT_TRUE(levels().*member) << "levelGenerator." << name;
    // The variants are different panels; the retry panels are shared with the hub.
    std::set<engine::GameObject*> variants;
    // Collects the object addresses. The eleven entries keep a set of eleven only if all are
    // different, so two fields pointing at one panel bring the size down to ten or less.
    for (const auto& [name, member] : lgFields) variants.insert((levels().*member).get());
    EXPECT_EQ(variants.size(), std::size(lgFields));
    // The level generator and the hub must hold the very same panels, so that a panel shown
    // through one reference can be hidden through the other. Two equal-looking copies would fail
    // this check.
    EXPECT_EQ(levels().retryPanel, hub->retryPanel);
    EXPECT_EQ(levels().retryPanel3, hub->retryPanel3);
    // The second retry panel is a variant of its own, not another reference to the first.
    EXPECT_NE(hub->retryPanel2, hub->retryPanel);
}

TEST_F(GameSceneTest, PanelsStartHiddenAndTheMenuShows) {
    GameButtonManager& g = buttons();
    // activeSelf looks at the panel's own switch. A panel that is invisible merely because its
    // parent is off would fail here, and rightly so, as it would pop up as soon as the parent was
    // shown.
    for (ObjRef panel : {levels().levelCompPanel,
                         levels().levelCompPanel2,
                         levels().levelCompPanel3,
                         levels().levelCompPanel3plus,
                         levels().levelCompPanel4,
                         levels().restartPanel,
                         hub->retryPanel,
                         hub->retryPanel2,
                         hub->retryPanel3,
                         g.quitpanel,
                         g.quitpanelMain,
                         g.upgradeArea,
                         g.boosterArea,
                         g.purchaseArea,
                         g.runOutPanel,
                         g.settingsArea,
                         g.skinPanel,
                         g.newSkinPanel,
                         g.mainSpinner,
                         g.mainTutorial,
                         hub->levelEndBooster,
                         hub->levelEndBooster2,
                         hub->giftPackPanel,
                         hub->victoryAnim,
                         hub->levelStartBar,
                         hub->gameui})
        EXPECT_FALSE(panel->activeSelf()) << panel->name();
    // The start panel is the start menu itself: coming back to the menu (which shows the start
    // menu) must bring the start panel back too.
    EXPECT_EQ(g.startPanel, hub->startMenu);
    // As a child of the start panel, the menu panel follows it when the start menu is shown or
    // hidden.
    EXPECT_TRUE(hub->menuPanel->isChildOf(g.startPanel.get()));
    // Everything of the interface sits under a canvas.
    for (ObjRef panel : {g.startPanel, hub->retryPanel, g.quitpanel, hub->preparing, hub->gameui})
        EXPECT_NE(panel->getComponentInParent<engine::Canvas>(), nullptr) << panel->name();
}

// The base fixture leaves the store empty, which is what makes this run a first launch.
TEST_F(GameSceneTest, FirstLaunchEndsInTheTutorialWithTheBall) {
    EXPECT_TRUE(hub->preparing->activeInHierarchy());
    // Simulated seconds, enough for the preparing screen to finish and the tutorial to take over.
    run.seconds(5.5);
    EXPECT_FALSE(hub->preparing->activeSelf());
    EXPECT_TRUE(hub->tutorialPanel->activeInHierarchy());
    // activeInHierarchy also requires all parents to be active, so this says the ball can really
    // be seen, not just that its own switch is on.
    EXPECT_TRUE(hub->player->activeInHierarchy());
    EXPECT_FALSE(buttons().startPanel->activeInHierarchy());
}

// Here the stored session value is set, so the same scene has to skip the tutorial and leave the
// ball hidden.
TEST_F(SecondLaunchTest, StartUpEndsInTheMenu) {
    EXPECT_TRUE(hub->preparing->activeInHierarchy());
    run.seconds(5);
    EXPECT_FALSE(hub->preparing->activeSelf());
    for (ObjRef shown :
         {buttons().startPanel, hub->menuPanel, hub->environmentPanel, hub->statues[0]})
        EXPECT_TRUE(shown->activeInHierarchy()) << shown->name();
    // The remote flags pick one look of the menu row and one start button.
    EXPECT_NE(hub->menuButton1->activeInHierarchy(), hub->menuButton2->activeInHierarchy());
    // Comparing two flags for inequality means exactly one of them is true. Both buttons shown
    // fails, and so does neither.
    EXPECT_NE(hub->normalStartButton->activeInHierarchy(),
              hub->tapToStartButton->activeInHierarchy());
    // activeSelf is the stricter check here: the tutorial and the ball must be switched off
    // themselves, not just hidden by a parent.
    EXPECT_FALSE(hub->tutorialPanel->activeSelf());
    EXPECT_FALSE(hub->player->activeSelf());
    // A start button is clickable where it is drawn.
    EXPECT_TRUE(scene.ui().findButton("normalStartButton") ||
                scene.ui().findButton("tapToStartButton"));
}

// Buttons whose action the reward flows attach when they open their panel.
const std::set<std::string> kBoundAtRunTime = {"claim", "giftPackOpenButton",
                                               "giftPackloseitButton", "thearea", "boosterSlot"};

// A button with no listener looks normal on screen and does nothing when pressed, so the whole
// tree is searched for one, including panels that are still closed.
TEST_F(GameSceneTest, EveryButtonDoesSomething) {
    int count = 0;
    for (engine::GameObject* g : everyObject()) {
        auto* b = g->getComponent<engine::Button>();
        if (!b) continue;
        ++count;
        // Names in the run-time list are excused only while they have no action yet. One that is
        // already bound goes on to the normal check and passes it.
        if (kBoundAtRunTime.count(g->name()) && b->onClick.empty()) continue;
        // The message adds the parent's name, because several buttons may share a name. A root
        // object has no parent, hence the empty text.
        EXPECT_FALSE(b->onClick.empty()) << "button " << g->name() << " under "
                                         << (g->parentPtr() ? g->parentPtr()->name() : "");
    }
    // Without a minimum, a walk that found no buttons would pass the loop above without testing
    // anything. At least 41 are required.
    EXPECT_GT(count, 40);
}

TEST_F(GameSceneTest, LabelsAreReadableAtPhoneSize) {
    for (engine::GameObject* g : everyObject()) {
        auto* t = g->getComponent<engine::Text>();
        if (!t) continue;
        // Both limits are allowed values, so 48 and 96 pass while 47 and 97 fail. Labels in closed
        // panels are held to the same range.
        EXPECT_GE(t->fontSize, 48) << g->name() << " under " << g->parentPtr()->name();
        EXPECT_LE(t->fontSize, 96) << g->name() << " under " << g->parentPtr()->name();
        // An outline must be present on each label; its colour and width are left open.
        EXPECT_TRUE(t->outline.has_value()) << g->name();
    }
}

TEST_F(GameSceneTest, ButtonActionsReachTheHubAtClickTime) {
    // Wraps a function so that the hub is looked up when the action is called, not when it is
    // made. An action can thus be attached to a button before any hub exists.
    auto setLevel = tumbrix::content::HubCall::hub([](GlobalVariables& g) { g.level = 42; });
    setLevel();
    EXPECT_EQ(hub->level, 42);
    // Without a hub (before the game scene, or after it is gone) an action does nothing.
    GlobalVariables* saved = GlobalVariables::instance;
    // Takes the hub away by hand to act out a click outside the game scene. The second setLevel
    // call passes simply by not crashing.
    GlobalVariables::instance = nullptr;
    setLevel();
    // The trailing parentheses run the wrapped action at once. FAIL would report an error if the
    // wrapper called its function although there is no hub.
    tumbrix::content::HubCall::buttons([](GameButtonManager&) { FAIL(); })();
    // Put back before the fixture is torn down, so the scene is destroyed with the same instance
    // it was running with.
    GlobalVariables::instance = saved;
}

// A plain TEST, because the fixture would build the game scene directly, while this one has to
// come in through the loader.
TEST(Scenes, LoaderHoldsItsScreenAndLoadsTheGameByIndex) {
    Services services;
    engine::Scene scene(services.all());
    scene.time().useVirtualClocks(engine::WallClock::now());
    engine::HeadlessRunner run(scene);
    // The order of registration counts, as the game is later loaded by number: 0 is the loader and
    // 1 the game.
    tumbrix::registerScenes(scene, testing_support::shippedData());
    scene.loadSceneNow("loader");
    run.frames(1);
    auto* loader = scene.findObjectOfType<tumbrix::LoadManager>();
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->loadingScreen);
    // Fatal, because the next check reads fillRect through the slider.
    ASSERT_TRUE(loader->slider);
    EXPECT_TRUE(loader->slider->fillRect);
    // While the loader is the active scene there must be no hub, and button actions rely on this
    // null to know they should do nothing.
    EXPECT_EQ(GlobalVariables::instance, nullptr);

    // Two frames are allowed for the change of scene before the result is checked.
    scene.loadScene(1);
    run.frames(2);
    EXPECT_EQ(scene.activeSceneName(), "game");
    ASSERT_NE(GlobalVariables::instance, nullptr);
    // The loader's objects have to be gone: loading a scene replaces the one before it instead of
    // adding to it.
    EXPECT_EQ(scene.findObjectOfType<tumbrix::LoadManager>(true), nullptr);
    scene.loadScene(0);
    run.frames(2);
    EXPECT_EQ(scene.activeSceneName(), "loader");
    // Leaving the game must clear the global pointer as well. If it kept its old value, actions
    // that test it for null would go on to use a destroyed hub.
    EXPECT_EQ(GlobalVariables::instance, nullptr);
}

}  // namespace
