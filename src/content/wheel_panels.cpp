// The spin wheels and the multiplier bar. Segments are UI objects with trigger box colliders:
// the wheel and the bar test their bounds against the pointer's, they never take part in a
// physics step.

#include "content/wheel_panels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/booster_icons.h"
#include "content/hub_call.h"
#include "content/palette.h"
#include "content/panel_parts.h"
#include "economy/multiplier_manager.h"
#include "economy/spin_manager.h"
#include "platform/physics/box_collider2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "ui/game_button_manager.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Shape;
using engine::Vec2;

namespace {

// Builds the spin wheels, the panels that hold them, the level-end multiplier bar and its video
// button. A wheel kind picks an ordered segment table, and buildWheel turns each entry's index
// into an angle, which places its slice, art and collider, then files the segment object under its
// multiplier group in the SpinManager. The menu, wheel-level and retry builders differ in
// diameter, kind and surrounding panel. The multiplier bar follows the same pattern in a straight
// row, filing its segments by factor in a MultiplierManager. Wheel block and bar are both switched
// off while their managers' fields are filled and get their earlier active state back last.
enum class Group { X1, X2, X2New, X3, X4, X5 };

// One table entry. The name becomes the segment object's name and repeats within a wheel (gold100
// sits twice on the normal one), so it tells the prize but not the position. The caption is drawn
// only for Text art; the booster entries carry one that segmentArt leaves out. Entries that omit
// the last value get Text.
struct Segment {
    const char* name;
    Group group;
    const char* caption;
    // Booster segments show an icon; the fuel segment a can.
    enum class Art { Text, TwinSpear, Musta, Fuel } art = Art::Text;
};

// Clockwise from the top at rest; neighbours never share a colour.
const std::vector<Segment>& layout(WheelKind kind) {
    // The tables are function statics, so the returned reference stays valid after the call and
    // each table is built once. Position in the list is position on the wheel: with eight entries,
    // index 2 rests at 90 degrees clockwise. Reordering moves prizes and can put two equal colours
    // side by side, also across the wrap from the last entry to the first.
    static const std::vector<Segment> normal = {
        {"gold100", Group::X1, "100"}, {"gold300", Group::X3, "300"}, {"gold200", Group::X2, "200"},
        {"gold500", Group::X5, "500"}, {"gold100", Group::X1, "100"}, {"gold400", Group::X4, "400"},
        {"gold200", Group::X2, "200"}, {"gold300", Group::X3, "300"},
    };
    static const std::vector<Segment> retry = {
        {"gold10", Group::X1, "10"},   {"gold30", Group::X3, "30"}, {"gold20", Group::X2, "20"},
        {"gold500", Group::X5, "500"}, {"gold10", Group::X1, "10"}, {"gold40", Group::X4, "40"},
        {"gold20", Group::X2, "20"},   {"gold30", Group::X3, "30"},
    };
    // The 2x group holds the boosters; its names pick the reward ("protector" is the fuel).
    static const std::vector<Segment> booster = {
        {"spear", Group::X2, "TWIN SPEAR", Segment::Art::TwinSpear},
        {"gold100", Group::X1, "100"},
        {"protector", Group::X2, "FUEL", Segment::Art::Fuel},
        {"gold300", Group::X3, "300"},
        {"musta", Group::X2, "MUSTA", Segment::Art::Musta},
        {"gold200", Group::X2New, "200"},
        {"gold500", Group::X5, "500"},
        {"gold400", Group::X4, "400"},
    };
    // Any kind without a case of its own gets the normal table.
    switch (kind) {
        case WheelKind::Retry:
            return retry;
        case WheelKind::Booster:
            return booster;
        default:
            return normal;
    }
}

// Art is tested before the group, so the three icon segments are pink although they belong to X2.
// X2New shares green with X2 because it is still a gold 200 prize; on the booster wheel it has a
// separate group so that X2 holds boosters only.
Color sliceColor(const Segment& s) {
    if (s.art != Segment::Art::Text) return Palette::pink;
    switch (s.group) {
        case Group::X1:
            return Palette::blueBottom;
        case Group::X2:
        case Group::X2New:
            return Palette::greenBottom;
        case Group::X3:
            return Palette::orangeBottom;
        case Group::X4:
            return Palette::purpleBottom;
        case Group::X5:
            return Palette::goldBottom;
    }
    return Palette::blueBottom;
}

// Returns a pointer to member, so buildWheel can append to the right list of whichever SpinManager
// it is filling. A new group needs a case here and in sliceColor; without one, the returns after
// the switches would file it as 1x and paint it blue.
std::vector<ObjRef> SpinManager::*groupField(Group g) {
    switch (g) {
        case Group::X1:
            return &SpinManager::collider1x;
        case Group::X2:
            return &SpinManager::collider2x;
        case Group::X2New:
            return &SpinManager::collider2xNew;
        case Group::X3:
            return &SpinManager::collider3x;
        case Group::X4:
            return &SpinManager::collider4x;
        case Group::X5:
            return &SpinManager::collider5x;
    }
    return &SpinManager::collider1x;
}

// Clockwise angle from the top (degrees) to a point at `radius` from the centre.
Vec2 onCircle(float clockwiseDeg, float radius) {
    // Sine gives x and cosine gives y, the reverse of the usual order, which puts zero at the top
    // and makes angles grow clockwise: 0 gives (0, radius) and 90 gives (radius, 0). Rotations run
    // the other way, so callers negate the same angle to turn an object outward.
    float a = clockwiseDeg * engine::kDeg2Rad;
    return {radius * std::sin(a), radius * std::cos(a)};
}

engine::BoxCollider2D* trigger(ObjRef o, Vec2 size, Vec2 offset = {}) {
    auto* box = o->addComponent<engine::BoxCollider2D>();
    box->size = size;
    box->offset = offset;
    box->isTrigger = true;
    return box;
}

// A triangle pointing down: the lower half of a diamond.
engine::Image* downTriangle(UiBuilder& ui, ObjRef o, Color color) {
    // Only the lower half of the object's rectangle is painted: the flat edge runs through its
    // centre and the tip touches its bottom edge. Size and place the object for the whole diamond,
    // twice the height of the visible triangle.
    engine::Image* img = ui.image(o, Shape::Diamond, color);
    img->fillMethod = engine::FillMethod::Vertical;
    img->fillOrigin = 0;
    img->setFillAmount(0.5f);
    return img;
}

// Gold segments show their amount; booster and fuel segments only their icon, which reads
// at any wheel size where a caption would not.
void segmentArt(UiBuilder& ui, ObjRef seg, const Segment& s, float d) {
    const Vec2 at{0, d * 0.01f};
    switch (s.art) {
        case Segment::Art::Text:
            // The font follows the diameter but never drops below 48: a 700 wheel gets 63, a 620
            // wheel 55, and a 520 wheel would get 46 and is raised to 48.
            ui.label(seg, {.name = "label",
                           .size = {d * 0.22f, d * 0.12f},
                           .text = s.caption,
                           .fontSize = std::max(48, int(d * 0.09f))});
            break;
        case Segment::Art::TwinSpear:
            boosterIcon(
                ui, seg,
                {.name = "icon", .pos = at, .size = d * 0.17f, .kind = BoosterIcon::TwinSpear});
            break;
        case Segment::Art::Musta:
            boosterIcon(ui, seg,
                        {.name = "icon", .pos = at, .size = d * 0.17f, .kind = BoosterIcon::Musta});
            break;
        case Segment::Art::Fuel:
            ui.fuelCan(seg, {.name = "icon", .pos = at, .size = d * 0.15f});
            break;
    }
}

}  // namespace

// Coordinates are relative to the block's centre. The order matters at both ends: the block goes
// inactive before the SpinManager is added, and it becomes active again only after the segments,
// pointer, texts and alert are assigned.
ObjRef buildWheel(UiBuilder& ui, ObjRef parent, Vec2 pos, float diameter, WheelKind kind) {
    const float d = diameter;
    // The extra 420 of height leaves room for the needle above the wheel and for the prize row and
    // claim button below it. The claim button's lower edge ends 10 units above the block's bottom
    // at any diameter.
    const Vec2 blockSize{d + 120, d + 420};
    ObjRef block = ui.rect(parent, {.name = "wheel", .pos = pos, .size = blockSize});
    // Hidden while it is put together, so the wheel's first enable sees its segments.
    const bool wasActive = block->activeSelf();
    block->setActive(false);
    auto* spin = block->addComponent<SpinManager>();
    spin->isRetry = kind == WheelKind::Retry;
    spin->v2 = kind == WheelKind::Booster;

    // The diameter cancels out, so the wheel centre is always 130 above the block's centre. For
    // 700: 560 - 80 - 350 = 130.
    const float wheelY = blockSize.y * 0.5f - 80 - d * 0.5f;
    // Rim and lights stay still; the face turns.
    ObjRef frame = ui.rect(block, {.name = "frame", .pos = {0, wheelY}, .size = {d + 56, d + 56}});
    ui.image(frame, Shape::Circle, Palette::outline.withAlpha(0.7f));
    ui.gradient(ui.stretched("rim", frame, 6), Shape::Circle, Palette::goldTop, Palette::goldLip);
    // Sixteen lights stand 22.5 degrees apart in the middle of the 28 unit rim outside the face.
    // The count is even, so the two alternating colours also alternate where the circle closes.
    for (int i = 0; i < 16; ++i) {
        Vec2 at = onCircle(22.5f * float(i), d * 0.5f + 14);
        ui.shape(frame, {.name = "light" + std::to_string(i),
                         .pos = at,
                         .size = {18, 18},
                         .shape = Shape::Circle,
                         .color = i % 2 ? Palette::goldTop : Color::white()});
    }

    // Whatever must turn has to be a child of this object: slices, dividers, segments with their
    // colliders, and the cap. The frame and pointer are children of the block and therefore stay
    // still.
    ObjRef wheel = ui.rect(block, {.name = "spinner", .pos = {0, wheelY}, .size = {d, d}});
    ui.image(wheel, Shape::Circle, Palette::outline);
    spin->spinner = wheel;

    const std::vector<Segment>& segments = layout(kind);
    // Eight entries give 45 degrees. Slices, dividers, art and colliders all derive from this step
    // and the entry's index, so they stay aligned if a table changes length.
    const float step = 360.0f / float(segments.size());
    // Slices: each a radial eighth from the top, turned to its segment's place.
    for (size_t i = 0; i < segments.size(); ++i) {
        ObjRef slice = ui.stretched("slice" + std::to_string(i), wheel, 4);
        engine::Image* img = ui.image(slice, Shape::Circle, sliceColor(segments[i]));
        img->fillMethod = engine::FillMethod::Radial360;
        img->fillOrigin = 2;
        img->fillClockwise = true;
        img->setFillAmount(1.0f / float(segments.size()));
        // An unturned slice starts at the top and runs clockwise, so half a step back centres
        // slice 0 on the top. With a step of 45, slice 0 turns +22.5 and covers -22.5 to 22.5;
        // slice 1 turns -22.5 and covers 22.5 to 67.5.
        slice->setLocalRotation(step * 0.5f - step * float(i));
    }
    ui.image(ui.stretched("shade", wheel, d * 0.08f), Shape::Ring, Color(0, 0, 0, 0.16f))
        ->thickness = d * 0.05f;
    for (size_t i = 0; i < segments.size(); ++i) {
        // Dividers lie half a step past each segment's centre, at 22.5, 67.5 and so on. Centred at
        // a quarter of the diameter, each runs from 4 units off the hub to 4 units inside the
        // edge.
        float boundary = step * (float(i) + 0.5f);
        ObjRef line = ui.shape(wheel, {.name = "divider" + std::to_string(i),
                                       .pos = onCircle(boundary, d * 0.25f),
                                       .size = {6, d * 0.5f - 8},
                                       .color = Color(1, 1, 1, 0.85f)});
        line->setLocalRotation(-boundary);
    }

    // The segment objects: art at mid radius, a thin collider box across the rim band. The
    // boxes of neighbours meet at the boundary, so only there can two match the pointer.
    const float labelRadius = d * 0.33f;
    // The band lies outside the art's radius, and the pointer's box below uses the same radius and
    // height. Change these values for both together, or the needle stops meeting the segments.
    const float bandRadius = d * 0.42f;
    const float bandHeight = d * 0.06f;
    // The straight distance between two neighbouring boundaries at the band radius. For a 700
    // wheel: 2 * 294 * sin(22.5) is about 225.
    const float chord = 2 * bandRadius * std::sin(step * 0.5f * engine::kDeg2Rad);
    for (size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        float angle = step * float(i);
        ObjRef seg = ui.rect(
            wheel,
            {.name = s.name, .pos = onCircle(angle, labelRadius), .size = {d * 0.26f, d * 0.22f}});
        // Turning by the negative angle points the segment's own up direction away from the hub.
        // The collider's purely vertical offset depends on this to reach the rim at every
        // position.
        seg->setLocalRotation(-angle);
        trigger(seg, {chord, bandHeight}, {0, bandRadius - labelRadius});
        segmentArt(ui, seg, s, d);
        (spin->*groupField(s.group)).push_back(seg);
    }
    ObjRef cap = ui.rect(wheel, {.name = "cap", .size = {d * 0.2f, d * 0.2f}});
    ui.image(cap, Shape::Circle, Palette::goldLip);
    ui.gradient(ui.stretched("face", cap, d * 0.012f), Shape::Circle, Palette::goldTop,
                Palette::goldBottom);
    ui.shape(cap, {.name = "star", .size = {d * 0.11f, d * 0.11f}, .shape = Shape::Star});

    // The needle hangs over the top of the rim, its tip on the segments; its collider sits on
    // the rim band.
    const Vec2 needleSize{d * 0.17f, d * 0.3f};
    // The needle's centre is 0.05 of the diameter above the wheel's top edge. Half its height is
    // 0.15, so the tip ends at 0.40 of the diameter from the hub, just inside the collider band,
    // which spans 0.39 to 0.45.
    const float needleY = wheelY + d * 0.5f + d * 0.05f;
    ObjRef pointer = ui.rect(block, {.name = "pointer", .pos = {0, needleY}, .size = needleSize});
    ObjRef shadow = ui.rect(pointer, {.name = "shadow", .pos = {0, -8}, .size = needleSize});
    downTriangle(ui, shadow, Palette::outline.withAlpha(0.6f));
    ObjRef needle = ui.stretched("needle", pointer);
    downTriangle(ui, needle, Color::white());
    engine::Image* face =
        downTriangle(ui, ui.stretched("face", needle, d * 0.016f), Color::white());
    face->setGradient(Palette::redTop, Palette::redBottom);
    ObjRef pin = ui.rect(pointer, {.name = "pin", .size = {d * 0.09f, d * 0.09f}});
    ui.image(pin, Shape::Circle, Palette::goldLip);
    ui.gradient(ui.stretched("face", pin, d * 0.01f), Shape::Circle, Palette::goldTop,
                Palette::goldBottom);
    // The box is only 0.025 of the diameter wide, against about 0.32 for a segment's, so it spans
    // two segments only close to a boundary. The offset converts the band's height in the block to
    // the pointer's own centre.
    trigger(pointer, {d * 0.025f, bandHeight}, {0, wheelY + bandRadius - needleY});
    spin->ownCollider = pointer;

    // Prize row: gold amount with a coin, or the booster note.
    const float prizeY = wheelY - d * 0.5f - 90;
    ObjRef pill = ui.rect(block, {.name = "prize", .pos = {0, prizeY}, .size = {560, 120}});
    ui.image(pill, Shape::RoundedRect, Palette::well.withAlpha(0.9f), 60);
    spin->goldIcon = ui.coin(pill, {.name = "goldIcon", .pos = {-110, 0}, .size = 92});
    // The starting text is the smallest gold prize of the kind: 10 on the retry wheel, 100 on the
    // others.
    ObjRef amount = ui.label(pill, {.name = "claimText",
                                    .pos = {60, 0},
                                    .size = {260, 110},
                                    .text = kind == WheelKind::Retry ? "10" : "100",
                                    .fontSize = 84,
                                    .color = Palette::goldTop});
    spin->claimText = amount;
    spin->claimTextTM = amount->getComponent<engine::Text>();
    // This label is centred and nearly as wide as the pill, so it covers the place of the coin and
    // the amount. It starts hidden; show either the gold pair or this note, not both.
    ObjRef booster = ui.label(pill, {.name = "boosterText",
                                     .size = {520, 110},
                                     .text = "FREE BOOSTER!",
                                     .fontSize = 64,
                                     .color = Palette::pink});
    booster->setActive(false);
    spin->boosterText = booster;

    // The click handler holds a Ref and not the raw pointer, and looks it up at each click, so it
    // does nothing once the lookup yields null.
    engine::Ref<SpinManager> wheelRef = spin;
    ObjRef claim = ui.button(block, {.name = "claim",
                                     .pos = {0, prizeY - 160},
                                     .size = {560, 160},
                                     .caption = "CLAIM",
                                     .fontSize = 80,
                                     .style = ButtonStyle::green(),
                                     .onClick = [wheelRef] {
                                         if (SpinManager* s = wheelRef.get()) s->claim();
                                     }});
    ui.videoBadge(claim, {.name = "ad", .pos = {210, 6}, .size = 62});

    // Popped in and out by the wheel when there is no video; rests at scale 0.
    ObjRef alert = ui.rect(block, {.name = "nofillAlert", .pos = {0, wheelY}, .size = {660, 150}});
    ui.image(alert, Shape::RoundedRect, Palette::redLip, 50);
    ui.gradient(ui.stretched("face", alert, 6), Shape::RoundedRect, Palette::redTop,
                Palette::redBottom, 46);
    ui.label(alert,
             {.name = "text", .size = {600, 110}, .text = "NO VIDEO RIGHT NOW", .fontSize = 56});
    alert->setLocalScale(0);
    spin->nofillAlert = alert;

    // Must stay last among the steps on the block: a manager enabled earlier could find empty
    // segment lists or unassigned objects.
    block->setActive(wasActive);
    return block;
}

// The modal hands back two objects: the panel, which is what gets shown and hidden, and through
// the last argument the card, which holds the content. The wheel block is 820 by 1120, so at 40
// below centre it stays inside the 960 by 1460 card.
ObjRef buildMenuSpinner(GameContent& c) {
    const Vec2 size{960, 1460};
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "mainSpinner",
                               .title = "LUCKY SPIN",
                               .cardSize = size,
                               .accent = ButtonStyle::gold()},
                              &card);
    closeButton(c, card, size, HubCall::on(&GameButtonManager::closeMainSpinner));
    buildWheel(c.ui, card, {0, -40}, 700, WheelKind::Normal);
    panel->setActive(false);
    return panel;
}

// One call builds one panel, so having both variants takes two calls. The flag changes only the
// panel's name, the caption and the wheel kind; size and layout are shared.
ObjRef buildWheelLevelPanel(GameContent& c, bool boosterWheel) {
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = boosterWheel ? "levelCompPanel2" : "levelCompPanel",
                               .title = "LEVEL COMPLETE",
                               .cardSize = {920, 1480},
                               .cardPos = {0, 20},
                               .accent = ButtonStyle::orange()},
                              &card);
    c.ui.label(card, {.name = "caption",
                      .pos = {0, 560},
                      .size = {760, 80},
                      .text = boosterWheel ? "Spin for a booster!" : "Spin for bonus gold!",
                      .fontSize = 54,
                      .color = Palette::textSoft});
    // At 620 the block is 1040 high and ends at -490 on the card, which leaves 60 units above the
    // top of the decline button.
    ObjRef wheel =
        buildWheel(c.ui, card, {0, 30}, 620, boosterWheel ? WheelKind::Booster : WheelKind::Normal);
    // Declining the spin still pays the level's gold on the way on.
    ObjRef noThanks = c.ui.button(card, {.name = "noThanks",
                                         .pos = {0, -610},
                                         .size = {460, 120},
                                         .caption = "No, thanks",
                                         .fontSize = 56,
                                         .style = ButtonStyle::grey()});
    // The decline button is created without a click handler and gets its behaviour here. The
    // wheel's claim button is looked up by the name buildWheel gives it, so renaming it there
    // breaks this lookup.
    continueThroughGifts(panel, noThanks, {wheel->find("claim")});
    panel->setActive(false);
    return panel;
}

// At a diameter of 520 the block takes 640 by 940 on the parent. Unlike the two panel builders,
// this hides nothing: the block is returned in its own active state, and visibility is up to the
// parent.
ObjRef buildRetryWheel(GameContent& c, ObjRef parent, Vec2 pos) {
    return buildWheel(c.ui, parent, pos, 520, WheelKind::Retry);
}

// The track, move points, spawn point and cursor share one row height and are centred on the same
// x, so segment positions and needle positions can be compared directly. Moving one of them
// sideways alone would shift the needle against the factors.
ObjRef buildMultiplierBar(UiBuilder& ui, ObjRef parent, Vec2 pos) {
    ObjRef bar = ui.rect(parent, {.name = "multiplierPanel", .pos = pos, .size = {860, 300}});
    const bool wasActive = bar->activeSelf();
    bar->setActive(false);

    const float rowY = 55;
    // Larger than the track by 6 units on every side, with a corner radius larger by the same 6,
    // so the dark border keeps an even width around the corners.
    ui.shape(bar, {.name = "edge",
                   .pos = {0, rowY},
                   .size = {852, 162},
                   .shape = Shape::RoundedRect,
                   .color = Palette::outline,
                   .radius = 44});
    // The track holds only the segments, in bar order.
    ObjRef track = ui.shape(bar, {.name = "track",
                                  .pos = {0, rowY},
                                  .size = {840, 150},
                                  .shape = Shape::RoundedRect,
                                  .color = Palette::well,
                                  .radius = 38});
    // Factor minus two indexes the colour arrays and the collider lists: 2 goes to slot 0 and 5 to
    // slot 3. A factor outside 2 to 5 would read past their ends. Neighbours always differ, so a
    // needle touching two segments touches two different factors.
    const int factors[] = {2, 3, 4, 5, 4, 3, 2};
    const Color tops[] = {Palette::blueTop, Palette::greenTop, Palette::orangeTop, Palette::redTop};
    const Color bottoms[] = {Palette::blueBottom, Palette::greenBottom, Palette::orangeBottom,
                             Palette::redBottom};
    const float pitch = 114;
    std::vector<ObjRef> byFactor[4];
    for (int i = 0; i < 7; ++i) {
        int f = factors[i];
        // The middle entry, index 3, sits at x = 0 and the outer ones at -342 and 342. The visible
        // box is 110 wide on a pitch of 114, which leaves a 4 unit gap that the collider closes.
        ObjRef seg = ui.rect(track, {.name = "x" + std::to_string(f),
                                     .pos = {pitch * float(i - 3), 0},
                                     .size = {110, 118}});
        ui.gradient(seg, Shape::RoundedRect, tops[f - 2], bottoms[f - 2], 22);
        ui.label(
            seg,
            {.name = "label", .size = {104, 90}, .text = "x" + std::to_string(f), .fontSize = 58});
        // Boxes tile the row edge to edge: a needle on an edge touches both neighbours.
        trigger(seg, {pitch, 118});
        byFactor[f - 2].push_back(seg);
    }

    // The move points are the centres of the two outer 2x segments, not the ends of the track, so
    // the travel is 684 units from -342 to 342.
    const float ends = pitch * 3;
    ObjRef left = ui.rect(bar, {.name = "leftMovePoint", .pos = {-ends, rowY}, .size = {10, 10}});
    ObjRef right = ui.rect(bar, {.name = "rightMovePoint", .pos = {ends, rowY}, .size = {10, 10}});
    // Just outside the left end, so the first step heads right.
    ObjRef spawn = ui.rect(bar, {.name = "spawnPoint", .pos = {-ends - 1, rowY}, .size = {10, 10}});

    ObjRef pill =
        ui.coinPill(bar, {.name = "reward", .pos = {0, -95}, .size = {380, 110}, .amount = "100"});

    // Starts exactly on the spawn point. It is switched off before the MultiplierManager is added
    // so that the component does not start with unset fields.
    ObjRef cursor = ui.rect(bar, {.name = "cursor", .pos = {-ends - 1, rowY}, .size = {70, 200}});
    cursor->setActive(false);
    ui.shape(cursor, {.name = "stem", .size = {12, 140}, .shape = Shape::RoundedRect, .radius = 6});
    ObjRef head = ui.rect(cursor, {.name = "head", .pos = {0, 85}, .size = {64, 60}});
    downTriangle(ui, head, Palette::goldTop);
    // The box is 10 wide, so the needle touches two segments when its centre is within 5 units of
    // an edge. Its height of 60 stays well inside the 118 high segments.
    trigger(cursor, {10, 60});
    auto* mm = cursor->addComponent<MultiplierManager>();
    // Slot order is factor order. The 2x, 3x and 4x lists hold two segments each, the mirrored
    // pair, and the 5x list holds one.
    mm->collider2x = byFactor[0];
    mm->collider3x = byFactor[1];
    mm->collider4x = byFactor[2];
    mm->collider5x = byFactor[3];
    mm->leftMovePoint = left;
    mm->rightMovePoint = right;
    mm->spawnPoint = spawn;
    // Reference pixels: about one sweep of the bar a second.
    mm->moveSpeed = 700;
    // Depends on coinPill giving its text child the name "amount"; the result is used without a
    // check.
    mm->rewardText2 = pill->find("amount")->getComponent<engine::Text>();
    // The cursor is switched on while the bar is still off, so it becomes active in the scene only
    // together with the finished bar.
    cursor->setActive(true);

    bar->setActive(wasActive);
    return bar;
}

// The button keeps no link to the bar or its MultiplierManager; a click goes only to the hub's
// GameButtonManager. It can therefore be placed under any parent.
ObjRef buildMultiplierButton(GameContent& c, ObjRef parent, Vec2 pos) {
    ObjRef button =
        c.ui.button(parent, {.name = "multiplierButton",
                             .pos = pos,
                             .size = {600, 160},
                             .caption = "CLAIM",
                             .fontSize = 80,
                             .style = ButtonStyle::gold(),
                             .onClick = HubCall::on(&GameButtonManager::showRewardedDouble)});
    c.ui.videoBadge(button, {.name = "ad", .pos = {220, 6}, .size = 62});
    return button;
}

}  // namespace tumbrix::content
