/*
 * Loads the skins from their data file and builds the two forms in which the game shows them.
 * readSkinLooks turns each entry into a plain SkinLook through readSkin, giving the allowed ranges
 * on the way; skinLookTemplate then makes the template for play and skinPicture the one for menus,
 * both from the same struct. Decoration offsets and sizes stay relative to the ball until then,
 * and each builder scales them by its own diameter, so one set of numbers fits both.
 */
#include "content/skin_looks.h"

#include "content/data_entry.h"
#include "content/game_content.h"
#include "content/play_rig.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/image.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Shape;
using engine::Vec2;

namespace {

Shape readShape(const DataEntry& e, const char* field) {
    return e.choice<Shape>(field, {{"circle", Shape::Circle},
                                   {"ellipse", Shape::Ellipse},
                                   {"triangle", Shape::Triangle},
                                   {"diamond", Shape::Diamond},
                                   {"polygon", Shape::Polygon},
                                   {"star", Shape::Star},
                                   {"spikes", Shape::Spikes},
                                   {"ring", Shape::Ring},
                                   {"heart", Shape::Heart},
                                   {"roundedRect", Shape::RoundedRect}});
}

// One pair of bounds covers both numbers. Braced initialisation runs left to right, so x is read
// before y.
Vec2 readPair(const DataEntry& e, const char* field, const char* x, const char* y, float lo,
              float hi) {
    DataEntry pair = e.object(field);
    Vec2 v{pair.number(x, lo, hi), pair.number(y, lo, hi)};
    pair.finish();
    return v;
}

// `first` narrows the allowed level and price to 0 to 0, so the starting skin can neither need a
// level nor cost gold.
SkinLook readSkin(DataEntry& e, bool first) {
    SkinLook look{};
    look.key = e.text("key");
    e.rename(e.label() + " \"" + look.key + "\"");
    // The first skin is the one every player has.
    look.unlockLevel = first ? e.whole("unlockLevel", 0, 0) : e.whole("unlockLevel", 0, 100000);
    look.price = first ? e.whole("price", 0, 0) : e.whole("price", 0, 100000000);
    look.shape = readShape(e, "shape");
    // Only polygons and stars have sides or points.
    look.sides = e.wholeOr("sides", 0, 64, 0);
    // 0 stands for "not given": skinLookTemplate then keeps the renderer's own number of sides or
    // points.
    look.points = e.wholeOr("points", 0, 64, 0);
    look.bottom = e.colour("bottom");
    look.top = e.colour("top");
    look.trailStart = e.colour("trailStart");
    look.trailEnd = e.colour("trailEnd");
    look.trailTime = e.number("trailSeconds", 0, 10);
    look.decorated = e.has("decoration");
    look.decoShape = Shape::Circle;
    if (look.decorated) {
        DataEntry deco = e.object("decoration");
        look.decoShape = readShape(deco, "shape");
        look.decoColor = deco.colour("colour");
        look.decoSize = readPair(deco, "size", "width", "height", 0, 4);
        look.decoPos = readPair(deco, "offset", "x", "y", -2, 2);
        look.decoRotation = deco.number("rotation", -360, 360);
        deco.finish();
    }
    e.finish();
    return look;
}

}  // namespace

std::vector<SkinLook> readSkinLooks(const DataEntry& file) {
    std::vector<SkinLook> looks;
    // The skin panels lay out three tabs of six.
    file.listSize("skins", 18, 1000);
    // looks.empty() is evaluated before push_back adds the entry, so it is true for the first skin
    // alone.
    for (DataEntry& e : file.list("skins", "skin")) looks.push_back(readSkin(e, looks.empty()));
    file.finish();
    return looks;
}

ObjRef skinLookTemplate(GameContent& c, const SkinLook& look) {
    // The ball's diameter scales the decoration: an offset of x 0.5, y 0 becomes one radius and
    // centres the piece on the ball's rim.
    const float d = 2 * BallTuning::kRadius;
    ObjRef t = c.scene.createTemplate("skin-" + look.key);
    auto* body = c.world.gradientSprite(t, look.shape, {d, d}, look.bottom, look.top);
    body->outlineColor = Color::white();
    body->outlineWidth = 0.05f;
    body->sides = look.sides > 0 ? look.sides : body->sides;
    body->points = look.points > 0 ? look.points : body->points;
    // A star with 8 or more points gets the larger inner ratio and so shorter tips; 0 points,
    // meaning unset, falls to 0.55.
    if (look.shape == Shape::Star) body->innerRatio = look.points >= 8 ? 0.72f : 0.55f;
    if (look.shape == Shape::RoundedRect) body->cornerRadius = 0.16f;
    auto* trail = t->addComponent<engine::TrailRenderer>();
    trail->startColor = look.trailStart;
    trail->endColor = look.trailEnd;
    trail->time = look.trailTime;
    if (look.decorated) {
        ObjRef deco = c.world.piece("decoration", t, {look.decoPos.x * d, look.decoPos.y * d, 0},
                                    look.decoShape, {look.decoSize.x * d, look.decoSize.y * d},
                                    look.decoColor);
        auto* s = deco->getComponent<engine::SpriteRenderer>();
        s->outlineWidth = 0;
        if (look.decoShape == Shape::Ring) s->thickness = 0.05f;
        // A decoration has no points field, so its rotation picks the star: 0 gives 5 points,
        // another angle gives 6.
        if (look.decoShape == Shape::Star) s->points = look.decoRotation != 0 ? 6 : 5;
        if (look.decoShape == Shape::Spikes) s->spikes = 3;
        deco->setLocalRotation(look.decoRotation);
    }
    return t;
}

ObjRef skinPicture(GameContent& c, const std::string& name, ObjRef parent, const SkinLook& look,
                   Vec2 pos, float size) {
    // `size` takes the place of the ball's diameter: at 120 pixels an offset of 0.5 moves the
    // decoration by 60.
    ObjRef pic = c.ui.rect(parent, {.name = name, .pos = pos, .size = {size, size}});
    // The UI gradient takes top before bottom, the reverse of the order passed to gradientSprite.
    engine::Image* face = c.ui.gradient(pic, look.shape, look.top, look.bottom);
    if (look.sides > 0) face->sides = look.sides;
    if (look.decorated) {
        ObjRef deco = c.ui.rect(pic, {.name = "decoration",
                                      .pos = {look.decoPos.x * size, look.decoPos.y * size},
                                      .size = {look.decoSize.x * size, look.decoSize.y * size}});
        engine::Image* img = c.ui.image(deco, look.decoShape, look.decoColor);
        if (look.decoShape == Shape::Ring) img->thickness = size * 0.07f;
        deco->setLocalRotation(look.decoRotation);
    }
    return pic;
}

}  // namespace tumbrix::content
