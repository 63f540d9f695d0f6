/*
 * Runs a paid mission: the player spends gold, clears a set number of levels and receives levels
 * of one booster kind. Buying checks the gold, draws goal and reward at random, writes them to the
 * store and swaps the locked displays for the mission ones. Each counted level raises the stored
 * count, refreshes sliders and texts, and passes to the payout once the goal is exceeded. The
 * missionActive flag gates the counting and is stored with the other values, so start must load
 * them before the displays are set up. Failures are mostly caught in the public methods and logged
 * instead of reaching the caller.
 */
#include "economy/booster_mission_manager.h"

#include <exception>
#include <string>

#include "combat/wow_manager.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "core/visibility.h"
#include "economy/booster.h"
#include "economy/booster_manager.h"
#include "economy/gold_manager.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/render/world_text.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics.h"
#include "platform/store/store.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"

namespace tumbrix {

using engine::ObjRef;

namespace {

// Used both for the affordability check and for the deduction, so the two can't drift apart.
constexpr int kMissionPrice = 1000;

// Levels asked and booster levels given, one row per mission size.
constexpr int kSizes[3][2] = {{25, 20}, {30, 25}, {35, 30}};

// An unset label is skipped, so a layout may leave out some of the three displays.
void write(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->setText(text);
}

// The icon container and marker of a mission display.
ObjRef iconPart(const ObjRef& missionArea, const char* name) {
    // A missing display or a missing Image node gives an empty reference instead of a failure, so
    // callers have to test the result.
    ObjRef image = missionArea ? missionArea->find("progressbar/Image") : ObjRef{};
    return image ? image->find(name) : ObjRef{};
}

}  // namespace

// Throws instead of returning null, so callers can use the reference directly; their own try
// blocks log the error.
engine::Store& BoosterMissionManager::store() const {
    engine::Store* s = scene().services().store;
    if (!s) throw engine::Error("stored settings are not available");
    return *s;
}

// Only loads state and leaves the displays alone; initMissionArea brings them in line with
// missionActive. If the store is unavailable, the fields keep the values they had.
void BoosterMissionManager::start() {
    engine::log("*******START CALLED");
    try {
        engine::Store& s = store();
        boosterLevel = s.getInt("misboosterLevel", 1);
        currentBoosterAchievemnt = s.getInt("currMissionAch", 30);
        currentBoosterRewardType = s.getInt("currentBoosterRewardType", 1);
        currentBoosterRewardLevel = s.getInt("currentBoosterRewardLevel", 10);
        // A paid mission runs on across restarts.
        missionActive = s.getInt("missionActive", 0) == 1 ? 1 : 0;
    } catch (const std::exception& e) {
        engine::log(std::string("Err: ") + e.what());
    }
}

void BoosterMissionManager::unlockMission(ObjRef button) {
    try {
        GlobalVariables* h = GlobalVariables::instance;
        if (!h || !h->permData) throw engine::MissingObject("no player record");
        // Exactly 1000 gold is enough; 999 brings up the popup and leaves gold and mission
        // untouched.
        if (h->permData->gold < kMissionPrice) {
            notEnoughGold(button);
            return;
        }
        // Logging has its own try block so that an analytics failure can't stop the purchase.
        try {
            if (auto* a = scene().services().analytics) a->logEvent("mission_unlock");
        } catch (const std::exception& e) {
            engine::log(std::string("***Level Log Err:") + e.what());
        }
        if (h->goldManager) h->goldManager->decreaseGold(kMissionPrice);
        activateMission();
        // Has to follow activateMission, which draws the reward kind that the icon is looked up
        // by.
        setMissionImg();
    } catch (const std::exception& e) {
        engine::log(std::string("Err: ") + e.what());
    }
}

void BoosterMissionManager::notEnoughGold(const ObjRef& button) {
    GlobalVariables* h = GlobalVariables::instance;
    if (!button || !h || !h->wowManager || !h->wowManager->wowAnim) return;
    ObjRef popup = scene().instantiate(h->wowManager->wowAnim, button->position(), 0);
    // The label sits two levels down in the popup template and may be either a widget text or a
    // world text, so both kinds are tried.
    ObjRef label = popup->child(0)->child(0);
    if (engine::Text* t = label->getComponent<engine::Text>()) {
        t->setText("Not enough\n gold!");
        t->fontSize = 28;
    } else if (auto* w = label->getComponent<engine::WorldText>()) {
        w->text = "Not enough\n gold!";
    }
    popup->setLocalScale({0.5f, 0.5f, 1});
    popup->setParent(button->parent(), true);
}

// Takes no gold itself; unlockMission does that first. The count begins at 1 because it stands for
// the level being played, not for levels cleared.
void BoosterMissionManager::activateMission() {
    try {
        for (const ObjRef& a : {lockedArea1, lockedArea2, lockedArea3}) show(a, false);
        for (const ObjRef& a : {missionArea1, missionArea2, missionArea3}) show(a, true);
        boosterLevel = 1;
        engine::Store& s = store();
        s.setInt("misboosterLevel", boosterLevel);
        // The result indexes kSizes, so it must stay within 0 to 2. One draw picks goal and reward
        // together: row 1 asks for 30 levels and gives 25 booster levels.
        const int size = random().range(0, 3);
        currentBoosterAchievemnt = kSizes[size][0];
        currentBoosterRewardLevel = kSizes[size][1];
        currentBoosterRewardType = random().range(3, 8);
        missionActive = 1;
        s.setInt("missionActive", missionActive);
        s.setInt("currentBoosterRewardType", currentBoosterRewardType);
        s.setInt("currentBoosterRewardLevel", currentBoosterRewardLevel);
        s.setInt("currMissionAch", currentBoosterAchievemnt);
        engine::log("********* MISSION ACTIVATED *****");
        checkBoosterProgress();
    } catch (const std::exception& e) {
        engine::log(std::string("Err: ") + e.what());
    }
}

// The level count, goal and reward stay in the store; they are overwritten when the next mission
// is activated.
void BoosterMissionManager::lockMission() {
    try {
        for (const ObjRef& a : {lockedArea1, lockedArea2, lockedArea3}) show(a, true);
        for (const ObjRef& a : {missionArea1, missionArea2, missionArea3}) show(a, false);
        missionActive = 0;
        store().setInt("missionActive", missionActive);
    } catch (const std::exception& e) {
        engine::log(std::string("Err: ") + e.what());
    }
}

void BoosterMissionManager::initMissionArea() {
    try {
        engine::log("******initMissionArea" + std::to_string(missionActive));
        const bool active = missionActive == 1;
        for (const ObjRef& a : {lockedArea1, lockedArea2, lockedArea3}) show(a, !active);
        for (const ObjRef& a : {missionArea1, missionArea2, missionArea3}) show(a, active);
        if (active) setMissionImg();
        checkBoosterProgress();
    } catch (const std::exception& e) {
        engine::log(std::string("Err: ") + e.what());
    }
}

void BoosterMissionManager::setMissionImg() {
    try {
        for (const ObjRef& m : {missionArea1, missionArea2, missionArea3}) {
            ObjRef area = iconPart(m, "thearea");
            if (!area) continue;
            // The list is held in a local copy, so destroying icons can't disturb the loop over
            // it.
            std::vector<engine::GameObject*> icons = area->children();
            for (engine::GameObject* icon : icons) {
                try {
                    icon->destroy();
                } catch (const std::exception&) {
                }
            }
        }
        engine::log("***GET BOOSTER: " + std::to_string(currentBoosterRewardType));
        GlobalVariables* h = GlobalVariables::instance;
        Booster* booster = h && h->boosterManager
                               ? h->boosterManager->getABooster(currentBoosterRewardType)
                               : nullptr;
        // The old icons are already gone here, so an unknown kind leaves the displays without an
        // icon rather than with a stale one.
        if (!booster)
            throw engine::MissingObject("no booster with id " +
                                        std::to_string(currentBoosterRewardType));
        for (const ObjRef& m : {missionArea1, missionArea2, missionArea3})
            h->boosterManager->fillArea(*booster, iconPart(m, "item"), iconPart(m, "thearea"));
    } catch (const std::exception& e) {
        engine::log(std::string("Err: ") + e.what());
    }
}

void BoosterMissionManager::applyBoosterLevel() {
    try {
        if (missionActive != 1) return;
        // With a goal of 25 the count starts at 1; the 24th call makes it 25 and fills the slider,
        // and the 25th makes it 26, which pays the mission.
        boosterLevel += 1;
        store().setInt("misboosterLevel", boosterLevel);
        checkBoosterProgress();
        // The count shows the level being played, so it passes the goal once the last
        // asked level is cleared.
        if (boosterLevel > currentBoosterAchievemnt) payMission();
    } catch (const std::exception& e) {
        engine::log(std::string("Err: ") + e.what());
    }
}

void BoosterMissionManager::checkBoosterProgress() {
    try {
        if (currentBoosterAchievemnt == 0) throw engine::Error("a mission of no levels");
        // Both sides are converted to float because integer division would give 0 until the goal:
        // level 5 of 25 gives 0.2. The zero check above keeps the division valid.
        const float value = float(boosterLevel) / float(currentBoosterAchievemnt);
        for (const auto& s :
             {boosterProgressSlider1, boosterProgressSlider2, boosterProgressSlider3})
            if (engine::Slider* slider = s.get()) slider->setValue(value);
        engine::log("--->" + std::to_string(value));
        updateBooserProgressTexts();
    } catch (const std::exception& e) {
        engine::log(std::string("BoosterManager Err:") + e.what());
    }
}

void BoosterMissionManager::updateBooserProgressTexts() {
    const std::string progress =
        std::to_string(boosterLevel) + "/" + std::to_string(currentBoosterAchievemnt);
    // At level 3 of 25 the first two displays read "LVL 3/25" and the third just "3/25".
    write(boosterProgressText1, "LVL " + progress);
    write(boosterProgressText2, "LVL " + progress);
    write(boosterProgressText3, progress);
}

// Missions are shown but not paid out: nothing grants their reward yet.
void BoosterMissionManager::activateCurrentBooster() {}

// Has no try block of its own. If the grant throws, lockMission isn't reached and
// applyBoosterLevel logs the error; the mission stays active, and the next counted level tries the
// payout again because the count is still above the goal.
void BoosterMissionManager::payMission() {
    engine::log("********* MISSION COMPLETED *****");
    GlobalVariables* h = GlobalVariables::instance;
    if (h && h->boosterManager)
        h->boosterManager->activateABooster(currentBoosterRewardType, currentBoosterRewardLevel);
    boosterLevelReached = true;
    lockMission();
}

}  // namespace tumbrix
