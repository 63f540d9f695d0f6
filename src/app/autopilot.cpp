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
#include "economy/score_manager.h"
#include "economy/skin_manager.h"
#include "economy/spin_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/building_manager.h"
#include "levels/collectable_manager.h"
#include "platform/input/camera.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/scene.h"
#include "platform/services/desktop/desktop_ads.h"
#include "platform/store/store.h"
#include "platform/widgets/button.h"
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
    // Dialogs that can open after a level: closed, since the next level waits for them.
    "closeNickButton",
    "closeScoreBoardButton",
};
// Rewarded-video offers a player who likes videos takes, with where the gold they pay is
// booked: revive, the shield retry, the shield for the next level, the level-end multiplier
// and gift pack, the claim of a wheel or of a booster offer, the castle's hammers and fuel.
// When no video fills, the press does nothing; it is tried again a moment later, then given
// up and the answers below follow.
struct VideoOffer {
    const char* button;
    const char* gold;  // null: a "claim", whose gold is the wheel's when it is a wheel's
};
constexpr VideoOffer kVideos[] = {
    {"reviveButton", "videos"},
    {"retryWithShieldButton", "videos"},
    {"shieldButton", "videos"},
    {"multiplierButton", "multiplier"},
    {"giftPackOpenButton", "gift"},
    {"claim", nullptr},
    {"watch", "videos"},
    {"refill", "videos"},
};
// Presses of one offer per stay in the menus, and the wait for its video after each.
constexpr int kVideoTries = 2;
constexpr double kVideoWait = 1.5;
// What the gold going out of the presses below buys.
struct Purchase {
    const char* button;
    const char* what;
};
constexpr Purchase kPurchases[] = {
    {"upgradebutton", "armor"}, {"getfuel", "fuel"}, {"buy", "boosters"}};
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
      planner_(std::make_unique<AimPlanner>(scene)),
      finger_(scene.input()) {}

Autopilot::~Autopilot() = default;

void Autopilot::setVideos(bool on) {
    videos_ = on;
    // One who watches no videos keeps clear of the bonus item, which starts one.
    planner_->bonusItemWorth = on ? 20.0f : -20.0f;
}

void Autopilot::attach() {
    scene_.setFrameHook([this] { frame(); });
}

void Autopilot::frame() {
    if (finger_.step()) return;  // the release of last frame's tap
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub || !hub->permData || !hub->gameButtonManager) return;
    watchGold(*hub);
    // Nothing is pressed under a full-screen ad: the hand waits for it to end and closes it.
    if (adOnScreen()) {
        closeFullScreenAd();
        return;
    }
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
    // The booster shop covers the field while it is open; a pack to buy is bought before the
    // ball leaves the start bar.
    if (shopOpen(*hub) || wantsPack(*hub)) return;
    if (takeInGameBooster(*hub)) return;
    play(*hub);
}

bool Autopilot::adOnScreen() {
    auto* ads = dynamic_cast<engine::DesktopAds*>(scene_.services().ads);
    bool up = ads && ads->overlayVisible();
    if (up && !overlayWasUp_) {
        if (ads->overlayKind() == engine::AdFormat::Rewarded) {
            ++videosSeen_;
            // The offer was taken: it is not pressed again this stay.
            videoSeen_ = true;
            if (!videoButton_.empty()) pressed_[videoButton_] = kVideoTries;
        } else {
            ++interstitialsSeen_;
        }
    }
    overlayWasUp_ = up;
    return up;
}

// Every change of the gold is booked with what brought it: the video last watched for gold,
// the press last made, a death, or the level's end.
void Autopilot::watchGold(GlobalVariables& hub) {
    int gold = hub.permData->gold;
    if (lastGold_ >= 0 && gold != lastGold_) noteGold(hub, gold - lastGold_);
    lastGold_ = gold;
}

void Autopilot::noteGold(GlobalVariables& hub, int delta) {
    auto book = [&](const std::string& what, int amount) {
        if (amount != 0) goldFlows_.push_back({level_, what, amount});
    };
    if (delta < 0) {
        book(pressGold_.empty() ? "other" : pressGold_, delta);
        pressGold_.clear();  // one press, one payment
        return;
    }
    std::string what = "level end";
    if (videoSeen_ && !videoGold_.empty()) {
        what = videoGold_;
        videoGold_.clear();
    } else if (pressGold_ == "sets") {
        what = pressGold_;
        pressGold_.clear();
    } else if (hub.currentState == GlobalVariables::STATE_GAME_OVER) {
        what = "failed try";
    }
    // The multiplier pays the level's own gold with its extra: the first is the level end's.
    if (what == "multiplier" && !levelEndPaid_ && hub.upgradeManager) {
        int own = std::min(delta, hub.upgradeManager->getLevelEndEarn());
        book("level end", own);
        delta -= own;
        levelEndPaid_ = true;
    }
    if (what == "level end") levelEndPaid_ = true;
    book(what, delta);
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
        // The stock is what the stored record keeps for each booster, and the one in play.
        stockAtStart_ = booster_.empty() ? 0 : 1;
        if (hub.boosterManager && scene_.services().store)
            for (const Booster& b : hub.boosterManager->list)
                stockAtStart_ += scene_.services().store->getInt(b.key, 0);
        threat_.clear();
        shopped_ = false;
        levelEndPaid_ = false;
        inGameBoosterTaken_ = false;
        if (onLevelStart) onLevelStart(level_);
    }
    if (inLevel_) {
        // A booster bought or won after the level began counts as the try's booster.
        if (booster_.empty()) booster_ = boosterInPlay(hub);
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
    if (hub.scoreManager) r.timeBonus = hub.scoreManager->bonus;
    r.boosterUses = stockAtStart_;
    if (hub.buildingManager) r.flags = hub.buildingManager->collectedFlags;
    if (hub.collectableManager) r.sets = hub.collectableManager->currentIndex;
    if (hub.skinManager)
        for (size_t i = 1; i < hub.skinManager->skinModels.size(); ++i)
            r.skins += hub.skinManager->skinModels[i].unlocked > 0;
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

// Taps the button where it is drawn, when a press there would reach it: a button under
// something else (an ad, another panel) is not there for a finger.
bool Autopilot::press(const ObjRef& button) {
    if (!button) return false;
    if (auto* b = button->getComponent<engine::Button>(); !b || !b->isInteractable()) return false;
    engine::Reach reach = scene_.ui().reach(button);
    if (!reach.reached) return false;
    finger_.tap(reach.at);
    return true;
}

// The X of a full-screen ad is pressed once its countdown is over (a video pays at its end).
void Autopilot::closeFullScreenAd() {
    auto* ads = dynamic_cast<engine::DesktopAds*>(scene_.services().ads);
    if (!ads || ads->overlaySecondsLeft() > 0 || !ads->overlayCanClose()) return;
    const engine::Screen screen;
    finger_.tap(engine::AdLayerLayout::closeCentre(float(screen.width), float(screen.height)));
}

bool Autopilot::click(const char* name) {
    return click(scene_.ui().findButton(name));
}

// Every press goes through here: it also tells what gold the press may spend, or pay.
bool Autopilot::click(const ObjRef& button) {
    if (!press(button)) return false;
    pressGold_.clear();
    for (const Purchase& p : kPurchases)
        if (button->name() == p.button) pressGold_ = p.what;
    if (button->name() == "claimReward") pressGold_ = "sets";
    return true;
}

bool Autopilot::pressOnce(const char* name) {
    if (pressed_[name] > 0) return false;
    if (!click(name)) return false;
    ++pressed_[name];
    return true;
}

// A video offer is pressed, then given a moment for its video to show; pressed again once
// if none did (the next video may still have been loading).
bool Autopilot::pressVideo(const char* name, const char* gold) {
    int& tries = pressed_[name];
    if (tries >= kVideoTries) return false;
    ObjRef button = scene_.ui().findButton(name);
    if (!gold) {
        // A booster offer's claim pays no gold of its own: what follows is the level end's.
        ObjRef panel = button ? button->parent() : ObjRef();
        gold = panel && panel->getComponent<SpinManager>() ? "wheel" : "";
    }
    if (!click(button)) return false;
    ++tries;
    videoButton_ = name;
    videoGold_ = gold;
    videoPressedAt_ = scene_.time().unscaledTime();
    videoSeen_ = false;
    return true;
}

bool Autopilot::waitingForVideo() const {
    return !videoSeen_ && !videoButton_.empty() &&
           scene_.time().unscaledTime() - videoPressedAt_ < kVideoWait;
}

bool Autopilot::offerVideo() {
    for (const VideoOffer& v : kVideos)
        if (pressVideo(v.button, v.gold)) return true;
    return false;
}

bool Autopilot::answerPanels() {
    double now = scene_.time().unscaledTime();
    if (now - lastClick_ < kClickPause) return false;
    // Looking buttons up walks the interface: a few times a second is plenty, and while a
    // level is being played only now and then (no panel of ours opens mid-play).
    if (scene_.frameCount() < nextPanelLook_) return false;
    nextPanelLook_ =
        scene_.frameCount() + (inLevel_ && !shopOpen(*GlobalVariables::instance) ? 45 : 8);
    GlobalVariables* hub = GlobalVariables::instance;
    if (leaving_) {
        bool again = click("playAgain");
        if (again) leaving_ = false;
        if (again || click("pauseButton")) lastClick_ = now;
        return true;
    }
    // A video offer just taken: nothing else is pressed until its video has had time to show.
    if (waitingForVideo()) return true;
    bool clicked = pickBooster();
    if (!clicked) clicked = buyBooster(*hub);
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
            clicked = spare >= up->fuelPrice ? pressOnce("getfuel")
                                             : videos_ && pressVideo("getfuelbyads", "videos");
        }
    }
    if (!clicked && wantShop(*hub) && shown(hub->levelStartBar) && !shopped_)
        shopped_ = clicked = pressOnce("boosters");
    if (!clicked && videos_) clicked = offerVideo();
    if (!clicked)
        for (const char* name : kAnswers)
            if ((clicked = click(name))) break;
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
    return hub.permData->gold >= up->fuelPrice + reserve || videos_;
}

// Worth a visit of the booster and upgrade area from the level's start bar: a booster in
// stock not yet picked, an affordable upgrade, a tank to fill.
bool Autopilot::wantShop(GlobalVariables& hub) const {
    BoosterManager* boosters = hub.boosterManager;
    bool booster = boosters && boosters->boosterExists() && boosters->defaultSelected;
    return booster || canUpgrade(hub) || needsFuel(hub);
}

bool Autopilot::shopOpen(GlobalVariables& hub) const {
    return shown(hub.gameButtonManager->boosterBuyArea);
}

// A player with gold to spare buys a pack of boosters from the start bar's shop when none is
// in stock, keeping a tank of fuel affordable: hammers and spears in turn.
bool Autopilot::buyBooster(GlobalVariables& hub) {
    BoosterManager* boosters = hub.boosterManager;
    if (!boosters || !hub.upgradeManager) return false;
    ObjRef shop = hub.gameButtonManager->boosterBuyArea;
    if (shown(shop)) {
        ObjRef pack = shop->findDeep(packsBought_ % 2 == 0 ? "musta" : "spear");
        ObjRef buy = pack ? pack->findDeep("buy") : ObjRef();
        bool bought = click(buy);
        if (bought) ++packsBought_;
        // Bought or not, the shop is left.
        return bought || click(shop->findDeep("close"));
    }
    return wantsPack(hub) && pressOnce("shop");
}

bool Autopilot::wantsPack(GlobalVariables& hub) {
    BoosterManager* boosters = hub.boosterManager;
    if (!boosters || !hub.upgradeManager || !shown(hub.levelStartBar)) return false;
    if (boosters->boosterExists() || pressed_["shop"] > 0) return false;
    return hub.permData->gold >=
           static_cast<long long>(hub.gameButtonManager->packPrice) + hub.upgradeManager->fuelPrice;
}

// The in-game booster button offers a hammer for a video while the ball waits on the start
// bar: taken once a level.
bool Autopilot::takeInGameBooster(GlobalVariables& hub) {
    if (!videos_ || inGameBoosterTaken_ || !shown(hub.levelStartBar)) return false;
    if (!shown(hub.gameButtonManager->inGameboosterButton)) return false;
    inGameBoosterTaken_ = true;
    return pressVideo("inGameboosterButton", "videos");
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
    return shown(slot) && press(slot);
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
    // A flight that needs no help is searched for a better fling on every third look only.
    if (!mustAct && ++calmLooks_ % 3 != 0) return false;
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
    pressAt_ = fieldSpot(ballOnScreen(hub));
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

// Where to put the finger down for a fling: on the ball when the UI leaves it free there,
// else on open field (the fling follows the drag wherever it starts).
Vec2 Autopilot::fieldSpot(Vec2 ball) const {
    Vec2 want{std::clamp(ball.x, 60.0f, 1020.0f), std::clamp(ball.y, 200.0f, 1500.0f)};
    const Vec2 spots[] = {want, {540, 900}, {540, 600}, {300, 900}, {780, 900}, {540, 1200}};
    for (Vec2 p : spots) {
        engine::PressTarget t = scene_.ui().pressTarget(p);
        if (!t.overlay && !t.graphic) return p;
    }
    return want;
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
