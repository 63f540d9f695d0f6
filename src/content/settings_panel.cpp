// Settings (sound, vibration, privacy, contact), the consent dialog and the rate-us popup.

#include "content/hub_call.h"
#include "content/palette.h"
#include "content/panel_parts.h"
#include "content/screens.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "ui/game_button_manager.h"
#include "ui/rate_us_manager.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Vec2;

namespace {

using Handler = void (GameButtonManager::*)();

std::function<void()> on(Handler h) {
    return HubCall::buttons(h);
}

// A handler of the rate-us popup's own manager.
std::function<void()> onRateUs(void (RateUsManager::*h)()) {
    return HubCall::buttons([h](GameButtonManager& g) {
        if (!g.rateUsPanel) return;
        if (auto* rate = g.rateUsPanel->getComponent<RateUsManager>()) (rate->*h)();
    });
}

// A setting row: caption on the left, a round toggle on the right with an "off" marker over
// it (the marker is returned).
ObjRef toggleRow(GameContent& c, ObjRef card, const std::string& name, const std::string& caption,
                 float y, Handler toggle, const std::function<void(ObjRef)>& icon,
                 const std::string& markerName) {
    ObjRef row = c.ui.rect(name, card, {0, y}, {800, 190});
    c.ui.image(row, "rounded", Palette::well, 50);
    c.ui.label("caption", row, caption, 64, {-150, 0}, {440, 100});
    ObjRef b =
        c.ui.roundButton("toggle", row, {260, 0}, 150, ButtonStyle::green(), on(toggle), icon);
    ObjRef off = c.ui.rect(markerName, b, {0, 6}, {150, 150});
    c.ui.image(off, "circle", Palette::redBottom.withAlpha(0.85f));
    c.ui.shape("slash", off, {0, 0}, {24, 150}, "diamond", Color::white());
    c.ui.label("text", off, "OFF", 48, {0, -2}, {140, 70});
    off->setActive(false);
    return off;
}

void buildSettings(GameContent& c) {
    GameButtonManager& gbm = *c.buttons;
    const Vec2 size{920, 1150};
    ObjRef card;
    ObjRef panel =
        c.ui.modal("settingsArea", c.popupCanvas, "SETTINGS", size, ButtonStyle::blue(), &card);
    closeButton(c, card, size, on(&GameButtonManager::closeSettingsPanel));
    gbm.soundsOff = toggleRow(
        c, card, "sound", "SOUND", 300, &GameButtonManager::soundOnOff,
        [&](ObjRef icon) {
            c.ui.shape("box", icon, {-18, 0}, {30, 40}, "rect", Color::white());
            c.ui.shape("cone", icon, {6, 0}, {50, 80}, "diamond", Color::white());
            c.ui.image(c.ui.rect("wave", icon, {34, 0}, {40, 70}), "ring", Color::white())
                ->thickness = 8;
        },
        "soundsOff");
    gbm.vibrationOff = toggleRow(
        c, card, "vibration", "VIBRATION", 70, &GameButtonManager::vibrationOnOff,
        [&](ObjRef icon) {
            c.ui.shape("phone", icon, {0, 0}, {46, 80}, "rounded", Color::white(), 10);
            c.ui.shape("waveL", icon, {-40, 0}, {10, 46}, "capsule", Color::white());
            c.ui.shape("waveR", icon, {40, 0}, {10, 46}, "capsule", Color::white());
        },
        "vibrationOff");
    c.ui.button("privacy", card, "PRIVACY POLICY", {0, -170}, {700, 150}, ButtonStyle::purple(),
                on(&GameButtonManager::showPrivacyPolicy), 60);
    c.ui.button("contact", card, "CONTACT US", {0, -350}, {700, 150}, ButtonStyle::purple(),
                on(&GameButtonManager::SendEmail), 60);
    panel->setActive(false);
    gbm.settingsArea = panel;
}

void buildConsent(GameContent& c) {
    ObjRef card;
    ObjRef panel = c.ui.modal("consent", c.popupCanvas, "YOUR PRIVACY", {900, 1000},
                              ButtonStyle::blue(), &card);
    c.ui.label("text", card,
               "We use your data to show ads that fit you. You can change this at any time.", 54,
               {0, 170}, {780, 300}, Palette::textSoft)
        ->getComponent<engine::Text>()
        ->lineSpacing = 1.15f;
    c.ui.button("policy", card, "Read the policy", {0, -60}, {560, 120}, ButtonStyle::grey(),
                on(&GameButtonManager::showPrivacyPolicy), 52);
    c.ui.button("yes", card, "AGREE", {0, -230}, {600, 160}, ButtonStyle::green(),
                on(&GameButtonManager::consentYes), 72);
    c.ui.button("no", card, "No, thanks", {0, -400}, {420, 120}, ButtonStyle::grey(),
                on(&GameButtonManager::consentNo), 52);
    panel->setActive(false);
    c.buttons->consent = panel;
}

// Rate-us: five stars (all lit at first), rate and close. The stars and buttons reach the
// popup's RateUsManager through the hub's panel reference when pressed.
void buildRateUs(GameContent& c) {
    const Vec2 size{900, 1000};
    ObjRef card;
    ObjRef panel =
        c.ui.modal("rateUsPanel", c.popupCanvas, "ENJOYING?", size, ButtonStyle::gold(), &card);
    auto* rate = panel->addComponent<RateUsManager>();
    closeButton(c, card, size, onRateUs(&RateUsManager::closeIt));
    c.ui.label("text", card, "How many stars for Tumbrix?", 58, {0, 270}, {780, 90},
               Palette::textSoft);
    using Star = void (RateUsManager::*)();
    const Star clicks[5] = {&RateUsManager::clickButton1, &RateUsManager::clickButton2,
                            &RateUsManager::clickButton3, &RateUsManager::clickButton4,
                            &RateUsManager::clickButton5};
    ObjRef RateUsManager::*images[5] = {&RateUsManager::button1, &RateUsManager::button2,
                                        &RateUsManager::button3, &RateUsManager::button4,
                                        &RateUsManager::button5};
    for (int i = 0; i < 5; ++i) {
        Vec2 at{-320.0f + 160.0f * float(i), 110};
        // A dark slot under each star keeps a dimmed star readable.
        c.ui.shape("slot" + std::to_string(i + 1), card, at, {150, 150}, "star", Palette::well);
        ObjRef star = c.ui.rect("star" + std::to_string(i + 1), card, at, {150, 150});
        c.ui.gradient(star, "star", Palette::goldTop, Palette::goldBottom)->raycastTarget = true;
        star->addComponent<engine::Button>()->onClick.add(onRateUs(clicks[i]));
        rate->*images[i] = star;
    }
    c.ui.label("hint", card, "Tap a star to choose", 48, {0, -20}, {700, 70}, Palette::textSoft);
    c.ui.button("rate", card, "RATE", {0, -190}, {560, 160}, ButtonStyle::green(),
                onRateUs(&RateUsManager::rateIt), 76);
    c.ui.button("no", card, "Later", {0, -370}, {400, 120}, ButtonStyle::grey(),
                onRateUs(&RateUsManager::closeIt), 52);
    panel->setActive(false);
    c.buttons->rateUsPanel = panel;
}

}  // namespace

void buildSettingsPanel(GameContent& c) {
    buildSettings(c);
    buildConsent(c);
    buildRateUs(c);
}

}  // namespace tumbrix::content
