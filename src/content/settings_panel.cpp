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
using engine::Shape;
using engine::Vec2;

namespace {

using Handler = void (GameButtonManager::*)();

// A handler of the rate-us popup's own manager.
std::function<void()> onRateUs(void (RateUsManager::*h)()) {
    return HubCall::buttons([h](GameButtonManager& g) {
        // The panel is looked up at press time, not captured, because the buttons are built before
        // rateUsPanel is stored in the hub's button manager. With no panel yet, or no
        // RateUsManager on it, the press does nothing.
        if (!g.rateUsPanel) return;
        if (auto* rate = g.rateUsPanel->getComponent<RateUsManager>()) (rate->*h)();
    });
}

// A setting row: caption on the left, a round toggle on the right with an "off" marker
// (named `offMarker`) over it; the marker is returned.
struct ToggleRowDef {
    std::string name{};
    std::string caption{};
    float y = 0;
    std::string offMarker{};
    // Run on the hub's button manager when the toggle is pressed; the row itself does not flip the
    // marker.
    Handler toggle = nullptr;
    std::function<void(ObjRef)> icon{};
};

// Builds the row from back to front: the well, the caption, the round button, then the marker as a
// child of that button. The caller has to keep the returned marker where the toggle's handler can
// reach it, since nothing here ties the two together.
ObjRef toggleRow(GameContent& c, ObjRef card, const ToggleRowDef& def) {
    ObjRef row = c.ui.rect(card, {.name = def.name, .pos = {0, def.y}, .size = {800, 190}});
    c.ui.image(row, Shape::RoundedRect, Palette::well, 50);
    c.ui.label(row, {.name = "caption",
                     .pos = {-150, 0},
                     .size = {440, 100},
                     .text = def.caption,
                     .fontSize = 64});
    ObjRef b = c.ui.roundButton(row, {.name = "toggle",
                                      .pos = {260, 0},
                                      .diameter = 150,
                                      .style = ButtonStyle::green(),
                                      .onClick = HubCall::on(def.toggle),
                                      .icon = def.icon});
    // Same 150 by 150 size as the button's diameter and lifted by 6, so the marker covers the
    // button face.
    ObjRef off = c.ui.rect(b, {.name = def.offMarker, .pos = {0, 6}, .size = {150, 150}});
    c.ui.image(off, Shape::Circle, Palette::redBottom.withAlpha(0.85f));
    c.ui.shape(off, {.name = "slash", .size = {24, 150}, .shape = Shape::Diamond});
    c.ui.label(off,
               {.name = "text", .pos = {0, -2}, .size = {140, 70}, .text = "OFF", .fontSize = 48});
    // A hidden marker means on, so a new row reads as on until the marker is activated.
    off->setActive(false);
    return off;
}

// Fills one modal card with two toggle rows and two buttons, and leaves three references in the
// button manager: the two off markers and the panel.
void buildSettings(GameContent& c) {
    GameButtonManager& gbm = *c.buttons;
    const Vec2 size{920, 1150};
    ObjRef card;
    // The call returns the whole panel and writes the inner card through its last argument.
    // Content goes under the card, while showing and hiding is done on the panel.
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "settingsArea",
                               .title = "SETTINGS",
                               .cardSize = size,
                               .accent = ButtonStyle::blue()},
                              &card);
    closeButton(c, card, size, HubCall::on(&GameButtonManager::closeSettingsPanel));
    // The rows sit 230 apart (300 and 70) and are 190 tall, which leaves a gap of 40 between them.
    gbm.soundsOff = toggleRow(
        c, card,
        {.name = "sound",
         .caption = "SOUND",
         .y = 300,
         .offMarker = "soundsOff",
         .toggle = &GameButtonManager::soundOnOff,
         .icon = [&](ObjRef icon) {
             c.ui.shape(icon, {.name = "box", .pos = {-18, 0}, .size = {30, 40}});
             c.ui.shape(icon,
                        {.name = "cone", .pos = {6, 0}, .size = {50, 80}, .shape = Shape::Diamond});
             c.ui.image(c.ui.rect(icon, {.name = "wave", .pos = {34, 0}, .size = {40, 70}}),
                        Shape::Ring, Color::white())
                 ->thickness = 8;
         }});
    gbm.vibrationOff = toggleRow(
        c, card,
        {.name = "vibration",
         .caption = "VIBRATION",
         .y = 70,
         .offMarker = "vibrationOff",
         .toggle = &GameButtonManager::vibrationOnOff,
         .icon = [&](ObjRef icon) {
             c.ui.shape(
                 icon,
                 {.name = "phone", .size = {46, 80}, .shape = Shape::RoundedRect, .radius = 10});
             c.ui.shape(
                 icon,
                 {.name = "waveL", .pos = {-40, 0}, .size = {10, 46}, .shape = Shape::Capsule});
             c.ui.shape(
                 icon,
                 {.name = "waveR", .pos = {40, 0}, .size = {10, 46}, .shape = Shape::Capsule});
         }});
    // Both lower buttons are 150 tall and 180 apart, so 30 units separate them.
    c.ui.button(card, {.name = "privacy",
                       .pos = {0, -170},
                       .size = {700, 150},
                       .caption = "PRIVACY POLICY",
                       .fontSize = 60,
                       .style = ButtonStyle::purple(),
                       .onClick = HubCall::on(&GameButtonManager::showPrivacyPolicy)});
    c.ui.button(card, {.name = "contact",
                       .pos = {0, -350},
                       .size = {700, 150},
                       .caption = "CONTACT US",
                       .fontSize = 60,
                       .style = ButtonStyle::purple(),
                       .onClick = HubCall::on(&GameButtonManager::SendEmail)});
    panel->setActive(false);
    gbm.settingsArea = panel;
}

// Rate-us: five stars (all lit at first), rate and close. The stars and buttons reach the
// popup's RateUsManager through the hub's panel reference when pressed.
void buildRateUs(GameContent& c) {
    const Vec2 size{900, 1000};
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "rateUsPanel",
                               .title = "ENJOYING?",
                               .cardSize = size,
                               .accent = ButtonStyle::gold()},
                              &card);
    // The manager sits on the panel object itself because onRateUs searches rateUsPanel for it; on
    // the card it would not be found.
    auto* rate = panel->addComponent<RateUsManager>();
    closeButton(c, card, size, onRateUs(&RateUsManager::closeIt));
    c.ui.label(card, {.name = "text",
                      .pos = {0, 270},
                      .size = {780, 90},
                      .text = "How many stars for Tumbrix?",
                      .fontSize = 58,
                      .color = Palette::textSoft});
    using Star = void (RateUsManager::*)();
    // Both tables are indexed by star, so entry i of the handlers and entry i of the image fields
    // must belong to the same star.
    const Star clicks[5] = {&RateUsManager::clickButton1, &RateUsManager::clickButton2,
                            &RateUsManager::clickButton3, &RateUsManager::clickButton4,
                            &RateUsManager::clickButton5};
    // Pointers to data members, which let the loop fill button1 to button5 without naming them one
    // by one.
    ObjRef RateUsManager::*images[5] = {&RateUsManager::button1, &RateUsManager::button2,
                                        &RateUsManager::button3, &RateUsManager::button4,
                                        &RateUsManager::button5};
    for (int i = 0; i < 5; ++i) {
        // Positions run from -320 to 320 in steps of 160: star 0 at -320, star 2 at 0, star 4 at
        // 320. At 150 wide, neighbours are 10 apart.
        Vec2 at{-320.0f + 160.0f * float(i), 110};
        // A dark slot under each star keeps a dimmed star readable.
        c.ui.shape(card, {.name = "slot" + std::to_string(i + 1),
                          .pos = at,
                          .size = {150, 150},
                          .shape = Shape::Star,
                          .color = Palette::well});
        // Added after the slot at the same place. It is a separate object, so dimming the star
        // leaves the slot as it is.
        ObjRef star = c.ui.rect(
            card, {.name = "star" + std::to_string(i + 1), .pos = at, .size = {150, 150}});
        // The star image has to be a raycast target, since the Button added to the same object is
        // pressed through it.
        c.ui.gradient(star, Shape::Star, Palette::goldTop, Palette::goldBottom)->raycastTarget =
            true;
        // onRateUs copies the member pointer into its callback, so the local clicks table may go
        // out of scope when this function returns.
        star->addComponent<engine::Button>()->onClick.add(onRateUs(clicks[i]));
        rate->*images[i] = star;
    }
    c.ui.label(card, {.name = "hint",
                      .pos = {0, -20},
                      .size = {700, 70},
                      .text = "Tap a star to choose",
                      .fontSize = 48,
                      .color = Palette::textSoft});
    c.ui.button(card, {.name = "rate",
                       .pos = {0, -190},
                       .size = {560, 160},
                       .caption = "RATE",
                       .fontSize = 76,
                       .style = ButtonStyle::green(),
                       .onClick = onRateUs(&RateUsManager::rateIt)});
    // Runs the same closeIt as the card's close button, so both ways out behave alike.
    c.ui.button(card, {.name = "no",
                       .pos = {0, -370},
                       .size = {400, 120},
                       .caption = "Later",
                       .fontSize = 52,
                       .style = ButtonStyle::grey(),
                       .onClick = onRateUs(&RateUsManager::closeIt)});
    panel->setActive(false);
    // From here on the presses wired above find their manager; before this store they would be
    // ignored.
    c.buttons->rateUsPanel = panel;
}

}  // namespace

void buildSettingsPanel(GameContent& c) {
    buildSettings(c);
    buildRateUs(c);
}

// Uses the overlay canvas, unlike the settings and rate-us popups. No closeButton is added, so the
// buttons on the card are for reading the policy, agreeing or declining.
void buildConsentDialog(GameContent& c) {
    ObjRef card;
    ObjRef panel = c.ui.modal(c.overlayCanvas,
                              {.name = "consent",
                               .title = "YOUR PRIVACY",
                               .cardSize = {900, 1000},
                               .accent = ButtonStyle::blue()},
                              &card);
    // Line spacing is not passed with the label's settings but set on its Text component
    // afterwards; 1.15 gives the long text a little more room between lines.
    c.ui.label(
            card,
            {.name = "text",
             .pos = {0, 170},
             .size = {780, 300},
             .text = "We use your data to show ads that fit you. You can change this at any time.",
             .fontSize = 54,
             .color = Palette::textSoft})
        ->getComponent<engine::Text>()
        ->lineSpacing = 1.15f;
    c.ui.button(card, {.name = "policy",
                       .pos = {0, -60},
                       .size = {560, 120},
                       .caption = "Read the policy",
                       .fontSize = 52,
                       .style = ButtonStyle::grey(),
                       .onClick = HubCall::on(&GameButtonManager::showPrivacyPolicy)});
    c.ui.button(card, {.name = "yes",
                       .pos = {0, -230},
                       .size = {600, 160},
                       .caption = "AGREE",
                       .fontSize = 72,
                       .style = ButtonStyle::green(),
                       .onClick = HubCall::on(&GameButtonManager::consentYes)});
    c.ui.button(card, {.name = "no",
                       .pos = {0, -400},
                       .size = {420, 120},
                       .caption = "No, thanks",
                       .fontSize = 52,
                       .style = ButtonStyle::grey(),
                       .onClick = HubCall::on(&GameButtonManager::consentNo)});
    panel->setActive(false);
    c.buttons->consent = panel;
}

}  // namespace tumbrix::content
