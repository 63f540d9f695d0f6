/*
 * Advances game, real and fixed clocks frame by frame, and converts wall-clock times to and from
 * local-time text. beginFrame moves the first two; nextFixedStep is then called until it returns
 * false, so the fixed clock catches up with game time. Under virtual clocks, now and
 * monotonicSeconds derive from accumulated real time, so they move only with beginFrame.
 */
#include "platform/routine/time.h"

#include <cstdio>
#include <ctime>

namespace engine {

WallTime Time::now() const {
    if (!virtual_) return WallClock::now();
    auto real = std::chrono::duration_cast<WallClock::duration>(
        std::chrono::duration<double>(unscaledTime_));
    return virtualStart_ + real;
}

namespace {
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

double Time::monotonicSeconds() const {
    // Virtual runs start from the real reading, so values made from it differ between runs.
    if (virtual_) return monotonicBase_ + unscaledTime_;
    return steadySeconds();
}

void Time::useVirtualClocks(WallTime start, double monotonicStart) {
    useVirtualClocks(start);
    // Must follow the call above, which overwrites the base. With 5 s elapsed and a start of 100,
    // the base is 95, so the timer reads 100 now.
    monotonicBase_ = monotonicStart - unscaledTime_;
}

void Time::useVirtualClocks(WallTime start) {
    virtual_ = true;
    monotonicBase_ = steadySeconds() - unscaledTime_;
    virtualStart_ = start - std::chrono::duration_cast<WallClock::duration>(
                                std::chrono::duration<double>(unscaledTime_));
}

void Time::beginFrame(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    unscaledDeltaTime_ = float(realDelta);
    double scaled = paused_ ? 0 : realDelta * timeScale_;
    // Caps game time only: a 0.5 s frame at scale 1 adds 1/3 s here but 0.5 s to unscaledTime_.
    if (scaled > kMaxDeltaTime) scaled = kMaxDeltaTime;
    deltaTime_ = float(scaled);
    time_ += scaled;
    unscaledTime_ += realDelta;
    ++frameCount_;
}

bool Time::nextFixedStep() {
    // A small tolerance keeps 1/60 s frames from losing a step to rounding.
    if (fixedTime_ + fixedDeltaTime_ > time_ + 1e-9) {
        inFixedStep_ = false;
        return false;
    }
    // Leftover time carries over: 0.05 s of game time gives two 0.02 s steps and leaves 0.01 s for
    // later frames.
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    return true;
}

std::string formatDateTime(WallTime t) {
    std::time_t tt = WallClock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

bool parseDateTime(const std::string& text, WallTime& out) {
    std::tm tm{};
    int d, mo, y, h, mi, s;
    char tail;
    // Text after the seconds fills `tail`, making the count 7, so it is rejected.
    if (std::sscanf(text.c_str(), "%d.%d.%d %d:%d:%d%c", &d, &mo, &y, &h, &mi, &s, &tail) != 6)
        return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 60)
        return false;
    tm.tm_mday = d;
    tm.tm_mon = mo - 1;
    tm.tm_year = y - 1900;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // Lets mktime work out whether daylight saving applies on that local date.
    tm.tm_isdst = -1;
    std::time_t tt = std::mktime(&tm);
    if (tt == -1) return false;
    out = WallClock::from_time_t(tt);
    return true;
}

}  // namespace engine
