/*
 * Ticks a scene in fixed steps and scripts one pointer. Pointer and key calls queue an input event
 * and then run a frame so the scene can take it. All loops stop ticking once the scene asks to
 * quit.
 */
#include "platform/headless/headless_runner.h"

#include "platform/scene/scene.h"

namespace engine {

HeadlessRunner::HeadlessRunner(Scene& scene, double frameSeconds)
    : scene_(scene), frame_(frameSeconds) {
    if (!scene_.time().virtualClocks()) scene_.time().useVirtualClocks(WallClock::now());
}

void HeadlessRunner::frames(int n) {
    for (int i = 0; i < n && !scene_.quitRequested(); ++i) scene_.tick(frame_);
}

void HeadlessRunner::seconds(double seconds) {
    // Half a frame of slack absorbs rounding: 1 s at 1/60 aims for about 0.9917, so frame 60 ends
    // it and no 61st runs.
    double end = scene_.time().unscaledTime() + seconds - frame_ * 0.5;
    while (scene_.time().unscaledTime() < end && !scene_.quitRequested()) scene_.tick(frame_);
}

bool HeadlessRunner::until(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        if (scene_.quitRequested()) return false;
        scene_.tick(frame_);
    }
    // Checks once more, since the last tick may have fulfilled the condition.
    return done();
}

void HeadlessRunner::press(Vec2 p) {
    pointer_ = p;
    scene_.input().pushPointerDown(p);
    frames(1);
}

void HeadlessRunner::drag(Vec2 to, int steps) {
    if (steps < 1) steps = 1;
    Vec2 from = pointer_;
    for (int i = 1; i <= steps; ++i) {
        // Four steps from x = 0 to 100 visit 25, 50, 75 and 100.
        pointer_ = from + (to - from) * (float(i) / float(steps));
        scene_.input().pushPointerMove(pointer_);
        frames(1);
    }
}

void HeadlessRunner::release() {
    scene_.input().pushPointerUp(pointer_);
    frames(1);
}

void HeadlessRunner::tap(Vec2 p, int holdFrames) {
    press(p);
    // press() already ran the first held frame.
    if (holdFrames > 1) frames(holdFrames - 1);
    release();
}

void HeadlessRunner::backKey() {
    scene_.input().pushBackKey();
    frames(1);
}

}  // namespace engine
