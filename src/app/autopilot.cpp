#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/aim_planner.h"
#include "combat/armor.h"
#include "combat/armor_manager.h"
#include "combat/player_control.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "economy/booster.h"
#include "economy/booster_manager.h"
#include "economy/upgrade_manager.h"
#include "platform/input/camera.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/scene.h"
#include "platform/widgets/ui.h"
#include "ui/game_button_manager.h"

namespace tumbrix {

using engine::ObjRef;
using engine::Vec2;

namespace {
// Buttons that move the game on, most wanted first. Pressed as often as they show.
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
    // The ranking after a level end: the next level waits until it is closed.
    "closeNickButton",
    "closeScoreBoardButton",
};
// Rewarded-video offers a player takes when a video is there: revive, the shield retry, a
// booster retry, the shield for the next level, the level-end multiplier and gift. Each is pressed
// once per stay in the menus (when no video fills, the press does nothing and the answers above
// follow).
constexpr const char* kVideos[] = {
    "reviveButton",     "retryWithShieldButton", "shieldButton",
    "multiplierButton", "giftPackOpenButton",
};
// A full-strength fling needs 130 px of drag; a little more keeps it full.
constexpr float kFullDragPixels = 175;
constexpr float kMinDragPixels = 24;
constexpr int kDragFrames = 2;
constexpr int kHoldFrames = 1;
// Real seconds between two panel clicks, so panels can animate in.
constexpr double kClickPause = 0.35;
// Frames between two looks at the flight while the ball is under way.
constexpr uint64_t kThinkFrames = 3;
// A new fling must beat the flight under way by this much (keeps the hand from dithering).
constexpr float kSwitchMargin = 25;
// The flight under way meets an enemy: let it.
constexpr float kGoodCoast = 150;

bool shown(const ObjRef& o) {
    return o && o->activeInHierarchy();
}
}  // namespace

Autopilot::Autopilot(engine::Scene& scene, int levels,
                     std::function<void(const LevelResult&)> report)
    : scene_(scene),
      levels_(levels),
      report_(std::move(report)),
      planner_(std::make_unique<AimPlanner>(scene)) {}

Autopilot::~Autopilot() = default;

void Autopilot::attach() {
    scene_.setFrameHook([this] { frame(); });
}

void Autopilot::frame() {
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub || !hub->permData || !hub->gameButtonManager) return;
    if (done()) {
        // The last level's end is answered until the next level is stored, as a player moves on.
        bool movedOn = stuck_ || hub->permData->savedLevel > level_;
        if (movedOn || ++afterLast_ > kMoveOnFrames) {
            scene_.quit();
            return;
        }
        answerPanels();
        return;
    }
    trackLevel(*hub);
    if (done()) return;
    calibrate(*hub);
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
        if (hub.level != level_) tries_ = 0;
        level_ = hub.level;
        levelStart_ = scene_.time().time();
        levelStartFrame_ = scene_.frameCount();
        booster_ = boosterInPlay(hub);
        threat_.clear();
        shopped_ = false;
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
            tries_ = 0;
            levelStart_ = scene_.time().time();
            levelStartFrame_ = scene_.frameCount();
        } else if (scene_.time().time() - levelStart_ > kLevelTimeout) {
            finishLevel(hub, "timeout");
            leaving_ = true;  // pause and play the level again
        } else if (shown(hub.player) && scene_.frameCount() % 2 == 0) {
            std::string near = planner_->nearestThreat(hub);
            if (!near.empty()) threat_ = near;
        }
    }
    lastState_ = hub.currentState;
}

void Autopilot::finishLevel(GlobalVariables& hub, const char* result) {
    LevelResult r;
    r.level = level_;
    r.result = result;
    r.attempt = tries_ + 1;
    r.gameSeconds = scene_.time().time() - levelStart_;
    r.score = hub.permData->score;
    r.gold = hub.permData->gold;
    r.frames = scene_.frameCount() - levelStartFrame_;
    r.booster = booster_;
    if (r.result != "cleared") r.cause = threat_.empty() ? "unknown" : threat_;
    inLevel_ = false;
    hand_ = Hand::Idle;
    ++played_;
    if (r.result == "cleared") {
        ++cleared_;
        tries_ = 0;
    } else if (++tries_ >= kGiveUpTries) {
        stuck_ = true;
    }
    history_.push_back(r);
    if (report_) report_(r);
}

std::string Autopilot::boosterInPlay(GlobalVariables& hub) const {
    BoosterManager* boosters = hub.boosterManager;
    if (!boosters || boosters->defaultSelected || !boosters->selectedOne) return {};
    return boosters->selectedOne->name;
}

bool Autopilot::click(const char* name) {
    ObjRef b = scene_.ui().findButton(name);
    return b && scene_.ui().click(b);
}

bool Autopilot::pressOnce(const char* name) {
    if (pressed_[name] > 0) return false;
    ObjRef b = scene_.ui().findButton(name);
    if (!b || !scene_.ui().click(b)) return false;
    ++pressed_[name];
    return true;
}

bool Autopilot::answerPanels() {
    double now = scene_.time().unscaledTime();
    if (now - lastClick_ < kClickPause) return false;
    // Looking buttons up walks the interface: a few times a second is plenty, and while a
    // level is being played only now and then (no panel of ours opens mid-play).
    if (scene_.frameCount() < nextPanelLook_) return false;
    nextPanelLook_ = scene_.frameCount() + (inLevel_ ? 45 : 8);
    GlobalVariables* hub = GlobalVariables::instance;
    if (leaving_) {
        bool again = click("playAgain");
        if (again) leaving_ = false;
        if (again || click("pauseButton")) lastClick_ = now;
        return true;
    }
    bool clicked = pickBooster();
    // Gold goes to the next armor level while a tank of fuel stays affordable, and to fuel
    // when the tank runs low: what the price labels tell a player.
    UpgradeManager* up = hub->upgradeManager;
    if (!clicked && up && shown(hub->gameButtonManager->upgradeArea)) {
        if (canUpgrade(*hub)) clicked = pressOnce("upgradebutton");
        if (!clicked && needsFuel(*hub)) {
            Armor* next =
                hub->armorManager ? hub->armorManager->getArmor(up->currentCharLevel + 1) : nullptr;
            // Prices are remote values, up to the int limit: sums are taken wider.
            long long spare =
                static_cast<long long>(hub->permData->gold) - (next ? next->price : 0);
            clicked =
                spare >= up->fuelPrice ? pressOnce("getfuel") : videos && pressOnce("getfuelbyads");
        }
    }
    if (!clicked && wantShop(*hub) && shown(hub->levelStartBar) && !shopped_)
        shopped_ = clicked = pressOnce("boosters");
    if (!clicked && videos)
        for (const char* name : kVideos)
            if ((clicked = pressOnce(name))) break;
    if (!clicked) {
        for (const char* name : kAnswers) {
            ObjRef b = scene_.ui().findButton(name);
            if (b && scene_.ui().click(b)) {
                clicked = true;
                break;
            }
        }
    }
    if (clicked) lastClick_ = now;
    return clicked;
}

bool Autopilot::canUpgrade(GlobalVariables& hub) const {
    UpgradeManager* up = hub.upgradeManager;
    if (!up || !hub.armorManager) return false;
    Armor* next = hub.armorManager->getArmor(up->currentCharLevel + 1);
    return next && hub.permData->gold >= static_cast<long long>(next->price) + up->fuelPrice;
}

// Fuel is topped up from gold to spare: what stays above the price of the next upgrade.
bool Autopilot::needsFuel(GlobalVariables& hub) const {
    UpgradeManager* up = hub.upgradeManager;
    if (!up || up->currentCharLevel < 2 || up->currentFuel >= 20 || up->bidon > 0) return false;
    Armor* next = hub.armorManager ? hub.armorManager->getArmor(up->currentCharLevel + 1) : nullptr;
    long long reserve = next ? next->price : 0;
    return hub.permData->gold >= up->fuelPrice + reserve || videos;
}

// Worth a visit of the booster and upgrade area from the level's start bar: a booster in
// stock not yet picked, an affordable upgrade, a tank to fill.
bool Autopilot::wantShop(GlobalVariables& hub) const {
    BoosterManager* boosters = hub.boosterManager;
    bool booster = boosters && boosters->boosterExists() && boosters->defaultSelected;
    return booster || canUpgrade(hub) || needsFuel(hub);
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
    return ball && (ball->movable || shown(hub.levelStartBar));
}

Vec2 Autopilot::ballOnScreen(GlobalVariables& hub) const {
    engine::Camera* cam = scene_.mainCamera();
    if (!cam) return {540, 600};
    return cam->worldToScreenPoint(hub.player->position()).xy();
}

// Looks at the flight under way and flings when the planner finds a clearly better one, or
// at once when the flight runs into harm.
bool Autopilot::decide(GlobalVariables& hub) {
    double since = scene_.time().time() - lastRelease_;
    if (since < 0.05 || scene_.frameCount() < nextThink_) return false;
    nextThink_ = scene_.frameCount() + kThinkFrames;
    planner_->look(hub);
    Aim coast = planner_->coast(hub);
    auto* body = hub.player->getComponent<engine::Rigidbody2D>();
    float speed = body ? body->velocity().length() : 0;
    bool mustAct = coast.dangerous || speed < 1.5f || since > 1.5;
    if (!mustAct && coast.score >= kGoodCoast) return false;
    Aim best = planner_->bestFling(hub);
    if (!mustAct && best.score < coast.score + kSwitchMargin) return false;
    if (coast.dangerous && best.dangerous && best.score <= coast.score) return false;
    startFling(hub, best.dir, best.strength);
    return true;
}

// Presses on the ball and drags so that the fling formula gives `dir` at `strength`: the
// force follows (ball - pressed world point) + pointer travel, so the press offset is
// taken back out of the drag.
void Autopilot::startFling(GlobalVariables& hub, Vec2 dir, float strength) {
    engine::Input& in = scene_.input();
    engine::Camera* cam = scene_.mainCamera();
    pressAt_ = ballOnScreen(hub);
    pressAt_.x = std::clamp(pressAt_.x, 60.0f, 1020.0f);
    pressAt_.y = std::clamp(pressAt_.y, 200.0f, 1500.0f);
    Vec2 offset{};
    if (cam) {
        Vec2 pressed = cam->screenToWorldPoint({pressAt_.x, pressAt_.y, cam->nearClipPlane}).xy();
        offset = hub.player->position().xy() - pressed;
    }
    float pixels = strength >= 0.99f
                       ? kFullDragPixels
                       : std::max(PlayerControl::kFullDrag * strength, kMinDragPixels);
    dragTo_ = pressAt_ + dir * pixels - offset;
    in.pushPointerDown(pressAt_);
    hand_ = Hand::Dragging;
    handFrames_ = 0;
    expectedSpeed_ = planner_->fullSpeed(hub) * std::min(strength, 1.0f);
    pressed_.clear();  // play resumed: the menus' one-time presses are open again
}

// The fling formula gives the launch speed; what the ball really reaches (its collider, the
// step it lands in) is measured on fast flings and folded in.
void Autopilot::calibrate(GlobalVariables& hub) {
    if (!checkLaunchAt_ || scene_.frameCount() < checkLaunchAt_) return;
    checkLaunchAt_ = 0;
    if (!shown(hub.player) || expectedSpeed_ < 10) return;
    auto* body = hub.player->getComponent<engine::Rigidbody2D>();
    if (!body) return;
    float ratio = body->velocity().length() / expectedSpeed_;
    if (ratio > 0.6f && ratio < 1.5f)
        planner_->launchGain = planner_->launchGain * 0.8f + ratio * 0.2f;
}

void Autopilot::play(GlobalVariables& hub) {
    engine::Input& in = scene_.input();
    switch (hand_) {
        case Hand::Idle: {
            if (!ballReady(hub)) return;
            decide(hub);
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
            checkLaunchAt_ = scene_.frameCount() + 1;
            return;
        }
    }
}

}  // namespace tumbrix
