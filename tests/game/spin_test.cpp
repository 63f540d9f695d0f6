// The spin wheels and the multiplier bar, built by their content builders: the segment test
// and its order, the wheel variants, the wall-clock throttle, claiming, and the payments.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/ad_manager.h"
#include "content/ui_builder.h"
#include "content/wheel_panels.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "economy/gold_manager.h"
#include "economy/multiplier_manager.h"
#include "economy/spin_manager.h"
#include "platform/base/log.h"
#include "platform/headless/headless_runner.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/scripted/scripted_ads.h"
#include "platform/services/scripted/scripted_analytics.h"
#include "platform/store/store.h"
#include "platform/widgets/text.h"
#include "support/game_fixture.h"
#include "support/test_hub.h"
#include "ui/game_button_manager.h"

namespace {

using engine::ObjRef;
using testing_support::GameFixture;
using namespace tumbrix;
using content::WheelKind;

// Wheel rotation (degrees) that brings segment `i` of eight under the pointer.
float onSegment(int i) {
    return 45.0f * float(i);
}
// Rotation that puts the boundary between segments `i` and `i + 1` under the pointer.
float onBoundary(int i) {
    return 45.0f * float(i) + 22.5f;
}

std::string text(const engine::Ref<engine::Text>& t) {
    return t ? t->text() : std::string("<none>");
}

bool overPointer(SpinManager& s, const engine::Ref<engine::Collider2D>& seg) {
    return seg->bounds().intersects(s.ownCollider->getComponent<engine::Collider2D>()->bounds());
}

// A hub that only holds the ads manager (its start sequence never runs) and a canvas the
// builders put the wheels on.
class WheelTest : public ::testing::Test {
  protected:
    engine::Store store{":memory:"};
    engine::ScriptedAds ads;
    engine::ScriptedAnalytics analytics;
    engine::Scene scene{engine::Services{.store = &store, .ads = &ads, .analytics = &analytics}};
    engine::HeadlessRunner run{scene};
    content::UiBuilder ui{scene};
    GlobalVariables* hub = nullptr;
    ObjRef canvas;

    WheelTest() {
        scene.beginBuild();
        testing_support::TestHub h(scene);
        hub = h.hub;
        h.add(&GlobalVariables::adManager);
        canvas = ui.canvas("canvas", 0);
        scene.endBuild();
        run.frames(1);
    }

    // A wheel held still at `rotation`, so each test decides when it tests.
    SpinManager& wheel(WheelKind kind, float rotation = 0) {
        ObjRef block = content::buildWheel(ui, canvas, {0, 0}, 620, kind);
        run.frames(1);
        auto* s = block->getComponent<SpinManager>();
        s->movable = false;
        s->spinner->setLocalRotation(rotation);
        return *s;
    }
};

TEST_F(WheelTest, BoundaryOfBoosterAndThreeTimesSegmentsPaysTheBooster) {
    // Segment 2 of the booster wheel is "protector" (2x group), segment 3 is 300 gold.
    SpinManager& s = wheel(WheelKind::Booster, onBoundary(2));
    ASSERT_EQ(s.col2x[1]->gameObject().name(), "protector");
    ASSERT_EQ(s.col3x[0]->gameObject().name(), "gold300");
    ASSERT_TRUE(overPointer(s, s.col2x[1]) && overPointer(s, s.col3x[0]))
        << "the pointer rests on both segments";

    EXPECT_EQ(s.checkCollider(false), 200);
    EXPECT_TRUE(s.isBooster);
    EXPECT_EQ(s.currentRewardLevelEnd, AdManager::REWARD_LEVEL_END_GAS);
    EXPECT_TRUE(s.boosterText->activeSelf());
    EXPECT_FALSE(s.goldIcon->activeSelf());

    // A little further the 3x segment alone is under the pointer.
    s.spinner->setLocalRotation(onBoundary(2) + 6);
    EXPECT_EQ(s.checkCollider(false), 300);
    EXPECT_EQ(text(s.claimTextTM), "300");
    EXPECT_FALSE(s.isBooster);
    EXPECT_FALSE(s.boosterText->activeSelf());
    EXPECT_TRUE(s.goldIcon->activeSelf());
    EXPECT_TRUE(s.claimText->activeSelf());
    EXPECT_EQ(s.currentRewardLevelEnd, AdManager::REWARD_LEVEL_END_GAS)
        << "a gold segment keeps the last booster code";
}

TEST_F(WheelTest, BoosterWheelSegmentsPickTheirReward) {
    struct Case {
        int segment;
        int prize;
        bool booster;
        int code;
    };
    const Case cases[] = {
        {0, 200, true, AdManager::REWARD_LEVEL_END_TWINSP},  // "spear": the twin spear
        {2, 200, true, AdManager::REWARD_LEVEL_END_GAS},     // "protector": fuel
        {4, 200, true, AdManager::REWARD_LEVEL_END_MUSTA},   // "musta"
        {5, 200, false, AdManager::REWARD_LEVEL_END_MUSTA},  // 200 gold of the 2x-new group
        {6, 500, false, AdManager::REWARD_LEVEL_END_MUSTA},
    };
    SpinManager& s = wheel(WheelKind::Booster);
    for (const Case& c : cases) {
        SCOPED_TRACE("segment " + std::to_string(c.segment));
        s.spinner->setLocalRotation(onSegment(c.segment));
        EXPECT_EQ(s.checkCollider(false), c.prize);
        EXPECT_EQ(s.isBooster, c.booster);
        EXPECT_EQ(s.currentRewardLevelEnd, c.code);
    }

    // The same 2x segments on a normal wheel are plain gold.
    SpinManager& plain = wheel(WheelKind::Normal, onSegment(2));
    EXPECT_EQ(plain.checkCollider(false), 200);
    EXPECT_FALSE(plain.isBooster);
    EXPECT_FALSE(plain.boosterText->activeSelf());
}

TEST_F(WheelTest, BoosterWheelStoppedOnProtectorAsksForTheFuelReward) {
    SpinManager& s = wheel(WheelKind::Booster, onSegment(2));
    s.waitAndStartTrigger(s.checkCollider(false));
    run.seconds(0.3);
    EXPECT_EQ(hub->currentRewardLevelEnd, 0) << "the prize waits 0.4 s of game time";
    run.seconds(0.2);
    EXPECT_EQ(hub->currentRewardLevelEnd, AdManager::REWARD_LEVEL_END_GAS);
    EXPECT_NE(hub->currentRewardLevelEnd, AdManager::REWARD_LEVEL_END_PROTECTOR);
}

TEST_F(WheelTest, RetryWheelPaysATenthExceptTheJackpot) {
    // Clockwise from the top: 1x 3x 2x 5x 1x 4x 2x 3x.
    const int normal[] = {100, 300, 200, 500, 100, 400, 200, 300};
    const int retry[] = {10, 30, 20, 500, 10, 40, 20, 30};
    SpinManager& n = wheel(WheelKind::Normal);
    SpinManager& r = wheel(WheelKind::Retry);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("segment " + std::to_string(i));
        n.spinner->setLocalRotation(onSegment(i));
        r.spinner->setLocalRotation(onSegment(i));
        EXPECT_EQ(n.checkCollider(false), normal[i]);
        EXPECT_EQ(r.checkCollider(false), retry[i]);
        EXPECT_EQ(text(r.claimTextTM), std::to_string(retry[i]));
    }

    r.spinner->setLocalRotation(onSegment(3));
    r.waitAndStartTrigger(r.checkCollider(false));
    run.seconds(0.5);
    EXPECT_EQ(hub->adManager->spinReward, 500);
}

TEST_F(WheelTest, ShownWheelTurnsClockwiseAtItsSpeed) {
    SpinManager& n = wheel(WheelKind::Normal);
    SpinManager& r = wheel(WheelKind::Retry);
    EXPECT_EQ(n.speed, 12);
    EXPECT_EQ(r.speed, 5);
    n.movable = r.movable = true;
    run.frames(6);  // 0.1 s
    EXPECT_NEAR(n.spinner->localRotation(), -54, 1e-3);
    EXPECT_NEAR(r.spinner->localRotation(), -22.5, 1e-3);

    // Showing it again makes a stopped wheel turn.
    n.movable = false;
    n.gameObject().setActive(false);
    n.gameObject().setActive(true);
    EXPECT_TRUE(n.movable);
}

TEST_F(WheelTest, SegmentTestWaitsFiftyMillisecondsOfWallClockTime) {
    SpinManager& s = wheel(WheelKind::Normal, onSegment(1));  // 300
    // Slow motion stretches game time twenty-fold; the throttle must not stretch with it.
    scene.time().setTimeScale(0.05f);
    s.claimTextTM->setText("-");
    s.anOldTime = scene.time().now();

    EXPECT_EQ(s.checkCollider(true), 100);
    run.frames(3);  // exactly 0.05 s: still too soon
    EXPECT_EQ(s.checkCollider(true), 100);
    EXPECT_EQ(text(s.claimTextTM), "-");
    run.frames(1);
    EXPECT_EQ(s.checkCollider(true), 300);
    EXPECT_EQ(text(s.claimTextTM), "300");
    // Just tested: the throttle holds again, but a forced test never waits.
    EXPECT_EQ(s.checkCollider(true), 100);
    EXPECT_EQ(s.checkCollider(false), 300);
}

TEST_F(WheelTest, ClaimWithoutVideoKeepsTurningAndPaysNothing) {
    ads.setRewardedReady(false);
    SpinManager& s = wheel(WheelKind::Normal, onSegment(3));
    s.movable = true;
    engine::Log::beginCapture();
    s.claim();
    std::vector<std::string> lines = engine::Log::endCapture();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "CLAIMED! 500"), lines.end());

    run.seconds(0.35);
    EXPECT_TRUE(s.nofillAlert->activeSelf());
    EXPECT_FLOAT_EQ(s.nofillAlert->localScale().x, 1) << "popped in";
    float turned = s.spinner->localRotation();
    run.seconds(1.2);
    EXPECT_FLOAT_EQ(s.nofillAlert->localScale().x, 0) << "and out after 0.7 s";
    EXPECT_TRUE(s.movable);
    EXPECT_NE(s.spinner->localRotation(), turned) << "the wheel keeps turning";
    EXPECT_EQ(hub->adManager->spinReward, 0);
    EXPECT_EQ(hub->currentRewardLevelEnd, 0);
    EXPECT_EQ(analytics.count("rewarded_spinner_main") + analytics.count("rewarded_spinner_other"),
              0);
}

// The multiplier needle on a hub that holds only the gold manager.
class MultiplierTest : public ::testing::Test {
  protected:
    engine::Store store{":memory:"};
    engine::Scene scene{engine::Services{.store = &store}};
    engine::HeadlessRunner run{scene};
    content::UiBuilder ui{scene};
    GlobalVariables* hub = nullptr;
    GoldManager* gold = nullptr;
    ObjRef bar;
    MultiplierManager* needle = nullptr;

    MultiplierTest() {
        scene.beginBuild();
        testing_support::TestHub h(scene);
        hub = h.hub;
        gold = h.add(&GlobalVariables::goldManager);
        bar = content::buildMultiplierBar(ui, ui.canvas("canvas", 0), {0, 0});
        scene.endBuild();
        needle = bar->find("cursor")->getComponent<MultiplierManager>();
    }

    ObjRef cursor() const { return needle->obj(); }
    // The segment objects in bar order: 2x 3x 4x 5x 4x 3x 2x.
    ObjRef segment(int i) const { return bar->find("track")->child(i); }
    // Local x: the bar's scale moves the world position of a needle at rest.
    float x() const { return cursor()->localPosition().x; }
};

TEST_F(MultiplierTest, NeedleSweepsBetweenTheMovePointsOnceTheBarIsUp) {
    const float left = needle->leftMovePoint->localPosition().x;
    const float right = needle->rightMovePoint->localPosition().x;
    EXPECT_LT(x(), left) << "starts at the spawn point";

    bar->setLocalScale(0.5f);  // popping in
    float before = x();
    run.frames(10);
    EXPECT_EQ(x(), before);

    bar->setLocalScale(1);
    run.frames(10);
    EXPECT_GT(x(), before) << "heads right first";
    ASSERT_TRUE(run.until([&] { return x() > right; }));
    float far = x();
    run.frames(30);
    EXPECT_LT(x(), far) << "turns at the right point";
    ASSERT_TRUE(run.until([&] { return x() < left; }));
    run.frames(30);
    EXPECT_GT(x(), left) << "and again at the left one";
}

TEST_F(MultiplierTest, NeedleOnAnEdgeOffersTheLaterFactor) {
    bar->setActive(true);
    struct Case {
        int left;   // segment left of the edge
        int offer;  // 50 × the factor that wins
    };
    // Groups are tested 2x, 3x, 4x, 5x and every touching one writes.
    const Case cases[] = {{0, 150}, {1, 200}, {2, 250}, {3, 250}, {5, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE("edge after segment " + std::to_string(c.left));
        float edge = (segment(c.left)->position().x + segment(c.left + 1)->position().x) / 2;
        needle->selected = false;
        cursor()->setPosition(engine::Vec2{edge, segment(c.left)->position().y});
        needle->anOldTime = {};
        needle->checkCollider();
        EXPECT_EQ(gold->rewardAmountMultip, c.offer);
        EXPECT_EQ(text(needle->rewardText2), std::to_string(c.offer));
    }

    // Off the bar the offer stays.
    cursor()->setPosition(engine::Vec2{0, segment(0)->position().y + 400});
    needle->anOldTime = {};
    needle->checkCollider();
    EXPECT_EQ(gold->rewardAmountMultip, 150);
}

// Payments through the whole game: the gold lands in the player record.
class RewardPaymentTest : public ::testing::Test {
  protected:
    GameFixture g;

    void SetUp() override {
        g.store.setInt("sessionStart", 3);
        g.launch();
    }

    ObjRef canvas() { return content::UiBuilder(*g.scene).canvas("wheels", 50); }
};

TEST_F(RewardPaymentTest, RetryWheelVideoPaysItsPrizeAndRetries) {
    content::UiBuilder ui(*g.scene);
    ObjRef block = content::buildWheel(ui, canvas(), {0, 0}, 520, WheelKind::Retry);
    g.run->frames(1);
    SpinManager& s = *block->getComponent<SpinManager>();
    s.movable = false;
    ASSERT_TRUE(g.hub().retryPanel);

    struct Case {
        int segment;
        int paid;
    };
    for (const Case& c : {Case{3, 500}, Case{5, 40}, Case{0, 10}}) {
        SCOPED_TRACE("segment " + std::to_string(c.segment));
        g.hub().retryPanel->setActive(true);
        s.spinner->setLocalRotation(onSegment(c.segment));
        s.waitAndStartTrigger(s.checkCollider(false));
        g.run->seconds(0.5);
        int before = g.record().gold;
        SpinManager::spinRewardAfterAd();  // the spinner video completed
        EXPECT_EQ(g.record().gold - before, c.paid);
        EXPECT_FALSE(GameFixture::shown(g.hub().retryPanel)) << "the level restarts";
    }
}

TEST_F(RewardPaymentTest, NeedleFrozenOverFourTimesPaysFourTimesTheReward) {
    content::UiBuilder ui(*g.scene);
    ObjRef bar = content::buildMultiplierBar(ui, canvas(), {0, 0});
    MultiplierManager& needle = *bar->find("cursor")->getComponent<MultiplierManager>();
    g.buttons().cursor = needle.obj();
    GoldManager& gold = *g.hub().goldManager;
    ASSERT_EQ(gold.rewardAmount, 50);

    ASSERT_TRUE(g.run->until([&] { return gold.rewardAmountMultip == 200; }));
    // What the multiply button does when a video is ready.
    needle.selected = true;
    engine::Vec3 at = needle.gameObject().position();
    g.run->seconds(1);
    EXPECT_EQ(needle.gameObject().position().x, at.x) << "frozen";
    // Even over another segment a frozen needle keeps its offer.
    needle.gameObject().setPosition(bar->find("track")->child(3)->position());
    g.run->seconds(0.2);
    EXPECT_EQ(gold.rewardAmountMultip, 200);

    int before = g.record().gold;
    g.buttons().showRewardedDoubleAfterAd();  // the multiplier video completed
    EXPECT_EQ(g.record().gold - before, 200);

    // Shown again, the needle starts over at its spawn point and moves.
    bar->setActive(false);
    bar->setActive(true);
    EXPECT_FALSE(needle.selected);
    EXPECT_EQ(needle.gameObject().position().x, needle.spawnPoint->position().x);
}

}  // namespace
