// The panels after a cleared level: the ordinary level-complete panel and its skin and rank
// variants, the wheel-level panel with the reward multiplier (and its booster-wheel variant),
// the restart panel, the level-end booster offers and the gift pack.

#include "content/booster_icons.h"
#include "content/hub_call.h"
#include "content/palette.h"
#include "content/screens.h"
#include "core/global_variables.h"
#include "economy/gold_manager.h"
#include "economy/multiplier_manager.h"
#include "economy/score_manager.h"
#include "economy/skin_manager.h"
#include "levels/level_generator.h"
#include "online/rank_manager.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/slider.h"
#include "platform/text.h"
#include "ui/game_button_manager.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Vec2;

namespace {

std::function<void()> nextLevel() {
    return HubCall::buttons([](GameButtonManager& g) { g.nextLevelWithNoAds(); });
}

ObjRef continueButton(GameContent& c, ObjRef card, float y, const std::string& caption) {
    return c.ui.button("continue", card, caption, {0, y}, {600, 170}, ButtonStyle::green(),
                       nextLevel(), 76);
}

void stars(GameContent& c, ObjRef card, float y) {
    c.ui.star("star1", card, {-200, y - 20}, 150, Palette::goldBottom);
    c.ui.star("star2", card, {0, y + 10}, 200, Palette::goldBottom);
    c.ui.star("star3", card, {200, y - 20}, 150, Palette::goldBottom);
}

// A ring of coins that bursts over the earnings (shown by showlevelEndGold).
ObjRef goldBurst(GameContent& c, const std::string& name, ObjRef card, Vec2 at) {
    ObjRef burst = c.ui.rect(name, card, at, {600, 300});
    const Vec2 spots[] = {{-250, 40}, {-170, 120}, {-60, 150},  {60, 150},
                          {170, 120}, {250, 40},   {-210, -70}, {210, -70}};
    for (int i = 0; i < 8; ++i)
        c.ui.coin("coin" + std::to_string(i), burst, spots[i], i % 2 ? 56.0f : 70.0f);
    burst->setActive(false);
    return burst;
}

// The level's gold, the number written by the hub into the rich-text label `earnText`.
ObjRef earnings(GameContent& c, ObjRef card, float y, bool isEarnText) {
    ObjRef row = c.ui.rect("earnings", card, {0, y}, {640, 130});
    c.ui.image(row, "rounded", Palette::well.withAlpha(0.9f), 60);
    c.ui.coin("coin", row, {-220, 0}, 100);
    ObjRef amount = c.ui.label(isEarnText ? "earnText" : "amount", row, "+50", 80, {60, 0},
                               {420, 110}, Palette::goldTop);
    return amount;
}

ObjRef levelComplete(GameContent& c, const std::string& name, ObjRef* card, float height) {
    return c.ui.modal(name, c.popupCanvas, "LEVEL COMPLETE", {920, height}, ButtonStyle::orange(),
                      card, {0, 40});
}

// The ordinary panel: stars, gold, time bonus, the reward buttons and continue.
ObjRef buildOrdinary(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    ObjRef card;
    ObjRef panel = levelComplete(c, "levelCompPanel3", &card, 1200);
    stars(c, card, 360);
    ObjRef earn = earnings(c, card, 130, true);
    hub.earnText = earn;
    ObjRef bonus =
        c.ui.label("bonusText", card, "TIME BONUS  0", 56, {0, -10}, {700, 80}, Palette::textSoft);
    c.get<ScoreManager>().bonusTextEndLevel = bonus->getComponent<engine::Text>();
    c.buttons->goldEffect = goldBurst(c, "goldEffect", card, {0, 150});

    ObjRef gold =
        c.ui.button("goldButton", card, "x3 GOLD", {0, -180}, {600, 160}, ButtonStyle::gold(),
                    HubCall::buttons([](GameButtonManager& g) { g.showRewardedDouble(); }), 72);
    c.ui.videoBadge("ad", gold, {220, 6}, 64);
    hub.goldButton = gold;
    ObjRef shield =
        c.ui.button("shieldButton", card, "SHIELD", {0, -180}, {600, 160}, ButtonStyle::blue(),
                    HubCall::buttons([](GameButtonManager& g) { g.showShieldNextLevel(); }), 72);
    boosterIcon(c.ui, "icon", shield, {-220, 6}, 110, BoosterIcon::Shield);
    c.ui.videoBadge("ad", shield, {220, 6}, 64);
    shield->setActive(false);
    hub.shieldButton = shield;
    continueButton(c, card, -400, "NEXT LEVEL");
    panel->setActive(false);
    return panel;
}

// The skin variant: the way to the next skin under the gold.
ObjRef buildSkinProgress(GameContent& c) {
    ObjRef card;
    ObjRef panel = levelComplete(c, "levelCompPanel3plus", &card, 1200);
    stars(c, card, 380);
    earnings(c, card, 170, false);
    c.ui.label("skinTitle", card, "NEXT SKIN", 56, {-150, 20}, {400, 80}, Palette::textSoft);
    ObjRef percent = c.ui.label("percent", card, "0%", 64, {240, 20}, {220, 80}, Palette::goldTop);
    engine::Slider* bar = c.ui.bar("skinSlider", card, {-40, -75}, {600, 64}, Palette::pink,
                                   Palette::purpleBottom, 0);
    ObjRef ball = c.ui.rect("nextSkin", card, {330, -75}, {120, 120});
    c.ui.gradient(ball, "circle", Color::white(), Palette::pink);
    auto& skins = c.get<SkinManager>();
    skins.skinSlider = bar;
    skins.percentText = percent->getComponent<engine::Text>();
    continueButton(c, card, -380, "NEXT LEVEL");
    panel->setActive(false);
    return panel;
}

// The rank variant: the world rank with its up and down arrows.
ObjRef buildRank(GameContent& c) {
    ObjRef card;
    ObjRef panel = levelComplete(c, "levelCompPanel4", &card, 1200);
    stars(c, card, 380);
    earnings(c, card, 170, false);
    ObjRef rankRow = c.ui.rect("rank", card, {0, -40}, {640, 170});
    c.ui.image(rankRow, "rounded", Palette::well.withAlpha(0.9f), 60);
    c.ui.label("caption", rankRow, "WORLD RANK", 52, {-110, 40}, {380, 70}, Palette::textSoft);
    ObjRef value = c.ui.label("value", rankRow, "-", 80, {-110, -35}, {380, 100}, Palette::goldTop);
    auto& rank = c.get<RankManager>();
    rank.levelEndRankText = value->getComponent<engine::Text>();
    // Halves of a diamond make the up and down arrows.
    ObjRef up = c.ui.shape("rankUp", rankRow, {220, -30}, {120, 160}, "diamond", Palette::greenTop);
    engine::Image* upImg = up->getComponent<engine::Image>();
    upImg->fillMethod = engine::FillMethod::Vertical;
    upImg->fillOrigin = 1;
    upImg->setFillAmount(0.5f);
    ObjRef down =
        c.ui.shape("rankDown", rankRow, {220, 30}, {120, 160}, "diamond", Palette::redTop);
    engine::Image* downImg = down->getComponent<engine::Image>();
    downImg->fillMethod = engine::FillMethod::Vertical;
    downImg->fillOrigin = 0;
    downImg->setFillAmount(0.5f);
    down->setActive(false);
    rank.rankUp = up;
    rank.rankDown = down;
    continueButton(c, card, -380, "NEXT LEVEL");
    panel->setActive(false);
    return panel;
}

// The wheel-level panel: the needle swings over the multiplier bar; a video pays the factor.
ObjRef buildMultiplier(GameContent& c) {
    ObjRef card;
    ObjRef panel = levelComplete(c, "levelCompPanel", &card, 1250);
    stars(c, card, 400);
    ObjRef bar = c.ui.rect("multiplier", card, {0, 150}, {820, 130});
    c.ui.image(bar, "rounded", Palette::outline, 40);
    const int factors[] = {2, 3, 4, 5, 4, 3, 2};
    const Color shades[] = {Palette::blueBottom, Palette::greenBottom,  Palette::orangeBottom,
                            Palette::redBottom,  Palette::orangeBottom, Palette::greenBottom,
                            Palette::blueBottom};
    std::vector<ObjRef> byFactor[4];
    for (int i = 0; i < 7; ++i) {
        ObjRef seg = c.ui.rect("x" + std::to_string(factors[i]) + "-" + std::to_string(i), bar,
                               {-342.0f + 114.0f * float(i), 0}, {110, 110});
        c.ui.image(seg, "rounded", shades[i], 24);
        c.ui.label("text", seg, "x" + std::to_string(factors[i]), 56, {0, 0}, {100, 90});
        byFactor[factors[i] - 2].push_back(seg);
    }
    // The needle rides above the bar, pointing down at the segment (the lower half of a
    // diamond is a triangle pointing down).
    ObjRef cursor = c.ui.rect("cursor", bar, {-370, 105}, {80, 110});
    engine::Image* needle = c.ui.image(cursor, "diamond", Color::white());
    needle->fillMethod = engine::FillMethod::Vertical;
    needle->fillOrigin = 0;
    needle->setFillAmount(0.5f);
    auto* mm = cursor->addComponent<MultiplierManager>();
    mm->collider2x = byFactor[0];
    mm->collider3x = byFactor[1];
    mm->collider4x = byFactor[2];
    mm->collider5x = byFactor[3];
    mm->leftMovePoint = c.ui.rect("leftMovePoint", bar, {-370, 0}, {10, 10});
    mm->rightMovePoint = c.ui.rect("rightMovePoint", bar, {370, 0}, {10, 10});
    mm->spawnPoint = c.ui.rect("spawnPoint", bar, {-370, 0}, {10, 10});
    c.buttons->cursor = cursor;

    ObjRef reward = c.ui.label("reward", card, "+100", 76, {60, 20}, {400, 100}, Palette::goldTop);
    c.ui.coin("coin", card, {-170, 20}, 90);
    mm->rewardText2 = reward->getComponent<engine::Text>();
    c.buttons->goldEffect2 = goldBurst(c, "goldEffect2", card, {0, 30});
    ObjRef claim =
        c.ui.button("claim", card, "CLAIM", {0, -180}, {600, 170}, ButtonStyle::gold(),
                    HubCall::buttons([](GameButtonManager& g) { g.showRewardedDouble(); }), 80);
    c.ui.videoBadge("ad", claim, {220, 6}, 64);
    c.ui.button("noThanks", card, "No, thanks", {0, -400}, {460, 130}, ButtonStyle::grey(),
                nextLevel(), 56);
    panel->setActive(false);
    return panel;
}

// The booster-wheel variant of the wheel-level panel.
ObjRef buildBoosterWheel(GameContent& c) {
    ObjRef card;
    ObjRef panel = levelComplete(c, "levelCompPanel2", &card, 1250);
    ObjRef wheel = c.ui.rect("wheel", card, {0, 200}, {520, 520});
    c.ui.image(wheel, "circle", Palette::outline);
    const Color slices[] = {Palette::orangeBottom, Palette::purpleBottom, Palette::greenBottom,
                            Palette::blueBottom};
    for (int i = 0; i < 4; ++i) {
        ObjRef q = c.ui.stretched("slice" + std::to_string(i), wheel, 14);
        engine::Image* img = c.ui.image(q, "circle", slices[i]);
        img->fillMethod = engine::FillMethod::Radial360;
        img->fillOrigin = i;
        img->setFillAmount(0.25f);
    }
    const BoosterIcon icons[] = {BoosterIcon::Musta, BoosterIcon::TwinSpear, BoosterIcon::Protector,
                                 BoosterIcon::Spear};
    const Vec2 spots[] = {{110, -110}, {-110, -110}, {-110, 110}, {110, 110}};
    for (int i = 0; i < 4; ++i) boosterIcon(c.ui, "icon", wheel, spots[i], 120, icons[i]);
    c.ui.shape("hub", wheel, {0, 0}, {90, 90}, "circle", Color::white());
    c.ui.shape("pointer", card, {0, 480}, {80, 90}, "diamond", Palette::goldTop);
    earnings(c, card, -140, false);
    continueButton(c, card, -400, "NEXT LEVEL");
    panel->setActive(false);
    return panel;
}

ObjRef buildRestart(GameContent& c) {
    ObjRef card;
    ObjRef panel = c.ui.modal("restartPanel", c.popupCanvas, "WELL DONE", {880, 820},
                              ButtonStyle::blue(), &card);
    c.ui.label("text", card, "Ready for the next one?", 60, {0, 150}, {760, 100});
    c.ui.button("retry", card, "PLAY AGAIN", {0, -40}, {560, 150}, ButtonStyle::blue(),
                HubCall::buttons([](GameButtonManager& g) { g.retryWithNoAds(); }), 66);
    continueButton(c, card, -240, "NEXT LEVEL");
    panel->setActive(false);
    return panel;
}

// A free booster after the level; the offer flow binds claim when it decides the booster.
ObjRef buildBoosterOffer(GameContent& c, const std::string& name, const std::string& title,
                         BoosterIcon icon, const ButtonStyle& accent) {
    ObjRef card;
    ObjRef panel = c.ui.modal(name, c.popupCanvas, title, {900, 1100}, accent, &card);
    c.ui.gradient(c.ui.rect("glow", card, {0, 200}, {460, 460}), "circle",
                  Palette::goldTop.withAlpha(0.45f), Palette::goldBottom.withAlpha(0));
    boosterIcon(c.ui, "booster", card, {0, 200}, 320, icon);
    c.ui.label("text", card, "Use it in the next 3 levels!", 56, {0, -40}, {800, 90},
               Palette::textSoft);
    ObjRef claim = c.ui.button("claim", card, "CLAIM", {0, -220}, {600, 170}, ButtonStyle::green(),
                               nullptr, 80);
    c.ui.videoBadge("ad", claim, {220, 6}, 64);
    c.ui.button("lose", card, "No, thanks", {0, -420}, {460, 130}, ButtonStyle::grey(), nextLevel(),
                56);
    panel->setActive(false);
    return panel;
}

void buildGiftPack(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    ObjRef card;
    ObjRef panel = c.ui.modal("giftPackPanel", c.popupCanvas, "GIFT PACK", {920, 1250},
                              ButtonStyle::purple(), &card);
    ObjRef box = c.ui.rect("giftPackImage", card, {0, 270}, {380, 340});
    c.ui.gradient(c.ui.rect("box", box, {0, -40}, {340, 250}), "rounded", Palette::purpleTop,
                  Palette::purpleBottom, 30);
    c.ui.gradient(c.ui.rect("lid", box, {0, 100}, {380, 90}), "rounded", Palette::pink,
                  Palette::purpleBottom, 24);
    c.ui.shape("ribbon", box, {0, -10}, {60, 340}, "rect", Palette::goldTop);
    c.ui.shape("bowL", box, {-60, 160}, {120, 80}, "heart", Palette::goldTop);
    c.ui.shape("bowR", box, {60, 160}, {120, 80}, "heart", Palette::goldTop);
    hub.giftPackImage = box;

    // What the pack may hold; the pack shows the ones it grants.
    ObjRef contents = c.ui.rect("contents", card, {0, -10}, {820, 190});
    ObjRef gold = c.ui.coinPill("giftPackGold", contents, {-280, 0}, {250, 100}, "+200");
    hub.giftPackGold = gold;
    struct Item {
        const char* name;
        BoosterIcon icon;
        ObjRef GlobalVariables::*field;
    };
    const Item items[] = {
        {"giftPackMusta", BoosterIcon::Musta, &GlobalVariables::giftPackMusta},
        {"giftPacktwinspear", BoosterIcon::TwinSpear, &GlobalVariables::giftPacktwinspear},
        {"giftPackProtector", BoosterIcon::Protector, &GlobalVariables::giftPackProtector},
        {"giftPackProtector2", BoosterIcon::Protector2, &GlobalVariables::giftPackProtector2},
    };
    for (int i = 0; i < 4; ++i) {
        ObjRef icon = boosterIcon(c.ui, items[i].name, contents, {-90.0f + 140.0f * float(i), 0},
                                  130, items[i].icon);
        icon->setActive(i < 2);
        hub.*items[i].field = icon;
    }
    ObjRef open = c.ui.button("giftPackOpenButton", card, "OPEN", {0, -230}, {600, 170},
                              ButtonStyle::green(), nullptr, 80);
    c.ui.videoBadge("ad", open, {220, 6}, 64);
    hub.giftPackOpenButton = open;
    hub.giftPackloseitButton = c.ui.button("giftPackloseitButton", card, "Lose it", {0, -440},
                                           {460, 130}, ButtonStyle::grey(), nullptr, 56);
    panel->setActive(false);
    hub.giftPackPanel = panel;
}

}  // namespace

void buildLevelEndPanels(GameContent& c) {
    LevelGenerator& lg = *c.levels;
    lg.levelCompPanel = buildMultiplier(c);
    lg.levelCompPanel2 = buildBoosterWheel(c);
    lg.levelCompPanel3 = buildOrdinary(c);
    lg.levelCompPanel3plus = buildSkinProgress(c);
    lg.levelCompPanel4 = buildRank(c);
    lg.restartPanel = buildRestart(c);
    // Hidden when moving on: the ordinary panel is the one most levels end on.
    c.buttons->levelCompletedPanel = lg.levelCompPanel3;
    // When every skin level is passed the skins fall back to the ordinary panel.
    c.get<SkinManager>().levelCompPanel3Backup = lg.levelCompPanel3;

    GlobalVariables& hub = *c.hub;
    hub.levelEndBooster = buildBoosterOffer(c, "levelEndBooster", "FREE BOOSTER",
                                            BoosterIcon::TwinSpear, ButtonStyle::blue());
    hub.levelEndBooster2 = buildBoosterOffer(c, "levelEndBooster2", "BONUS BOOSTER",
                                             BoosterIcon::Musta, ButtonStyle::orange());
    buildGiftPack(c);
}

}  // namespace tumbrix::content
