// The world side of the game scene: camera and markers, start points, the spawn parents the
// level generator fills, the tutorial's practice block and enemy, every world template, the
// ball and the camera's drivers.

#include "content/area_templates.h"
#include "content/building_templates.h"
#include "content/effect_templates.h"
#include "content/enemy_templates.h"
#include "content/palette.h"
#include "content/play_layout.h"
#include "content/play_rig.h"
#include "content/screens.h"
#include "core/global_variables.h"
#include "levels/level_generator.h"
#include "platform/input/camera.h"
#include "platform/physics/box_collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "ui/tutorial_manager.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Shape;
using engine::Vec2;
using engine::Vec3;
namespace L = layout;

namespace {

void buildCamera(GameContent& c) {
    c.camera = c.world.object("Main Camera", {}, {0, L::kStartY, -10});
    c.camera->setTag("MainCamera");
    auto* cam = c.camera->addComponent<engine::Camera>();
    cam->orthographicSize = L::kHalfHeight;
    cam->backgroundColor = Palette::night;
    struct Marker {
        const char* name;
        Vec2 pos;
    };
    // Markers ride with the camera. Enemies wake as they come a little below the top edge;
    // bullets are removed a little outside the view; allies hover low on the screen.
    const Marker markers[] = {
        {"enemyactivepoint", {0, L::kHalfHeight - 0.6f}},
        {"protectorpoint", {0, -L::kHalfHeight * 0.55f}},
        {"destroypointx1", {-L::kHalfWidth - 1.5f, 0}},
        {"destroypointx2", {L::kHalfWidth + 1.5f, 0}},
        {"destroypointy1", {0, -L::kHalfHeight - 1.5f}},
        {"destroypointy2", {0, L::kHalfHeight + 1.5f}},
        {"camTop", {0, L::kHalfHeight}},
        {"camBottom", {0, -L::kHalfHeight}},
    };
    for (const Marker& m : markers) c.world.object(m.name, c.camera, {m.pos, L::kCameraChildZ});
}

void buildPoints(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    const float bottom = L::kStartY - L::kHalfHeight;
    c.world.object("startpoint", {}, {0, L::kStartY, 0});
    c.world.object("camstartpoint", {}, {0, L::kStartY, 0});
    // The ball never sinks below the start area.
    c.world.object("startBottom", {}, {0, bottom, 0});
    // The first checkpoint is the bottom edge of the view at the start.
    hub.firstBottom = c.world.object("firstBottom", {}, {0, bottom, 0});
    hub.firstCamBottom = c.world.object("firstCamBottom", {}, {0, bottom, 0});
    hub.offset = {0, 2, -10};
    hub.bonusItemPlace = c.world.object("bonusItemPlace", {}, {0, L::kStartY + 3.5f, 0});

    LevelGenerator& lg = *c.levels;
    lg.spawnAreaEnvironment = c.world.object("spawnAreaEnvironment", {}, {});
    lg.spawnAreaEnemies = c.world.object("spawnAreaEnemies", {}, {});
    lg.spawnAreaBullets = c.world.object("spawnAreaBullets", {}, {});
}

// The closed practice box of the first launch and its two placement points.
void buildTutorialBlock(GameContent& c) {
    auto& tm = c.get<TutorialManager>();
    const Vec3 blockAt{0, L::kStartY - 4, 0};
    tm.onTutorialBlockPoint = c.world.object("onTutorialBlockPoint", {}, blockAt);
    tm.onTutorialAfterBlockPoint =
        c.world.object("onTutorialAfterBlockPoint", {}, {0, L::kStartY, 0});
    ObjRef block = c.world.object("tutorialBlock", {}, blockAt);
    struct Wall {
        const char* name;
        Vec2 pos;
        Vec2 size;
    };
    const Wall walls[] = {
        {"left", {-3.2f, 1.5f}, {0.4f, 7}},
        {"right", {3.2f, 1.5f}, {0.4f, 7}},
        {"floor", {0, -2}, {6.8f, 0.4f}},
        {"lid", {0, 5}, {6.8f, 0.4f}},
    };
    for (const Wall& w : walls) {
        ObjRef o = c.world.piece(w.name, block, Vec3{w.pos, 0}, Shape::RoundedRect, w.size,
                                 Palette::cardEdge, 3);
        o->getComponent<engine::SpriteRenderer>()->cornerRadius = 0.15f;
        o->addComponent<engine::BoxCollider2D>()->size = w.size;
    }
    tm.tutorialBlock = block;
    block->setActive(false);
}

}  // namespace

void buildPlayField(GameContent& c) {
    buildCamera(c);
    buildPoints(c);
    HitEffects effects = buildEffectTemplates(c);
    std::vector<ObjRef> bullets = buildBulletTemplates(c);
    buildEnemyTemplates(c, bullets);
    buildAreaTemplates(c, bullets);
    buildBuildingTemplates(c);
    buildBall(c, effects);
    buildCameraRig(c);
    buildTutorialBlock(c);
    buildTutorialEnemyArea(c, bullets);
}

}  // namespace tumbrix::content
