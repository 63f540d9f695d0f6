/*
 * Schedules coroutines as stacks of frames, one stack per started routine. An awaiter records on
 * the entry what the routine waits for, control falls back to drive(), and a later phase resumes
 * the innermost frame once its wait is over. Entries own their frames. Stopping a routine that is
 * executing only marks it, and its frames are destroyed after drive() returns.
 */
#include "platform/routine/routine.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/net/http_request.h"
#include "platform/routine/time.h"
#include "platform/scene/component.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The frame held so far has no other owner, so it is destroyed before the new one is taken
        // over.
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void Routine::await_suspend(Handle parent) {
    RoutineEntry* e = parent.promise().entry;
    // Ownership moves to the entry's stack, so the awaited Routine object will not destroy the
    // frame a second time. The child shares the parent's entry, which lets its own waits and
    // children find the scheduler.
    Handle child = release();
    child.promise().entry = e;
    e->stack.push_back(child);
    e->kind = WaitKind::Child;
    // Tells drive() that this suspension is a call into a child, not a wait, so it loops and
    // resumes the child.
    e->childPushed = true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineEntry* e = h.promise().entry;
    Time& t = e->scheduler->time();
    e->kind = kind;
    e->frameAtSuspend = t.frameCount();
    // The deadline is fixed here on the clock that ready() later compares with, so both must read
    // the same one.
    if (kind == WaitKind::GameTime) e->resumeAt = t.time() + seconds;
    if (kind == WaitKind::RealTime) e->resumeAt = t.unscaledTime() + seconds;
    if (kind == WaitKind::Until) e->until = std::move(until);
}

WaitAwaiter waitFor(std::shared_ptr<HttpRequest> request) {
    // A refused request is already done: the first check lets it pass on the next frame.
    return {WaitKind::Until, 0, [request] { return !request || request->done(); }};
}

Routines::~Routines() {
    stopAll();
}

RoutineHandle Routines::start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextId_++;
    // Id 0 marks an empty handle, so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    entry->owner = owner;
    entry->scheduler = this;
    Routine::Handle h = routine.release();
    // Must be set before the first resume, because the awaiters reach the scheduler through it.
    h.promise().entry = entry.get();
    entry->stack.push_back(h);
    // The entry lives on the heap, so this reference holds even if the routine starts others and
    // the vector reallocates.
    RoutineEntry& e = *entry;
    entries_.push_back(std::move(entry));
    drive(e);
    RoutineHandle handle{e.id};
    // A routine that ended in its first step is cleaned up here, and the returned handle then
    // reports as not running.
    if (e.stack.empty() || e.killed) finish(e);
    return handle;
}

// Resumes the innermost frame until the routine suspends on a wait or ends.
void Routines::drive(RoutineEntry& e) {
    e.running = true;
    ++depth_;
    while (!e.stack.empty() && !e.killed) {
        Routine::Handle top = e.stack.back();
        e.childPushed = false;
        e.kind = WaitKind::None;
        top.resume();
        if (top.done()) {
            // The error lives in the promise, so it is copied out before the frame is destroyed.
            std::exception_ptr err = top.promise().error;
            top.destroy();
            e.stack.pop_back();
            if (err) {
                try {
                    std::rethrow_exception(err);
                } catch (const std::exception& ex) {
                    log(std::string("Routine stopped by an error: ") + ex.what());
                } catch (...) {
                    log("Routine stopped by an unknown error");
                }
                // The error is not passed on to an awaiting parent: the whole routine ends and
                // finish() destroys the remaining frames.
                e.killed = true;
            }
            continue;  // the parent resumes at once
        }
        if (e.childPushed) continue;  // a child's first step runs at once
        break;
    }
    --depth_;
    e.running = false;
}

void Routines::finish(RoutineEntry& e) {
    // Innermost first, since a child may still refer to its parent's locals. The emptied stack
    // makes a second call harmless.
    for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it) it->destroy();
    e.stack.clear();
    e.killed = true;
}

bool Routines::ready(const RoutineEntry& e) const {
    switch (e.kind) {
        case WaitKind::GameTime:
            return time_.time() >= e.resumeAt;
        case WaitKind::RealTime:
            return time_.unscaledTime() >= e.resumeAt;
        case WaitKind::NextFrame:
            return time_.frameCount() > e.frameAtSuspend;
        case WaitKind::Until:
            // The frame test comes first, so the condition is not called in the frame the routine
            // suspended in.
            return time_.frameCount() > e.frameAtSuspend && e.until && e.until();
        default:
            return false;
    }
}

void Routines::resumePhase(bool endOfFrame) {
    // Routines started during this pass wait for the next one: walk a snapshot of the count.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.killed || e.running || e.stack.empty()) continue;
        bool isEnd = e.kind == WaitKind::EndOfFrame;
        if (isEnd != endOfFrame) continue;
        if (!endOfFrame && !ready(e)) continue;
        if (endOfFrame && e.frameAtSuspend > time_.frameCount()) continue;
        drive(e);
        if (e.stack.empty() || e.killed) finish(e);
    }
    compact();
}

void Routines::resumeFrame() {
    resumePhase(false);
}
void Routines::resumeEndOfFrame() {
    resumePhase(true);
}

void Routines::compact() {
    // While a drive() is on the call stack it holds a reference to its entry, so nothing may be
    // erased until the outermost one returns.
    if (depth_ > 0) return;
    std::erase_if(entries_,
                  [](const std::unique_ptr<RoutineEntry>& e) { return e->killed && !e->running; });
}

void Routines::stop(RoutineHandle h) {
    if (!h) return;
    for (auto& e : entries_) {
        if (e->id != h.id || e->killed) continue;
        e->killed = true;
        // A running frame cannot be destroyed under itself; whoever called drive() finishes it
        // afterwards.
        if (!e->running) finish(*e);
    }
}

void Routines::stopOwnedBy(const Component* owner) {
    for (auto& e : entries_) {
        if (e->owner != owner || e->killed) continue;
        e->killed = true;
        if (!e->running) finish(*e);
    }
}

bool Routines::running(RoutineHandle h) const {
    for (auto& e : entries_)
        if (e->id == h.id && !e->killed) return true;
    return false;
}

size_t Routines::count() const {
    return size_t(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->killed; }));
}

void Routines::stopAll() {
    for (auto& e : entries_) {
        e->killed = true;
        if (!e->running) finish(*e);
    }
    compact();
}

}  // namespace engine
