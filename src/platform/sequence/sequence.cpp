/*
 * Supplies the parts a coroutine sequence needs to pause, fail and be torn down. The wait
 * functions only describe a condition; on co_await the description moves into the coroutine's
 * promise.
 */
#include "platform/sequence/sequence.hpp"

#include <exception>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/time/time.hpp"

namespace qe {

void Sequence::promise_type::unhandled_exception() {
    try {
        // Rethrown only to reach the message. Nothing leaves this handler, so the exception does
        // not spread to the code that resumed the coroutine.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        LogError(std::string("sequence failed: ") + e.what());
    } catch (...) {
        LogError("sequence failed");
    }
}

SequenceState::~SequenceState() { Destroy(); }

void SequenceState::Destroy() {
    if (handle) {
        handle.destroy();
        // Clearing the handle lets Destroy run again, as the destructor does, without freeing the
        // frame twice.
        handle = {};
    }
    done = true;
}

void WaitBase::await_suspend(Sequence::Handle h) noexcept {
    w.frame = Time::frameCount();
    h.promise().wait = std::move(w);
}

WaitBase WaitSeconds(double s) {
    WaitBase b;
    b.w.kind = SequenceWait::Kind::Seconds;
    // The deadline is fixed when the function is called, not at co_await: at time 10, a wait of 2
    // ends at 12.
    b.w.until = Time::time() + s;
    return b;
}
WaitBase WaitUnscaledSeconds(double s) {
    WaitBase b;
    b.w.kind = SequenceWait::Kind::UnscaledSeconds;
    b.w.until = Time::unscaledTime() + s;
    return b;
}
WaitBase NextFrame() {
    WaitBase b;
    b.w.kind = SequenceWait::Kind::NextFrame;
    return b;
}
WaitBase EndOfFrame() {
    WaitBase b;
    b.w.kind = SequenceWait::Kind::EndOfFrame;
    return b;
}
WaitBase WaitUntil(std::function<bool()> cond) {
    WaitBase b;
    b.w.kind = SequenceWait::Kind::Until;
    b.w.cond = std::move(cond);
    return b;
}
WaitBase WaitFor(std::shared_ptr<AsyncOperation> op) {
    WaitBase b;
    b.w.kind = SequenceWait::Kind::Async;
    b.w.op = std::move(op);
    return b;
}

bool WaitChild::await_suspend(Sequence::Handle h) {
    state = World::Get().StartChildSequence(std::move(child));
    // Returning false resumes the parent immediately.
    if (!state || state->done) return false;  // finished at once: carry on without a frame's delay
    SequenceWait w;
    w.kind = SequenceWait::Kind::Child;
    w.frame = Time::frameCount();
    w.child = state;
    h.promise().wait = std::move(w);
    return true;
}

}  // namespace qe
