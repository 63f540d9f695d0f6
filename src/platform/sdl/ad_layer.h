#pragma once
// The simulated ad network on screen: the banner strip and the full-screen ad with its
// countdown and close control, drawn over everything; the close control takes the pointer.

#include "platform/base/math.h"

namespace engine {

class DesktopAds;
class GeometryBatch;
class Letterbox;
class Scene;
class TextPainter;

/// Reference-screen geometry (1080 × 1920, top-left origin) shared by drawing and hit tests.
struct AdLayerLayout {
    static constexpr float kBannerHeight = 150;
    static constexpr float kCloseSize = 150;
    static constexpr float kCloseMargin = 40;
    /// True when a reference point (bottom-left origin) lies on the close control.
    static bool onClose(Vec2 reference, float refW, float refH);
};

/// The simulated network behind a scene, or null when its ads are another kind.
DesktopAds* desktopAdsOf(Scene& scene);

/// Draws the banner strip and the full-screen ad (if any) into the letterboxed view.
void drawAdLayer(DesktopAds& ads, const Letterbox& box, GeometryBatch& batch, TextPainter& painter);

/// A pointer press (`up` false) or release at a reference point. While a full-screen ad is up
/// it takes every press: a release on the close control closes it, elsewhere it counts as a
/// click on the ad. True when the pointer was taken.
bool adLayerPointer(Scene& scene, Vec2 reference, bool up);

}  // namespace engine
