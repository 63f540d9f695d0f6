#pragma once
// The ball skins, read from the data file "skins.json": how each looks in play and as a
// picture on the skin buttons, when it unlocks and what it costs.

#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/shape_mesh.h"
#include "platform/scene/obj_ref.h"

namespace tumbrix::content {

struct GameContent;

/// One skin's look. Sizes of the decoration are in ball diameters.
struct SkinLook {
    std::string key;
    /// Saved level that unlocks it and its gold price, before the remote values arrive.
    int unlockLevel;
    int price;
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

class DataEntry;

/// Every skin of "skins.json", in unlock order; the first is "default".
std::vector<SkinLook> readSkinLooks(const DataEntry& file);

/// The look template the ball copies: sprite, trail and the decoration as child 0.
engine::ObjRef skinLookTemplate(GameContent& c, const SkinLook& look);

/// A UI picture of the skin `size` pixels across (with its decoration as a child).
engine::ObjRef skinPicture(GameContent& c, const std::string& name, engine::ObjRef parent,
                           const SkinLook& look, engine::Vec2 pos, float size);

}  // namespace tumbrix::content
