// Score, time bonus, level-end total, floating texts, gold label and the coin burst.

#include <gtest/gtest.h>

#include <string>

#include "combat/agression_manager.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "economy/floating_score.h"
#include "economy/gold_effecter.h"
#include "economy/gold_manager.h"
#include "economy/score_manager.h"
#include "platform/base/log.h"
#include "platform/headless/headless_runner.h"
#include "platform/render/world_text.h"
#include "platform/scene/scene.h"
#include "platform/store/store.h"
#include "platform/widgets/text.h"

namespace {

using engine::ObjRef;
using tumbrix::GlobalVariables;
using tumbrix::ScoreManager;

// A hub object with just the managers these rules touch; the hub's start sequence never runs.
struct ScoreScene : ::testing::Test {
    // Declared first and so destroyed last: the scene's services keep a pointer to this store,
    // which has to stay valid for as long as the scene exists.
    engine::Store store{":memory:"};
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::HeadlessRunner> run;
    GlobalVariables* hub = nullptr;
    ScoreManager* score = nullptr;
    tumbrix::PermData* record = nullptr;
    tumbrix::AgressionManager* agression = nullptr;

    void SetUp() override {
        engine::Services s;
        s.store = &store;
        scene = std::make_unique<engine::Scene>(s);
        scene->time().setFixedDeltaTime(0.001f);
        run = std::make_unique<engine::HeadlessRunner>(*scene);
        ObjRef h = scene->createObject("hub");
        hub = h->addComponent<GlobalVariables>();
        hub->setEnabled(false);  // awake makes it the hub; its start sequence stays off
        record = h->addComponent<tumbrix::PermData>();
        score = h->addComponent<ScoreManager>();
        agression = h->addComponent<tumbrix::AgressionManager>();
        // With the start sequence off nothing is wired here, so the hub's manager fields are
        // filled by hand before the first frame runs.
        hub->permData = record;
        hub->scoreManager = score;
        hub->agressionManager = agression;
        score->bonusText = label("bonusText");
        score->bonusTextEndLevel = label("bonusTextEndLevel");
        score->scoreText = label("scoreText");
        score->hiScoreText = label("hiScoreText");
        run->frames(1);
    }
    void TearDown() override {
        // The runner was built on a reference to the scene, so it has to go first.
        run.reset();
        scene.reset();
        // A static outlives the fixture; left as it is, the next test would begin with the hub of
        // a scene that no longer exists.
        GlobalVariables::instance = nullptr;
    }
    engine::Text* label(const char* name) {
        return scene->createObject(name)->addComponent<engine::Text>();
    }
    // Asks the scene's routine scheduler about the handle in bonusCrt, which tells a countdown
    // that has ended from one that still runs but no longer subtracts.
    bool countdownRunning() const { return scene->routines().running(score->bonusCrt); }
};

TEST_F(ScoreScene, BonusLosesTenEveryRealSecondAndShowsOnBothLabels) {
    score->refreshAndStartBonusTimer();
    EXPECT_EQ(score->bonus, 700);
    EXPECT_EQ(score->bonusText->text(), "700");
    // Stopping half a second past a step keeps the check away from the tick itself: 25 whole steps
    // have run, so 700 - 25 * 10 = 450.
    run->seconds(25.5);
    EXPECT_EQ(score->bonus, 450);
    EXPECT_EQ(score->bonusText->text(), "450");
    EXPECT_EQ(score->bonusTextEndLevel->text(), "450");
}

// At scale 0.05 the 10.5 seconds are only about 0.5 s of game time, so a countdown on scaled time
// would still show 700. Ten real steps give 600.
TEST_F(ScoreScene, SlowMotionDoesNotStretchTheBonus) {
    score->refreshAndStartBonusTimer();
    scene->time().setTimeScale(0.05f);
    run->seconds(10.5);
    EXPECT_EQ(score->bonus, 600);
}

TEST_F(ScoreScene, BonusStopsAtZeroAndNeverGoesNegative) {
    score->refreshAndStartBonusTimer();
    // 700 points last 70 steps, so 72 seconds run past the end. The further 15 seconds would show
    // a value below zero if the steps went on subtracting.
    run->seconds(72);
    EXPECT_EQ(score->bonus, 0);
    run->seconds(15);
    EXPECT_EQ(score->bonus, 0);
    EXPECT_EQ(score->bonusText->text(), "0");
}

TEST_F(ScoreScene, BonusFreezesOnceTheLevelLeavesTheGamingState) {
    for (int state : {GlobalVariables::STATE_GAME_OVER, GlobalVariables::STATE_LEVEL_FINISHED}) {
        // Has to come before the start: the second pass enters with the state left by the first,
        // and a countdown ends outside the gaming state.
        hub->currentState = GlobalVariables::STATE_GAMING;
        score->refreshAndStartBonusTimer();
        // Ends midway between steps ten and eleven, so one step is pending when the state changes.
        // That step takes 600 to 590 and no later one follows.
        run->seconds(10.5);
        ASSERT_EQ(score->bonus, 600);
        hub->currentState = state;
        // The step under way still counts, then the countdown ends for good.
        run->seconds(10);
        EXPECT_EQ(score->bonus, 590) << state;
        EXPECT_FALSE(countdownRunning()) << state;
    }
}

TEST_F(ScoreScene, RestartingTheBonusReplacesTheRunningCountdown) {
    score->refreshAndStartBonusTimer();
    run->seconds(5.5);
    ASSERT_EQ(score->bonus, 650);
    score->refreshAndStartBonusTimer();
    EXPECT_EQ(score->bonus, 700);
    // A surviving first countdown would tick about 0.5, 1.5, 2.5, 3.5 and 4.5 s after the restart,
    // taking another 50 and leaving 600 instead of 650.
    run->seconds(5.2);
    EXPECT_EQ(score->bonus, 650);  // one countdown, not two
    score->stopBonusTimer();
    run->seconds(3);
    EXPECT_EQ(score->bonus, 650);
}

TEST_F(ScoreScene, FinishedLevelAddsScoreAndRemainingBonusToTheStoredTotal) {
    record->setAndSaveHiScore(300);
    score->refreshAndStartBonusTimer();
    score->increaseScore(1200);
    run->seconds(25.5);
    ASSERT_EQ(score->bonus, 450);
    // The caller adds up score and bonus, 1200 + 450 = 1650, and the method adds that sum to the
    // stored 300. The total accumulates from level to level; it is not the best single result.
    score->addAndupdateHiScore(record->score + score->bonus);
    EXPECT_EQ(record->hiscore, 300 + 1650);
    EXPECT_EQ(store.getInt("hiscore"), 1950);
    EXPECT_EQ(store.getInt("hiscore2"), 1950);
    EXPECT_EQ(score->hiScoreText->text(), "1.9k");
    // No leaderboard here: the send fails, the total stays.
    EXPECT_EQ(record->hiscore, 1950);
}

TEST_F(ScoreScene, ResetScoreZeroesTheLevelScore) {
    score->increaseScore(1500);
    EXPECT_EQ(score->scoreText->text(), "1.5k");
    score->resetScore();
    EXPECT_EQ(record->score, 0);
    EXPECT_EQ(score->scoreText->text(), "0");
}

// The labels are optional: without them both calls write a log line and still update the record,
// so a missing label never costs points.
TEST_F(ScoreScene, MissingLabelsAreLoggedNotThrown) {
    score->scoreText = nullptr;
    score->hiScoreText = nullptr;
    engine::Log::beginCapture();
    score->increaseScore(5);
    score->addAndupdateHiScore(5);
    EXPECT_TRUE(engine::Log::sawLine("Score text couldnt be set"));
    EXPECT_TRUE(engine::Log::sawLine("HiScore text couldnt be set"));
    EXPECT_TRUE(engine::Log::sawLine("SaveHiScore Err "));
    engine::Log::endCapture();
    EXPECT_EQ(record->score, 5);
    EXPECT_EQ(record->hiscore, 5);
}

// The floating "+points": a template whose child 0's child 0 carries the label.
struct FloatingScores : ScoreScene {
    void SetUp() override {
        // The base set-up creates the scene and the score manager that the lines below use.
        ScoreScene::SetUp();
        ObjRef t = scene->createTemplate("scoreAnim");
        // Clones are looked up by this tag. The exact counts in the tests hold only because the
        // search does not return the template itself.
        t->setTag("scorefloat");
        t->addComponent<tumbrix::FloatingScore>()->lifetime = 0.8f;
        ObjRef holder = scene->createObject("holder", t);
        ObjRef text = scene->createObject("text", holder);
        text->addComponent<engine::WorldText>();
        score->scoreAnim = t;
        // Four different values, so an award that reads the wrong field shows up in the expected
        // points.
        score->enemyHitScore = 5;
        score->enemyKillScore = 10;
        score->bossHitScore = 20;
        score->bossKillScore = 100;
    }
    std::vector<ObjRef> floating() const { return scene->findAllWithTag("scorefloat"); }
};

TEST_F(FloatingScores, EachAwardShowsItsPointsAtTheHit) {
    constexpr engine::Color yellow{1, 0.92156863f, 0.015686275f, 1};
    struct Case {
        // A plain function, not a pointer to member: GCC 12's vptr check misreads calls
        // through those.
        void (*apply)(ScoreManager&, engine::Vec3);
        bool agressionOn;
        const char* text;
        int points;
        engine::Color color;
    };
    // The first four rows expect the plain values from SetUp in white. The last two expect three
    // times the value in yellow, 10 to 30 and 100 to 300, because agression is on.
    const Case cases[] = {
        {[](ScoreManager& s, engine::Vec3 p) { s.applyEnemyHitScore(p); }, false, "+5", 5,
         engine::Color::white()},
        {[](ScoreManager& s, engine::Vec3 p) { s.applyEnemyKillScore(p); }, false, "+10", 10,
         engine::Color::white()},
        {[](ScoreManager& s, engine::Vec3 p) { s.applyBossHitScore(p); }, false, "+20", 20,
         engine::Color::white()},
        {[](ScoreManager& s, engine::Vec3 p) { s.applyBossKillScore(p); }, false, "+100", 100,
         engine::Color::white()},
        {[](ScoreManager& s, engine::Vec3 p) { s.applyEnemyKillScore(p); }, true, "+30", 30,
         yellow},
        {[](ScoreManager& s, engine::Vec3 p) { s.applyBossKillScore(p); }, true, "+300", 300,
         yellow},
    };
    for (const Case& c : cases) {
        // Points add up across awards, so each row starts from zero and can compare the record
        // with its own points alone.
        score->resetScore();
        agression->agressionOn = c.agressionOn;
        const engine::Vec3 at{1.5f, 42, 0};
        c.apply(*score, at);
        std::vector<ObjRef> shown = floating();
        ASSERT_EQ(shown.size(), 1u) << c.text;
        ObjRef f = shown[0];
        EXPECT_FLOAT_EQ(f->position().x, at.x);
        EXPECT_FLOAT_EQ(f->position().y, at.y);
        // Follows the template's nesting, clone to holder to text. A changed hierarchy would break
        // this path.
        auto* label = f->child(0)->child(0)->getComponent<engine::WorldText>();
        EXPECT_EQ(label->text, c.text);
        EXPECT_EQ(label->color, c.color) << c.text;
        EXPECT_EQ(record->score, c.points) << c.text;
        EXPECT_EQ(score->scoreText->text(), std::to_string(c.points));
        // Removed by hand, since a lifetime of 0.8 s outlasts the single frame between rows and
        // the next row would find two texts.
        f->destroy();
        run->frames(1);
    }
}

// The two awards start a frame apart and overlap, so each text has to keep its own lifetime. One
// second outlasts the 0.8 s of both, and the 10 + 5 points stay after the texts are gone.
TEST_F(FloatingScores, TextsDriftUpAndRemoveThemselves) {
    score->applyEnemyKillScore({0, 0, 0});
    run->frames(1);
    score->applyEnemyHitScore({2, 0, 0});
    run->frames(10);
    ASSERT_EQ(floating().size(), 2u);
    EXPECT_GT(floating()[0]->position().y, 0);
    run->seconds(1);
    EXPECT_TRUE(floating().empty());
    EXPECT_EQ(record->score, 15);
}

// With no template there is nothing to clone, yet the kill still has to add its 10 points.
TEST_F(FloatingScores, ABrokenTemplateCostsTheTextNotThePoints) {
    score->scoreAnim = nullptr;
    score->applyEnemyKillScore({0, 0, 0});
    EXPECT_EQ(record->score, 10);
}

TEST_F(ScoreScene, GoldLabelUsesTheShortFormAndAMissingLabelIsLogged) {
    auto* gold = hub->gameObject().addComponent<tumbrix::GoldManager>();
    hub->goldManager = gold;
    gold->goldText = label("goldText");
    // The short form cuts instead of rounding: 10999 gives 10.9k, where rounding would give 11.0k.
    gold->increaseGold(10999);
    EXPECT_EQ(gold->goldText->text(), "10.9k");
    gold->goldText = nullptr;
    engine::Log::beginCapture();
    // One more than the balance of 10999, so a plain subtraction would leave -1.
    gold->decreaseGold(11000);
    EXPECT_TRUE(engine::Log::sawLine("Gold text couldnt be set"));
    engine::Log::endCapture();
    // Spending past the balance stops at nothing: gold is never below 0.
    EXPECT_EQ(record->gold, 0);
    EXPECT_EQ(store.getInt("gold"), 0);
}

// A burst object: a centre and three spots, under a panel.
struct CoinBurst : ScoreScene {
    ObjRef panel, burst, center;
    std::vector<ObjRef> spots;
    void SetUp() override {
        ScoreScene::SetUp();
        ObjRef coin = scene->createTemplate("goldPrefab");
        coin->setTag("coin");
        hub->goldPrefab = coin;
        panel = scene->createObject("panel");
        burst = scene->createObject("goldEffect", panel);
        // Inactive before the effecter is added, so the burst first fires when a test shows it,
        // with the centre and all spots in place.
        burst->setActive(false);
        center = scene->createObject("center", burst);
        center->setPosition(engine::Vec3{0, 0, 0});
        const engine::Vec3 at[] = {{-2, 1, 0}, {0, 2, 0}, {2, 1, 0}};
        for (int i = 0; i < 3; ++i) {
            ObjRef s = scene->createObject("spot" + std::to_string(i), burst);
            s->setPosition(at[i]);
            spots.push_back(s);
        }
        burst->addComponent<tumbrix::GoldEffecter>();
    }
    std::vector<ObjRef> coins() const { return scene->findAllWithTag("coin"); }
};

TEST_F(CoinBurst, CoinsFlyFromTheCentreToEachSpotThenVanish) {
    burst->setActive(true);
    // No frame runs between showing the burst and this search, so the coins have to be created
    // during the setActive call itself.
    std::vector<ObjRef> flying = coins();
    ASSERT_EQ(flying.size(), 3u);
    for (const ObjRef& c : flying) {
        EXPECT_EQ(c->parent(), burst);
        EXPECT_FLOAT_EQ(c->position().x, 0);
        EXPECT_FLOAT_EQ(c->localScale().x, 1);
    }
    // By now the flight is over and the coins are holding at their spots. Coin i is compared with
    // spot i, so coins have to be found in the order of the spots.
    run->seconds(0.35);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(flying[i]->position().x, spots[i]->position().x, 1e-4) << i;
        EXPECT_NEAR(flying[i]->position().y, spots[i]->position().y, 1e-4) << i;
        EXPECT_FLOAT_EQ(flying[i]->localScale().x, 1) << i;  // the hold keeps full size
    }
    // Longest hold 0.4 s, then 0.3 s shrinking.
    run->seconds(0.75);
    EXPECT_TRUE(coins().empty());
    // The spots are not coins: the next showing flies three again.
    burst->setActive(false);
    // Showing the burst again has to start a fresh set. Exactly three also means that no coin of
    // the first showing is left over.
    burst->setActive(true);
    EXPECT_EQ(coins().size(), 3u);
}

// Hiding the panel has to clear the burst's own active flag, not just hide it through its parent.
// With the flag still set, showing the panel again would bring the burst back and fly new coins.
TEST_F(CoinBurst, HidingThePanelHidesTheBurstSoItDoesNotReplay) {
    burst->setActive(true);
    std::vector<ObjRef> flying = coins();
    ASSERT_EQ(flying.size(), 3u);
    panel->setActive(false);
    EXPECT_FALSE(burst->activeSelf());
    run->seconds(1.2);  // coins already out still finish and go
    // The vector still holds the references; one compares equal to null once its object is
    // destroyed.
    for (const ObjRef& c : flying) EXPECT_EQ(c, nullptr);
    panel->setActive(true);
    EXPECT_FALSE(burst->activeInHierarchy());
    EXPECT_TRUE(coins().empty());
}

}  // namespace
