/*
 * Paints the simulated network's banner and full-screen advert from the state DesktopAds reports
 * at the moment of the call. drawAdLayer wraps the letterbox, batch and text painter in a Pen and
 * passes it to the functions that lay out the banner and the overlay in reference pixels; Pen
 * turns those into output pixels. No state is kept here between frames, so the countdown, the bar
 * and the look of the close control follow the network's values on every call. A caller gets the
 * network from desktopAdsOf and has to check it for null before passing it on by reference.
 */
#include "platform/sdl/ad_layer.h"

#include <cmath>
#include <string>

#include "platform/scene/scene.h"
#include "platform/sdl/geometry_batch.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/text_painter.h"
#include "platform/services/desktop/desktop_ads.h"

namespace engine {

namespace {

// Draws in reference pixels (top-left origin) through the letterbox.
struct Pen {
    const Letterbox& box;
    GeometryBatch& batch;
    TextPainter& painter;

    // Scales lengths only; positions also need box.x and box.y added. At scale 0.5 a 90-pixel
    // badge becomes 45 output pixels.
    float px(float v) const { return v * box.scale; }
    void rect(float x, float y, float w, float h, Color top, Color bottom) {
        batch.fillRect(box.x + px(x), box.y + px(y), px(w), px(h), top, bottom);
    }
    // The four bands lie inside the rectangle, so a thicker frame eats into the content and the
    // outer size stays w by h.
    void frame(float x, float y, float w, float h, float t, Color c) {
        rect(x, y, w, t, c, c);
        rect(x, y + h - t, w, t, c, c);
        rect(x, y, t, h, c, c);
        rect(x + w - t, y, t, h, c, c);
    }
    // One line centred on cx with its top at `top`.
    void text(const std::string& line, float size, bool bold, float cx, float top, Color c) {
        float s = px(size);
        // Measured at the scaled size, so the width is already in output pixels and is halved
        // below without going through px again.
        float w = painter.width(line, s, bold);
        painter.draw(line, s, bold, box.x + px(cx) - w / 2, box.y + px(top), c);
    }
};

void drawBanner(Pen& pen, DesktopAds& ads) {
    float w = float(pen.box.refW), h = float(pen.box.refH);
    float top = h - AdLayerLayout::kBannerHeight;
    pen.rect(0, top, w, AdLayerLayout::kBannerHeight, Color::hex(0xf4f4f4), Color::hex(0xd9dde3));
    pen.rect(0, top, w, 6, Color::hex(0x9aa3ad), Color::hex(0x9aa3ad));
    // The "Ad" badge, then the advertiser's line.
    pen.rect(30, top + 45, 90, 60, Color::hex(0xf2b705), Color::hex(0xe09a00));
    pen.text("Ad", 40, true, 75, top + 52, Color::hex(0x202020));
    // The centre is moved 40 right of the middle to leave room for the badge, which ends at x =
    // 120.
    pen.text("Banner · " + ads.settings().networkName, 48, true, w / 2 + 40, top + 22,
             Color::hex(0x2b3440));
    pen.text("Play more games like this one", 34, false, w / 2 + 40, top + 84,
             Color::hex(0x5a6470));
}

// Only draws: `enabled` fades the face and the letter.
void drawCloseControl(Pen& pen, bool enabled, float w) {
    float s = AdLayerLayout::kCloseSize, m = AdLayerLayout::kCloseMargin;
    float x = w - m - s, y = m;
    Color face = enabled ? Color::hex(0xffffff, 0.92f) : Color::hex(0xffffff, 0.35f);
    pen.rect(x, y, s, s, face, face);
    pen.frame(x, y, s, s, 6, Color::hex(0x20242c));
    pen.text("X", 96, true, x + s / 2, y + 12, Color::hex(0x20242c, enabled ? 1 : 0.5f));
}

void drawFullScreenAd(Pen& pen, DesktopAds& ads) {
    float w = float(pen.box.refW), h = float(pen.box.refH);
    bool video = ads.overlayKind() == AdFormat::Rewarded;
    pen.rect(0, 0, w, h, Color::hex(0x0c0f1a, 0.94f), Color::hex(0x0c0f1a, 0.94f));
    // The advert itself: a card with a gradient.
    Color top = video ? Color::hex(0x7b2ff7) : Color::hex(0x00a6a6);
    Color bottom = video ? Color::hex(0xf107a3) : Color::hex(0x1f4e9c);
    pen.rect(90, 380, w - 180, 1000, top, bottom);
    pen.frame(90, 380, w - 180, 1000, 8, Color::hex(0xffffff, 0.8f));
    pen.text(video ? "REWARDED VIDEO" : "ADVERTISEMENT", 72, true, w / 2, 470, Color::white());
    pen.text("served by " + ads.settings().networkName, 40, false, w / 2, 570,
             Color::hex(0xffffff, 0.85f));

    double left = ads.overlaySecondsLeft();
    // Rounded up so that the number never reads 0 while time is left: 2.1 shows 3, and 0.2 still
    // shows 1.
    int shown = int(std::ceil(left));
    std::string count = std::to_string(shown);
    if (left > 0) pen.text(count, 300, true, w / 2, 700, Color::white());
    std::string line;
    if (video)
        line = left > 0 ? "Reward in " + count + " s" : "Reward earned! Close the ad";
    else
        line = left > 0 ? "You can close it in " + count + " s" : "You can close it now";
    // With no time left the big number is not drawn, so the line moves up from 1080 to 880 to fill
    // its place.
    pen.text(line, 52, true, w / 2, left > 0 ? 1080 : 880, Color::white());
    if (video && left > 0)
        pen.text("Closing now skips the reward", 38, false, w / 2, 1170,
                 Color::hex(0xffffff, 0.8f));

    // The countdown bar at the foot of the card.
    double total = video ? ads.settings().rewardedSeconds : ads.settings().interstitialSeconds;
    // Share of the wait that has passed: 2 s left of 5 gives 0.6, a bar of 468 out of 780 on a
    // 1080-wide screen. A total of zero counts as finished, which avoids dividing by it.
    float done = total > 0 ? float(1.0 - left / total) : 1.0f;
    pen.rect(150, 1290, w - 300, 30, Color::hex(0xffffff, 0.25f), Color::hex(0xffffff, 0.25f));
    pen.rect(150, 1290, (w - 300) * done, 30, Color::white(), Color::white());

    drawCloseControl(pen, ads.overlayCanClose(), w);
}

}  // namespace

DesktopAds* desktopAdsOf(Scene& scene) {
    // The pointer cast gives null both for another kind of network and for a scene whose ads
    // pointer is null.
    return dynamic_cast<DesktopAds*>(scene.services().ads);
}

void drawAdLayer(DesktopAds& ads, const Letterbox& box, GeometryBatch& batch,
                 TextPainter& painter) {
    Pen pen{box, batch, painter};
    // A banner at another position is not drawn here. The banner goes first so that the
    // full-screen ad covers it.
    if (ads.bannerVisible() && ads.bannerPosition() == BannerPosition::Bottom) drawBanner(pen, ads);
    if (ads.overlayVisible()) drawFullScreenAd(pen, ads);
}

}  // namespace engine
