/*
 * Keeps the booster list, shows the stocked ones in a row of slots, and grants, picks and spends
 * their levels. initAreas() is the centre: it rebuilds actives and the slots from each booster's
 * stock, and derives defaultSelected and selectedOne from the selected flags. Code that changes
 * stock or a pick therefore calls it afterwards, and boosterModify() calls it before deciding what
 * a level costs. init() has to fill the list before any of this finds a booster. A pick and the
 * armor exclude each other, so select() takes the armor off and selectDefault() puts it back on.
 */
#include "economy/booster_manager.h"

#include <exception>
#include <string>

#include "combat/player_control.h"
#include "core/global_variables.h"
#include "core/hub.h"
#include "core/perm_data.h"
#include "core/visibility.h"
#include "economy/booster_mission_manager.h"
#include "economy/gift_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/level_generator.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/store.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "ui/game_button_manager.h"

namespace tumbrix {

using engine::Color;
using engine::ObjRef;

namespace {

const Color kChosen{0, 1, 0, 1};

void tint(const ObjRef& o, Color c) {
    if (!o) return;
    if (auto* image = o->getComponent<engine::Image>()) image->setColor(c);
}

GameButtonManager* buttons() {
    // The instance is tested first so that hub() is asked only when there is one; callers take
    // null as nothing to do.
    return GlobalVariables::instance ? hub().gameButtonManager : nullptr;
}

UpgradeManager* upgrades() {
    return GlobalVariables::instance ? hub().upgradeManager : nullptr;
}

// Runs one operation over the list; what was stored before a failure stays stored.
template <class Fn>
void guarded(Fn&& fn) {
    // Calls nest: a failure inside an inner guarded call, such as select() within playNow(), is
    // logged there and the outer steps still run.
    try {
        fn();
    } catch (const std::exception& e) {
        engine::log(std::string("Booster Err: ") + e.what());
    }
}

}  // namespace

// ---- set-up and queries ----

void BoosterManager::awake() {
    // Looked up once and kept; without the label setBoosterProgressBarLevelText() does nothing.
    if (boosterProgressBarLevelText)
        progressBarLevelLabel_ = boosterProgressBarLevelText->getComponent<engine::Text>();
}

void BoosterManager::start() {
    try {
        engine::Store* store = scene().services().store;
        if (!store) throw engine::MissingObject("No stored settings");
        boosterLevel = store->getInt("boosterLevel", 1);
        currentBoosterAchievemnt = store->getInt("currentBoosterAchievemnt", 10);
    } catch (const std::exception& e) {
        engine::log(std::string("BoosterManager Err:") + e.what());
    }
}

void BoosterManager::init() {
    engine::Store* store = scene().services().store;
    list.clear();
    // actives, selectedOne and the click handlers hold addresses of these elements, so nothing may
    // be added to or removed from the list once initAreas() has run, short of a full rebuild.
    list.reserve(6);
    list.emplace_back(spearPrefab, inGameSpear, 2, "spear", 10, store);
    list.emplace_back(twSpearPrefab, inGametwSpear, 3, "twspear", 10, store);
    list.emplace_back(twKnivePrefab, inGametwKnive, 4, "twinknive", 10, store);
    list.emplace_back(musta, inGamemusta, 5, "musta", 10, store);
    list.emplace_back(protector, inGameProtector, 6, "protector", 10, store);
    list.emplace_back(protector2, inGameProtector2, 7, "protector2", 10, store);
    initAreas();
}

// Only swaps the references; the new slots stay unfilled until the next initAreas().
void BoosterManager::setNew() {
    defaultArea = defaultAreaNew;
    areas = areasNew;
}

bool BoosterManager::boosterExists() {
    return !actives.empty();
}

Booster* BoosterManager::getABooster(int id) {
    engine::log("****----->" + std::to_string(id));
    for (Booster& b : list)
        if (b.id == id) return &b;
    return nullptr;
}

float BoosterManager::getSliderVal() {
    // Converted before dividing, as whole numbers would give 0 until the goal is reached: level 1
    // of 10 yields 0.1.
    return float(boosterLevel) / float(currentBoosterAchievemnt);
}

void BoosterManager::setBoosterProgressBarLevelText(int val) {
    if (progressBarLevelLabel_) progressBarLevelLabel_->setText(std::to_string(val));
}

void BoosterManager::updateBooserProgressTexts() {
    std::string progress =
        std::to_string(boosterLevel) + "/" + std::to_string(currentBoosterAchievemnt);
    if (boosterProgressText1) boosterProgressText1->setText("LVL " + progress);
    if (boosterProgressText2) boosterProgressText2->setText("LVL " + progress);
    if (boosterProgressText3) boosterProgressText3->setText(progress);
}

// Asks the flags themselves, so it is right even between a change of pick and the next
// initAreas(), when defaultSelected is still the old answer.
bool BoosterManager::isDefaultSelected() {
    for (const Booster& b : list)
        if (b.selected == 1) return false;
    return true;
}

void BoosterManager::fillArea(const Booster& booster, ObjRef point, ObjRef area) {
    if (!booster.prefab || !point || !area) return;
    ObjRef icon = scene().instantiate(booster.prefab, point->position(), 0, area);
    icon->setLocalScale(point->localScale());
}

void BoosterManager::fillArea(ObjRef obj, ObjRef point, ObjRef area) {
    if (!obj || !point || !area) return;
    ObjRef icon = scene().instantiate(obj, point->position(), 0, area);
    // Unlike the booster icons, which take the point's whole scale, this one is fixed at 2 by 2
    // and takes only the depth from the point.
    icon->setLocalScale({2, 2, point->localScale().z});
}

void BoosterManager::clearArea(ObjRef area) {
    if (!area) return;
    // Copied first: destroying touches the child list.
    std::vector<engine::GameObject*> icons = area->children();
    for (engine::GameObject* icon : icons) {
        try {
            // A failure on one icon is swallowed so that the rest are still removed.
            icon->destroy();
        } catch (const std::exception&) {
        }
    }
}

// ---- the slot row ----

void BoosterManager::initAreas() {
    guarded([&] {
        // Taken before defaultSelected is reset below, because the check at the end needs to know
        // which booster was picked before this rebuild.
        Booster* picked = defaultSelected ? nullptr : selectedOne;
        for (const ObjRef& slot : areas) clearSlot(slot);
        actives.clear();
        for (Booster& b : list)
            if (b.remainedLevels > 0) actives.push_back(&b);
        // The default is assumed until fillSlot() meets a booster with its flag set. A pick
        // without stock gets no slot, so it falls back to the default by itself.
        defaultSelected = true;
        size_t next = 0;
        bool plusShown = false;
        for (const ObjRef& slot : areas) {
            // Stocked boosters come first in list order, then one plus slot. With two stocked
            // boosters and four slots, the third becomes the plus and the fourth stays as
            // clearSlot() left it.
            if (next < actives.size())
                fillSlot(slot, *actives[next++]);
            else if (!plusShown) {
                fillPlusSlot(slot);
                plusShown = true;
            }
        }
        if (defaultSelected) tint(defaultArea, kChosen);
        // The pick ran out: the default choice is the armor, worn again.
        if (defaultSelected && picked && picked->remainedLevels <= 0)
            if (UpgradeManager* u = upgrades()) u->activateArmor();
    });
}

void BoosterManager::clearSlot(const ObjRef& slot) {
    if (!slot) return;
    ObjRef holder = slot->find("thearea");
    ObjRef face = holder ? holder->parent() : ObjRef{};
    tint(face, Color::white());
    // Hidden for every slot and shown again only by fillSlot(), so a plus slot carries no count.
    show(slot->find("text"), false);
    // The fill methods add a handler on each rebuild; without this, one click would run the
    // handlers of earlier rebuilds too.
    if (auto* button = face ? face->getComponent<engine::Button>() : nullptr)
        button->onClick.clear();
    clearArea(holder);
}

// The slot's face (the parent of "thearea", with the button and image) and its frame, shown.
ObjRef BoosterManager::openSlot(const ObjRef& slot) {
    ObjRef holder = slot ? slot->find("thearea") : ObjRef{};
    ObjRef face = holder ? holder->parent() : ObjRef{};
    if (!face) return {};
    show(face, true);
    show(face->parent(), true);
    return face;
}

void BoosterManager::fillSlot(const ObjRef& slot, Booster& booster) {
    ObjRef face = openSlot(slot);
    if (!face) return;
    if (auto* button = face->getComponent<engine::Button>()) {
        // The handler keeps this pointer after the method returns, which works because it points
        // into the list and not at a local.
        Booster* picked = &booster;
        button->onClick.add([this, picked] {
            engine::log("** " + picked->name + " clicked");
            select(*picked);
        });
    }
    ObjRef focus = face->find("focus");
    // The flag decides, and this is where defaultSelected and selectedOne are brought in line with
    // it.
    if (booster.selected == 1) {
        defaultSelected = false;
        show(focus, true);
        selectedOne = &booster;
    } else {
        tint(face, Color::white());
        show(focus, false);
    }
    ObjRef count = slot->find("text");
    show(count, true);
    if (auto* label = count ? count->getComponent<engine::Text>() : nullptr)
        label->setText(std::to_string(booster.remainedLevels));
    // The icon stands at "item" but is a child of "thearea", which is what clearSlot() empties on
    // the next rebuild.
    fillArea(booster, slot->find("item"), slot->find("thearea"));
}

void BoosterManager::fillPlusSlot(const ObjRef& slot) {
    ObjRef face = openSlot(slot);
    if (!face) return;
    show(face->find("focus"), false);
    fillArea(plusArea, slot->find("item"), slot->find("thearea"));
    if (auto* button = face->getComponent<engine::Button>())
        button->onClick.add([] {
            if (GameButtonManager* b = buttons()) b->showPurchaseArea();
        });
}

// ---- selection ----

void BoosterManager::select(Booster& booster) {
    guarded([&] {
        if (UpgradeManager* u = upgrades()) u->deactivateArmor();
        // Has to come before booster.select(), since it drops every pick, this booster's included.
        deselectAll();
        booster.select();
        initAreas();
    });
}

void BoosterManager::selectDefault() {
    guarded([&] {
        deselectAll();
        tint(defaultArea, kChosen);
        initAreas();
        // Needed here because initAreas() wears the armor again only when a pick has run out, not
        // when the player drops one that still has stock.
        if (UpgradeManager* u = upgrades()) u->activateArmor();
    });
}

void BoosterManager::deselectAll() {
    guarded([&] {
        tint(defaultArea, Color::white());
        for (Booster& b : list) {
            b.deSelect();
            engine::log(b.name + "  deselected!");
        }
    });
}

// ---- level start and end ----

void BoosterManager::startWithBooster() {
    GlobalVariables& h = hub();
    if (h.player)
        if (auto* control = h.player->getComponent<PlayerControl>()) control->movable = true;
    // Brings actives up to date for the test below.
    initAreas();
    show(boosterEarnedArea, false);
    GameButtonManager* b = buttons();
    if (!b) return;
    // With nothing in stock and savedLevel 1 or 2 there is no choice to offer, so the level starts
    // at once. From savedLevel 3 on the booster area opens even when the stock is empty.
    if (actives.empty() && h.permData->savedLevel < 3) {
        deselectAll();
        show(b->upgradeArea, false);
        show(b->purchaseArea, false);
        show(b->boosterArea, false);
        b->backToMenu(false);
        b->startButton();
        return;
    }
    if (UpgradeManager* u = upgrades()) {
        show(u->startButton, true);
        show(u->startButtonNextLevel, false);
        show(u->startButtonInGame, false);
    }
    show(h.startMenu, false);
    b->showBoosterArea();
}

void BoosterManager::boosterModify(bool) {
    guarded([&] {
        // Run first so that a pick whose stock has run out already counts as the default here and
        // the level is paid in fuel.
        initAreas();
        if (defaultSelected) {
            if (UpgradeManager* u = upgrades()) {
                u->refreshFuel();
                u->checkGameItem();
                u->applyFuelUsage();
            }
            return;
        }
        if (!selectedOne) return;
        // A level with a booster costs one level of its stock and no fuel. On the last one the
        // booster is still active for this level, and the next initAreas() returns to the default.
        selectedOne->activate();
        selectedOne->applyLevelUsage();
    });
}

void BoosterManager::deactivateAll() {
    guarded([&] {
        for (Booster& b : list) b.deActivate();
    });
}

void BoosterManager::checkExistanceLevels() {
    GlobalVariables& h = hub();
    if (!h.giftManager || !h.giftManager->boosterEarned) return;
    // Cleared at once, so one earned booster opens the panel once however often this is called.
    h.giftManager->boosterEarned = false;
    // Switched off and on again so that it is activated anew even when it was already showing.
    show(h.victoryAnim, false);
    show(h.victoryAnim, true);
    show(boosterEarnedArea, true);
    if (LevelGenerator* g = h.levelGenerator) {
        show(g->levelCompPanel, false);
        show(g->levelCompPanel3, false);
        show(g->levelCompPanel3plus, false);
        show(g->levelCompPanel4, false);
    }
    boosterLevelReached = false;
    // The mission manager has a flag of the same name; both are cleared together so that they
    // agree.
    if (h.boosterMissionManager) h.boosterMissionManager->boosterLevelReached = false;
    if (h.gameui) {
        show(h.gameui->find("progressarea"), false);
        show(h.gameui->find("boosterprogress"), false);
    }
}

void BoosterManager::closeBoosterEarnedPanel() {
    show(boosterEarnedArea, false);
}

// ---- grants ----

Booster* BoosterManager::byName(const std::string& name) {
    for (Booster& b : list)
        if (b.name == name) return &b;
    return nullptr;
}

void BoosterManager::hidePurchaseArea() {
    if (GameButtonManager* b = buttons()) show(b->purchaseArea, false);
}

void BoosterManager::playNow(const std::string& name, int levels) {
    guarded([&] {
        Booster* b = byName(name);
        if (!b) return;
        // The grant comes before the rebuilds, since a booster without stock gets no slot and its
        // pick would not count.
        b->applyPaidLevels(levels);
        deselectAll();
        deactivateAll();
        initAreas();
        select(*b);
        initAreas();
        b->activate();
        // This level is paid for right away: from an empty stock, a grant of 1 goes up to 1 and
        // back to 0 while the booster stays active for the level being played.
        b->applyLevelUsage();
    });
}

void BoosterManager::pickForNextLevel(const std::string& name, int levels,
                                      const std::string& operation) {
    // Differs from playNow() in that nothing is activated or spent here; that waits for
    // boosterModify().
    guarded([&] {
        Booster* b = byName(name);
        if (!b) return;
        deselectAll();
        deactivateAll();
        engine::log(operation);
        b->applyPaidLevels(levels);
        hidePurchaseArea();
        initAreas();
        select(*b);
        initAreas();
    });
}

void BoosterManager::addAndRebuild(Booster* b, int levels, bool thenStart) {
    // Adds stock without touching the current pick, so the player's choice stands after the
    // rebuild.
    guarded([&] {
        if (!b) return;
        b->applyPaidLevels(levels);
        hidePurchaseArea();
        initAreas();
    });
    // Outside the guarded part, so the start goes ahead even when the booster was not found or the
    // grant failed.
    if (thenStart) startWithBooster();
}

void BoosterManager::activateOnceOfMusta() {
    playNow("musta", 1);
}

void BoosterManager::activateInGameMusta(int val) {
    playNow("musta", val);
}

void BoosterManager::activateInGameSpear(int val) {
    playNow("spear", val);
}

void BoosterManager::activateMusta(int val) {
    addAndRebuild(byName("musta"), val, true);
}

void BoosterManager::activatesingleSpear(int val) {
    addAndRebuild(byName("spear"), val, false);
}

void BoosterManager::activateMustaNoStart(int val) {
    pickForNextLevel("musta", val, "activateMustaNoStart");
}

void BoosterManager::activateTwSpearNoStart(int val) {
    pickForNextLevel("twspear", val, "activateTwSpearNoStart");
}

void BoosterManager::activateProtectorNoStart(int val) {
    pickForNextLevel("protector", val, "activateProtectorNoStart");
}

void BoosterManager::activateProtector2NoStart(int val) {
    pickForNextLevel("protector2", val, "activateProtector2NoStart");
}

void BoosterManager::activateABooster(int id, int levelSize) {
    Booster* b = nullptr;
    for (Booster& candidate : list)
        if (candidate.id == id) b = &candidate;
    // An id no booster has adds nothing.
    if (b) addAndRebuild(b, levelSize, false);
}

// The rebuild inside runs while this loop is still going, which holds because it changes the
// boosters' values but not the list's size.
void BoosterManager::activateForComingLevel(int id, int levels) {
    for (const Booster& b : list)
        if (b.id == id) pickForNextLevel(b.name, levels, "activateForComingLevel");
}

void BoosterManager::activateMusta() {
    Booster* b = byName("musta");
    // Without the booster the 0 is never used: addAndRebuild() skips the grant for null and only
    // starts.
    addAndRebuild(b, b ? b->paidLevels : 0, true);
}

void BoosterManager::activateTwSpear(int val) {
    addAndRebuild(byName("twspear"), val, true);
}

void BoosterManager::activateTwSpear() {
    Booster* b = byName("twspear");
    addAndRebuild(b, b ? b->paidLevels : 0, true);
}

void BoosterManager::activatesingleSpear5() {
    addAndRebuild(byName("spear"), earnedLevelConstant * 5, false);
}

}  // namespace tumbrix
