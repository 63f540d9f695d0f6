#pragma once
// One collectable set (egg, key, nal, star): its progress and its dropped item.

#include <string>

#include "platform/scene/obj_ref.h"

namespace tumbrix {

/// A set of items to collect; progress is stored under "clctbl:" + name + ":collected".
struct Collectable {
    /// Set name; part of its stored key and of its remote key "collectable_" + name.
    std::string name;
    /// Items collected so far.
    int collected = 0;
    /// Items that complete the set.
    int toBeCollected = 0;
    /// The set's icon in the collection display (an image with a child "Text").
    engine::ObjRef UIItem;
    /// The item template dropped for this set.
    engine::ObjRef prefab;

    /// Reads the collected count and the target of the set.
    void loadData();
    /// Shows "collected/toBeCollected" on the set's icon.
    void setText();
    /// The stored key that holds the collected count.
    std::string getCollectedIndex();
};

}  // namespace tumbrix
