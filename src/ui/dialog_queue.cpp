/*
 * Shows dialogs one at a time and holds follow-up steps back until none is up or waiting. The
 * static openDialog and afterDialogs go through the hub's queue, or act at once when there is
 * none. An idle queue opens a dialog directly and a busy one appends it; update then notices the
 * close, opens the next in order and, after a quiet gap, releases the held steps.
 */
#include "ui/dialog_queue.h"

#include <algorithm>

#include "core/global_variables.h"
#include "core/visibility.h"
#include "platform/scene/scene.h"

namespace tumbrix {

void DialogQueue::open(engine::ObjRef dialog, std::function<void()> opening) {
    if (!dialog) return;
    bool queued = std::any_of(waiting_.begin(), waiting_.end(),
                              [&](const Entry& e) { return e.dialog == dialog; });
    // A dialog already waiting or still open is not queued twice; the repeated call's opening
    // callback is dropped with it.
    if (queued || (current_.dialog == dialog && !currentClosed())) return;
    Entry entry{std::move(dialog), std::move(opening)};
    if (!busy())
        openNow(std::move(entry));
    else
        waiting_.push_back(std::move(entry));
}

void DialogQueue::openDialog(engine::ObjRef dialog, std::function<void()> opening) {
    GlobalVariables* hub = GlobalVariables::instance;
    if (hub && hub->dialogQueue) {
        hub->dialogQueue->open(std::move(dialog), std::move(opening));
    } else if (opening) {
        opening();
    } else {
        show(dialog);
    }
}

void DialogQueue::afterDialogs(std::function<void()> step) {
    GlobalVariables* hub = GlobalVariables::instance;
    if (hub && hub->dialogQueue)
        hub->dialogQueue->whenClear(std::move(step));
    else
        step();
}

bool DialogQueue::dialogsOpen() {
    const GlobalVariables* hub = GlobalVariables::instance;
    return hub && hub->dialogQueue && hub->dialogQueue->busy();
}

void DialogQueue::whenClear(std::function<void()> step) {
    if (!busy()) {
        step();
        return;
    }
    held_.push_back(std::move(step));
}

bool DialogQueue::busy() const {
    return !currentClosed() || !waiting_.empty();
}

// The current dialog stays tracked, so busy() remains true until it closes.
void DialogQueue::clear() {
    waiting_.clear();
    held_.clear();
}

void DialogQueue::openNow(Entry entry) {
    // Set before the callback runs, so an open() made inside it finds the queue busy and waits its
    // turn.
    current_ = std::move(entry);
    currentSeen_ = false;
    openedAt_ = time().unscaledTime();
    if (current_.opening)
        current_.opening();
    else
        show(current_.dialog);
    if (showing(current_.dialog)) currentSeen_ = true;
}

// Closed once it was up and went away, or when it never came up in time.
bool DialogQueue::currentClosed() const {
    if (!current_.dialog) return true;
    if (showing(current_.dialog)) return false;
    // A callback may show its dialog later, so one not yet seen counts as open until
    // kSettleSeconds have passed.
    return currentSeen_ || time().unscaledTime() - openedAt_ > kSettleSeconds;
}

void DialogQueue::update() {
    if (showing(current_.dialog)) currentSeen_ = true;
    if (!currentClosed()) return;
    if (current_.dialog) {
        current_ = {};
        clearSince_ = time().unscaledTime();
    }
    if (!waiting_.empty()) {
        Entry next = std::move(waiting_.front());
        waiting_.pop_front();
        openNow(std::move(next));
        return;
    }
    // A dialog that leads to another (nickname, then the list) may leave a short gap.
    if (held_.empty() || time().unscaledTime() - clearSince_ < kSettleSeconds) return;
    // Moved out first, so a step that opens a dialog and calls whenClear adds to held_ without
    // disturbing this loop.
    std::vector<std::function<void()>> steps = std::move(held_);
    held_.clear();
    for (auto& step : steps) step();
}

}  // namespace tumbrix
