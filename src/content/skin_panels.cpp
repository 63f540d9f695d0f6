// The skins: their looks, the three skin-button layouts (the old grid, the list grid and the
// new panel with three tabs of six), the skin-earn offer and the skin on the menu's title.

#include "content/game_data.h"
#include "content/hub_call.h"
#include "content/palette.h"
#include "content/panel_parts.h"
#include "content/screens.h"
#include "content/skin_looks.h"
#include "core/global_variables.h"
#include "economy/skin_earn_action.h"
#include "economy/skin_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "ui/game_button_manager.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Vec2;

namespace {

// Chooses the skin named like the clicked cell.
std::function<void()> chooseOnClick(ObjRef cell) {
    // The cell is captured by value because the returned function outlives this call. It is the
    // cell itself that reaches activateSkin, and cellButton has named it with the skin's key.
    return HubCall::manager<SkinManager>(&GlobalVariables::skinManager,
                                         [cell](SkinManager& s) { s.activateSkin(cell); });
}

// Common base of the three layouts. The object's name must stay the skin key, since chooseOnClick
// hands over the cell and not an id. No click is bound here: oldCell and listCell add theirs
// afterwards.
ObjRef cellButton(GameContent& c, ObjRef grid, const SkinLook& look, Vec2 at, Vec2 size) {
    ObjRef cell = c.ui.button(
        grid, {.name = look.key, .pos = at, .size = size, .style = ButtonStyle::grey()});
    // UiBuilder::button makes a "label" child for its caption; the cell shows a picture instead,
    // so the label is hidden.
    cell->find("label")->setActive(false);
    return cell;
}

// A padlock badge.
ObjRef padlock(GameContent& c, const std::string& name, ObjRef parent, Vec2 at, float size) {
    // The parts overlap in order of creation, so the body hides the lower end of the ring and the
    // hole lies on the body. At size 80 the ring spans y -4.8 to 40 and the body -33.6 to 11.2,
    // which leaves 16 units of ring behind the body.
    ObjRef lock = c.ui.rect(parent, {.name = name, .pos = at, .size = {size, size}});
    ObjRef shackle = c.ui.rect(
        lock, {.name = "shackle", .pos = {0, size * 0.22f}, .size = {size * 0.56f, size * 0.56f}});
    c.ui.image(shackle, "ring", Color::white())->thickness = size * 0.1f;
    c.ui.gradient(
        c.ui.rect(lock,
                  {.name = "body", .pos = {0, -size * 0.14f}, .size = {size * 0.8f, size * 0.56f}}),
        "rounded", Palette::goldTop, Palette::goldBottom, size * 0.12f);
    c.ui.shape(lock, {.name = "hole",
                      .pos = {0, -size * 0.14f},
                      .size = {size * 0.14f, size * 0.2f},
                      .shape = "circle",
                      .color = Palette::goldLip});
    return lock;
}

// Old layout: the picture and the lock overlay ("lockpack"); the button's image is tinted
// when the skin is chosen.
void oldCell(GameContent& c, SkinModel& m, ObjRef grid, const SkinLook& look, Vec2 at) {
    ObjRef cell = cellButton(c, grid, look, at, {250, 170});
    skinPicture(c, "Image", cell, look, {0, 8}, 120);
    // The overlay is created after the picture, so it covers it. The padlock is its child, which
    // lets one switch of "lockpack" show or hide the cover and the lock together.
    ObjRef pack = c.ui.rect(cell, {.name = "lockpack", .size = {250, 170}});
    c.ui.image(pack, "rounded", Palette::night.withAlpha(0.6f), 40);
    padlock(c, "lock", pack, {0, 0}, 80);
    cell->getComponent<engine::Button>()->onClick.add(chooseOnClick(cell));
    // Each layout fills its own field of the shared model: `button` here, `buttonNew` in listCell
    // and `buttonNew2` in panelCell. One SkinModel thus reaches its cell in all three menus.
    m.button = cell->getComponent<engine::Button>();
}

// List layout: the chosen ring ("selected"), a dark cover ("lockblack") and a padlock
// ("Icon_Lock") while locked.
void listCell(GameContent& c, SkinModel& m, ObjRef grid, const SkinLook& look, Vec2 at) {
    ObjRef cell = cellButton(c, grid, look, at, {250, 170});
    // The ring is 12 units wider and higher than the cell, so it stands out by 6 on each side.
    ObjRef selected = c.ui.rect(cell, {.name = "selected", .size = {262, 182}});
    c.ui.image(selected, "rounded", Palette::goldTop, 44)->thickness = 10;
    skinPicture(c, "Image", cell, look, {0, 8}, 120);
    ObjRef black = c.ui.rect(cell, {.name = "lockblack", .size = {250, 170}});
    c.ui.image(black, "rounded", Color(0, 0, 0, 0.55f), 40);
    // Unlike in oldCell, the padlock is a sibling of the cover and not its child: hiding
    // "lockblack" alone leaves the padlock on screen, so both have to be switched.
    padlock(c, "Icon_Lock", cell, {80, -45}, 70);
    cell->getComponent<engine::Button>()->onClick.add(chooseOnClick(cell));
    m.buttonNew = cell->getComponent<engine::Button>();
}

// Skin-panel layout: the picture ("Image"), the chosen ring ("selected"), the unlock level
// with the progress toward the next skin, and the price tag ("price" / "pricetext") that
// buys the skin while it is locked. The skin manager binds both clicks.
void panelCell(GameContent& c, SkinModel& m, ObjRef grid, const SkinLook& look, Vec2 at) {
    // The cell stacks three bands from the top: the picture centred at y 58, the level and
    // progress bar at -45 and the price button at -112. The price button is 66 high and ends at
    // -145, just inside the cell's lower edge at -150, so a taller button or cell content needs
    // the bands moved together.
    ObjRef cell = cellButton(c, grid, look, at, {260, 300});
    ObjRef selected = c.ui.rect(cell, {.name = "selected", .size = {276, 316}});
    c.ui.image(selected, "rounded", Palette::goldTop, 50)->thickness = 12;
    // No cell is marked as chosen at build time.
    selected->setActive(false);
    c.ui.gradient(c.ui.rect(cell, {.name = "glow", .pos = {0, 58}, .size = {180, 180}}), "circle",
                  Color::white().withAlpha(0.18f), Color::white().withAlpha(0.02f));
    skinPicture(c, "Image", cell, look, {0, 58}, 140);

    ObjRef start = c.ui.rect(cell, {.name = "sliderStart", .pos = {-70, -45}, .size = {90, 54}});
    c.ui.label(
        start,
        {.name = "text", .size = {90, 54}, .text = "0", .fontSize = 48, .color = Palette::goldTop});
    // The model keeps the level text's parent object, not the Text itself; the text is its child
    // named "text".
    m.sliderStart = start;
    m.slider = c.ui.bar(cell, {.name = "slider",
                               .pos = {40, -45},
                               .size = {130, 30},
                               .top = Palette::greenTop,
                               .bottom = Palette::greenBottom});

    ObjRef price = c.ui.button(
        cell, {.name = "price", .pos = {0, -112}, .size = {220, 66}, .style = ButtonStyle::gold()});
    // The default skin is never for sale.
    if (look.key == "default") price->setActive(false);
    // The coin and "pricetext" take the place of the button's own caption, which would otherwise
    // lie beneath them.
    price->find("label")->setActive(false);
    c.ui.coin(price, {.name = "coin", .pos = {-72, 3}, .size = 52});
    c.ui.label(
        price,
        {.name = "pricetext", .pos = {26, 3}, .size = {150, 60}, .text = "0", .fontSize = 50});
    m.buttonNew2 = cell->getComponent<engine::Button>();
}

// Fills one grid with a cell for each skin; `list` picks both the grid's name and the kind of
// cell. models[i] and looks[i] describe the same skin, so `models` must already be at least as
// long as the list of looks. The cells write their buttons straight into it.
ObjRef oldGrid(GameContent& c, ObjRef card, std::vector<SkinModel>& models, bool list) {
    ObjRef g =
        c.ui.rect(card, {.name = list ? "list" : "grid", .pos = {0, -20}, .size = {820, 1080}});
    const auto& looks = c.data.skins;
    for (size_t i = 0; i < looks.size(); ++i) {
        // Three columns, filled row by row. i / 3 is a whole-number division done before the cast:
        // i = 7 gives column 1 and row 2, so x = 0 and y = 462 - 370 = 92. Cells of 250 by 170 on
        // steps of 275 and 185 leave gaps of 25 and 15.
        Vec2 at{-275.0f + 275.0f * float(i % 3), 462.0f - 185.0f * float(i / 3)};
        if (list)
            listCell(c, models[i], g, looks[i], at);
        else
            oldCell(c, models[i], g, looks[i], at);
    }
    return g;
}

// "BACK" under the grid of the old and the list layout.
void backButton(GameContent& c, ObjRef card) {
    c.ui.button(card, {.name = "back",
                       .pos = {0, -620},
                       .size = {460, 130},
                       .caption = "BACK",
                       .fontSize = 66,
                       .style = ButtonStyle::blue(),
                       .onClick = HubCall::on(&GameButtonManager::backFromSkinMenu)});
}

void buildOldPanel(GameContent& c, std::vector<SkinModel>& models) {
    const Vec2 size{920, 1420};
    ObjRef card;
    // modal returns the whole panel, dimmed background included, and passes the card out through
    // the pointer. Content goes on the card, while showing and hiding is done on the panel.
    ObjRef panel = c.ui.modal(
        c.popupCanvas,
        {.name = "skinPanel", .title = "SKINS", .cardSize = size, .accent = ButtonStyle::purple()},
        &card);
    oldGrid(c, card, models, false);
    backButton(c, card);
    // Switched off only after its content is built; the panel starts closed.
    panel->setActive(false);
    c.buttons->skinPanel = panel;
}

// The list layout of the same skins (a menu generation kept beside the two others).
void buildListPanel(GameContent& c, std::vector<SkinModel>& models) {
    const Vec2 size{920, 1420};
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "skinListPanel",
                               .title = "SKINS",
                               .cardSize = size,
                               .accent = ButtonStyle::blue()},
                              &card);
    // `true` selects listCell, so this panel fills buttonNew and leaves the old panel's `button`
    // alone.
    oldGrid(c, card, models, true);
    backButton(c, card);
    panel->setActive(false);
}

// Builds the six cells of one tab, starting with skin `firstId`. There is no bounds check: both
// vectors need at least firstId + 6 entries, which for the last tab means 18, the lowest count
// readSkinLooks passes to listSize. Skins from the nineteenth on get no cell in this panel.
ObjRef tabGrid(GameContent& c, const std::string& name, ObjRef card, int firstId,
               std::vector<SkinModel>& models) {
    ObjRef g = c.ui.rect(card, {.name = name, .pos = {0, -40}, .size = {840, 660}});
    const auto& looks = c.data.skins;
    for (int i = 0; i < 6; ++i) {
        // The cell's place uses i, the skin uses id. With firstId 6 and i = 4 this is skin 10, in
        // column 1 of row 1, at x = 0 and y = -165.
        size_t id = size_t(firstId + i);
        panelCell(c, models[id], g, looks[id],
                  {-285.0f + 285.0f * float(i % 3), 165.0f - 330.0f * float(i / 3)});
    }
    return g;
}

// Builds the tabbed panel. Each tab has a highlight, a button and an area with six cells, and the
// highlight and area are stored in GameButtonManager, whose tab handlers are bound to the buttons.
// The close button, hint and earn button lie on the card outside the areas, so they stay in place
// whichever tab is open.
void buildNewPanel(GameContent& c, std::vector<SkinModel>& models) {
    GameButtonManager& gbm = *c.buttons;
    const Vec2 size{960, 1500};
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "newSkinPanel",
                               .title = "SKINS",
                               .cardSize = size,
                               .accent = ButtonStyle::purple()},
                              &card);
    closeButton(c, card, size, HubCall::on(&GameButtonManager::closeNewSkinPanel));

    // Pointers to members let one loop wire up three different handlers and six different fields
    // of GameButtonManager. A fourth tab would need a row here, a higher loop bound, new x
    // positions and at least 24 skins.
    struct Tab {
        const char* name;
        const char* caption;
        void (GameButtonManager::*click)();
        ObjRef GameButtonManager::*area;
        ObjRef GameButtonManager::*bg;
    };
    const Tab tabs[] = {
        {"noob", "NOOB", &GameButtonManager::skinPanelnoobClick, &GameButtonManager::area1,
         &GameButtonManager::buttonbg1},
        {"pro", "PRO", &GameButtonManager::skinPanelproClick, &GameButtonManager::area2,
         &GameButtonManager::buttonbg2},
        {"vip", "VIP", &GameButtonManager::skinPanelvipClick, &GameButtonManager::area3,
         &GameButtonManager::buttonbg3},
    };
    for (int i = 0; i < 3; ++i) {
        const Tab& t = tabs[i];
        // Tab centres are at x -290, 0 and 290. The highlights are 290 wide and so meet edge to
        // edge, while the 260 by 130 buttons leave a rim of 15 showing all round.
        Vec2 at{-290.0f + 290.0f * float(i), 520};
        // The highlighted background sits behind the tab button of the open tab.
        ObjRef bg = c.ui.rect(card, {.name = std::string("buttonbg") + std::to_string(i + 1),
                                     .pos = at,
                                     .size = {290, 160}});
        c.ui.gradient(bg, "rounded", Palette::goldTop, Palette::goldBottom, 50);
        // The first tab starts open. This must agree with the same test on `area` below, or the
        // highlight would mark a tab whose skins are hidden.
        bg->setActive(i == 0);
        // The dot binds tighter than .*, so this reads as gbm.*(t.bg) and sets the field that the
        // row names.
        gbm.*t.bg = bg;
        // Copied out because the click runs after this function has returned, when `tabs` and the
        // reference `t` no longer exist.
        auto click = t.click;
        c.ui.button(card,
                    {.name = t.name,
                     .pos = at,
                     .size = {260, 130},
                     .caption = t.caption,
                     .fontSize = 60,
                     .style = ButtonStyle::blue(),
                     .onClick = HubCall::buttons([click](GameButtonManager& g) { (g.*click)(); })});
        // The first skin is 6 * i, so area1 holds skins 0 to 5, area2 holds 6 to 11 and area3
        // holds 12 to 17.
        ObjRef area = tabGrid(c, std::string("area") + std::to_string(i + 1), card, 6 * i, models);
        area->setActive(i == 0);
        gbm.*t.area = area;
    }

    c.ui.label(card, {.name = "hint",
                      .pos = {0, 390},
                      .size = {840, 70},
                      .text = "Reach the level or pay gold",
                      .fontSize = 50,
                      .color = Palette::textSoft});
    ObjRef earn = c.ui.button(card, {.name = "earnGold",
                                     .pos = {0, -605},
                                     .size = {600, 150},
                                     .caption = "EARN",
                                     .fontSize = 66,
                                     .style = ButtonStyle::gold(),
                                     .onClick = HubCall::on(&GameButtonManager::skinMenuReward)});
    // The caption moves left to make one row with the coin, the amount and the video badge. The
    // badge is 56 * 1.3 = 72.8 wide, so it ends near x 271, inside the button's half width of 300.
    earn->find("label")->setLocalPosition({-150, 7, 0});
    c.ui.coin(earn, {.name = "coin", .pos = {20, 7}, .size = 70});
    ObjRef amount = c.ui.label(
        earn,
        {.name = "amount", .pos = {120, 7}, .size = {160, 80}, .text = "+300", .fontSize = 60});
    c.ui.videoBadge(earn, {.name = "ad", .pos = {235, 7}, .size = 56});
    // The skin manager gets the Text of the amount; "+300" is only what it holds at build time.
    c.get<SkinManager>().skinMenuGoldText = amount->getComponent<engine::Text>();
    panel->setActive(false);
    gbm.newSkinPanel = panel;
}

// Offered once the player passes a skin's level in the skin-earn mode.
void buildEarnPanel(GameContent& c) {
    const Vec2 size{900, 1080};
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "levelEndBoosterSkin",
                               .title = "NEW SKIN!",
                               .cardSize = size,
                               .cardPos = {0, 20},
                               .accent = ButtonStyle::purple()},
                              &card);
    c.ui.label(card, {.name = "text",
                      .pos = {0, 350},
                      .size = {800, 80},
                      .text = "Unlock it with a video",
                      .fontSize = 56,
                      .color = Palette::textSoft});
    prizeGlow(c, card, {0, 120}, 460);
    ObjRef picture =
        c.ui.rect(card, {.name = "earnedSkinImg", .pos = {0, 120}, .size = {260, 260}});
    c.ui.gradient(picture, "circle", Color::white(), Palette::pink);
    // The gradient call above has to come first, because it adds the Image that getComponent looks
    // up here. Until another look is set, the picture is a white and pink circle.
    panel->addComponent<SkinEarnAction>()->earnedSkinImg = picture->getComponent<engine::Image>();
    ObjRef watch = c.ui.button(card, {.name = "watch",
                                      .pos = {0, -250},
                                      .size = {600, 170},
                                      .caption = "UNLOCK",
                                      .fontSize = 80,
                                      .style = ButtonStyle::green(),
                                      .onClick = HubCall::on(&SkinManager::sendItToAdForEarnSkin)});
    c.ui.videoBadge(watch, {.name = "ad", .pos = {220, 6}, .size = 64});
    c.ui.button(card, {.name = "noThanks",
                       .pos = {0, -440},
                       .size = {460, 130},
                       .caption = "No, thanks",
                       .fontSize = 56,
                       .style = ButtonStyle::grey(),
                       .onClick = HubCall::on(&SkinManager::loseSkinButton)});
    panel->setActive(false);
    // The manager keeps the panel, and both answers are bound to its methods: "watch" to
    // sendItToAdForEarnSkin and "noThanks" to loseSkinButton.
    c.get<SkinManager>().levelEndBoosterSkin = panel;
}

}  // namespace

// Fills the skin manager's models and then builds the panels around them. The order matters: the
// cell builders index the models and write their buttons into them, so the vector must have its
// full size first.
void buildSkinPanels(GameContent& c) {
    SkinManager& skins = c.get<SkinManager>();
    const auto& looks = c.data.skins;
    skins.skinModels.resize(looks.size());
    for (size_t i = 0; i < looks.size(); ++i) {
        SkinModel& m = skins.skinModels[i];
        m.key = looks[i].key;
        // The id is the skin's place in the data file and also decides its tab: id 7 is the second
        // cell of area2. Reordering the file therefore moves skins between tabs.
        m.id = int(i);
        m.unlockLevel = looks[i].unlockLevel;
        m.price = looks[i].price;
        // One template is made for each skin, however many menus show it.
        m.prefab = skinLookTemplate(c, looks[i]);
    }
    buildOldPanel(c, skins.skinModels);
    buildListPanel(c, skins.skinModels);
    buildNewPanel(c, skins.skinModels);
    buildEarnPanel(c);
}

}  // namespace tumbrix::content
