/*
 * Holds the shared colours as compile-time constants, so a change here recolours the builders that
 * use them at the next build. Values are RGB hex and opaque unless a second argument gives an
 * alpha; builders derive see-through variants with withAlpha instead of adding new entries. A top
 * and bottom pair feeds the two ends of a gradient, and the matching lip goes beneath it.
 */
#pragma once
// The colours every screen and world piece is drawn with.

#include "platform/base/math.h"

namespace tumbrix::content {

/// One palette for the whole game: deep navy grounds, bright accent gradients, white text.
struct Palette {
    using Color = engine::Color;
    // Grounds.
    static constexpr Color night = Color::hex(0x0b0f2a);
    static constexpr Color navy = Color::hex(0x141a3f);
    static constexpr Color navyLight = Color::hex(0x222a5e);
    static constexpr Color cardTop = Color::hex(0x2c3578);
    static constexpr Color cardBottom = Color::hex(0x1a2051);
    static constexpr Color cardEdge = Color::hex(0x4a56b8);
    // Also the backing of the tutorial banner and the notification toast, at 0.85 and 0.95 alpha,
    // so it must stay dark enough for light text on top.
    static constexpr Color well = Color::hex(0x0f1434);
    // The alpha is part of this colour: at 0.78, about 22 percent of what lies behind still shows
    // through.
    static constexpr Color dim = Color::hex(0x05071a, 0.78f);
    // Text.
    static constexpr Color text = Color::white();
    static constexpr Color textSoft = Color::hex(0xb8c2ff);
    static constexpr Color outline = Color::hex(0x0a0d26);
    // Accents, each a top and a bottom shade plus the darker lip under a button.
    static constexpr Color greenTop = Color::hex(0x5cf08f);
    static constexpr Color greenBottom = Color::hex(0x17b15a);
    static constexpr Color greenLip = Color::hex(0x0c6d38);
    static constexpr Color orangeTop = Color::hex(0xffb13d);
    static constexpr Color orangeBottom = Color::hex(0xff6a1f);
    static constexpr Color orangeLip = Color::hex(0xa83d0c);
    static constexpr Color blueTop = Color::hex(0x55c8ff);
    static constexpr Color blueBottom = Color::hex(0x2f6bff);
    static constexpr Color blueLip = Color::hex(0x1a3a9e);
    static constexpr Color purpleTop = Color::hex(0xd66bff);
    static constexpr Color purpleBottom = Color::hex(0x7b2fff);
    static constexpr Color purpleLip = Color::hex(0x46169a);
    static constexpr Color redTop = Color::hex(0xff6b81);
    static constexpr Color redBottom = Color::hex(0xe0264a);
    static constexpr Color redLip = Color::hex(0x8a1029);
    static constexpr Color greyTop = Color::hex(0x8d96c9);
    static constexpr Color greyBottom = Color::hex(0x5a6296);
    static constexpr Color greyLip = Color::hex(0x343a66);
    static constexpr Color goldTop = Color::hex(0xffe36b);
    static constexpr Color goldBottom = Color::hex(0xffa41b);
    static constexpr Color goldLip = Color::hex(0xb86a00);
    // These last three have no bottom or lip shade, so they cannot supply a full button or toast
    // accent on their own.
    static constexpr Color pink = Color::hex(0xff4fb8);
    static constexpr Color cyan = Color::hex(0x35f2e6);
    static constexpr Color lime = Color::hex(0xb6ff3b);
};

}  // namespace tumbrix::content
