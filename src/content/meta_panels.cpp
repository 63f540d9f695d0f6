// The long-running goals around the levels: the collectable sets (their items, the
// collection display on the menu and the set reward), the buildings' reward panels and the
// flag count on the menu, and the level-block progress on the level-complete panels.

#include <cmath>
#include <string>

#include "combat/time_and_destroy.h"
#include "content/booster_icons.h"
#include "content/draw_order.h"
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

// ---- the four sets ----

struct SetLook {
    // This short key ends up in object names ("collectable-egg", "set-egg", "reward-egg") and is
    // copied into Collectable::name, so renaming it also changes what any lookup by name must ask
    // for.
    const char* name;
    // Shown as the caption under the big icon on the reward card; the menu column shows icons and
    // counts without it.
    const char* title;
    // The two colours drive both the world item and the UI badge. The world symbol also takes its
    // flat parts from them: the key's body uses bottom and its shine uses top, and the halo behind
    // a dropped item is a faint top.
    Color top;
    Color bottom;
};

// The position in this table is the set's identity. The switches in itemSymbol and uiSymbol, the
// order of CollectableManager::collectables and the icons array in buildCollectReward all rely on
// egg 0, key 1, horseshoe 2, star 3, so reordering or inserting a row means changing them
// together.
const SetLook kSets[] = {
    {"egg", "EGGS", Color::hex(0xfff6e0), Color::hex(0xf2b880)},
    {"key", "KEYS", Palette::goldTop, Palette::goldBottom},
    {"nal", "HORSESHOES", Color::hex(0xdfe8ff), Color::hex(0x7d8fc7)},
    {"star", "STARS", Color::hex(0xfff35c), Palette::orangeTop},
};

// The U of a horseshoe, open at the bottom.
std::vector<Vec2> horseshoe(float outer, float inner) {
    // Builds one closed outline from two arcs around the origin, 15 points on each, 30 in all. The
    // outer arc is walked forwards and the inner one backwards, so each arc's end meets the near
    // end of the other.
    std::vector<Vec2> pts;
    const int n = 14;
    // Degrees, anticlockwise from the right. The arc covers 260 of them and passes the top at 90;
    // the remaining 100, from 220 round to 320, are the opening, centred on 270, straight down.
    const float from = -40, to = 220;
    for (int i = 0; i <= n; ++i) {
        // The cast makes this a float division; with integers i / n would be 0 until the last
        // point. For i = 7 the angle is -40 + 260 * 0.5 = 90 degrees, which gives the point (0,
        // outer).
        float a = (from + (to - from) * float(i) / n) * engine::kPi / 180;
        pts.push_back({outer * std::cos(a), outer * std::sin(a)});
    }
    // Counting down matters: running the inner arc in the same direction as the outer one would
    // make the outline cross itself.
    for (int i = n; i >= 0; --i) {
        float a = (from + (to - from) * float(i) / n) * engine::kPi / 180;
        pts.push_back({inner * std::cos(a), inner * std::sin(a)});
    }
    return pts;
}

// The symbol of set `i` in the world, on `o`.
void itemSymbol(GameContent& c, ObjRef o, int i) {
    // The index is not checked here, so it must be 0 to 3. The switch below would draw a star for
    // any other value, but this read would already be out of bounds.
    const SetLook& s = kSets[i];
    // Adds one flat part as a child of the item and returns its renderer, so that a caller can
    // still set a detail such as the ring's thickness. Parts marked item + 1 are sorted above the
    // body they decorate.
    auto piece = [&](const char* name, Vec2 at, Vec2 size, Shape shape, Color colour, int order,
                     float rot = 0) {
        ObjRef p = c.world.piece(name, o, {at.x, at.y, 0}, shape, size, colour, order);
        p->setLocalRotation(rot);
        return p->getComponent<engine::SpriteRenderer>();
    };
    switch (i) {
        case 0:
            c.world.gradientSprite(c.world.object("shell", o, {0, 0, 0}), Shape::Ellipse,
                                   {0.5f, 0.64f}, s.bottom, s.top, DrawOrder::item);
            piece("spot", {-0.1f, 0.1f}, {0.12f, 0.12f}, Shape::Circle, Palette::pink,
                  DrawOrder::item + 1);
            piece("spot", {0.12f, -0.08f}, {0.09f, 0.09f}, Shape::Circle, Palette::cyan,
                  DrawOrder::item + 1);
            piece("spot", {0.02f, -0.2f}, {0.08f, 0.08f}, Shape::Circle, Palette::lime,
                  DrawOrder::item + 1);
            break;
        case 1:
            // The ring spans x from -0.34 to 0 and the shaft starts at 0.12 - 0.21 = -0.09, so the
            // two overlap and the key reads as one piece.
            piece("bow", {-0.17f, 0}, {0.34f, 0.34f}, Shape::Ring, s.bottom, DrawOrder::item)
                ->thickness = 0.09f;
            piece("shaft", {0.12f, 0}, {0.42f, 0.1f}, Shape::Rect, s.bottom, DrawOrder::item);
            piece("tooth", {0.22f, -0.08f}, {0.07f, 0.14f}, Shape::Rect, s.bottom, DrawOrder::item);
            piece("tooth", {0.31f, -0.08f}, {0.07f, 0.12f}, Shape::Rect, s.bottom, DrawOrder::item);
            piece("shine", {-0.17f, 0.1f}, {0.1f, 0.05f}, Shape::Ellipse, s.top,
                  DrawOrder::item + 1);
            break;
        case 2: {
            // A custom shape takes its outline from customPoints, filled in just below. The points
            // are already in world units, which is why the size passed here is 1 by 1.
            auto* shoe = c.world.gradientSprite(c.world.object("shoe", o, {0, 0, 0}), Shape::Custom,
                                                {1, 1}, s.bottom, s.top, DrawOrder::item);
            shoe->customPoints = horseshoe(0.3f, 0.17f);
            // The nails sit at -10, 55, 120 and 185 degrees, all inside the arc's -40 to 220.
            // Their radius 0.235 is the middle of the band between 0.17 and 0.3, so it has to move
            // if either radius does.
            for (int k = 0; k < 4; ++k) {
                float a = (-10.0f + 65.0f * float(k)) * engine::kPi / 180;
                piece("nail", {0.235f * std::cos(a), 0.235f * std::sin(a)}, {0.05f, 0.05f},
                      Shape::Circle, Palette::navy, DrawOrder::item + 1);
            }
            break;
        }
        // Index 3, the star, lands here.
        default: {
            auto* star = c.world.gradientSprite(c.world.object("star", o, {0, 0, 0}), Shape::Star,
                                                {0.62f, 0.62f}, s.bottom, s.top, DrawOrder::item);
            star->points = 5;
            star->innerRatio = 0.5f;
            break;
        }
    }
}

// A dropped item: it pops up and falls; the ball or a spear collects it.
ObjRef itemTemplate(GameContent& c, int i) {
    // Builds the template that buildCollection stores as the set's prefab. The root object carries
    // the halo, the body, the collider and the listener, while the symbol and the hint hang below
    // it as children and move with it.
    ObjRef item = c.scene.createTemplate(std::string("collectable-") + kSets[i].name);
    item->setTag("collectable");
    // A faint disc one step behind the symbol. The trailing assignment acts on the renderer that
    // sprite() returns and removes the disc's outline.
    c.world
        .sprite(item, Shape::Circle, {0.9f, 0.9f}, kSets[i].top.withAlpha(0.28f),
                DrawOrder::item - 1)
        ->outlineWidth = 0;
    itemSymbol(c, item, i);
    auto* body = item->addComponent<engine::Rigidbody2D>();
    // It pops up, then sinks slowly enough to be caught in the same area.
    body->mass = 4;
    body->gravityScale = 0.2f;
    // Drag wears down the speed of the pop and also limits how fast the item can sink; with the
    // low gravity scale it sets how long the player has to catch it, so tune the two together.
    body->linearDrag = 2;
    body->angularDrag = 1;
    auto* circle = item->addComponent<engine::CircleCollider2D>();
    // The collider is 0.84 across against the halo's 0.9, so what the player sees and what can be
    // hit nearly agree. Resize one and the other needs the same change.
    circle->radius = 0.42f;
    circle->bounciness = 0.4f;
    item->addComponent<CollectableListener>();
    // Shown on the very first item ever dropped.
    ObjRef hint = c.world.object("hint", item, {0, 0.95f, 0});
    c.world.text(hint, "CATCH IT!", 0.45f, Palette::goldTop)->sortingOrder = DrawOrder::item + 2;
    // Turned by 180 degrees so that the triangle points down at the item. It sits at 0.95 - 0.38 =
    // 0.57 above the item's centre, between the caption and the symbol.
    c.world
        .piece("arrow", hint, {0, -0.38f, 0}, Shape::Triangle, {0.3f, 0.22f}, Palette::goldTop,
               DrawOrder::item + 2)
        ->setLocalRotation(180);
    // Off in the template, so a copy starts without the hint and it has to be switched on for the
    // item that should show it.
    hint->setActive(false);
    return item;
}

// Makes a template for a one-shot burst of 18 stars that shrink to nothing while changing from one
// colour to the other. Passing an end colour with zero alpha makes them fade out as well.
ObjRef sparkle(GameContent& c, const char* name, Color from, Color to) {
    ObjRef o = c.scene.createTemplate(name);
    // The 1.2 seconds outlast the particles' 0.7, so the timer does not cut the burst short. If
    // the lifetime is raised above it, raise this too.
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
    p->sortingOrder = DrawOrder::effect;
    return o;
}

// The UI symbol of set `i` on a round badge; locked sets show the badge black.
void uiSymbol(GameContent& c, ObjRef badge, int i, float d) {
    // All offsets and sizes are fractions of the diameter d, so the same code serves the menu
    // badge at 90 and the reward icon at 280. For d = 90 the egg is 41.4 by 54.
    const Color w = Color::white();
    switch (i) {
        case 0:
            c.ui.shape(
                badge,
                {.name = "egg", .size = {d * 0.46f, d * 0.6f}, .shape = "ellipse", .color = w});
            c.ui.shape(badge, {.name = "spot",
                               .pos = {-d * 0.08f, d * 0.1f},
                               .size = {d * 0.1f, d * 0.1f},
                               .shape = "circle",
                               .color = Palette::pink});
            c.ui.shape(badge, {.name = "spot",
                               .pos = {d * 0.09f, -d * 0.04f},
                               .size = {d * 0.08f, d * 0.08f},
                               .shape = "circle",
                               .color = Palette::cyan});
            c.ui.shape(badge, {.name = "spot",
                               .pos = {-d * 0.02f, -d * 0.16f},
                               .size = {d * 0.07f, d * 0.07f},
                               .shape = "circle",
                               .color = Palette::lime});
            break;
        case 1:
            // As on the world key, the parts overlap: the ring ends at -0.01d and the shaft begins
            // at 0.1d - 0.18d = -0.08d.
            c.ui.image(c.ui.rect(
                           badge,
                           {.name = "bow", .pos = {-d * 0.16f, 0}, .size = {d * 0.3f, d * 0.3f}}),
                       "ring", w)
                ->thickness = d * 0.08f;
            c.ui.shape(badge, {.name = "shaft",
                               .pos = {d * 0.1f, 0},
                               .size = {d * 0.36f, d * 0.09f},
                               .color = w});
            c.ui.shape(badge, {.name = "tooth",
                               .pos = {d * 0.2f, -d * 0.07f},
                               .size = {d * 0.07f, d * 0.13f},
                               .color = w});
            break;
        case 2: {
            ObjRef shoe = c.ui.rect(badge, {.name = "shoe", .size = {d * 0.56f, d * 0.56f}});
            engine::Image* img = c.ui.image(shoe, "ring", w);
            img->thickness = d * 0.11f;
            img->fillMethod = engine::FillMethod::Radial360;
            img->fillOrigin = 0;
            // The horseshoe is a ring drawn for 0.78 of the circle, 280.8 degrees, which leaves an
            // opening of 79.2.
            img->setFillAmount(0.78f);
            // About half of the 79.2 degree opening, so the turn centres the gap on the point
            // where the fill starts. A different fill amount needs a different angle: half of what
            // is left open.
            shoe->setLocalRotation(-40);
            break;
        }
        default:
            c.ui.shape(
                badge,
                {.name = "star", .size = {d * 0.62f, d * 0.62f}, .shape = "star", .color = w});
            break;
    }
}

// A set's icon: a badge `size` across with the symbol of set `set`, and its count under it
// (the child "Text") when `withCount`.
struct SetIconDef {
    std::string name{};
    Vec2 pos{};
    float size = 0;
    // Index into kSets, 0 to 3, used unchecked for both the colours and the symbol.
    int set = 0;
    bool withCount = false;
};

// Creates the background, the rim and the symbol in that order and returns the badge, so the
// caller can hand it to a manager or leave it as decoration.
ObjRef setIcon(GameContent& c, ObjRef parent, const SetIconDef& def) {
    const int i = def.set;
    const float d = def.size;
    ObjRef badge = c.ui.rect(parent, {.name = def.name, .pos = def.pos, .size = {d, d}});
    c.ui.gradient(badge, "circle", kSets[i].top, kSets[i].bottom);
    ObjRef rim = c.ui.stretched("rim", badge);
    c.ui.image(rim, "ring", Palette::outline.withAlpha(0.5f))->thickness = d * 0.05f;
    uiSymbol(c, badge, i, d);
    // The label's centre lies 24 below the badge's edge. For size 90 that is -45 - 24 = -69, and
    // its box runs from -43 to -95. With the column's step of 140 the next badge begins at -140 +
    // 45 = -95, so the boxes just meet without overlapping.
    if (def.withCount)
        c.ui.label(badge, {.name = "Text",
                           .pos = {0, -d * 0.5f - 24},
                           .size = {170, 52},
                           .text = "0/0",
                           .fontSize = 48});
    return badge;
}

// Builds the menu column and, in the same pass, registers the sets with CollectableManager. The
// sets are appended, so running this twice on one manager would list each of them twice.
void buildCollection(GameContent& c, ObjRef startPanel) {
    CollectableManager& cm = c.get<CollectableManager>();
    ObjRef column =
        c.ui.rect(startPanel, {.name = "collection", .pos = {-460, -80}, .size = {160, 620}});
    c.ui.image(column, "rounded", Palette::well.withAlpha(0.8f), 50);
    c.ui.label(column, {.name = "title",
                        .pos = {0, 265},
                        .size = {150, 60},
                        .text = "SETS",
                        .fontSize = 48,
                        .color = Palette::textSoft});
    // The badge centres come out at 170, 30, -110 and -250 from the middle of the column.
    for (int i = 0; i < 4; ++i) {
        Collectable set;
        set.name = kSets[i].name;
        // The manager gets the badge itself; the count is reached through its child named "Text",
        // so that name is part of the contract.
        set.UIItem = setIcon(c, column,
                             {.name = std::string("set-") + kSets[i].name,
                              .pos = {0, 170.0f - 140.0f * float(i)},
                              .size = 90,
                              .set = i,
                              .withCount = true});
        set.prefab = itemTemplate(c, i);
        // push_back copies the set as it stands, so name, badge and prefab must be filled in
        // before this line.
        cm.collectables.push_back(set);
    }
    cm.collectEffect = sparkle(c, "collectEffect", Palette::goldTop, Palette::pink.withAlpha(0));
    cm.collectEffect2 = sparkle(c, "collectEffect2", Color::white(), Palette::goldTop.withAlpha(0));
}

// Builds one card shared by the four sets. Each set has its own icon and title in a holder, and
// the manager keeps a reference to each holder and to the panel.
void buildCollectReward(GameContent& c) {
    CollectableManager& cm = c.get<CollectableManager>();
    // Filled by modal() through the pointer passed as its last argument; the content below goes
    // onto this card, not onto the panel around it.
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "collectRewardPanel",
                               .title = "SET COMPLETE!",
                               .cardSize = {900, 1060},
                               .cardPos = {0, 20},
                               .accent = ButtonStyle::gold()},
                              &card);
    c.ui.label(card, {.name = "text",
                      .pos = {0, 350},
                      .size = {800, 80},
                      .text = "You collected them all!",
                      .fontSize = 56,
                      .color = Palette::textSoft});
    prizeGlow(c, card, {0, 140}, 480);
    // Addresses of the manager's four fields, in the order of kSets, so the loop can fill them by
    // index. A wrong order here would show another set's icon for a finished set.
    ObjRef* icons[] = {&cm.collectRewardEgg, &cm.collectRewardKey, &cm.collectRewardNal,
                       &cm.collectRewardStar};
    for (int i = 0; i < 4; ++i) {
        ObjRef holder = c.ui.rect(
            card,
            {.name = std::string("reward-") + kSets[i].name, .pos = {0, 140}, .size = {400, 400}});
        setIcon(c, holder, {.name = "icon", .pos = {0, 20}, .size = 280, .set = i});
        c.ui.label(holder, {.name = "name",
                            .pos = {0, -175},
                            .size = {600, 90},
                            .text = kSets[i].title,
                            .fontSize = 64,
                            .color = Palette::goldTop});
        // The four holders lie on exactly the same spot, so all start hidden and no more than one
        // should be active when the panel is shown.
        holder->setActive(false);
        *icons[i] = holder;
    }
    ObjRef prize = c.ui.rect(card, {.name = "prize", .pos = {0, -150}, .size = {420, 110}});
    c.ui.image(prize, "rounded", Palette::well.withAlpha(0.9f), 55);
    c.ui.coin(prize, {.name = "coin", .pos = {-120, 0}, .size = 86});
    // Fixed text, not read from the manager, so a change to the size of the reward has to be
    // repeated here.
    c.ui.label(prize, {.name = "amount",
                       .pos = {50, 0},
                       .size = {260, 100},
                       .text = "+1000",
                       .fontSize = 76,
                       .color = Palette::goldTop});
    c.ui.button(card, {.name = "claimReward",
                       .pos = {0, -340},
                       .size = {600, 170},
                       .caption = "CLAIM",
                       .fontSize = 80,
                       .style = ButtonStyle::green(),
                       .onClick = HubCall::on(&CollectableManager::claimReward)});
    panel->setActive(false);
    cm.collectRewardPanel = panel;
}

// ---- buildings ----

// A waving flag on a pole.
ObjRef flagIcon(GameContent& c, const std::string& name, ObjRef parent, Vec2 at, float h) {
    // Everything scales with h, the height of the pole, so one function draws the flag at 100 on
    // the badge, at 130 on the castle card and at 300 on the flag panel.
    ObjRef f = c.ui.rect(parent, {.name = name, .pos = at, .size = {h, h}});
    c.ui.shape(f, {.name = "pole",
                   .pos = {-h * 0.3f, 0},
                   .size = {h * 0.08f, h},
                   .shape = "rounded",
                   .color = Palette::greyTop,
                   .radius = h * 0.04f});
    ObjRef cloth = c.ui.rect(
        f, {.name = "cloth", .pos = {h * 0.05f, h * 0.22f}, .size = {h * 0.58f, h * 0.5f}});
    c.ui.gradient(cloth, "triangle", Palette::redTop, Palette::redBottom);
    // The turn swaps the cloth's sides: for h = 100 the 58 by 50 triangle becomes 50 long and 58
    // tall, with its point away from the pole.
    cloth->setLocalRotation(-90);
    c.ui.shape(f, {.name = "knob",
                   .pos = {-h * 0.3f, h * 0.52f},
                   .size = {h * 0.16f, h * 0.16f},
                   .shape = "circle",
                   .color = Palette::goldTop});
    return f;
}

// Puts the flag counter on the right side of the menu and gives BuildingManager both the whole
// badge and its number. No click action is attached here.
void buildFlagBadge(GameContent& c, ObjRef startPanel) {
    BuildingManager& bm = c.get<BuildingManager>();
    ObjRef badge =
        c.ui.rect(startPanel, {.name = "buildingButton", .pos = {460, 100}, .size = {160, 260}});
    c.ui.image(badge, "rounded", Palette::well.withAlpha(0.8f), 50);
    c.ui.label(badge, {.name = "title",
                       .pos = {0, 90},
                       .size = {150, 60},
                       .text = "FLAGS",
                       .fontSize = 48,
                       .color = Palette::textSoft});
    flagIcon(c, "flag", badge, {0, 5}, 100);
    ObjRef count = c.ui.label(badge, {.name = "count",
                                      .pos = {0, -85},
                                      .size = {150, 80},
                                      .text = "0",
                                      .fontSize = 64,
                                      .color = Palette::goldTop});
    bm.mainButton = badge;
    // label() returns the object, while the manager wants the Text component on it, hence the
    // lookup.
    bm.mainButtonText = count->getComponent<engine::Text>();
}

// The flag panel after a building falls, showing the total.
ObjRef buildFlagPanel(GameContent& c) {
    // Returns the panel hidden; buildMetaPanels stores it as BuildingManager::rewardPanel.
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "buildingRewardPanel",
                               .title = "KNOCKED DOWN!",
                               .cardSize = {900, 1000},
                               .cardPos = {0, 20},
                               .accent = ButtonStyle::red()},
                              &card);
    prizeGlow(c, card, {0, 170}, 440);
    flagIcon(c, "flag", card, {0, 170}, 300);
    c.ui.label(card, {.name = "gain",
                      .pos = {0, -60},
                      .size = {700, 100},
                      .text = "+1 FLAG",
                      .fontSize = 80,
                      .color = Palette::goldTop});
    ObjRef total = c.ui.label(card, {.name = "total",
                                     .pos = {0, -160},
                                     .size = {700, 80},
                                     .text = "FLAGS: 0",
                                     .fontSize = 56,
                                     .color = Palette::textSoft});
    // The total is read each time the panel is shown, so collectedFlags must be raised before the
    // panel is activated; with 3 collected flags it reads "FLAGS: 3". If the hub or its manager is
    // missing the old text stays. The label is captured by value because the action outlives this
    // function.
    onOpen(panel).actions.push_back([total] {
        GlobalVariables* hub = GlobalVariables::instance;
        if (!hub || !hub->buildingManager) return;
        if (auto* t = total->getComponent<engine::Text>())
            t->setText("FLAGS: " + std::to_string(hub->buildingManager->collectedFlags));
    });
    c.ui.button(card, {.name = "claimFlag",
                       .pos = {0, -360},
                       .size = {600, 170},
                       .caption = "CLAIM",
                       .fontSize = 80,
                       .style = ButtonStyle::green(),
                       .onClick = HubCall::on(&BuildingManager::claim)});
    panel->setActive(false);
    return panel;
}

// The castle booster: a hammer for the next level free, or three for a video.
ObjRef buildCastleBoosterPanel(GameContent& c) {
    // Offers the same booster through two buttons with separate handlers, and returns the panel
    // hidden for use as rewardPanel2. The x3 and x1 in the captions are fixed text and must be
    // kept in step with what the handlers grant.
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "castleBoosterPanel",
                               .title = "KNOCKED DOWN!",
                               .cardSize = {900, 1240},
                               .cardPos = {0, 20},
                               .accent = ButtonStyle::red()},
                              &card);
    c.ui.label(card, {.name = "text",
                      .pos = {0, 430},
                      .size = {800, 80},
                      .text = "Take a hammer with you!",
                      .fontSize = 56,
                      .color = Palette::textSoft});
    prizeGlow(c, card, {0, 180}, 440);
    boosterIcon(c.ui, card,
                {.name = "icon", .pos = {0, 180}, .size = 300, .kind = BoosterIcon::Musta});
    flagIcon(c, "flag", card, {170, 330}, 130);
    // Kept because the video badge below is attached to this button rather than to the card.
    ObjRef watch =
        c.ui.button(card, {.name = "watch",
                           .pos = {0, -140},
                           .size = {640, 170},
                           .caption = "HAMMER x3",
                           .fontSize = 72,
                           .style = ButtonStyle::green(),
                           .onClick = HubCall::on(&BuildingManager::claimCastleBoosterAdsToWatch)});
    c.ui.videoBadge(watch, {.name = "ad", .pos = {245, 6}, .size = 60});
    c.ui.button(card, {.name = "claimFree",
                       .pos = {0, -340},
                       .size = {560, 150},
                       .caption = "HAMMER x1",
                       .fontSize = 64,
                       .style = ButtonStyle::gold(),
                       .onClick = HubCall::on(&BuildingManager::claimCastleBoosterFree)});
    panel->setActive(false);
    return panel;
}

// ---- the block of four levels ----

// Four level circles `diameter` across, `spacing` apart on a track, each with its mark of
// completion; the circles go to `levels` and the marks to `marks`.
struct BlockRowDef {
    // Distance between the centres of neighbouring circles, so it must exceed the diameter to keep
    // them apart.
    float spacing = 0;
    float diameter = 0;
};

// Appends four entries to each vector, and the same index in both means the same level. Nothing is
// cleared first, so the vectors should arrive empty if index 0 is to stand for level 1.
void blockRow(GameContent& c, ObjRef parent, const BlockRowDef& def, std::vector<ObjRef>& levels,
              std::vector<ObjRef>& marks) {
    const float spacing = def.spacing;
    const float d = def.diameter;
    // Four circles have three gaps, so the track runs from the first centre to the last: 540 long
    // for a spacing of 180.
    c.ui.shape(parent, {.name = "track",
                        .size = {spacing * 3, 14},
                        .shape = "rounded",
                        .color = Palette::navyLight,
                        .radius = 7});
    for (int i = 0; i < 4; ++i) {
        // Subtracting 1.5 centres the row: a spacing of 180 gives -270, -90, 90 and 270. With
        // circles of 88 the row is 628 wide and fits the 760 wide area.
        ObjRef level = c.ui.rect(parent, {.name = "level" + std::to_string(i + 1),
                                          .pos = {spacing * (float(i) - 1.5f), 0},
                                          .size = {d, d}});
        c.ui.gradient(level, "circle", Palette::blueTop, Palette::blueBottom);
        // The green disc has the full size of the blue one and covers it when active. It is
        // created before the number so that the digit, a later child, can stay on top of it.
        ObjRef done = c.ui.rect(level, {.name = "completed", .size = {d, d}});
        c.ui.gradient(done, "circle", Palette::greenTop, Palette::greenBottom);
        c.ui.label(level,
                   {.name = "text", .size = {d, d}, .text = std::to_string(i + 1), .fontSize = 48});
        done->setActive(false);
        levels.push_back(level);
        marks.push_back(done);
    }
}

// Gives two of the level-complete panels their own row and fills separate vectors for each,
// levelObject and completedObject for one, levelObjectNew and completedObjectNew for the other. A
// panel that does not exist is skipped.
void buildBlockProgress(GameContent& c) {
    MidTaskManager& mt = c.get<MidTaskManager>();
    LevelGenerator& lg = *c.levels;
    // Captures nothing and looks up the hub when it runs, so it can be copied into both panels'
    // actions and does nothing while the manager is absent.
    auto initTask = [] {
        GlobalVariables* hub = GlobalVariables::instance;
        if (hub && hub->midTaskManager) hub->midTaskManager->initTask();
    };
    // Above the card, over the shade.
    if (ObjRef panel = lg.levelCompPanel3) {
        ObjRef area =
            c.ui.rect(panel, {.name = "progressArea", .pos = {0, 855}, .size = {760, 110}});
        c.ui.image(area, "rounded", Palette::well.withAlpha(0.9f), 55);
        blockRow(c, area, {.spacing = 180, .diameter = 88}, mt.levelObject, mt.completedObject);
        // The manager receives this area but not the one on the other panel, whose visibility is
        // decided by its own opening action below.
        mt.progressPanel = area;
        onOpen(lg.levelCompPanel3).actions.push_back(initTask);
    }
    if (ObjRef panel = lg.levelCompPanel3plus) {
        ObjRef area =
            c.ui.rect(panel, {.name = "progressArea", .pos = {0, 900}, .size = {760, 100}});
        c.ui.image(area, "rounded", Palette::well.withAlpha(0.9f), 50);
        blockRow(c, area, {.spacing = 180, .diameter = 80}, mt.levelObjectNew,
                 mt.completedObjectNew);
        // Shown with the gift-pack schedule only, like the old layout.
        onOpen(lg.levelCompPanel3plus).actions.push_back([area, initTask] {
            initTask();
            GlobalVariables* hub = GlobalVariables::instance;
            // Decided anew on each opening, so a changed giftpackOn takes effect the next time the
            // panel is shown. Without a hub the area is hidden.
            area->setActive(hub && hub->giftpackOn);
        });
    }
}

// ---- booster missions ----

// The unlock button of a locked display: a coin and the price.
ObjRef unlockButton(GameContent& c, ObjRef parent, Vec2 at, Vec2 size) {
    ObjRef b = c.ui.button(
        parent, {.name = "unlockMission", .pos = at, .size = size, .style = ButtonStyle::gold()});
    // The coin and the price take the place of the button's own caption, so its built-in "label"
    // child is switched off.
    b->find("label")->setActive(false);
    // Offsets follow the button's size: at 260 by 84 the coin is 52 across at x = -57.2, and the
    // price is centred at 36.4.
    c.ui.coin(b, {.name = "coin", .pos = {-size.x * 0.22f, 4}, .size = size.y * 0.62f});
    c.ui.label(b, {.name = "price",
                   .pos = {size.x * 0.14f, 4},
                   .size = {size.x * 0.6f, size.y * 0.8f},
                   .text = "1000",
                   .fontSize = 50});
    ObjRef self = b;
    // unlockMission takes the pressed button as its argument, so the plain HubCall::on used for
    // the other buttons does not fit. The lambda holds its own copy of the reference because it
    // runs long after this function has returned.
    b->getComponent<engine::Button>()->onClick.add(HubCall::manager<BoosterMissionManager>(
        &GlobalVariables::boosterMissionManager,
        [self](BoosterMissionManager& m) { m.unlockMission(self); }));
    return b;
}

// The icon spot of a mission display: "progressbar" / "Image" holding the marker "item" and
// the container "thearea" the reward booster's icon goes into.
void iconSpot(GameContent& c, ObjRef parent, Vec2 at, float d) {
    // The object names and the nesting are what other code can search by, so keep both when
    // changing the look.
    ObjRef bar = c.ui.rect(parent, {.name = "progressbar", .pos = at, .size = {d, d}});
    ObjRef image = c.ui.rect(bar, {.name = "Image", .size = {d, d}});
    c.ui.image(image, "circle", Palette::navyLight);
    ObjRef item = c.ui.rect(image, {.name = "item", .size = {d, d}});
    // Scales content laid out for 180 units down to this spot: 86 / 180 is about 0.48 and 100 /
    // 180 about 0.56. Its sibling "thearea" keeps scale 1, so the two are not interchangeable.
    item->setLocalScale(d / 180.0f);
    c.ui.rect(image, {.name = "thearea", .size = {d, d}});
}

// Carries the parts of one display from its builder to buildMissions, which copies them into the
// manager's fields. The raw pointers own nothing; the components belong to their scene objects.
struct MissionDisplay {
    ObjRef locked;
    ObjRef mission;
    engine::Slider* slider;
    engine::Text* text;
};

// A wide display: caption and unlock button, or the reward icon, the bar and "LVL n/m".
MissionDisplay wideMission(GameContent& c, const std::string& name, ObjRef parent, Vec2 at) {
    // Builds two areas of equal size on the same spot. The locked one starts active and the
    // mission one hidden, and a later switch must change both or they overlap.
    MissionDisplay d{};
    ObjRef root = c.ui.rect(parent, {.name = name, .pos = at, .size = {820, 100}});
    d.locked = c.ui.rect(root, {.name = "lockedArea", .size = {820, 100}});
    c.ui.image(d.locked, "rounded", Palette::well.withAlpha(0.9f), 50);
    c.ui.label(d.locked, {.name = "caption",
                          .pos = {-160, 0},
                          .size = {480, 80},
                          .text = "BOOSTER MISSION",
                          .fontSize = 50,
                          .color = Palette::textSoft});
    unlockButton(c, d.locked, {265, 0}, {260, 84});
    d.mission = c.ui.rect(root, {.name = "missionArea", .size = {820, 100}});
    c.ui.image(d.mission, "rounded", Palette::well.withAlpha(0.9f), 50);
    iconSpot(c, d.mission, {-355, 0}, 86);
    // The row is packed tightly: the icon ends at -312, the bar runs from -270 to 150, and the
    // text box starts at 155 and ends at 395, inside the area's edge at 410. Widening one part
    // means moving its neighbours.
    d.slider = c.ui.bar(d.mission, {.name = "bar",
                                    .pos = {-60, 0},
                                    .size = {420, 48},
                                    .top = Palette::greenTop,
                                    .bottom = Palette::greenBottom});
    d.text = c.ui.label(d.mission, {.name = "text",
                                    .pos = {275, 0},
                                    .size = {240, 80},
                                    .text = "LVL 1/30",
                                    .fontSize = 50,
                                    .color = Palette::goldTop})
                 ->getComponent<engine::Text>();
    d.mission->setActive(false);
    return d;
}

// A narrow display for the menu's side column.
MissionDisplay narrowMission(GameContent& c, ObjRef parent, Vec2 at) {
    // Same two-area scheme as the wide display, stacked vertically, and it returns the same struct
    // so that buildMissions can treat all three displays alike.
    MissionDisplay d{};
    ObjRef root = c.ui.rect(parent, {.name = "missionDisplay", .pos = at, .size = {160, 300}});
    d.locked = c.ui.rect(root, {.name = "lockedArea", .size = {160, 300}});
    c.ui.image(d.locked, "rounded", Palette::well.withAlpha(0.8f), 50);
    c.ui.label(d.locked, {.name = "caption",
                          .pos = {0, 110},
                          .size = {150, 60},
                          .text = "TASK",
                          .fontSize = 48,
                          .color = Palette::textSoft});
    boosterIcon(c.ui, d.locked,
                {.name = "icon", .pos = {0, 15}, .size = 100, .kind = BoosterIcon::TwinSpear});
    // The button is just 150 wide here, so the coin is hidden and the price stays. This relies on
    // unlockButton naming the child "coin".
    unlockButton(c, d.locked, {0, -95}, {150, 80})->find("coin")->setActive(false);
    d.mission = c.ui.rect(root, {.name = "missionArea", .size = {160, 300}});
    c.ui.image(d.mission, "rounded", Palette::well.withAlpha(0.8f), 50);
    c.ui.label(d.mission, {.name = "caption",
                           .pos = {0, 110},
                           .size = {150, 60},
                           .text = "TASK",
                           .fontSize = 48,
                           .color = Palette::textSoft});
    iconSpot(c, d.mission, {0, 20}, 100);
    d.text = c.ui.label(d.mission, {.name = "text",
                                    .pos = {0, -62},
                                    .size = {150, 56},
                                    .text = "1/30",
                                    .fontSize = 48,
                                    .color = Palette::goldTop})
                 ->getComponent<engine::Text>();
    d.slider = c.ui.bar(d.mission, {.name = "bar",
                                    .pos = {0, -112},
                                    .size = {130, 30},
                                    .top = Palette::greenTop,
                                    .bottom = Palette::greenBottom});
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
    // All or nothing: if one of the three parents is missing, it leaves before creating a display,
    // touching the manager or adding an opening action.
    if (!upgradeCard || !skinCard || !startPanel) return;
    shown[0] = wideMission(c, "missionDisplay", upgradeCard, {0, -562});
    shown[1] = wideMission(c, "missionDisplay", skinCard, {0, -445});
    shown[2] = narrowMission(c, startPanel, {460, -250});
    // These four tables and the shown array share one index: 0 is the upgrade card, 1 the skin
    // card, 2 the menu column. The entries are addresses of the manager's fields, so the loop
    // writes straight into it.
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
        onOpen(panel).actions.push_back(HubCall::on(&BoosterMissionManager::initMissionArea));
}

}  // namespace

// Entry point for all of the above. It expects the menus and the level-complete panels to exist
// already, because it looks them up and adds to them; the popups it creates itself.
void buildMetaPanels(GameContent& c) {
    // The menu's content lives in a child that has the same name as the panel around it. The
    // result is empty if either is missing.
    ObjRef startPanel =
        c.buttons->startPanel ? c.buttons->startPanel->find("startPanel") : ObjRef{};
    // Without the menu there is neither a collection nor a flag badge, and no sets are registered
    // either. buildMissions makes its own check, and the popups are built regardless.
    if (startPanel) {
        buildCollection(c, startPanel);
        buildFlagBadge(c, startPanel);
    }
    buildMissions(c, startPanel);
    buildCollectReward(c);
    BuildingManager& bm = c.get<BuildingManager>();
    bm.rewardPanel = buildFlagPanel(c);
    bm.rewardPanel2 = buildCastleBoosterPanel(c);
    // Called before the loop below on purpose or not, the order shows: actions run in the order
    // they were added, so on levelCompPanel3 and levelCompPanel3plus the block progress is
    // refreshed before the skins.
    buildBlockProgress(c);
    // The level-complete panels show the way to the next skin, so they refresh the skins
    // (a skin whose level was just reached unlocks there).
    LevelGenerator& lg = *c.levels;
    for (ObjRef panel : {lg.levelCompPanel, lg.levelCompPanel2, lg.levelCompPanel3,
                         lg.levelCompPanel3plus, lg.levelCompPanel4}) {
        // Not all of these panels need to exist, and onOpen would otherwise be asked to work on an
        // empty reference.
        if (!panel) continue;
        onOpen(panel).actions.push_back(HubCall::on(&SkinManager::initSkin));
    }
}

}  // namespace tumbrix::content
