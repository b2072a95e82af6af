#pragma once
#include <cstdint>

namespace qe {

// Frame timing. Inside FixedUpdate, deltaTime reads the fixed step, as walking
// speeds are tuned against it.
class Time {
public:
    // Catch-up physics steps one frame may run. A frame that would need more
    // runs the game clock slower for that frame instead, so one slow frame
    // never makes the following frames slower still.
    static constexpr int kMaxFixedStepsPerFrame = 4;

    static float deltaTime();
    static float unscaledDeltaTime() { return unscaledDelta_; }
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static double fixedTime() { return fixedTime_; }
    static float fixedDeltaTime() { return fixedDelta_; }
    static void SetFixedDeltaTime(float v) { fixedDelta_ = v; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float v) { timeScale_ = v < 0 ? 0 : v; }
    static int64_t frameCount() { return frameCount_; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int v) { targetFrameRate_ = v; }
    static bool inFixedTimeStep() { return inFixed_; }

    // Driven by the application loop.
    static void BeginFrame(float unscaledDelta);
    // This frame's scaled time is cut to `delta` (no more than it was).
    static void SlowFrame(float delta);
    static void BeginFixedStep() { inFixed_ = true; }
    static void EndFixedStep() {
        inFixed_ = false;
        fixedTime_ += fixedDelta_;
    }
    static void Reset();

private:
    static inline float delta_ = 0, unscaledDelta_ = 0;
    static inline double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    static inline float fixedDelta_ = 0.02f;
    static inline float timeScale_ = 1.0f;
    static inline int64_t frameCount_ = 0;
    static inline int targetFrameRate_ = -1;
    static inline bool inFixed_ = false;
};

}  // namespace qe
