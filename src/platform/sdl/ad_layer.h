#pragma once
// The simulated ad network on screen: the banner strip and the full-screen ad with its
// countdown and close control, drawn over everything (the network itself takes the pointer
// while it shows, as the scene's input overlay).

#include "platform/base/math.h"
#include "platform/services/desktop/desktop_ads.h"

namespace engine {

class GeometryBatch;
class Letterbox;
class Scene;
class TextPainter;

/// The simulated network behind a scene, or null when its ads are another kind.
DesktopAds* desktopAdsOf(Scene& scene);

/// Draws the banner strip and the full-screen ad (if any) into the letterboxed view.
void drawAdLayer(DesktopAds& ads, const Letterbox& box, GeometryBatch& batch, TextPainter& painter);

}  // namespace engine
