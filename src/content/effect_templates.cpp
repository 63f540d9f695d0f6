/*
 * Builds the templates for short effects, rising texts and the bonus gift, and puts them where the
 * game looks for them: in the hub, in the score and wow managers, and, for the two hit effects, in
 * the result. effect() makes a root with a timer and burst() adds particles to an object; a second
 * burst goes on a child of its own. The hub has to be set before buildEffectTemplates() runs,
 * since it is used without a test.
 */
#include "content/effect_templates.h"

#include "combat/time_and_destroy.h"
#include "combat/wow_manager.h"
#include "content/draw_order.h"
#include "content/game_data.h"
#include "content/palette.h"
#include "core/global_variables.h"
#include "economy/floating_score.h"
#include "economy/score_manager.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Shape;

namespace {

// Filled by position in the functions below, so the order of the fields matters.
struct Burst {
    int count;
    Color from;
    Color to;
    // The top speed. The slowest particles get 45% of it, so 9 gives a range from 4.05 to 9.
    float speed;
    float size;
    float life;
    Shape shape;
    // Smoke and embers use a negative value, the opposite of dust and confetti.
    float gravity;
};

engine::ParticleBurst* burst(ObjRef o, const Burst& b) {
    auto* p = o->addComponent<engine::ParticleBurst>();
    p->count = b.count;
    p->speedMin = b.speed * 0.45f;
    p->speedMax = b.speed;
    p->startColor = b.from;
    p->endColor = b.to;
    p->startSize = b.size;
    // Particles shrink to nothing over their life. Together with end colours of zero alpha, this
    // lets them fade instead of vanishing at once.
    p->endSize = 0;
    p->lifetime = b.life;
    p->damping = 0.15f;
    p->gravity = b.gravity;
    p->shape = b.shape;
    p->destroyWhenDone = true;
    p->sortingOrder = DrawOrder::effect;
    return p;
}

// An effect object: its bursts, removed after `seconds` even if a burst lingers.
ObjRef effect(GameContent& c, const char* name, float seconds) {
    ObjRef o = c.scene.createTemplate(name);
    o->addComponent<TimeAndDestroy>()->destroyTime = seconds;
    return o;
}

// Both bursts, with lives of 0.45 and 0.6 seconds, fit within the timer's one second. Raise the
// timer along with any life that would pass it, or the particles are cut off.
ObjRef hitEffect(GameContent& c) {
    ObjRef o = effect(c, "hitEffect", 1.0f);
    burst(o, {14, Color::white(), Palette::cyan.withAlpha(0), 9, 0.26f, 0.45f, Shape::Diamond, 0});
    ObjRef dust = c.world.object("dust", o, {0, 0, 0});
    burst(dust,
          {8, Palette::goldTop, Palette::pink.withAlpha(0), 4, 0.34f, 0.6f, Shape::Circle, 3});
    return o;
}

ObjRef agressionEffect(GameContent& c) {
    ObjRef o = effect(c, "hitEffectAgression", 1.2f);
    burst(o, {22, Palette::goldTop, Palette::redBottom.withAlpha(0), 12, 0.32f, 0.55f, Shape::Star,
              0});
    ObjRef embers = c.world.object("embers", o, {0, 0, 0});
    burst(embers, {12, Palette::orangeTop, Palette::orangeLip.withAlpha(0), 5, 0.4f, 0.8f,
                   Shape::Circle, -2});
    return o;
}

// A puff of smoke where something is wounded; emitted every half second.
ObjRef injuryEffect(GameContent& c) {
    ObjRef o = effect(c, "injuryEffect", 1.0f);
    burst(o, {6, Color(0.35f, 0.36f, 0.45f, 0.7f), Color(0.2f, 0.2f, 0.25f, 0), 1.4f, 0.42f, 0.8f,
              Shape::Circle, -1.5f});
    ObjRef sparks = c.world.object("sparks", o, {0, 0, 0});
    burst(sparks,
          {4, Palette::redTop, Palette::redBottom.withAlpha(0), 3, 0.16f, 0.4f, Shape::Diamond, 0});
    return o;
}

// The pole and the cloth have no burst to end them, so they stay until the timer removes the flag
// at 2.5 seconds, well after the confetti's 1.2.
ObjRef flagEffect(GameContent& c) {
    ObjRef flag = effect(c, "flagEffect", 2.5f);
    c.world.piece("pole", flag, {0, 0, 0}, Shape::Rect, {0.1f, 2.2f}, Palette::greyTop,
                  DrawOrder::effect);
    ObjRef cloth = c.world.piece("cloth", flag, {0.45f, 0.7f, 0}, Shape::Triangle, {0.8f, 0.9f},
                                 Palette::redBottom, DrawOrder::effect + 1);
    // Turned on its side, the triangle is 0.9 long. Centred at 0.45, it begins on the pole's
    // middle line, and its higher order draws it over the pole.
    cloth->setLocalRotation(-90);
    ObjRef confetti = c.world.object("confetti", flag, {0, 0.8f, 0});
    burst(confetti,
          {40, Palette::goldTop, Palette::pink.withAlpha(0), 8, 0.24f, 1.2f, Shape::Star, 4});
    return flag;
}

// A rising text; the label is child 0 of child 0, as the score and wow managers expect.
ObjRef floatingText(GameContent& c, const char* name, const char* text, float size, Color color,
                    float seconds, float rise) {
    ObjRef o = c.scene.createTemplate(name);
    auto* drift = o->addComponent<FloatingScore>();
    // The lifetime takes the place of the timer that effect() gives, so this root is made directly
    // from the scene.
    drift->lifetime = seconds;
    drift->rise = rise;
    // This must remain the first child of the root, and the label the first child of this.
    // Anything added ahead of either would be taken for the text.
    ObjRef pop = c.world.object("pop", o, {0, 0, 0});
    ObjRef label = c.world.object("label", pop, {0, 0, 0});
    c.world.text(label, text, size, color)->sortingOrder = DrawOrder::floatingText;
    return o;
}

// The bonus gift that floats in some levels.
ObjRef bonusItem(GameContent& c) {
    // Made without a timer, so the gift does not run out by itself. Its orders 15 to 17 lie above
    // the ball at 10 and below the effects at 20, with the ribbons over the box and the bow over
    // both.
    ObjRef bonus = c.scene.createTemplate("bonusItem");
    bonus->setTag("bonus");
    c.world.gradientSprite(bonus, Shape::RoundedRect, {0.9f, 0.8f}, Palette::purpleBottom,
                           Palette::purpleTop, 15);
    c.world.piece("ribbonV", bonus, {0, 0, 0}, Shape::Rect, {0.16f, 0.8f}, Palette::goldTop, 16);
    c.world.piece("ribbonH", bonus, {0, 0, 0}, Shape::Rect, {0.9f, 0.16f}, Palette::goldTop, 16);
    c.world.piece("bow", bonus, {0, 0.5f, 0}, Shape::Heart, {0.5f, 0.36f}, Palette::goldTop, 17);
    auto* trigger = bonus->addComponent<engine::CircleCollider2D>();
    // A circle 1.1 across, somewhat wider than the 0.9 box, though the box's corners reach
    // slightly past it. As a trigger it reports a touch without blocking the way.
    trigger->radius = 0.55f;
    trigger->isTrigger = true;
    return bonus;
}

}  // namespace

HitEffects buildEffectTemplates(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    hub.injuryEffect = injuryEffect(c);
    hub.flagEffect = flagEffect(c);
    hub.bonusItemprefab = bonusItem(c);

    // At half scale the wow text's size of 1.7 shows as 0.85, a little larger than the score's
    // 0.7.
    auto& score = c.get<ScoreManager>();
    score.scoreAnim = floatingText(c, "scoreAnim", "+10", 0.7f, Color::white(), 0.8f, 1.2f);
    // The wow manager shows it at half scale.
    c.get<WowManager>().wowAnim =
        floatingText(c, "wowAnim", "哇!", 1.7f, Palette::goldTop, 1.0f, 1.6f);

    // Matched by position: the ordinary hit first, then the aggressive one.
    return {hitEffect(c), agressionEffect(c)};
}

}  // namespace tumbrix::content
