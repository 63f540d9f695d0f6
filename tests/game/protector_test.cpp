// Protector allies in a running level: following and catching up with the ball, holding fire
// while the ball is gone, their bullets' tag and flight, hits on enemies, the ball taking no
// notice of them, and the manager that spawns ally templates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/bullet_mover.h"
#include "combat/enemy_ai.h"
#include "combat/player_control.h"
#include "combat/protector_ai.h"
#include "combat/protector_manager.h"
#include "core/perm_data.h"
#include "economy/booster_manager.h"
#include "levels/level_generator.h"
#include "platform/base/log.h"
#include "platform/input/camera.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/routine/time.h"
#include "platform/scene/game_object.h"
#include "support/game_fixture.h"
#include "ui/game_button_manager.h"

namespace {

using engine::ObjRef;
using engine::Vec2;
using engine::Vec3;
using testing_support::GameFixture;
using tumbrix::EnemyAI;
using tumbrix::PlayerControl;
using tumbrix::ProtectorAI;

// Runs the whole game to a started level, then lets each test show an ally by hand, put it or the
// ball somewhere, advance frames and read back positions, bullets and scores. The two in-level
// allies belong to the booster manager, and their bullets are found as tagged children of the
// generator's bullet area. Since the game is live, other things move and fire too, so the helpers
// count only new bullets and set spots again just before measuring.
struct Protector : ::testing::Test {
    GameFixture g;

    // A second launch at `level` with the level started and the ball come to rest.
    void SetUp() override {
        // The store is filled before the launch so that the game starts from these values.
        g.store.setInt("sessionStart", 3);
        g.store.setInt("savedLevel", 3);
        g.launch();
        g.run->seconds(5);
        g.buttons().startButton();
        g.run->seconds(2);
    }

    engine::GameObject& ball() { return *g.hub().player; }
    ObjRef drone(bool second = false) {
        auto& boosters = *g.hub().boosterManager;
        return second ? boosters.inGameProtector2 : boosters.inGameProtector;
    }
    ProtectorAI& ai(bool second = false) { return *drone(second)->getComponent<ProtectorAI>(); }
    // The booster layer shows the ally for a level; here it is shown by hand.
    ProtectorAI& showAlly(bool second = false) {
        drone(second)->setActive(true);
        return ai(second);
    }
    // Moves the body, while at() reads the object's position; callers run at least one frame
    // between the two.
    void place(ProtectorAI& a, Vec2 at) { a.rb->setPosition(at); }
    static Vec2 at(const ProtectorAI& a) { return a.gameObject().position().xy(); }

    std::vector<ObjRef> allyBullets() {
        std::vector<ObjRef> out;
        // A bullet marked for destruction can still be listed as a child, so it is left out here.
        for (engine::GameObject* b : g.generator().spawnAreaBullets->children())
            if (b->compareTag("allybullet") && !b->destroyPending()) out.push_back(b);
        return out;
    }
    // Bullets fired over the next `seconds` (those already in flight do not count).
    int shotsOver(float seconds) {
        int shots = 0;
        std::vector<ObjRef> seen = allyBullets();
        for (float t = 0; t < seconds; t += 0.05f) {
            // Looking every 0.05 s catches bullets before they end; one that came and went within
            // a single step would be missed. The seen list only grows, so a bullet in flight over
            // many steps counts once.
            g.run->seconds(0.05f);
            for (const ObjRef& b : allyBullets())
                if (std::find(seen.begin(), seen.end(), b) == seen.end()) {
                    seen.push_back(b);
                    ++shots;
                }
        }
        return shots;
    }
    // Speed over one frame from a spot `gap` below the ball and off to its side (the follow
    // vector is refreshed at the spot before the frame measured).
    float speedWithTheBallAbove(ProtectorAI& a, float gap) {
        // The 2 units sideways leave the ally a way to go even when the spot is near its follow
        // height, so the measured step is not cut short by arriving.
        const Vec2 spot{ball().position().x - 2, ball().position().y - gap};
        place(a, spot);
        g.run->frames(1);
        place(a, spot);
        g.run->frames(1);
        // Distance over that frame's own length: 0.5 units in a 0.02 s frame would read as 25.
        return std::hypot(at(a).x - spot.x, at(a).y - spot.y) / g.scene->time().deltaTime();
    }
};

TEST_F(Protector, RacesAtTwentyFiveWhileTheBallIsMoreThanThreeAndAHalfAbove) {
    ProtectorAI& a = showAlly();
    g.run->frames(2);
    struct Case {
        float gap;
        float speed;
    };
    // The gaps sit on both sides of 3.5: 6 and 4.5 must race, 3.2 must not, and -1 puts the ball
    // below the ally. The tolerance is a tenth, so 22.5 to 27.5 passes for 25.
    for (Case c : {Case{6, ProtectorAI::kCatchUpSpeed}, Case{4.5f, ProtectorAI::kCatchUpSpeed},
                   Case{3.2f, a.moveSpeed}, Case{-1, a.moveSpeed}}) {
        SCOPED_TRACE("ball " + std::to_string(c.gap) + " above");
        EXPECT_NEAR(speedWithTheBallAbove(a, c.gap), c.speed, c.speed * 0.1f);
    }
}

TEST_F(Protector, HoversAtTheProtectorPointUnderTheBall) {
    ProtectorAI& a = showAlly();
    engine::Rigidbody2D& body = *ball().getComponent<engine::Rigidbody2D>();
    body.setPosition({2.5f, ball().position().y});
    g.run->seconds(3);
    // The point hangs under the camera, so it gives the height only; the sideways position is
    // checked against the ball, which was moved to 2.5 to make the ally follow.
    ObjRef point = g.scene->mainCamera()->gameObject().find("protectorpoint");
    EXPECT_NEAR(at(a).x, ball().position().x, 0.2f);
    EXPECT_NEAR(at(a).y, point->position().y, 0.2f);
    EXPECT_FLOAT_EQ(a.gameObject().rotation(), 90) << "its rotation is frozen";
}

TEST_F(Protector, HoldsStillAndHoldsFireWhileTheBallIsGoneThenCarriesOn) {
    ProtectorAI& a = showAlly();
    g.run->seconds(1);
    const Vec2 spot{ball().position().x + 3, ball().position().y + 1};
    place(a, spot);
    g.run->frames(1);
    // Undoes whatever the ally moved in the frame before, so the stillness check starts from the
    // exact spot.
    place(a, spot);
    // What a fatal hit does to the ball while the retry panel is on its way.
    ball().setActive(false);
    // Shots in the first half second after the ball goes are not judged, but the ally's position
    // is, since the spot was set before it.
    g.run->seconds(0.5);
    for (const ObjRef& b : allyBullets()) b->destroy();
    g.run->frames(1);
    EXPECT_EQ(shotsOver(3), 0);
    EXPECT_NEAR(at(a).x, spot.x, 1e-3);
    EXPECT_NEAR(at(a).y, spot.y, 1e-3);

    ball().setActive(true);
    EXPECT_GT(shotsOver(2), 0) << "the volleys go on once the ball is back";
}

TEST_F(Protector, ShownAgainForAnotherLevelItFiresAgain) {
    showAlly();
    g.run->seconds(2);
    // Hidden at the end of one level, shown at the start of the next.
    drone()->setActive(false);
    // A full frame passes while hidden. Firing that began only on the first showing would leave
    // the count below at zero.
    g.run->frames(1);
    drone()->setActive(true);
    EXPECT_GT(shotsOver(3), 0);
}

TEST_F(Protector, LeftAboveTheViewComesStraightBackToItsFollowPoint) {
    ProtectorAI& a = showAlly();
    g.run->frames(1);
    // Where the last level left it, high above the rebuilt start.
    place(a, {1, ball().position().y + 60});
    // Two frames are far too few to fly back: 60 units at 25 a second would take 2.4 s, so the
    // ally has to jump to its point.
    g.run->frames(2);
    ObjRef point = g.scene->mainCamera()->gameObject().find("protectorpoint");
    EXPECT_NEAR(at(a).x, ball().position().x, 0.3f);
    EXPECT_NEAR(at(a).y, point->position().y, 0.3f);
}

TEST_F(Protector, BulletsAreAllyBulletsWhateverTheTemplateSaysAndFlyAlongTheBarrels) {
    // One barrel, then two with quicker volleys.
    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "protector2" : "protector");
        ProtectorAI& a = showAlly(second);
        // The template gets the wrong tag on purpose. allyBullets() finds only "allybullet", so
        // the shot shows up there only if spawner tags the copy itself.
        a.bullet->setTag("bullet");
        g.run->frames(1);
        a.spawner(a.namlu, a.firePoint);
        // Read with no frame in between, so the bullet is still at the muzzle and the timer still
        // at its full value.
        std::vector<ObjRef> shots = allyBullets();
        ASSERT_EQ(shots.size(), 1u);
        ObjRef shot = shots[0];
        EXPECT_EQ(shot->parent(), g.generator().spawnAreaBullets);
        EXPECT_FLOAT_EQ(shot->position().z, 0);
        auto* mover = shot->getComponent<tumbrix::BulletMover>();
        ASSERT_NE(mover, nullptr);
        Vec2 barrel = a.namlu->position().xy();
        Vec2 muzzle = a.firePoint->position().xy();
        // Scaled to length 1, so a barrel at (0, 0) with its muzzle at (0, 2) gives (0, 1); the
        // mover's direction must not depend on the barrel's length.
        Vec2 along = (muzzle - barrel) * (1 / std::hypot(muzzle.x - barrel.x, muzzle.y - barrel.y));
        EXPECT_NEAR(mover->direction.x, along.x, 1e-4);
        EXPECT_NEAR(mover->direction.y, along.y, 1e-4);
        EXPECT_GT(mover->direction.y, 0.5f) << "it fires up the screen";
        EXPECT_FLOAT_EQ(mover->speed, a.bulletSpeed);
        EXPECT_NEAR(shot->position().x, muzzle.x, 1e-4);
        EXPECT_FLOAT_EQ(a.timeBtwShots, a.startTimeBtwShots);
        // Bullet and ally are both cleared away, or the second pass would not find exactly one
        // shot.
        shot->destroy();
        drone(second)->setActive(false);
        g.run->frames(1);
    }
    EXPECT_EQ(ai(false).namluCount, 1);
    EXPECT_EQ(ai(true).namluCount, 2);
    EXPECT_LT(ai(true).startTimeBtwShots, ai(false).startTimeBtwShots);
}

TEST_F(Protector, AnAllyBulletHitsAnEnemyAndTheBallTakesNoNoticeOfOne) {
    ProtectorAI& a = showAlly();
    // Without this the ally would go on following the ball and the line of fire worked out below
    // would no longer hold.
    a.moveSpeed = 0;
    auto* enemy = g.generator().spawnAreaEnemies->getComponentInChildren<EnemyAI>();
    ASSERT_NE(enemy, nullptr);
    // More health than one hit takes, so the enemy survives and its damage can be read afterwards.
    enemy->health = 5;
    g.run->frames(1);
    // The enemy brought down into the line of the ally's barrel, in view.
    Vec2 barrel = a.namlu->position().xy();
    Vec2 muzzle = a.firePoint->position().xy();
    Vec2 along = (muzzle - barrel) * (1 / std::hypot(muzzle.x - barrel.x, muzzle.y - barrel.y));
    enemy->rb->setPosition(muzzle + along * 2.5f);
    const int scoreBefore = g.record().score;
    a.spawner(a.namlu, a.firePoint);
    ASSERT_EQ(allyBullets().size(), 1u);
    g.run->seconds(0.5);
    EXPECT_EQ(enemy->damage, 1) << "one bullet, one hit";
    EXPECT_GT(g.record().score, scoreBefore);
    EXPECT_TRUE(allyBullets().empty()) << "the bullet ends on the enemy";

    // Straight into the ball.
    PlayerControl& control = *ball().getComponent<PlayerControl>();
    // Both are kept, because a hit could be paid for by the shield and leave the lives unchanged.
    const int lives = control.life;
    const int shield = control.shieldVal;
    Vec3 p = ball().position();
    // This copy does not go through spawner, so its tag, direction and speed are set by hand. From
    // 1.5 below at speed 12 it reaches the ball's centre in about 0.125 s, well inside the half
    // second run.
    ObjRef shot =
        g.scene->instantiate(a.bullet, {p.x, p.y - 1.5f, 0}, 0, g.generator().spawnAreaBullets);
    shot->setTag("allybullet");
    auto* mover = shot->getComponent<tumbrix::BulletMover>();
    mover->direction = {0, 1, 0};
    mover->speed = 12;
    g.run->seconds(0.5);
    // A reference to a destroyed object compares equal to null.
    EXPECT_EQ(shot, nullptr) << "it met the ball";
    EXPECT_TRUE(ball().activeSelf());
    EXPECT_EQ(control.life, lives);
    EXPECT_EQ(control.shieldVal, shield);
}

TEST_F(Protector, ManagerSpawnsTheChosenTemplateAtTheProtectorPoint) {
    tumbrix::ProtectorManager& m = *g.hub().protectorManager;
    EXPECT_EQ(m.selectedProtector, 0);
    engine::Log::beginCapture();
    m.startProtector();
    auto lines = engine::Log::endCapture();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "PROTECTOR SPAWNED! "), 1);
    EXPECT_EQ(m.selectedProtector, 1);
    EXPECT_EQ(m.currentProtector, m.protector1);
    // The newest child is the last, so this is the ally just spawned.
    ObjRef spawned = m.container->children().back();
    EXPECT_EQ(spawned->name(), m.protector1->name());
    EXPECT_NE(spawned->getComponent<ProtectorAI>(), nullptr);
    Vec3 point = m.protectorPoint->position();
    EXPECT_NEAR(spawned->position().x, point.x, 1e-4);
    EXPECT_NEAR(spawned->position().y, point.y, 1e-4);
    EXPECT_FLOAT_EQ(spawned->rotation(), 90);

    struct Choice {
        int selection;
        ObjRef expected;
    };
    // The order matters: 0 and 5 match no template and must leave protector2 from the choice
    // before them, though the number itself is still stored.
    for (Choice c : {Choice{4, m.protector4}, Choice{2, m.protector2}, Choice{0, m.protector2},
                     Choice{5, m.protector2}}) {
        m.selectProtector(c.selection);
        EXPECT_EQ(m.selectedProtector, c.selection);
        EXPECT_EQ(m.currentProtector, c.expected) << "selection " << c.selection;
    }
    // Selecting 0 kept the old template, so only the reset clears both.
    m.resetProtector();
    EXPECT_EQ(m.selectedProtector, 0);
    EXPECT_EQ(m.currentProtector, nullptr);
}

}  // namespace
