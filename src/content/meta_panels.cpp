// The long-running goals around the levels: the collectable sets (their items, the
// collection display on the menu and the set reward), the buildings' reward panels and the
// flag count on the menu, and the level-block progress on the level-complete panels.

#include <cmath>
#include <string>

#include "combat/time_and_destroy.h"
#include "content/booster_icons.h"
#include "content/hub_call.h"
#include "content/on_open.h"
#include "content/palette.h"
#include "content/panel_parts.h"
#include "content/screens.h"
#include "core/global_variables.h"
#include "economy/booster_mission_manager.h"
#include "economy/skin_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/building_manager.h"
#include "levels/collectable_listener.h"
#include "levels/collectable_manager.h"
#include "levels/level_generator.h"
#include "levels/mid_task_manager.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "ui/game_button_manager.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Shape;
using engine::Vec2;

namespace {

constexpr int kItemOrder = 6;

// ---- the four sets ----

struct SetLook {
    const char* name;
    const char* title;
    Color top;
    Color bottom;
};

const SetLook kSets[] = {
    {"egg", "EGGS", Color::hex(0xfff6e0), Color::hex(0xf2b880)},
    {"key", "KEYS", Palette::goldTop, Palette::goldBottom},
    {"nal", "HORSESHOES", Color::hex(0xdfe8ff), Color::hex(0x7d8fc7)},
    {"star", "STARS", Color::hex(0xfff35c), Palette::orangeTop},
};

// The U of a horseshoe, open at the bottom.
std::vector<Vec2> horseshoe(float outer, float inner) {
    std::vector<Vec2> pts;
    const int n = 14;
    const float from = -40, to = 220;
    for (int i = 0; i <= n; ++i) {
        float a = (from + (to - from) * float(i) / n) * engine::kPi / 180;
        pts.push_back({outer * std::cos(a), outer * std::sin(a)});
    }
    for (int i = n; i >= 0; --i) {
        float a = (from + (to - from) * float(i) / n) * engine::kPi / 180;
        pts.push_back({inner * std::cos(a), inner * std::sin(a)});
    }
    return pts;
}

// The symbol of set `i` in the world, on `o`.
void itemSymbol(GameContent& c, ObjRef o, int i) {
    const SetLook& s = kSets[i];
    auto piece = [&](const char* name, Vec2 at, Vec2 size, Shape shape, Color colour, int order,
                     float rot = 0) {
        ObjRef p = c.world.piece(name, o, {at.x, at.y, 0}, shape, size, colour, order);
        p->setLocalRotation(rot);
        return p->getComponent<engine::SpriteRenderer>();
    };
    switch (i) {
        case 0:
            c.world.gradientSprite(c.world.object("shell", o, {0, 0, 0}), Shape::Ellipse,
                                   {0.5f, 0.64f}, s.bottom, s.top, kItemOrder);
            piece("spot", {-0.1f, 0.1f}, {0.12f, 0.12f}, Shape::Circle, Palette::pink,
                  kItemOrder + 1);
            piece("spot", {0.12f, -0.08f}, {0.09f, 0.09f}, Shape::Circle, Palette::cyan,
                  kItemOrder + 1);
            piece("spot", {0.02f, -0.2f}, {0.08f, 0.08f}, Shape::Circle, Palette::lime,
                  kItemOrder + 1);
            break;
        case 1:
            piece("bow", {-0.17f, 0}, {0.34f, 0.34f}, Shape::Ring, s.bottom, kItemOrder)
                ->thickness = 0.09f;
            piece("shaft", {0.12f, 0}, {0.42f, 0.1f}, Shape::Rect, s.bottom, kItemOrder);
            piece("tooth", {0.22f, -0.08f}, {0.07f, 0.14f}, Shape::Rect, s.bottom, kItemOrder);
            piece("tooth", {0.31f, -0.08f}, {0.07f, 0.12f}, Shape::Rect, s.bottom, kItemOrder);
            piece("shine", {-0.17f, 0.1f}, {0.1f, 0.05f}, Shape::Ellipse, s.top, kItemOrder + 1);
            break;
        case 2: {
            auto* shoe = c.world.gradientSprite(c.world.object("shoe", o, {0, 0, 0}), Shape::Custom,
                                                {1, 1}, s.bottom, s.top, kItemOrder);
            shoe->customPoints = horseshoe(0.3f, 0.17f);
            for (int k = 0; k < 4; ++k) {
                float a = (-10.0f + 65.0f * float(k)) * engine::kPi / 180;
                piece("nail", {0.235f * std::cos(a), 0.235f * std::sin(a)}, {0.05f, 0.05f},
                      Shape::Circle, Palette::navy, kItemOrder + 1);
            }
            break;
        }
        default: {
            auto* star = c.world.gradientSprite(c.world.object("star", o, {0, 0, 0}), Shape::Star,
                                                {0.62f, 0.62f}, s.bottom, s.top, kItemOrder);
            star->points = 5;
            star->innerRatio = 0.5f;
            break;
        }
    }
}

// A dropped item: it pops up and falls; the ball or a spear collects it.
ObjRef itemTemplate(GameContent& c, int i) {
    ObjRef item = c.scene.createTemplate(std::string("collectable-") + kSets[i].name);
    item->setTag("collectable");
    c.world
        .sprite(item, Shape::Circle, {0.9f, 0.9f}, kSets[i].top.withAlpha(0.28f), kItemOrder - 1)
        ->outlineWidth = 0;
    itemSymbol(c, item, i);
    auto* body = item->addComponent<engine::Rigidbody2D>();
    // It pops up, then sinks slowly enough to be caught in the same area.
    body->mass = 4;
    body->gravityScale = 0.2f;
    body->linearDrag = 2;
    body->angularDrag = 1;
    auto* circle = item->addComponent<engine::CircleCollider2D>();
    circle->radius = 0.42f;
    circle->bounciness = 0.4f;
    item->addComponent<CollectableListener>();
    // Shown on the very first item ever dropped.
    ObjRef hint = c.world.object("hint", item, {0, 0.95f, 0});
    c.world.text(hint, "CATCH IT!", 0.45f, Palette::goldTop)->sortingOrder = kItemOrder + 2;
    c.world
        .piece("arrow", hint, {0, -0.38f, 0}, Shape::Triangle, {0.3f, 0.22f}, Palette::goldTop,
               kItemOrder + 2)
        ->setLocalRotation(180);
    hint->setActive(false);
    return item;
}

ObjRef sparkle(GameContent& c, const char* name, Color from, Color to) {
    ObjRef o = c.scene.createTemplate(name);
    o->addComponent<TimeAndDestroy>()->destroyTime = 1.2f;
    auto* p = o->addComponent<engine::ParticleBurst>();
    p->count = 18;
    p->speedMin = 2;
    p->speedMax = 5;
    p->startColor = from;
    p->endColor = to;
    p->startSize = 0.28f;
    p->endSize = 0;
    p->lifetime = 0.7f;
    p->damping = 0.2f;
    p->gravity = 2;
    p->shape = Shape::Star;
    p->destroyWhenDone = true;
    p->sortingOrder = 20;
    return o;
}

// The UI symbol of set `i` on a round badge; locked sets show the badge black.
void uiSymbol(GameContent& c, ObjRef badge, int i, float d) {
    const Color w = Color::white();
    switch (i) {
        case 0:
            c.ui.shape("egg", badge, {0, 0}, {d * 0.46f, d * 0.6f}, "ellipse", w);
            c.ui.shape("spot", badge, {-d * 0.08f, d * 0.1f}, {d * 0.1f, d * 0.1f}, "circle",
                       Palette::pink);
            c.ui.shape("spot", badge, {d * 0.09f, -d * 0.04f}, {d * 0.08f, d * 0.08f}, "circle",
                       Palette::cyan);
            c.ui.shape("spot", badge, {-d * 0.02f, -d * 0.16f}, {d * 0.07f, d * 0.07f}, "circle",
                       Palette::lime);
            break;
        case 1:
            c.ui.image(c.ui.rect("bow", badge, {-d * 0.16f, 0}, {d * 0.3f, d * 0.3f}), "ring", w)
                ->thickness = d * 0.08f;
            c.ui.shape("shaft", badge, {d * 0.1f, 0}, {d * 0.36f, d * 0.09f}, "rect", w);
            c.ui.shape("tooth", badge, {d * 0.2f, -d * 0.07f}, {d * 0.07f, d * 0.13f}, "rect", w);
            break;
        case 2: {
            ObjRef shoe = c.ui.rect("shoe", badge, {0, 0}, {d * 0.56f, d * 0.56f});
            engine::Image* img = c.ui.image(shoe, "ring", w);
            img->thickness = d * 0.11f;
            img->fillMethod = engine::FillMethod::Radial360;
            img->fillOrigin = 0;
            img->setFillAmount(0.78f);
            shoe->setLocalRotation(-40);
            break;
        }
        default:
            c.ui.shape("star", badge, {0, 0}, {d * 0.62f, d * 0.62f}, "star", w);
            break;
    }
}

// A set's icon: a badge with the symbol and its count under it (the child "Text").
ObjRef setIcon(GameContent& c, const std::string& name, ObjRef parent, int i, Vec2 at, float d,
               bool withText) {
    ObjRef badge = c.ui.rect(name, parent, at, {d, d});
    c.ui.gradient(badge, "circle", kSets[i].top, kSets[i].bottom);
    ObjRef rim = c.ui.stretched("rim", badge);
    c.ui.image(rim, "ring", Palette::outline.withAlpha(0.5f))->thickness = d * 0.05f;
    uiSymbol(c, badge, i, d);
    if (withText) c.ui.label("Text", badge, "0/0", 48, {0, -d * 0.5f - 24}, {170, 52});
    return badge;
}

void buildCollection(GameContent& c, ObjRef startPanel) {
    CollectableManager& cm = c.get<CollectableManager>();
    ObjRef column = c.ui.rect("collection", startPanel, {-460, -80}, {160, 620});
    c.ui.image(column, "rounded", Palette::well.withAlpha(0.8f), 50);
    c.ui.label("title", column, "SETS", 48, {0, 265}, {150, 60}, Palette::textSoft);
    for (int i = 0; i < 4; ++i) {
        Collectable set;
        set.name = kSets[i].name;
        set.UIItem = setIcon(c, std::string("set-") + kSets[i].name, column, i,
                             {0, 170.0f - 140.0f * float(i)}, 90, true);
        set.prefab = itemTemplate(c, i);
        cm.collectables.push_back(set);
    }
    cm.collectEffect = sparkle(c, "collectEffect", Palette::goldTop, Palette::pink.withAlpha(0));
    cm.collectEffect2 = sparkle(c, "collectEffect2", Color::white(), Palette::goldTop.withAlpha(0));
}

void buildCollectReward(GameContent& c) {
    CollectableManager& cm = c.get<CollectableManager>();
    ObjRef card;
    ObjRef panel = c.ui.modal("collectRewardPanel", c.popupCanvas, "SET COMPLETE!", {900, 1060},
                              ButtonStyle::gold(), &card, {0, 20});
    c.ui.label("text", card, "You collected them all!", 56, {0, 350}, {800, 80}, Palette::textSoft);
    prizeGlow(c, card, {0, 140}, 480);
    ObjRef* icons[] = {&cm.collectRewardEgg, &cm.collectRewardKey, &cm.collectRewardNal,
                       &cm.collectRewardStar};
    for (int i = 0; i < 4; ++i) {
        ObjRef holder =
            c.ui.rect(std::string("reward-") + kSets[i].name, card, {0, 140}, {400, 400});
        setIcon(c, "icon", holder, i, {0, 20}, 280, false);
        c.ui.label("name", holder, kSets[i].title, 64, {0, -175}, {600, 90}, Palette::goldTop);
        holder->setActive(false);
        *icons[i] = holder;
    }
    ObjRef prize = c.ui.rect("prize", card, {0, -150}, {420, 110});
    c.ui.image(prize, "rounded", Palette::well.withAlpha(0.9f), 55);
    c.ui.coin("coin", prize, {-120, 0}, 86);
    c.ui.label("amount", prize, "+1000", 76, {50, 0}, {260, 100}, Palette::goldTop);
    c.ui.button(
        "claimReward", card, "CLAIM", {0, -340}, {600, 170}, ButtonStyle::green(),
        HubCall::manager<CollectableManager>(&GlobalVariables::collectableManager,
                                             [](CollectableManager& m) { m.claimReward(); }),
        80);
    panel->setActive(false);
    cm.collectRewardPanel = panel;
}

// ---- buildings ----

// A waving flag on a pole.
ObjRef flagIcon(GameContent& c, const std::string& name, ObjRef parent, Vec2 at, float h) {
    ObjRef f = c.ui.rect(name, parent, at, {h, h});
    c.ui.shape("pole", f, {-h * 0.3f, 0}, {h * 0.08f, h}, "rounded", Palette::greyTop, h * 0.04f);
    ObjRef cloth = c.ui.rect("cloth", f, {h * 0.05f, h * 0.22f}, {h * 0.58f, h * 0.5f});
    c.ui.gradient(cloth, "triangle", Palette::redTop, Palette::redBottom);
    cloth->setLocalRotation(-90);
    c.ui.shape("knob", f, {-h * 0.3f, h * 0.52f}, {h * 0.16f, h * 0.16f}, "circle",
               Palette::goldTop);
    return f;
}

void buildFlagBadge(GameContent& c, ObjRef startPanel) {
    BuildingManager& bm = c.get<BuildingManager>();
    ObjRef badge = c.ui.rect("buildingButton", startPanel, {460, 100}, {160, 260});
    c.ui.image(badge, "rounded", Palette::well.withAlpha(0.8f), 50);
    c.ui.label("title", badge, "FLAGS", 48, {0, 90}, {150, 60}, Palette::textSoft);
    flagIcon(c, "flag", badge, {0, 5}, 100);
    ObjRef count = c.ui.label("count", badge, "0", 64, {0, -85}, {150, 80}, Palette::goldTop);
    bm.mainButton = badge;
    bm.mainButtonText = count->getComponent<engine::Text>();
}

std::function<void()> onBuildings(void (BuildingManager::*action)()) {
    return HubCall::manager<BuildingManager>(&GlobalVariables::buildingManager,
                                             [action](BuildingManager& b) { (b.*action)(); });
}

// The flag panel after a building falls, showing the total.
ObjRef buildFlagPanel(GameContent& c) {
    ObjRef card;
    ObjRef panel = c.ui.modal("buildingRewardPanel", c.popupCanvas, "KNOCKED DOWN!", {900, 1000},
                              ButtonStyle::red(), &card, {0, 20});
    prizeGlow(c, card, {0, 170}, 440);
    flagIcon(c, "flag", card, {0, 170}, 300);
    c.ui.label("gain", card, "+1 FLAG", 80, {0, -60}, {700, 100}, Palette::goldTop);
    ObjRef total =
        c.ui.label("total", card, "FLAGS: 0", 56, {0, -160}, {700, 80}, Palette::textSoft);
    onOpen(panel).actions.push_back([total] {
        GlobalVariables* hub = GlobalVariables::instance;
        if (!hub || !hub->buildingManager) return;
        if (auto* t = total->getComponent<engine::Text>())
            t->setText("FLAGS: " + std::to_string(hub->buildingManager->collectedFlags));
    });
    c.ui.button("claimFlag", card, "CLAIM", {0, -360}, {600, 170}, ButtonStyle::green(),
                onBuildings(&BuildingManager::claim), 80);
    panel->setActive(false);
    return panel;
}

// The castle booster: a hammer for the next level free, or three for a video.
ObjRef buildCastleBoosterPanel(GameContent& c) {
    ObjRef card;
    ObjRef panel = c.ui.modal("castleBoosterPanel", c.popupCanvas, "KNOCKED DOWN!", {900, 1240},
                              ButtonStyle::red(), &card, {0, 20});
    c.ui.label("text", card, "Take a hammer with you!", 56, {0, 430}, {800, 80}, Palette::textSoft);
    prizeGlow(c, card, {0, 180}, 440);
    boosterIcon(c.ui, "icon", card, {0, 180}, 300, BoosterIcon::Musta);
    flagIcon(c, "flag", card, {170, 330}, 130);
    ObjRef watch =
        c.ui.button("watch", card, "HAMMER x3", {0, -140}, {640, 170}, ButtonStyle::green(),
                    onBuildings(&BuildingManager::claimCastleBoosterAdsToWatch), 72);
    c.ui.videoBadge("ad", watch, {245, 6}, 60);
    c.ui.button("claimFree", card, "HAMMER x1", {0, -340}, {560, 150}, ButtonStyle::gold(),
                onBuildings(&BuildingManager::claimCastleBoosterFree), 64);
    panel->setActive(false);
    return panel;
}

// ---- the block of four levels ----

// Four level circles joined by a track, each with its mark of completion.
void blockRow(GameContent& c, ObjRef parent, std::vector<ObjRef>& levels,
              std::vector<ObjRef>& marks, float spacing, float d) {
    c.ui.shape("track", parent, {0, 0}, {spacing * 3, 14}, "rounded", Palette::navyLight, 7);
    for (int i = 0; i < 4; ++i) {
        ObjRef level = c.ui.rect("level" + std::to_string(i + 1), parent,
                                 {spacing * (float(i) - 1.5f), 0}, {d, d});
        c.ui.gradient(level, "circle", Palette::blueTop, Palette::blueBottom);
        ObjRef done = c.ui.rect("completed", level, {0, 0}, {d, d});
        c.ui.gradient(done, "circle", Palette::greenTop, Palette::greenBottom);
        c.ui.label("text", level, std::to_string(i + 1), 48, {0, 0}, {d, d});
        done->setActive(false);
        levels.push_back(level);
        marks.push_back(done);
    }
}

void buildBlockProgress(GameContent& c) {
    MidTaskManager& mt = c.get<MidTaskManager>();
    LevelGenerator& lg = *c.levels;
    auto initTask = [] {
        GlobalVariables* hub = GlobalVariables::instance;
        if (hub && hub->midTaskManager) hub->midTaskManager->initTask();
    };
    // Above the card, over the shade.
    if (ObjRef panel = lg.levelCompPanel3) {
        ObjRef area = c.ui.rect("progressArea", panel, {0, 855}, {760, 110});
        c.ui.image(area, "rounded", Palette::well.withAlpha(0.9f), 55);
        blockRow(c, area, mt.levelObject, mt.completedObject, 180, 88);
        mt.progressPanel = area;
        onOpen(lg.levelCompPanel3).actions.push_back(initTask);
    }
    if (ObjRef panel = lg.levelCompPanel3plus) {
        ObjRef area = c.ui.rect("progressArea", panel, {0, 900}, {760, 100});
        c.ui.image(area, "rounded", Palette::well.withAlpha(0.9f), 50);
        blockRow(c, area, mt.levelObjectNew, mt.completedObjectNew, 180, 80);
        // Shown with the gift-pack schedule only, like the old layout.
        onOpen(lg.levelCompPanel3plus).actions.push_back([area, initTask] {
            initTask();
            GlobalVariables* hub = GlobalVariables::instance;
            area->setActive(hub && hub->giftpackOn);
        });
    }
}

// ---- booster missions ----

std::function<void()> onMissions(void (BoosterMissionManager::*action)()) {
    return HubCall::manager<BoosterMissionManager>(
        &GlobalVariables::boosterMissionManager,
        [action](BoosterMissionManager& m) { (m.*action)(); });
}

// The unlock button of a locked display: a coin and the price.
ObjRef unlockButton(GameContent& c, ObjRef parent, Vec2 at, Vec2 size) {
    ObjRef b = c.ui.button("unlockMission", parent, "", at, size, ButtonStyle::gold(), nullptr);
    b->find("label")->setActive(false);
    c.ui.coin("coin", b, {-size.x * 0.22f, 4}, size.y * 0.62f);
    c.ui.label("price", b, "1000", 50, {size.x * 0.14f, 4}, {size.x * 0.6f, size.y * 0.8f});
    ObjRef self = b;
    b->getComponent<engine::Button>()->onClick.add(HubCall::manager<BoosterMissionManager>(
        &GlobalVariables::boosterMissionManager,
        [self](BoosterMissionManager& m) { m.unlockMission(self); }));
    return b;
}

// The icon spot of a mission display: "progressbar" / "Image" holding the marker "item" and
// the container "thearea" the reward booster's icon goes into.
void iconSpot(GameContent& c, ObjRef parent, Vec2 at, float d) {
    ObjRef bar = c.ui.rect("progressbar", parent, at, {d, d});
    ObjRef image = c.ui.rect("Image", bar, {0, 0}, {d, d});
    c.ui.image(image, "circle", Palette::navyLight);
    ObjRef item = c.ui.rect("item", image, {0, 0}, {d, d});
    item->setLocalScale(d / 180.0f);
    c.ui.rect("thearea", image, {0, 0}, {d, d});
}

struct MissionDisplay {
    ObjRef locked;
    ObjRef mission;
    engine::Slider* slider;
    engine::Text* text;
};

// A wide display: caption and unlock button, or the reward icon, the bar and "LVL n/m".
MissionDisplay wideMission(GameContent& c, const std::string& name, ObjRef parent, Vec2 at) {
    MissionDisplay d{};
    ObjRef root = c.ui.rect(name, parent, at, {820, 100});
    d.locked = c.ui.rect("lockedArea", root, {0, 0}, {820, 100});
    c.ui.image(d.locked, "rounded", Palette::well.withAlpha(0.9f), 50);
    c.ui.label("caption", d.locked, "BOOSTER MISSION", 50, {-160, 0}, {480, 80}, Palette::textSoft);
    unlockButton(c, d.locked, {265, 0}, {260, 84});
    d.mission = c.ui.rect("missionArea", root, {0, 0}, {820, 100});
    c.ui.image(d.mission, "rounded", Palette::well.withAlpha(0.9f), 50);
    iconSpot(c, d.mission, {-355, 0}, 86);
    d.slider =
        c.ui.bar("bar", d.mission, {-60, 0}, {420, 48}, Palette::greenTop, Palette::greenBottom, 0);
    d.text = c.ui.label("text", d.mission, "LVL 1/30", 50, {275, 0}, {240, 80}, Palette::goldTop)
                 ->getComponent<engine::Text>();
    d.mission->setActive(false);
    return d;
}

// A narrow display for the menu's side column.
MissionDisplay narrowMission(GameContent& c, ObjRef parent, Vec2 at) {
    MissionDisplay d{};
    ObjRef root = c.ui.rect("missionDisplay", parent, at, {160, 300});
    d.locked = c.ui.rect("lockedArea", root, {0, 0}, {160, 300});
    c.ui.image(d.locked, "rounded", Palette::well.withAlpha(0.8f), 50);
    c.ui.label("caption", d.locked, "TASK", 48, {0, 110}, {150, 60}, Palette::textSoft);
    boosterIcon(c.ui, "icon", d.locked, {0, 15}, 100, BoosterIcon::TwinSpear);
    unlockButton(c, d.locked, {0, -95}, {150, 80})->find("coin")->setActive(false);
    d.mission = c.ui.rect("missionArea", root, {0, 0}, {160, 300});
    c.ui.image(d.mission, "rounded", Palette::well.withAlpha(0.8f), 50);
    c.ui.label("caption", d.mission, "TASK", 48, {0, 110}, {150, 60}, Palette::textSoft);
    iconSpot(c, d.mission, {0, 20}, 100);
    d.text = c.ui.label("text", d.mission, "1/30", 48, {0, -62}, {150, 56}, Palette::goldTop)
                 ->getComponent<engine::Text>();
    d.slider = c.ui.bar("bar", d.mission, {0, -112}, {130, 30}, Palette::greenTop,
                        Palette::greenBottom, 0);
    d.mission->setActive(false);
    return d;
}

void buildMissions(GameContent& c, ObjRef startPanel) {
    BoosterMissionManager& bm = c.get<BoosterMissionManager>();
    GameButtonManager& gbm = *c.buttons;
    MissionDisplay shown[3];
    // In the upgrade area's layout with the boosters on top, where it has room over START.
    ObjRef upgradeCard = c.get<UpgradeManager>().panelNew;
    ObjRef skinCard = gbm.newSkinPanel ? gbm.newSkinPanel->find("card") : ObjRef{};
    if (!upgradeCard || !skinCard || !startPanel) return;
    shown[0] = wideMission(c, "missionDisplay", upgradeCard, {0, -562});
    shown[1] = wideMission(c, "missionDisplay", skinCard, {0, -445});
    shown[2] = narrowMission(c, startPanel, {460, -250});
    ObjRef* locked[] = {&bm.lockedArea1, &bm.lockedArea2, &bm.lockedArea3};
    ObjRef* missions[] = {&bm.missionArea1, &bm.missionArea2, &bm.missionArea3};
    engine::Ref<engine::Slider>* sliders[] = {
        &bm.boosterProgressSlider1, &bm.boosterProgressSlider2, &bm.boosterProgressSlider3};
    engine::Ref<engine::Text>* texts[] = {&bm.boosterProgressText1, &bm.boosterProgressText2,
                                          &bm.boosterProgressText3};
    for (int i = 0; i < 3; ++i) {
        *locked[i] = shown[i].locked;
        *missions[i] = shown[i].mission;
        *sliders[i] = shown[i].slider;
        *texts[i] = shown[i].text;
    }
    // Each menu that carries a display shows the mission's state when it opens.
    for (ObjRef panel : {gbm.upgradeArea, gbm.newSkinPanel, c.buttons->startPanel})
        onOpen(panel).actions.push_back(onMissions(&BoosterMissionManager::initMissionArea));
}

}  // namespace

void buildMetaPanels(GameContent& c) {
    ObjRef startPanel =
        c.buttons->startPanel ? c.buttons->startPanel->find("startPanel") : ObjRef{};
    if (startPanel) {
        buildCollection(c, startPanel);
        buildFlagBadge(c, startPanel);
    }
    buildMissions(c, startPanel);
    buildCollectReward(c);
    BuildingManager& bm = c.get<BuildingManager>();
    bm.rewardPanel = buildFlagPanel(c);
    bm.rewardPanel2 = buildCastleBoosterPanel(c);
    buildBlockProgress(c);
    // The level-complete panels show the way to the next skin, so they refresh the skins
    // (a skin whose level was just reached unlocks there).
    LevelGenerator& lg = *c.levels;
    for (ObjRef panel : {lg.levelCompPanel, lg.levelCompPanel2, lg.levelCompPanel3,
                         lg.levelCompPanel3plus, lg.levelCompPanel4}) {
        if (!panel) continue;
        onOpen(panel).actions.push_back(HubCall::manager<SkinManager>(
            &GlobalVariables::skinManager, [](SkinManager& s) { s.initSkin(); }));
    }
}

}  // namespace tumbrix::content
