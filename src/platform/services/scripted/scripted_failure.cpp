/*
 * Decides whether a scripted operation throws, either without limit or for a set number of calls.
 */
#include "platform/services/scripted/scripted_failure.h"

#include "platform/base/error.h"

namespace engine {

void ScriptedFailure::failAlways(std::string message) {
    message_ = std::move(message);
    always_ = true;
    remaining_ = 0;
}

void ScriptedFailure::failNext(int count, std::string message) {
    message_ = std::move(message);
    always_ = false;
    // Negative counts become 0, because check() treats only exactly 0 as nothing left to throw.
    remaining_ = count > 0 ? count : 0;
}

void ScriptedFailure::clear() {
    always_ = false;
    remaining_ = 0;
}

void ScriptedFailure::check() {
    if (!always_ && remaining_ == 0) return;
    // Counted down before the throw: after failNext(2, …) two calls throw and the third returns.
    if (!always_) --remaining_;
    ++thrown_;
    throw Error(message_);
}

}  // namespace engine
