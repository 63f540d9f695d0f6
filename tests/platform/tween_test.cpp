/*
 * Drives tweens on a scene frame by frame without a display and compares object values, callback
 * order and active counts at chosen moments. A headless runner advances the scene at 60 frames a
 * second, so the expected values follow from elapsed time divided by duration, mostly with a
 * linear ease to keep the arithmetic plain. Callbacks append names to a shared event list, which
 * shows both what ran and what did not. The tests go from single tweens through killing, loops and
 * sequences to tweens on arbitrary values and callbacks that change the set of running tweens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/headless/headless_runner.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"

using namespace engine;

namespace {

struct TweenFixture : ::testing::Test {
    // Declared first because the runner, the tweens reference and obj are initialised from it in
    // declaration order.
    Scene scene;
    HeadlessRunner run{scene};  // 60 frames a second
    Tweens& tweens = scene.tweens();
    ObjRef obj = scene.createObject("obj");
    std::vector<std::string> events;

    float sx() const { return obj->localScale().x; }
    // Makes a callback that records its own copy of the text; the copy matters because the
    // callback runs long after this call has returned.
    auto note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

// ---- timing ----

TEST_F(TweenFixture, ReachesTheEndAfterItsDurationOfGameTime) {
    obj->setLocalScale(0.0f);
    bool done = false;
    tweens.scale(obj, 1.0f, 0.3f).setEase(Ease::Linear).onComplete([&] { done = true; });
    run.frames(1);  // made between frames: moves by this frame's time
    // One frame is 1/60 s of 0.3 s, which is 1/18 of the way.
    EXPECT_NEAR(sx(), 1 / 18.0f, 1e-4);
    run.frames(16);  // 17/60 s
    EXPECT_FALSE(done);
    EXPECT_LT(sx(), 1);
    run.frames(1);  // 18/60 = 0.3 s
    EXPECT_TRUE(done);
    // Exact equality: the last step must land on the target, not just near it.
    EXPECT_EQ(sx(), 1);
}

TEST_F(TweenFixture, SlowMotionStretchesGameTimeTweensOnly) {
    scene.time().setTimeScale(0.05f);
    int scaledFrames = 0, realFrames = 0;
    bool scaledDone = false, realDone = false;
    tweens.scale(obj, 2.0f, 0.3f).onComplete([&] { scaledDone = true; });
    ObjRef other = scene.createObject("other");
    // setUpdate(true) makes this tween follow real time and ignore the time scale.
    tweens.scale(other, 2.0f, 0.3f).setUpdate(true).onComplete([&] { realDone = true; });
    // The cap of 1000 frames ends the test even if the slow tween does not finish.
    for (int i = 0; i < 1000 && !scaledDone; ++i) {
        // Read before the frame runs, so the frame in which the tween finishes is counted too.
        bool realWasRunning = !realDone;
        run.frames(1);
        ++scaledFrames;
        if (realWasRunning) ++realFrames;
    }
    EXPECT_EQ(realFrames, 18);
    // At a scale of 0.05, 0.3 s of game time takes 6 s, or 360 frames; the real-time tween needs
    // only 18.
    EXPECT_EQ(scaledFrames, 360);
    EXPECT_EQ(sx(), 2);
}

TEST_F(TweenFixture, MadeDuringAFrameStartsInThatFrameAndMovesFromTheNext) {
    struct Starter : Component {
        std::function<void()> once;
        void update() override {
            // exchange empties the member before the call, so the function runs in one update
            // only.
            if (once) std::exchange(once, nullptr)();
        }
    };
    auto* s = obj->addComponent<Starter>();
    float seen = -1;
    s->once = [&] {
        obj->setLocalScale(0.0f);
        // Zero-length: lands at once, in this frame's tween pass.
        tweens.scale(scene.createObject("snap"), 3.0f, 0);
        tweens.scale(obj, 1.0f, 0.5f).setEase(Ease::Linear).onStart([&] { seen = sx(); });
    };
    run.frames(1);
    // seen began at -1, so 0 proves both that onStart ran in this frame and that the scale had
    // already been reset.
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(sx(), 0);
    EXPECT_EQ(scene.find("snap")->localScale().x, 3);
    run.seconds(0.25);
    // 15 frames of 30 give one half, which holds only if the creating frame did not move the
    // tween.
    EXPECT_NEAR(sx(), 0.5f, 1e-4);
}

TEST_F(TweenFixture, DelayTakesTheStartValueWhenItStarts) {
    obj->setLocalScale(1.0f);
    tweens.scale(obj, 0.0f, 0.3f).setDelay(0.5f);
    run.seconds(0.2);
    obj->setLocalScale(4.0f);  // changed during the delay: the tween starts from here
    run.seconds(0.3);
    // Exactly the 0.5 s of delay have passed, so the value is still the 4 set meanwhile.
    EXPECT_NEAR(sx(), 4, 1e-4);
    run.seconds(0.15);
    // Half of the 0.3 s duration. No ease was set, so this also fixes OutQuad as the default: 4 *
    // (1 - 0.75) = 1.
    EXPECT_NEAR(sx(), 4 * (1 - evaluateEase(Ease::OutQuad, 0.5f)), 1e-3);
    run.seconds(0.2);
    EXPECT_EQ(sx(), 0);
}

TEST_F(TweenFixture, EasesStartAtZeroAndEndAtOne) {
    // Walks the enumerators as integers, so the eases must stay consecutive, and one placed after
    // InOutElastic would go unchecked.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutElastic); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(evaluateEase(Ease(e), 0), 0);
        EXPECT_EQ(evaluateEase(Ease(e), 1), 1);
        EXPECT_FALSE(std::isnan(evaluateEase(Ease(e), 0.5f)));
    }
    EXPECT_GT(evaluateEase(Ease::OutBack, 0.7f), 1);  // overshoots
    EXPECT_LT(evaluateEase(Ease::InBack, 0.2f), 0);
    EXPECT_FLOAT_EQ(evaluateEase(Ease::InOutQuad, 0.5f), 0.5f);
    // The first bounce touches the end at this point: 7.5625 / (2.75 * 2.75) = 1.
    EXPECT_FLOAT_EQ(evaluateEase(Ease::OutBounce, 1 / 2.75f), 1);

    // An overshooting ease drives the value past the end and back.
    tweens.scale(obj, 2.0f, 1).setEase(Ease::OutBack);
    float peak = 0;
    // 70 frames are ten more than the 1 s tween needs, so the return to exactly 2 is seen as well
    // as the peak.
    for (int i = 0; i < 70; ++i) {
        run.frames(1);
        peak = std::max(peak, sx());
    }
    EXPECT_GT(peak, 2.05f);
    EXPECT_EQ(sx(), 2);
}

// ---- kill and complete ----

TEST_F(TweenFixture, KillStopsWithoutCompletingAndCompleteJumpsToTheEnd) {
    Tween a = tweens.scale(obj, 5.0f, 1).onComplete(note("a done")).onKill(note("a killed"));
    run.seconds(0.5);
    float mid = sx();
    // Killing calls onKill but not onComplete, and leaves the value where it was.
    a.kill();
    EXPECT_FALSE(a.isActive());
    run.seconds(1);
    EXPECT_EQ(sx(), mid);
    EXPECT_EQ(events, (std::vector<std::string>{"a killed"}));

    ObjRef other = scene.createObject("other");
    Tween b = tweens.moveLocal(other, Vec3{10, 0, 0}, 1).onComplete(note("b done"));
    run.frames(2);
    b.complete();
    EXPECT_EQ(other->localPosition().x, 10);
    b.complete();  // ended: nothing more
    // A handle to an ended tween still accepts chained calls, which have no effect.
    b.setDelay(3).kill();
    EXPECT_EQ(events, (std::vector<std::string>{"a killed", "b done"}));
}

TEST_F(TweenFixture, KillTweensOfStopsOnlyThatObjectsTweens) {
    ObjRef other = scene.createObject("other");
    tweens.scale(obj, 2.0f, 1).onComplete(note("obj"));
    tweens.moveLocal(obj, Vec3{5, 5, 0}, 1);
    tweens.scale(other, 2.0f, 1).onComplete(note("other"));
    run.frames(1);
    EXPECT_TRUE(tweens.isTweening(obj));
    // The result is the number of tweens stopped, here the scale and the move, whose callbacks
    // stay silent.
    EXPECT_EQ(tweens.killTweensOf(obj), 2);
    EXPECT_FALSE(tweens.isTweening(obj));
    run.seconds(1.1);
    EXPECT_EQ(events, (std::vector<std::string>{"other"}));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenFixture, TweenOnADestroyedObjectStopsSilently) {
    Log::beginCapture();
    Tween t = tweens.scale(obj, 2.0f, 1).onComplete(note("done"));
    ObjRef coin = scene.createObject("coin");
    ObjRef survivor = scene.createObject("survivor");
    Sequence s = tweens.sequence();
    s.append(tweens.moveLocal(coin, Vec3{0, 100, 0}, 0.5f));
    // join starts this move together with the coin's, so both are under way when the coin goes.
    s.join(tweens.moveLocal(survivor, Vec3{0, 100, 0}, 0.5f));
    s.onComplete(note("sequence done"));
    run.frames(3);
    obj->destroy();
    coin->destroy();
    EXPECT_NO_THROW(run.seconds(1.5));
    // The handle outlives its object and simply reports inactive; its "done" callback is missing
    // from the events.
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(survivor->localPosition().y, 100);  // the rest of the sequence went on
    EXPECT_EQ(events, (std::vector<std::string>{"sequence done"}));
    EXPECT_TRUE(Log::endCapture().empty());
    // Tweens asked for on an object that is already gone do nothing.
    Tween none = tweens.scale(obj, 1.0f, 1).onComplete(note("never"));
    // A handle comes back even for a destroyed object, so the chained onComplete has something to
    // act on.
    EXPECT_FALSE(none.isActive());
}

// ---- loops ----

TEST_F(TweenFixture, YoyoLoopsGoThereAndBack) {
    obj->setLocalScale(0.0f);
    int steps = 0;
    tweens.scale(obj, 1.0f, 0.5f)
        .setEase(Ease::Linear)
        .setLoops(3, LoopType::Yoyo)
        .onStepComplete([&] { ++steps; })
        .onComplete(note("done"));
    run.seconds(0.25);
    EXPECT_NEAR(sx(), 0.5f, 1e-3);
    run.seconds(0.5);  // 0.75: half way back
    EXPECT_NEAR(sx(), 0.5f, 1e-3);
    run.seconds(0.2);  // 0.95: nearly back at the start
    // 0.45 s into the second loop of 0.5 s, running backwards: 1 - 0.9 = 0.1.
    EXPECT_NEAR(sx(), 0.1f, 1e-3);
    EXPECT_EQ(steps, 1);
    run.seconds(0.55);  // 1.5: third loop ends forward
    EXPECT_EQ(sx(), 1);
    // The last loop counts as a step too, besides calling onComplete once.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"done"}));
}

TEST_F(TweenFixture, EndlessRestartLoopsUntilKilled) {
    obj->setLocalScale(0.0f);
    // A loop count of -1 means no end, and without a loop type each loop restarts from the
    // beginning.
    Tween t = tweens.scale(obj, 1.0f, 0.5f).setEase(Ease::Linear).setLoops(-1);
    run.seconds(1.25);
    // Two full loops take 1 s, and the remaining 0.25 s is half of the third.
    EXPECT_NEAR(sx(), 0.5f, 1e-3);
    EXPECT_TRUE(t.isActive());
    t.complete();  // the end of a loop
    EXPECT_EQ(sx(), 1);
    EXPECT_FALSE(t.isActive());
}

// ---- sequences ----

TEST_F(TweenFixture, SequenceAppendsJoinsAndInserts) {
    ObjRef a = scene.createObject("a"), b = scene.createObject("b"), c = scene.createObject("c");
    for (ObjRef o : {a, b, c}) o->setLocalScale(0.0f);
    Sequence s = tweens.sequence();
    // append places a tween at the end of the timeline, join at the start of the previous one, and
    // insert at an absolute time. The order of these calls therefore decides the times noted
    // beside them.
    s.append(tweens.scale(a, 1.0f, 0.3f).setEase(Ease::Linear))
        .join(tweens.scale(b, 1.0f, 0.3f).setEase(Ease::Linear))  // with a
        .appendInterval(0.2f)
        .appendCallback(note("after interval"))                           // at 0.5
        .append(tweens.scale(a, 2.0f, 0.3f).setEase(Ease::Linear))        // 0.5 .. 0.8
        .insert(0.1f, tweens.scale(c, 1.0f, 0.2f).setEase(Ease::Linear))  // 0.1 .. 0.3
        .insertCallback(0.05f, note("early"))
        .onComplete(note("done"));
    // 0.3 + 0.2 + 0.3; the inserted tween ends at 0.3 and adds nothing.
    EXPECT_NEAR(s.duration(), 0.8f, 1e-6);
    run.seconds(0.15);
    EXPECT_NEAR(a->localScale().x, 0.5f, 1e-3);
    EXPECT_NEAR(b->localScale().x, 0.5f, 1e-3);
    // c started at 0.1, so it is 0.05 s into its 0.2 s.
    EXPECT_NEAR(c->localScale().x, 0.25f, 1e-3);
    EXPECT_EQ(events, (std::vector<std::string>{"early"}));
    run.seconds(0.35);  // 0.5
    EXPECT_EQ(a->localScale().x, 1);
    EXPECT_EQ(c->localScale().x, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"early", "after interval"}));
    run.seconds(0.15);  // 0.65: the second tween of `a` started from 1
    // Halfway from 1 to 2; a start value read when the sequence was built would have been 0.
    EXPECT_NEAR(a->localScale().x, 1.5f, 1e-3);
    run.seconds(0.2);
    EXPECT_EQ(a->localScale().x, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"early", "after interval", "done"}));
}

TEST_F(TweenFixture, PopInChainsThroughAnOvershoot) {
    // Grow to 1.1 then settle to 1: each step starts where the previous one ended.
    obj->setLocalScale(0.0f);
    Sequence s = tweens.sequence();
    s.append(tweens.scale(obj, 1.1f, 0.3f)).append(tweens.scale(obj, 1.0f, 0.3f));
    run.seconds(0.3);
    EXPECT_NEAR(sx(), 1.1f, 1e-4);
    run.seconds(0.15);
    // Halfway through the second step the default ease gives 1.1 - 0.1 * 0.75 = 1.025.
    EXPECT_GT(sx(), 1.0f);
    EXPECT_LT(sx(), 1.1f);
    run.seconds(0.2);
    EXPECT_EQ(sx(), 1);
}

TEST_F(TweenFixture, LoopingSequenceRewindsAndRepeatsItsCallbacks) {
    obj->setLocalScale(0.0f);
    Sequence s = tweens.sequence();
    s.append(tweens.scale(obj, 1.0f, 0.5f).setEase(Ease::Linear))
        .appendCallback(note("end of loop"))
        .setLoops(2);
    run.seconds(0.75);  // into the second loop: started over from 0
    EXPECT_NEAR(sx(), 0.5f, 1e-3);
    // Only the first pass has reached the callback at the end of the timeline.
    EXPECT_EQ(events.size(), 1u);
    run.seconds(0.3);
    EXPECT_EQ(sx(), 1);
    EXPECT_EQ(events.size(), 2u);

    // Yoyo: the second pass plays the timeline backwards.
    obj->setLocalScale(0.0f);
    // The first sequence ended at 1 s, so nothing else is driving obj now.
    Sequence y = tweens.sequence();
    y.append(tweens.scale(obj, 1.0f, 0.5f).setEase(Ease::Linear)).setLoops(2, LoopType::Yoyo);
    run.seconds(0.75);
    // 0.25 s into the backward pass, so halfway from 1 to 0.
    EXPECT_NEAR(sx(), 0.5f, 1e-3);
    run.seconds(0.3);
    // With an even number of yoyo loops the value finishes where it began.
    EXPECT_EQ(sx(), 0);
}

TEST_F(TweenFixture, KilledSequenceStopsItsTweensWithoutCompleting) {
    ObjRef other = scene.createObject("other");
    Tween inner = tweens.scale(other, 2.0f, 1).onComplete(note("inner"));
    Sequence s = tweens.sequence();
    s.append(inner).onComplete(note("sequence"));
    inner.kill();  // nested: the sequence drives it
    EXPECT_TRUE(inner.isActive());
    run.seconds(0.5);
    // Still moving here, because the kill on the nested handle was ignored.
    float mid = other->localScale().x;
    s.kill();
    EXPECT_FALSE(inner.isActive());
    run.seconds(1);
    EXPECT_EQ(other->localScale().x, mid);
    // Killing the sequence completes neither it nor its inner tween, so both notes stay out.
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenFixture, EmptySequenceEndsAndLaterTweensPlayOnTheirOwn) {
    Sequence s = tweens.sequence();
    s.onComplete(note("empty done"));
    run.frames(1);
    EXPECT_FALSE(s.isActive());
    obj->setLocalScale(0.0f);
    // The sequence has already ended, so it does not take the tween over; the tween plays by
    // itself and onComplete is not called again.
    s.join(tweens.scale(obj, 1.0f, 0.3f));
    run.seconds(0.35);
    EXPECT_EQ(sx(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"empty done"}));
}

// ---- values and callbacks ----

TEST_F(TweenFixture, GenericAndUiTweensDriveTheirValues) {
    float f = 0;
    Color col = Color::black();
    // The first function reads the start value and the second receives each new one. Both capture
    // locals by reference, so those must outlive the tween.
    tweens.to([&] { return f; }, [&](float v) { f = v; }, 10.0f, 0.5f).setEase(Ease::Linear);
    tweens.to([&] { return col; }, [&](Color c) { col = c; }, Color::white(), 0.5f);
    ObjRef panel = scene.createObject("panel");
    auto* img = panel->addComponent<Image>();
    img->setFillAmount(0);
    panel->addComponent<RectTransform>();
    tweens.fill(panel, 3.0f, 0.5f);  // the image clamps it
    tweens.fade(panel, 0.0f, 0.5f);
    // setRelative turns the target into an offset from the start position.
    tweens.anchorPos(panel, Vec2{100, 0}, 0.5f).setRelative();
    run.seconds(0.25);
    // Only the linear tween is checked midway: half of 10.
    EXPECT_NEAR(f, 5, 1e-3);
    run.seconds(0.3);
    EXPECT_EQ(f, 10);
    EXPECT_EQ(col, Color::white());
    // The tween aims at 3, but the image holds its fill at 1.
    EXPECT_EQ(img->fillAmount(), 1);
    EXPECT_EQ(img->color.a, 0);
    EXPECT_EQ(panel->getComponent<RectTransform>()->anchoredPosition(), (Vec2{100, 0}));
}

TEST_F(TweenFixture, CallbacksMayStartAndKillTweens) {
    Log::beginCapture();
    obj->setLocalScale(0.0f);
    tweens.scale(obj, 1.0f, 0.2f).onComplete([&] {
        // Starting and killing tweens from inside a callback changes the set of tweens while it is
        // being updated, which has to work.
        tweens.scale(obj, 0.0f, 0.2f).onComplete([&] { tweens.killAll(); });
        tweens.delayedCall(5, note("killed before it ran"));
    });
    tweens.delayedCall(0.1f, [] { throw std::runtime_error("boom"); });
    run.seconds(0.25);
    // The scale back to 0 and the 5 s call. The first tween has ended, and the call that threw at
    // 0.1 s neither stays active nor stops the others.
    EXPECT_EQ(tweens.activeCount(), 2u);
    run.seconds(0.25);
    EXPECT_EQ(sx(), 0);
    // The second scale ended near 0.4 s and its callback killed the waiting call.
    EXPECT_EQ(tweens.activeCount(), 0u);
    // Runs beyond the time at which the killed call was due, to show that it does not fire.
    run.seconds(5);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Log::sawLine("boom"));
    Log::endCapture();
}

}  // namespace
