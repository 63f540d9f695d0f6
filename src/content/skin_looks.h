#pragma once
// The eighteen ball skins: how each looks in play and as a picture on the skin buttons.

#include <string>
#include <vector>

#include "content/game_content.h"
#include "platform/base/math.h"
#include "platform/render/shape_mesh.h"

namespace tumbrix::content {

/// One skin's look. Sizes of the decoration are in ball diameters.
struct SkinLook {
    const char* key;
    engine::Shape shape;
    int sides;
    int points;
    engine::Color bottom;
    engine::Color top;
    engine::Color trailStart;
    engine::Color trailEnd;
    float trailTime;
    bool decorated;
    engine::Shape decoShape;
    engine::Color decoColor;
    engine::Vec2 decoSize;
    engine::Vec2 decoPos;
    float decoRotation;
};

/// Every skin, in unlock order; the first is "default".
const std::vector<SkinLook>& skinLooks();

/// The look template the ball copies: sprite, trail and the decoration as child 0.
engine::ObjRef skinLookTemplate(GameContent& c, const SkinLook& look);

/// A UI picture of the skin `size` pixels across (with its decoration as a child).
engine::ObjRef skinPicture(GameContent& c, const std::string& name, engine::ObjRef parent,
                           const SkinLook& look, engine::Vec2 pos, float size);

/// The UI shape name that draws `shape`.
std::string uiShapeName(engine::Shape shape, int sides);

}  // namespace tumbrix::content
