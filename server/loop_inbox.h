#pragma once
// Work handed to an event loop from other threads.

#include <functional>
#include <mutex>
#include <vector>

struct event;
struct event_base;

namespace tumbrix::server {

/// Runs posted functions on the loop of `base`, in order. post() is thread-safe; the inbox is
/// made and destroyed on the loop's thread, and what is still queued then is dropped.
class LoopInbox {
  public:
    explicit LoopInbox(event_base* base);
    ~LoopInbox();
    LoopInbox(const LoopInbox&) = delete;
    LoopInbox& operator=(const LoopInbox&) = delete;

    void post(std::function<void()> work);

  private:
    static void onWake(int fd, short, void* self);
    void drain();

    int fd_ = -1;
    event* wake_ = nullptr;
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

/// Runs `work` on the loop of `base` once it is back in its loop (same thread).
void later(event_base* base, std::function<void()> work);

}  // namespace tumbrix::server
