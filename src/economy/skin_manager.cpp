/*
 * Keeps the list of skins, decides which are unlocked and dresses the ball in the chosen one.
 * initSkin has to run first: it loads the stored choice and unlock flags, numbers the skins by
 * position and binds their buttons. Afterwards a button press goes through activateSkin, which
 * buys the skin if needed, stores the choice and redraws through checkModel, while a reward video
 * unlocks through earnSkinAfterAd. Progress bars, percentages and the skin-earn offer are worked
 * out from the saved level and the unlock levels, which are expected to rise along the list.
 */
#include "economy/skin_manager.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "ads/ad_manager.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "core/visibility.h"
#include "device/sound_manager.h"
#include "economy/gold_manager.h"
#include "levels/level_generator.h"
#include "online/remote_data_manager.h"
#include "platform/base/bounded.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics.h"
#include "platform/store/store.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "ui/dialog_queue.h"
#include "ui/game_button_manager.h"

namespace tumbrix {

using engine::ObjRef;

namespace {

constexpr engine::Color kChosenTint{1, 0.92156863f, 0.015686275f, 1};

GlobalVariables* hub() {
    return GlobalVariables::instance;
}

// A missing parent gives an empty reference, so lookups can be chained through buttons that are
// not set.
ObjRef childOf(const ObjRef& o, const char* name) {
    return o ? o->find(name) : ObjRef{};
}

template <class T>
ObjRef objectOf(const engine::Ref<T>& r) {
    T* t = r.get();
    return t ? t->obj() : ObjRef{};
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    return s;
}

// Text of nothing but whitespace gives an empty string; without that test, npos would be used as a
// start position.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Without a hub or a player record the level counts as 1.
int savedLevel() {
    GlobalVariables* h = hub();
    return h && h->permData ? h->permData->savedLevel : 1;
}

// Missing remote data means the mode is off, and skins then unlock by level alone.
bool skinMode() {
    GlobalVariables* h = hub();
    return h && h->remoteDataManager && h->remoteDataManager->getData("skinmode") == 1;
}

// The picture of a look: its shape, fill and colour (not its size).
void copySprite(const engine::SpriteRenderer& from, engine::SpriteRenderer& to) {
    to.copyShapeFrom(from);
    to.material = from.material;
    to.outlineColor = from.outlineColor;
    to.color = from.color;
}

}  // namespace

engine::Store& SkinManager::store() const {
    engine::Store* s = scene().services().store;
    if (!s) throw engine::Error("stored settings are not available");
    return *s;
}

// The saved choice is read before the loop because checkModel compares it with the id given there.
// The map holds pointers into skinModels, so this must run again whenever skins are added to or
// removed from the list.
void SkinManager::initSkin() {
    models.clear();
    current = store().getInt("skinchoice", 0);
    const bool earnMode = skinMode();
    const int level = savedLevel();
    for (size_t i = 0; i < skinModels.size(); ++i) {
        SkinModel& m = skinModels[i];
        // The id is the position in the list. getPreviousModel, the stored choice and the id-based
        // setters all depend on that.
        m.id = int(i);
        m.unlocked = m.key == "default" ? 1 : store().getInt(m.key, 0);
        models[m.key] = &m;
        bindButtons(m);
        // In earn mode reaching the level is not enough; the skin stays locked until it is bought
        // or earned by a video.
        if (!earnMode && level >= m.unlockLevel) unlockSkin(m);
        if (m.unlocked == 1) unlockSkin(m);
        checkModel(m);
        if (i + 1 < skinModels.size())
            setSlider(m, skinModels[i + 1]);
        else
            showUnlockLevel(m);
    }
    SkinModel* last = getLatestSkin();
    // Once the saved level is past the last skin's unlock level there is no skin left to progress
    // toward, so the level generator gets the backup panel.
    GlobalVariables* h = hub();
    if (last && last->unlockLevel < level && h && h->levelGenerator && levelCompPanel3Backup)
        h->levelGenerator->levelCompPanel3 = levelCompPanel3Backup;
}

// One choosing action on the skin-panel button and its price tag, however often rebuilt.
void SkinManager::bindButtons(SkinModel& m) {
    engine::Button* b = m.buttonNew2.get();
    if (!b) return;
    ObjRef target = b->obj();
    // The action keeps the button's object, not the model, and activateSkin finds the skin again
    // by that object's name.
    auto choose = [this, target] { activateSkin(target); };
    b->onClick.clear();
    b->onClick.add(choose);
    try {
        ObjRef price = target->find("price");
        if (!price) return;
        if (auto* pb = price->getComponent<engine::Button>()) {
            pb->onClick.clear();
            pb->onClick.add(choose);
        }
    } catch (const std::exception&) {
    }
    showPrice(m);
}

void SkinManager::showPrice(const SkinModel& m) {
    engine::Button* b = m.buttonNew2.get();
    ObjRef price = b ? b->obj()->find("price") : ObjRef{};
    ObjRef t = price ? price->find("pricetext") : ObjRef{};
    if (auto* text = t ? t->getComponent<engine::Text>() : nullptr)
        text->setText(std::to_string(m.price));
}

void SkinManager::showUnlockLevel(const SkinModel& m) {
    if (m.sliderStart && m.sliderStart->childCount() > 0)
        if (auto* t = m.sliderStart->child(0)->getComponent<engine::Text>())
            t->setText(std::to_string(m.unlockLevel));
}

// The unlock label of skin `i` and its progress toward the next; the last skin has no next
// skin and its bar keeps its value.
void SkinManager::refreshProgress(size_t i) {
    if (i >= skinModels.size()) return;
    if (i + 1 < skinModels.size())
        showProgress(skinModels[i], skinModels[i + 1]);
    else
        showUnlockLevel(skinModels[i]);
}

// The object must be named after the skin's key in any letter case. Only the name is lowered, so
// the key itself has to be lower case.
void SkinManager::activateSkin(ObjRef skin) {
    if (!skin) return;
    SkinModel* m = getSkinByKey(lower(skin->name()));
    if (!m) return;
    GlobalVariables* h = hub();
    if (m->unlocked != 1) {
        ObjRef panel = h && h->gameButtonManager ? h->gameButtonManager->newSkinPanel : ObjRef{};
        bool inPanel = panel && panel->activeInHierarchy();
        // The order of these tests matters: without a hub inPanel is false, so h is not
        // dereferenced. Gold equal to the price is enough: 500 buys a skin priced 500, 499 brings
        // up the popup.
        if (!inPanel || !h->permData || h->permData->gold < m->price) {
            showNotEnoughGold(skin);
            refreshAll();
            return;
        }
        if (h->soundManager) h->soundManager->playReward();
        if (h->goldManager) h->goldManager->decreaseGold(m->price);
        store().setInt(m->key, 1);
    }
    // Unlock and choice come before the refresh, which reads both to draw the locks and the
    // selection and to dress the ball.
    unlockSkin(*m);
    setChoice(m->id);
    engine::log("SELECTED!!!");
    refreshAll();
}

void SkinManager::showNotEnoughGold(const ObjRef& at) {
    GlobalVariables* h = hub();
    if (!h || !h->notEnoughGoldPrefab || !at) return;
    ObjRef popup = scene().instantiate(h->notEnoughGoldPrefab, at->position(), 0, at->parent());
    popup->setLocalScale({0.5f, 0.5f, 0.5f});
}

void SkinManager::refreshAll() {
    for (SkinModel& s : skinModels) checkModel(s);
}

// The choice is stored as a list position while unlocks are stored by key. Reordering the skins
// would make a saved choice point at a different skin.
void SkinManager::setChoice(int choice) {
    current = choice;
    store().setInt("skinchoice", choice);
}

// Can be called repeatedly: it logs only when the flag in memory or in the store was not yet set.
// The default skin is skipped, as initSkin treats it as unlocked without a stored flag.
void SkinManager::unlockSkin(SkinModel& model) {
    if (model.key == "default") return;
    if (model.unlocked != 1 || store().getInt(model.key, 0) != 1)
        engine::log("******SKIN UNLOCKED: " + model.key);
    model.unlocked = 1;
    store().setInt(model.key, 1);
    show(childOf(objectOf(model.button), "lockpack"), false);
    show(childOf(objectOf(model.buttonNew), "lockblack"), false);
    show(childOf(objectOf(model.buttonNew), "Icon_Lock"), false);
}

// The skin screen shows the new level at once: its label and the two bars it bounds.
void SkinManager::setUnlockLevel(int id, int val) {
    if (id < 0 || size_t(id) >= skinModels.size()) return;
    // Held like the prices: never below 0, and one short of the int limit, so the level after
    // it and the span between two still count.
    skinModels[size_t(id)].unlockLevel = engine::boundedInt(val, 0, INT_MAX - 1);
    if (id > 0) refreshProgress(size_t(id) - 1);
    refreshProgress(size_t(id));
}

void SkinManager::setPrice(int id, int val) {
    if (id < 0 || size_t(id) >= skinModels.size()) return;
    skinModels[size_t(id)].price = val;
    showPrice(skinModels[size_t(id)]);
}

void SkinManager::setSkinMenuGoldText(int val) {
    skinMenuGoldReward = val;
    if (engine::Text* t = skinMenuGoldText.get()) t->setText("+" + std::to_string(val));
}

void SkinManager::checkAndShowSkinEarnPanel() {
    if (skinMode() && isProperToShow(savedLevel())) DialogQueue::openDialog(levelEndBoosterSkin);
}

void SkinManager::sendItToAdForEarnSkin() {
    GlobalVariables* h = hub();
    if (!h || !h->adManager) return;
    // The event is logged only when a video is ready, but the video is requested either way. A
    // failure in analytics is caught so that it cannot stop the request.
    if (h->adManager->isRewardedReady()) {
        try {
            if (auto* a = scene().services().analytics) a->logEvent("rewarded_skin_earn");
        } catch (const std::exception& e) {
            engine::log(std::string("***Level Log Err:") + e.what());
        }
    }
    h->adManager->showRewarded(AdManager::REWARD_TYPE_SKINEARN);
}

// Stray spaces around the earned key are tolerated. An unknown key unlocks nothing, yet the offer
// is still closed and the skin panel still opened.
void SkinManager::earnSkinAfterAd() {
    show(levelEndBoosterSkin, false);
    if (SkinModel* m = getSkinByKey(trim(earnedSkin))) {
        unlockSkin(*m);
        refreshAll();
    }
    GlobalVariables* h = hub();
    if (h && h->gameButtonManager) h->gameButtonManager->openNewSkinPanel();
}

void SkinManager::loseSkinButton() {
    show(levelEndBoosterSkin, false);
}

// Gives the start and end of a progress step: the percentage one level back and the one at the
// saved level. With skins at levels 5 and 10 and saved level 8, these are 40 and 60.
void SkinManager::setCurrentTarget() {
    previousPercent = calculatePercent(-1);
    targetPercent = calculatePercent(0);
}

// The offset shifts only the level being measured. The two skins around it are chosen from the
// saved level, so both calls from setCurrentTarget use the same span. A result of 0, level 0 or a
// missing neighbour gives 1.
int SkinManager::calculatePercent(int targetConstant) {
    try {
        SkinModel* nearest = getNearestSkin();
        if (!nearest) throw engine::MissingObject("no skin ahead");
        SkinModel* previous = getPreviousModel(*nearest);
        if (!previous) throw engine::MissingObject("no skin before " + nearest->key);
        int l = savedLevel() + targetConstant;
        if (l == 0) return 1;
        engine::log("Target Constant: " + std::to_string(targetConstant) +
                    " nearestLevel: " + std::to_string(nearest->unlockLevel));
        engine::log("Target Constant: " + std::to_string(targetConstant) +
                    " currentLevel: " + std::to_string(l));
        // The sums are done in long long because multiplying the level difference by 100 could
        // overflow an int. Two skins with the same unlock level would make the span 0, so that
        // case skips the division.
        long long span = static_cast<long long>(nearest->unlockLevel) - previous->unlockLevel;
        int result = span == 0
                         ? 0
                         : engine::boundedInt((static_cast<long long>(l) - previous->unlockLevel) *
                                              100 / span);
        return result == 0 ? 1 : result;
    } catch (const std::exception& e) {
        engine::log(std::string("calculatePercent: ") + e.what());
        return 1;
    }
}

// Returns the first match in list order, so it is the nearest only while unlock levels rise along
// the list. The second pass keeps the last skin for one more level: if it unlocks at 20, level 21
// still finds it and level 22 gets null.
SkinModel* SkinManager::getNearestSkin() {
    const int level = savedLevel();
    for (SkinModel& m : skinModels)
        if (m.unlockLevel >= level) return &m;
    for (SkinModel& m : skinModels)
        if (m.unlockLevel >= level - 1) return &m;
    return nullptr;
}

// The first skin has none before it and gives null, which callers must check.
SkinModel* SkinManager::getPreviousModel(const SkinModel& model) {
    int id = model.id - 1;
    if (id < 0 || size_t(id) >= skinModels.size()) return nullptr;
    return &skinModels[size_t(id)];
}

SkinModel* SkinManager::getLatestSkin() {
    return skinModels.empty() ? nullptr : &skinModels.back();
}

// True on the level right after a skin's unlock level; the argument is ignored and the saved level
// is read instead. With skins at 1, 5 and 10, level 6 finds 10 as the nearest and 5 before it, so
// it matches, while level 7 does not.
bool SkinManager::isProperToShow(int) {
    try {
        const int level = savedLevel();
        SkinModel* last = getLatestSkin();
        if (!last) throw engine::MissingObject("no skins");
        // Tested on its own because past the last skin the nearest one is the last itself, and the
        // skin before it would not match.
        if (level == last->unlockLevel + 1) return true;
        SkinModel* nearest = getNearestSkin();
        if (!nearest) return false;
        SkinModel* before = getPreviousModel(*nearest);
        return before && level == before->unlockLevel + 1;
    } catch (const std::exception& e) {
        engine::log(std::string("isProperToShow: ") + e.what());
        return false;
    }
}

SkinModel* SkinManager::getSkinByKey(const std::string& key) {
    auto it = models.find(key);
    if (it != models.end()) return it->second;
    // The scan covers a key that is not in the map, for example before initSkin has filled it.
    for (SkinModel& m : skinModels)
        if (m.key == key) return &m;
    return nullptr;
}

// Redraws a skin's buttons from the current choice and its unlock flag. For the chosen skin it
// also dresses the ball, so refreshing the whole list reapplies the look.
void SkinManager::checkModel(SkinModel& model) {
    const bool chosen = current == model.id;
    ObjRef button = objectOf(model.button);
    if (auto* img = button ? button->getComponent<engine::Image>() : nullptr)
        img->color = chosen ? kChosenTint : engine::Color::white();
    if (chosen) {
        currentSkin = &model;
        applyLook(model);
        // A chosen skin counts as unlocked. This has to come before the flag is read below, or its
        // lock and price would still be drawn.
        unlockSkin(model);
    }
    show(childOf(objectOf(model.buttonNew), "selected"), chosen);
    show(childOf(objectOf(model.buttonNew2), "selected"), chosen);
    if (model.key == "default") return;
    const bool locked = model.unlocked != 1;
    show(childOf(objectOf(model.buttonNew), "lockblack"), locked);
    show(childOf(objectOf(model.buttonNew), "Icon_Lock"), locked);
    show(childOf(objectOf(model.buttonNew2), "price"), locked);
}

// The ball wears the skin: body, trail and the decoration on its "Square".
void SkinManager::applyLook(const SkinModel& model) {
    GlobalVariables* h = hub();
    ObjRef ball = h ? h->player : ObjRef{};
    if (!ball || !model.prefab) return;
    auto* from = model.prefab->getComponent<engine::SpriteRenderer>();
    auto* to = ball->getComponent<engine::SpriteRenderer>();
    if (from && to) copySprite(*from, *to);
    auto* trailFrom = model.prefab->getComponent<engine::TrailRenderer>();
    auto* trailTo = ball->getComponent<engine::TrailRenderer>();
    if (trailFrom && trailTo) {
        trailTo->startColor = trailFrom->startColor;
        trailTo->time = trailFrom->time;
        trailTo->endColor = trailFrom->endColor;
    }
    ObjRef square = ball->find("Square");
    if (!square) return;
    // A skin without a child has no decoration, so the one left by the previous skin is hidden.
    // Only the first child of a prefab is used.
    if (model.prefab->childCount() == 0) {
        square->setActive(false);
        return;
    }
    square->setActive(true);
    ObjRef deco = model.prefab->child(0);
    auto* decoFrom = deco->getComponent<engine::SpriteRenderer>();
    auto* decoTo = square->getComponent<engine::SpriteRenderer>();
    if (decoFrom && decoTo) {
        copySprite(*decoFrom, *decoTo);
        decoTo->size = decoFrom->size;
    }
    // Local values are copied, so the decoration sits on the ball as it sits on the prefab.
    square->setLocalScale(deco->localScale());
    square->setLocalRotation(deco->localRotation());
    square->setLocalPosition(deco->localPosition());
}

void SkinManager::setSlider(SkinModel& model, const SkinModel& next) {
    showProgress(model, next);
    engine::log("******" + model.key + " -> " + std::to_string(model.unlockLevel));
}

void SkinManager::showProgress(const SkinModel& model, const SkinModel& next) {
    showUnlockLevel(model);
    engine::Slider* slider = model.slider.get();
    if (!slider) return;
    const int level = savedLevel();
    // The two tests leave only levels from this skin's up to just below the next one's, so the
    // divisor is at least 1. With unlock levels 5 and 10, level 7 sets the bar to 0.4.
    if (level >= next.unlockLevel)
        slider->setValue(1);
    else if (level < model.unlockLevel)
        slider->setValue(0);
    else
        slider->setValue(float(level - model.unlockLevel) /
                         float(next.unlockLevel - model.unlockLevel));
}

}  // namespace tumbrix
