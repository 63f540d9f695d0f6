/*
 * Carries functions from other threads to a libevent loop through a mutex-guarded queue and an
 * eventfd. post() queues work and writes to the eventfd if the queue was empty; the loop then
 * calls onWake(), which resets the eventfd and has drain() run the batch. later() bypasses the
 * queue with a one-shot, zero-delay timer.
 */
#include "loop_inbox.h"

#include <stdexcept>

#include <event2/event.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace tumbrix::server {

LoopInbox::LoopInbox(event_base* base) {
    fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("eventfd failed");
    wake_ = event_new(base, fd_, EV_READ | EV_PERSIST, &LoopInbox::onWake, this);
    // Answers finished elsewhere go out before new requests are read (a loop whose base has
    // one priority only ignores this).
    if (wake_) event_priority_set(wake_, 0);
    if (!wake_ || event_add(wake_, nullptr) != 0) {
        if (wake_) event_free(wake_);
        ::close(fd_);
        throw std::runtime_error("cannot watch the loop's inbox");
    }
}

LoopInbox::~LoopInbox() {
    event_free(wake_);
    ::close(fd_);
}

void LoopInbox::post(std::function<void()> work) {
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        first = queue_.empty();
        queue_.push_back(std::move(work));
    }
    // One wake-up per batch: the loop takes everything queued when it wakes.
    if (first) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
    }
}

void LoopInbox::onWake(int fd, short, void* self) {
    uint64_t count = 0;
    // Resets the counter, or the persistent event would fire again. It precedes the swap in
    // drain(), so a later post() finds an empty queue and its wake-up is kept.
    [[maybe_unused]] const ssize_t n = ::read(fd, &count, sizeof count);
    static_cast<LoopInbox*>(self)->drain();
}

void LoopInbox::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    // Run unlocked, so work may itself call post().
    for (auto& work : batch) work();
}

namespace {

void runLater(int, short, void* arg) {
    auto* work = static_cast<std::function<void()>*>(arg);
    (*work)();
    delete work;
}

}  // namespace

void later(event_base* base, std::function<void()> work) {
    // Owned by the pending event: runLater() deletes it after the call.
    auto* held = new std::function<void()>(std::move(work));
    const timeval now{0, 0};
    if (event_base_once(base, -1, EV_TIMEOUT, &runLater, held, &now) != 0) {
        delete held;
        throw std::runtime_error("cannot schedule on the loop");
    }
}

}  // namespace tumbrix::server
