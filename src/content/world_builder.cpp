/*
 * Puts together world objects from flat shapes and text. An object is made and placed first; the
 * shape and text helpers then attach a component to it and return the pointer for further changes,
 * while piece does both steps and returns the object. The builder keeps only the scene reference,
 * so the scene must outlive it.
 */
#include "content/world_builder.h"

#include "content/palette.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tumbrix::content {

engine::ObjRef WorldBuilder::object(const std::string& name, ObjRef parent, Vec3 localPos) {
    ObjRef o = scene_.createObject(name, parent);
    o->setLocalPosition(localPos);
    return o;
}

engine::SpriteRenderer* WorldBuilder::sprite(ObjRef obj, Shape shape, Vec2 size, Color color,
                                             int order) {
    auto* s = obj->addComponent<engine::SpriteRenderer>();
    s->shape = shape;
    s->size = size;
    s->color = color;
    s->sortingOrder = order;
    s->outlineColor = Palette::outline;
    // A fixed width in world units, whatever the shape's size.
    s->outlineWidth = 0.03f;
    return s;
}

engine::SpriteRenderer* WorldBuilder::gradientSprite(ObjRef obj, Shape shape, Vec2 size,
                                                     Color bottom, Color top, int order) {
    // White keeps the base tint neutral; the two material colours make the gradient.
    engine::SpriteRenderer* s = sprite(obj, shape, size, Color::white(), order);
    s->material.setColor("_Color", bottom);
    s->material.setColor("_Color2", top);
    return s;
}

engine::ObjRef WorldBuilder::piece(const std::string& name, ObjRef parent, Vec3 localPos,
                                   Shape shape, Vec2 size, Color color, int order) {
    ObjRef o = object(name, parent, localPos);
    sprite(o, shape, size, color, order);
    return o;
}

engine::WorldText* WorldBuilder::text(ObjRef obj, const std::string& content, float size,
                                      Color color) {
    auto* t = obj->addComponent<engine::WorldText>();
    t->text = content;
    t->size = size;
    t->color = color;
    t->bold = true;
    t->outlineColor = Palette::outline;
    // Grows with the text: size 0.5 gives 0.03, the width sprites use.
    t->outlineWidth = size * 0.06f;
    return t;
}

}  // namespace tumbrix::content
