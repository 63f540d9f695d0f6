#pragma once
// A hub object with only the managers a test reaches, in place of the whole game scene.

#include <string>

#include "core/global_variables.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace testing_support {

/// Puts the hub on a new object. The hub awakes as the instance; its start sequence, which
/// needs the whole game scene, stays off unless `startSequence` is set.
class TestHub {
  public:
    explicit TestHub(engine::Scene& scene, const std::string& name = "hub",
                     bool startSequence = false)
        : object(scene.createObject(name)), hub(object->addComponent<tumbrix::GlobalVariables>()) {
        if (!startSequence) hub->setEnabled(false);
    }

    /// Adds a manager to the hub object and hands it to the hub's `field`.
    template <class M>
    M* add(M* tumbrix::GlobalVariables::*field) {
        M* m = object->addComponent<M>();
        hub->*field = m;
        return m;
    }

    /// The same with the manager's own frame hooks off: only its operations are used.
    template <class M>
    M* addIdle(M* tumbrix::GlobalVariables::*field) {
        M* m = add(field);
        m->setEnabled(false);
        return m;
    }

    /// Adds a component that the hub's start sequence finds by itself.
    template <class T>
    T* add() {
        return object->addComponent<T>();
    }

    engine::ObjRef object;
    tumbrix::GlobalVariables* hub = nullptr;
};

}  // namespace testing_support
