#pragma once
#include <functional>
#include <memory>

#include "platform/core/coroutine.hpp"

namespace qe {

class AsyncOperation;

// What a suspended sequence waits for.
struct SequenceWait {
    enum class Kind { None, Seconds, UnscaledSeconds, NextFrame, EndOfFrame, Until, Async, Child };
    Kind kind = Kind::None;
    double until = 0;             // Seconds / UnscaledSeconds
    int64_t frame = 0;            // frame in which the wait began
    std::function<bool()> cond;   // Until
    std::shared_ptr<AsyncOperation> op;
    std::shared_ptr<struct SequenceState> child;
};

// A timed sequence: a coroutine owned by a component. Write it as a member
// returning Sequence and start it with Component::StartSequence.
class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return bool(h_); }

private:
    Handle h_;
};

// Running state of one started sequence, shared with its handle.
struct SequenceState {
    Sequence::Handle handle;
    bool running = false;    // inside resume()
    bool cancelled = false;
    bool done = false;
    ~SequenceState();
    void Destroy();
};

class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceState> s) : state_(std::move(s)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->done && !s->cancelled;
    }
    std::shared_ptr<SequenceState> Lock() const { return state_.lock(); }
    explicit operator bool() const { return IsRunning(); }

private:
    std::weak_ptr<SequenceState> state_;
};

// ---- Awaitables ----
struct WaitBase {
    SequenceWait w;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};
// Scaled game seconds: frozen while the time scale is 0.
WaitBase WaitSeconds(double seconds);
WaitBase WaitUnscaledSeconds(double seconds);
WaitBase NextFrame();
WaitBase EndOfFrame();
// With a capturing lambda, bind the result to a local before co_await:
// g++ 12 can destroy temporaries of a co_await expression twice.
WaitBase WaitUntil(std::function<bool()> cond);
WaitBase WaitFor(std::shared_ptr<AsyncOperation> op);

// Awaiting a nested sequence runs it as a child and resumes when it ends.
struct WaitChild {
    Sequence child;
    std::shared_ptr<SequenceState> state;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};
inline WaitChild operator co_await(Sequence&& s) { return WaitChild{std::move(s), nullptr}; }

}  // namespace qe
