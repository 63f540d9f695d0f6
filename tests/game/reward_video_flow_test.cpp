// Every rewarded-video offer as a player meets it, on the desktop ad network: with every load
// filled the video plays out and its reward lands in the stored record exactly once; with no
// fill nothing is granted, a load is asked for and the offer's own no-video answer shows.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <tuple>

#include "ads/ad_manager.h"
#include "combat/player_control.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "economy/booster_manager.h"
#include "economy/gift_manager.h"
#include "economy/reward_button_manager.h"
#include "economy/skin_manager.h"
#include "economy/spin_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/building_manager.h"
#include "levels/level_generator.h"
#include "platform/base/log.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/scene/game_object.h"
#include "platform/services/desktop/desktop_ads.h"
#include "platform/widgets/button.h"
#include "platform/widgets/ui.h"
#include "support/game_fixture.h"
#include "ui/game_button_manager.h"

namespace {

using engine::ObjRef;
using testing_support::GameFixture;
using namespace tumbrix;

class RewardVideoFlowTest : public ::testing::TestWithParam<std::tuple<size_t, double>> {
  public:
    static double fill() { return std::get<1>(GetParam()); }
    engine::DesktopAds network{settings(fill())};
    GameFixture g;

    static engine::AdSimSettings settings(double fill) {
        engine::AdSimSettings s;
        s.fillRate = fill;
        s.latency = 0.5;
        s.rewardedSeconds = 3;
        s.autoClose = true;
        // The ad network's remote values: switches that would send the flows elsewhere.
        for (const auto& [k, v] : GameFixture::quietSwitches()) s.remoteValues[k] = v;
        return s;
    }

    std::string offeredSkin;
    static bool filled() { return fill() >= 1; }
    static bool shown(const ObjRef& o) { return GameFixture::shown(o); }
    bool click(const ObjRef& button) { return g.click(button); }
    ObjRef named(const char* name) { return g.scene->findIncludingInactive(name); }

    // A returning player in the menu once the ad network has answered and its values apply.
    void launch(const std::map<std::string, int64_t>& remote, int level) {
        // Fetched remote configuration too: some values are read before the ad network starts.
        for (auto& [k, v] : remote) {
            network.settings().remoteValues[k] = v;
            g.remote.setValue(k, static_cast<long long>(v));
        }
        g.store.setInt("sessionStart", 3);
        g.store.setInt("savedLevel", level);
        g.adNetwork = &network;
        g.launch();
        g.run->seconds(4.0);
        ASSERT_TRUE(shown(g.buttons().startPanel));
    }
    void startLevel() { ASSERT_NO_FATAL_FAILURE(g.startFromMenu()); }

    // A button of the menu row on screen (one of its two looks).
    ObjRef menuRow(const char* name) {
        GlobalVariables& h = g.hub();
        return (shown(h.menuButton1) ? h.menuButton1 : h.menuButton2)->find(name);
    }
    // Levels of a booster: in stock, plus the one the level being played uses.
    double boosterLevels(int id) {
        Booster* b = g.hub().boosterManager->getABooster(id);
        if (!b) return -1;
        return stored(b->key) + (shown(b->ingamePrefab) ? 1 : 0);
    }
    // The same for the booster the level-end offer shows.
    double offeredBoosterLevels() {
        int id = 0;
        switch (g.hub().currentRewardLevelEnd) {
            case AdManager::REWARD_LEVEL_END_MUSTA:
                id = 5;
                break;
            case AdManager::REWARD_LEVEL_END_TWINSP:
                id = 3;
                break;
            case AdManager::REWARD_LEVEL_END_PROTECTOR:
                id = 6;
                break;
            case AdManager::REWARD_LEVEL_END_PROTECTOR2:
                id = 7;
                break;
        }
        return boosterLevels(id);
    }

    // Hits the ball's shield still absorbs.
    int shield() { return g.hub().player->getComponent<PlayerControl>()->shieldVal; }
    // What a retry-panel reward slot may show: a shield, or a level of one booster.
    double shownRewards() {
        double n = shield() > 0 ? 1 : 0;
        for (int id = 2; id <= 7; ++id) n += boosterLevels(id);
        return n;
    }
    int stored(const std::string& key) { return g.store.getInt(key, 0); }
    int boosterStock() {
        int n = 0;
        for (const char* k : {"musta", "twspear", "protector", "protector2", "spear", "twinknive"})
            n += stored(std::string("paid-") + k);
        return n;
    }
    // Fuel in the stored tank plus its stored spare cans.
    float storedFuel() {
        return g.store.getFloat("currentFuel", 100) + 100.0f * float(stored("bidon"));
    }
};

// One offer: how to reach it, its button, and the stored figure its reward moves.
struct Offer {
    const char* name;
    std::map<std::string, int64_t> remote;
    int level;
    std::function<void(RewardVideoFlowTest&)> reach;
    std::function<ObjRef(RewardVideoFlowTest&)> button;
    std::function<double(RewardVideoFlowTest&)> figure;
    /// The figure's change when the video is watched (0: read from `expected`).
    double delta;
    std::function<double(RewardVideoFlowTest&)> expected = nullptr;
    /// What the offer shows when no video is ready.
    std::function<void(RewardVideoFlowTest&)> noVideo = nullptr;
    /// The offer asks for a load when no video is ready (some only test readiness).
    bool loadsWithoutVideo = true;
    /// Takes the offer some other way than clicking `button` (which then may be none).
    std::function<void(RewardVideoFlowTest&)> take = nullptr;
    /// The stored armor level the player comes with.
    int armorLevel = 1;
};

const Offer kOffers[] = {
    {"menu fuel button",
     {{"gasrewardedmenu", 1}},
     1,
     nullptr,
     [](RewardVideoFlowTest& t) { return t.g.buttons().mainRewardGasButton; },
     [](RewardVideoFlowTest& t) { return double(t.storedFuel()); },
     60},
    {"upgrade screen fuel",
     {},
     1,
     [](RewardVideoFlowTest& t) { ASSERT_TRUE(t.click(t.menuRow("upgrade"))); },
     [](RewardVideoFlowTest& t) { return t.g.hub().upgradeManager->fuelAdButton; },
     [](RewardVideoFlowTest& t) { return double(t.storedFuel()); },
     60,
     nullptr,
     nullptr,
     true,
     nullptr,
     2},  // the tank opens with the first armor
    {"skin menu gold",
     {},
     1,
     [](RewardVideoFlowTest& t) { ASSERT_TRUE(t.click(t.menuRow("skins"))); },
     [](RewardVideoFlowTest& t) { return t.named("earnGold"); },
     [](RewardVideoFlowTest& t) { return double(t.stored("gold")); },
     300},
    {"lucky spin",
     {},
     1,
     [](RewardVideoFlowTest& t) {
         ASSERT_TRUE(t.click(t.menuRow("spin")));
         t.g.run->seconds(0.5);
     },
     [](RewardVideoFlowTest& t) { return t.g.buttons().mainSpinner->findDeep("claim"); },
     [](RewardVideoFlowTest& t) { return double(t.stored("gold")); },
     0,
     [](RewardVideoFlowTest& t) { return double(t.g.hub().adManager->spinReward); },
     [](RewardVideoFlowTest& t) {
         ObjRef alert = t.g.buttons().mainSpinner->findDeep("nofillAlert");
         ASSERT_TRUE(alert);
         EXPECT_TRUE(alert->activeSelf()) << "the no-video notice popped up";
     },
     false},
    {"level-end booster offer",
     {{"freeboosteron", 0}},
     4,
     [](RewardVideoFlowTest& t) {
         t.startLevel();
         t.g.hub().levelEndcounter = 1;
         t.g.hub().showLevelEndPanel();
         t.g.run->seconds(1.1);
     },
     [](RewardVideoFlowTest& t) { return t.g.hub().levelEndBooster->find("card/claim"); },
     [](RewardVideoFlowTest& t) { return t.offeredBoosterLevels(); },
     1},
    {"gift pack",
     {{"giftpack2", 1}},
     4,
     [](RewardVideoFlowTest& t) {
         t.startLevel();
         t.g.hub().buildingManager->rewardPanel->setActive(true);  // the building broke
         t.g.run->frames(1);
     },
     [](RewardVideoFlowTest& t) { return t.g.hub().giftPackOpenButton; },
     // The pack holds 250 gold or one level of a booster.
     [](RewardVideoFlowTest& t) { return t.stored("gold") / 250.0 + t.boosterStock(); },
     1,
     nullptr,
     [](RewardVideoFlowTest& t) {
         EXPECT_TRUE(RewardVideoFlowTest::shown(t.g.hub().giftPackOpenButton))
             << "the pack stays closed";
     },
     false},
    {"shield retry",
     {{"failbooster", 0}},
     2,
     [](RewardVideoFlowTest& t) {
         t.startLevel();
         t.g.hub().showRetryPanel();
         t.g.run->seconds(1.1);
     },
     [](RewardVideoFlowTest& t) { return t.g.hub().retryPanel->findDeep("retryWithShieldButton"); },
     // The level is replayed with a shield of three hits.
     [](RewardVideoFlowTest& t) { return double(t.g.analytics.count("retry_lvl_2")) + t.shield(); },
     1 + 3},
    {"retry-panel reward slot",
     {{"failbooster", 1}},
     4,
     [](RewardVideoFlowTest& t) {
         t.startLevel();
         t.g.hub().showRetryPanel();
         t.g.run->seconds(1.1);
     },
     [](RewardVideoFlowTest& t) { return t.g.hub().rewardButtonManager->area1Button->obj(); },
     // The replayed level has the shield or the booster the slot showed.
     [](RewardVideoFlowTest& t) { return t.shownRewards(); },
     1},
    {"gift panel shield",
     {},
     4,
     [](RewardVideoFlowTest& t) {
         t.startLevel();
         t.g.hub().giftManager->giftPanel->setActive(true);  // after the level's end
         t.g.run->frames(1);
     },
     [](RewardVideoFlowTest& t) { return t.g.hub().giftManager->giftPanel->findDeep("claim"); },
     // The next level starts with a shield of three hits.
     [](RewardVideoFlowTest& t) { return double(t.g.hub().level) + t.shield(); },
     1 + 3},
    {"castle hammers",
     {{"castlebooster", 1}},
     4,
     [](RewardVideoFlowTest& t) {
         t.startLevel();
         t.g.hub().buildingManager->rewardPanel->setActive(true);  // the castle fell
         t.g.run->frames(1);
     },
     [](RewardVideoFlowTest& t) {
         return t.g.hub().buildingManager->rewardPanel->findDeep("watch");
     },
     [](RewardVideoFlowTest& t) { return t.boosterLevels(5); },
     3},
    {"skin earn offer",
     {{"skinmode", 1}},
     15,
     [](RewardVideoFlowTest& t) {
         SkinManager& skins = *t.g.hub().skinManager;
         skins.levelEndBoosterSkin->setActive(true);  // offered at a level end
         t.g.run->frames(1);
         ASSERT_TRUE(RewardVideoFlowTest::shown(skins.levelEndBoosterSkin));
         t.offeredSkin = skins.earnedSkin;
         ASSERT_EQ(t.stored(t.offeredSkin), 0) << t.offeredSkin << " is still locked";
     },
     [](RewardVideoFlowTest& t) {
         return t.g.hub().skinManager->levelEndBoosterSkin->findDeep("watch");
     },
     [](RewardVideoFlowTest& t) { return double(t.stored(t.offeredSkin)); },
     1},
    {"bonus item",
     {{"failbooster", 0}},
     2,
     [](RewardVideoFlowTest& t) {
         t.startLevel();
         // A replay brings the bonus item.
         t.g.hub().showRetryPanel();
         t.g.run->seconds(1.1);
         ObjRef panel = t.g.hub().retryPanel;
         ObjRef retry = panel->find("card/retry") ? panel->find("card/retry")
                                                  : panel->find("card/retryButton");
         ASSERT_TRUE(t.click(retry));
         t.g.run->seconds(6);  // the retry's interstitial has run and closed
         ASSERT_FALSE(t.network.overlayVisible());
         ASSERT_FALSE(t.g.scene->findAllWithTag("bonus").empty()) << "the level has its bonus";
     },
     nullptr,
     [](RewardVideoFlowTest& t) { return double(t.g.analytics.count("bonus_earned")); },
     1,
     nullptr,
     [](RewardVideoFlowTest& t) {
         EXPECT_TRUE(t.g.scene->findAllWithTag("bonus").empty()) << "the touched item is gone";
     },
     true,
     // The ball hits the item (the contact as physics delivers it).
     [](RewardVideoFlowTest& t) {
         ObjRef bonus = t.g.scene->findAllWithTag("bonus").front();
         engine::Collision2D contact;
         contact.gameObject = bonus;
         contact.collider = bonus->getComponent<engine::Collider2D>();
         t.g.hub().player->getComponent<PlayerControl>()->onCollisionEnter(contact);
         ASSERT_EQ(t.g.analytics.count("bonus_clicked"), 1);
     }},
    {"revive",
     {{"revive", 1}},
     3,
     [](RewardVideoFlowTest& t) {
         t.startLevel();
         t.g.generator().enemyLeft = 0;  // most enemies are down
         t.g.hub().showRetryPanel();
         t.g.run->seconds(1.1);
     },
     [](RewardVideoFlowTest& t) { return t.g.generator().retryPanel3->findDeep("reviveButton"); },
     [](RewardVideoFlowTest& t) {
         bool alive = t.g.hub().currentState == GlobalVariables::STATE_GAMING;
         return double(t.g.analytics.count("revive_3") + (alive ? 1 : 0));
     },
     2,
     nullptr,
     [](RewardVideoFlowTest& t) {
         EXPECT_EQ(t.g.hub().currentState, GlobalVariables::STATE_GAME_OVER) << "still dead";
     }},
};

TEST_P(RewardVideoFlowTest, GrantsOnceWithAVideoAndNothingWithout) {
    const Offer& offer = kOffers[std::get<0>(GetParam())];
    SCOPED_TRACE(offer.name);
    g.store.setInt("currentCharLevel", offer.armorLevel);
    launch(offer.remote, offer.level);
    if (offer.reach) offer.reach(*this);
    ObjRef button = offer.button ? offer.button(*this) : ObjRef{};
    if (!offer.take) {
        ASSERT_TRUE(shown(button)) << "the offer's button is on screen";
    }
    EXPECT_EQ(network.isRewardedReady(), filled());

    double before = offer.figure(*this);
    engine::Log::beginCapture();
    if (offer.take) {
        offer.take(*this);
    } else {
        ASSERT_TRUE(click(button));
    }
    // The video plays out and closes itself.
    bool playing = false;
    for (int frame = 0; frame < 300; ++frame) {
        g.run->frames(1);
        playing = playing || network.overlayVisible();
    }
    bool loadFailed = engine::Log::sawLine("*** VIDEO FAILED");
    engine::Log::endCapture();
    double after = offer.figure(*this);

    if (filled()) {
        EXPECT_TRUE(playing) << "the video is on screen";
        double delta = offer.expected ? offer.expected(*this) : offer.delta;
        EXPECT_GT(delta, 0);
        EXPECT_DOUBLE_EQ(after - before, delta);
        EXPECT_EQ(g.analytics.count("rwd_completed"), 1) << "one completed video";
        EXPECT_FALSE(network.overlayVisible());
        g.run->seconds(5);
        EXPECT_DOUBLE_EQ(offer.figure(*this), after) << "granted exactly once";
    } else {
        EXPECT_FALSE(playing);
        EXPECT_DOUBLE_EQ(after, before) << "nothing without a video";
        EXPECT_EQ(g.analytics.count("rwd_completed"), 0);
        EXPECT_EQ(loadFailed, offer.loadsWithoutVideo) << "a load was asked for";
        if (offer.noVideo) offer.noVideo(*this);
    }
}

INSTANTIATE_TEST_SUITE_P(Offers, RewardVideoFlowTest,
                         ::testing::Combine(::testing::Range(size_t(0), std::size(kOffers)),
                                            ::testing::Values(1.0, 0.0)),
                         [](const auto& info) {
                             std::string name = kOffers[std::get<0>(info.param)].name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + (std::get<1>(info.param) >= 1 ? "_filled" : "_nofill");
                         });

}  // namespace
