#pragma once
// The dialogs that open on their own (level-end panels, set complete, ranking, nickname,
// rate-us, consent...) come up one at a time, in the order they were asked for, and what
// would start play waits until none is left.

#include <deque>
#include <functional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace tumbrix {

class DialogQueue : public engine::Component {
  public:
    /// Real seconds a dialog may take to show itself after its opening step ran (some open
    /// after a short delay), and how long the screen must stay clear before held steps run.
    static constexpr double kSettleSeconds = 0.3;

    /// Shows `dialog` now when no other queued dialog is up, else after those before it have
    /// closed. `opening`, when given, runs in its place and is what shows the dialog. A dialog
    /// already up or waiting is not queued twice.
    void open(engine::ObjRef dialog, std::function<void()> opening = {});
    /// Runs `step` once no queued dialog is up or waiting (at once when the screen is clear).
    void whenClear(std::function<void()> step);
    /// A queued dialog is up, about to show, or waiting its turn.
    bool busy() const;
    /// The dialog on screen now (none when the queue is clear).
    engine::ObjRef current() const { return current_.dialog; }
    /// Forgets the waiting dialogs and held steps (the player left for the menu); the
    /// dialog on screen stays as it is.
    void clear();

    void update() override;

    /// Opens `dialog` through the game's queue, or straight away where there is none.
    static void openDialog(engine::ObjRef dialog, std::function<void()> opening = {});
    /// Runs `step` once the game's queued dialogs are closed (at once where there is none).
    static void afterDialogs(std::function<void()> step);
    /// One of the game's queued dialogs is up or waiting.
    static bool dialogsOpen();

  private:
    struct Entry {
        engine::ObjRef dialog;
        std::function<void()> opening;
    };
    void openNow(Entry entry);
    bool currentClosed() const;

    Entry current_;
    bool currentSeen_ = false;
    double openedAt_ = 0;
    double clearSince_ = 0;
    std::deque<Entry> waiting_;
    std::vector<std::function<void()>> held_;
};

}  // namespace tumbrix
