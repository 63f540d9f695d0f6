#include "content/color_themes.h"

#include <iterator>

namespace tumbrix::content {
namespace {

using engine::Color;

// start, then the four colours the stack climbs through, and a spare accent.
const ColorTemplate kThemes[] = {
    // Sunrise.
    {Color::hex(0x1d1b4f), Color::hex(0x4b2a8c), Color::hex(0xc2418f), Color::hex(0xff7a59),
     Color::hex(0xffc65c), Color::hex(0xfff1a8)},
    // Lagoon.
    {Color::hex(0x0c2340), Color::hex(0x0f5e7a), Color::hex(0x17a39c), Color::hex(0x58d6a8),
     Color::hex(0xb7f5c4), Color::hex(0xe9fff2)},
    // Ember.
    {Color::hex(0x2a0c12), Color::hex(0x6e1423), Color::hex(0xb3261e), Color::hex(0xf0622b),
     Color::hex(0xffab3d), Color::hex(0xffe08a)},
    // Orchid.
    {Color::hex(0x1a1033), Color::hex(0x3f1f6e), Color::hex(0x7b2fbf), Color::hex(0xc065e0),
     Color::hex(0xf4a6f0), Color::hex(0xffe3fb)},
    // Glacier.
    {Color::hex(0x0d1b2e), Color::hex(0x1d3f73), Color::hex(0x2f6fd1), Color::hex(0x6fb4ff),
     Color::hex(0xbde3ff), Color::hex(0xf0f9ff)},
    // Meadow.
    {Color::hex(0x10261a), Color::hex(0x1f5131), Color::hex(0x3b8f3e), Color::hex(0x8ccf4d),
     Color::hex(0xe3f26b), Color::hex(0xfbffd1)},
    // Dusk.
    {Color::hex(0x141233), Color::hex(0x2e2a6b), Color::hex(0x5b3f9e), Color::hex(0xe0607e),
     Color::hex(0xffa37a), Color::hex(0xffd9b3)},
    // Citrus.
    {Color::hex(0x2b1a05), Color::hex(0x7a4a06), Color::hex(0xd98a0b), Color::hex(0xffc928),
     Color::hex(0xfff06a), Color::hex(0xfffbd0)},
    // Deep sea.
    {Color::hex(0x050d24), Color::hex(0x0b2559), Color::hex(0x0f4a8a), Color::hex(0x1a86b8),
     Color::hex(0x3cc8d6), Color::hex(0x9ff2f0)},
    // Candy.
    {Color::hex(0x2a0f2e), Color::hex(0x6b1f5c), Color::hex(0xd13d7e), Color::hex(0xff7aa2),
     Color::hex(0xffb3c7), Color::hex(0xfff0f4)},
    // Aurora.
    {Color::hex(0x08141f), Color::hex(0x0f3b3f), Color::hex(0x1d8a6b), Color::hex(0x7fd66e),
     Color::hex(0xb58cff), Color::hex(0xe6d9ff)},
    // Volcano.
    {Color::hex(0x140808), Color::hex(0x3d1010), Color::hex(0x7d1f12), Color::hex(0xd2481a),
     Color::hex(0xffa51f), Color::hex(0xfff06b)},
};

}  // namespace

std::vector<ColorTemplate> colorThemes() {
    return {std::begin(kThemes), std::end(kThemes)};
}

}  // namespace tumbrix::content
