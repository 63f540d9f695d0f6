#pragma once
// Fitting the 9:16 reference screen into a window of any shape.

#include "platform/base/math.h"

namespace engine {

/// Where the reference screen lands in a window (bars on the long side), and the mapping of
/// window points to reference pixels.
class Letterbox {
  public:
    /// Largest centred viewport of the reference aspect inside `outW` × `outH`.
    static Letterbox fit(int outW, int outH, int refW, int refH);

    /// Viewport in window pixels, origin top-left (what the drawer clips to).
    int x = 0, y = 0, w = 0, h = 0;
    /// Window pixels per reference pixel.
    float scale = 1;
    int refW = 1080, refH = 1920;

    /// Window point (top-left origin) → reference pixels (bottom-left origin). Points in the
    /// bars clamp to the nearest edge of the screen.
    Vec2 toReference(Vec2 window) const;
    /// Reference pixels (bottom-left origin) → window point (top-left origin).
    Vec2 toWindow(Vec2 reference) const;
};

}  // namespace engine
