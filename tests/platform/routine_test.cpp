/*
 * Drives coroutine routines through a headless scene and checks when they run, wait, end or get
 * cut off. A test starts a Waiter routine with startRoutine(), moves the clock with the runner's
 * frames() or seconds(), then reads the counter and end times the routine left on its component.
 * The fixed-step tests skip the runner and call tick() with their own frame lengths, counting
 * fixedUpdate() calls.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/headless/headless_runner.h"
#include "platform/scene/scene.h"

using namespace engine;

namespace {

struct Waiter : Component {
    int steps = 0;
    // Stays at -1 until the wait ends, so a value below zero marks an unfinished routine.
    double doneAt = -1;
    double doneAtReal = -1;
    Routine gameWait(double s) {
        ++steps;
        co_await wait(s);
        doneAt = time().time();
        doneAtReal = time().unscaledTime();
    }
    Routine realWait(double s) {
        co_await waitRealtime(s);
        doneAtReal = time().unscaledTime();
    }
    Routine everyFrame(int n) {
        // With n = 3 the steps land at the start and on the next two frames; the third resume only
        // leaves the loop.
        for (int i = 0; i < n; ++i) {
            ++steps;
            co_await nextFrame();
        }
    }
    Routine child() {
        co_await wait(0.5);
        ++steps;
    }
    Routine parent() {
        co_await child();
        ++steps;
        doneAt = time().time();
    }
    bool flag = false;
    Routine untilFlag() {
        co_await waitUntil([this] { return flag; });
        ++steps;
    }
    Routine throws() {
        co_await nextFrame();
        throw std::runtime_error("boom");
    }
};

struct Routines_ : ::testing::Test {
    Scene scene;
    HeadlessRunner run{scene};
    ObjRef obj = scene.createObject("w");
    Waiter* w = obj->addComponent<Waiter>();
};

TEST_F(Routines_, FirstStepRunsAtOnce) {
    w->startRoutine(w->everyFrame(3));
    EXPECT_EQ(w->steps, 1);
    run.frames(1);
    EXPECT_EQ(w->steps, 2);
    run.frames(5);
    EXPECT_EQ(w->steps, 3);
}

TEST_F(Routines_, GameTimeWaitStretchesWithTimeScaleRealTimeDoesNot) {
    scene.time().setTimeScale(0.05f);
    w->startRoutine(w->gameWait(1.0));
    // At scale 0.05, 19.9 real seconds give 0.995 game seconds, just short of the wait; 0.2 more
    // bring it to 1.005.
    run.seconds(19.9);
    EXPECT_LT(w->doneAt, 0);
    run.seconds(0.2);
    EXPECT_GT(w->doneAt, 0);
    EXPECT_NEAR(w->doneAtReal, 20.0, 0.05);

    Waiter* r = obj->addComponent<Waiter>();
    double start = scene.time().unscaledTime();
    r->startRoutine(r->realWait(1.0));
    // The scale is still 0.05, so a wait on game time would have seen only 0.0525 seconds by now.
    run.seconds(1.05);
    EXPECT_NEAR(r->doneAtReal - start, 1.0, 0.02);
}

TEST_F(Routines_, HiddenObjectStopsRoutinesForGood) {
    w->startRoutine(w->everyFrame(100));
    run.frames(2);
    int before = w->steps;
    obj->setActive(false);
    run.frames(3);
    obj->setActive(true);
    run.frames(3);
    EXPECT_EQ(w->steps, before);
    // Zero shows the routine was dropped, not paused until the object came back.
    EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(Routines_, StopByHandleAndOnDestroy) {
    RoutineHandle h = w->startRoutine(w->everyFrame(100));
    run.frames(1);
    w->stopRoutine(h);
    EXPECT_FALSE(h);
    int before = w->steps;
    run.frames(2);
    EXPECT_EQ(w->steps, before);
    w->startRoutine(w->everyFrame(100));
    obj->destroy();
    run.frames(2);
    EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(Routines_, ChildRoutineRunsThenParentResumes) {
    w->startRoutine(w->parent());
    run.seconds(0.4);
    EXPECT_EQ(w->steps, 0);
    run.seconds(0.2);
    // By 0.6 seconds the child has added one step and the parent the other.
    EXPECT_EQ(w->steps, 2);
    EXPECT_NEAR(w->doneAt, 0.5, 0.02);
}

TEST_F(Routines_, UntilChecksFromTheNextFrame) {
    w->flag = true;
    w->startRoutine(w->untilFlag());
    // The condition already holds, yet startRoutine() leaves the routine waiting.
    EXPECT_EQ(w->steps, 0);
    run.frames(1);
    EXPECT_EQ(w->steps, 1);
}

TEST_F(Routines_, AnErrorEndsTheRoutineWithALogLine) {
    Log::beginCapture();
    w->startRoutine(w->throws());
    run.frames(2);
    auto lines = Log::endCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("boom"), std::string::npos);
    EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(Routines_, StartOnHiddenObjectDoesNothing) {
    obj->setActive(false);
    RoutineHandle h = w->startRoutine(w->everyFrame(3));
    EXPECT_FALSE(h);
    // Not even the code before the first co_await has run.
    EXPECT_EQ(w->steps, 0);
}

struct Stepper : Component {
    int fixed = 0;
    void fixedUpdate() override { ++fixed; }
};

TEST(FixedStep, MillisecondStepRunsAboutSeventeenPerFrameAndTheCapHolds) {
    Scene scene;
    scene.time().setFixedDeltaTime(0.001f);
    auto* s = scene.createObject("s")->addComponent<Stepper>();
    scene.tick(1.0 / 60);  // start() runs first; fixed steps from this frame on
    int total = s->fixed;
    for (int i = 0; i < 60; ++i) scene.tick(1.0 / 60);
    double perFrame = double(s->fixed - total) / 60.0;
    EXPECT_NEAR(perFrame, 16.67, 0.5);
    int before = s->fixed;
    scene.tick(2.0);  // a stalled frame advances at most a third of a second
    // A third of a second holds 333 steps of 1 ms; time left over from earlier frames can shift
    // that by one.
    EXPECT_LE(s->fixed - before, 334);
    EXPECT_GE(s->fixed - before, 332);
    EXPECT_NEAR(scene.time().deltaTime(), 1.0 / 3.0, 1e-6);
}

TEST(FixedStep, SlowMotionRunsFewerSteps) {
    Scene scene;
    scene.time().setFixedDeltaTime(0.001f);
    scene.time().setTimeScale(0.05f);
    auto* s = scene.createObject("s")->addComponent<Stepper>();
    for (int i = 0; i < 60; ++i) scene.tick(1.0 / 60);
    // 60 frames make 1 real second, so 0.05 game seconds, or 50 steps of 1 ms.
    EXPECT_NEAR(s->fixed, 50, 2);
}

}  // namespace
