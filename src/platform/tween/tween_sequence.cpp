/*
 * Builds a sequence's timeline by choosing a start time for each addition and handing it to
 * Tweens, which stores the item. append() uses the timeline's present end and the join methods use
 * lastInsertAt, so the order of calls decides where things land.
 */
#include "platform/tween/tween_sequence.h"

namespace engine {

Sequence& Sequence::append(Tween t) {
    if (TweenCore* c = core()) sys_->adopt(*c, index_, t, sys_->lengthOf(*c));
    return *this;
}

Sequence& Sequence::join(Tween t) {
    if (TweenCore* c = core()) sys_->adopt(*c, index_, t, c->lastInsertAt);
    return *this;
}

Sequence& Sequence::insert(float atSeconds, Tween t) {
    if (TweenCore* c = core()) sys_->adopt(*c, index_, t, atSeconds);
    return *this;
}

Sequence& Sequence::prepend(Tween t) {
    TweenCore* c = core();
    // Adopting comes first, so a refused tween shifts nothing. The other items then move by the
    // new one's whole span: a delay of 0.5 and two loops of 1 second move them by 2.5.
    if (!c || !sys_->adopt(*c, index_, t, 0)) return *this;
    TweenCore* added = sys_->at(t.index_);
    sys_->shiftTimeline(*c, sys_->spanOf(*added, true), t.index_);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    if (TweenCore* c = core())
        if (seconds > 0) c->timelineLength = sys_->lengthOf(*c) + seconds;
    return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
    if (TweenCore* c = core()) sys_->shiftTimeline(*c, seconds, TweenCore::kNone);
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
    if (TweenCore* c = core()) sys_->addCallback(*c, sys_->lengthOf(*c), std::move(fn));
    return *this;
}

Sequence& Sequence::insertCallback(float atSeconds, std::function<void()> fn) {
    if (TweenCore* c = core()) sys_->addCallback(*c, atSeconds, std::move(fn));
    return *this;
}

Sequence& Sequence::joinCallback(std::function<void()> fn) {
    if (TweenCore* c = core()) sys_->addCallback(*c, c->lastInsertAt, std::move(fn));
    return *this;
}

}  // namespace engine
