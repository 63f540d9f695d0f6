// The skin menus: the old single grid and the new panel with three tabs of six skins each.

#include "content/hub_call.h"
#include "content/palette.h"
#include "content/panel_parts.h"
#include "content/screens.h"
#include "core/global_variables.h"
#include "economy/skin_manager.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "ui/game_button_manager.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Vec2;

namespace {

// Ball colours of the eighteen skins, tab by tab.
const Color kSkinColors[18] = {
    Palette::cyan,        Palette::lime,        Palette::pink,        Palette::goldTop,
    Palette::orangeTop,   Palette::blueTop,     Palette::purpleTop,   Palette::redTop,
    Color::hex(0x7dffb2), Color::hex(0xffe0f0), Color::hex(0x9bb4ff), Color::hex(0xffc36b),
    Color::hex(0x00e5ff), Color::hex(0xff3df5), Color::hex(0xfff35c), Color::hex(0x6bff5c),
    Color::hex(0xff5c5c), Color::white(),
};

// One skin cell: its look ("Image"), the chosen ring ("selected") and its price ("price").
ObjRef skinCell(GameContent& c, ObjRef grid, int id, Vec2 at) {
    ObjRef cell = c.ui.button("skin" + std::to_string(id), grid, "", at, {250, 280},
                              ButtonStyle::grey(), nullptr);
    cell->find("label")->setActive(false);
    ObjRef look = c.ui.rect("Image", cell, {0, 30}, {150, 150});
    c.ui.gradient(look, "circle", Color::white(), kSkinColors[id]);
    ObjRef selected = c.ui.rect("selected", cell, {0, 30}, {190, 190});
    c.ui.image(selected, "ring", Palette::goldTop)->thickness = 12;
    selected->setActive(id == 0);
    c.ui.coinPill("price", cell, {0, -95}, {200, 64}, id == 0 ? "FREE" : std::to_string(250 * id));
    // Choosing (and buying) goes to the skin manager with the clicked cell.
    ObjRef self = cell;
    cell->getComponent<engine::Button>()->onClick.add(HubCall::manager<SkinManager>(
        &GlobalVariables::skinManager, [self](SkinManager& s) { s.activateSkin(self); }));
    return cell;
}

ObjRef grid(GameContent& c, const std::string& name, ObjRef card, int firstId) {
    ObjRef g = c.ui.rect(name, card, {0, -40}, {840, 620});
    for (int i = 0; i < 6; ++i)
        skinCell(c, g, firstId + i,
                 {-280.0f + 280.0f * float(i % 3), 155.0f - 310.0f * float(i / 3)});
    return g;
}

void buildOldPanel(GameContent& c) {
    const Vec2 size{920, 1200};
    ObjRef card;
    ObjRef panel =
        c.ui.modal("skinPanel", c.popupCanvas, "SKINS", size, ButtonStyle::purple(), &card);
    grid(c, "grid", card, 0);
    c.ui.button("back", card, "BACK", {0, -470}, {460, 150}, ButtonStyle::blue(),
                HubCall::buttons([](GameButtonManager& g) { g.backFromSkinMenu(); }), 70);
    panel->setActive(false);
    c.buttons->skinPanel = panel;
}

void buildNewPanel(GameContent& c) {
    GameButtonManager& gbm = *c.buttons;
    const Vec2 size{960, 1500};
    ObjRef card;
    ObjRef panel =
        c.ui.modal("newSkinPanel", c.popupCanvas, "SKINS", size, ButtonStyle::purple(), &card);
    closeButton(c, card, size,
                HubCall::buttons([](GameButtonManager& g) { g.closeNewSkinPanel(); }));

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
        Vec2 at{-290.0f + 290.0f * float(i), 500};
        // The highlighted background sits behind the tab button of the open tab.
        ObjRef bg =
            c.ui.rect(std::string("buttonbg") + std::to_string(i + 1), card, at, {290, 160});
        c.ui.gradient(bg, "rounded", Palette::goldTop, Palette::goldBottom, 50);
        bg->setActive(i == 0);
        gbm.*t.bg = bg;
        auto click = t.click;
        c.ui.button(t.name, card, t.caption, at, {260, 130}, ButtonStyle::blue(),
                    HubCall::buttons([click](GameButtonManager& g) { (g.*click)(); }), 60);
        ObjRef area = grid(c, std::string("area") + std::to_string(i + 1), card, 6 * i);
        area->setActive(i == 0);
        gbm.*t.area = area;
    }

    ObjRef earn =
        c.ui.button("earnGold", card, "EARN", {0, -560}, {600, 160}, ButtonStyle::gold(),
                    HubCall::buttons([](GameButtonManager& g) { g.skinMenuReward(); }), 66);
    earn->find("label")->setLocalPosition({-150, 7, 0});
    c.ui.coin("coin", earn, {20, 7}, 70);
    ObjRef amount = c.ui.label("amount", earn, "300", 60, {120, 7}, {140, 80});
    c.ui.videoBadge("ad", earn, {230, 7}, 56);
    c.get<SkinManager>().skinMenuGoldText = amount->getComponent<engine::Text>();
    panel->setActive(false);
    gbm.newSkinPanel = panel;
}

}  // namespace

void buildSkinPanels(GameContent& c) {
    buildOldPanel(c);
    buildNewPanel(c);
}

}  // namespace tumbrix::content
