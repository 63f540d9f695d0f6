#include "app/autopilot.h"

#include <cmath>
#include <limits>
#include <vector>

#include "combat/player_control.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "economy/booster_manager.h"
#include "platform/camera.h"
#include "platform/collider2d.h"
#include "platform/rigidbody2d.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "ui/game_button_manager.h"

namespace tumbrix {

using engine::ObjRef;
using engine::Vec2;

namespace {
// Buttons a player who watches no ads presses, most wanted first.
constexpr const char* kAnswers[] = {
    "continue",
    "noThanks",
    "lose",
    "giftPackloseitButton",
    "retry",
    "retryButton",
    "StartButtonNL",
    "StartButton",
    "StartButtonGP",
    "normalStartButton",
    "tapToStartButton",
    "gotIt",
    "ok",
    "no",
    "claimFlag",
    "claimFree",
    "claimReward",
};
// Full aim strength needs 130 px of drag; a little more keeps it full.
constexpr float kDragPixels = 170;
constexpr int kDragFrames = 5;
constexpr int kHoldFrames = 2;
// Real seconds between two panel clicks, so panels can animate in.
constexpr double kClickPause = 0.35;

bool shown(const ObjRef& o) {
    return o && o->activeInHierarchy();
}
}  // namespace

Autopilot::Autopilot(engine::Scene& scene, int levels,
                     std::function<void(const LevelResult&)> report)
    : scene_(scene), levels_(levels), report_(std::move(report)) {}

void Autopilot::attach() {
    scene_.setFrameHook([this] { frame(); });
}

void Autopilot::frame() {
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub || !hub->permData || !hub->gameButtonManager || done()) return;
    trackLevel(*hub);
    if (done()) {
        scene_.quit();
        return;
    }
    if (hand_ != Hand::Idle) {
        play(*hub);  // finish the gesture that is under way
        return;
    }
    if (answerPanels()) return;
    play(*hub);
}

// A level starts when play begins with the menu gone; it ends when the state leaves gaming.
void Autopilot::trackLevel(GlobalVariables& hub) {
    bool menu = shown(hub.gameButtonManager->startPanel) || shown(hub.tutorialPanel);
    bool gaming = hub.currentState == GlobalVariables::STATE_GAMING;
    if (!inLevel_ && gaming && !menu && shown(hub.player)) {
        inLevel_ = true;
        level_ = hub.level;
        levelStart_ = scene_.time().time();
        levelStartFrame_ = scene_.frameCount();
        if (onLevelStart) onLevelStart(level_);
    }
    if (inLevel_) {
        if (hub.currentState == GlobalVariables::STATE_LEVEL_FINISHED) {
            finishLevel(hub, "cleared");
        } else if (hub.currentState == GlobalVariables::STATE_GAME_OVER) {
            finishLevel(hub, "died");
        } else if (menu) {
            inLevel_ = false;  // left for the menu without an end
        } else if (hub.level != level_) {
            // Restarted straight into another level (no end seen): start over.
            level_ = hub.level;
            levelStart_ = scene_.time().time();
            levelStartFrame_ = scene_.frameCount();
        } else if (scene_.time().time() - levelStart_ > kLevelTimeout) {
            finishLevel(hub, "timeout");
            hub.gameButtonManager->quit();
        }
    }
    lastState_ = hub.currentState;
}

void Autopilot::finishLevel(GlobalVariables& hub, const char* result) {
    LevelResult r;
    r.level = level_;
    r.result = result;
    r.gameSeconds = scene_.time().time() - levelStart_;
    r.score = hub.permData->score;
    r.gold = hub.permData->gold;
    r.frames = scene_.frameCount() - levelStartFrame_;
    inLevel_ = false;
    ++played_;
    if (report_) report_(r);
}

bool Autopilot::answerPanels() {
    double now = scene_.time().unscaledTime();
    if (now - lastClick_ < kClickPause) return false;
    // Looking buttons up walks the interface: a few times a second is plenty, and while a
    // level is being played only now and then (no panel of ours opens mid-play).
    if (scene_.frameCount() < nextPanelLook_) return false;
    nextPanelLook_ = scene_.frameCount() + (inLevel_ ? 45 : 8);
    if (pickBooster()) {
        lastClick_ = now;
        return true;
    }
    for (const char* name : kAnswers) {
        ObjRef b = scene_.ui().findButton(name);
        if (!b) continue;
        if (scene_.ui().click(b)) {
            lastClick_ = now;
            return true;
        }
    }
    return false;
}

// A player with boosters in stock plays with one: the first slot of the row, once per visit
// of the booster and upgrade area.
bool Autopilot::pickBooster() {
    GlobalVariables* hub = GlobalVariables::instance;
    BoosterManager* boosters = hub ? hub->boosterManager : nullptr;
    if (!boosters || !shown(hub->gameButtonManager->upgradeArea)) return false;
    if (!boosters->boosterExists() || !boosters->defaultSelected || boosters->areas.empty())
        return false;
    ObjRef slot = boosters->areas.front();
    return shown(slot) && scene_.ui().click(slot);
}

bool Autopilot::ballReady(GlobalVariables& hub) const {
    if (!shown(hub.player)) return false;
    if (hub.currentState != GlobalVariables::STATE_GAMING) return false;
    auto* ball = hub.player->getComponent<PlayerControl>();
    // The level start bar holds the ball until the first touch on the field, which sends it
    // away: that touch is the fling.
    if (!ball || (!ball->movable && !shown(hub.levelStartBar))) return false;
    double since = scene_.time().time() - lastRelease_;
    if (since < 0.35) return false;
    auto* body = hub.player->getComponent<engine::Rigidbody2D>();
    float speed = body ? body->velocity().length() : 0;
    // Fling again once the ball slows down near the top of its flight, or after a while.
    return speed < 3.0f || since > 0.8;
}

Vec2 Autopilot::ballOnScreen(GlobalVariables& hub) const {
    engine::Camera* cam = scene_.mainCamera();
    if (!cam) return {540, 600};
    return cam->worldToScreenPoint(hub.player->position()).xy();
}

namespace {
float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float t = std::clamp(Vec2::dot(p - a, ab) / std::max(ab.sqrLength(), 1e-6f), 0.0f, 1.0f);
    return Vec2::distance(p, a + ab * t);
}

// A hazard is as long as its shape: a strip of wall spikes is sampled along its length, not
// only at its centre.
void addDanger(engine::GameObject& g, std::vector<Vec2>& out) {
    auto* shape = g.getComponent<engine::Collider2D>();
    if (!shape) {
        out.push_back(g.position().xy());
        return;
    }
    engine::Bounds b = shape->bounds();
    Vec2 lo = b.min(), hi = b.max();
    Vec2 span = hi - lo;
    int n = std::clamp(int(std::max(span.x, span.y) / 0.5f), 1, 24);
    for (int i = 0; i <= n; ++i) out.push_back(lo + span * (float(i) / float(n)));
}

void collectDangers(engine::GameObject& g, std::vector<Vec2>& out) {
    if (!g.activeInHierarchy()) return;
    if (g.compareTag("bullet"))
        out.push_back(g.position().xy());
    else if (g.name().find("triangle") != std::string::npos)
        addDanger(g, out);
    for (engine::GameObject* c : g.children()) collectDangers(*c, out);
}
}  // namespace

// Towards the nearest live enemy (or breakable target), a little above it; straight up when
// the way is open. Of a few nearby directions it takes the one whose path keeps clear of
// spikes and bullets.
Vec2 Autopilot::aimDirection(GlobalVariables& hub) const {
    Vec2 ball = hub.player->position().xy();
    float best = std::numeric_limits<float>::max();
    Vec2 target = ball + Vec2{0, 6};
    for (const char* tag : {"enemy", "enemyboss", "breakable", "target"}) {
        for (const ObjRef& e : scene_.findAllWithTag(tag)) {
            Vec2 p = e->position().xy();
            if (p.y < ball.y - 2.5f) continue;  // behind: the camera gate keeps us above
            float d = Vec2::distance(p, ball);
            if (d < best) {
                best = d;
                target = p;
            }
        }
    }
    Vec2 want = (target + Vec2{0, 0.3f} - ball).normalized();
    if (want.sqrLength() < 0.01f) want = {0, 1};
    std::vector<Vec2> dangers;
    for (engine::GameObject* root : scene_.roots()) collectDangers(*root, dangers);
    float reach = std::min(std::max(best, 2.0f), 5.0f);
    Vec2 chosen = want;
    float bestScore = -std::numeric_limits<float>::max();
    for (float turn : {0.0f, 15.0f, -15.0f, 30.0f, -30.0f, 50.0f, -50.0f}) {
        Vec2 dir = engine::rotate(want, turn);
        Vec2 end = ball + dir * reach;
        float score = Vec2::dot(dir, want);
        for (Vec2 d : dangers)
            if (distanceToSegment(d, ball, end) < 0.9f) score -= 1.5f;
        if (score > bestScore) {
            bestScore = score;
            chosen = dir;
        }
    }
    return chosen;
}

void Autopilot::play(GlobalVariables& hub) {
    engine::Input& in = scene_.input();
    switch (hand_) {
        case Hand::Idle: {
            if (!ballReady(hub)) return;
            pressAt_ = ballOnScreen(hub);
            pressAt_.x = std::clamp(pressAt_.x, 60.0f, 1020.0f);
            pressAt_.y = std::clamp(pressAt_.y, 200.0f, 1500.0f);
            dragTo_ = pressAt_ + aimDirection(hub) * kDragPixels;
            in.pushPointerDown(pressAt_);
            hand_ = Hand::Dragging;
            handFrames_ = 0;
            return;
        }
        case Hand::Dragging: {
            ++handFrames_;
            float t = std::min(1.0f, float(handFrames_) / float(kDragFrames));
            in.pushPointerMove(pressAt_ + (dragTo_ - pressAt_) * t);
            if (handFrames_ >= kDragFrames) {
                hand_ = Hand::Holding;
                handFrames_ = 0;
            }
            return;
        }
        case Hand::Holding: {
            if (++handFrames_ < kHoldFrames) return;
            in.pushPointerUp(dragTo_);
            hand_ = Hand::Idle;
            lastRelease_ = scene_.time().time();
            return;
        }
    }
}

}  // namespace tumbrix
