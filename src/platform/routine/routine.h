#pragma once
// Timed routines: C++20 coroutines started on a component and resumed by the loop.
//
//   Routine Hub::waitAndDo(float t, std::function<void()> f) {
//       co_await wait(t);   // game time, stretched by the time scale
//       f();
//   }
//   handle = startRoutine(waitAndDo(1, ...));
//
// Routines are member functions or take their arguments by value: never a coroutine lambda
// that captures by reference (the lambda dies before the routine does).

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/base/std_compat.h"

namespace engine {

class Component;
class Routines;
class HttpRequest;
struct RoutineEntry;

/// What a suspended routine waits for.
enum class WaitKind : uint8_t { None, GameTime, RealTime, NextFrame, EndOfFrame, Until, Child };

/// A coroutine body. Lazily started: nothing runs until it is started on a component
/// (or awaited by another routine), then its first step runs at once.
class Routine {
  public:
    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return bool(h_); }

    // Awaiting a routine runs it as a child: its first step at once, the caller resumes when
    // it ends.
    bool await_ready() const noexcept { return !h_; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

  private:
    Handle h_;
};

/// Identifies a started routine; stop it through the component or the scheduler.
struct RoutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

/// Awaitable: a condition stored on the routine's entry and checked by the scheduler.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (stretched by the time scale).
inline WaitAwaiter wait(double seconds) {
    return {WaitKind::GameTime, seconds, {}};
}
/// Waits `seconds` of real time.
inline WaitAwaiter waitRealtime(double seconds) {
    return {WaitKind::RealTime, seconds, {}};
}
/// Resumes in the routine phase of the next frame.
inline WaitAwaiter nextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
/// Resumes after this frame is drawn.
inline WaitAwaiter endOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
/// Resumes in the first routine phase where `cond` holds (checked from the next frame on).
inline WaitAwaiter waitUntil(std::function<bool()> cond) {
    return {WaitKind::Until, 0, std::move(cond)};
}
/// Resumes when the HTTP request has finished (done, failed or timed out).
WaitAwaiter waitFor(std::shared_ptr<HttpRequest> request);

/// Book-keeping of one started routine: a stack of frames, innermost last.
struct RoutineEntry {
    uint32_t id = 0;
    Component* owner = nullptr;
    std::vector<Routine::Handle> stack;
    WaitKind kind = WaitKind::None;
    double resumeAt = 0;
    uint64_t frameAtSuspend = 0;
    std::function<bool()> until;
    bool childPushed = false;
    bool running = false;
    bool killed = false;
    Routines* scheduler = nullptr;
};

class Time;

/// Owns the started routines of a scene and resumes them in the loop's phases.
class Routines {
  public:
    explicit Routines(Time& time) : time_(time) {}
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    /// Runs the routine's first step now; keeps it if it suspended.
    RoutineHandle start(Component* owner, Routine routine);
    /// Stops one routine (safe from inside it: it ends at its next suspension).
    void stop(RoutineHandle h);
    /// Stops every routine owned by `owner`.
    void stopOwnedBy(const Component* owner);
    bool running(RoutineHandle h) const;
    size_t count() const;

    /// Loop phases.
    void resumeFrame();
    void resumeEndOfFrame();
    void stopAll();

    Time& time() const { return time_; }

  private:
    void drive(RoutineEntry& e);
    bool ready(const RoutineEntry& e) const;
    void resumePhase(bool endOfFrame);
    void compact();
    void finish(RoutineEntry& e);

    Time& time_;
    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    uint32_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
