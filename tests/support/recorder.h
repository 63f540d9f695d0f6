/*
 * Each lifecycle hook appends "label:hook" to the journal, so recorders given the same journal
 * leave one list in call order across objects, such as "a:awake" then "b:awake".
 */
#pragma once
// A component that records its lifecycle calls into a shared journal.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/scene.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
  public:
    Recorder() = default;
    Recorder(std::shared_ptr<Journal> j, std::string l, bool updates)
        : journal(std::move(j)), label(std::move(l)), recordUpdates(updates) {}

    // A default-built recorder gets a journal of its own; note() dereferences this pointer
    // unchecked, so it must not be null.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::string label = "r";
    bool recordUpdates = true;
    int ticks = 0;

    // Never finishes by itself; it counts before each wait, so after two resumptions ticks is 3.
    engine::Routine tick() {
        for (;;) {
            ++ticks;
            co_await engine::nextFrame();
        }
    }

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override {
        if (recordUpdates) note("update");
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

  private:
    void note(const char* what) { journal->push_back(label + ":" + what); }
};

}  // namespace testing_support
