#include "platform/time/time.hpp"

namespace qe {

// A long hitch (a debugger stop, a window drag) must not become one giant step.
constexpr float kMaxDelta = 1.0f / 3.0f;

float Time::deltaTime() {
    return inFixed_ ? fixedDelta_ : delta_;
}

void Time::BeginFrame(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    if (unscaledDelta > kMaxDelta) unscaledDelta = kMaxDelta;
    unscaledDelta_ = unscaledDelta;
    delta_ = unscaledDelta * timeScale_;
    time_ += delta_;
    unscaledTime_ += unscaledDelta;
    ++frameCount_;
}

void Time::SlowFrame(float delta) {
    if (!(delta >= 0) || delta >= delta_) return;
    time_ -= double(delta_) - double(delta);
    delta_ = delta;
}

void Time::Reset() {
    delta_ = unscaledDelta_ = 0;
    time_ = unscaledTime_ = fixedTime_ = 0;
    fixedDelta_ = 0.02f;
    timeScale_ = 1.0f;
    frameCount_ = 0;
    targetFrameRate_ = -1;
    inFixed_ = false;
}

}  // namespace qe
